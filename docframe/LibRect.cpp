/*
 * Computes rectangles and gaps for layouts made in code, and raises windows. The rectangle
 * functions return new values and leave their arguments alone. BRect edges are inclusive pixel
 * positions, so Width() is one less than the number of pixels covered, which explains the extra 1
 * in LibLayoutRect.
 */
#include "LibRect.h"

#include <cmath>

#include <Font.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>

namespace {

/// How far inside the screen's right and bottom an oversized rectangle ends.
const float kScreenInset = 5;

} // namespace

BRect
LibRect(const float& x, const float& y, const float& width, const float& height)
{
	return BRect(x, y, x + width, y + height);
}

BRect
LibFitInScreen(BRect rect)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	if (rect.left < screen.left)
		rect.left = screen.left;
	if (rect.top < screen.top)
		rect.top = screen.top;
	// Edges are adjusted one by one, so the size can change: on a screen whose right is 1023, a
	// right of 1100 becomes 1018, while 1023 itself stays.
	if (rect.right > screen.right)
		rect.right = screen.right - kScreenInset;
	if (rect.bottom > screen.bottom)
		rect.bottom = screen.bottom - kScreenInset;
	return rect;
}

BRect
LibGetBoundingRect(const char* text, BView* view)
{
	if (text == nullptr || view == nullptr)
		return BRect(0, 0, 0, 0);
	BFont font;
	view->GetFont(&font);
	font_height height;
	font.GetHeight(&height);
	// Only the height is rounded up; the width stays fractional.
	return BRect(
	    0, 0, font.StringWidth(text), std::ceil(height.ascent + height.descent + height.leading));
}

BRect
LibLayoutRect(const BRect& anchor, const BRect& rect, const LibRectEdge& edge, const float& gap)
{
	// gap counts the free pixels between the two rectangles.
	BRect placed = rect;
	switch (edge) {
		case LIB_EDGE_LEFT:
			placed.OffsetTo(anchor.left - gap - 1 - rect.Width(), anchor.top);
			break;
		case LIB_EDGE_TOP:
			placed.OffsetTo(anchor.left, anchor.top - gap - 1 - rect.Height());
			break;
		case LIB_EDGE_RIGHT:
			// With anchor.right 99 and a gap of 4, left becomes 104, leaving pixels 100 to 103
			// free.
			placed.OffsetTo(anchor.right + gap + 1, anchor.top);
			break;
		case LIB_EDGE_BOTTOM:
			placed.OffsetTo(anchor.left, anchor.bottom + gap + 1);
			break;
	}
	return placed;
}

short
LibHorzButtonSpacing(const short& count, const short& width, const short& total)
{
	int divisor = int(count) + 1;
	if (divisor == 0)
		return 0;
	// Three buttons of 80 in 300 give (300 - 240) / 4 = 15. Buttons wider than the total give a
	// negative gap.
	return short((int(total) - int(count) * int(width)) / divisor);
}

void
LibPopWindow(BWindow* window)
{
	if (window == nullptr || !window->Lock())
		return;
	if (window->IsHidden())
		window->Show();
	if (!window->IsFront())
		window->Activate();
	window->Unlock();
}
