#pragma once

// MenuWindow: the borderless window an open menu is shown in. It holds the
// menu view while the menu is open; closing takes the menu out again (the
// menu belongs to its superitem or its owner, never to this window) and
// quits the window. Pressing Escape or activating a window outside the
// session closes the whole session.

#include <Window.h>

class BMenu;

namespace vn_gui {

class MenuWindow : public BWindow {
public:
	/// Shows menu with its top left corner at screenWhere (kept on the screen).
	MenuWindow(BMenu* menu, BPoint screenWhere);
	~MenuWindow() override;

	void MessageReceived(BMessage* message) override;
	void WindowActivated(bool active) override;
	bool QuitRequested() override;

	/// Takes the menu out and quits the window.
	void Close();
	BMenu*
	Menu() const
	{
		return fMenu;
	}

	/// Whether window is a menu window.
	static bool IsMenuWindow(BWindow* window);
	/// Checks soon whether the user went to a window outside the menus (and
	/// when ownerLost, away from the window the session belongs to) while
	/// newest is the newest open menu, and closes the session then.
	static void CheckActivationLater(BMenu* newest, bool ownerLost);

private:
	BMenu* fMenu;
};

} // namespace vn_gui
