/*
 * Menus hold items, lay them out on demand and run one session of open menus at a time, whose root
 * and open menus are kept in file-level variables. vn_Open() starts or joins a session and gives
 * the menu a window; vn_Select() moves the highlight and opens or closes submenus as it goes.
 * Pointer and key input ends in vn_Choose(), which closes the session through EndSession() before
 * the root delivers the item. Two window hooks, installed with the first menu, close the session
 * on outside presses and forward keys to the newest menu.
 */
#include "Menu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ControlLook.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <SeparatorItem.h>
#include <Window.h>

#include "MenuWindow.h"

namespace {

// Settings that get_menu_info() copies out and that _Init() takes a new menu's font from; valid
// once EnsureMenuInfo() has run.
menu_info sMenuInfo;
bool sMenuInfoSet = false;

// The open session: its root and the open menu windows' menus, outermost first.
BMenu* sSessionRoot = nullptr;
std::vector<BMenu*> sOpenMenus;
// True while EndSession() closes the menus, so that the last vn_Close() does not start a second
// ending.
bool sEndingSession = false;
// A menu closes because another opens in its place: the session goes on.
bool sKeepSession = false;

void
EnsureMenuInfo()
{
	if (sMenuInfoSet)
		return;
	sMenuInfoSet = true;
	memset(&sMenuInfo, 0, sizeof(sMenuInfo));
	sMenuInfo.font_size = 12;
	// Without be_plain_font the family and style stay as memset() left them, and they are not
	// filled in later because the flag is already set.
	if (be_plain_font != nullptr)
		be_plain_font->GetFamilyAndStyle(&sMenuInfo.f_family, &sMenuInfo.f_style);
	sMenuInfo.background_color = ui_color(B_MENU_BACKGROUND_COLOR);
	sMenuInfo.separator = 0;
	sMenuInfo.click_to_open = true;
	sMenuInfo.triggers_always_shown = false;
}

// Ends the session: closes every open menu; the root then gets the chosen
// item (or hears that nothing was chosen).
void
EndSession(BMenuItem* chosen)
{
	// A call that arrives while the menus are closing is dropped; the outer call finishes with its
	// own chosen item.
	if (sEndingSession)
		return;
	sEndingSession = true;
	BMenu* root = sSessionRoot;
	// The outermost menu closes its submenus first, and vn_Close() takes each closed menu out of
	// sOpenMenus, so the loop comes to an end.
	while (!sOpenMenus.empty())
		sOpenMenus.front()->vn_Close();
	// Cleared before the root is told, so that an item's action or the root itself finds no
	// session open and can start a new one.
	sSessionRoot = nullptr;
	sEndingSession = false;
	if (root == nullptr)
		return;
	if (chosen != nullptr)
		root->vn_Deliver(chosen);
	else
		root->vn_SessionEnded();
}

// A press in a window outside the open menus (and outside the bar or field
// that opened them) closes the session, as a click beside a menu does, and
// does nothing else.
bool
MouseDownHook(BWindow* window, BPoint screenWhere)
{
	if (sSessionRoot == nullptr || vn_gui::MenuWindow::IsMenuWindow(window))
		return false;
	BMenu* root = sSessionRoot;
	// A press on the root itself, such as a menu bar, is left to that view, which decides what to
	// open or close.
	if (root->Window() == window && root->ConvertToScreen(root->Bounds()).Contains(screenWhere))
		return false;
	EndSession(nullptr);
	return true;
}

// Menu windows never take the activation: the keys typed while a session is
// open arrive at the window that keeps it and go on to the newest open menu.
// That window losing the activation (the user went elsewhere) is checked
// once the display has settled.
bool
MenuEventHook(BWindow* window, BMessage* message)
{
	bool isKey = message->what == B_KEY_DOWN;
	uint32 modifiers = uint32(message->GetInt32("modifiers", 0));
	bool isMenuWindow = vn_gui::MenuWindow::IsMenuWindow(window);
	// The byte alone says just that some function key was pressed, so the key code is compared
	// too. With Shift, Command, Control or Option held, the key is not taken here.
	if (isKey && !isMenuWindow && message->GetInt32("key", 0) == B_F10_KEY
	    && message->GetString("bytes", "")[0] == B_FUNCTION_KEY
	    && (modifiers & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
		// F10 opens the window's menu bar, or closes the open menus.
		if (sSessionRoot != nullptr) {
			EndSession(nullptr);
			return true;
		}
		BMenuBar* bar = window->KeyMenuBar();
		// Without a usable bar the key is not consumed and stays with the window.
		if (bar == nullptr || bar->IsHidden() || !bar->IsEnabled())
			return false;
		bar->vn_OpenByKeyboard(0);
		return true;
	}
	if (sSessionRoot == nullptr || sOpenMenus.empty())
		return false;
	if (isKey && (modifiers & B_COMMAND_KEY) != 0) {
		// A shortcut still works: the menus close and the window that owns
		// them takes the key as if none had been open.
		BWindow* owner = isMenuWindow ? sSessionRoot->vn_TargetWindow() : window;
		// The owner had to be looked up before this call, since EndSession() clears sSessionRoot.
		EndSession(nullptr);
		if (!isMenuWindow)
			return false;
		if (owner != nullptr)
			owner->PostMessage(message);
		return true;
	}
	// Keys that are already in a menu window must not be forwarded, or they would be posted to the
	// newest menu once more.
	if (isMenuWindow)
		return false;
	BMenu* newest = sOpenMenus.back();
	BWindow* menuWindow = newest->Window();
	if (menuWindow == nullptr)
		return false;
	if (message->what == B_WINDOW_ACTIVATED) {
		if (!message->GetBool("active", false))
			vn_gui::MenuWindow::CheckActivationLater(newest, true);
		return false;
	}
	if (message->what != B_KEY_DOWN)
		return false;
	// The key counts as consumed only if it could be posted; otherwise the window handles it
	// itself.
	return menuWindow->PostMessage(message, newest) == B_OK;
}

} // namespace

status_t
get_menu_info(menu_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	EnsureMenuInfo();
	*info = sMenuInfo;
	return B_OK;
}

// Affects menus constructed afterwards; existing ones keep their font, which _Init() reads once. A
// font size of zero or less is refused.
status_t
set_menu_info(menu_info* info)
{
	if (info == nullptr || info->font_size <= 0)
		return B_BAD_VALUE;
	// Sets the "filled" flag first; otherwise the next get_menu_info() would overwrite the
	// caller's values with the defaults.
	EnsureMenuInfo();
	sMenuInfo = *info;
	return B_OK;
}

BMenu::BMenu(const char* name, menu_layout layout) :
    BView(BRect(0, 0, 9, 9), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)
{
	_Init(layout);
	fResizeToFit = true;
}

// A matrix menu has a fixed size: the given width and height are what GetPreferredSize() reports,
// whatever items are added.
BMenu::BMenu(const char* name, float width, float height) :
    BView(BRect(0, 0, width, height), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)
{
	_Init(B_ITEMS_IN_MATRIX);
	fMatrixWidth = width;
	fMatrixHeight = height;
	fResizeToFit = false;
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
    bool resizeToFit) :
    BView(frame, name, resizingMode, flags)
{
	// Must come before the assignments below, because _Init() resets the same fields.
	_Init(layout);
	fResizeToFit = resizeToFit;
	fMatrixWidth = frame.Width();
	fMatrixHeight = frame.Height();
}

void
BMenu::_Init(menu_layout layout)
{
	fLayout = layout;
	fSuperitem = nullptr;
	fSelected = nullptr;
	fOpenSubmenu = nullptr;
	fOpenedFrom = nullptr;
	fMenuWindow = nullptr;
	fOwnerWindow = nullptr;
	fMaxContentWidth = 0;
	fMinWidth = 0;
	fMatrixWidth = 0;
	fMatrixHeight = 0;
	fEnabled = true;
	fRadioMode = false;
	fLabelFromMarked = false;
	fTriggersEnabled = true;
	fResizeToFit = true;
	fLayoutValid = false;
	fInWindow = false;
	// Windows tell the menus of presses and keys (F10 opens a bar before
	// any menu was open).
	static bool sHooksInstalled = false;
	if (!sHooksInstalled) {
		sHooksInstalled = true;
		BWindow::vn_SetMouseDownHook(&MouseDownHook);
		BWindow::vn_SetMenuEventHook(&MenuEventHook);
	}

	menu_info info;
	get_menu_info(&info);
	BFont font(be_plain_font);
	font.SetFamilyAndStyle(info.f_family, info.f_style);
	font.SetSize(info.font_size);
	// The base version is enough here: there is no layout yet that BMenu::SetFont() would have to
	// invalidate.
	BView::SetFont(&font);
	SetViewColor(B_TRANSPARENT_COLOR);
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// Deletes the items still in the menu. Submenus and highlight are closed down first, while the
// items they point to still exist.
BMenu::~BMenu()
{
	vn_Close();
	// A menu bar can be the root without having a menu window, so vn_Close() does not always end
	// its session.
	if (sSessionRoot == this) {
		EndSession(nullptr);
		// Still needed when EndSession() returned early because an ending was already under way;
		// the root must not stay behind as a dangling pointer.
		sSessionRoot = nullptr;
	}
	for (BMenuItem* item : fItems) {
		item->fSuper = nullptr;
		delete item;
	}
	fItems.clear();
	// The item that led here may live on and must not keep a pointer to the deleted menu.
	if (fSuperitem != nullptr)
		fSuperitem->fSubmenu = nullptr;
}

// #pragma mark - Items

bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

// Takes the item over on success; on false the caller still has it. An index equal to the count
// appends, and an item that is already in a menu is refused.
bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	if (item == nullptr || item->fSuper != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	_ItemAdded(item);
	return true;
}

bool
BMenu::AddItem(BMenuItem* item, BRect frame)
{
	if (fLayout != B_ITEMS_IN_MATRIX || !AddItem(item))
		return false;
	// The frame lasts, because _Layout() leaves the items of a matrix alone.
	item->fFrame = frame;
	return true;
}

bool
BMenu::AddItem(BMenu* menu)
{
	return AddItem(menu, CountItems());
}

bool
BMenu::AddItem(BMenu* menu, int32 index)
{
	if (menu == nullptr || menu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(menu);
	if (!AddItem(item, index)) {
		// Both links are cut before the item goes, so the refused menu survives and can be added
		// elsewhere.
		menu->fSuperitem = nullptr;
		item->fSubmenu = nullptr;
		delete item;
		return false;
	}
	return true;
}

bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

// An item may arrive already marked. It then counts as newly marked, so in radio mode the item
// marked before loses its mark.
void
BMenu::_ItemAdded(BMenuItem* item)
{
	item->fSuper = this;
	if (item->fMarked)
		vn_ItemMarked(item, true);
	InvalidateLayout();
}

// Runs after the item has left fItems. It drops the remaining references to it (highlight, open
// submenu), and with fSuper cleared the item can be added to a menu again.
void
BMenu::_ItemRemoved(BMenuItem* item)
{
	if (fSelected == item)
		fSelected = nullptr;
	if (item->fSubmenu != nullptr && item->fSubmenu == fOpenSubmenu)
		item->fSubmenu->vn_Close();
	item->fSuper = nullptr;
	item->fSelected = false;
	InvalidateLayout();
}

// Hands the item back to the caller without deleting it.
bool
BMenu::RemoveItem(BMenuItem* item)
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	if (it == fItems.end())
		return false;
	fItems.erase(it);
	_ItemRemoved(item);
	return true;
}

BMenuItem*
BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != nullptr)
		RemoveItem(item);
	return item;
}

