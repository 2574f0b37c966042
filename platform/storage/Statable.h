#pragma once

// BStatable: the stat-based queries shared by entries and nodes. Each derived
// class says which file the calls concern (an entry names the entry itself,
// so a symbolic link is not followed; a node is the opened file).

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

#include "SupportDefs.h"

/// Names a node (file, folder or link) by its device and inode.
struct node_ref {
	node_ref();
	node_ref(dev_t device, ino_t node);

	bool operator==(const node_ref& other) const;
	bool operator!=(const node_ref& other) const;
	bool operator<(const node_ref& other) const;

	dev_t device;
	ino_t node;
};

class BVolume;

class BStatable {
public:
	virtual ~BStatable();

	virtual status_t GetStat(struct stat* st) const = 0;

	bool IsFile() const;
	bool IsDirectory() const;
	bool IsSymLink() const;

	status_t GetNodeRef(node_ref* ref) const;
	status_t GetOwner(uid_t* owner) const;
	status_t GetGroup(gid_t* group) const;
	status_t GetPermissions(mode_t* permissions) const;
	status_t SetPermissions(mode_t permissions);
	status_t GetSize(off_t* size) const;
	status_t GetModificationTime(time_t* mtime) const;
	status_t SetModificationTime(time_t mtime);
	/// The birth time where the file system records it, else the change time.
	status_t GetCreationTime(time_t* ctime) const;
	status_t GetAccessTime(time_t* atime) const;
	status_t SetAccessTime(time_t atime);
	status_t GetVolume(BVolume* volume) const;

protected:
	/// The path the set calls change and whether a final link is followed.
	virtual status_t StatablePath(const char** path, bool* followLinks) const = 0;
};
