#pragma once

// The record of one installation: every file, folder and link it put in
// place, the folders it created, the script sections it added, and where the
// files it replaced or renamed went. Kept in install order; undoing walks it
// backwards. The runtime uses it to roll back a failed install, and stores it
// in the uninstaller it installs, which undoes it on request.

#include <string>
#include <vector>

#include <Message.h>
#include <SupportDefs.h>

class InstallUI;

struct RecordItem {
	enum Kind { kFile, kFolder, kLink, kCreatedFolder, kScript, kReplaced, kMoved, kUninstaller };
	Kind kind = kFile;
	std::string path;
	std::string other; ///< link target, backup copy, renamed path or script tag.
	int64 size = 0;
	uint32 crc = 0;
	bool deinstallable = true;
};

class InstallRecord {
public:
	static const type_code kResourceType = 'VNKR';
	static const int32 kResourceID = 1;

	std::string appName;
	std::string version;
	std::string target;
	std::vector<RecordItem> items;

	void Add(const RecordItem& item) { items.push_back(item); }
	/// Records a file with its size and check sum as it is now.
	bool AddFile(const std::string& path, bool deinstallable);
	/// Records an installed entry: a file, a link, or a folder with
	/// everything below it.
	bool AddEntry(const std::string& path, bool deinstallable);

	/// Reads the record that the uninstaller file at `path` carries.
	static bool ReadFrom(const std::string& path, InstallRecord& record);

	void Write(BMessage& message) const;
	bool Read(const BMessage& message);

	/// What undoing would do: the lines an uninstaller lists.
	std::vector<std::string> Describe() const;

	/// Undoes the record, newest first. Files changed since they were
	/// installed are kept unless `ui` agrees to remove them (a rollback passes
	/// removeChanged). Returns true when everything was undone; `problems`
	/// lists what could not be.
	bool Undo(InstallUI* ui, bool removeChanged, std::vector<std::string>& problems) const;

	/// CRC-32 and size of a file; false when it cannot be read.
	static bool Checksum(const std::string& path, int64& size, uint32& crc);

	/// Removes a file, link or folder with everything below it.
	static bool RemoveTree(const std::string& path);
};
