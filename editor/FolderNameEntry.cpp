/*
 * Keeps "/" out of the field as it is edited and checks the whole name in Validate().
 */
#include "FolderNameEntry.h"

#include <cstring>

#include "LibAlert.h"
#include "LibString.h"

FolderNameEntry::FolderNameEntry(BPoint where, const float& width, const char* name)
	:
	LibEditEntry(where, width, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, 2)
{
	DisallowChar('/');
}

bool
FolderNameEntry::IsFolderName(const char* text)
{
	// Works on a trimmed copy, so " .. " is refused too and the field's text stays unchanged.
	LibString name(text != nullptr ? text : "");
	name.StripLeadingSpaces();
	name.StripTrailingSpaces();
	return name != "." && name != ".." && strchr(name, '/') == nullptr;
}

bool
FolderNameEntry::Validate()
{
	if (IsFolderName(Text()))
		return true;
	LibWarning(kNotAFolderName, Text());
	SelectAll();
	return false;
}
