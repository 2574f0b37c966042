// Delvane: stand-in for the uninstaller that installers carry. It only says
// what it is; a real uninstaller takes its place.

#include <cstdio>

int
main()
{
	printf("Delvane: the uninstaller stand-in (application/x-vnd.Quendel.Dlvnk).\n");
	printf("It removes nothing; a real uninstaller takes its place.\n");
	return 0;
}
