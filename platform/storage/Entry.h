#pragma once

// entry_ref names an entry in the file system: the device and folder (inode)
// that hold it and its leaf name. Linux cannot open a folder by its inode, so
// a ref also carries the absolute path of its folder; that path is what
// resolves it, and what a flattened ref stores.

#include <sys/types.h>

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
