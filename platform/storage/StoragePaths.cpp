/*
 * Converts between absolute paths and entry_refs. RefForPath normalises and splits a path, checks
 * its folder on disk and records that folder in a process-wide table. PathForRef goes the other
 * way: it takes the folder path stored in the ref or, failing that, asks FolderPath to look in the
 * table. A mutex guards the table, while the string helpers keep no state.
 */
#include "StoragePaths.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Entry.h"
#include "StorageDefs.h"

namespace vn_storage {

namespace {

	// Guards sFolders. FolderPath lets go of it around lstat, so a slow disk does not hold up
	// other threads.
	std::mutex sFolderLock;
	std::map<std::pair<dev_t, ino_t>, std::string> sFolders;

	// Bounds the table: folders seen by a long session stay few, but a scan of a
	// huge tree must not grow it without end.
	const size_t kMaxRememberedFolders = 20000;

} // namespace

// A null path or a failing getcwd gives an empty string, while an empty path gives the working
// folder. The result is not normalised.
std::string
Absolute(const char* path)
{
	if (path == nullptr)
		return std::string();
	if (path[0] == '/')
		return path;
	std::vector<char> buffer(B_PATH_NAME_LENGTH * 4);
	if (getcwd(buffer.data(), buffer.size()) == nullptr)
		return std::string();
	std::string result = buffer.data();
	if (path[0] != '\0')
		result = Join(result, path);
	return result;
}

// Each ".." drops the part kept before it, so "/a/./b/../c/" becomes "/a/c"; at the root there is
// nothing to drop and it is ignored.
std::string
NormalizeLexically(const std::string& path)
{
	std::vector<std::string> parts;
	size_t start = 0;
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string part = path.substr(start, end - start);
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".")
			parts.push_back(part);
		start = end + 1;
	}
	std::string result;
	for (const std::string& part : parts)
		result += "/" + part;
	return result.empty() ? "/" : result;
}

void
Split(const std::string& path, std::string* folder, std::string* leaf)
{
	if (path == "/") {
		*folder = "/";
		*leaf = ".";
		return;
	}
	size_t slash = path.rfind('/');
	if (slash == std::string::npos) {
		*folder = ".";
		*leaf = path;
		return;
	}
	*folder = slash == 0 ? "/" : path.substr(0, slash);
	*leaf = path.substr(slash + 1);
}

std::string
Join(const std::string& folder, const std::string& leaf)
{
	if (folder.empty())
		return leaf;
	if (folder.back() == '/')
		return folder + leaf;
	return folder + "/" + leaf;
}

void
RememberFolder(dev_t device, ino_t inode, const std::string& path)
{
	std::lock_guard<std::mutex> lock(sFolderLock);
	// At the cap the whole table is dropped; later RememberFolder calls fill it again.
	if (sFolders.size() >= kMaxRememberedFolders)
		sFolders.clear();
	sFolders[{ device, inode }] = path;
}

bool
FolderPath(dev_t device, ino_t inode, std::string* path)
{
	std::string candidate;
	{
		std::lock_guard<std::mutex> lock(sFolderLock);
		auto found = sFolders.find({ device, inode });
		if (found == sFolders.end())
			return false;
		// Copied out because the map entry may change once the lock is released.
		candidate = found->second;
	}
	// The folder may have moved since; only a path that still leads to it counts.
	struct stat st;
	if (lstat(candidate.c_str(), &st) != 0 || st.st_dev != device || st.st_ino != inode) {
		std::lock_guard<std::mutex> lock(sFolderLock);
		sFolders.erase({ device, inode });
		return false;
	}
	*path = candidate;
	return true;
}

status_t
PathForRef(const entry_ref& ref, std::string* path)
{
	if (ref.name == nullptr || ref.name[0] == '\0')
		return B_BAD_VALUE;
	std::string folder;
	if (ref.directory_path() != nullptr)
		folder = ref.directory_path();
	else if (!FolderPath(ref.device, ref.directory, &folder))
		return B_ENTRY_NOT_FOUND;
	*path = NormalizeLexically(Join(folder, ref.name));
	return B_OK;
}

status_t
RefForPath(const std::string& absolutePath, entry_ref* ref)
{
	std::string folder;
	std::string leaf;
	Split(NormalizeLexically(absolutePath), &folder, &leaf);
	struct stat st;
	if (stat(folder.c_str(), &st) != 0)
		return vn_status_from_errno(errno);
	if (!S_ISDIR(st.st_mode))
		return B_NOT_A_DIRECTORY;
	// The limit counts the terminator, so the longest leaf accepted is 255 bytes.
	if (leaf.size() >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	// From here on all checks on the path have passed; before this point ref is left untouched.
	RememberFolder(st.st_dev, st.st_ino, folder);
	ref->device = st.st_dev;
	ref->directory = st.st_ino;
	status_t status = ref->set_name(leaf.c_str());
	if (status == B_OK)
		status = ref->set_directory_path(folder.c_str());
	return status;
}

} // namespace vn_storage
