#pragma once

// LibHelp: shows a program's user guide in the web browser. The guide of
// <name> is the HTML file "<name>SUM.html" in a folder "<name>" of a
// documentation folder: the user's common documentation folder first, then
// the "share/doc" folder beside the program's own "bin" folder (where the
// build and an installation put it), then those of the system's data
// folders (XDG_DATA_DIRS).

#include <string>
#include <vector>

#include "LibString.h"

class LibHelp {
public:
	/// Opens the guide of name, or says "Unable to find help file for %s in '%s'".
	static void Show(const char* name);
	/// The places looked at for name's guide, in order.
	static std::vector<std::string> Candidates(const char* name);
	/// The first candidate that exists; false (path empty) when none does.
	static bool Find(const char* name, LibString& path);

	static constexpr const char* kMissing = "Unable to find help file for %s in '%s'";
	static constexpr const char* kNoBrowser = "The help file '%s' cannot be shown: no web "
	                                          "browser was found (install the package xdg-utils).";
};
