// ostrel-pages: the installer's pages in a window. The installer runtime and
// the uninstaller carry this program as a resource and start it when a
// display is there: it reads the installer it is given (--file) and installs
// from it, or the uninstaller's record (--uninstall) and removes what it
// lists. A machine without the display libraries cannot start it, and the
// runtime and the uninstaller then ask in the terminal instead.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <Application.h>

#include "InstallPackage.h"
#include "InstallRecord.h"
#include "InstallerWindow.h"
#include "UninstallWindow.h"

namespace {

// The uninstaller's page over the record that the uninstaller at `path` carries.
int
Uninstall(const char* path)
{
	InstallRecord record;
	if (!InstallRecord::ReadFrom(path, record)) {
		fprintf(stderr, "This uninstaller carries no usable record of an installation.\n");
		return 1;
	}
	BApplication* app = new BApplication("application/x-vnd.Quendel.Dlvnk-pages");
	(new UninstallWindow(record))->Show();
	app->Run();
	delete app;
	return UninstallWindow::Result();
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc == 3 && strcmp(argv[1], "--uninstall") == 0)
		return Uninstall(argv[2]);
	InstallOptions options;
	options.systemWide = geteuid() == 0;
	std::string installer;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (arg == "--file" && i + 1 < argc)
			installer = argv[++i];
		else if (arg == "--target" && i + 1 < argc)
			options.target = argv[++i];
		else if (arg == "--groups" && i + 1 < argc)
			options.groups.push_back(argv[++i]);
		else if (arg == "--user")
			options.systemWide = false;
	}
	InstallPackage package;
	std::string error;
	if (installer.empty() || !package.Open(installer, error)) {
		fprintf(stderr, "%s\n", installer.empty() ? "No installer given (--file)." : error.c_str());
		return 1;
	}
	BApplication* app = new BApplication("application/x-vnd.Quendel.Ostrk-pages");
	(new InstallerWindow(package, options))->Show();
	app->Run();
	delete app;
	return InstallerWindow::Result();
}
