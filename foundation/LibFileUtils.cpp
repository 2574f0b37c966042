#include "LibFileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <Entry.h>
#include <FindDirectory.h>
#include <Launch.h>

#include "LibPathUtils.h"
#include "LibString.h"
#include "PathText.h"

namespace {

const char* kCopyTool = "cp";
const char* kMoveTool = "mv";
const char* kRemoveTool = "rm";
const char* kLinkTool = "ln";
const char* kArchiveTool = "tar";
const char* kTypeTool = "mimeset";

const char* kCopySuffix = " copy";
const char* kTrashInfoSuffix = ".trashinfo";
const char* kTrashFilesFolder = "files";
const char* kTrashInfoFolder = "info";

const mode_t kFolderMode = 0775;
const int32 kUniqueCounterLimit = 10000;
// How many fresh names LibUniqueName tries before it gives up: one per
// counter value, so every value of the counter has been tried once.
const int32 kUniqueNameAttempts = kUniqueCounterLimit;

std::atomic<int32> sUniqueCounter(0);

// lstat, so that a symbolic link (even a broken one) counts as an entry.
bool
entry_exists(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

// The path of a tool of the platform's bin folder, when it is there.
bool
tool_path(const char* tool, std::string& path)
{
	BPath bin;
	if (find_directory(B_BEOS_BIN_DIRECTORY, &bin) != B_OK || bin.Path() == NULL)
		return false;
	path = std::string(bin.Path()) + "/" + tool;
	return access(path.c_str(), X_OK) == 0;
}

// Runs a tool of the bin folder with its arguments; true when it exited with 0.
bool
run_tool(const char* tool, std::vector<const char*> arguments)
{
	std::string program;
	if (!tool_path(tool, program))
		return false;
	std::vector<const char*> argv;
	argv.push_back(program.c_str());
	for (const char* argument : arguments) {
		if (argument == NULL)
			return false;
		argv.push_back(argument);
	}
	argv.push_back(NULL);
	int exitStatus = -1;
	if (vn_run_program(argv.data(), &exitStatus) != B_OK)
		return false;
	return exitStatus == 0;
}

// For tools that may not know "--": a relative name starting with '-' gets
// "./" in front, which names the same entry.
std::string
not_an_option(const char* path)
{
	if (path[0] == '-')
		return std::string("./") + path;
	return path;
}

// Creates path and its missing parents.
bool
make_folders(const std::string& path, mode_t mode)
{
	if (path.empty())
		return false;
	struct stat st;
	if (stat(path.c_str(), &st) == 0)
		return S_ISDIR(st.st_mode);
	size_t slash = path.find_last_of('/');
	if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash), mode))
		return false;
	return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// The name of copy attempt i: leaf + " copy" for 0, leaf + " copy i" after.
std::string
copy_name(const std::string& leaf, int32 attempt)
{
	std::string name = leaf + kCopySuffix;
	if (attempt > 0)
		name += " " + std::to_string(attempt);
	return name;
}

// The freedesktop Trash: the files in Trash/files, one Trash/info/<name>.trashinfo
// for each. find_directory names the folder that holds the trashed files.
bool
trash_folders(std::string& files, std::string& info)
{
	BPath trash;
	if (find_directory(B_TRASH_DIRECTORY, &trash, true) != B_OK || trash.Path() == NULL)
		return false;
	std::string path = trash.Path();
	if (vn_path::LeafOf(path) == kTrashFilesFolder) {
		files = path;
		info = vn_path::FolderOf(path) + "/" + kTrashInfoFolder;
	} else {
		files = path + "/" + kTrashFilesFolder;
		info = path + "/" + kTrashInfoFolder;
	}
	return make_folders(files, 0700) && make_folders(info, 0700);
}

// Percent-encodes a path for the Path= line of a .trashinfo file.
std::string
encode_trash_path(const std::string& path)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string result;
	for (unsigned char c : path) {
		if (isalnum(c) || strchr("-._~/", c) != NULL) {
			result += char(c);
		} else {
			result += '%';
			result += kHex[c >> 4];
			result += kHex[c & 0xf];
		}
	}
	return result;
}

// Writes the .trashinfo file of a trashed entry. Without replace the file
// must not exist yet: creating it claims the name in the Trash.
bool
write_trash_info(const std::string& infoPath, const std::string& original, bool replace)
{
	int flags = O_WRONLY | O_CREAT | (replace ? O_TRUNC : O_EXCL);
	int fd = open(infoPath.c_str(), flags, 0600);
	if (fd < 0)
		return false;
	char date[32];
	time_t now = time(NULL);
	struct tm local;
	localtime_r(&now, &local);
	strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &local);
	std::string text = "[Trash Info]\nPath=" + encode_trash_path(original)
		+ "\nDeletionDate=" + date + "\n";
	bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
	if (close(fd) != 0)
		written = false;
	if (!written)
		unlink(infoPath.c_str());
	return written;
}

int32
next_unique_counter()
{
	int32 current = sUniqueCounter.load();
	int32 next;
	do {
		next = current + 1;
		if (next > kUniqueCounterLimit)
			next = 1;
	} while (!sUniqueCounter.compare_exchange_weak(current, next));
	return next;
}

} // namespace

bool
LibCopy(const char* source, const char* destination)
{
	if (source == NULL || destination == NULL)
		return false;
	return run_tool(kCopyTool, {"-fR", "--", source, destination});
}

