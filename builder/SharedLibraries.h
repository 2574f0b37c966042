#pragma once

// The shared libraries a project can require, as found on the developer's
// machine: every program file (shared objects included) below the folders
// of LIBRARY_PATH, sub-folders too, and then the libraries the dynamic
// loader knows (the folders of its configuration and the standard library
// folders, each read flat). Full paths are kept; a project stores only the
// leaf names.

#include <string>
#include <vector>

class SharedLibraries {
public:
	static constexpr const char* kPathVariable = "LIBRARY_PATH";
	static constexpr const char* kLoaderConfiguration = "/etc/ld.so.conf";

	/// The libraries of LIBRARY_PATH, then the loader's (those not in a
	/// folder already scanned), in scanning order.
	static std::vector<std::string> Find();

	/// Every program file below the folders of variable, folder by folder;
	/// a library found in two folders is listed twice.
	static std::vector<std::string> FindOnPath(const char* variable);

	/// The libraries (files named lib*.so*, in ELF form) of the loader's
	/// folders: those named by configuration (with its "include" lines), then
	/// the standard ones; each folder once, by its real path, names sorted.
	/// Folders whose real path is in skip are left out.
	static std::vector<std::string> FindLoaderLibraries(const char* configuration,
		const std::vector<std::string>& standardFolders,
		const std::vector<std::string>& skip = {});

	/// The folders the loader searches without configuration.
	static std::vector<std::string> StandardFolders();

	/// The folders a loader configuration file names, includes followed.
	static void ReadLoaderConfiguration(const char* path, std::vector<std::string>& folders,
		int depth = 0);

	/// The last component of a path.
	static std::string LeafOf(const std::string& path);
};
