#pragma once

// The standard-folder name table: every directory_which value with the name
// the user sees for it ("Common Bin", "User Settings", ...). Destinations are
// stored by that shown name, so the names are compared exactly, case included.

#include <FindDirectory.h>
#include <SupportDefs.h>

#include "LibString.h"

/// True and which set when name is a shown name of the table.
bool LibGetStdDirName(const char* name, directory_which& which);
/// True and name set when which is in the table; name unchanged otherwise.
bool LibGetStdDirName(const directory_which& which, LibString& name);
/// True when name is a shown name of the table.
bool LibStdDirNameExists(const char* name);

/// The number of rows of the table (for menus that list every standard folder).
int32 LibCountStdDirs();
/// Row index of the table (0 .. LibCountStdDirs() - 1), in table order.
bool LibGetStdDirAt(const int32& index, directory_which& which, const char*& name);