// Deletes the item that carried the submenu but not the submenu itself, which is closed and
// unlinked first and then belongs to the caller.
bool
BMenu::RemoveItem(BMenu* menu)
{
	int32 index = IndexOf(menu);
	if (index < 0)
		return false;
	BMenuItem* item = RemoveItem(index);
	menu->vn_Close();
	item->fSubmenu = nullptr;
	menu->fSuperitem = nullptr;
	delete item;
	return true;
}

bool
BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		// The index stays put because the following items move up: index 2 with count 3 removes
		// the former items 2, 3 and 4.
		BMenuItem* item = RemoveItem(index);
		if (deleteItems)
			delete item;
	}
	return true;
}

BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[size_t(index)];
}

BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr ? item->Submenu() : nullptr;
}

int32
BMenu::CountItems() const
{
	return int32(fItems.size());
}

int32
BMenu::IndexOf(BMenuItem* item) const
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	return it == fItems.end() ? -1 : int32(it - fItems.begin());
}

int32
BMenu::IndexOf(BMenu* menu) const
{
	for (size_t i = 0; i < fItems.size(); i++) {
		// The test for NULL keeps a NULL menu from matching the first plain item, whose Submenu()
		// is NULL too.
		if (menu != nullptr && fItems[i]->Submenu() == menu)
			return int32(i);
	}
	return -1;
}

