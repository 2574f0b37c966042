#pragma once

// CustomDestinationWin: the "Custom Destination" dialog in which a custom
// destination is defined or changed: its name, the standard parent folder,
// the sub folder and whether an existing folder is replaced. It sends the
// request to the destinations window through a messenger and stays open;
// the destinations window closes it (by message, so the dialog always quits
// in its own thread) when the request arrives, when its selection changes
// and when it closes itself.

#include <Messenger.h>

#include "DialogWindow.h"
#include "LibString.h"

class BCheckBox;
class CustomFolder;
class LibEditEntry;
class LibMenuButton;

class CustomDestinationWin : public DialogWindow {
public:
	/// The "Add" / "Modify" button; the request the destinations window forwards.
	static constexpr uint32 kAddRequest = 'cdad';
	/// The "Cancel" button; also told to the destinations window.
	static constexpr uint32 kCancel = 'cdrc';
	/// From the destinations window: quit.
	static constexpr uint32 kClose = 'cdcl';
	/// From the destinations window: come to the front.
	static constexpr uint32 kBringToFront = 'cdfr';

	/// The prefix that marks a common destination's name.
	static constexpr const char* kCommonPrefix = "CC:";

	explicit CustomDestinationWin(const BMessenger& target);
	~CustomDestinationWin() override;

	void MessageReceived(BMessage* message) override;
	/// Focuses the name, then shows the dialog.
	void Show() override;

	/// Switches to changing folder: its values, and the "Modify" button.
	void SetFields(const CustomFolder& folder);

	bool
	Adding() const
	{
		return fAdding;
	}

private:
	void _SendRequest();

	BMessenger fTarget;
	bool fAdding;
	LibString fOldName;
	LibEditEntry* fName;
	LibMenuButton* fParent;
	LibEditEntry* fSubFolder;
	BCheckBox* fReplace;
};
