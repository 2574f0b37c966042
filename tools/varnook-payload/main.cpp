// varnook-payload: stores programs as the payload of a builder program, with
// the same insertion a drop on a project window uses:
//   varnook-payload <builder program> <runtime or uninstaller>...
// The build runs it on the programs that create installers, so that they
// carry the runtime and the uninstaller from the start. Prints each report;
// a program that cannot be stored ends it with status 1, wrong usage with 2.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <Entry.h>

#include "InsertApplications.h"
#include "LibString.h"

int
main(int argc, char** argv)
{
	if (argc < 3) {
		fprintf(stderr, "usage: varnook-payload <builder program> <program>...\n");
		return 2;
	}
	// zip is looked for in every folder of PATH: the builder's own rule of
	// skipping the first folder is for the running program, not for the build.
	const char* path = getenv("PATH");
	std::string searched = std::string(":") + (path != NULL ? path : "/usr/bin:/bin");
	setenv("PATH", searched.c_str(), 1);

	for (int i = 2; i < argc; i++) {
		entry_ref ref;
		if (get_ref_for_path(argv[i], &ref) != B_OK) {
			fprintf(stderr, "varnook-payload: %s cannot be found\n", argv[i]);
			return 1;
		}
		LibString report;
		if (!InsertApplications::Add(ref, report, argv[1])) {
			fprintf(stderr, "varnook-payload: %s was not stored in %s. %s\n", argv[i], argv[1],
			    report.Length() > 0 ? (const char*)report
			                        : "It is neither the installer runtime nor the uninstaller.");
			return 1;
		}
		printf("%s: %s\n", argv[i], (const char*)report);
	}
	return 0;
}