// Searches depth first. An item with a submenu is never a result itself, only what lies below it,
// and an item without a message is passed over whatever Command() returns.
BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		} else if (item->Message() != nullptr && item->Command() == command) {
			return item;
		}
	}
	return nullptr;
}

// Unlike the search by command, this can return an item that has a submenu, and it tests that item
// before descending. Separators do not match.
BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (strcmp(item->Label(), label) == 0 && dynamic_cast<BSeparatorItem*>(item) == nullptr)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

BMenuItem*
BMenu::FindMarked()
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return nullptr;
}

int32
BMenu::FindMarkedIndex()
{
	// With nothing marked this looks for NULL, which AddItem() never lets into the list, so the
	// result is -1.
	return IndexOf(FindMarked());
}

// Goes on after a failure, so the remaining items still get their target; the last error is
// returned. Items inside submenus are not visited here.
status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		if (status != B_OK)
			result = status;
	}
	return result;
}

status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(messenger);
		if (status != B_OK)
			result = status;
	}
	return result;
}

void
BMenu::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	if (!enabled && vn_IsOpen())
		vn_Close();
	Invalidate();
	// The item leading here depends on this menu's state, so it is redrawn in its parent as well.
	if (fSuperitem != nullptr && fSuperitem->Menu() != nullptr)
		fSuperitem->Menu()->_InvalidateItem(fSuperitem);
}

