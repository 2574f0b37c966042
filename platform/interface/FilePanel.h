#pragma once

// BFilePanel: an open or save panel. It owns a window of ours (Window())
// with a menu bar named "MenuBar" at its top and the display's own file
// dialog filling the rest; the panel's ref filter decides which entries of
// the shown folder the dialog lists. The panel never blocks: when the user
// confirms, the panel sends its message to the target (through the virtual
// SendMessage, so a subclass can add fields), and when the user cancels or
// closes it, the target gets B_CANCEL with "old_what". Everything runs on
// the GUI thread; call the panel from a window's or the application's
// handler.
//
// Messages: an open panel sends its message (or B_REFS_RECEIVED) with one
// "refs" entry_ref per chosen entry; a save panel sends its message (or
// B_SAVE_REQUESTED) with "directory" (the folder's entry_ref) and "name".

#include <string>
#include <vector>

#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BDirectory;
class BRefFilter;
class BWindow;

namespace vn_gui {
class QtFilePanel;
}

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL,
};

enum file_panel_button {
	B_CANCEL_BUTTON,
	B_DEFAULT_BUTTON,
};

class BFilePanel {
public:
	/// directory NULL starts in the home folder; nodeFlavors (B_FILE_NODE, ...)
	/// 0 means files;
	/// message and filter stay the caller's (the panel copies the message).
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
	    const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
	    bool allowMultipleSelection = true, BMessage* message = nullptr,
	    BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
	virtual ~BFilePanel();

	void Show();
	void Hide();
	bool IsShowing() const;

	/// Called when the user closed the panel (cancel, close box) or it hid
	/// itself after a choice.
	virtual void WasHidden();
	virtual void SelectionChanged();
	/// Sends the panel's message to the target (the default delivers it as it is).
	virtual void SendMessage(const BMessenger* target, BMessage* message);

	/// The panel's window (the "MenuBar" view is its menu bar); NULL once
	/// someone else quit it.
	BWindow* Window() const;
	BMessenger Messenger() const;
	BRefFilter* RefFilter() const;
	file_panel_mode PanelMode() const;
	uint32 NodeFlavors() const;
	bool IsMultipleSelection() const;
	void GetPanelDirectory(entry_ref* ref) const;
	bool HidesWhenDone() const;

	void SetTarget(BMessenger target);
	/// The panel copies message; NULL goes back to the standard message.
	void SetMessage(BMessage* message);
	/// The filter stays the caller's; NULL shows every entry.
	void SetRefFilter(BRefFilter* filter);
	/// The name proposed in a save panel.
	void SetSaveText(const char* text);
	void SetButtonLabel(file_panel_button button, const char* label);
	void SetHideWhenDone(bool hideWhenDone);

	void SetPanelDirectory(const BEntry* entry);
	void SetPanelDirectory(const BDirectory* directory);
	void SetPanelDirectory(const entry_ref* ref);
	void SetPanelDirectory(const char* path);

	/// Lists the shown folder again (after the filter's rules changed).
	void Refresh();

	/// Starts reading the last choice from its first entry again.
	void Rewind();
	/// The next entry of the last choice; B_ENTRY_NOT_FOUND after the last.
	status_t GetNextSelectedRef(entry_ref* ref);

	// Platform layer internals (the display side and the test hooks).

	/// The user confirmed paths (absolute; for a save panel the folder and the
	/// name are given). Checks them as a choice must be checked and sends the
	/// message; false (and why) when the choice was refused.
	bool vn_Choose(const std::vector<std::string>& paths, std::string* why);
	bool vn_ChooseSave(const std::string& folder, const std::string& name, std::string* why);
	/// What text typed in the name field means: the text after the last
	/// '/' is one name, taken exactly as typed (quotes, spaces, dashes);
	/// the text before it is a folder, relative to shown unless it starts
	/// with '/' or "~/".
	static void vn_SplitTyped(const std::string& shown, const std::string& typed,
	    std::string* folder, std::string* name);
	/// The user cancelled or closed the panel.
	void vn_Cancel();
	/// The panel's window was quit by someone else than the panel.
	void vn_WindowGone();
	/// Whether the filter and the flavours let the entry at path be listed.
	bool vn_Accepts(const char* path);
	/// The names the panel lists now in its folder.
	std::vector<std::string> vn_ListedNames() const;
	vn_gui::QtFilePanel*
	vn_Display() const
	{
		return fDisplay;
	}
	/// The showing panels, most recently shown last.
	static std::vector<BFilePanel*> vn_ShowingPanels();

private:
	BFilePanel(const BFilePanel&) = delete;
	BFilePanel& operator=(const BFilePanel&) = delete;

	void _Done();
	void _Layout();

	file_panel_mode fMode;
	BMessenger fTarget;
	BMessage* fMessage;
	BRefFilter* fFilter;
	uint32 fNodeFlavors;
	bool fMultiple;
	[[maybe_unused]] bool fModal;
	bool fHideWhenDone;
	BWindow* fWindow;
	vn_gui::QtFilePanel* fDisplay;
	std::vector<entry_ref> fSelection;
	size_t fSelectionIndex;
};
