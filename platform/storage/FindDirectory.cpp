/*
 * Maps a folder constant to a path built from environment variables, the user's home and fixed
 * system paths. Both find_directory forms go through find_folder, which gets the path from
 * folder_for and, on request, creates the folder; they differ in how they deliver the result.
 * folder_for returns an empty string for a constant it does not know, and find_folder turns that
 * into B_BAD_VALUE. Nothing is cached, so a changed variable takes effect at the next call.
 */
#include "FindDirectory.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "Directory.h"
#include "Path.h"
#include "StoragePaths.h"

#ifndef VARNOOK_DEFAULT_BIN_DIR
// Used when neither VARNOOK_BIN_DIR nor a folder beside the running program gives an answer.
#define VARNOOK_DEFAULT_BIN_DIR "/usr/local/lib/varnook/bin"
#endif

using namespace vn_storage;

namespace {

const mode_t kFolderMode = 0755;

std::string
home_folder()
{
	const char* home = getenv("HOME");
	// A relative HOME is ignored and the user database is asked instead; the root folder is the
	// last resort.
	if (home != nullptr && home[0] == '/')
		return NormalizeLexically(home);
	struct passwd* entry = getpwuid(getuid());
	if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
		return entry->pw_dir;
	return "/";
}

// An XDG variable when it holds an absolute path (the standard ignores
// relative ones), else HOME plus the default.
std::string
xdg_folder(const char* variable, const char* fallback)
{
	// With HOME=/home/u, XDG_DATA_HOME=/data gives /data, while a relative value or an unset
	// variable gives /home/u/.local/share.
	const char* value = getenv(variable);
	if (value != nullptr && value[0] == '/')
		return NormalizeLexically(value);
	return Join(home_folder(), fallback);
}

std::string
temp_folder()
{
	const char* value = getenv("TMPDIR");
	if (value != nullptr && value[0] == '/')
		return NormalizeLexically(value);
	return "/tmp";
}

std::string
bin_folder()
{
	const char* value = getenv("VARNOOK_BIN_DIR");
	// A relative value is accepted here, unlike in the XDG variables, and is made absolute.
	if (value != nullptr && value[0] != '\0')
		return NormalizeLexically(Absolute(value));
	// An installed program keeps its tools in <prefix>/lib/varnook/bin
	// beside its own <prefix>/bin.
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length > 0) {
		std::string exe(self, size_t(length));
		size_t slash = exe.rfind('/');
		if (slash != std::string::npos) {
			// For /opt/v/bin/app this is /opt/v/bin/../lib/varnook/bin, returned as
			// /opt/v/lib/varnook/bin if that folder exists and can be entered.
			std::string installed = Join(exe.substr(0, slash), "../lib/varnook/bin");
			if (access(installed.c_str(), X_OK) == 0)
				return NormalizeLexically(installed);
		}
	}
	return VARNOOK_DEFAULT_BIN_DIR;
}

