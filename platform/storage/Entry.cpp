/*
 * Keeps one file system entry as an absolute path whose folder part is resolved on disk, and works
 * on it by path without holding it open. The SetTo forms turn their input into one absolute string
 * for _SetAbsolute, which resolves it and fills fPath and fStatus. Queries, moves and removal
 * check fStatus before they use fPath. Rename and MoveTo build a target path and meet in _MoveTo,
 * which updates fPath once the move has succeeded.
 */
#include "Entry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Directory.h"
#include "Path.h"
#include "StorageDefs.h"
#include "StoragePaths.h"

using namespace vn_storage;

namespace {

// Links followed at most when an entry is traversed (as the system does).
const int kMaxLinkDepth = 40;

// The folder part of path resolved on disk, the leaf kept.
status_t
resolve_folder(const std::string& path, std::string* result)
{
	if (path == "/") {
		*result = path;
		return B_OK;
	}
	std::string folder;
	std::string leaf;
	Split(path, &folder, &leaf);
	// Only the folder has to exist: with /a a link to /b, /a/x becomes /b/x even if x is missing.
	// realpath allocates its result, so it is freed after the join.
	char* real = realpath(folder.c_str(), nullptr);
	if (real == nullptr)
		return errno == ENOTDIR ? B_NOT_A_DIRECTORY : B_ENTRY_NOT_FOUND;
	*result = Join(real, leaf);
	free(real);
	return B_OK;
}

} // namespace

status_t
get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == nullptr || path[0] == '\0' || ref == nullptr)
		return B_BAD_VALUE;
	BEntry entry(path);
	status_t status = entry.InitCheck();
	if (status != B_OK)
		return status;
	return entry.GetRef(ref);
}

BEntry::BEntry()
	:
	fStatus(B_NO_INIT)
{
}

BEntry::BEntry(const char* path, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(dir, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}

BEntry::BEntry(const BEntry& entry)
	:
	BStatable(),
	fPath(entry.fPath),
	fStatus(entry.fStatus)
{
}

BEntry::~BEntry() { }

status_t
BEntry::InitCheck() const
{
	return fStatus;
}

bool
BEntry::Exists() const
{
	struct stat st;
	return fStatus == B_OK && lstat(fPath.c_str(), &st) == 0;
}

status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	std::string absolute = Absolute(path);
	if (absolute.empty())
		return fStatus = B_ERROR;
	return _SetAbsolute(absolute, traverse);
}

// An absolute path makes dir irrelevant, even a null one; a null or empty path names the folder
// dir itself.
status_t
BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	Unset();
	if (path != nullptr && path[0] == '/')
		return SetTo(path, traverse);
	if (dir == nullptr || dir->InitCheck() != B_OK || dir->Path() == nullptr)
		return fStatus = B_BAD_VALUE;
	if (path == nullptr || path[0] == '\0')
		return _SetAbsolute(dir->Path(), traverse);
	return _SetAbsolute(Join(dir->Path(), path), traverse);
}

status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = PathForRef(*ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return _SetAbsolute(path, traverse);
}

// The callers have cleared fPath, and it is filled only at the very end, so a failure leaves it
// empty with the error in fStatus.
status_t
BEntry::_SetAbsolute(const std::string& absolute, bool traverse)
{
	std::string path;
	status_t status = resolve_folder(NormalizeLexically(absolute), &path);
	if (status != B_OK)
		return fStatus = status;
	for (int depth = 0; traverse; depth++) {
		struct stat st;
		// A target that does not exist ends the loop without an error, so a dangling link gives an
		// abstract entry for the missing target.
		if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			break;
		// Up to 40 links are followed; if the path is still a link at depth 40, as in a loop of
		// links, the entry fails.
		if (depth == kMaxLinkDepth)
			return fStatus = B_LINK_LIMIT;
		char target[PATH_MAX];
		ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return fStatus = vn_status_from_errno(errno);
		target[length] = '\0';
		std::string folder;
		std::string leaf;
		Split(path, &folder, &leaf);
		// A relative target counts from the folder that holds the link: /a/link pointing to ../b
		// gives /a/../b, which normalizes to /b. The new folder part may hold links too, so it is
		// resolved again.
		std::string next = target[0] == '/' ? std::string(target) : Join(folder, target);
		status = resolve_folder(NormalizeLexically(next), &path);
		if (status != B_OK)
			return fStatus = status;
	}
	if (path.size() >= B_PATH_NAME_LENGTH)
		return fStatus = B_NAME_TOO_LONG;
	fPath = path;
	return fStatus = B_OK;
}

