/*
 * Places and looks after a dialog's buttons. The constructor records the layout; CreateButton()
 * turns an index into a position and adds the button as a child, and the setters find it again by
 * name. The child list is the only record of the buttons, so creation order matters to
 * MakeDefault() and ButtonAt().
 */
#include "ActionView.h"

#include <Button.h>
#include <Font.h>
#include <Message.h>
#include <Window.h>

#include "LibRect.h"

namespace {

// The etched edge: the dark and light greys of the program's colours.
const rgb_color kDarkGrey = { 128, 128, 128, 255 };
const rgb_color kLightGrey = { 240, 240, 240, 255 };

} // namespace

ActionView::ActionView(
    BRect frame, const short& buttons, const orientation& direction, const short& buttonWidth) :
    BView(frame, "action_view", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW),
    fButtons(buttons),
    fOrientation(direction),
    fButtonWidth(buttonWidth)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

ActionView::~ActionView() { }

void
ActionView::Draw(BRect)
{
	BRect bounds = Bounds();
	if (fOrientation == B_VERTICAL) {
		SetHighColor(kDarkGrey);
		StrokeLine(BPoint(bounds.left, bounds.top), BPoint(bounds.left, bounds.bottom));
		SetHighColor(kLightGrey);
		StrokeLine(BPoint(bounds.left + 1, bounds.top), BPoint(bounds.left + 1, bounds.bottom));
	} else {
		SetHighColor(kDarkGrey);
		StrokeLine(BPoint(bounds.left, bounds.top), BPoint(bounds.right, bounds.top));
		SetHighColor(kLightGrey);
		StrokeLine(BPoint(bounds.left, bounds.top + 1), BPoint(bounds.right, bounds.top + 1));
	}
}

// Index counts from 0. In a column, index 2 lies at 35 * 2 + 10 = 80. In a row, with spacing 10
// and width 80, index 1 lies at 10 * 2 + 80 = 100. The spacing comes from the view's current
// width, so a later resize does not move buttons already made.
BButton*
ActionView::CreateButton(
    const short& index, const char* name, const char* label, const unsigned long& command)
{
	float x;
	float y;
	if (fOrientation == B_VERTICAL) {
		x = kButtonInset;
		y = kButtonPitch * index + kButtonInset;
	} else {
		short spacing = LibHorzButtonSpacing(fButtons, fButtonWidth, short(Bounds().Width()));
		x = float(spacing * (index + 1) + index * fButtonWidth);
		y = kButtonInset;
	}
	BButton* button = new BButton(LibRect(x, y, fButtonWidth, kButtonHeight), name, label,
	    new BMessage(uint32(command)), B_FOLLOW_LEFT | B_FOLLOW_TOP);
	BFont font(be_plain_font);
	font.SetSize(kButtonFontSize);
	button->SetFont(&font);
	AddChild(button);
	return button;
}

void
ActionView::SetLabel(const char* name, const char* label)
{
	if (BButton* button = _Button(name))
		button->SetLabel(label);
}

void
ActionView::SetEnabled(const char* name, const bool& enabled)
{
	if (BButton* button = _Button(name))
		button->SetEnabled(enabled);
}

// Last means last created, whatever its index, so call this after all buttons exist.
void
ActionView::MakeDefault()
{
	int32 count = CountChildren();
	if (count == 0)
		return;
	if (BButton* button = dynamic_cast<BButton*>(ChildAt(count - 1)))
		button->MakeDefault(true);
}

BView*
ActionView::ButtonAt(const int& index) const
{
	return ChildAt(index);
}

// Null for an unknown name or a view that is no button; the setters then do nothing.
BButton*
ActionView::_Button(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	return dynamic_cast<BButton*>(FindView(name));
}
