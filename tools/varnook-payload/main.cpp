// varnook-payload <varnook program> <payload program>...
// Stores each payload program (the installer runtime "Ostrel" or the
// uninstaller "Delvane") in the Varnook program file's resources, as
// dropping it on a project window does.

#include <cstdio>

#include <Entry.h>

#include "InsertApplications.h"
#include "LibString.h"

int
main(int argc, char** argv)
{
	if (argc < 3) {
		fprintf(stderr, "usage: varnook-payload <varnook program> <payload program>...\n");
		return 2;
	}
	int result = 0;
	for (int i = 2; i < argc; i++) {
		entry_ref ref;
		if (get_ref_for_path(argv[i], &ref) != B_OK) {
			fprintf(stderr, "varnook-payload: %s: no such file\n", argv[i]);
			result = 1;
			continue;
		}
		LibString report;
		if (!InsertApplications::Add(ref, report, argv[1])) {
			fprintf(stderr, "varnook-payload: %s: %s\n", argv[i],
			    report == "" ? "not an installer runtime or uninstaller" : (const char*)report);
			result = 1;
		}
	}
	return result;
}
