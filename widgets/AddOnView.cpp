/*
 * Hosts the proxies in one real view and routes events to them. Draw and MouseDown choose proxies
 * by their rectangles, while a menu choice finds its proxy through the pointer carried in the
 * message.
 */
#include "AddOnView.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include "AddOnMenuProxy.h"

AddOnView::AddOnView(BRect frame, const char* name, uint32 resizingMode, bool drawFrame)
    : BView(frame, name, resizingMode, B_WILL_DRAW)
    , fDrawFrame(drawFrame)
{
	// Proxies draw with this view's font unless they set their own.
	SetFontSize(10);
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}

AddOnView::~AddOnView() { }

void
AddOnView::AddProxy(AddOnViewProxy* proxy)
{
	if (proxy == nullptr)
		return;
	fProxies.Insert(proxy);
	Invalidate(*proxy);
}

void
AddOnView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	if (fDrawFrame) {
		SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT));
		StrokeRect(bounds);
		bounds.InsetBy(1, 1);
		SetHighColor(255, 255, 255);
		StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
	}
	// Black is the starting colour for proxies that set none, such as the items counter.
	SetHighColor(0, 0, 0);
	for (AddOnViewProxy* proxy = fProxies.First(); proxy != nullptr; proxy = fProxies.Next()) {
		if (proxy->Intersects(updateRect))
			proxy->Draw(this);
	}
}

void
AddOnView::MouseDown(BPoint where)
{
	for (AddOnViewProxy* proxy = fProxies.First(); proxy != nullptr; proxy = fProxies.Next()) {
		if (proxy->Contains(where)) {
			proxy->MouseDown(this, where);
			return;
		}
	}
}

void
AddOnView::MessageReceived(BMessage* message)
{
	if (message->what != kProxyChoice) {
		BView::MessageReceived(message);
		return;
	}
	void* pointer = nullptr;
	int32 index = -1;
	if (message->FindPointer("proxy", &pointer) != B_OK
	    || message->FindInt32("index", &index) != B_OK)
		return;
	for (AddOnViewProxy* proxy = fProxies.First(); proxy != nullptr; proxy = fProxies.Next()) {
		// The pointer is only compared, not followed, until it matches a proxy in the list: the
		// proxy may have gone while its menu was open.
		if (proxy == pointer) {
			if (AddOnMenuProxy* menu = dynamic_cast<AddOnMenuProxy*>(proxy))
				menu->ItemChosen(this, index);
			return;
		}
	}
}
