// mimeset: re-derives the file type of each path from its content and stores
// it, descending into folders.

#include <cstdio>
#include <cstring>
#include <string>

#include <Entry.h>
#include <Mime.h>

namespace {

// Has vn_update_mime_tree derive the type of each path given, folders with their contents. Options
// are read first and paths after them. A path that fails is reported on stderr and the rest are
// still handled; the exit status is then 1.
void
usage(FILE* stream)
{
	fprintf(stream,
			"usage: mimeset [-f] [-all] <path>...\n"
			"  -f    replace types the files have already\n"
			"  -all  accepted for compatibility (folders are always done recursively)\n");
}

} // namespace

int
main(int argc, char** argv)
{
	int force = B_UPDATE_MIME_INFO_NO_FORCE;
	int first = 1;
	// Options end at the first argument without a dash, so in "mimeset a -f" the -f is taken as a
	// path.
	for (; first < argc && argv[first][0] == '-'; first++) {
		const char* option = argv[first];
		if (strcmp(option, "--") == 0) {
			first++;
			break;
		}
		if (strcmp(option, "-f") == 0 || strcmp(option, "-F") == 0)
			force = B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL;
		else if (strcmp(option, "-all") == 0 || strcmp(option, "-apps") == 0)
			continue;
		else if (strcmp(option, "-h") == 0 || strcmp(option, "--help") == 0) {
			usage(stdout);
			return 0;
		} else {
			fprintf(stderr, "mimeset: unknown option \"%s\"\n", option);
			usage(stderr);
			return 1;
		}
	}
	if (first >= argc) {
		usage(stderr);
		return 1;
	}
	int result = 0;
	for (int i = first; i < argc; i++) {
		BEntry entry(argv[i]);
		// InitCheck can succeed for a missing name in an existing folder, so Exists is asked too.
		if (entry.InitCheck() != B_OK || !entry.Exists()) {
			fprintf(stderr, "mimeset: %s: no such file or folder\n", argv[i]);
			result = 1;
			continue;
		}
		// Every entry that cannot be typed is named; the others are typed.
		bool named = false;
		status_t status = vn_update_mime_tree(argv[i], true, force,
			[&named](const std::string& path, status_t failure) {
				fprintf(stderr, "mimeset: %s: %s\n", path.c_str(), strerror_be(failure));
				named = true;
			});
		// A failure that named no entry is reported for the path itself, so none passes silently.
		if (status != B_OK && !named)
			fprintf(stderr, "mimeset: %s: %s\n", argv[i], strerror_be(status));
		if (status != B_OK)
			result = 1;
	}
	return result;
}
