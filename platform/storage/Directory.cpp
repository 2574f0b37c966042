/*
 * Opens folders, walks and counts their entries, and creates files, folders and links in them. The
 * SetTo variants turn their argument into a path and hand it to _Open, which resolves links and
 * opens the node; the outcome stays in fStatus, which the other operations check first. Names are
 * joined to the stored path fPath, while listings are opened from the descriptor fFd. GetNextEntry
 * and GetNextRef share one read position in fDir, which Rewind sets back and Unset closes.
 */
#include "Directory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "File.h"
#include "Path.h"
#include "StoragePaths.h"
#include "SymLink.h"

using namespace vn_storage;

status_t
create_directory(const char* path, mode_t mode)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	// Made absolute and normalized first, so that the loop below can cut the path at its slashes.
	std::string full = NormalizeLexically(Absolute(path));
	struct stat st;
	if (stat(full.c_str(), &st) == 0)
		return S_ISDIR(st.st_mode) ? B_OK : B_FILE_EXISTS;
	// Make every missing folder from the top down.
	for (size_t at = 1; at <= full.size(); at++) {
		// Stops at each slash and at the end: "/a/b" is cut at 2 to give "/a" and at 4 to give
		// "/a/b". Starting at 1 passes over the root's slash.
		if (at != full.size() && full[at] != '/')
			continue;
		std::string part = full.substr(0, at);
		// EEXIST is no failure, since upper folders may exist already or another process may make
		// one meanwhile. The stat below decides whether it is a folder, following links. Folders
		// made before a later failure are left in place.
		if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
			return vn_status_from_errno(errno);
		if (stat(part.c_str(), &st) != 0)
			return vn_status_from_errno(errno);
		if (!S_ISDIR(st.st_mode))
			return B_NOT_A_DIRECTORY;
	}
	return B_OK;
}

BDirectory::BDirectory()
	:
	fDir(nullptr)
{
}

BDirectory::BDirectory(const char* path)
	:
	fDir(nullptr)
{
	SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
	:
	fDir(nullptr)
{
	SetTo(ref);
}

BDirectory::BDirectory(const node_ref* ref)
	:
	fDir(nullptr)
{
	SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
	:
	fDir(nullptr)
{
	SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
	:
	fDir(nullptr)
{
	SetTo(dir, path);
}

// fDir has to be null before the assignment, because operator= calls Unset, which closes any
// stream it finds there.
BDirectory::BDirectory(const BDirectory& dir)
	:
	BNode(),
	fDir(nullptr)
{
	*this = dir;
}

BDirectory::~BDirectory()
{
	Unset();
}

status_t
BDirectory::CheckNode(const struct stat& st) const
{
	return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

status_t
BDirectory::_Open(const std::string& path)
{
	// Resolve the folder itself so that children get a stable, link-free path.
	char* real = realpath(path.c_str(), nullptr);
	// realpath fails for a path that does not exist. Given a null buffer it allocates the result,
	// which is freed here after copying.
	if (real == nullptr)
		return fStatus = vn_status_from_errno(errno);
	std::string resolved = real;
	free(real);
	status_t status = OpenNode(resolved, O_RDONLY | O_DIRECTORY, true);
	if (status != B_OK)
		return status;
	struct stat st;
	// Records the path under the folder's device and inode, the same pair by which SetTo(const
	// node_ref*) asks for a path. If fstat fails, the folder still opens.
	if (fstat(fFd, &st) == 0)
		RememberFolder(st.st_dev, st.st_ino, resolved);
	return B_OK;
}

status_t
BDirectory::SetTo(const char* path)
{
	if (path == nullptr || path[0] == '\0') {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// path may be this folder's own Path(), which Unset() clears: copy it first.
	std::string absolute = Absolute(path);
	Unset();
	return _Open(absolute);
}

status_t
BDirectory::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = PathForRef(*ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return _Open(path);
}

status_t
BDirectory::SetTo(const node_ref* ref)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string path;
	if (!FolderPath(ref->device, ref->node, &path))
		return fStatus = B_ENTRY_NOT_FOUND;
	return _Open(path);
}

status_t
BDirectory::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr || entry->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK)
		return fStatus = status;
	return _Open(path.Path());
}

status_t
BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	// An absolute path does not need dir, which may then even be null.
	if (path != nullptr && path[0] == '/')
		return SetTo(path);
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// dir may be this folder (d.SetTo(&d, "sub")), which Unset() clears:
	// join first.
	std::string full = Join(dir->Path(), path);
	Unset();
	return _Open(full);
}

void
BDirectory::Unset()
{
	// The stream has a descriptor of its own, which closedir closes; fFd is left to BNode.
	if (fDir != nullptr)
		closedir(fDir);
	fDir = nullptr;
	BNode::Unset();
}

status_t
BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return entry->SetTo(fPath.c_str());
}

bool
BDirectory::IsRootDirectory() const
{
	if (fStatus != B_OK)
		return false;
	if (fPath == "/")
		return true;
	struct stat own;
	struct stat parent;
	if (fstat(fFd, &own) != 0 || fstatat(fFd, "..", &parent, 0) != 0)
		return false;
	// Also true for the root of a mounted volume, whose parent lies on another device, and for a
	// folder that is its own parent.
	return own.st_dev != parent.st_dev || own.st_ino == parent.st_ino;
}

std::string
BDirectory::_Child(const char* path) const
{
	// An absolute path replaces this folder's path, so the result can lie outside the folder.
	if (path[0] == '/')
		return NormalizeLexically(path);
	return NormalizeLexically(Join(fPath, path));
}

