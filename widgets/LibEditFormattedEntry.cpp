/*
 * Builds on LibEditEntry with a fixed right margin and keeps a format string beside the text.
 */
#include "LibEditFormattedEntry.h"

namespace {

// A field 100 wide gets a text rectangle whose right edge is 98.
const float kRightMargin = 2;

} // namespace

LibEditFormattedEntry::LibEditFormattedEntry(BRect frame, const char* name, uint32 resizingMode)
    : LibEditEntry(frame, name, resizingMode, kRightMargin)
{
}

LibEditFormattedEntry::LibEditFormattedEntry(
    BPoint where, const float& width, const char* name, uint32 resizingMode)
    : LibEditEntry(where, width, name, resizingMode, kRightMargin)
{
}

LibEditFormattedEntry::~LibEditFormattedEntry() { }

bool
LibEditFormattedEntry::CheckChar(char&)
{
	return true;
}

void
LibEditFormattedEntry::SetFormat(const char* format)
{
	// Null clears an earlier format.
	fFormat = format != nullptr ? format : "";
}
