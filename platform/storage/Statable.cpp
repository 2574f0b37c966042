/*
 * Answers questions about a file system node from a stat record and changes its permissions and
 * times by path. The getters call GetStat and pick one field out of the result. The setters, and
 * the few getters that need a path, ask StatablePath for one, along with a flag that says whether
 * a symbolic link at its end is followed. System call failures in the setters come back as status
 * codes converted from errno.
 */
#include "Statable.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "StorageDefs.h"
#include "StoragePaths.h"
#include "Volume.h"

// The value -1 in both fields marks a reference that names no node; two such references compare
// equal.
node_ref::node_ref()
	:
	device(dev_t(-1)),
	node(ino_t(-1))
{
}

node_ref::node_ref(dev_t dev, ino_t ino)
	:
	device(dev),
	node(ino)
{
}

bool
node_ref::operator==(const node_ref& other) const
{
	return device == other.device && node == other.node;
}

bool
node_ref::operator!=(const node_ref& other) const
{
	return !(*this == other);
}

bool
node_ref::operator<(const node_ref& other) const
{
	// Orders by device first and by node only within one device, so (1, 9) comes before (2, 3).
	// This agrees with operator==, which lets references serve as keys in sorted containers.
	return device < other.device || (device == other.device && node < other.node);
}

BStatable::~BStatable() { }

bool
BStatable::IsFile() const
{
	struct stat st;
	// The status has to be tested first: st is uninitialised until GetStat succeeds. A node that
	// cannot be examined therefore gives false, not an error.
	return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool
BStatable::IsDirectory() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool
BStatable::IsSymLink() const
{
	struct stat st;
	return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t
BStatable::GetNodeRef(node_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status != B_OK)
		return status;
	ref->device = st.st_dev;
	ref->node = st.st_ino;
	// Linux cannot open a node by its number; remembering where it was seen
	// lets node_ref users (watch_node, BDirectory) find it again.
	const char* path;
	bool follow;
	// By now ref is complete, so a missing path only skips the remembering and the call still
	// succeeds.
	if (StatablePath(&path, &follow) == B_OK)
		vn_storage::RememberFolder(st.st_dev, st.st_ino, path);
	return B_OK;
}

status_t
BStatable::GetOwner(uid_t* owner) const
{
	if (owner == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	// On failure the caller's variable keeps its old value; the similar getters below do the same.
	if (status == B_OK)
		*owner = st.st_uid;
	return status;
}

status_t
BStatable::GetGroup(gid_t* group) const
{
	if (group == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*group = st.st_gid;
	return status;
}

status_t
BStatable::GetPermissions(mode_t* permissions) const
{
	if (permissions == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	// The mask strips the file type bits and keeps set-uid, set-gid and sticky: a mode of 0100644
	// yields 0644.
	if (status == B_OK)
		*permissions = st.st_mode & 07777;
	return status;
}

status_t
BStatable::SetPermissions(mode_t permissions)
{
	const char* path;
	bool follow;
	status_t status = StatablePath(&path, &follow);
	if (status != B_OK)
		return status;
	// Linux links carry no permissions of their own.
	if (fchmodat(AT_FDCWD, path, permissions & 07777, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

status_t
BStatable::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*size = st.st_size;
	return status;
}

status_t
BStatable::GetModificationTime(time_t* mtime) const
{
	if (mtime == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*mtime = st.st_mtime;
	return status;
}

status_t
BStatable::GetAccessTime(time_t* atime) const
{
	if (atime == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status == B_OK)
		*atime = st.st_atime;
	return status;
}

namespace {

status_t
set_time(const char* path, bool follow, time_t when, bool modification)
{
	struct timespec times[2];
	// utimensat takes the access time at index 0 and the modification time at index 1. Both start
	// as UTIME_OMIT, and the chosen one is then overwritten, so the other time stays unchanged on
	// disk.
	times[0].tv_nsec = UTIME_OMIT;
	times[1].tv_nsec = UTIME_OMIT;
	struct timespec& target = modification ? times[1] : times[0];
	target.tv_sec = when;
	target.tv_nsec = 0;
	if (utimensat(AT_FDCWD, path, times, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

} // namespace

status_t
BStatable::SetModificationTime(time_t mtime)
{
	const char* path;
	bool follow;
	status_t status = StatablePath(&path, &follow);
	if (status != B_OK)
		return status;
	return set_time(path, follow, mtime, true);
}

status_t
BStatable::SetAccessTime(time_t atime)
{
	const char* path;
	bool follow;
	status_t status = StatablePath(&path, &follow);
	if (status != B_OK)
		return status;
	return set_time(path, follow, atime, false);
}

// Starts with st_ctime, the time of the last inode change, and replaces it with the birth time
// where one is available. The stx_mask test is needed because statx can succeed on a file system
// that records no birth time.
status_t
BStatable::GetCreationTime(time_t* ctime) const
{
	if (ctime == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status != B_OK)
		return status;
	*ctime = st.st_ctime;
	const char* path;
	bool follow;
	if (StatablePath(&path, &follow) == B_OK) {
		struct statx sx;
		if (statx(AT_FDCWD, path, follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0
				&& (sx.stx_mask & STATX_BTIME) != 0)
			*ctime = sx.stx_btime.tv_sec;
	}
	return B_OK;
}

status_t
BStatable::GetVolume(BVolume* volume) const
{
	if (volume == nullptr)
		return B_BAD_VALUE;
	struct stat st;
	status_t status = GetStat(&st);
	if (status != B_OK)
		return status;
	return volume->SetTo(st.st_dev);
}
