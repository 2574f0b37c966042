/*
 * Text view that opens its address on a completed click. MouseDown follows the button itself until
 * it is released or the pointer leaves, and _Show puts each stage's colour on screen.
 */
#include "WebLinkStringView.h"

#include <OS.h>
#include <Window.h>

#include "LibWebLink.h"

const rgb_color WebLinkStringView::kLinkColor = { 0, 0, 255, 255 };
const rgb_color WebLinkStringView::kPressedColor = { 255, 0, 0, 255 };
const rgb_color WebLinkStringView::kVisitedColor = { 255, 0, 255, 255 };

WebLinkStringView::WebLinkStringView(BRect frame, const char* name, const char* text,
    const char* address, uint32 resizingMode, uint32 flags) :
    BStringView(frame, name, text, resizingMode, flags),
    fAddress(address)
{
	SetHighColor(kLinkColor);
}

WebLinkStringView::~WebLinkStringView() { }

void
WebLinkStringView::SetAddress(const char* address)
{
	fAddress = address;
}

void
WebLinkStringView::MouseDown(BPoint)
{
	_Show(kPressedColor);
	BPoint where;
	uint32 buttons = 0;
	GetMouse(&where, &buttons);
	bool inside = Bounds().Contains(where);
	while (buttons != 0 && inside) {
		snooze(kPollInterval);
		GetMouse(&where, &buttons);
		inside = Bounds().Contains(where);
	}
	if (inside) {
		_Show(kVisitedColor);
		WebLinkTo(fAddress);
	} else {
		_Show(kLinkColor);
	}
}

void
WebLinkStringView::_Show(const rgb_color& color)
{
	SetHighColor(color);
	Invalidate();
	// MouseDown keeps the window's thread busy while it polls, so the redraw is forced here;
	// otherwise the pressed colour could wait until the loop had ended.
	if (Window() != nullptr)
		Window()->UpdateIfNeeded();
}
