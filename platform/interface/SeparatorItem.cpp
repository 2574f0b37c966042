/*
 * Draws the line that divides groups of menu items and keeps its item permanently disabled. The
 * constructor disables it through the base class, and the public setter ignores later calls.
 */
#include "SeparatorItem.h"

#include <cmath>

#include <InterfaceDefs.h>
#include <Menu.h>

namespace {

const float kSeparatorHeight = 9.0f;

} // namespace

BSeparatorItem::BSeparatorItem() :
    BMenuItem("", nullptr)
{
	// The base version is named outright because this class's own SetEnabled() does nothing.
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() { }

void
BSeparatorItem::SetEnabled(bool)
{
	// A separator is never enabled.
}

void
BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != nullptr)
		*width = 2;
	if (height != nullptr)
		*height = kSeparatorHeight;
}

void
BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == nullptr)
		return;
	BRect frame = Frame();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	if (menu->Layout() == B_ITEMS_IN_ROW) {
		// Two adjoining lines, dark then light, look engraved. A frame from 10 to 21 has its
		// middle at 15.5, so they fall on 15 and 16.
		float x = std::floor((frame.left + frame.right) / 2);
		menu->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
		menu->StrokeLine(BPoint(x, frame.top + 2), BPoint(x, frame.bottom - 2));
		menu->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
		menu->StrokeLine(BPoint(x + 1, frame.top + 2), BPoint(x + 1, frame.bottom - 2));
		return;
	}
	float y = std::floor((frame.top + frame.bottom) / 2);
	menu->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 4, y), BPoint(frame.right - 4, y));
	menu->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 4, y + 1), BPoint(frame.right - 4, y + 1));
}
