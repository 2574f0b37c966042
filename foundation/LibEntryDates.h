#pragma once

// Dates of file-system entries. local true converts with the local time
// zone, false gives the date in universal time. An entry that cannot be
// read gives 1 January 1970.

#include <Entry.h>

#include "LibDate.h"

/// The date of the entry's creation time.
LibDate LibCreationDate(const entry_ref& ref, const bool& local);
LibDate LibCreationDate(const char* path, const bool& local);
/// The date of the entry's modification time.
LibDate LibLastModifiedDate(const BEntry& entry, const bool& local);
LibDate LibLastModifiedDate(const char* path, const bool& local);
/// The modification date as well: file systems keep no reliable access time.
LibDate LibAccessedDate(const BEntry& entry, const bool& local);
