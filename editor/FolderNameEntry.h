#pragma once

// FolderNameEntry: the edit field of the folder the installer creates. It
// holds the name of one folder: "/" is refused as it is typed, pasted or
// dropped, and "." or ".." is refused with a warning when the field is left.

#include "LibEditEntry.h"

class FolderNameEntry : public LibEditEntry {
public:
	static constexpr const char* kNotAFolderName
		= "'%s' cannot be the name of the Created Folder. Please type the name of one folder, "
		  "without '/'.";

	FolderNameEntry(BPoint where, const float& width, const char* name);

	/// False (after the warning) for "." and ".."; an empty field passes.
	bool Validate() override;

	/// Whether text names one folder: not "." or ".." (spaces around
	/// ignored) and without "/". The empty text passes.
	static bool IsFolderName(const char* text);
};
