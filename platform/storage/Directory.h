#pragma once

// BDirectory is an opened folder: it lists its entries (never "." and ".."),
// finds and creates entries inside it. Links to folders are followed when a
// BDirectory is opened. The listing cursor is the folder's own; CountEntries
// does not move it.

#include <dirent.h>

#include "Node.h"

class BEntry;
class BFile;
class BSymLink;

/// Creates path and every missing parent folder with mode; B_OK when it exists already.
status_t create_directory(const char* path, mode_t mode);

class BDirectory : public BNode {
public:
	BDirectory();
	BDirectory(const char* path);
	BDirectory(const entry_ref* ref);
	BDirectory(const node_ref* ref);
	BDirectory(const BEntry* entry);
	BDirectory(const BDirectory* dir, const char* path);
	BDirectory(const BDirectory& dir);
	virtual ~BDirectory();

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	/// Opens a folder known by its node (only folders this process has seen).
	status_t SetTo(const node_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();

	/// The entry of this folder itself.
	status_t GetEntry(BEntry* entry) const;
	bool IsRootDirectory() const;

	/// Finds path (relative to this folder or absolute); B_ENTRY_NOT_FOUND when absent.
	status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
	/// True when path lies in this folder's tree and is of one of the node kinds.
	bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
	bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;

	/// The next entry of the listing; B_ENTRY_NOT_FOUND after the last.
	status_t GetNextEntry(BEntry* entry, bool traverse = false);
	status_t GetNextRef(entry_ref* ref);
	status_t Rewind();
	int32 CountEntries() const;

	status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
	status_t CreateDirectory(const char* path, BDirectory* dir);
	status_t CreateSymLink(const char* path, const char* linkToPath, BSymLink* link);

	BDirectory& operator=(const BDirectory& dir);

protected:
	status_t CheckNode(const struct stat& st) const override;

private:
	status_t _Open(const std::string& path);
	status_t _NextName(std::string* name);
	std::string _Child(const char* path) const;

	DIR* fDir;
};