bool
BMenu::IsEnabled() const
{
	if (!fEnabled)
		return false;
	// A submenu is as enabled as the item and menu that lead to it.
	if (fSuperitem != nullptr) {
		if (!fSuperitem->fEnabled)
			return false;
		if (fSuperitem->Menu() != nullptr)
			return fSuperitem->Menu()->IsEnabled();
	}
	return true;
}

void
BMenu::SetRadioMode(bool on)
{
	fRadioMode = on;
	// Label-from-marked needs radio mode.
	if (!on)
		fLabelFromMarked = false;
}

bool
BMenu::IsRadioMode() const
{
	return fRadioMode;
}

// Turns radio mode on as well, but switching the label off leaves radio mode on. The current mark
// is applied at once; later marks arrive through vn_ItemMarked().
void
BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	if (on) {
		fRadioMode = true;
		if (BMenuItem* marked = FindMarked()) {
			if (fSuperitem != nullptr)
				fSuperitem->SetLabel(marked->Label());
		}
	}
}

bool
BMenu::IsLabelFromMarked()
{
	return fLabelFromMarked;
}

// Zero or less means no limit.
void
BMenu::SetMaxContentWidth(float width)
{
	fMaxContentWidth = width;
	InvalidateLayout();
}

float
BMenu::MaxContentWidth() const
{
	return fMaxContentWidth;
}

void
BMenu::SetTriggersEnabled(bool enabled)
{
	fTriggersEnabled = enabled;
}

bool
BMenu::AreTriggersEnabled() const
{
	return fTriggersEnabled;
}

BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}

menu_layout
BMenu::Layout() const
{
	return fLayout;
}

// #pragma mark - Layout and drawing

float
BMenu::vn_ItemHeight() const
{
	font_height height;
	GetFontHeight(&height);
	// Rounded up to whole pixels plus 5 of spacing: ascent 9.3 and descent 2.4 give 12 + 5 = 17.
	return std::ceil(height.ascent + height.descent) + 5;
}

void
BMenu::vn_SetMinWidth(float width)
{
	fMinWidth = width;
	InvalidateLayout();
}

void
BMenu::InvalidateLayout()
{
	// Laid out when next asked, so that adding many items measures each
	// label once, not once for every item added after it.
	fLayoutValid = false;
	Invalidate();
}

// Code that reads an item's fFrame must call this first, since the frames are stale after
// InvalidateLayout(). The cast lets const methods fill them in on demand.
void
BMenu::_EnsureLayout() const
{
	if (!fLayoutValid)
		const_cast<BMenu*>(this)->_Layout();
}

void
BMenu::_Layout()
{
	// Set before measuring, so that a call coming back to _EnsureLayout() from an item does not
	// start another layout.
	fLayoutValid = true;
	if (fLayout == B_ITEMS_IN_MATRIX)
		return;
	if (fLayout == B_ITEMS_IN_ROW) {
		float x = 0;
		float bottom = Bounds().Height();
		for (BMenuItem* item : fItems) {
			float width = std::ceil(item->vn_Width());
			// Frames include their right edge, hence the - 1: widths of 40 and 30 give 0 to 39 and
			// 40 to 69.
			item->fFrame = BRect(x, 0, x + width - 1, bottom);
			x += width;
		}
		return;
	}
	float width = 0;
	for (BMenuItem* item : fItems)
		width = std::max(width, std::ceil(item->vn_Width()));
	if (fMaxContentWidth > 0)
		width = std::min(width, fMaxContentWidth);
	// The lower bounds come after the maximum and win over it: a maximum of 50 still gives 60,
	// while a 200 wide label with a maximum of 150 gives 150.
	width = std::max({ width, 60.0f, fMinWidth - 1 });
	float y = 1;
	float itemHeight = vn_ItemHeight();
	for (BMenuItem* item : fItems) {
		float height = itemHeight;
		if (dynamic_cast<BSeparatorItem*>(item) != nullptr)
			item->GetContentSize(nullptr, &height);
		// With y 1 and height 17 the item covers 1 to 17 and the next one starts at 18, so
		// neighbours neither overlap nor leave a gap.
		item->fFrame = BRect(1, y, width, y + height - 1);
		y += height;
	}
}

