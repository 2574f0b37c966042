/*
 * Formats a count once per change and draws the stored text in the view's current font and colour.
 */
#include "ItemsCounterProxy.h"

#include <cstdio>

#include <View.h>

ItemsCounterProxy::ItemsCounterProxy(BRect frame, BView* view)
    : AddOnViewProxy(frame)
    , fView(view)
{
	SetNumberOfItems(0);
}

ItemsCounterProxy::~ItemsCounterProxy() { }

void
ItemsCounterProxy::SetNumberOfItems(const long& n)
{
	char text[32];
	snprintf(text, sizeof(text), "%ld items", n);
	fText = text;
	if (fView != nullptr)
		fView->Invalidate(*this);
}

void
ItemsCounterProxy::Draw(BView* view)
{
	// A 40 wide text with right at 100 starts at x 60.
	float width = view->StringWidth(fText);
	view->DrawString(fText, BPoint(right - width, bottom));
}
