#pragma once

// BMenu: a list of items drawn as a view. A menu bar is a menu laid out in a
// row inside a window; every other menu is shown when it opens, in a small
// borderless window of its own (vn_gui::MenuWindow) placed on the screen
// under its title or at the pop-up point, and taken out of it again when it
// closes. While menus are open they form one session rooted at the menu bar,
// the menu field or the pop-up menu that opened them; choosing an item closes
// the session and hands the item to the root, which marks it (radio mode)
// and invokes it. Everything runs on the GUI thread, with the windows locked.

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Messenger.h>
#include <View.h>

class BMenuItem;
class BWindow;

namespace vn_gui {
class MenuWindow;
}

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX,
};

/// The system's menu settings.
struct menu_info {
	float font_size;
	font_family f_family;
	font_style f_style;
	rgb_color background_color;
	int32 separator;
	bool click_to_open;
	bool triggers_always_shown;
};

status_t get_menu_info(menu_info* info);
/// Changes the settings for menus made from now on.
status_t set_menu_info(menu_info* info);

class BMenu : public BView {
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	/// A matrix menu of that size (items placed with AddItem(item, frame)).
	BMenu(const char* name, float width, float height);
	virtual ~BMenu();

	// Items (the menu owns them).
	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	/// Matrix layout: the item at frame.
	bool AddItem(BMenuItem* item, BRect frame);
	/// Adds an item that opens menu (the new item owns it).
	bool AddItem(BMenu* menu);
	bool AddItem(BMenu* menu, int32 index);
	bool AddSeparatorItem();
	/// Takes the item out without deleting it.
	bool RemoveItem(BMenuItem* item);
	/// Takes the item at index out (the caller owns it); NULL when there is none.
	BMenuItem* RemoveItem(int32 index);
	/// Takes the item holding menu out and deletes the item, not the menu.
	bool RemoveItem(BMenu* menu);
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* menu) const;
	/// The first item (searching submenus too) whose message has that what, or NULL.
	BMenuItem* FindItem(uint32 command) const;
	/// The first item (searching submenus too) with that label, or NULL.
	BMenuItem* FindItem(const char* label) const;
	/// The marked item of this menu, or NULL.
	BMenuItem* FindMarked();
	int32 FindMarkedIndex();

	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	/// In radio mode exactly one item is marked: choosing or marking one unmarks the others.
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const;
	/// The superitem's label follows the marked item's label.
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked();
	void SetMaxContentWidth(float width);
	float MaxContentWidth() const;
	void SetTriggersEnabled(bool enabled);
	bool AreTriggersEnabled() const;

	BMenu* Supermenu() const;
	BMenuItem* Superitem() const;
	menu_layout Layout() const;
	/// Recomputes the items' frames (and the size, for a menu sized to fit).
	void InvalidateLayout();

	// BView hooks.
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;
	void SetFont(const BFont* font, uint32 properties = B_FONT_ALL) override;

	// Platform layer internals (menu bar, pop-ups, menu fields, test hooks).
	/// Whether the menu is shown (in its menu window or as an attached bar).
	bool
	vn_IsOpen() const
	{
		return fMenuWindow != nullptr;
	}
	/// Opens the menu at screenWhere as part of the session of root.
	bool vn_Open(BPoint screenWhere, BMenu* root);
	/// Closes this menu and the submenus opened from it.
	void vn_Close();
	/// Closes every open menu of the session (no item chosen).
	static void vn_CloseSession();
	/// The root of the open session, or NULL.
	static BMenu* vn_SessionRoot();
	/// The open menus, outermost first.
	static std::vector<BMenu*> vn_OpenMenus();
	/// Chooses item as a click would: closes the session and lets its root
	/// deliver it. False (nothing done) when the item is disabled.
	static bool vn_Choose(BMenuItem* item);
	/// Follows a pointer held down since it opened the session (press, drag,
	/// release): highlights the item of an open menu under screenWhere, or
	/// chooses it when released. False when the point is over no open menu.
	static bool vn_TrackPointer(BPoint screenWhere, bool released);
	/// The root of the menu tree (following supermenus).
	BMenu* vn_Root();
	/// The window that receives the messages of items without a target.
	BWindow* vn_TargetWindow();
	/// Records the window for items without a target (pop-ups shown by Go()).
	void
	vn_SetOwnerWindow(BWindow* window)
	{
		fOwnerWindow = window;
	}
	/// Called on the root when an item of its session was chosen.
	virtual void vn_Deliver(BMenuItem* item);
	/// Called on the root when its session closed without a choice.
	virtual void vn_SessionEnded();
	/// Marks item as the platform does when it is chosen (radio mode).
	void vn_MarkChosen(BMenuItem* item);
	/// An item was marked or unmarked: radio mode and label-from-marked follow.
	void vn_ItemMarked(BMenuItem* item, bool marked);
	/// The item under point (view coordinates), or NULL.
	BMenuItem* vn_ItemAt(BPoint point) const;
	float vn_ItemHeight() const;
	/// The least width of a column menu (a menu field's menu is as wide as the field).
	void vn_SetMinWidth(float width);
	/// Highlights item (NULL: none) without opening its submenu, as the keyboard does.
	void vn_SelectItem(BMenuItem* item);
	/// Moves the highlight to the next (direction > 0) or previous selectable
	/// item, wrapping around (from none: the first or the last).
	void vn_MoveSelection(int32 direction);

protected:
	/// For menu bars and menu fields: a menu that is a view of a window.
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
	    bool resizeToFit);

	/// Draws the background and the border (column menus).
	virtual void vn_DrawBackground(BRect updateRect);
	/// Selects item (highlights it) and opens its submenu when open is set.
	void vn_Select(BMenuItem* item, bool openSubmenu);
	BMenuItem*
	vn_Selected() const
	{
		return fSelected;
	}
	/// The submenu opened from this menu, or NULL.
	BMenu*
	vn_OpenSubmenu() const
	{
		return fOpenSubmenu;
	}
	/// Where a submenu of item opens (screen coordinates).
	virtual BPoint vn_SubmenuLocation(BMenuItem* item);

private:
	friend class BMenuItem;
	friend class vn_gui::MenuWindow;

	void _Init(menu_layout layout);
	void _Layout();
	void _EnsureLayout() const;
	void _ItemAdded(BMenuItem* item);
	void _ItemRemoved(BMenuItem* item);
	void _InvalidateItem(BMenuItem* item);
	void _MoveSelection(int32 direction);
	bool _KeyToItem(const char* bytes);
	void _Enter(BMenuItem* item);
	static bool _Selectable(BMenuItem* item);

	std::vector<BMenuItem*> fItems;
	menu_layout fLayout;
	BMenuItem* fSuperitem;
	BMenuItem* fSelected;
	BMenu* fOpenSubmenu;
	BMenu* fOpenedFrom;
	vn_gui::MenuWindow* fMenuWindow;
	BWindow* fOwnerWindow;
	float fMaxContentWidth;
	float fMinWidth;
	float fMatrixWidth;
	float fMatrixHeight;
	bool fEnabled;
	bool fRadioMode;
	bool fLabelFromMarked;
	bool fTriggersEnabled;
	bool fResizeToFit;
	bool fLayoutValid;
	bool fInWindow;
};