void
BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BEntry::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (lstat(fPath.c_str(), st) != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

// Hands out a pointer into fPath, valid only until the entry is changed or destroyed. A link is to
// be examined itself, not its target, as in GetStat.
status_t
BEntry::StatablePath(const char** path, bool* followLinks) const
{
	if (fStatus != B_OK)
		return fStatus;
	*path = fPath.c_str();
	*followLinks = false;
	return B_OK;
}

status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return RefForPath(fPath, ref);
}

status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK) {
		path->Unset();
		return fStatus;
	}
	return path->SetTo(fPath.c_str());
}

status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK) {
		buffer[0] = '\0';
		return fStatus;
	}
	std::string folder;
	std::string leaf;
	Split(fPath, &folder, &leaf);
	if (leaf.size() >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	strcpy(buffer, leaf.c_str());
	return B_OK;
}

status_t
BEntry::GetParent(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/") {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	std::string folder;
	std::string leaf;
	Split(fPath, &folder, &leaf);
	// folder is a copy, so entry may be this same object, whose fPath SetTo clears first.
	return entry->SetTo(folder.c_str());
}

status_t
BEntry::GetParent(BDirectory* dir) const
{
	if (dir == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/") {
		dir->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	std::string folder;
	std::string leaf;
	Split(fPath, &folder, &leaf);
	return dir->SetTo(folder.c_str());
}

status_t
BEntry::_MoveTo(const std::string& target, bool clobber)
{
	std::string destination;
	status_t status = resolve_folder(NormalizeLexically(target), &destination);
	if (status != B_OK)
		return status;
	// Without this, a move onto itself with clobber off would find its own entry in the way and
	// fail.
	if (destination == fPath)
		return B_OK;
	if (!clobber) {
		// Refuse atomically where the file system can; otherwise check first.
		if (renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE)
				== 0) {
			fPath = destination;
			return B_OK;
		}
		// These two errors can mean that the file system or the kernel lacks the no-replace
		// rename, so the plain check and rename follow. Another error, such as an existing
		// destination, is final.
		if (errno != EINVAL && errno != ENOSYS)
			return vn_status_from_errno(errno);
		struct stat st;
		if (lstat(destination.c_str(), &st) == 0)
			return B_FILE_EXISTS;
	}
	if (rename(fPath.c_str(), destination.c_str()) != 0)
		return vn_status_from_errno(errno);
	fPath = destination;
	return B_OK;
}

status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (path[0] == '/')
		return _MoveTo(path, clobber);
	std::string folder;
	std::string leaf;
	Split(fPath, &folder, &leaf);
	// A relative path may leave the folder: ../y on /a/b/x gives /a/y.
	return _MoveTo(Join(folder, path), clobber);
}

status_t
BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path != nullptr && path[0] == '/')
		return _MoveTo(path, clobber);
	if (dir == nullptr || dir->InitCheck() != B_OK || dir->Path() == nullptr)
		return B_BAD_VALUE;
	std::string leaf;
	if (path != nullptr && path[0] != '\0')
		leaf = path;
	else {
		std::string folder;
		Split(fPath, &folder, &leaf);
	}
	return _MoveTo(Join(dir->Path(), leaf), clobber);
}

status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat st;
	if (lstat(fPath.c_str(), &st) != 0)
		return vn_status_from_errno(errno);
	// lstat does not follow links, so a link to a folder is unlinked and its target stays. fPath
	// is kept afterwards, which leaves an abstract entry.
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	if (result != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

bool
BEntry::operator==(const BEntry& item) const
{
	// Two entries without a valid path are equal whatever their errors; a valid and an invalid one
	// differ. Hard links to the same file differ too, since paths are compared.
	if (fStatus != B_OK || item.fStatus != B_OK)
		return fStatus != B_OK && item.fStatus != B_OK;
	return fPath == item.fPath;
}

bool
BEntry::operator!=(const BEntry& item) const
{
	return !(*this == item);
}

BEntry&
BEntry::operator=(const BEntry& item)
{
	fPath = item.fPath;
	fStatus = item.fStatus;
	return *this;
}
