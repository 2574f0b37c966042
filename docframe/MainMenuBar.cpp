/*
 * Builds a window's menu bar step by step and later changes its items by command or label. The Add
 * methods work on a cursor: fCurrentMenu receives items and cascades, fCurrentSubMenu receives
 * cascade items, so the order of calls decides where an item lands. They create items through
 * _AddItem, which gives those in radio menus their label as message data. An optional toolbar
 * takes its buttons and tips through the bar and follows enabling and disabling by command.
 */
#include "MainMenuBar.h"

#include <cstring>
#include <vector>

#include <Handler.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "IconMenu.h"
#include "ToolbarView.h"

namespace {

/// The label field that items of a radio-mode menu carry.
const char* kLabelField = "label";

/// Every item of menu and its sub-menus, depth first.
void
CollectItems(BMenu* menu, std::vector<BMenuItem*>& items)
{
	// An item comes before those of its sub-menu, which fixes which match _SetEnabled treats as
	// the first.
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		items.push_back(item);
		if (item->Submenu() != nullptr)
			CollectItems(item->Submenu(), items);
	}
}

bool
HasCommand(BMenuItem* item, const unsigned long& command)
{
	// Items such as separators carry no message. The cast matches the one in _AddItem, so both
	// sides compare the same 32 bits.
	return item->Message() != nullptr && item->Message()->what == uint32(command);
}

} // namespace

// window must not be null, since its bounds are read at once. The base class starts with the
// height for size 12, which is 18, and the body then resizes to the user's menu font.
MainMenuBar::MainMenuBar(BWindow* window, bool withIconMenu, bool withToolbar) :
    BMenuBar(BRect(0, 0, window->Bounds().Width(), MenuHeightFor(12)), kViewName,
        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true),
    fAppIconMenu(nullptr),
    fToolbar(nullptr),
    fCurrentMenu(nullptr),
    fCurrentSubMenu(nullptr)
{
	ResizeTo(window->Bounds().Width(), MenuHeight());
	if (withIconMenu) {
		fAppIconMenu = new BMenu(kAppIconMenuName, B_ITEMS_IN_COLUMN);
		// The item takes ownership of the menu; fAppIconMenu only refers to it.
		AddItem(new IconMenu(fAppIconMenu));
	}
	if (withToolbar) {
		float top = MenuHeight() + 1;
		fToolbar = new ToolbarView(BRect(0, top, window->Bounds().Width(), top + kToolbarHeight));
		// The toolbar becomes a child of the window, not of this bar, placed just below the menu
		// row.
		window->AddChild(fToolbar);
	}
}

MainMenuBar::~MainMenuBar() { }

BMenu*
MainMenuBar::AddMenu(const char* title, bool radio)
{
	BMenu* menu = new BMenu(title, B_ITEMS_IN_COLUMN);
	menu->SetRadioMode(radio);
	AddItem(menu);
	fCurrentMenu = menu;
	// Without this reset, cascade items added next would land in a sub-menu of the previous menu.
	fCurrentSubMenu = nullptr;
	return menu;
}

BMenu*
MainMenuBar::AddCascadeMenu(const char* title, bool radio)
{
	if (fCurrentMenu == nullptr)
		return nullptr;
	BMenu* menu = new BMenu(title, B_ITEMS_IN_COLUMN);
	menu->SetRadioMode(radio);
	// Needs an earlier AddMenu or MakeAppIconMenuCurrent. A second cascade also hangs under
	// fCurrentMenu, so cascades made this way do not nest.
	fCurrentMenu->AddItem(menu);
	fCurrentSubMenu = menu;
	return menu;
}

BMenuItem*
MainMenuBar::AddMenuItem(const char* label, const unsigned long& command, char shortcut,
    unsigned long modifiers, const BHandler* target)
{
	// A plain item ends the cascade: AddCascadeMenuItem then returns null until AddCascadeMenu is
	// called again.
	fCurrentSubMenu = nullptr;
	if (fCurrentMenu == nullptr)
		return nullptr;
	return _AddItem(fCurrentMenu, label, command, shortcut, modifiers, target);
}

BMenuItem*
MainMenuBar::AddCascadeMenuItem(const char* label, const unsigned long& command, char shortcut,
    unsigned long modifiers, const BHandler* target)
{
	if (fCurrentSubMenu == nullptr)
		return nullptr;
	return _AddItem(fCurrentSubMenu, label, command, shortcut, modifiers, target);
}

// Adds to the given menu without reading or moving the cursor.
BMenuItem*
MainMenuBar::AddChildItem(BMenu* menu, const char* label, const unsigned long& command,
    char shortcut, unsigned long modifiers, const BHandler* target)
{
	if (menu == nullptr)
		return nullptr;
	return _AddItem(menu, label, command, shortcut, modifiers, target);
}

void
MainMenuBar::AddSeparator()
{
	// The separator goes into the current menu even while a cascade is open, and the cascade stays
	// open.
	if (fCurrentMenu != nullptr)
		fCurrentMenu->AddSeparatorItem();
}

void
MainMenuBar::MakeAppIconMenuCurrent()
{
	fCurrentSubMenu = nullptr;
	// Without an icon menu the previous menu stays current, and items added next go there.
	if (fAppIconMenu != nullptr)
		fCurrentMenu = fAppIconMenu;
}

void
MainMenuBar::Enable(const unsigned long& command, const bool& all)
{
	_SetEnabled(command, all, true);
}

