#pragma once

// The definition file that describes a program's own resources, and the
// small parsers the command line shares with it.
//
// One statement per line; '#' starts a comment line; a text may be put in
// double quotes (which are removed). Statements:
//   signature <MIME type>
//   version <major.middle.minor>
//   variety development|alpha|beta|gamma|golden_master|final
//   internal <number>
//   short_info <text>          at most 63 bytes
//   long_info <text>           at most 255 bytes
//   type <MIME type>           a supported type; one line each
//   resource <type> <id> <file> [<name>]   the file's bytes as a resource;
//                              a relative file is found beside the definition file

#include <string>
#include <vector>

#include <AppFileInfo.h>
#include <SupportDefs.h>

/// Reads a four-character code ("RAWT" or 'RAWT') or a number (0x52415754).
bool ParseTypeCode(const char* text, type_code* type, std::string* error);
/// Reads a signed 32-bit resource id.
bool ParseId(const char* text, int32* id, std::string* error);
/// Reads "major.middle.minor" into the version.
bool ParseVersionNumber(const char* text, version_info* version, std::string* error);
/// Copies a version text, refusing one that does not fit.
bool SetInfoText(char* target, size_t size, const char* text, const char* what, std::string* error);
const char* VarietyName(uint32 variety);

class BResources;

/// A file whose bytes become a resource: opened and checked before anything
/// is written (a regular file, not the file that receives it).
struct DataFile {
	DataFile() = default;
	DataFile(const DataFile&) = delete;
	DataFile& operator=(const DataFile&) = delete;
	DataFile(DataFile&& other) noexcept;
	~DataFile();

	/// Opens path; false with the error when it cannot be added to target.
	bool Open(const std::string& path, const char* target, std::string* error);
	/// Stores the bytes as the resource (part of the store's pending change).
	bool Store(BResources& resources, type_code type, int32 id, const char* name,
		const char* target, std::string* error);

	std::string path;
	int fd = -1;
	off_t size = 0;
};

/// The text for a change of the file at path that failed with status.
std::string StoreError(const char* path, status_t status);

class Definitions {
public:
	Definitions();

	/// Reads and checks the whole file; the error names the file and line.
	bool Read(const char* path, std::string* error);
	/// Writes what the file defines into the program file.
	bool Apply(const char* programPath, std::string* error) const;

private:
	struct Resource {
		type_code type;
		int32 id;
		std::string file;
		std::string name;
	};

	std::string fSignature;
	bool fHasVersion;
	version_info fVersion;
	bool fHasTypes;
	std::vector<std::string> fTypes;
	std::vector<Resource> fResources;
};
