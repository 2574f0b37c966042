// varnook-gallery: shows every control of the interface kit and of the
// widget kit in two windows and prints one line for every message the
// controls send.

#include "GalleryApp.h"

int
main()
{
	GalleryApp* app = new GalleryApp(stdout);
	app->Run();
	delete app;
	return 0;
}
