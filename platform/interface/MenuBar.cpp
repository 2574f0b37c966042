/*
 * Turns pointer, keyboard and command-key input into calls on the menu session shared by the open
 * menus. Titles open through vn_OpenTitle(), which tells the window before its first menu shows;
 * vn_SessionEnded() clears the highlight and tells the window once the menus are gone. fTracking
 * pairs those two notices, so switching titles within a session repeats neither. Shortcuts arrive
 * through a hook that the first bar installs for all windows, and are looked up in the item trees
 * without opening anything.
 */
#include "MenuBar.h"

#include <cctype>
#include <cmath>

#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

namespace {

const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

// Searches depth first, so the earliest match in menu order wins. An item with a submenu is only
// descended into, and its own shortcut is never compared. The key must already be lower case and
// the modifiers masked, as vn_FindShortcut() leaves them.
BMenuItem*
FindShortcutIn(BMenu* menu, uint32 key, uint32 modifiers)
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = FindShortcutIn(item->Submenu(), key, modifiers))
				return found;
			continue;
		}
		uint32 itemModifiers = 0;
		char shortcut = item->Shortcut(&itemModifiers);
		if (shortcut != 0 && uint32(tolower(uint8(shortcut))) == key
		    && (itemModifiers & kShortcutModifiers) == modifiers)
			return item;
	}
	return nullptr;
}

BMenuItem*
FindShortcutInView(BView* view, uint32 key, uint32 modifiers)
{
	// A hidden view ends the search for its whole subtree, so bars inside it lose their shortcuts
	// too.
	if (view->IsHidden())
		return nullptr;
	BMenuBar* bar = dynamic_cast<BMenuBar*>(view);
	// The bar inside a menu field is the field's button, not a menu bar of the window.
	if (bar != nullptr && dynamic_cast<BMenuField*>(bar->Parent()) == nullptr) {
		if (BMenuItem* found = FindShortcutIn(bar, key, modifiers))
			return found;
	}
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (BMenuItem* found = FindShortcutInView(view->ChildAt(i), key, modifiers))
			return found;
	}
	return nullptr;
}

// The window asks its menu bars first about every command-key press.
bool
MenuShortcutHook(BWindow* window, uint32 key, uint32 modifiers)
{
	BMenuItem* item = BMenuBar::vn_FindShortcut(window, key, modifiers);
	if (item == nullptr)
		return false;
	// A disabled item takes the key and does nothing.
	if (BMenuBar::vn_IsChoosable(item))
		BMenu::vn_Choose(item);
	return true;
}

} // namespace

BMenuBar::BMenuBar(
    BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool resizeToFit) :
    BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
    fBorder(0),
    fFitHeight(resizeToFit),
    fTracking(false)
{
	// The flag is shared by all bars, so the hook is set once, however many bars are made.
	static bool sHookInstalled = false;
	if (!sHookInstalled) {
		sHookInstalled = true;
		BWindow::vn_SetMenuShortcutHook(&MenuShortcutHook);
	}
	if (fFitHeight)
		ResizeTo(frame.Width(), vn_BarHeight());
}

BMenuBar::~BMenuBar()
{
	// Virtual calls made from here no longer reach a derived class, so only this class's
	// vn_SessionEnded() can run.
	if (vn_SessionRoot() == this)
		vn_CloseSession();
}

void
BMenuBar::SetBorder(int32 border)
{
	fBorder = border;
}

int32
BMenuBar::Border() const
{
	return fBorder;
}

float
BMenuBar::vn_BarHeight()
{
	menu_info info;
	get_menu_info(&info);
	float size = info.font_size;
	// Size 10 gives 15, 12 gives 18 and 14 gives 20. Sizes between the two ranges take the last
	// line: 11 gives 18.
	if (size >= 0 && size <= 10)
		return size + 5;
	if (size >= 12 && size <= 14)
		return size + 6;
	return size + 7;
}

void
BMenuBar::AttachedToWindow()
{
	if (fFitHeight && Layout() == B_ITEMS_IN_ROW)
		ResizeTo(Bounds().Width(), vn_BarHeight());
	// The first menu bar of a window is its key menu bar (not a menu field's button).
	if (Window()->KeyMenuBar() == nullptr && dynamic_cast<BMenuField*>(Parent()) == nullptr)
		Window()->SetKeyMenuBar(this);
	BMenu::AttachedToWindow();
}

void
BMenuBar::DetachedFromWindow()
{
	// The window must not keep a pointer to a bar that is leaving it.
	if (Window() != nullptr && Window()->KeyMenuBar() == this)
		Window()->SetKeyMenuBar(nullptr);
	if (vn_SessionRoot() == this)
		vn_CloseSession();
	BMenu::DetachedFromWindow();
}

void
BMenuBar::GetPreferredSize(float* width, float* height)
{
	BMenu::GetPreferredSize(width, height);
	if (height != nullptr && Layout() == B_ITEMS_IN_ROW)
		*height = vn_BarHeight();
}

void
BMenuBar::vn_DrawBackground(BRect updateRect)
{
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	SetHighColor(background);
	FillRect(updateRect);
	BRect bounds = Bounds();
	SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
	StrokeLine(bounds.LeftTop(), bounds.RightTop());
	SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
}

