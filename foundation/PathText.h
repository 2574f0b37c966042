#pragma once

// Folder and leaf of a path taken as text, without touching the disk (the
// entry may not exist yet). Used by the tools that run in an entry's folder.

#include <string>

namespace vn_path {

/// The folder part of path: "." without a slash, "/" for a top-level entry.
inline std::string
FolderOf(const std::string& path)
{
	size_t slash = path.find_last_of('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

/// The part of path after its last slash.
inline std::string
LeafOf(const std::string& path)
{
	size_t slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace vn_path