// Either pointer may be NULL. Computes the size from the laid out frames and does not resize the
// view.
void
BMenu::GetPreferredSize(float* width, float* height)
{
	_EnsureLayout();
	float w = 0;
	float h = 0;
	if (fLayout == B_ITEMS_IN_MATRIX) {
		w = fMatrixWidth;
		h = fMatrixHeight;
	} else if (fLayout == B_ITEMS_IN_ROW) {
		for (BMenuItem* item : fItems)
			w = std::max(w, item->fFrame.right);
		h = vn_ItemHeight();
	} else {
		w = 60;
		h = 2;
		// Items lie inside a one-pixel border.
		for (BMenuItem* item : fItems) {
			// A rightmost item edge of 60 gives a width of 62, which leaves room for the border on
			// the far side.
			w = std::max(w, item->fFrame.right + 2);
			h = std::max(h, item->fFrame.bottom + 2);
		}
		if (fItems.empty())
			h = vn_ItemHeight();
	}
	if (width != nullptr)
		*width = w;
	if (height != nullptr)
		*height = h;
}

void
BMenu::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void
BMenu::SetFont(const BFont* font, uint32 properties)
{
	BView::SetFont(font, properties);
	InvalidateLayout();
}

void
BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
	InvalidateLayout();
}

void
BMenu::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}

void
BMenu::vn_DrawBackground(BRect updateRect)
{
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	SetHighColor(background);
	FillRect(updateRect);
	if (fLayout != B_ITEMS_IN_ROW) {
		BRect bounds = Bounds();
		vn_gui::ControlLook::DrawEdge(this, bounds, tint_color(background, B_LIGHTEN_2_TINT),
		    tint_color(background, B_DARKEN_3_TINT));
	}
}

void
BMenu::Draw(BRect updateRect)
{
	_EnsureLayout();
	vn_DrawBackground(updateRect);
	for (BMenuItem* item : fItems) {
		if (item->fFrame.Intersects(updateRect))
			item->Draw();
	}
}

void
BMenu::_InvalidateItem(BMenuItem* item)
{
	// Without a window there is nothing to redraw, and skipping the layout keeps marking items
	// cheap while a menu is being built.
	if (Window() != nullptr) {
		_EnsureLayout();
		Invalidate(item->fFrame);
	}
}

// Returns separators and disabled items too; callers do their own checks. NULL between or beside
// the items.
BMenuItem*
BMenu::vn_ItemAt(BPoint point) const
{
	_EnsureLayout();
	for (BMenuItem* item : fItems) {
		if (item->fFrame.Contains(point))
			return item;
	}
	return nullptr;
}

// #pragma mark - Opening, selecting and choosing

bool
BMenu::_Selectable(BMenuItem* item)
{
	// Disabled items count as selectable: they can be highlighted, but vn_Choose() and the opening
	// of submenus refuse them.
	return item != nullptr && dynamic_cast<BSeparatorItem*>(item) == nullptr;
}

BPoint
BMenu::vn_SubmenuLocation(BMenuItem* item)
{
	_EnsureLayout();
	if (fLayout == B_ITEMS_IN_ROW)
		return ConvertToScreen(BPoint(item->fFrame.left, Bounds().bottom + 1));
	// Overlaps this menu's right edge slightly. The item's top minus 1 lines up the rows: for an
	// item at 18 the submenu starts at 17, and its own first item, at y 1, lands on 18.
	return ConvertToScreen(BPoint(Bounds().right - 2, item->fFrame.top - 1));
}

