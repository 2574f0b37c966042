#include "LibAppVersion.h"

#include <climits>
#include <string>

#include <unistd.h>

#include <AppFileInfo.h>
#include <File.h>

namespace {

const char* const kVarietyNames[] = { " Dev", " Alpha", " Beta", " Gamma", " Gold", "" };
const uint32 kVarietyCount = sizeof(kVarietyNames) / sizeof(kVarietyNames[0]);

// The running program's file. When the program changed its own resources,
// the new file was renamed over the old one and /proc/self/exe names the old,
// deleted file: the name is what counts.
std::string
own_executable()
{
	char buffer[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	std::string path(buffer, size_t(length));
	const std::string deleted = " (deleted)";
	if (path.size() > deleted.size()
	    && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
		path.resize(path.size() - deleted.size());
	return path;
}

} // namespace

LibString
LibGetAppVersion(const char* path)
{
	LibString text;
	std::string own;
	if (path == NULL) {
		own = own_executable();
		if (own.empty())
			return text;
		path = own.c_str();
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
