#pragma once

// LibFilePanel: the program's file panel. It filters by a LibRefFilter of
// its own (empty until the caller adds types), sends a message with the
// caller's command, stays open when the user confirms, and can offer a
// "Format" menu in its menu bar whose marked item goes along with the
// message as "marked".

#include <FilePanel.h>
#include <FindDirectory.h>
#include <Rect.h>

#include "LibRefFilter.h"

class BLooper;
class BMenu;

/// Where a panel shows: its folder and its window's frame.
struct lib_panel_state {
	entry_ref folder;
	BRect frame;
};

class LibFilePanel : public BFilePanel {
public:
	LibFilePanel(file_panel_mode mode, BMessenger* target, uint32 command, uint32 nodeFlavors,
	    bool multiple);
	/// Targets the looper (its preferred handler).
	LibFilePanel(
	    file_panel_mode mode, BLooper* target, uint32 command, uint32 nodeFlavors, bool multiple);
	/// Hides the panel; its window quits with it.
	~LibFilePanel() override;

	using BFilePanel::SetPanelDirectory;
	/// Opens the folder that contains path.
	void SetPanelDirectory(const char* path);
	/// Opens that standard folder.
	void SetPanelDirectory(const directory_which& which);
	/// Opens the parent of the folder shown.
	void SetToParentDirectory();

	void GetState(lib_panel_state& state);
	/// Shows state's folder and gives the panel's window state's frame.
	void SetState(lib_panel_state& state);

	/// Adds an item to the panel's "Format" menu (made in radio mode on first use).
	void AddFormatMenuItem(const char* label, bool marked);
	/// The "Format" menu, or NULL until an item was added.
	BMenu*
	FormatMenu() const
	{
		return fFormatMenu;
	}

	/// Adds the marked format's label as "marked", then sends.
	void SendMessage(const BMessenger* target, BMessage* message) override;

	/// The panel's type filter (add the types the panel lists).
	LibRefFilter&
	Filter()
	{
		return fFilter;
	}

	static constexpr const char* kFormatMenuName = "Format";

private:
	void _Init(uint32 command);

	LibRefFilter fFilter;
	BMenu* fFormatMenu;
};
