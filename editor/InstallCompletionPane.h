#pragma once

// The Completion pane: the comments the installer shows when it has
// finished, whether it offers a restart and whether it opens the installed
// folder.

#include <Box.h>

class BCheckBox;
class BMessage;
class LibTextView;

class InstallCompletionPane : public BBox {
public:
	InstallCompletionPane(BRect frame);

	void GetConfiguration(BMessage& config);
	void SetConfiguration(BMessage& config);

	void SetDisplayFolder(bool on);

private:
	LibTextView* fComments;
	BCheckBox* fRestart;
	BCheckBox* fShowFolder;
};
