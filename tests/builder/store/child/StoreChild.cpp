// Started by the store tests as a running program that changes its own file:
//   store_child insert <dropped program>   payload insertion into itself
//   store_child version                    writes and reads its own version and types
// Prints what happened; exits 0 on success, 1 on failure, 2 on wrong usage.

#include <cstdio>
#include <cstring>

#include <Entry.h>

#include "InsertApplications.h"
#include "LibAppInfo.h"
#include "LibString.h"
#include "LibStringList.h"

int
main(int argc, char** argv)
{
	if (argc == 3 && strcmp(argv[1], "insert") == 0) {
		entry_ref ref;
		if (get_ref_for_path(argv[2], &ref) != B_OK)
			return 2;
		LibString report;
		bool added = InsertApplications::Add(ref, report);
		printf("result: %d\nreport: %s\n", added ? 1 : 0, (const char*)report);
		return added ? 0 : 1;
	}
	if (argc == 2 && strcmp(argv[1], "version") == 0) {
		bool written = LibSetAppVersion(1, 2, 1, "Creates Installer", NULL, 5, 0);
		LibStringList types;
		types.Add("text/x-vnprj");
		types.Add("text/plain");
		bool typesWritten = LibSetAppSupportedTypes(types);
		LibStringList read;
		read.Add("already/there");
		int32 count = LibGetAppSupportedTypes(read);
		printf("written: %d %d\nversion: %s\ntypes: %d", written ? 1 : 0, typesWritten ? 1 : 0,
		    (const char*)LibGetAppVersion(NULL), int(count));
		for (LibString* type = read.First(); type != NULL; type = read.Next())
			printf(" %s", (const char*)*type);
		printf("\n");
		return written && typesWritten ? 0 : 1;
	}
	fprintf(stderr, "usage: store_child insert <program> | version\n");
	return 2;
}