// Moves the highlight to item, or to nothing for NULL or a separator. A submenu open from another
// item is closed even when openSubmenu is false.
void
BMenu::vn_Select(BMenuItem* item, bool openSubmenu)
{
	if (item != nullptr && !_Selectable(item))
		item = nullptr;
	// Going from one submenu straight to another keeps the session open.
	bool switching = openSubmenu && item != nullptr && item->Submenu() != nullptr
	    && item->IsEnabled() && fOpenSubmenu != nullptr && fOpenSubmenu != item->Submenu();
	if (fOpenSubmenu != nullptr && (item == nullptr || fOpenSubmenu != item->Submenu())) {
		// Below a menu bar the old submenu may be the only open menu. Closing it would then end
		// the session before the next one opens.
		sKeepSession = switching;
		fOpenSubmenu->vn_Close();
		sKeepSession = false;
	}
	if (fSelected != item) {
		if (fSelected != nullptr)
			fSelected->Highlight(false);
		fSelected = item;
		if (item != nullptr)
			item->Highlight(true);
	}
	if (!openSubmenu || item == nullptr || item->Submenu() == nullptr || !item->IsEnabled())
		return;
	BMenu* submenu = item->Submenu();
	if (submenu->vn_IsOpen())
		return;
	BMenu* root = vn_Root();
	if (submenu->vn_Open(vn_SubmenuLocation(item), root)) {
		fOpenSubmenu = submenu;
		submenu->fOpenedFrom = this;
	} else if (switching && sOpenMenus.empty() && sSessionRoot != nullptr) {
		// The old submenu was closed with the session kept alive, but its successor did not open;
		// with no menu left, the session must end after all.
		EndSession(nullptr);
	}
}

// Opens the menu in its own window as part of root's session; true if it is open already. A
// session of another root is ended first, so two never overlap. Returns false without a display.
bool
BMenu::vn_Open(BPoint screenWhere, BMenu* root)
{
	if (fMenuWindow != nullptr)
		return true;
	if (sSessionRoot != nullptr && sSessionRoot != root)
		EndSession(nullptr);
	if (!vn_gui::EnsureDisplay())
		return false;
	sSessionRoot = root;
	fSelected = nullptr;
	// Clears the flags directly, since highlights left from an earlier opening need no redraw
	// before the window exists.
	for (BMenuItem* item : fItems)
		item->fSelected = false;
	fMenuWindow = new vn_gui::MenuWindow(this, screenWhere);
	// The newest menu must be at the back: MenuEventHook() sends keys there, and vn_TrackPointer()
	// searches from that end.
	sOpenMenus.push_back(this);
	return true;
}

// Closes submenus before the menu itself. Also works on a menu without its own window, such as a
// bar, where it clears the highlight and the open submenu and then returns.
void
BMenu::vn_Close()
{
	if (fOpenSubmenu != nullptr) {
		BMenu* submenu = fOpenSubmenu;
		// Cleared before the call so that neither menu refers to the other any more if closing
		// leads back here.
		fOpenSubmenu = nullptr;
		submenu->vn_Close();
	}
	if (fSelected != nullptr) {
		fSelected->fSelected = false;
		if (Window() != nullptr) {
			_EnsureLayout();
			Invalidate(fSelected->fFrame);
		}
		fSelected = nullptr;
	}
	if (fOpenedFrom != nullptr) {
		if (fOpenedFrom->fOpenSubmenu == this)
			fOpenedFrom->fOpenSubmenu = nullptr;
		fOpenedFrom = nullptr;
	}
	if (fMenuWindow == nullptr)
		return;
	vn_gui::MenuWindow* window = fMenuWindow;
	// Cleared before Close(), so a nested vn_Close() finds nothing left to close.
	fMenuWindow = nullptr;
	window->Close();
	sOpenMenus.erase(std::remove(sOpenMenus.begin(), sOpenMenus.end(), this), sOpenMenus.end());
	// The last menu going ends the session, unless EndSession() is itself doing the closing or
	// vn_Select() is about to open another menu.
	if (sOpenMenus.empty() && !sEndingSession && !sKeepSession && sSessionRoot != nullptr)
		EndSession(nullptr);
}

void
BMenu::vn_CloseSession()
{
	EndSession(nullptr);
}

BMenu*
BMenu::vn_SessionRoot()
{
	return sSessionRoot;
}

std::vector<BMenu*>
BMenu::vn_OpenMenus()
{
	// A copy, so the caller can walk it while menus open and close.
	return sOpenMenus;
}

// Returns false, with nothing closed or sent, for NULL, an item outside any menu, a disabled item
// or one that leads to a submenu.
bool
BMenu::vn_Choose(BMenuItem* item)
{
	if (item == nullptr || item->Menu() == nullptr || item->Submenu() != nullptr
	    || !item->IsEnabled())
		return false;
	BMenu* root = item->Menu()->vn_Root();
	// With the root's session open, the menus close before the item is delivered; otherwise it is
	// delivered directly.
	if (sSessionRoot == root)
		EndSession(item);
	else
		root->vn_Deliver(item);
	return true;
}

