// Ostrel: stand-in for the installer runtime. An installer is this program
// with resources added: the configuration ('CSTR' 2002, a flattened
// message), the uninstaller ('RAWT' 2001) and one zip archive per file to
// install ('RAWT' 2100 and up). Run, it reads its own file's resources and
// prints what it carries; it installs nothing.

#include <cstdio>
#include <cstdlib>

#include <Application.h>
#include <Message.h>
#include <Resources.h>

namespace {

const type_code kArchiveType = 'RAWT';
const type_code kConfigurationType = 'CSTR';
const int32 kUninstallerID = 2001;
const int32 kConfigurationID = 2002;
const int32 kFirstFileID = 2100;

void
PrintArchive(const char* what, int32 id, const char* name, size_t length)
{
	printf("%s %d \"%s\": %zu bytes\n", what, int(id), name != NULL ? name : "", length);
}

} // namespace

int
main()
{
	printf("Ostrel: the installer runtime stand-in (application/x-vnd.Quendel.Ostrk).\n");
	BResources* resources = BApplication::AppResources();
	if (resources == NULL) {
		fprintf(stderr, "Ostrel: the program's own resources cannot be read.\n");
		return 1;
	}

	size_t length = 0;
	const void* data = resources->LoadResource(kConfigurationType, kConfigurationID, &length);
	if (data == NULL) {
		printf("No configuration.\n");
	} else {
		BMessage configuration;
		status_t status = configuration.Unflatten((const char*)data, ssize_t(length));
		if (status != B_OK) {
			printf("The configuration (%zu bytes) cannot be read.\n", length);
		} else {
			printf("Configuration:\n");
			configuration.PrintToStream();
		}
	}

	const char* name = NULL;
	if (resources->GetResourceInfo(kArchiveType, kUninstallerID, &name, &length))
		PrintArchive("Uninstaller", kUninstallerID, name, length);

	int32 files = 0;
	int32 id = 0;
	for (int32 index = 0; resources->GetResourceInfo(kArchiveType, index, &id, &name, &length);
	     index++) {
		if (id < kFirstFileID)
			continue;
		PrintArchive("File", id, name, length);
		files++;
	}
	printf("%d file archive%s.\n", int(files), files == 1 ? "" : "s");
	return 0;
}