// The folder of a constant, or empty for an unknown one.
std::string
folder_for(directory_which which)
{
	// Of these bases, config, data and state follow XDG variables, while local and apps follow the
	// home folder. With XDG_DATA_HOME=/data the user's fonts are in /data/fonts, but libraries
	// stay in .local/lib under the home folder.
	std::string home = home_folder();
	std::string local = Join(home, ".local");
	std::string config = xdg_folder("XDG_CONFIG_HOME", ".config");
	std::string data = xdg_folder("XDG_DATA_HOME", ".local/share");
	std::string state = xdg_folder("XDG_STATE_HOME", ".local/state");
	std::string apps = Join(home, "Applications");

	switch (which) {
	case B_DESKTOP_DIRECTORY:
		return Join(home, "Desktop");
	// The desktop's trash keeps the trashed entries in its "files" folder.
	case B_TRASH_DIRECTORY:
		return Join(data, "Trash/files");

	// The system's own folders; a user cannot write them.
	case B_BEOS_DIRECTORY:
		return "/usr";
	case B_BEOS_SYSTEM_DIRECTORY:
		return "/usr/lib";
	case B_BEOS_ADDONS_DIRECTORY:
		return "/usr/lib";
	case B_BEOS_BOOT_DIRECTORY:
		return "/";
	case B_BEOS_FONTS_DIRECTORY:
		return "/usr/share/fonts";
	case B_BEOS_LIB_DIRECTORY:
		return "/usr/lib";
	case B_BEOS_SERVERS_DIRECTORY:
		return "/usr/libexec";
	case B_BEOS_APPS_DIRECTORY:
		return "/usr/bin";
	case B_BEOS_BIN_DIRECTORY:
		return bin_folder();
	case B_BEOS_ETC_DIRECTORY:
		return "/etc";
	case B_BEOS_DOCUMENTATION_DIRECTORY:
		return "/usr/share/doc";
	case B_BEOS_PREFERENCES_DIRECTORY:
		return "/etc/xdg";
	case B_BEOS_TRANSLATORS_DIRECTORY:
		return "/usr/lib";
	case B_BEOS_MEDIA_NODES_DIRECTORY:
		return "/usr/lib";
	case B_BEOS_SOUNDS_DIRECTORY:
		return "/usr/share/sounds";

	// Folders shared by the user's programs: the user's own local tree.
	case B_COMMON_DIRECTORY:
		return local;
	case B_COMMON_SYSTEM_DIRECTORY:
		return Join(local, "lib");
	case B_COMMON_ADDONS_DIRECTORY:
		return Join(data, "add-ons");
	case B_COMMON_BOOT_DIRECTORY:
		return Join(config, "autostart");
	case B_COMMON_FONTS_DIRECTORY:
		return Join(data, "fonts");
	case B_COMMON_LIB_DIRECTORY:
		return Join(local, "lib");
	case B_COMMON_SERVERS_DIRECTORY:
		return Join(local, "libexec");
	case B_COMMON_BIN_DIRECTORY:
		return Join(local, "bin");
	case B_COMMON_ETC_DIRECTORY:
		return config;
	case B_COMMON_DOCUMENTATION_DIRECTORY:
		return Join(data, "doc");
	case B_COMMON_SETTINGS_DIRECTORY:
		return config;
	case B_COMMON_DEVELOP_DIRECTORY:
		return Join(local, "include");
	case B_COMMON_LOG_DIRECTORY:
		return Join(state, "log");
	case B_COMMON_SPOOL_DIRECTORY:
		return Join(state, "spool");
	case B_COMMON_TEMP_DIRECTORY:
		return temp_folder();
	case B_COMMON_VAR_DIRECTORY:
		return state;
	case B_COMMON_TRANSLATORS_DIRECTORY:
		return Join(data, "translators");
	case B_COMMON_MEDIA_NODES_DIRECTORY:
		return Join(data, "media-nodes");
	// Sounds are listed from the user's folder and played from the common
	// one, so both are the same folder.
	case B_COMMON_SOUNDS_DIRECTORY:
		return Join(data, "sounds");

	// The user's add-ons, boot, fonts, lib, settings, translators, media nodes and sounds folders
	// equal the common ones above, so code that scans both kinds meets the same files twice.
	case B_USER_DIRECTORY:
		return home;
	case B_USER_CONFIG_DIRECTORY:
		return config;
	case B_USER_ADDONS_DIRECTORY:
		return Join(data, "add-ons");
	case B_USER_BOOT_DIRECTORY:
		return Join(config, "autostart");
	case B_USER_FONTS_DIRECTORY:
		return Join(data, "fonts");
	case B_USER_LIB_DIRECTORY:
		return Join(local, "lib");
	case B_USER_SETTINGS_DIRECTORY:
		return config;
	case B_USER_DESKBAR_DIRECTORY:
		return Join(data, "applications");
	case B_USER_PRINTERS_DIRECTORY:
		return Join(config, "printers");
	case B_USER_TRANSLATORS_DIRECTORY:
		return Join(data, "translators");
	case B_USER_MEDIA_NODES_DIRECTORY:
		return Join(data, "media-nodes");
	case B_USER_SOUNDS_DIRECTORY:
		return Join(data, "sounds");

	case B_APPS_DIRECTORY:
		return apps;
	case B_PREFERENCES_DIRECTORY:
		return Join(apps, "Preferences");
	case B_UTILITIES_DIRECTORY:
		return Join(apps, "Utilities");
	}
	// A constant without a case above ends here; a new one needs its own case, or find_folder
	// refuses it.
	return std::string();
}

status_t
find_folder(directory_which which, bool create, std::string* result)
{
	std::string folder = folder_for(which);
	if (folder.empty())
		return B_BAD_VALUE;
	// Without create the path is returned unchecked and may not exist. With it, a missing system
	// folder is attempted as well, which fails for a user without the rights to it.
	if (create) {
		status_t status = create_directory(folder.c_str(), kFolderMode);
		if (status != B_OK)
			return status;
	}
	*result = folder;
	return B_OK;
}

} // namespace

status_t
find_directory(directory_which which, BPath* path, bool create, BVolume*)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string folder;
	status_t status = find_folder(which, create, &folder);
	if (status != B_OK) {
		path->Unset();
		return status;
	}
	return path->SetTo(folder.c_str());
}

status_t
find_directory(directory_which which, dev_t, bool create, char* path, int32 length)
{
	if (path == nullptr || length <= 0)
		return B_BAD_VALUE;
	std::string folder;
	status_t status = find_folder(which, create, &folder);
	if (status != B_OK)
		return status;
	// The terminating null must fit too: /usr needs a length of 5, and 4 gives B_BUFFER_OVERFLOW.
	// With create, the folder has been made by then.
	if (folder.size() >= size_t(length))
		return B_BUFFER_OVERFLOW;
	memcpy(path, folder.c_str(), folder.size() + 1);
	return B_OK;
}
