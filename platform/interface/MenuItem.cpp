/*
 * Keeps the state of one menu row, measures and draws it, and delivers its message. Setters store
 * the new value and then tell the holding menu, fSuper: a label or shortcut change alters the
 * width and invalidates the layout, while other changes just redraw the row. The menu supplies the
 * font, the layout and the view that is drawn into, so fSuper is tested before use, as it is null
 * for an item outside a menu. The frame is valid only after the menu's layout has run, which is
 * why the geometry getters ask for it first.
 */
#include "MenuItem.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <Message.h>
#include <Window.h>

namespace {

// Column geometry: the mark sits in the left margin, the shortcut and the
// submenu arrow at the right.
const float kColumnLeftMargin = 20.0f;
const float kColumnRightMargin = 10.0f;
const float kShortcutGap = 24.0f;
const float kArrowWidth = 14.0f;
const float kRowPadding = 8.0f;

// Builds the text shown for a shortcut: 's' with B_SHIFT_KEY gives "Shift+Ctrl+S". "Ctrl+" needs
// no test, because a shortcut's modifiers are stored with B_COMMAND_KEY added.
std::string
ShortcutText(char shortcut, uint32 modifiers)
{
	std::string text;
	if ((modifiers & B_CONTROL_KEY) != 0)
		text += "Super+";
	if ((modifiers & B_OPTION_KEY) != 0)
		text += "Alt+";
	if ((modifiers & B_SHIFT_KEY) != 0)
		text += "Shift+";
	text += "Ctrl+";
	// The cast keeps a negative char out of toupper(), whose behaviour is undefined for such
	// values.
	text += char(toupper(uint8(shortcut)));
	return text;
}

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers) :
    BInvoker(message, nullptr),
    fLabel(label != nullptr ? label : ""),
    fSubmenu(nullptr),
    fSuper(nullptr),
    fFrame(),
    fShortcut(shortcut),
    fModifiers(shortcut != 0 ? (modifiers | B_COMMAND_KEY) : 0),
    fTrigger(0),
    fMarked(false),
    fEnabled(true),
    fSelected(false)
{
}

// The label is a copy of the submenu's name taken now, so renaming the submenu later does not
// change it.
BMenuItem::BMenuItem(BMenu* submenu, BMessage* message) :
    BInvoker(message, nullptr),
    fLabel(submenu != nullptr && submenu->Name() != nullptr ? submenu->Name() : ""),
    fSubmenu(submenu),
    fSuper(nullptr),
    fFrame(),
    fShortcut(0),
    fModifiers(0),
    fTrigger(0),
    fMarked(false),
    fEnabled(true),
    fSelected(false)
{
	if (fSubmenu != nullptr)
		fSubmenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
	// The item leaves its menu first, so the menu does not keep a pointer to a deleted item.
	if (fSuper != nullptr)
		fSuper->RemoveItem(this);
	if (fSubmenu != nullptr) {
		// An open submenu is closed before deletion, and its link back is cleared so that its
		// destructor cannot reach this half-destroyed item.
		fSubmenu->vn_Close();
		fSubmenu->fSuperitem = nullptr;
		delete fSubmenu;
	}
}

void
BMenuItem::SetLabel(const char* label)
{
	std::string text = label != nullptr ? label : "";
	// An unchanged label returns early and saves a new layout; null counts as an empty label.
	if (text == fLabel)
		return;
	fLabel = text;
	if (fSuper != nullptr)
		fSuper->InvalidateLayout();
}

const char*
BMenuItem::Label() const
{
	return fLabel.c_str();
}

void
BMenuItem::SetEnabled(bool enabled)
{
	// Forwarded before the early return, since the submenu may have been switched on its own. With
	// fEnabled already true and the submenu disabled, returning first would leave IsEnabled()
	// false.
	if (fSubmenu != nullptr)
		fSubmenu->SetEnabled(enabled);
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	if (fSuper != nullptr)
		fSuper->_InvalidateItem(this);
}

