#pragma once

// An installer file as the runtime sees it: the program itself with the
// builder's resources behind it. It holds the configuration ('CSTR' 2002),
// the uninstaller ('RAWT' 2001) and one zip archive per file to install
// ('RAWT' 2100 + i). Archives are unpacked through a staging folder.

#include <memory>
#include <string>

#include <File.h>
#include <Message.h>
#include <Resources.h>

class InstallPackage {
public:
	static const type_code kArchiveType = 'RAWT';
	static const type_code kConfigurationType = 'CSTR';
	static const int32 kUninstallerID = 2001;
	static const int32 kConfigurationID = 2002;
	static const int32 kFirstFileID = 2100;
	/// The installer's pages (PagesLauncher): not a file to install.
	static const int32 kPagesID = 3000;

	/// Opens the installer at `path`; false with `error` set when it is not a
	/// readable installer (no resources, no configuration, a configuration
	/// that is not a message).
	bool Open(const std::string& path, std::string& error);

	const std::string& Path() const { return fPath; }
	const BMessage& Configuration() const { return fConfiguration; }

	/// Prints the configuration and the archives the installer carries.
	void PrintContents();

	/// True when the archive resource `id` is present.
	bool HasArchive(int32 id);

	/// Unpacks archive `id` into `folder` (an empty folder). `root` gets the
	/// name of the entry the archive held. False with `error` set when the
	/// archive is missing, damaged or unsafe; what was written stays inside
	/// `folder` for the caller to remove.
	bool ExtractArchive(int32 id, const std::string& folder, std::string& root,
	    std::string& error);

private:
	std::string fPath;
	std::unique_ptr<BFile> fFile;
	std::unique_ptr<BResources> fResources;
	BMessage fConfiguration;
};