status_t
BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (path == nullptr || path[0] == '\0' || entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string child = _Child(path);
	struct stat st;
	// lstat looks at the link itself, so a link whose target is missing passes this check.
	if (lstat(child.c_str(), &st) != 0) {
		entry->Unset();
		return vn_status_from_errno(errno);
	}
	return entry->SetTo(child.c_str(), traverse);
}

bool
BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (path == nullptr || fStatus != B_OK)
		return false;
	BEntry entry(_Child(path).c_str());
	return Contains(&entry, nodeFlags);
}

bool
BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	if (entry == nullptr || fStatus != B_OK || entry->InitCheck() != B_OK)
		return false;
	struct stat st;
	if (entry->GetStat(&st) != B_OK)
		return false;
	// Anything that is neither a folder nor a link, such as a device or a socket, counts as a
	// file.
	int32 kind = S_ISDIR(st.st_mode) ? B_DIRECTORY_NODE
			: S_ISLNK(st.st_mode)        ? B_SYMLINK_NODE
										 : B_FILE_NODE;
	if ((kind & nodeFlags) == 0)
		return false;
	BPath path;
	if (entry->GetPath(&path) != B_OK)
		return false;
	std::string child = path.Path();
	if (child == fPath)
		return true;
	// The trailing slash keeps "/home/ab" from counting as inside "/home/a". Root already ends in
	// one. The test covers any depth, and the folder itself was accepted above.
	std::string prefix = fPath == "/" ? fPath : fPath + "/";
	return child.compare(0, prefix.size(), prefix) == 0;
}

status_t
BDirectory::_NextName(std::string* name)
{
	if (fStatus != B_OK)
		return fStatus;
	if (fDir == nullptr) {
		// The stream is opened on the first read. It needs a fresh descriptor, as fdopendir takes
		// over the one it gets; opening "." again also gives it a read position of its own.
		int fd = openat(fFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd < 0)
			return vn_status_from_errno(errno);
		fDir = fdopendir(fd);
		if (fDir == nullptr) {
			// The error is saved first, since close may change errno.
			status_t status = vn_status_from_errno(errno);
			close(fd);
			return status;
		}
	}
	while (true) {
		// readdir returns null both at the end and on failure; only errno tells them apart, so it
		// is cleared first. The end is reported as B_ENTRY_NOT_FOUND.
		errno = 0;
		struct dirent* item = readdir(fDir);
		if (item == nullptr)
			return errno == 0 ? B_ENTRY_NOT_FOUND : vn_status_from_errno(errno);
		if (strcmp(item->d_name, ".") == 0 || strcmp(item->d_name, "..") == 0)
			continue;
		*name = item->d_name;
		return B_OK;
	}
}

status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK) {
		entry->Unset();
		return status;
	}
	// Entries come in the order readdir gives them, unsorted.
	return entry->SetTo(Join(fPath, name).c_str(), traverse);
}

status_t
BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	std::string name;
	status_t status = _NextName(&name);
	if (status != B_OK)
		return status;
	struct stat st;
	if (fstat(fFd, &st) != 0)
		return vn_status_from_errno(errno);
	// The ref names this folder by device and inode and adds its path, so it carries both ways
	// back to the folder.
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	status = ref->set_name(name.c_str());
	if (status == B_OK)
		status = ref->set_directory_path(fPath.c_str());
	return status;
}

status_t
BDirectory::Rewind()
{
	if (fStatus != B_OK)
		return fStatus;
	// With no stream open yet there is nothing to rewind, as the first read starts at the
	// beginning.
	if (fDir != nullptr)
		rewinddir(fDir);
	return B_OK;
}

int32
BDirectory::CountEntries() const
{
	if (fStatus != B_OK)
		return fStatus;
	// Counts through a separate stream, so a walk with GetNextEntry keeps its place. On failure
	// the error status is returned in place of a count.
	int fd = openat(fFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return vn_status_from_errno(errno);
	DIR* dir = fdopendir(fd);
	if (dir == nullptr) {
		status_t status = vn_status_from_errno(errno);
		close(fd);
		return status;
	}
	int32 count = 0;
	while (struct dirent* item = readdir(dir)) {
		if (strcmp(item->d_name, ".") != 0 && strcmp(item->d_name, "..") != 0)
			count++;
	}
	closedir(dir);
	return count;
}

status_t
BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// Without failIfExists an existing file is emptied.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	BFile local;
	// When the caller wants no file object, the local one does the creating and goes away on
	// return.
	BFile* target = file != nullptr ? file : &local;
	return target->SetTo(_Child(path).c_str(), mode);
}

status_t
BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string child = _Child(path);
	// Makes one level only, and unlike create_directory it fails when the path exists. The
	// process's umask reduces the 0777.
	if (mkdir(child.c_str(), 0777) != 0)
		return vn_status_from_errno(errno);
	if (dir != nullptr)
		return dir->SetTo(child.c_str());
	return B_OK;
}

status_t
BDirectory::CreateSymLink(const char* path, const char* linkToPath, BSymLink* link)
{
	if (path == nullptr || path[0] == '\0' || linkToPath == nullptr || linkToPath[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string child = _Child(path);
	// linkToPath is stored as given and need not exist. A relative one is resolved from the folder
	// holding the link, not from the current directory.
	if (symlink(linkToPath, child.c_str()) != 0)
		return vn_status_from_errno(errno);
	if (link != nullptr)
		return link->SetTo(child.c_str());
	return B_OK;
}

BDirectory&
BDirectory::operator=(const BDirectory& dir)
{
	// Unset would clear the source when a folder is assigned to itself.
	if (this == &dir)
		return *this;
	Unset();
	// The read position is not copied: fDir stays null, so the copy lists from the first entry.
	BNode::operator=(dir);
	return *this;
}
