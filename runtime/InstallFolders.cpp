/*
 * Turns the destination names of a configuration into paths on this machine. Resolve() tries the
 * user's choice, then custom folders, then standard names, and the latter two rely on
 * StandardFolder() for the real location. That one consults a fixed table for system-wide installs
 * and otherwise asks find_directory(). DefaultTarget() works without an instance, because it
 * proposes the folder before the user has chosen one.
 */
#include "InstallFolders.h"

#include <LibStdDirs.h>
#include <Path.h>

namespace {

// Pairs a folder constant with a fixed path. Several constants may share a path, but a constant
// listed twice would only ever give its first one.
struct SystemFolder {
	directory_which which;
	const char* path;
};

// System-wide places of the shared folders, for an installation by root.
const SystemFolder kSystemFolders[] = {
	{ B_COMMON_DIRECTORY, "/usr/local" },
	{ B_COMMON_SYSTEM_DIRECTORY, "/usr/local/lib" },
	{ B_COMMON_ADDONS_DIRECTORY, "/usr/local/lib/add-ons" },
	{ B_COMMON_BOOT_DIRECTORY, "/etc/xdg/autostart" },
	{ B_COMMON_FONTS_DIRECTORY, "/usr/local/share/fonts" },
	{ B_COMMON_LIB_DIRECTORY, "/usr/local/lib" },
	{ B_COMMON_SERVERS_DIRECTORY, "/usr/local/libexec" },
	{ B_COMMON_BIN_DIRECTORY, "/usr/local/bin" },
	{ B_COMMON_ETC_DIRECTORY, "/etc" },
	{ B_COMMON_DOCUMENTATION_DIRECTORY, "/usr/local/share/doc" },
	{ B_COMMON_SETTINGS_DIRECTORY, "/etc" },
	{ B_COMMON_DEVELOP_DIRECTORY, "/usr/local/include" },
	{ B_COMMON_LOG_DIRECTORY, "/var/log" },
	{ B_COMMON_SPOOL_DIRECTORY, "/var/spool" },
	{ B_COMMON_TEMP_DIRECTORY, "/tmp" },
	{ B_COMMON_VAR_DIRECTORY, "/var/lib" },
	{ B_COMMON_TRANSLATORS_DIRECTORY, "/usr/local/lib/translators" },
	{ B_COMMON_MEDIA_NODES_DIRECTORY, "/usr/local/lib/media-nodes" },
	{ B_COMMON_SOUNDS_DIRECTORY, "/usr/local/share/sounds" },
	{ B_APPS_DIRECTORY, "/opt" },
};

// An empty string stands for failure, and the callers test for it.
std::string
Folder(directory_which which)
{
	BPath path;
	if (find_directory(which, &path) != B_OK)
		return std::string();
	return path.Path();
}

// Puts in a slash only where one is needed: "/opt" and "App" give "/opt/App", "/" and "App" give
// "/App". An empty leaf returns the folder unchanged.
std::string
Join(const std::string& folder, const std::string& leaf)
{
	if (leaf.empty())
		return folder;
	if (folder.empty() || folder.back() == '/')
		return folder + leaf;
	return folder + "/" + leaf;
}

} // namespace

// The configuration is held by reference and must outlive this object; the chosen folder is
// copied.
InstallFolders::InstallFolders(const InstallConfig& config, const std::string& chosenFolder,
    bool systemWide) :
    fConfig(config),
    fChosen(chosenFolder),
    fSystemWide(systemWide)
{
}

std::string
InstallFolders::StandardFolder(directory_which which) const
{
	if (fSystemWide) {
		for (const SystemFolder& folder : kSystemFolders) {
			if (folder.which == which)
				return folder.path;
		}
	}
	// Also reached in a system-wide install for constants the table lacks, such as
	// B_USER_DIRECTORY.
	return Folder(which);
}

bool
InstallFolders::Resolve(const std::string& destination, std::string& path) const
{
	if (destination == "User Selected") {
		path = fChosen;
		return true;
	}
	// Looked up before the standard names, so a custom folder hides a standard one of the same
	// name. A system-wide root of B_COMMON_DIRECTORY with the sub folder "docs" gives
	// "/usr/local/docs".
	if (const InstallCustomFolder* custom = fConfig.FindCustomFolder(destination)) {
		std::string root = custom->hasRoot ? StandardFolder(custom->root) : fChosen;
		if (root.empty())
			return false;
		path = Join(root, custom->sub);
		return true;
	}
	directory_which which;
	if (LibGetStdDirName(destination.c_str(), which)) {
		path = StandardFolder(which);
		return !path.empty();
	}
	return false;
}

std::string
InstallFolders::DefaultTarget(const InstallConfig& config, const std::string& installerPath,
    bool systemWide)
{
	std::string parent;
	directory_which which;
	// An empty setting means the same as "Current". The installer "/tmp/setup" gives "/tmp",
	// "/setup" gives "/", and a bare "setup" gives ".".
	if (config.defaultFolder == "Current" || config.defaultFolder.empty()) {
		size_t slash = installerPath.rfind('/');
		if (slash == std::string::npos)
			parent = ".";
		else if (slash == 0)
			parent = "/";
		else
			parent.assign(installerPath, 0, slash);
	} else if (LibGetStdDirName(config.defaultFolder.c_str(), which)) {
		// StandardFolder() does not look at the configuration, so a blank one is enough for the
		// constructor.
		InstallConfig empty;
		parent = InstallFolders(empty, "", systemWide).StandardFolder(which);
	}
	// Catches an unknown folder name as well as a standard folder that could not be found.
	if (parent.empty())
		parent = Folder(B_USER_DIRECTORY);
	std::string created = config.createdFolder;
	// A created folder name is one folder, never a path.
	if (created.find('/') != std::string::npos || created == "." || created == "..")
		created.clear();
	return Join(parent, created);
}
