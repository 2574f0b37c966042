#pragma once

// Starts the window part of the installer or the uninstaller: a program that
// the runtime and the uninstaller carry in their own file ('RAWT' 3000). It
// is copied to a private temporary folder and run with the given arguments.

#include <string>
#include <vector>

class PagesLauncher {
public:
	static const int kPagesID = 3000;

	/// True when a display is named (X or Wayland) and the window part may be
	/// tried.
	static bool DisplayNamed();

	/// Runs the pages that the file `carrier` holds with `args`; their exit
	/// status, or -1 when they are missing or cannot run here (no display
	/// libraries, no display), so the caller goes on in the terminal.
	static int Run(const std::string& carrier, const std::vector<std::string>& args);
};
