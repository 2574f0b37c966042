#pragma once

// BPath holds one absolute path. Paths are always made absolute and cleaned
// of ".", ".." and doubled slashes; with normalize the folder part is also
// resolved on disk (symbolic links followed), which needs the folder to exist.

#include <string>

#include "StorageDefs.h"
#include "SupportDefs.h"

struct entry_ref;
class BDirectory;
class BEntry;

class BPath {
public:
	BPath();
	BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
	BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
	BPath(const entry_ref* ref);
	BPath(const BEntry* entry);
	BPath(const BPath& path);
	~BPath();

	status_t InitCheck() const;

	/// Sets path (plus leaf, which must be relative); B_BAD_VALUE for an empty path.
	status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
	status_t SetTo(const BDirectory* dir, const char* leaf = nullptr, bool normalize = false);
	/// The path a ref names; fails when the ref's folder cannot be found.
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	void Unset();

	/// Appends a relative path; B_BAD_VALUE for an absolute one.
	status_t Append(const char* path, bool normalize = false);

	/// The whole path, or NULL when not initialised.
	const char* Path() const;
	/// The last component ("" for "/"), or NULL when not initialised.
	const char* Leaf() const;
	/// The folder holding this path; B_ENTRY_NOT_FOUND for "/".
	status_t GetParent(BPath* path) const;

	bool operator==(const BPath& item) const;
	bool operator==(const char* path) const;
	bool operator!=(const BPath& item) const;
	bool operator!=(const char* path) const;
	BPath& operator=(const BPath& item);
	BPath& operator=(const char* path);

private:
	std::string fPath;
	status_t fStatus;
};
