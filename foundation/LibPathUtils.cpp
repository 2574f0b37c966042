/*
 * Wraps storage kit and system calls so that failure comes back as false, 0 or an empty ref. The
 * size functions meet in entry_size, which counts a node through node_size and walks folders
 * recursively through content_size. Totals are summed in uint64 and narrowed only at the end, by
 * clamp64 and then LibClampSize. Inside a folder, an entry that cannot be examined adds nothing
 * and does not stop the walk. LibMeasureEntries runs LibMeasureEntry on several threads that share
 * one atomic position in the list.
 */
#include "LibPathUtils.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include <AppFileInfo.h>
#include <Desktop.h>
#include <File.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>

namespace {

const char* kDirectoryType = "application/x-vnd.Be-directory";
const char* kExecutableType = "application/x-vnd.Be-elfexecutable";
const char* kFolderKind = "Folder";
const char* kApplicationKind = "Be Application";
const char* kSymLinkKind = "Symbolic Link";
const char* kUnknownKind = "Unknown";

const char* kOwnExecutable = "/proc/self/exe";

// LibMeasureEntries: at most this many threads, each taking this many entries at a time.
const size_t kMeasureThreads = 4;
const size_t kMeasureChunk = 256;

// The real path of the running program.
bool
own_executable(std::string& path)
{
	char buffer[B_PATH_NAME_LENGTH];
	// readlink does not terminate its result, so one byte of the buffer is held back for the zero.
	ssize_t length = readlink(kOwnExecutable, buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return false;
	buffer[length] = '\0';
	path = buffer;
	return true;
}

// Copies at most size - 1 bytes and always terminates on success: with size 4, "folder" becomes
// "fol". The cut counts bytes, not characters.
bool
copy_bounded(char* destination, const char* source, size_t size)
{
	if (destination == NULL || size == 0)
		return false;
	size_t length = strlen(source);
	if (length >= size)
		length = size - 1;
	memcpy(destination, source, length);
	destination[length] = '\0';
	return true;
}

// The sizes of the node's attributes. Most files have none: one listing
// tells, and only a node that has some is opened to measure them.
uint64
attributes_size(const char* path)
{
	char names[1024];
	ssize_t length = llistxattr(path, names, sizeof names);
	// Only an exact 0 proves that there are no attributes. A negative result, which a list longer
	// than the buffer also gives, falls through to the walk over the node.
	if (length == 0)
		return 0;
	uint64 size = 0;
	BNode node(path);
	if (node.InitCheck() != B_OK)
		return 0;
	char name[B_ATTR_NAME_LENGTH];
	while (node.GetNextAttrName(name) == B_OK) {
		attr_info info;
		if (node.GetAttrInfo(name, &info) == B_OK)
			size += uint64(info.size);
	}
	return size;
}

// The node's own size plus, when asked, the sizes of its attributes.
uint64
node_size(const char* path, mode_t mode, uint64 ownSize, bool withAttributes)
{
	// Linux keeps no user attributes on symbolic links, and a link is
	// measured as itself.
	if (!withAttributes || S_ISLNK(mode))
		return ownSize;
	return ownSize + attributes_size(path);
}

// Everything in the open folder at path; the folder is closed.
uint64
content_size(DIR* folder, const std::string& path, bool withAttributes)
{
	uint64 size = 0;
	// Entries are looked up relative to the open folder by their leaf name. The full path in child
	// is needed for the attribute listing and for the next level down.
	int folderFd = dirfd(folder);
	std::string child = path;
	if (child.back() != '/')
		child += '/';
	// Marks where the leaf begins, so one string serves all entries: for "/a/b" the prefix is
	// "/a/b/", and each round cuts back to 5 characters before adding a name.
	size_t leafAt = child.size();
	while (struct dirent* entry = readdir(folder)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
			continue;
		child.resize(leafAt);
		child += entry->d_name;
		struct stat st;
		// An entry may vanish between readdir and this call; it is then left out of the total.
		if (fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
			continue;
		size += node_size(child.c_str(), st.st_mode, uint64(st.st_size), withAttributes);
		if (!S_ISDIR(st.st_mode))
			continue;
		// O_NOFOLLOW makes the open fail if the folder has been replaced by a link since fstatat,
		// so the walk stays inside the tree.
		int fd = openat(folderFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (fd < 0)
			continue;
		// On success the stream owns fd and the closedir in the nested call closes it; only on
		// failure must it be closed here.
		DIR* sub = fdopendir(fd);
		if (sub == NULL) {
			close(fd);
			continue;
		}
		size += content_size(sub, child, withAttributes);
	}
	closedir(folder);
	return size;
}

// The entry's size given its stat: its node, and a folder's whole content.
uint64
entry_size(const std::string& path, mode_t mode, uint64 ownSize, bool withAttributes)
{
	uint64 size = node_size(path.c_str(), mode, ownSize, withAttributes);
	if (!S_ISDIR(mode))
		return size;
	DIR* folder = opendir(path.c_str());
	// A folder that cannot be listed still counts with its own node size.
	if (folder == NULL)
		return size;
	return size + content_size(folder, path, withAttributes);
}

uint64
entry_size(const std::string& path, bool withAttributes)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return 0;
	return entry_size(path, st.st_mode, uint64(st.st_size), withAttributes);
}

int64
clamp64(uint64 size)
{
	return size > uint64(INT64_MAX) ? INT64_MAX : int64(size);
}

} // namespace

bool
LibGetEntryRef(const char* path, entry_ref& ref)
{
	if (path == NULL || path[0] == '\0')
		return false;
	BEntry entry(path);
	return entry.InitCheck() == B_OK && entry.GetRef(&ref) == B_OK;
}

bool
LibGetFullPath(const entry_ref& ref, LibString& path)
{
	BPath full;
	if (!LibGetFullPath(ref, full))
		return false;
	path = full.Path();
	return true;
}

bool
LibGetFullPath(const entry_ref& ref, BPath& path)
{
	return path.SetTo(&ref) == B_OK;
}

bool
LibGetPath(const entry_ref& folder, const char* leaf, BPath& path)
{
	if (path.SetTo(&folder) != B_OK)
		return false;
	if (leaf == NULL || leaf[0] == '\0')
		return true;
	return path.Append(leaf) == B_OK;
}

entry_ref
LibGetParentRef(const entry_ref& ref)
{
	entry_ref parentRef;
	BEntry entry(&ref);
	BEntry parent;
	if (entry.InitCheck() != B_OK || entry.GetParent(&parent) != B_OK
		|| parent.GetRef(&parentRef) != B_OK)
		return entry_ref();
	return parentRef;
}

bool
LibGetParentPath(const char* path, LibString& parent)
{
	if (path == NULL || path[0] == '\0')
		return false;
	BPath child(path);
	BPath folder;
	if (child.InitCheck() != B_OK || child.GetParent(&folder) != B_OK)
		return false;
	parent = folder.Path();
	return true;
}

bool
LibGetChildName(const char* path, char* leaf)
{
	if (path == NULL || leaf == NULL)
		return false;
	std::string text = path;
	// Trailing slashes go first, or the leaf would come out empty: "/a/b/" becomes "/a/b" and then
	// "b". The last character is kept, so "/" yields "/".
	while (text.size() > 1 && text.back() == '/')
		text.pop_back();
	size_t slash = text.find_last_of('/');
	if (slash != std::string::npos && text.size() > 1)
		text = text.substr(slash + 1);
	return copy_bounded(leaf, text.c_str(), B_FILE_NAME_LENGTH);
}

bool
LibGetWorkingDirectory(BPath& path)
{
	std::string executable;
	if (!own_executable(executable))
		return false;
	BPath program(executable.c_str());
	return program.InitCheck() == B_OK && program.GetParent(&path) == B_OK;
}

bool
LibGetSettingsPath(LibString& path)
{
	BPath settings;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings) != B_OK)
		return false;
	path = settings.Path();
	return true;
}