// Takes the pointer in screen coordinates, so one caller can track across all open menus. Returns
// whether the pointer is over one of them, even if no item was hit or chosen.
bool
BMenu::vn_TrackPointer(BPoint screenWhere, bool released)
{
	// Submenus open over their parents: look at the newest first.
	for (auto it = sOpenMenus.rbegin(); it != sOpenMenus.rend(); ++it) {
		BMenu* menu = *it;
		if (menu->Window() == nullptr)
			continue;
		BPoint local = menu->ConvertFromScreen(screenWhere);
		if (!menu->Bounds().Contains(local))
			continue;
		BMenuItem* item = menu->vn_ItemAt(local);
		if (!released) {
			if (item != menu->fSelected)
				menu->vn_Select(item, true);
		} else if (item != nullptr && item->Submenu() == nullptr && item->IsEnabled()) {
			vn_Choose(item);
		}
		// Must leave the loop here: choosing or selecting may have changed sOpenMenus, which
		// invalidates the iterator.
		return true;
	}
	return false;
}

// Follows the superitems, not the session, so it also works while the menus are closed.
BMenu*
BMenu::vn_Root()
{
	BMenu* menu = this;
	while (menu->Supermenu() != nullptr)
		menu = menu->Supermenu();
	return menu;
}

// The owner window set on the root comes first if it still exists, then the window the root sits
// in. A menu window is never returned; the result may be NULL.
BWindow*
BMenu::vn_TargetWindow()
{
	BMenu* root = vn_Root();
	if (root->fOwnerWindow != nullptr && vn_gui::IsWindowAlive(root->fOwnerWindow))
		return root->fOwnerWindow;
	BWindow* window = root->Window();
	if (window != nullptr && !vn_gui::MenuWindow::IsMenuWindow(window))
		return window;
	return nullptr;
}

void
BMenu::vn_Deliver(BMenuItem* item)
{
	// Marked before the message goes out, so the receiver can already see the new mark.
	vn_MarkChosen(item);
	// The item's own status is its sender's business: a gone target is not
	// the menu's failure.
	(void)item->Invoke();
}

// Reached when a session ends with nothing chosen; a plain menu has nothing to do then.
void
BMenu::vn_SessionEnded()
{
}

void
BMenu::vn_MarkChosen(BMenuItem* item)
{
	// The item's own menu decides, not the root: a radio submenu marks its item even below an
	// ordinary bar.
	BMenu* menu = item->Menu();
	if (menu != nullptr && menu->IsRadioMode())
		item->SetMarked(true);
}

void
BMenu::vn_ItemMarked(BMenuItem* item, bool marked)
{
	if (!marked)
		return;
	// Clears the other marks directly in their fields. Unmarking returned above, so a radio menu
	// can end up with no mark, and the superitem then keeps its last label.
	if (fRadioMode) {
		for (BMenuItem* other : fItems) {
			if (other != item && other->fMarked) {
				other->fMarked = false;
				_InvalidateItem(other);
			}
		}
	}
	if (fLabelFromMarked && fSuperitem != nullptr)
		fSuperitem->SetLabel(item->Label());
}

void
BMenu::_MoveSelection(int32 direction)
{
	int32 count = CountItems();
	if (count == 0)
		return;
	int32 index = IndexOf(fSelected);
	// Adding count before the remainder keeps the index from going negative: with 5 items, up from
	// 0 gives 4 and down from 4 gives 0. With no highlight it starts at the near end. The step
	// limit ends the search in a menu of separators only.
	for (int32 step = 0; step < count; step++) {
		if (index < 0)
			index = direction > 0 ? 0 : count - 1;
		else
			index = (index + direction + count) % count;
		if (_Selectable(ItemAt(index))) {
			vn_Select(ItemAt(index), false);
			return;
		}
	}
}

// #pragma mark - Input (in the menu window)

void
BMenu::MouseDown(BPoint where)
{
	BMenuItem* item = vn_ItemAt(where);
	// A press beside the items clears the highlight and closes an open submenu.
	vn_Select(item, true);
}

void
BMenu::MouseUp(BPoint where)
{
	BMenuItem* item = vn_ItemAt(where);
	// Releasing over an item with a submenu leaves that submenu open, so a click can be used to
	// open it.
	if (item == nullptr || item->Submenu() != nullptr || !item->IsEnabled())
		return;
	vn_Choose(item);
}

