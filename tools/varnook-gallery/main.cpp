// varnook-gallery: shows every control of the interface kit in one window
// and prints one line for every message the controls send.

#include <Application.h>

#include "GalleryWindow.h"

int
main()
{
	BApplication* app = new BApplication("application/x-vnd.Quendel.Gallery");
	(new GalleryWindow(stdout))->Show();
	app->Run();
	delete app;
	return 0;
}
