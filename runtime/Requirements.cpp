/*
 * Measures this machine against the install configuration and collects one sentence for each thing
 * that falls short, without stopping at the first. Shortfalls of disk, memory, libraries and
 * applications become failures or warnings as the configuration says, while broken volume rules
 * are always failures. The volume tests look at the nearest existing folder above the target,
 * since the target itself may not exist yet. A measurement that the system refuses adds no entry.
 */
#include "Requirements.h"

#include <glob.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include <AppFileInfo.h>
#include <File.h>

namespace {

// Climbs until stat succeeds: for "/opt/a/b" with only /opt present the result is "/opt". A
// relative path ends at "." and an empty one gives "/".
std::string
Existing(std::string path)
{
	struct stat st;
	while (!path.empty() && stat(path.c_str(), &st) != 0) {
		size_t slash = path.rfind('/');
		path = slash == 0 ? "/" : (slash == std::string::npos ? "." : path.substr(0, slash));
	}
	return path.empty() ? "/" : path;
}

// Counts in units of 1048576 bytes, so 1572864 bytes read "1.5 MB".
std::string
Megabytes(double bytes)
{
	char text[64];
	snprintf(text, sizeof(text), "%.1f MB", bytes / 1048576.0);
	return text;
}

void
Report(RequirementResult& result, bool required, const std::string& text)
{
	(required ? result.failures : result.warnings).push_back(text);
}

// Adds the absolute folders of a colon-separated list and drops empty and relative entries:
// "/a::b:/c" adds "/a" and "/c". A null value, as getenv gives for an unset variable, adds
// nothing.
void
AddSplit(std::vector<std::string>& folders, const char* value)
{
	if (value == nullptr)
		return;
	std::string text = value;
	size_t start = 0;
	// After the last part start becomes size + 1, which ends the loop.
	while (start <= text.size()) {
		size_t end = text.find(':', start);
		if (end == std::string::npos)
			end = text.size();
		std::string folder = text.substr(start, end - start);
		if (!folder.empty() && folder[0] == '/')
			folders.push_back(folder);
		start = end + 1;
	}
}

// The folders of the loader's configuration, includes followed.
void
AddConfigured(std::vector<std::string>& folders, const std::string& file, int depth)
{
	std::ifstream in(file);
	std::string line;
	// The depth limit ends circular includes: a file that includes itself is read at depths 0 to 3
	// and no further.
	while (depth < 4 && std::getline(in, line)) {
		size_t hash = line.find('#');
		if (hash != std::string::npos)
			line.erase(hash);
		while (!line.empty() && isspace((unsigned char)line.back()))
			line.pop_back();
		size_t start = line.find_first_not_of(" \t");
		if (start == std::string::npos)
			continue;
		line = line.substr(start);
		if (line.compare(0, 8, "include ") == 0) {
			glob_t found;
			// The include may be a pattern that matches several files; each is read one level
			// deeper, and its folders land at this point of the search order.
			if (glob(line.substr(8).c_str(), 0, nullptr, &found) == 0) {
				for (size_t i = 0; i < found.gl_pathc; i++)
					AddConfigured(folders, found.gl_pathv[i], depth + 1);
			}
			globfree(&found);
		} else if (line[0] == '/') {
			folders.push_back(line);
		}
	}
}

} // namespace

// The last " (" is taken, so a name may hold parentheses itself: "Foo (Beta) (x/y)" gives "Foo
// (Beta)" and "x/y". Without a closing parenthesis the whole entry is the name, and the empty
// signature makes FindApplication go by name alone.
void
Requirements::SplitAppEntry(const std::string& entry, std::string& name, std::string& signature)
{
	size_t open = entry.rfind(" (");
	if (open != std::string::npos && !entry.empty() && entry.back() == ')') {
		name = entry.substr(0, open);
		// The 3 stands for " (" and ")": in "App (a/b)" the size is 9 and open is 3, which leaves
		// the 3 characters "a/b".
		signature = entry.substr(open + 2, entry.size() - open - 3);
	} else {
		name = entry;
		signature.clear();
	}
}

// Takes a leaf name only; an empty name or one with a slash is never found. The folders are tried
// in the order environment, loader configuration, fixed list, and a readable file of that name is
// enough.
bool
Requirements::FindLibrary(const std::string& name)
{
	if (name.empty() || name.find('/') != std::string::npos)
		return false;
	std::vector<std::string> folders;
	AddSplit(folders, getenv("LD_LIBRARY_PATH"));
	AddConfigured(folders, "/etc/ld.so.conf", 0);
	for (const char* folder : { "/lib", "/usr/lib", "/lib64", "/usr/lib64", "/usr/local/lib",
	         "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib/aarch64-linux-gnu",
	         "/usr/lib/aarch64-linux-gnu" })
		folders.push_back(folder);
	for (const std::string& folder : folders) {
		std::string path = folder + "/" + name;
		if (access(path.c_str(), R_OK) == 0)
			return true;
	}
	return false;
}

