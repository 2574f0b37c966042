/*
 * Finds a program's HTML guide and opens it as a file URL. Candidates builds the ordered list of
 * paths without checking the disk, Find returns the first that is a regular file, and Show either
 * opens that one or reports an error. Nothing is cached, so environment changes count at the next
 * call.
 */
#include "LibHelp.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <FindDirectory.h>
#include <Launch.h>
#include <Path.h>

#include "LibAlert.h"
#include "LibWebLink.h"

namespace {

// For the folder "/usr/share/doc" and the name "Foo" this gives "/usr/share/doc/Foo/FooSUM.html".
std::string
guide_in(const std::string& folder, const char* name)
{
	return folder + "/" + name + "/" + name + "SUM.html";
}

/// The folder that holds the running program's "bin" folder.
std::string
program_prefix()
{
	char buffer[PATH_MAX];
	// readlink does not terminate the buffer, so the string below is built from the returned
	// length.
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	std::string path(buffer, size_t(length));
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return std::string();
	std::string bin = path.substr(0, slash);
	slash = bin.rfind('/');
	// Two path parts are dropped: "/opt/app/bin/prog" gives "/opt/app". For "/bin/prog" the result
	// is empty, and Candidates then adds no entry for it.
	return slash == std::string::npos ? std::string() : bin.substr(0, slash);
}

} // namespace

std::vector<std::string>
LibHelp::Candidates(const char* name)
{
	std::vector<std::string> places;
	// The name becomes both a folder and part of a file name, so one with a slash gets no
	// candidates.
	if (name == nullptr || name[0] == '\0' || strchr(name, '/') != nullptr)
		return places;
	BPath common;
	if (find_directory(B_COMMON_DOCUMENTATION_DIRECTORY, &common) == B_OK)
		places.push_back(guide_in(common.Path(), name));
	std::string prefix = program_prefix();
	if (!prefix.empty())
		places.push_back(guide_in(prefix + "/share/doc", name));
	const char* dirs = getenv("XDG_DATA_DIRS");
	std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
	size_t start = 0;
	// The last entry ends at list.size(), which sets start one past it and ends the loop. Empty
	// and relative entries are skipped.
	while (start <= list.size()) {
		size_t end = list.find(':', start);
		if (end == std::string::npos)
			end = list.size();
		std::string dir = list.substr(start, end - start);
		if (!dir.empty() && dir[0] == '/')
			places.push_back(guide_in(dir + "/doc", name));
		start = end + 1;
	}
	return places;
}

bool
LibHelp::Find(const char* name, LibString& path)
{
	path = "";
	for (const std::string& place : Candidates(name)) {
		struct stat st;
		if (stat(place.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
			path = place.c_str();
			return true;
		}
	}
	return false;
}

void
LibHelp::Show(const char* name)
{
	LibString path;
	if (Find(name, path)) {
		// The browser is reached through the desktop's xdg-open (or the
		// launcher that replaces it); without either nothing would show.
		std::string opener;
		const char* launcher = getenv("VARNOOK_DESKTOP_LAUNCHER");
		if ((launcher == nullptr || launcher[0] == '\0') && !vn_find_program("xdg-open", opener)) {
			// The cast is needed because a variadic call does not convert a LibString to the
			// pointer that %s expects.
			LibError(kNoBrowser, (const char*)path);
			return;
		}
		WebLinkTo(LibFileUrl(path));
		return;
	}
	// Kept in a local so that the c_str() pointer stays valid during the call; the message names
	// only the first place.
	std::vector<std::string> places = Candidates(name);
	LibError(kMissing, name != nullptr ? name : "", places.empty() ? "" : places.front().c_str());
}
