#pragma once

// MainMenuBar: the menu bar of every document window, built by appending.
// AddMenu opens a menu and makes it current; AddMenuItem and AddSeparator
// add to the current menu until the next AddMenu. It may start with the
// application-icon menu (About, Help, Quit under the program's small icon)
// and may own a toolbar of picture buttons under the bar whose buttons share
// command codes with menu items, so that Enable and Disable update both.
// Commands are found by their message code; items of a radio-mode menu
// carry their own label as "label" in their message. Used from the window's
// thread with the window locked.

#include <MenuBar.h>
#include <SupportDefs.h>

#include "LibString.h"

class BHandler;
class BMenu;
class BMenuItem;
class BWindow;
class ToolbarView;

class MainMenuBar : public BMenuBar {
public:
	/// The view name of the bar and of the application-icon menu.
	static constexpr const char* kViewName = "MainMenuBar";
	static constexpr const char* kAppIconMenuName = "#";
	/// Height of the toolbar under the bar.
	static constexpr float kToolbarHeight = 29;

	/// Builds the bar for window; with withToolbar the toolbar is made
	/// across the window under the bar and added to the window.
	MainMenuBar(BWindow* window, bool withIconMenu, bool withToolbar);
	virtual ~MainMenuBar();

	/// Appends a menu (items in a column) and makes it current.
	BMenu* AddMenu(const char* title, bool radio = false);
	/// Appends a sub-menu to the current menu and makes it the current sub-menu.
	BMenu* AddCascadeMenu(const char* title, bool radio = false);
	/// Appends an item posting command to the current menu. A NULL target
	/// leaves the item aimed at the window; shortcut 0 means none.
	BMenuItem* AddMenuItem(const char* label, const unsigned long& command, char shortcut = 0,
	    unsigned long modifiers = 0, const BHandler* target = nullptr);
	/// The same into the current sub-menu; NULL when there is none.
	BMenuItem* AddCascadeMenuItem(const char* label, const unsigned long& command,
	    char shortcut = 0, unsigned long modifiers = 0, const BHandler* target = nullptr);
	/// The same into menu.
	BMenuItem* AddChildItem(BMenu* menu, const char* label, const unsigned long& command,
	    char shortcut = 0, unsigned long modifiers = 0, const BHandler* target = nullptr);
	void AddSeparator();
	/// The application-icon menu becomes the current menu (nothing without one).
	void MakeAppIconMenuCurrent();

	/// Enables the first item with command and the toolbar button with it;
	/// with all also every later item of the same menu with that command.
	void Enable(const unsigned long& command, const bool& all = false);
	void Disable(const unsigned long& command, const bool& all = false);
	/// The item with that label.
	void Enable(const char* label);
	void Disable(const char* label);

	void SetMarked(const unsigned long& command, const bool& on);
	/// False when no item has command.
	bool IsMarked(const unsigned long& command);
	void ToggleMarked(const unsigned long& command);

	/// In the radio menu holding command's item, marks the item labelled
	/// label; with notify also posts its message as a choice would.
	void SetGroupMarked(const unsigned long& command, const char* label, bool notify);
	/// label becomes the marked item's label of that radio menu (unchanged when none).
	void GetGroupMarked(const unsigned long& command, LibString& label);

	/// Adds a toolbar button (see ToolbarView::AddButton); nothing without a toolbar.
	void AddToolButton(const char* label, const void* offBits, const void* onBits,
	    const unsigned long& command, bool gap = false, const void* disabledBits = nullptr);
	void SetToolTip(const char* label, const unsigned long& command, const char* tip);

	/// Height of a bar in the system's menu font size.
	float MenuHeight() const;
	/// MenuHeight() plus the toolbar's height when there is one.
	float yHi() const;
	/// The height for a menu font size s (0-10: s + 5, 12-14: s + 6, else s + 7).
	static float MenuHeightFor(float fontSize);

	BMenu*
	AppIconMenu() const
	{
		return fAppIconMenu;
	}
	ToolbarView*
	Toolbar() const
	{
		return fToolbar;
	}
	BMenu*
	CurrentMenu() const
	{
		return fCurrentMenu;
	}
	BMenu*
	CurrentSubMenu() const
	{
		return fCurrentSubMenu;
	}

private:
	BMenuItem* _AddItem(BMenu* menu, const char* label, const unsigned long& command,
	    char shortcut, unsigned long modifiers, const BHandler* target);
	void _SetEnabled(const unsigned long& command, const bool& all, bool enabled);

	BMenu* fAppIconMenu;
	ToolbarView* fToolbar;
	BMenu* fCurrentMenu;
	BMenu* fCurrentSubMenu;
};