void
BMenu::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
	// Without a menu window of its own, as in a bar, the highlight does not follow the pointer
	// here.
	if (fMenuWindow == nullptr)
		return;
	if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW) {
		// Keep the item whose submenu is open; forget any other.
		if (fOpenSubmenu == nullptr)
			vn_Select(nullptr, false);
		return;
	}
	BMenuItem* item = vn_ItemAt(where);
	// Skipping the item already highlighted avoids selecting it anew on each small movement.
	if (item != fSelected)
		vn_Select(item, true);
}

void
BMenu::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	switch (bytes[0]) {
		case B_UP_ARROW:
			_MoveSelection(-1);
			break;
		case B_DOWN_ARROW:
			_MoveSelection(1);
			break;
		case B_RIGHT_ARROW:
			if (fSelected != nullptr && fSelected->Submenu() != nullptr) {
				_Enter(fSelected);
			} else if (BMenuBar* bar = dynamic_cast<BMenuBar*>(vn_Root())) {
				// Right of a menu lies the next menu of the bar.
				if (bar->Layout() == B_ITEMS_IN_ROW)
					bar->vn_OpenByKeyboard(1);
			}
			break;
		case B_LEFT_ARROW:
			// Goes back one level, leaving the parent menu open. Directly below a row there is no
			// such level, so the bar's previous menu opens instead.
			if (fOpenedFrom != nullptr && fOpenedFrom->Layout() != B_ITEMS_IN_ROW) {
				vn_Close();
			} else if (BMenuBar* bar = dynamic_cast<BMenuBar*>(vn_Root())) {
				if (bar->Layout() == B_ITEMS_IN_ROW)
					bar->vn_OpenByKeyboard(-1);
			}
			break;
		case B_ENTER:
		case B_SPACE:
			if (fSelected != nullptr && fSelected->Submenu() != nullptr)
				_Enter(fSelected);
			else if (fSelected != nullptr)
				vn_Choose(fSelected);
			break;
		case B_ESCAPE:
			EndSession(nullptr);
			break;
		default:
			if (!_KeyToItem(bytes))
				BView::KeyDown(bytes, numBytes);
			break;
	}
}

void
BMenu::_Enter(BMenuItem* item)
{
	if (item->Submenu() != nullptr) {
		vn_Select(item, true);
		// A freshly opened submenu has no highlight, so moving by one lands on its first
		// selectable item. If the item is disabled nothing opened and fOpenSubmenu is NULL.
		if (fOpenSubmenu != nullptr)
			fOpenSubmenu->_MoveSelection(1);
	} else {
		vn_Choose(item);
	}
}

bool
BMenu::_KeyToItem(const char* bytes)
{
	// A letter goes to the item it triggers, else to the items it starts:
	// one such item is chosen (or its submenu opened), between several the
	// highlight moves on.
	uint8 key = uint8(bytes[0]);
	// Only printable ASCII above the space can match; other keys go back to KeyDown(), which
	// passes them to the base class.
	if (key <= ' ' || key >= 0x7f)
		return false;
	int lower = tolower(key);
	std::vector<BMenuItem*> matches;
	for (BMenuItem* item : fItems) {
		if (_Selectable(item) && item->IsEnabled() && item->Trigger() != 0
		    && tolower(uint8(item->Trigger())) == lower)
			matches.push_back(item);
	}
	if (matches.empty()) {
		for (BMenuItem* item : fItems) {
			const char* label = item->Label();
			if (_Selectable(item) && item->IsEnabled() && label != nullptr
			    && tolower(uint8(label[0])) == lower)
				matches.push_back(item);
		}
	}
	// A printable key without a match is still consumed, so it does not reach BView.
	if (matches.empty())
		return true;
	if (matches.size() == 1) {
		_Enter(matches[0]);
		return true;
	}
	auto current = std::find(matches.begin(), matches.end(), fSelected);
	// Cycles through the matches: of A, B and C, the highlight goes from B to C and from C back to
	// A. If it is on none of them, it starts at A.
	BMenuItem* next = current == matches.end() || current + 1 == matches.end() ? matches.front()
	                                                                           : *(current + 1);
	vn_Select(next, false);
	return true;
}

void
BMenu::vn_SelectItem(BMenuItem* item)
{
	vn_Select(item, false);
}

void
BMenu::vn_MoveSelection(int32 direction)
{
	_MoveSelection(direction);
}
