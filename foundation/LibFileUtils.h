#pragma once

// File operations done by the platform's command-line tools (cp, mv, rm, ln,
// tar, mimeset from the platform's bin folder), the Trash, copy names and
// unique temporary names.
//
// Every tool is started directly with an argument vector, never through a
// shell, so a path is always one whole argument whatever characters it
// holds; a path that starts with '-' is never taken for an option. Each
// function waits for its tool and reports true only when the tool was found,
// ran and exited with status 0. Tools write their own complaints to standard
// error; nothing here is shown to the user.

#include <Path.h>
#include <SupportDefs.h>

/// Copies source to destination with `cp -fR` (folders recursively).
bool LibCopy(const char* source, const char* destination);
/// Renames on one volume (`mv -f`); across volumes copies, re-types the copy
/// and removes the source. False when the entry could not be moved
/// completely (the source is kept whenever the copy failed).
bool LibMove(const char* source, const char* destination);
/// Removes path, folders with their content (`rm -fr`).
bool LibUnlink(const char* path);
/// Re-derives the type of the file from its contents (`mimeset -f`).
bool Libmimeset(const char* path);
/// Makes link a symbolic link to target (`ln -fs`); target is stored as given.
bool LibSymLink(const char* target, const char* link);
/// Changes the working directory to the folder of archive (and leaves it
/// there), then archives source into it with `tar -cf`.
bool LibTar(const char* source, const char* archive);

/// Moves path into the Trash. Without replace a name taken there gets
/// " copy", " copy 1", " copy 2", ... appended; with replace the entry of
/// the same name in the Trash is replaced. False when nothing was moved.
bool LibTrash(const BPath& path, const bool& replace);
/// Renames path, in its own folder, to the first free name of leaf + " copy",
/// " copy 1", ...; the old name is then gone.
bool LibDuplicate(const char* path);
/// Appends a fresh leaf prefix + counter + process id + time to path (the
/// common temporary folder when path is empty). The name is unique in the
/// process, also across threads, and names no existing entry.
bool LibUniqueName(BPath& path, const char* prefix);

/// True when the entry exists.
bool LibExists(const char* path);
/// Creates path with its missing parents (mode 0775); false when it existed
/// already or could not be made.
bool Libmkdir(const char* path);
/// Makes path the working directory when it exists; true on success.
bool LibChangeDirectory(const char* path);
