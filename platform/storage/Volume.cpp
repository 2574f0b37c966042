/*
 * Describes mounted file systems by parsing /proc/self/mountinfo. ReadMounts turns its lines into
 * MountInfo records, which MountedDevices reduces to distinct devices and BVolume::SetTo searches
 * for one device. SetTo copies the mount point, type and read-only flag into the object, and they
 * stay as read until the next SetTo, Unset or assignment. The size queries instead ask statvfs on
 * each call. Nearly all queries depend on fStatus being B_OK.
 */
#include "Volume.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include "Directory.h"
#include "StorageDefs.h"
#include "StoragePaths.h"

namespace vn_storage {

// One line of /proc/self/mountinfo.
struct MountInfo {
	dev_t device;
	// The unescaped mount point, not the field of mountinfo that is also called root.
	std::string root;
	std::string fileSystem;
	bool readOnly;
};

// Undoes the octal escapes (\040 for a space) of mountinfo fields.
static std::string
unescape(const std::string& text)
{
	std::string result;
	for (size_t i = 0; i < text.size(); i++) {
		// Needs three digits after the backslash: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
		if (text[i] == '\\' && i + 3 < text.size() && isdigit(text[i + 1]) && isdigit(text[i + 2])
				&& isdigit(text[i + 3])) {
			result
					+= char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
			i += 3;
		} else
			result += text[i];
	}
	return result;
}

// Appends to mounts without clearing it, and skips lines whose device field does not parse.
bool
ReadMounts(std::vector<MountInfo>* mounts)
{
	FILE* file = fopen("/proc/self/mountinfo", "re");
	if (file == nullptr)
		return false;
	char* line = nullptr;
	size_t capacity = 0;
	while (getline(&line, &capacity, file) > 0) {
		std::istringstream fields(line);
		std::string id, parent, majorMinor, root, mountPoint, options;
		fields >> id >> parent >> majorMinor >> root >> mountPoint >> options;
		std::string item;
		// A varying number of optional fields ends with a lone "-"; the file system type comes
		// right after it.
		while (fields >> item && item != "-")
			;
		std::string fileSystem;
		fields >> fileSystem;
		unsigned major = 0, minor = 0;
		if (sscanf(majorMinor.c_str(), "%u:%u", &major, &minor) != 2)
			continue;
		MountInfo info;
		info.root = unescape(mountPoint);
		// The device number as stat reports it for files of the volume.
		struct stat st;
		// The two numbers can differ, as on Btrfs subvolumes, and callers compare with st_dev. The
		// number from mountinfo serves only when stat fails.
		info.device = stat(info.root.c_str(), &st) == 0 ? st.st_dev : makedev(major, minor);
		info.fileSystem = fileSystem;
		// The added comma lets a lone "ro" match, and position 0 keeps a later option that ends in
		// "ro" from counting.
		info.readOnly = (options + ",").find("ro,") == 0;
		mounts->push_back(info);
	}
	// getline allocates this buffer and reuses it for each line, so one free after the loop is
	// enough.
	free(line);
	fclose(file);
	return true;
}

bool
MountedDevices(std::vector<dev_t>* devices)
{
	std::vector<MountInfo> mounts;
	if (!ReadMounts(&mounts))
		return false;
	devices->clear();
	for (const MountInfo& info : mounts) {
		bool known = false;
		for (dev_t device : *devices)
			known = known || device == info.device;
		if (!known)
			devices->push_back(info.device);
	}
	return true;
}

} // namespace vn_storage

using namespace vn_storage;

int64
dev_for_path(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	struct stat st;
	if (stat(path, &st) != 0)
		return vn_status_from_errno(errno);
	return int64(st.st_dev);
}

BVolume::BVolume()
	:
	fDevice(dev_t(-1)),
	fReadOnly(false),
	fStatus(B_NO_INIT)
{
}

BVolume::BVolume(dev_t device)
	:
	BVolume()
{
	SetTo(device);
}

BVolume::BVolume(const BVolume& volume)
	:
	fDevice(volume.fDevice),
	fRoot(volume.fRoot),
	fFileSystem(volume.fFileSystem),
	fReadOnly(volume.fReadOnly),
	fStatus(volume.fStatus)
{
}

BVolume::~BVolume() { }

status_t
BVolume::InitCheck() const
{
	return fStatus;
}

// Unset comes first, so within the loop a status of B_OK means a mount was already taken. With
// mounts at "/mnt/data" and "/srv" the shorter "/srv" is kept; for equal lengths the later mount
// stays, as the scan runs backwards. An unknown device leaves the cleared fields and B_BAD_VALUE.
status_t
BVolume::SetTo(dev_t device)
{
	Unset();
	std::vector<MountInfo> mounts;
	if (!ReadMounts(&mounts))
		return fStatus = B_ERROR;
	// The last mount of a device wins: it is the one visible at its root.
	for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
		if (it->device != device)
			continue;
		// Prefer the shortest mount point of the device (bind mounts repeat it).
		if (fStatus == B_OK && fRoot.size() <= it->root.size())
			continue;
		fDevice = device;
		fRoot = it->root;
		fFileSystem = it->fileSystem;
		fReadOnly = it->readOnly;
		fStatus = B_OK;
	}
	if (fStatus != B_OK)
		fStatus = B_BAD_VALUE;
	return fStatus;
}

