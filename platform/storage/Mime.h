#pragma once

// File types: the MIME type class, the verbs of preferred applications and
// re-deriving the stored type of files.

#include <functional>
#include <string>

#include "MimeType.h"
#include "StorageDefs.h"

/// Type code of attributes that hold a MIME type string.
#define B_MIME_STRING_TYPE 'MIMS'

enum app_verb {
	B_OPEN = 0,
};

// How update_mime_info treats files that have a type already.
enum {
	B_UPDATE_MIME_INFO_NO_FORCE = 0,
	B_UPDATE_MIME_INFO_FORCE_KEEP_TYPE = 1,
	B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL = 2,
};

// The platform's own types for kinds of node.
#define B_DIRECTORY_MIME_TYPE "application/x-vnd.Be-directory"
#define B_VOLUME_MIME_TYPE "application/x-vnd.Be-volume"
#define B_SYMLINK_MIME_TYPE "application/x-vnd.Be-symlink"
#define B_APP_MIME_TYPE "application/x-vnd.Be-elfexecutable"
#define B_FILE_MIME_TYPE "application/octet-stream"

/// Derives the type of path from its content and stores it; recursive
/// descends into folders. Without force only files with no type are typed.
/// The work is always done before the call returns.
status_t update_mime_info(const char* path, int recursive, int synchronous, int force);

/// Platform extension: update_mime_info that names every entry it could not
/// type or read (failed gets its path and the reason) and goes on with the
/// rest; paths may be longer than B_PATH_NAME_LENGTH below the given one.
/// Returns the first failure.
status_t vn_update_mime_tree(const char* path, bool recursive, int force,
	const std::function<void(const std::string& path, status_t status)>& failed);