void
BMenuBar::Draw(BRect updateRect)
{
	BMenu::Draw(updateRect);
}

void
BMenuBar::vn_OpenTitle(BMenuItem* item)
{
	if (item == nullptr || item->Submenu() == nullptr)
		return;
	// The flag is set before the call, so opening another title from within it sends no second
	// notice.
	if (!fTracking && Window() != nullptr) {
		fTracking = true;
		// The window may update its items before they show.
		Window()->MenusBeginning();
	}
	// Read after MenusBeginning(), so a title the window has just disabled is highlighted but not
	// opened.
	if (!item->IsEnabled()) {
		vn_Select(item, false);
		return;
	}
	vn_Select(item, true);
}

void
BMenuBar::MouseDown(BPoint where)
{
	BMenuItem* item = vn_ItemAt(where);
	if (item == nullptr || item->Submenu() == nullptr) {
		vn_CloseSession();
		if (item != nullptr && item->IsEnabled())
			vn_Choose(item);
		return;
	}
	// This must be tested before the session is closed: afterwards the menu would no longer count
	// as open, and a second click would reopen it.
	if (item->Submenu()->vn_IsOpen()) {
		vn_CloseSession();
		return;
	}
	vn_CloseSession();
	vn_OpenTitle(item);
	// Keep hearing the pointer while the button is held: a person may drag
	// into the menu and release over an item.
	SetMouseEventMask(B_POINTER_EVENTS);
}

void
BMenuBar::MouseUp(BPoint where)
{
	// A release on the bar itself leaves the menu open, so a plain click works as well as a drag.
	if (vn_SessionRoot() != this || Bounds().Contains(where))
		return;
	// Released outside the bar after dragging: over an item chooses it,
	// anywhere else closes the menus.
	if (!vn_TrackPointer(ConvertToScreen(where), true))
		vn_CloseSession();
}

void
BMenuBar::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
	// Titles follow the pointer only while a menu is open; mere hovering opens nothing.
	if (vn_SessionRoot() != this || vn_OpenSubmenu() == nullptr)
		return;
	if (!Bounds().Contains(where)) {
		BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
		if (current != nullptr && current->GetInt32("buttons", 0) != 0)
			vn_TrackPointer(ConvertToScreen(where), false);
		return;
	}
	if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW)
		return;
	BMenuItem* item = vn_ItemAt(where);
	if (item != nullptr && item != vn_Selected() && item->Submenu() != nullptr && item->IsEnabled())
		vn_OpenTitle(item);
}

void
BMenuBar::vn_SessionEnded()
{
	vn_Select(nullptr, false);
	// Cleared before the window is told, so a repeated call sends nothing more.
	if (fTracking) {
		fTracking = false;
		if (Window() != nullptr)
			Window()->MenusEnded();
	}
}

void
BMenuBar::vn_Deliver(BMenuItem* item)
{
	// A choice ends the session too, so the window hears MenusEnded() before the item is
	// delivered. The call is virtual and also runs a derived bar's override.
	vn_SessionEnded();
	BMenu::vn_Deliver(item);
}

BMenuItem*
BMenuBar::vn_FindShortcut(BWindow* window, uint32 key, uint32 modifiers)
{
	if (window == nullptr)
		return nullptr;
	key = key < 128 ? uint32(tolower(int(key))) : key;
	// The command key is added whether or not the caller passed it, and bits outside the mask are
	// dropped. Shift with S thus finds only an item set for command and shift, not one for command
	// alone.
	modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	if (BMenuBar* keyBar = window->KeyMenuBar()) {
		if (!keyBar->IsHidden()) {
			if (BMenuItem* found = FindShortcutIn(keyBar, key, modifiers))
				return found;
		}
	}
	for (int32 i = 0; i < window->CountChildren(); i++) {
		if (BMenuItem* found = FindShortcutInView(window->ChildAt(i), key, modifiers))
			return found;
	}
	return nullptr;
}

bool
BMenuBar::vn_OpenByKeyboard(int32 direction)
{
	int32 count = CountItems();
	BMenuItem* current = vn_Selected();
	int32 index = direction == 0 ? -1 : IndexOf(current);
	for (int32 step = 0; step < count; step++) {
		// With three titles, going right from index 2 gives (2 + 1 + 3) % 3 = 0, and left from 0
		// gives 2. Adding count keeps the left step from going negative.
		if (index < 0)
			index = direction >= 0 ? 0 : count - 1;
		else
			index = (index + (direction >= 0 ? 1 : -1) + count) % count;
		BMenuItem* item = ItemAt(index);
		if (item == nullptr || item->Submenu() == nullptr || !item->IsEnabled())
			continue;
		// Back at the title already open: no other one can be opened.
		if (item == current && item->Submenu()->vn_IsOpen())
			return false;
		vn_OpenTitle(item);
		BMenu* menu = item->Submenu();
		if (!menu->vn_IsOpen())
			return false;
		menu->vn_MoveSelection(1);
		return true;
	}
	return false;
}

bool
BMenuBar::vn_IsChoosable(BMenuItem* item)
{
	return item != nullptr && item->Submenu() == nullptr && item->IsEnabled();
}