bool
LibMove(const char* source, const char* destination)
{
	if (source == NULL || destination == NULL)
		return false;
	std::string program;
	if (!tool_path(kMoveTool, program))
		return false;

	struct stat sourceStat;
	if (lstat(source, &sourceStat) != 0)
		return false;
	entry_ref sourceRef;
	entry_ref destinationRef;
	if (LibGetEntryRef(source, sourceRef) && LibGetEntryRef(destination, destinationRef)
		&& sourceRef.device == destinationRef.device)
		return run_tool(kMoveTool, {"-f", "--", source, destination});

	if (!LibCopy(source, destination))
		return false;
	// The type of the copy is only a guess from its contents; a copy that
	// cannot be re-typed is still a complete copy.
	Libmimeset(destination);
	return LibUnlink(source);
}

bool
LibUnlink(const char* path)
{
	if (path == NULL)
		return false;
	return run_tool(kRemoveTool, {"-fr", "--", path});
}

bool
Libmimeset(const char* path)
{
	if (path == NULL)
		return false;
	std::string argument = not_an_option(path);
	return run_tool(kTypeTool, {"-f", argument.c_str()});
}

bool
LibSymLink(const char* target, const char* link)
{
	if (target == NULL || link == NULL)
		return false;
	return run_tool(kLinkTool, {"-fs", "--", target, link});
}

bool
LibTar(const char* source, const char* archive)
{
	if (source == NULL || archive == NULL || archive[0] == '\0')
		return false;
	std::string archivePath = archive;
	if (archivePath.find('/') != std::string::npos) {
		// Archiving in some other folder than the one asked for would put the
		// archive in the wrong place.
		if (chdir(vn_path::FolderOf(archivePath).c_str()) != 0)
			return false;
	}
	// "./" keeps tar from taking a leaf such as "host:name" for a remote archive.
	std::string leaf = "./" + vn_path::LeafOf(archivePath);
	return run_tool(kArchiveTool, {"-cf", leaf.c_str(), "--", source});
}

bool
LibTrash(const BPath& path, const bool& replace)
{
	if (path.InitCheck() != B_OK || path.Path() == NULL || path.Leaf() == NULL
		|| path.Leaf()[0] == '\0')
		return false;
	std::string original = path.Path();
	// Nothing to trash: no .trashinfo may be left behind for it.
	if (!entry_exists(original))
		return false;
	std::string files;
	std::string info;
	if (!trash_folders(files, info))
		return false;

	std::string leaf = path.Leaf();
	std::string name = leaf;
	for (int32 attempt = 0;; attempt++) {
		std::string target = files + "/" + name;
		std::string infoPath = info + "/" + name + kTrashInfoSuffix;
		bool taken = entry_exists(target) || entry_exists(infoPath);
		if (replace && attempt == 0) {
			// A folder of that name would take the entry inside it instead of
			// being replaced, so the old entry goes first.
			if (entry_exists(target) && !LibUnlink(target.c_str()))
				return false;
			taken = false;
		}
		if (!taken) {
			if (write_trash_info(infoPath, original, replace && attempt == 0)) {
				if (LibMove(original.c_str(), target.c_str()))
					return true;
				unlink(infoPath.c_str());
				return false;
			}
			// Another program may have claimed the name meanwhile; any other
			// failure (a name too long, a full disk) stays with " copy".
			if (errno != EEXIST)
				return false;
		}
		name = copy_name(leaf, attempt);
	}
}

bool
LibDuplicate(const char* path)
{
	if (path == NULL)
		return false;
	BPath original(path);
	if (original.InitCheck() != B_OK || original.Leaf() == NULL || original.Leaf()[0] == '\0')
		return false;
	if (!entry_exists(original.Path()))
		return false;
	std::string folder = vn_path::FolderOf(original.Path());
	std::string leaf = original.Leaf();
	for (int32 attempt = 0;; attempt++) {
		std::string candidate = folder + "/" + copy_name(leaf, attempt);
		if (!entry_exists(candidate))
			return LibMove(original.Path(), candidate.c_str());
	}
}

bool
LibUniqueName(BPath& path, const char* prefix)
{
	if (path.InitCheck() != B_OK || path.Path() == NULL) {
		if (find_directory(B_COMMON_TEMP_DIRECTORY, &path) != B_OK)
			return false;
	}
	if (prefix == NULL)
		prefix = "";
	std::string folder = path.Path();
	for (int32 attempt = 0; attempt < kUniqueNameAttempts; attempt++) {
		LibString leaf;
		leaf.Formatted("%s%ld%ld%ld", prefix, long(next_unique_counter()), long(getpid()),
			long(time(NULL)));
		if (!entry_exists(folder + "/" + (const char*)leaf))
			return path.Append(leaf) == B_OK;
	}
	return false;
}

bool
LibExists(const char* path)
{
	return path != NULL && access(path, F_OK) == 0;
}

bool
Libmkdir(const char* path)
{
	if (path == NULL || path[0] == '\0' || LibExists(path))
		return false;
	std::string folder = path;
	while (folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	return make_folders(folder, kFolderMode);
}

bool
LibChangeDirectory(const char* path)
{
	if (!LibExists(path))
		return false;
	return chdir(path) == 0;
}
