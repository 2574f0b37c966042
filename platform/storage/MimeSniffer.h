#pragma once

// Derives a file's MIME type from its kind, name and content, with the
// desktop's shared MIME database (the "globs2" name patterns and the
// binary "magic" content rules under each XDG data folder's "mime"). The
// database is read once per process, defensively: a damaged file only loses
// the rules it damages. Folders, volumes, links and ELF programs get the
// platform's own type names.

#include <string>

namespace vn_storage {

/// The type of the entry at path (a final link is not followed).
std::string SniffType(const std::string& path);
/// The type of the entry leaf in the open folder (a final link is not
/// followed); for trees deeper than a path can name.
std::string SniffTypeAt(int folderFd, const std::string& leaf);
/// The type of content with the given leaf name (no file is read).
std::string SniffContent(const std::string& leafName, const void* data, size_t length);

} // namespace vn_storage