bool
Requirements::FindApplication(const std::string& name, const std::string& signature)
{
	if (name.empty() || name.find('/') != std::string::npos)
		return false;
	std::vector<std::string> folders;
	AddSplit(folders, getenv("PATH"));
	const char* home = getenv("HOME");
	if (home != nullptr)
		folders.push_back(std::string(home) + "/.local/bin");
	for (const char* folder : { "/usr/local/bin", "/usr/bin", "/bin", "/opt" })
		folders.push_back(folder);
	// A file of the right name but the wrong signature does not end the search, as a later folder
	// may hold the right one.
	for (const std::string& folder : folders) {
		std::string path = folder + "/" + name;
		struct stat st;
		// Only regular files count, so a folder such as /opt/name is passed over; links are
		// followed.
		if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
			continue;
		if (signature.empty())
			return true;
		BFile file(path.c_str(), B_READ_ONLY);
		BAppFileInfo info(&file);
		char found[B_MIME_TYPE_LENGTH] = "";
		// Signatures are MIME types, which compare without regard to case.
		if (info.InitCheck() == B_OK && info.GetSignature(found) == B_OK
		    && strcasecmp(found, signature.c_str()) == 0)
			return true;
	}
	return false;
}

RequirementResult
Requirements::Check(const InstallConfig& config, const std::string& target)
{
	RequirementResult result;
	std::string volume = Existing(target);

	if (config.diskNeeded && config.diskBytes > 0) {
		struct statvfs fs;
		if (statvfs(volume.c_str(), &fs) == 0) {
			// f_bavail leaves out the blocks kept for the superuser and is counted in units of
			// f_frsize. Working in double keeps the product from overflowing.
			double available = double(fs.f_bavail) * double(fs.f_frsize);
			if (available < config.diskBytes)
				Report(result, config.diskRequired,
				    "The installation needs " + Megabytes(config.diskBytes)
				        + " of disk space; the volume of " + volume + " has "
				        + Megabytes(available) + " free.");
		}
	}
	if (config.ramNeeded && config.ramMegabytes > 0) {
		struct sysinfo info;
		if (sysinfo(&info) == 0) {
			// totalram is a count of mem_unit blocks, not of bytes.
			double installed = double(info.totalram) * double(info.mem_unit);
			if (installed < double(config.ramMegabytes) * 1048576.0)
				Report(result, config.ramRequired,
				    "The product needs " + std::to_string(config.ramMegabytes)
				        + " MB of memory; this machine has " + Megabytes(installed) + ".");
		}
	}

	struct stat targetStat, rootStat;
	if (stat(volume.c_str(), &targetStat) == 0 && stat("/", &rootStat) == 0) {
		// Two paths are on the same volume when their device numbers match, so the boot volume
		// here is the one that holds "/".
		if (config.bootVolumeOnly && targetStat.st_dev != rootStat.st_dev)
			result.failures.push_back(
			    "The product can only be installed on the boot volume; " + target + " is not on it.");
		if (!config.removableOk) {
			char path[128];
			snprintf(path, sizeof(path), "/sys/dev/block/%u:%u/removable",
			    major(targetStat.st_dev), minor(targetStat.st_dev));
			std::ifstream in(path);
			int removable = 0;
			// A partition has no "removable" entry of its own; the disk above it has, and ".."
			// reaches that disk because the sysfs path is a link into the device tree. When
			// neither can be read the value stays 0 and the volume counts as fixed.
			if (!(in >> removable)) {
				snprintf(path, sizeof(path), "/sys/dev/block/%u:%u/../removable",
				    major(targetStat.st_dev), minor(targetStat.st_dev));
				std::ifstream parent(path);
				parent >> removable;
			}
			if (removable == 1)
				result.failures.push_back(
				    "The product cannot be installed on a removable volume; " + target + " is on one.");
		}
	}
	if (!config.sharedOk) {
		struct statfs fs;
		if (statfs(volume.c_str(), &fs) == 0) {
			// Both sides are converted to long, so that the values above 0x7FFFFFFF also compare
			// equal where long has 32 bits.
			const long kShared[] = { 0x6969, 0x517B, long(0xFF534D42), long(0xFE534D42), 0x564c };
			for (long type : kShared) {
				if (long(fs.f_type) == type)
					result.failures.push_back("The product cannot be installed on a shared volume; "
					    + target + " is on one.");
			}
		}
	}

	for (const std::string& library : config.libraries) {
		if (!FindLibrary(library))
			Report(result, config.librariesRequired,
			    "The shared library '" + library + "' is not installed on this machine.");
	}
	// The message names the application without its signature, also when a file was found but its
	// signature did not match.
	for (const std::string& entry : config.apps) {
		std::string name, signature;
		SplitAppEntry(entry, name, signature);
		if (!FindApplication(name, signature))
			Report(result, config.appsRequired,
			    "The application '" + name + "' is not installed on this machine.");
	}
	return result;
}
