#pragma once

// One run of an installer: the pages in order (welcome, licence,
// requirements, groups, destination, progress, completion) through an
// InstallUI, then the work. The work is all or nothing: every step is
// recorded, and when one fails the record is undone, so no half-installed
// file is left behind as if installed. On success the uninstaller is put
// into the installation folder with the record inside it.

#include <string>
#include <vector>

#include "InstallConfig.h"
#include "InstallFolders.h"
#include "InstallRecord.h"

class InstallPackage;
class InstallUI;

struct InstallOptions {
	std::string target; ///< the installation folder; empty for the default
	std::vector<std::string> groups; ///< install group names; empty for the first group
	bool systemWide = false; ///< root installs into the system's folders
	std::string existing = "replace"; ///< unattended answer to "Prompt": replace, rename or keep
	bool acceptLicense = false;
	bool launch = false; ///< launch the applications marked so (unattended)
	bool listOnly = false;
};

class InstallSession {
public:
	InstallSession(InstallPackage& package, const InstallConfig& config, InstallUI& ui);

	/// The whole install, pages included. 0 when everything was installed.
	int Run(InstallOptions& options);

	/// The files of the chosen groups, in list order.
	std::vector<const InstallFile*> Selected(const std::vector<std::string>& groups) const;

	/// The lines of --list: each file with where it goes.
	std::vector<std::string> Plan(const InstallOptions& options) const;

	/// Installs the files; true on success (else everything is undone).
	bool Install(const InstallOptions& options, const std::vector<const InstallFile*>& files);

	const InstallRecord& Record() const { return fRecord; }
	const std::string& Error() const { return fError; }

	/// The uninstaller's file name in the installation folder.
	std::string UninstallerName() const;

private:
	bool _MakeFolders(const std::string& path);
	bool _InstallFile(const InstallFile& file, const InstallFolders& folders,
	    const InstallOptions& options);
	bool _MakeRoom(const std::string& path, const std::string& rule, bool isLink,
	    const InstallOptions& options, bool& skip);
	bool _InstallLink(const InstallFile& file, const std::string& installed,
	    const InstallFolders& folders, const InstallOptions& options);
	bool _AddScripts(const InstallOptions& options);
	bool _WriteLog(const std::string& target);
	bool _InstallUninstaller(const std::string& target);
	void _Fail(const std::string& error);

	InstallPackage& fPackage;
	const InstallConfig& fConfig;
	InstallUI& fUI;
	InstallRecord fRecord;
	std::string fError;
	std::vector<std::string> fLog;
};
