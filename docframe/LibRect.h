#pragma once

// Rectangle helpers for layouts computed in code, the button spacing of
// dialog strips, and bringing a window to the front.

#include <Rect.h>
#include <SupportDefs.h>

class BView;
class BWindow;

/// The edges LibLayoutRect can place a rectangle beside.
enum LibRectEdge {
	LIB_EDGE_LEFT = 0,
	LIB_EDGE_TOP,
	LIB_EDGE_RIGHT,
	LIB_EDGE_BOTTOM,
};

/// BRect(x, y, x + width, y + height).
BRect LibRect(const float& x, const float& y, const float& width, const float& height);

/// The rectangle kept on the main screen: a left or top before the screen's
/// becomes the screen's, a right or bottom beyond the screen is set to 5
/// pixels inside it.
BRect LibFitInScreen(BRect rect);

/// From (0, 0): the text's width in the view's font and the font's height, rounded up.
BRect LibGetBoundingRect(const char* text, BView* view);

/// rect (its size kept) placed beside edge of anchor with gap free pixels between,
/// aligned with anchor's left (above, below) or top (left, right).
BRect LibLayoutRect(
    const BRect& anchor, const BRect& rect, const LibRectEdge& edge, const float& gap);

/// (total - count * width) / (count + 1), in integers: the gap before, between
/// and after count buttons of that width in total pixels.
short LibHorzButtonSpacing(const short& count, const short& width, const short& total);

/// For a window (NULL does nothing), under its lock: shows it when hidden
/// and activates it when it is not the front window.
void LibPopWindow(BWindow* window);
