// Test helper: changes the resources of its own, running program file.
//   test-res-selfwriter write <text>   stores text as 'CSTR' 77, then reads it
//                                      back from the file and prints it
//   test-res-selfwriter read           prints 'CSTR' 77 of its own file
// With VARNOOK_TEST_UID set it first gives up root for that user, so a test
// run as root can meet a folder it may not write. Failures print the status
// text and end with status 1.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <Application.h>
#include <File.h>
#include <Resources.h>

namespace {

const type_code kType = 'CSTR';
const int32 kId = 77;

std::string
OwnPath()
{
	char path[4096];
	ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (n <= 0)
		return std::string();
	path[n] = '\0';
	return path;
}

int
Print(const std::string& path)
{
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources(&file);
	size_t length = 0;
	char* text = static_cast<char*>(resources.FindResource(kType, kId, &length));
	if (text == nullptr) {
		printf("error: no resource (%s)\n", strerror_be(resources.InitCheck()));
		return 1;
	}
	printf("%.*s\n", int(length), text);
	free(text);
	return 0;
}

} // namespace

int
main(int argc, char** argv)
{
	if (const char* uid = getenv("VARNOOK_TEST_UID")) {
		if (setgid(gid_t(atoi(uid))) != 0 || setuid(uid_t(atoi(uid))) != 0) {
			printf("error: cannot change the user\n");
			return 1;
		}
	}
	std::string path = OwnPath();
	if (argc == 2 && strcmp(argv[1], "read") == 0)
		return Print(path);
	if (argc != 3 || strcmp(argv[1], "write") != 0) {
		fprintf(stderr, "usage: %s write <text> | read\n", argv[0]);
		return 2;
	}
	// The running program's own resources, as the application kit keeps them.
	BResources* resources = BApplication::AppResources();
	if (resources == nullptr) {
		printf("error: no application resources\n");
		return 1;
	}
	status_t status = resources->AddResource(kType, kId, argv[2], strlen(argv[2]), "note");
	if (status == B_OK)
		status = resources->Sync();
	if (status != B_OK) {
		printf("error: %s\n", strerror_be(status));
		return 1;
	}
	// The kept resources see the change too.
	size_t length = 0;
	char* text = static_cast<char*>(resources->FindResource(kType, kId, &length));
	bool same = text != nullptr && length == strlen(argv[2]) && memcmp(text, argv[2], length) == 0;
	free(text);
	if (!same) {
		printf("error: the application resources do not show the change\n");
		return 1;
	}
	return Print(path);
}
