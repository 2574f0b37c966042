/*
 * Shows one tip at a time: the string view measures the text, the window takes that size, and then
 * its position is fitted to the screen.
 */
#include "LibTipWin.h"

#include <algorithm>

#include <Screen.h>

#include "LibTipString.h"

LibTipWin::LibTipWin()
    : BWindow(BRect(0, 0, 60, 16), "Tip", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
          B_AVOID_FOCUS | B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE
              | B_NOT_MINIMIZABLE)
{
	fString = new LibTipString(Bounds(), "tip");
	AddChild(fString);
}

LibTipWin::~LibTipWin() { }

void
LibTipWin::ShowTip(const char* text, BPoint where)
{
	BPoint size = fString->SetTip(text);
	ResizeTo(size.x, size.y);
	// With the right edge at 1023, a tip 111 wide asked for at x = 1000 moves to 912. The left and
	// top limits are applied last, so they win for a tip larger than the screen.
	BRect screen = BScreen().Frame();
	where.x = std::max(screen.left, std::min(where.x, screen.right - size.x));
	where.y = std::max(screen.top, std::min(where.y, screen.bottom - size.y));
	MoveTo(where);
	fString->Invalidate();
	// Show and Hide calls nest in BWindow, so Show is called only on a hidden window.
	if (IsHidden())
		Show();
}

void
LibTipWin::HideTip()
{
	fString->SetText("");
	if (!IsHidden())
		Hide();
}

const char*
LibTipWin::TipText() const
{
	return IsHidden() ? "" : fString->Text();
}