void
MainMenuBar::Disable(const unsigned long& command, const bool& all)
{
	_SetEnabled(command, all, false);
}

void
MainMenuBar::Enable(const char* label)
{
	// By label, only the first matching item changes; unlike the versions by command, these leave
	// the toolbar alone.
	if (BMenuItem* item = FindItem(label))
		item->SetEnabled(true);
}

void
MainMenuBar::Disable(const char* label)
{
	if (BMenuItem* item = FindItem(label))
		item->SetEnabled(false);
}

void
MainMenuBar::SetMarked(const unsigned long& command, const bool& on)
{
	// In a radio menu, marking one item unmarks the others.
	if (BMenuItem* item = FindItem(uint32(command)))
		item->SetMarked(on);
}

bool
MainMenuBar::IsMarked(const unsigned long& command)
{
	BMenuItem* item = FindItem(uint32(command));
	return item != nullptr && item->IsMarked();
}

void
MainMenuBar::ToggleMarked(const unsigned long& command)
{
	if (BMenuItem* item = FindItem(uint32(command)))
		item->SetMarked(!item->IsMarked());
}

void
MainMenuBar::SetGroupMarked(const unsigned long& command, const char* label, bool notify)
{
	// Items of a radio group may share one command, so the command only leads to the menu and the
	// label picks the item in it.
	BMenuItem* first = FindItem(uint32(command));
	if (first == nullptr || label == nullptr)
		return;
	BMenu* menu = first->Menu();
	if (menu == nullptr || !menu->IsRadioMode())
		return;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		if (strcmp(item->Label(), label) != 0)
			continue;
		// SetMarked alone sends nothing, so a caller that wants the choice acted on passes notify.
		// The item's message already holds the label that tells the choices apart.
		item->SetMarked(true);
		if (notify && item->Message() != nullptr) {
			// As a choice: to the preferred handler of the item's target looper.
			BLooper* looper = nullptr;
			item->Target(&looper);
			if (looper == nullptr)
				looper = Window();
			if (looper != nullptr)
				looper->PostMessage(item->Message(), looper->PreferredHandler());
		}
		// The first item with the label ends the search; if none has it, the marks stay unchanged.
		return;
	}
}

void
MainMenuBar::GetGroupMarked(const unsigned long& command, LibString& label)
{
	BMenuItem* first = FindItem(uint32(command));
	// On failure, or when nothing is marked, label is left untouched, so a caller can preset a
	// default.
	if (first == nullptr || first->Menu() == nullptr || !first->Menu()->IsRadioMode())
		return;
	if (BMenuItem* marked = first->Menu()->FindMarked())
		label = marked->Label();
}

void
MainMenuBar::AddToolButton(const char* label, const void* offBits, const void* onBits,
    const unsigned long& command, bool gap, const void* disabledBits)
{
	if (fToolbar != nullptr)
		fToolbar->AddButton(label, offBits, onBits, command, gap, disabledBits);
}

void
MainMenuBar::SetToolTip(const char* label, const unsigned long& command, const char* tip)
{
	if (fToolbar != nullptr)
		fToolbar->SetTip(label, command, tip);
}

float
MainMenuBar::MenuHeight() const
{
	menu_info info;
	// Read at each call, so a changed menu font size counts from the next call on.
	get_menu_info(&info);
	return MenuHeightFor(info.font_size);
}

float
MainMenuBar::yHi() const
{
	return MenuHeight() + (fToolbar != nullptr ? kToolbarHeight : 0);
}

float
MainMenuBar::MenuHeightFor(float size)
{
	// Sizes step unevenly: 10 gives 15, 12 gives 18, 14 gives 20 and 16 gives 23. Sizes outside
	// both ranges get 7 added, so 11 also gives 18.
	if (size >= 0 && size <= 10)
		return size + 5;
	if (size >= 12 && size <= 14)
		return size + 6;
	return size + 7;
}

BMenuItem*
MainMenuBar::_AddItem(BMenu* menu, const char* label, const unsigned long& command,
    char shortcut, unsigned long modifiers, const BHandler* target)
{
	BMessage* message = new BMessage(uint32(command));
	// The mode is read when the item is added, so a menu must be in radio mode before it gets its
	// items; AddMenu and AddCascadeMenu see to that.
	if (menu->IsRadioMode())
		message->AddString(kLabelField, label);
	BMenuItem* item = new BMenuItem(label, message, shortcut, uint32(modifiers));
	if (target != nullptr)
		item->SetTarget(const_cast<BHandler*>(target));
	// From here the menu owns the item, and the item owns its message; the returned pointer is for
	// further changes only.
	menu->AddItem(item);
	return item;
}

// Changes the first item with the command and, if all is set, also those with the same command in
// that item's menu. Matches in other menus keep their state.
void
MainMenuBar::_SetEnabled(const unsigned long& command, const bool& all, bool enabled)
{
	std::vector<BMenuItem*> items;
	CollectItems(this, items);
	BMenuItem* first = nullptr;
	for (BMenuItem* item : items) {
		if (!HasCommand(item, command))
			continue;
		if (first == nullptr) {
			first = item;
			item->SetEnabled(enabled);
			if (!all)
				break;
		} else if (item->Menu() == first->Menu()) {
			item->SetEnabled(enabled);
		}
	}
	// Done whether or not an item matched, so a command that exists only as a tool button can be
	// switched too.
	if (fToolbar != nullptr) {
		if (enabled)
			fToolbar->Enable(command);
		else
			fToolbar->Disable(command);
	}
}
