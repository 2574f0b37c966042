// ostrel-pages: the installer's pages in a window. The installer runtime
// carries this program as a resource and starts it when a display is there;
// it reads the installer file it is given and installs from it. A machine
// without the display libraries cannot start it, and the runtime then asks
// in the terminal instead.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <Application.h>

#include "InstallPackage.h"
#include "InstallerWindow.h"

int
main(int argc, char** argv)
{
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
