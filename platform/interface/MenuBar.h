#pragma once

// BMenuBar: the menu laid out in a row across the top of a window. A click
// on a title opens its menu under it (another click, Escape or a click
// elsewhere closes it); moving to another title while a menu is open
// switches menus. F10 opens the first menu; Left and Right go to the menu
// beside the open one. Command-key presses of the window reach the items of
// its menu bars first (also while a menu is open, which then closes): an
// enabled item with that shortcut is invoked, a disabled one swallows the key.

#include <Menu.h>

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
	    uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	    menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	void SetBorder(int32 border);
	int32 Border() const;

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void GetPreferredSize(float* width, float* height) override;

	void vn_Deliver(BMenuItem* item) override;
	void vn_SessionEnded() override;

	/// The height of a menu bar in the system's menu font (its frame's height).
	static float vn_BarHeight();
	/// The item with that command key in window's menu bars (searching submenus), or NULL.
	static BMenuItem* vn_FindShortcut(BWindow* window, uint32 key, uint32 modifiers);
	/// Whether item can be chosen: it and every menu and item leading to it are enabled.
	static bool vn_IsChoosable(BMenuItem* item);
	/// Opens a menu from the keyboard with its first item highlighted: the
	/// first title's (direction 0, as F10 does), or the one after (1) or
	/// before (-1) the open one, wrapping around. False when none opened.
	bool vn_OpenByKeyboard(int32 direction);

protected:
	void vn_DrawBackground(BRect updateRect) override;
	/// Opens the menu of item (a title) under it.
	void vn_OpenTitle(BMenuItem* item);

private:
	int32 fBorder;
	bool fFitHeight;
	bool fTracking;
};
