#pragma once

// Where things go on this machine. A destination is stored by the name the
// developer chose: "User Selected" (the folder the end user picked), a
// custom folder of the project (its standard root plus a sub folder), or a
// standard folder name ("Common Bin", "User Settings", ...). Standard
// folders map to the XDG folders of the user who runs the installer, or to
// the system-wide folders (/usr/local, /etc, /var) when it runs as root and
// is not told to install for the user only.

#include <string>

#include <FindDirectory.h>

#include "InstallConfig.h"

class InstallFolders {
public:
	/// systemWide: root installs into the system's folders.
	InstallFolders(const InstallConfig& config, const std::string& chosenFolder, bool systemWide);

	/// The folder named `destination`; false when the name is unknown.
	bool Resolve(const std::string& destination, std::string& path) const;

	/// The folder of a standard folder constant on this machine.
	std::string StandardFolder(directory_which which) const;

	/// The default installation folder: "opt_default_folder" ("Current" is the
	/// installer's own folder) joined with "opt_created_folder".
	static std::string DefaultTarget(const InstallConfig& config, const std::string& installerPath,
	    bool systemWide);

	bool SystemWide() const { return fSystemWide; }
	const std::string& Chosen() const { return fChosen; }

private:
	const InstallConfig& fConfig;
	std::string fChosen;
	bool fSystemWide;
};