bool
LibGetSettingsPath(char* path, const int& size)
{
	BPath settings;
	if (size <= 0 || find_directory(B_USER_SETTINGS_DIRECTORY, &settings) != B_OK)
		return false;
	return copy_bounded(path, settings.Path(), size_t(size));
}

int32
LibGetFilePath(const BMessage* message, BPath& path)
{
	if (message == NULL)
		return 0;
	entry_ref folder;
	const char* name = NULL;
	if (message->FindRef("directory", &folder) != B_OK
		|| message->FindString("name", &name) != B_OK || name == NULL)
		return 0;
	LibString leaf(name);
	leaf.StripLeadingSpaces();
	leaf.StripTrailingSpaces();
	// A name of spaces only must stop here, because LibGetPath accepts an empty leaf and would
	// return the folder itself.
	if (leaf.Length() == 0 || !LibGetPath(folder, leaf, path))
		return 0;
	return leaf.Length();
}

bool
LibGetMimeType(const entry_ref& ref, char* type, bool describe)
{
	if (type == NULL)
		return false;
	BNode node(&ref);
	BNodeInfo info(&node);
	char found[B_MIME_TYPE_LENGTH];
	bool hasType = node.InitCheck() == B_OK && info.InitCheck() == B_OK
		&& info.GetType(found) == B_OK;
	if (!describe) {
		if (hasType)
			copy_bounded(type, found, B_MIME_TYPE_LENGTH);
		return hasType;
	}
	// With describe a kind is written even when no type was found, while the result still tells
	// whether there was one. A file of type "text/plain" therefore gives "Unknown" and true.
	const char* kind = kUnknownKind;
	if (hasType && strcmp(found, kDirectoryType) == 0)
		kind = kFolderKind;
	else if (hasType && strcmp(found, kExecutableType) == 0)
		kind = kApplicationKind;
	else if (node.InitCheck() == B_OK && node.IsSymLink())
		kind = kSymLinkKind;
	copy_bounded(type, kind, B_MIME_TYPE_LENGTH);
	return hasType;
}

