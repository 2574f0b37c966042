#pragma once

// BVolume is one mounted file system, known by its device number (st_dev of
// its root). Names, roots and flags come from /proc/self/mountinfo, sizes
// from statvfs; nothing is cached, so a volume mounted or unmounted since
// shows at once.

#include <string>
#include <sys/types.h>

#include "SupportDefs.h"

class BDirectory;

/// The device of the volume that holds path, or an error status (negative).
/// Linux device numbers are unsigned, hence the wider signed result.
int64 dev_for_path(const char* path);

class BVolume {
public:
	BVolume();
	BVolume(dev_t device);
	BVolume(const BVolume& volume);
	virtual ~BVolume();

	status_t InitCheck() const;
	status_t SetTo(dev_t device);
	void Unset();

	dev_t Device() const;
	status_t GetRootDirectory(BDirectory* directory) const;
	/// The mount point's path (the platform extension behind GetRootDirectory).
	const char* RootPath() const;
	/// The volume's name: the last component of its mount point ("/" for the root).
	status_t GetName(char* name) const;

	off_t Capacity() const;
	off_t FreeBytes() const;
	off_t BlockSize() const;
	bool IsReadOnly() const;
	bool IsPersistent() const;
	bool IsRemovable() const;
	bool IsShared() const;
	bool KnowsAttr() const;
	bool KnowsMime() const;
	bool KnowsQuery() const;

	bool operator==(const BVolume& volume) const;
	bool operator!=(const BVolume& volume) const;
	BVolume& operator=(const BVolume& volume);

private:
	friend class BVolumeRoster;

	dev_t fDevice;
	std::string fRoot;
	std::string fFileSystem;
	bool fReadOnly;
	status_t fStatus;
};
