#pragma once

// Limits, open modes and node flavours shared by the storage kit, and the
// mapping of system errors to the platform's status codes.

#include <fcntl.h>

#include "SupportDefs.h"

/// Longest leaf name, terminator included.
#define B_FILE_NAME_LENGTH 256
/// Longest path, terminator included.
#define B_PATH_NAME_LENGTH 1024
/// Longest attribute name, terminator included.
#define B_ATTR_NAME_LENGTH 256
/// Longest MIME type string, terminator included.
#define B_MIME_TYPE_LENGTH 256

// Open modes of BFile (the values are the system's own open flags).
enum {
	B_READ_ONLY = O_RDONLY,
	B_WRITE_ONLY = O_WRONLY,
	B_READ_WRITE = O_RDWR,
	B_FAIL_IF_EXISTS = O_EXCL,
	B_CREATE_FILE = O_CREAT,
	B_ERASE_FILE = O_TRUNC,
	B_OPEN_AT_END = O_APPEND,
};

// Kinds of node, for iteration filters.
enum node_flavor {
	B_FILE_NODE = 0x01,
	B_SYMLINK_NODE = 0x02,
	B_DIRECTORY_NODE = 0x04,
	B_ANY_NODE = 0x07,
};

/// The platform status code for a system errno value (B_OK for 0).
status_t vn_status_from_errno(int error);
