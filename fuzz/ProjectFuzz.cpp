// A project document with any bytes, read as the project window opens one:
// the configuration message, then the install groups, the custom folders
// and the install list rebuilt from their records, and all of them written
// back as a save would.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>

#include "ConfigValues.h"
#include "CustomFolder.h"
#include "GroupContextList.h"
#include "InstallListView.h"
#include "ProjectDocument.h"

namespace {

// The file the input is written to, made once.
const std::string&
InputPath()
{
	static std::string path = [] {
		const char* tmp = getenv("TMPDIR");
		std::string name = std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-fuzz-project-XXXXXX";
		std::vector<char> buffer(name.begin(), name.end());
		buffer.push_back('\0');
		int fd = mkstemp(buffer.data());
		if (fd >= 0)
			close(fd);
		return std::string(buffer.data());
	}();
	return path;
}

// The list's rows use the application's fonts: one application, never shown.
void
StartApplication()
{
	static BApplication* application = [] {
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
		return new BApplication("application/x-vnd.Varnook-fuzz-project");
	}();
	(void)application;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	StartApplication();
	const std::string& path = InputPath();
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return 0;
	bool written = fwrite(data, 1, size, file) == size;
	fclose(file);
	if (!written)
		return 0;

	BMessage config;
	if (ProjectDocument::Read(path.c_str(), config) != B_OK)
		return 0;

	GroupContextList groups;
	if (ConfigValues::Has(config, "groups", B_MESSAGE_TYPE))
		groups.Read(ConfigValues::Message(config, "groups"));
	else
		groups.AddDefaultGroups();
	BMessage groupsOut;
	groups.Write(groupsOut);

	BMessage folders = ConfigValues::Message(config, "custom_folder");
	BMessage record;
	BMessage foldersOut;
	for (int32 i = 0; folders.FindMessage("custom_folder", i, &record) == B_OK; i++) {
		CustomFolder folder;
		folder.Read(record);
		folder.Write(foldersOut);
		folder.AttrDescription();
	}

	InstallListView list(BRect(0, 0, 459, 244));
	list.Read(ConfigValues::Message(config, "install_instructions"));
	list.CountFileItems();
	BMessage instructions;
	BMessage customFolders;
	list.Write(instructions, customFolders);
	list.Clear();
	return 0;
}
