#pragma once

// DestinationListWin: the "Destinations" window. It lists the project's
// custom destinations and every standard folder with its path on this
// machine; from it the developer adds, changes and removes custom
// destinations (in a CustomDestinationWin it owns) and opens a listed folder
// in the file manager. It changes nothing itself: its requests go to the
// project window, which applies them to the install list's custom folders
// and refreshes this window. It runs in its own thread; the project window
// quits it when the user closes it.

#include <FindDirectory.h>
#include <Messenger.h>

#include "LibWindow.h"

class BButton;
class BListView;
class BLooper;
class CustomFolder;
class CustomFolders;

class DestinationListWin : public LibWindow {
public:
	// Commands of the buttons and the list.
	static constexpr uint32 kAdd = 1000;
	static constexpr uint32 kModify = 1001;
	static constexpr uint32 kRemove = 1002;
	static constexpr uint32 kShow = 1003;
	static constexpr uint32 kSelected = 2000;
	static constexpr uint32 kInvoked = 2001;
	/// Posted to the target when the user closes the window.
	static constexpr uint32 kClosed = 'dltc';
	/// Sent by the dialog when it was cancelled and has quit.
	static constexpr uint32 kDialogCancelled = 'cdrc';

	DestinationListWin(BLooper* target, CustomFolders* folders);
	~DestinationListWin() override;

	void MessageReceived(BMessage* message) override;
	/// Tells the target and stays: the project window quits the window.
	bool QuitRequested() override;
	/// Closes the open dialog with the window.
	void Quit() override;

	/// Fills the list: the custom folders (when given), then, with standard, every standard folder.
	void AddPaths(CustomFolders* folders, const bool& standard);
	void AddCustomItem(CustomFolder* folder);
	void AddStandardItem(const directory_which& which);

	void ItemSelected();
	void ItemInvocated();
	void AddCustom();
	void ModifyCustom();
	void RemoveCustom();
	void ShowFolder();
	/// Opens the dialog (or brings the open one to the front).
	void CustomDestinations();
	void ButtonsEnabled(const bool& on);

	/// The dialog while it is open.
	BMessenger
	Dialog() const
	{
		return fDialog;
	}
	bool
	CommonEditable() const
	{
		return fCommonEditable;
	}

private:
	void _CloseDialog();
	/// Whether the selected row may be modified and removed.
	bool _SelectionEditable() const;

	BMessenger fTarget;
	CustomFolders* fFolders;
	BListView* fList;
	BButton* fAddButton;
	BButton* fModifyButton;
	BButton* fRemoveButton;
	BButton* fShowButton;
	BMessenger fDialog;
	int32 fLastSelection;
	bool fCommonEditable;
};
