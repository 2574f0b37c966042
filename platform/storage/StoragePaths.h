#pragma once

// Path helpers shared by the storage kit's classes (not public API).
//
// Linux cannot open a folder by its inode number, so refs are resolved
// through their folder path. Refs that arrive without one (built from a
// device, folder inode and name, as node-monitor messages are) are resolved
// through a process-wide table of folders the kit has seen, checked against
// the disk before use.

#include <string>
#include <sys/types.h>
#include <vector>

#include "SupportDefs.h"

struct entry_ref;

namespace vn_storage {

/// An absolute form of path (relative paths start at the working folder).
std::string Absolute(const char* path);
/// Removes ".", "..", doubled and trailing slashes, without touching the disk.
std::string NormalizeLexically(const std::string& absolutePath);
/// Splits an absolute normalised path into its folder and leaf ("/" has leaf ".").
void Split(const std::string& path, std::string* folder, std::string* leaf);
/// folder + "/" + leaf without a doubled slash.
std::string Join(const std::string& folder, const std::string& leaf);

/// Remembers that the node (device, inode), a folder or any node whose
/// node_ref was asked for, lives at path.
void RememberFolder(dev_t device, ino_t inode, const std::string& path);
/// The remembered path of a folder, checked against the disk; false when unknown.
bool FolderPath(dev_t device, ino_t inode, std::string* path);

/// The absolute path a ref names; B_ENTRY_NOT_FOUND when its folder is unknown.
status_t PathForRef(const entry_ref& ref, std::string* path);
/// Fills ref for an absolute path whose folder exists (the entry itself may not).
status_t RefForPath(const std::string& absolutePath, entry_ref* ref);

/// The devices of all mounted volumes in mount order, each once.
bool MountedDevices(std::vector<dev_t>* devices);

} // namespace vn_storage
