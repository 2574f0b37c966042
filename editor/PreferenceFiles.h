#pragma once

// The builder's preference files, "Settings" and "License", flattened
// messages in the folder "Quendel/Varnook" of the user settings folder.

#include <Message.h>

#include "LibString.h"

class PreferenceFiles {
public:
	static constexpr const char* kFolder = "Quendel/Varnook";
	static constexpr const char* kSettingsFile = "Settings";
	static constexpr const char* kLicenseFile = "License";

	/// The full path of a preference file (its folder is not made).
	static LibString PathOf(const char* file);
	/// Reads the file into message; false (message unchanged) when it is
	/// missing or not a flattened message.
	static bool Read(const char* file, BMessage& message);
	/// Writes the file (making the folder when missing); false when it
	/// cannot. path, when given, receives the file's path.
	static bool Write(const char* file, const BMessage& message, LibString* path = nullptr);
};
