#include <cstdio>

// The project window is not built yet; until it is, say so instead of
// pretending to start.
int
main()
{
	std::fprintf(stderr,
		"Varnook: the project windows are not built yet; nothing to show.\n");
	return 0;
}
