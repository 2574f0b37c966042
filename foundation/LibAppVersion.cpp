#include "LibAppVersion.h"

#include <climits>
#include <string>

#include <unistd.h>

#include <AppFileInfo.h>
#include <File.h>

namespace {

const char* const kVarietyNames[] = { " Dev", " Alpha", " Beta", " Gamma", " Gold", "" };
const uint32 kVarietyCount = sizeof(kVarietyNames) / sizeof(kVarietyNames[0]);

// The running program's file, taken once: when the program changes its own
// resources, the new file is renamed over the old one, and /proc/self/exe
// then names the old, deleted file.
const std::string&
own_executable()
{
	static const std::string sPath = []() {
		char buffer[PATH_MAX];
		ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
		return length > 0 ? std::string(buffer, size_t(length)) : std::string();
	}();
	return sPath;
}

} // namespace

LibString
LibGetAppVersion(const char* path)
{
	LibString text;
	if (path == NULL) {
		if (own_executable().empty())
			return text;
		path = own_executable().c_str();
	}
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return text;
	BAppFileInfo info(&file);
	version_info version;
	if (info.InitCheck() != B_OK || info.GetVersionInfo(&version, B_APP_VERSION_KIND) != B_OK)
		return text;
	text.Formatted("%d.%d.%d", int(version.major), int(version.middle), int(version.minor));
	if (version.variety < kVarietyCount)
		text += kVarietyNames[version.variety];
	if (version.internal != 0) {
		LibString internal;
		internal.Formatted(" %d", int(version.internal));
		text += internal;
	}
	return text;
}
