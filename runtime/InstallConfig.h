#pragma once

// What an installer was built to do, read from the configuration message the
// builder stored in it. Every field is read defensively: a missing field or
// one of the wrong type takes the reader's default, so a damaged but
// readable configuration never crashes the runtime.

#include <set>
#include <string>
#include <vector>

#include <FindDirectory.h>
#include <SupportDefs.h>

class BMessage;

/// One file or folder to install (entry i is archive 2100 + i).
struct InstallFile {
	int32 index = 0;
	std::string sourcePath; ///< "file_name": the path on the developer's machine.
	std::string leaf;
	int8 type = 0; ///< 0 plain file, 1 application, 2 folder.
	std::set<std::string> groups;
	std::string destination = "User Selected";
	std::string destinationExists = "Prompt";
	std::string link = "None";
	std::string linkExists = "Prompt";
	bool deinstallable = true;
	bool autoLaunch = false;
	std::string autoLaunchReason;
};

struct InstallGroup {
	std::string name;
	std::string description;
};

struct InstallCustomFolder {
	std::string name;
	directory_which root = B_USER_DIRECTORY;
	bool hasRoot = false;
	std::string sub;
	bool replaceExisting = false;
};

/// A section the installer adds to one of the start-up scripts.
struct InstallScript {
	std::string field; ///< "edit_bootscript", "edit_setup_env" or "edit_profile".
	bool enabled = false;
	std::string tag;
	std::string contents;
};

struct InstallConfig {
	std::string appName, version, releaseDate, company, supportEmail;
	std::string license;
	std::vector<InstallGroup> groups;
	std::vector<InstallFile> files;
	std::vector<InstallCustomFolder> customFolders;

	bool optLog = false;
	bool optCreateStartup = false;
	bool optSaveReplaced = false;
	std::string defaultFolder;
	std::string createdFolder;

	bool diskNeeded = false, diskRequired = false;
	double diskBytes = 0;
	bool bootVolumeOnly = false, removableOk = false, sharedOk = false;
	bool ramNeeded = false, ramRequired = false;
	int32 ramMegabytes = 0;
	std::vector<std::string> libraries;
	bool librariesRequired = false;
	std::vector<std::string> apps;
	bool appsRequired = false;

	std::vector<InstallScript> scripts;

	std::string comments;
	bool askRestart = false;
	bool openFolder = false;

	bool hasPicture = false;
	bool hasSound = false;

	/// Fills the record from a configuration message.
	void Read(const BMessage& message);

	/// The custom folder of that name, or NULL.
	const InstallCustomFolder* FindCustomFolder(const std::string& name) const;
};
