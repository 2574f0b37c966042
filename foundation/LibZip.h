#pragma once

// Zip archives made and unpacked by the external `zip` and `unzip` programs,
// found in the folders of PATH.
//
// Each tool is started directly with an argument vector (never through a
// shell), with its working folder set for the child process only, so file
// names are passed exactly as they are and the process's own working folder
// never changes: several archive operations may run at once in one process.
// A tool that cannot be found, cannot be started or exits with a failure
// status makes the call return false. The tools write their own complaints
// to standard error.

#include <functional>
#include <string>
#include <vector>

#include <DataIO.h>
#include <Path.h>
#include <SupportDefs.h>

/// Archives the file or folder source into archive at compression level
/// level (0-9, clamped): `zip -rq<level>` run in source's parent folder, so
/// the members are source's leaf name and, for a folder, everything below it.
/// An existing archive is updated. False when zip is not on PATH, fails, or
/// leaves no archive.
bool LibZip(const char* archive, const BPath& source, int level);
/// Unpacks archive into the folder that holds it (existing files are replaced).
bool LibUnzip(const char* archive);
/// Unpacks archive into folder (which must exist).
bool LibUnzip(const char* archive, const char* folder);

/// Unpacks archive into a fresh folder of the common temporary folder and
/// moves its top-level member name (a plain leaf name) to destination; the
/// rest is removed. False, and nothing moved, when the archive does not
/// hold an entry of exactly that name.
bool LibUnzipMember(const char* archive, const char* name, const char* destination);

/// The folders listed in the environment variable (split at ':'), in order;
/// empty and relative entries and placeholders such as "%A/lib" are left out.
std::vector<std::string> LibSearchFolders(const char* variable);

/// Looks for file in the folders of LibSearchFolders(variable). True and
/// found set to folder + "/" + file for the first folder that holds it.
bool LibFindEnvFile(const char* variable, const char* file, BPath& found);

/// Receives one piece: its bytes, its offset in the whole and its length.
using LibPieceWriter
    = std::function<bool(const void* piece, const off_t& offset, const size_t& length)>;

/// Reads size bytes of source from its start and hands them to write in
/// pieces of pieceSize bytes at growing offsets, the last one shorter; an
/// empty source gives one piece of length 0 at offset 0. False when the
/// source ends early or write returns false.
bool LibCopyInPieces(
    BPositionIO& source, const off_t& size, const size_t& pieceSize, const LibPieceWriter& write);
