#pragma once

// Sections that an installer adds to the start-up scripts of this machine.
// A section sits between two marker lines made from its tag, so it is added
// once, replaced on a reinstall and removed by the uninstaller without
// touching the rest of the script. The installer never runs a script.

#include <string>

class ScriptSections {
public:
	/// The script a section field goes to: for the user, the boot script is
	/// ~/.xsessionrc, the environment script ~/.profile and the profile
	/// ~/.bashrc; system-wide /etc/rc.local, /etc/profile and /etc/bash.bashrc.
	static std::string ScriptFor(const std::string& field, bool systemWide);

	static std::string BeginMarker(const std::string& tag);
	static std::string EndMarker(const std::string& tag);

	/// Adds or replaces the section `tag` in the script at `path` (created
	/// when missing). The file is written beside and renamed over the old one,
	/// keeping its permissions. False with `error` set on failure.
	static bool Put(const std::string& path, const std::string& tag, const std::string& contents,
	    std::string& error);

	/// Removes the section `tag` from the script; true when the script no
	/// longer holds it (also when it never did).
	static bool Remove(const std::string& path, const std::string& tag, std::string& error);

	/// True when the script holds the section `tag`.
	static bool Has(const std::string& path, const std::string& tag);
};
