/*
 * Turns every failed lookup of a field into the caller's default, so readers never handle a status
 * code.
 */
#include "ConfigValues.h"

#include <cstring>

LibString
ConfigValues::String(const BMessage& config, const char* name, const char* fallback, int32 maxBytes)
{
	const char* text = nullptr;
	if (config.FindString(name, &text) != B_OK || text == nullptr)
		return LibString(fallback);
	LibString value;
	if (maxBytes >= 0 && strlen(text) > size_t(maxBytes)) {
		// One byte beyond the limit is kept, so that CutToBytes still finds the text too long and
		// can see whether that byte continues a character. Cut to exactly maxBytes here, it would
		// return at once and leave a split character.
		std::string cut(text, maxBytes + 1);
		value = cut.c_str();
		CutToBytes(value, maxBytes);
	} else
		value = text;
	return value;
}

bool
ConfigValues::Bool(const BMessage& config, const char* name, bool fallback)
{
	bool value = fallback;
	if (config.FindBool(name, &value) != B_OK)
		return fallback;
	return value;
}

int32
ConfigValues::Int32(const BMessage& config, const char* name, int32 fallback)
{
	int32 value = fallback;
	if (config.FindInt32(name, &value) != B_OK)
		return fallback;
	return value;
}

BMessage
ConfigValues::Message(const BMessage& config, const char* name)
{
	BMessage message;
	if (config.FindMessage(name, &message) != B_OK)
		return BMessage();
	return message;
}

bool
ConfigValues::Has(const BMessage& config, const char* name, type_code type)
{
	type_code found = 0;
	return config.GetInfo(name, &found) == B_OK && found == type;
}

void
ConfigValues::CutToBytes(LibString& text, int32 maxBytes)
{
	if (maxBytes < 0 || text.Length() <= maxBytes)
		return;
	std::string value = (const char*)text;
	// Example: "é" after "a" makes 3 bytes; with maxBytes 2, byte 2 is a continuation byte, so end
	// steps back to 1 and "a" remains.
	size_t end = maxBytes;
	// Step back over continuation bytes so no character is split.
	while (end > 0 && (uint8(value[end]) & 0xC0) == 0x80)
		end--;
	value.resize(end);
	text = value.c_str();
}
