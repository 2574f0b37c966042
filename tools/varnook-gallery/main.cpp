// varnook-gallery: shows every control of the interface kit in one window
// and prints one line for every message the controls send; with the
// argument "table" it opens the table window too.

#include <cstring>

#include <Application.h>

#include "GalleryWindow.h"
#include "TableGalleryWindow.h"

int
main(int argc, char** argv)
{
	BApplication* app = new BApplication("application/x-vnd.Quendel.Gallery");
	GalleryWindow::SetTableWindowFactory(
	    [](FILE* output) -> BWindow* { return new TableGalleryWindow(output); });
	GalleryWindow* gallery = new GalleryWindow(stdout);
	gallery->Show();
	// "table" opens the table window at once (for trying it by hand).
	if (argc > 1 && strcmp(argv[1], "table") == 0)
		gallery->PostMessage(GalleryWindow::kOpenTable);
	app->Run();
	delete app;
	return 0;
}
