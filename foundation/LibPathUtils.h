#pragma once

// Paths, entry references, file types and sizes through the storage kit, and
// the requests that hand an entry to the desktop (open it, show its
// information).

#include <ctime>
#include <vector>

#include <Entry.h>
#include <Path.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include "LibString.h"

class BMessage;

/// True and ref set when an entry can be made for path (the entry itself
/// need not exist, its folder must).
bool LibGetEntryRef(const char* path, entry_ref& ref);
/// The full path of ref; false when ref cannot be resolved.
bool LibGetFullPath(const entry_ref& ref, LibString& path);
bool LibGetFullPath(const entry_ref& ref, BPath& path);
/// The path of folder with leaf appended.
bool LibGetPath(const entry_ref& folder, const char* leaf, BPath& path);
/// The ref of the folder that holds ref; an empty entry_ref when ref cannot be resolved.
entry_ref LibGetParentRef(const entry_ref& ref);
/// The path of the folder that holds path.
bool LibGetParentPath(const char* path, LibString& parent);
/// Copies the leaf name of path into leaf (B_FILE_NAME_LENGTH bytes, cut to fit).
bool LibGetChildName(const char* path, char* leaf);
/// The folder that holds the running program's executable.
bool LibGetWorkingDirectory(BPath& path);
/// The user's settings folder.
bool LibGetSettingsPath(LibString& path);
/// The user's settings folder, at most size - 1 characters.
bool LibGetSettingsPath(char* path, const int& size);
/// For a save panel's reply: the folder of "directory" plus the trimmed
/// "name"; returns the length of that name (0: no usable name).
int32 LibGetFilePath(const BMessage* message, BPath& path);

/// Writes the file's MIME type into type (B_MIME_TYPE_LENGTH bytes; left
/// unchanged when the file has none). With describe the type is replaced by
/// a kind for display: "Folder", "Be Application", "Symbolic Link" or
/// "Unknown". True when the file had a type.
bool LibGetMimeType(const entry_ref& ref, char* type, bool describe);
bool LibSetMimeType(const char* path, const char* type);
/// Sets the type and the preferred application (NULL: the running program's signature).
bool LibSetFileType(const char* path, const char* type, const char* preferredApp);

/// Size in bytes (signed 32-bit, as stored in documents): the node's size,
/// with withAttributes its attributes' sizes too, and for a folder everything
/// in it. Symbolic links are measured themselves, never followed. 0 when
/// path cannot be opened. A size over 2 GiB gives the largest int32.
int32 LibEntrySize(const char* path, bool withAttributes);
/// The same, exact in 64 bits.
int64 LibEntrySize64(const char* path, bool withAttributes);
/// A size as the 32-bit fields of documents hold it: over 2 GiB the largest int32.
int32 LibClampSize(int64 size);

/// What one look at an entry tells.
struct LibEntryFacts {
	/// As LibEntrySize64 measures it.
	int64 size = 0;
	/// The creation time where the file system keeps one, else the change time.
	time_t created = 0;
	time_t modified = 0;
	time_t accessed = 0;
};
/// Measures the entry (not following a link) with one stat and, per node,
/// one attribute listing; false, with everything 0, when it cannot be looked at.
bool LibMeasureEntry(const char* path, bool withAttributes, LibEntryFacts& facts);
/// Measures every path (as LibMeasureEntry) into facts, in the same order; a
/// long list is shared among a few threads.
void LibMeasureEntries(
	const std::vector<const char*>& paths, bool withAttributes, std::vector<LibEntryFacts>& facts);

/// Asks the desktop to open the entry (a folder in the file manager, a file
/// in its application); false when path does not exist or nothing can open it.
bool LibOpenEntry(const char* path);
/// Asks the file manager to show the entry's information.
bool LibInfoEntry(const char* path);
