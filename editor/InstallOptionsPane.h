#pragma once

// The Options pane: the installation log, the StartUp folder, keeping
// replaced files, the folder the installer proposes and the name of the
// folder it creates there.

#include <Box.h>
#include <StorageDefs.h>

#include "LibString.h"

class BCheckBox;
class BMessage;
class LibEditEntry;
class LibMenuButton;

class InstallOptionsPane : public BBox {
public:
	static constexpr const char* kCurrentFolder = "Current";
	static constexpr int32 kCreatedFolderLimit = B_FILE_NAME_LENGTH - 1;

	InstallOptionsPane(BRect frame);

	void GetConfiguration(BMessage& config);
	void SetConfiguration(BMessage& config);

	bool Log() const;
	void SetLog(bool on);
	bool CreateStartUp() const;
	void SetSaveReplaced(bool on);
	LibString DefaultFolder() const;
	LibString CreatedFolder() const;
	LibEditEntry* CreatedFolderEntry() const { return fCreatedFolder; }

private:
	BCheckBox* fLog;
	BCheckBox* fCreateStartUp;
	BCheckBox* fSaveReplaced;
	LibMenuButton* fDefaultFolder;
	LibEditEntry* fCreatedFolder;
};
