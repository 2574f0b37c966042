/*
 * Runs the application object until it quits, then deletes it.
 */
#include "InstallDevApp.h"

int
main()
{
	InstallDevApp* app = new InstallDevApp();
	app->Run();
	delete app;
	return 0;
}