bool
LibSetMimeType(const char* path, const char* type)
{
	if (path == NULL || type == NULL)
		return false;
	BNode node(path);
	BNodeInfo info(&node);
	return node.InitCheck() == B_OK && info.InitCheck() == B_OK && info.SetType(type) == B_OK;
}

bool
LibSetFileType(const char* path, const char* type, const char* preferredApp)
{
	// Declared outside the block because preferredApp may point into it until the end of the
	// function.
	char signature[B_MIME_TYPE_LENGTH];
	if (preferredApp == NULL) {
		// The running program's signature is kept in its executable.
		std::string executable;
		if (!own_executable(executable))
			return false;
		BFile program(executable.c_str(), B_READ_ONLY);
		BAppFileInfo appInfo(&program);
		if (appInfo.InitCheck() != B_OK || appInfo.GetSignature(signature) != B_OK)
			return false;
		preferredApp = signature;
	}
	// The signature is looked up before this, so a failed lookup leaves the file's type as it was.
	// If the preferred application cannot be set afterwards, the result is false but the new type
	// stays.
	if (!LibSetMimeType(path, type))
		return false;
	BNode node(path);
	BNodeInfo info(&node);
	return info.InitCheck() == B_OK && info.SetPreferredApp(preferredApp, B_OPEN) == B_OK;
}

int32
LibEntrySize(const char* path, bool withAttributes)
{
	return LibClampSize(LibEntrySize64(path, withAttributes));
}

int64
LibEntrySize64(const char* path, bool withAttributes)
{
	if (path == NULL || path[0] == '\0')
		return 0;
	return clamp64(entry_size(path, withAttributes));
}

bool
LibMeasureEntry(const char* path, bool withAttributes, LibEntryFacts& facts)
{
	facts = LibEntryFacts();
	if (path == NULL || path[0] == '\0')
		return false;
	// One look gives the size, the kind and every time, the creation time
	// where the file system keeps one (the change time elsewhere).
	struct statx st;
	unsigned int wanted = STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME
		| STATX_BTIME;
	if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, wanted, &st) != 0)
		return false;
	facts.modified = time_t(st.stx_mtime.tv_sec);
	facts.accessed = time_t(st.stx_atime.tv_sec);
	facts.created = time_t(
		(st.stx_mask & STATX_BTIME) != 0 ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec);
	// The mode and size from statx are passed on, which spares the lstat of the other entry_size.
	facts.size = clamp64(entry_size(path, st.stx_mode, st.stx_size, withAttributes));
	return true;
}

void
LibMeasureEntries(
	const std::vector<const char*>& paths, bool withAttributes, std::vector<LibEntryFacts>& facts)
{
	size_t count = paths.size();
	// All elements exist before a thread starts. The vector is not resized afterwards, so each
	// thread can write its own elements without a lock.
	facts.assign(count, LibEntryFacts());
	// Each look is a few system calls that mostly wait on the kernel, so a
	// few threads take turns at chunks of the list.
	size_t workers = std::max(1u, std::thread::hardware_concurrency());
	workers = std::min(workers, kMeasureThreads);
	// No more workers than chunks, rounded up: 600 paths give (600 + 255) / 256 = 3. An empty list
	// gives 0, and then no thread is started.
	workers = std::min(workers, (count + kMeasureChunk - 1) / kMeasureChunk);
	std::atomic<size_t> next(0);
	auto measure = [&]() {
		for (;;) {
			// The atomic step hands every range to one thread only. With 600 paths the starts are
			// 0, 256 and 512; the next, 768, lies past the end and finishes the worker.
			size_t start = next.fetch_add(kMeasureChunk);
			if (start >= count)
				return;
			size_t end = std::min(count, start + kMeasureChunk);
			for (size_t i = start; i < end; i++)
				LibMeasureEntry(paths[i], withAttributes, facts[i]);
		}
	};
	std::vector<std::thread> threads;
	// Counting starts at 1 because the calling thread is itself a worker: 4 workers mean 3 new
	// threads.
	for (size_t i = 1; i < workers; i++) {
		try {
			threads.emplace_back(measure);
		} catch (const std::system_error&) {
			// No thread to be had: this one measures what is left.
			break;
		}
	}
	measure();
	// The threads use this function's locals by reference, so they must finish before it returns.
	// The results are complete only after the last join.
	for (std::thread& thread : threads)
		thread.join();
}

// 3000000000 becomes 2147483647; without the limit the conversion would give a negative size.
int32
LibClampSize(int64 size)
{
	return size > int64(INT32_MAX) ? INT32_MAX : int32(size);
}

bool
LibOpenEntry(const char* path)
{
	// access follows symbolic links, so a link whose target is gone counts as not existing.
	if (path == NULL || access(path, F_OK) != 0)
		return false;
	return vn_desktop_open(path) == B_OK;
}

bool
LibInfoEntry(const char* path)
{
	if (path == NULL || access(path, F_OK) != 0)
		return false;
	return vn_desktop_show_info_path(path) == B_OK;
}