void
BVolume::Unset()
{
	fDevice = dev_t(-1);
	fRoot.clear();
	fFileSystem.clear();
	fReadOnly = false;
	fStatus = B_NO_INIT;
}

dev_t
BVolume::Device() const
{
	return fDevice;
}

status_t
BVolume::GetRootDirectory(BDirectory* directory) const
{
	if (directory == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return directory->SetTo(fRoot.c_str());
}

// The pointer leads into fRoot, so it is good only until the volume is set, unset, assigned or
// destroyed.
const char*
BVolume::RootPath() const
{
	return fStatus == B_OK ? fRoot.c_str() : nullptr;
}

status_t
BVolume::GetName(char* name) const
{
	if (name == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// "/media/disk" gives "disk". The root is handled apart because nothing follows its slash.
	std::string leaf = fRoot == "/" ? fRoot : fRoot.substr(fRoot.rfind('/') + 1);
	// strncpy pads with zeros up to its limit, so name must have room for B_FILE_NAME_LENGTH bytes
	// even when the leaf is short.
	strncpy(name, leaf.c_str(), B_FILE_NAME_LENGTH - 1);
	name[B_FILE_NAME_LENGTH - 1] = '\0';
	return B_OK;
}

// Status codes come back in the same off_t as sizes, so callers must check for an error before
// using the number. f_blocks counts units of f_frsize, not of f_bsize.
off_t
BVolume::Capacity() const
{
	struct statvfs info;
	if (fStatus != B_OK || statvfs(fRoot.c_str(), &info) != 0)
		return fStatus != B_OK ? fStatus : vn_status_from_errno(errno);
	return off_t(info.f_blocks) * off_t(info.f_frsize);
}

off_t
BVolume::FreeBytes() const
{
	struct statvfs info;
	if (fStatus != B_OK || statvfs(fRoot.c_str(), &info) != 0)
		return fStatus != B_OK ? fStatus : vn_status_from_errno(errno);
	// f_bavail leaves out blocks reserved for privileged users.
	return off_t(info.f_bavail) * off_t(info.f_frsize);
}

off_t
BVolume::BlockSize() const
{
	struct statvfs info;
	if (fStatus != B_OK || statvfs(fRoot.c_str(), &info) != 0)
		return fStatus != B_OK ? fStatus : vn_status_from_errno(errno);
	return off_t(info.f_bsize);
}

bool
BVolume::IsReadOnly() const
{
	return fStatus == B_OK && fReadOnly;
}

// Works by exclusion: a type that is not in the list counts as persistent.
bool
BVolume::IsPersistent() const
{
	if (fStatus != B_OK)
		return false;
	static const char* const kVolatile[] = { "tmpfs", "ramfs", "proc", "sysfs", "devtmpfs",
		"devpts", "cgroup", "cgroup2", "overlay", "squashfs" };
	for (const char* name : kVolatile) {
		if (fFileSystem == name)
			return false;
	}
	return true;
}

bool
BVolume::IsRemovable() const
{
	return false;
}

bool
BVolume::IsShared() const
{
	// The prefix test takes in "fuseblk" and "fuse.sshfs" alike, so local FUSE mounts count as
	// shared too.
	return fStatus == B_OK
			&& (fFileSystem == "nfs" || fFileSystem == "nfs4" || fFileSystem == "cifs"
				|| fFileSystem == "smb3" || fFileSystem.compare(0, 4, "fuse") == 0);
}

bool
BVolume::KnowsAttr() const
{
	return fStatus == B_OK && fFileSystem != "vfat" && fFileSystem != "proc";
}

bool
BVolume::KnowsMime() const
{
	return KnowsAttr();
}

bool
BVolume::KnowsQuery() const
{
	return false;
}

// Mount points are not compared, and two volumes that were never set are equal.
bool
BVolume::operator==(const BVolume& volume) const
{
	return fStatus == volume.fStatus && fDevice == volume.fDevice;
}

bool
BVolume::operator!=(const BVolume& volume) const
{
	return !(*this == volume);
}

BVolume&
BVolume::operator=(const BVolume& volume)
{
	fDevice = volume.fDevice;
	fRoot = volume.fRoot;
	fFileSystem = volume.fFileSystem;
	fReadOnly = volume.fReadOnly;
	fStatus = volume.fStatus;
	return *this;
}