bool
BMenuItem::IsEnabled() const
{
	if (fSubmenu != nullptr && !fSubmenu->IsEnabled())
		return false;
	if (!fEnabled)
		return false;
	return fSuper == nullptr || fSuper->IsEnabled();
}

void
BMenuItem::SetMarked(bool marked)
{
	if (fMarked == marked)
		return;
	// Stored before the menu is told, so a menu that asks back sees the new state, and a repeated
	// call with the same value ends at the test above.
	fMarked = marked;
	if (fSuper != nullptr) {
		fSuper->vn_ItemMarked(this, marked);
		fSuper->_InvalidateItem(this);
	}
}

bool
BMenuItem::IsMarked() const
{
	return fMarked;
}

void
BMenuItem::SetTrigger(char trigger)
{
	fTrigger = trigger;
	if (fSuper != nullptr)
		fSuper->_InvalidateItem(this);
}

char
BMenuItem::Trigger() const
{
	return fTrigger;
}

void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	// Without a shortcut the modifiers are dropped, as in the constructor.
	fModifiers = shortcut != 0 ? (modifiers | B_COMMAND_KEY) : 0;
	if (fSuper != nullptr)
		fSuper->InvalidateLayout();
}

char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu*
BMenuItem::Menu() const
{
	return fSuper;
}

BRect
BMenuItem::Frame() const
{
	// After an invalidated layout fFrame still holds the old rectangle until this call.
	if (fSuper != nullptr)
		fSuper->_EnsureLayout();
	return fFrame;
}

status_t
BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_NOT_ALLOWED;
	// A message passed in takes precedence over the item's own.
	BMessage* source = message != nullptr ? message : Message();
	if (source == nullptr)
		return B_BAD_VALUE;
	// Sending a copy keeps "index" out of the stored message, where it would go stale once items
	// are moved. An "index" already present is kept.
	BMessage copy(*source);
	if (!copy.HasInt32("index") && fSuper != nullptr)
		copy.AddInt32("index", fSuper->IndexOf(this));
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	// No target of its own: the window of the menu (bar, field or pop-up owner).
	BWindow* window = fSuper != nullptr ? fSuper->vn_TargetWindow() : nullptr;
	if (window == nullptr)
		return B_BAD_PORT_ID;
	// The window is the target for this one send only. Clearing it afterwards makes the next call
	// look the window up again, which matters if the menu has moved to another one.
	SetTarget(window);
	status_t status = BInvoker::Invoke(&copy);
	SetTarget(BMessenger());
	return status;
}

void
BMenuItem::GetContentSize(float* width, float* height)
{
	float w = 0;
	float h = 0;
	if (fSuper != nullptr) {
		w = fSuper->StringWidth(fLabel.c_str());
		h = vn_gui::ControlLook::LineHeight(fSuper);
	}
	if (width != nullptr)
		*width = w;
	if (height != nullptr)
		*height = h;
}

float
BMenuItem::vn_Width()
{
	float width = 0;
	GetContentSize(&width, nullptr);
	if (fSuper != nullptr && fSuper->Layout() == B_ITEMS_IN_ROW)
		return width + 2 * kRowPadding;
	// A label 50 wide with a shortcut text 40 wide needs 50 + 20 + 10 + 24 + 40 = 144; a submenu
	// arrow adds 14.
	width += kColumnLeftMargin + kColumnRightMargin;
	if (fShortcut != 0 && fSuper != nullptr)
		width += kShortcutGap + fSuper->StringWidth(ShortcutText(fShortcut, fModifiers).c_str());
	if (fSubmenu != nullptr)
		width += kArrowWidth;
	return width;
}

BPoint
BMenuItem::ContentLocation() const
{
	if (fSuper != nullptr)
		fSuper->_EnsureLayout();
	if (fSuper != nullptr && fSuper->Layout() == B_ITEMS_IN_ROW)
		return BPoint(fFrame.left + kRowPadding, fFrame.top);
	return BPoint(fFrame.left + kColumnLeftMargin, fFrame.top);
}

