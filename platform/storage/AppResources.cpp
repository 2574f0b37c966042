// The resources of the running program's own file. They are opened once,
// read-only (Linux does not let a running program be opened for writing;
// BResources copes with changes itself), and kept for the life of the
// process; pending changes are written when the process ends.

#include <Application.h>

#include <unistd.h>

#include <climits>
#include <mutex>

#include "File.h"
#include "Resources.h"

BResources*
BApplication::AppResources()
{
	static std::once_flag sOnce;
	static BResources* sResources = nullptr;
	std::call_once(sOnce, []() {
		// The file's real path, so that a changed copy is renamed to the
		// program's own folder; /proc/self/exe itself when it cannot be read.
		char path[PATH_MAX];
		ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
		if (length > 0)
			path[length] = '\0';
		static BFile file(length > 0 ? path : "/proc/self/exe", B_READ_ONLY);
		if (file.InitCheck() != B_OK)
			file.SetTo("/proc/self/exe", B_READ_ONLY);
		static BResources resources(&file, false);
		if (resources.InitCheck() == B_OK)
			sResources = &resources;
	});
	return sResources;
}
