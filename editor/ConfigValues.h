#pragma once

// Reading one field of a configuration message the way every pane does: a
// field that is missing or of another type gives the reader's default, and
// a text longer than its control holds is cut at a character boundary.

#include <Message.h>
#include <SupportDefs.h>

#include "LibString.h"

class ConfigValues {
public:
	/// The string (cut to maxBytes when that is >= 0), or fallback.
	static LibString String(const BMessage& config, const char* name, const char* fallback = "",
		int32 maxBytes = -1);
	static bool Bool(const BMessage& config, const char* name, bool fallback = false);
	static int32 Int32(const BMessage& config, const char* name, int32 fallback = 0);
	/// The sub-message, or an empty one.
	static BMessage Message(const BMessage& config, const char* name);
	/// Whether the field is there with that type.
	static bool Has(const BMessage& config, const char* name, type_code type);
	/// Cuts text to at most maxBytes, never inside a UTF-8 character.
	static void CutToBytes(LibString& text, int32 maxBytes);
};