void
BMenuItem::Highlight(bool highlighted)
{
	fSelected = highlighted;
	if (fSuper != nullptr)
		fSuper->_InvalidateItem(this);
}

bool
BMenuItem::IsSelected() const
{
	return fSelected;
}

void
BMenuItem::DrawContent()
{
	if (fSuper == nullptr)
		return;
	BPoint where = ContentLocation();
	float baseline = vn_gui::ControlLook::CenteredBaseline(fSuper, fFrame);
	fSuper->DrawString(fLabel.c_str(), BPoint(where.x, baseline));
	if (fTrigger != 0 && fSuper->AreTriggersEnabled()) {
		// Underline the first occurrence of the trigger character.
		const char* found = nullptr;
		for (const char* c = fLabel.c_str(); *c != '\0'; c++) {
			if (tolower(uint8(*c)) == tolower(uint8(fTrigger))) {
				found = c;
				break;
			}
		}
		if (found != nullptr) {
			// For "Save As" with trigger 'a' the match is at offset 1, so the line starts after
			// the width of "S" and ends one unit short of the end of "a".
			float left
			    = where.x + fSuper->StringWidth(fLabel.c_str(), int32(found - fLabel.c_str()));
			float right = left + fSuper->StringWidth(found, 1) - 1;
			fSuper->StrokeLine(BPoint(left, baseline + 2), BPoint(right, baseline + 2));
		}
	}
}

void
BMenuItem::Draw()
{
	if (fSuper == nullptr)
		return;
	BMenu* menu = fSuper;
	bool enabled = IsEnabled();
	// A disabled item is not highlighted unless it has a submenu.
	bool highlighted = fSelected && (enabled || fSubmenu != nullptr);
	rgb_color background = highlighted ? ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)
	                                   : ui_color(B_MENU_BACKGROUND_COLOR);
	menu->SetLowColor(background);
	if (highlighted) {
		menu->SetHighColor(background);
		menu->FillRect(fFrame);
	}
	rgb_color text = highlighted ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR)
	                             : ui_color(B_MENU_ITEM_TEXT_COLOR);
	// Tinting the background in use keeps disabled text related to it in both the plain and the
	// highlighted state.
	if (!enabled)
		text = tint_color(background, B_DISABLED_LABEL_TINT);
	menu->SetHighColor(text);
	DrawContent();

	if (menu->Layout() == B_ITEMS_IN_ROW)
		return;
	float middle = std::floor((fFrame.top + fFrame.bottom) / 2);
	if (fMarked) {
		// A check mark in the left margin.
		BPoint a(fFrame.left + 6, middle);
		BPoint b(fFrame.left + 9, middle + 3);
		BPoint c(fFrame.left + 14, middle - 3);
		menu->SetPenSize(2);
		menu->StrokeLine(a, b);
		menu->StrokeLine(b, c);
		// The pen belongs to the menu's view, so it is set back for whatever is drawn next.
		menu->SetPenSize(1);
	}
	// With the frame's right edge at 200, the arrow's tip is at 190 and a shortcut beside it ends
	// at 176; without an arrow the shortcut ends at 190.
	float right = fFrame.right - kColumnRightMargin;
	if (fSubmenu != nullptr) {
		// The arrow that shows the item opens a submenu.
		menu->FillTriangle(
		    BPoint(right - 4, middle - 4), BPoint(right - 4, middle + 4), BPoint(right, middle));
		right -= kArrowWidth;
	}
	if (fShortcut != 0) {
		std::string shortcut = ShortcutText(fShortcut, fModifiers);
		float width = menu->StringWidth(shortcut.c_str());
		float baseline = vn_gui::ControlLook::CenteredBaseline(menu, fFrame);
		menu->DrawString(shortcut.c_str(), BPoint(right - width, baseline));
	}
}
