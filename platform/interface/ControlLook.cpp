/*
 * Turns the system panel colour into the shades, bevels, grooves, labels and focus marks of a
 * control. Colours are looked up again on each call, so a change of the system palette shows at
 * the next redraw. The bevel is built from two nested edges, and the line arrays carry their own
 * colours. The methods that draw through the high colour save it first and put it back.
 */
#include "ControlLook.h"

#include <cmath>

#include <InterfaceDefs.h>
#include <View.h>

namespace vn_gui {

rgb_color
ControlLook::Panel()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}

rgb_color
ControlLook::Light()
{
	return make_color(255, 255, 255);
}

rgb_color
ControlLook::Shadow()
{
	return tint_color(Panel(), B_DARKEN_2_TINT);
}

rgb_color
ControlLook::DarkShadow()
{
	return tint_color(Panel(), B_DARKEN_4_TINT);
}

rgb_color
ControlLook::Text(bool enabled)
{
	if (enabled)
		return ui_color(B_CONTROL_TEXT_COLOR);
	return tint_color(Panel(), B_DISABLED_LABEL_TINT);
}

rgb_color
ControlLook::Pressed()
{
	return tint_color(Panel(), B_DARKEN_1_TINT);
}

void
ControlLook::DrawEdge(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	if (!rect.IsValid())
		return;
	view->BeginLineArray(4);
	view->AddLine(rect.LeftBottom(), rect.LeftTop(), topLeft);
	view->AddLine(rect.LeftTop(), rect.RightTop(), topLeft);
	// Starts one pixel down, as the bottom line ends one pixel in, so the two shared corners keep
	// the topLeft colour. For (0,0,9,9) this line runs from (9,1) to (9,9).
	view->AddLine(BPoint(rect.right, rect.top + 1), rect.RightBottom(), bottomRight);
	view->AddLine(rect.RightBottom(), BPoint(rect.left + 1, rect.bottom), bottomRight);
	view->EndLineArray();
}

BRect
ControlLook::DrawBevel(BView* view, BRect rect, bool sunken)
{
	if (sunken) {
		DrawEdge(view, rect, Shadow(), Light());
		rect.InsetBy(1, 1);
		DrawEdge(view, rect, DarkShadow(), Panel());
	} else {
		DrawEdge(view, rect, Light(), DarkShadow());
		rect.InsetBy(1, 1);
		DrawEdge(view, rect, Panel(), Shadow());
	}
	// The result lies two pixels inside on each side: (0,0,19,19) gives (2,2,17,17). A very small
	// rect comes back invalid, so callers must expect that.
	rect.InsetBy(1, 1);
	return rect;
}

void
ControlLook::DrawGroove(BView* view, BRect rect)
{
	// Both rectangles below are one pixel smaller than rect, so anything narrower would turn them
	// inside out.
	if (rect.Width() < 1 || rect.Height() < 1)
		return;
	BRect outer(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
	BRect inner(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
	rgb_color shadow = Shadow();
	rgb_color light = Light();
	view->BeginLineArray(8);
	// The light rectangle first, offset by one, then the dark one over it,
	// so that the groove reads as cut into the panel.
	view->AddLine(inner.LeftTop(), inner.RightTop(), light);
	view->AddLine(inner.RightTop(), inner.RightBottom(), light);
	view->AddLine(inner.RightBottom(), inner.LeftBottom(), light);
	view->AddLine(inner.LeftBottom(), inner.LeftTop(), light);
	view->AddLine(outer.LeftTop(), outer.RightTop(), shadow);
	view->AddLine(outer.RightTop(), outer.RightBottom(), shadow);
	view->AddLine(outer.RightBottom(), outer.LeftBottom(), shadow);
	view->AddLine(outer.LeftBottom(), outer.LeftTop(), shadow);
	view->EndLineArray();
}

void
ControlLook::DrawFocusRect(BView* view, BRect rect)
{
	rgb_color saved = view->HighColor();
	view->SetHighColor(keyboard_navigation_color());
	view->StrokeRect(rect);
	view->SetHighColor(saved);
}

void
ControlLook::DrawFocusLine(BView* view, float left, float right, float y)
{
	view->BeginLineArray(2);
	view->AddLine(BPoint(left, y), BPoint(right, y), keyboard_navigation_color());
	view->AddLine(BPoint(left, y + 1), BPoint(right, y + 1), Light());
	view->EndLineArray();
}

float
ControlLook::LineHeight(BView* view)
{
	font_height fh;
	view->GetFontHeight(&fh);
	// Each part is rounded up by itself: 9.2 and 2.3 give 13, not 12.
	return std::ceil(fh.ascent) + std::ceil(fh.descent);
}

float
ControlLook::CenteredBaseline(BView* view, BRect rect)
{
	font_height fh;
	view->GetFontHeight(&fh);
	float ascent = std::ceil(fh.ascent);
	float descent = std::ceil(fh.descent);
	// With rect from 0 to 19, ascent 10 and descent 3 this is 13 + 1 = 14, so the text covers 4 to
	// 17.
	return std::floor((rect.top + rect.bottom + ascent - descent) / 2) + 1;
}

void
ControlLook::DrawLabel(BView* view, const char* text, BPoint where, bool enabled)
{
	if (text == nullptr || text[0] == '\0')
		return;
	rgb_color saved = view->HighColor();
	view->SetHighColor(Text(enabled));
	view->DrawString(text, where);
	view->SetHighColor(saved);
}

void
ControlLook::AdoptParentColors(BView* view)
{
	rgb_color current = view->ViewColor();
	if (current == make_color(255, 255, 255)) {
		rgb_color color = Panel();
		BView* parent = view->Parent();
		if (parent != nullptr && parent->ViewColor() != B_TRANSPARENT_COLOR)
			color = parent->ViewColor();
		view->SetViewColor(color);
		current = color;
	}
	// Transparent is no real colour to draw text against, so the low colour then stays as it was.
	if (current != B_TRANSPARENT_COLOR)
		view->SetLowColor(current);
}

} // namespace vn_gui
