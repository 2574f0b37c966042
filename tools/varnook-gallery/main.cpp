// varnook-gallery: shows every control of the interface kit and of the
// widget kit in two windows and prints one line for every message the
// controls send; with the argument "table" it opens the table window too.

#include <cstring>

#include "GalleryApp.h"
#include "GalleryWindow.h"
#include "TableGalleryWindow.h"

int
main(int argc, char** argv)
{
	GalleryWindow::SetTableWindowFactory(
	    [](FILE* output) -> BWindow* { return new TableGalleryWindow(output); });
	// "table" opens the table window at once (for trying it by hand).
	bool openTable = argc > 1 && strcmp(argv[1], "table") == 0;
	GalleryApp* app = new GalleryApp(stdout, openTable);
	app->Run();
	delete app;
	return 0;
}
