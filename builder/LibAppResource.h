#pragma once

// The resources of one file (the running program's own executable, or any
// file) with a compressed store on top: files and folders kept as zip
// archives in 'RAWT' resources, strings in 'CSTR' resources.
//
// The object owns the BFile it binds to. A file that does not exist leaves
// it unbound, and every operation then fails without a message. Changes are
// written to the file when each operation ends (Sync), so a failure is
// reported by the operation that caused it; the running program's own file
// is changed by writing a copy beside it and renaming it over.

#include <File.h>
#include <Path.h>
#include <Resources.h>
#include <SupportDefs.h>

class LibAppResource : public BResources {
public:
	static constexpr type_code kArchiveType = 'RAWT';
	static constexpr type_code kStringType = 'CSTR';
	static constexpr type_code kLongType = 'ULNG';
	/// Archives are copied into a resource in pieces of this size.
	static constexpr size_t kPieceSize = 8192;
	static constexpr const char* kTempArchiveStem = "zip_resource_file";
	static constexpr const char* kTempArchiveExtension = ".zip";

	/// Binds to the running program's own executable, opened with mode.
	LibAppResource(const unsigned long& mode);
	/// Binds to the file at path (links followed) when it exists.
	LibAppResource(const char* path, const unsigned long& mode);
	virtual ~LibAppResource();

	/// Stores the file or folder at path as a zip archive (level 0-9) in
	/// resource 'RAWT' id named name, replacing one of that id.
	bool AddEntry(const char* path, const long& id, const char* name, const int& level);
	/// Stores the finished zip archive at archivePath in resource 'RAWT' id
	/// named name (replacing one of that id), copied in pieces of
	/// pieceSize bytes; AddEntry stores the archive it made this way. False,
	/// and no resource of that id left, when it cannot be read or written.
	bool AddArchive(const char* archivePath, const long& id, const char* name,
	    const size_t& pieceSize = kPieceSize);
	/// Writes resource 'RAWT' id to destination: unpacked (the archive must
	/// hold an entry named like the resource) or as the raw archive.
	bool ExtractEntry(const long& id, const char* destination, bool unzip);
	/// Copies resource (type, id) with its name into target, replacing one
	/// there; true also when there is none here, false when it cannot be written.
	bool CopyResource(const long& id, const unsigned long& type, LibAppResource& target);
	/// A copy of the string resource 'CSTR' id that the caller delete[]s;
	/// NULL when it is missing or empty.
	char* FindString(const long& id);

	/// Platform extension: why the last failing operation failed (B_OK after a
	/// success): the resource store's status, or B_ERROR when an archive could
	/// not be made or unpacked.
	status_t
	LastError() const
	{
		return fLastError;
	}
	/// Platform extension: the running program's executable.
	static bool GetAppPath(BPath& path);

private:
	void _Bind(const char* path, const unsigned long& mode);
	bool _Fail(const status_t& status);

	BFile fFile;
	status_t fLastError;
};
