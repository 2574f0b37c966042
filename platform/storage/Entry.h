#pragma once

// entry_ref names an entry in the file system: the device and folder (inode)
// that hold it and its leaf name. Linux cannot open a folder by its inode, so
// a ref also carries the absolute path of its folder; that path is what
// resolves it, and what a flattened ref stores.

#include <string>
#include <sys/types.h>

#include "Statable.h"
#include "SupportDefs.h"

struct entry_ref {
	entry_ref();
	/// A ref to name inside the folder (device, directory); the folder path
	/// stays unknown, so such a ref resolves only once set_directory_path is called.
	entry_ref(dev_t dev, ino_t dir, const char* name);
	entry_ref(const entry_ref& ref);
	~entry_ref();

	/// Replaces the leaf name (copied); B_NO_MEMORY when it cannot be copied.
	status_t set_name(const char* name);
	/// Replaces the absolute path of the folder holding the entry (copied).
	status_t set_directory_path(const char* path);
	/// The absolute path of the folder holding the entry, or NULL.
	const char* directory_path() const { return fDirectoryPath; }

	/// Two refs are equal when they name the same leaf in the same folder.
	bool operator==(const entry_ref& ref) const;
	bool operator!=(const entry_ref& ref) const;
	entry_ref& operator=(const entry_ref& ref);

	dev_t device;
	ino_t directory;
	char* name;

private:
	char* fDirectoryPath;
};

class BDirectory;
class BPath;

/// The ref for an absolute or relative path whose folder exists.
status_t get_ref_for_path(const char* path, entry_ref* ref);

// BEntry names one entry (a file, folder or link) by its path; the entry
// need not exist as long as its folder does ("abstract" entry). The folder
// part is kept resolved on disk; the entry follows its own Rename and MoveTo
// but not changes made by others.
class BEntry : public BStatable {
public:
	BEntry();
	BEntry(const char* path, bool traverse = false);
	BEntry(const BDirectory* dir, const char* path, bool traverse = false);
	BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const BEntry& entry);
	virtual ~BEntry();

	status_t InitCheck() const;
	/// True when something (even a dangling link) exists at the entry.
	bool Exists() const;

	/// With traverse, a symbolic link is replaced by what it points to.
	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();

	status_t GetStat(struct stat* st) const override;

	status_t GetRef(entry_ref* ref) const;
	status_t GetPath(BPath* path) const;
	/// Copies the leaf name into buffer (B_FILE_NAME_LENGTH bytes).
	status_t GetName(char* buffer) const;
	status_t GetParent(BEntry* entry) const;
	status_t GetParent(BDirectory* dir) const;

	/// Renames within the folder (a relative path) or to an absolute path.
	status_t Rename(const char* path, bool clobber = false);
	/// Moves into dir, under path (relative to dir) or the current leaf name.
	status_t MoveTo(BDirectory* dir, const char* path = nullptr, bool clobber = false);
	/// Removes the entry (a file, a link or an empty folder).
	status_t Remove();

	bool operator==(const BEntry& item) const;
	bool operator!=(const BEntry& item) const;
	BEntry& operator=(const BEntry& item);

protected:
	status_t StatablePath(const char** path, bool* followLinks) const override;

private:
	status_t _SetAbsolute(const std::string& path, bool traverse);
	status_t _MoveTo(const std::string& target, bool clobber);

	std::string fPath;
	status_t fStatus;
};
