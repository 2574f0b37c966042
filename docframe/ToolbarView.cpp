/*
 * Lays out a row of picture buttons with the child list as the only record of them. A new button
 * takes its place from the last child, and lookups by label or command walk the children in order
 * and stop at the first match. Enabling and disabling share the command lookup, so a command
 * without a button is ignored.
 */
#include "ToolbarView.h"

#include <cstring>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "GColor.h"
#include "LibPictureButton.h"

ToolbarView::ToolbarView(BRect frame) :
    BView(frame, kViewName, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

ToolbarView::~ToolbarView() { }

void
ToolbarView::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(lib_nearest_system_color(light_grey_color));
	StrokeLine(bounds.LeftTop(), bounds.RightTop());
	StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
	SetHighColor(lib_nearest_system_color(dark_grey_color));
	// Drawn last, so the bottom left corner pixel ends up dark.
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
}

BControl*
ToolbarView::AddButton(const char* label, const void* offBits, const void* onBits,
    const unsigned long& command, bool gap, const void* disabledBits)
{
	float left = kFirstButton;
	// The pitch counts from the last child's left edge: buttons start at 3, 28 and 53, and a gap
	// before the third moves it to 57. A gap asked for the first button has no effect.
	if (CountChildren() > 0)
		left = ChildAt(CountChildren() - 1)->Frame().left + kButtonPitch + (gap ? kGap : 0);
	LibPictureButton* button = new LibPictureButton(BPoint(left, kFirstButton),
	    (signed char)kButtonSize, (signed char)kButtonSize, label, offBits, onBits,
	    uint32(command), disabledBits);
	AddChild(button);
	return button;
}

void
ToolbarView::SetTip(const char* label, const unsigned long& command, const char* tip)
{
	if (label == nullptr)
		return;
	for (int32 i = 0; i < CountChildren(); i++) {
		LibPictureButton* button = dynamic_cast<LibPictureButton*>(ChildAt(i));
		if (button != nullptr && strcmp(button->Name(), label) == 0) {
			button->AddTip(uint32(command), tip);
			return;
		}
	}
}

void
ToolbarView::Enable(const unsigned long& command)
{
	_SetEnabled(command, true);
}

void
ToolbarView::Disable(const unsigned long& command)
{
	_SetEnabled(command, false);
}

BControl*
ToolbarView::ButtonFor(const unsigned long& command) const
{
	for (int32 i = 0; i < CountChildren(); i++) {
		BControl* control = dynamic_cast<BControl*>(ChildAt(i));
		// A message's what is 32 bits wide, so command is narrowed to match.
		if (control != nullptr && control->Message() != nullptr
		    && control->Message()->what == uint32(command))
			return control;
	}
	return nullptr;
}

void
ToolbarView::_SetEnabled(const unsigned long& command, bool enabled)
{
	if (BControl* button = ButtonFor(command))
		button->SetEnabled(enabled);
}
