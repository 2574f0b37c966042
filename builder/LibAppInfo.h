#pragma once

// What a program file says about the application: version, supported types
// and signature, read from and written to the running program's own file
// (or another program file) through BAppFileInfo.

#include <Entry.h>
#include <SupportDefs.h>

#include "LibAppVersion.h"
#include "LibString.h"
#include "LibStringList.h"

/// Writes the running program's version info (NULL texts are empty; longer
/// texts are cut to fit). The file is left alone when it holds that version
/// already; false when it cannot be written.
bool LibSetAppVersion(const unsigned long& major, const unsigned long& middle,
    const unsigned long& minor, const char* shortInfo, const char* longInfo,
    const unsigned long& variety, const unsigned long& internal);
/// Appends the running program's supported types; the list's size (0 when
/// they cannot be read).
int32 LibGetAppSupportedTypes(LibStringList& types);
/// Writes the list as the running program's supported types (the file is
/// left alone when they are the same already); false when it cannot be written.
bool LibSetAppSupportedTypes(LibStringList& types);
/// Empties signature (B_MIME_TYPE_LENGTH bytes), then fills it with the
/// application signature of ref when ref is an executable; true when one was found.
bool LibGetAppSignature(const entry_ref& ref, char* signature);
