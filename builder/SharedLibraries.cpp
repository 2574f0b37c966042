/*
 * Collects library paths from two sources and joins them into one list, keeping files that occur
 * in both. The search folders go through a typed directory scan; the loader's folders come from a
 * configuration parser that calls itself for included files, and are then read with a name and a
 * header check. Real paths tie the halves together: the folders of the first are handed to the
 * second as a skip list. Folders that cannot be opened are passed over silently.
 */
#include "SharedLibraries.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include <Entry.h>
#include <Path.h>

#include "LibDirectory.h"
#include "LibZip.h"

namespace {

const char* const kProgramType = "application/x-vnd.Be-elfexecutable";
// Includes nest rarely; a loop of includes stops here.
const int kMaxIncludeDepth = 8;

// An empty result means the path could not be resolved, for instance because it does not exist;
// both callers skip such a folder.
std::string
real_path(const std::string& path)
{
	char resolved[PATH_MAX];
	if (realpath(path.c_str(), resolved) == nullptr)
		return std::string();
	return resolved;
}

// The suffix may stand anywhere after the prefix, so libz.so.1 passes as well as libz.so. A text
// file named libc.so passes too and is only dropped by is_elf_file().
bool
is_library_name(const char* name)
{
	return strncmp(name, "lib", 3) == 0 && strstr(name, ".so") != nullptr;
}

bool
is_elf_file(const std::string& path)
{
	struct stat st;
	// stat() follows links, so a link to a library counts. The regular-file test comes before
	// open(), which could block on a pipe.
	if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return false;
	char magic[4] = {};
	ssize_t got = read(fd, magic, sizeof(magic));
	close(fd);
	// The literal is split because E is a hex digit and would otherwise be read as part of the
	// \x7f escape.
	return got == 4 && memcmp(magic, "\x7f" "ELF", 4) == 0;
}

std::string
trimmed(const std::string& line)
{
	size_t first = line.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return std::string();
	size_t last = line.find_last_not_of(" \t\r");
	return line.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string>
SharedLibraries::Find()
{
	std::vector<std::string> found = FindOnPath(kPathVariable);
	std::vector<std::string> scanned;
	for (const std::string& folder : LibSearchFolders(kPathVariable)) {
		std::string real = real_path(folder);
		if (!real.empty())
			scanned.push_back(real);
	}
	std::vector<std::string> loader
		= FindLoaderLibraries(kLoaderConfiguration, StandardFolders(), scanned);
	found.insert(found.end(), loader.begin(), loader.end());
	return found;
}

std::vector<std::string>
SharedLibraries::FindOnPath(const char* variable)
{
	std::vector<std::string> found;
	for (const std::string& folder : LibSearchFolders(variable)) {
		entry_ref ref;
		if (get_ref_for_path(folder.c_str(), &ref) != B_OK)
			continue;
		LibDirectory directory(&ref);
		if (directory.InitCheck() != B_OK)
			continue;
		directory.Filter().AddType(kProgramType);
		LibEntryList entries;
		directory.Scan(entries);
		for (BEntry* entry = entries.First(); entry != nullptr; entry = entries.Next()) {
			BPath path;
			if (entry->GetPath(&path) == B_OK)
				found.push_back(path.Path());
		}
	}
	return found;
}

std::vector<std::string>
SharedLibraries::FindLoaderLibraries(const char* configuration,
	const std::vector<std::string>& standardFolders, const std::vector<std::string>& skip)
{
	std::vector<std::string> folders;
	if (configuration != nullptr)
		ReadLoaderConfiguration(configuration, folders);
	folders.insert(folders.end(), standardFolders.begin(), standardFolders.end());

	// Seeding the set with skip lets the one insert below reject both skipped folders and repeats:
	// if /lib is a link to /usr/lib, only the first of them is read.
	std::set<std::string> seen(skip.begin(), skip.end());
	std::vector<std::string> found;
	for (const std::string& folder : folders) {
		std::string real = real_path(folder);
		if (real.empty() || !seen.insert(real).second)
			continue;
		DIR* dir = opendir(folder.c_str());
		if (dir == nullptr)
			continue;
		std::vector<std::string> names;
		while (struct dirent* entry = readdir(dir)) {
			if (is_library_name(entry->d_name))
				names.push_back(entry->d_name);
		}
		closedir(dir);
		// readdir() gives names in no fixed order.
		std::sort(names.begin(), names.end());
		for (const std::string& name : names) {
			std::string path = folder + "/" + name;
			if (is_elf_file(path))
				found.push_back(path);
		}
	}
	return found;
}

std::vector<std::string>
SharedLibraries::StandardFolders()
{
	return { "/lib", "/usr/lib", "/lib64", "/usr/lib64" };
}

void
SharedLibraries::ReadLoaderConfiguration(
	const char* path, std::vector<std::string>& folders, int depth)
{
	// The first file has depth 0, so a chain of nine files (0 to 8) is read and a tenth is
	// ignored. A file that cannot be opened yields no lines and adds nothing.
	if (path == nullptr || depth > kMaxIncludeDepth)
		return;
	std::ifstream in(path);
	std::string line;
	while (std::getline(in, line)) {
		size_t comment = line.find('#');
		if (comment != std::string::npos)
			line.erase(comment);
		line = trimmed(line);
		if (line.empty())
			continue;
		if (line.compare(0, 8, "include ") == 0 || line.compare(0, 8, "include\t") == 0) {
			std::string pattern = trimmed(line.substr(8));
			if (!pattern.empty() && pattern[0] != '/') {
				std::string parent = path;
				size_t slash = parent.rfind('/');
				pattern = (slash == std::string::npos ? std::string(".") : parent.substr(0, slash))
					+ "/" + pattern;
			}
			glob_t matches;
			if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
				for (size_t i = 0; i < matches.gl_pathc; i++)
					ReadLoaderConfiguration(matches.gl_pathv[i], folders, depth + 1);
			}
			globfree(&matches);
			continue;
		}
		if (line[0] == '/')
			folders.push_back(line);
	}
}

std::string
SharedLibraries::LeafOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}
