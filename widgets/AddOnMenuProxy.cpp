/*
 * Keeps a pop-up menu behind a small button painted by Draw. MouseDown stamps every menu item with
 * its index and a pointer to the proxy, then opens the menu without waiting for a choice. The
 * choice reaches the hosting view as a message, and that view calls ItemChosen, which updates the
 * marks and reports. The marks inside the menu are the only record of the selection: Text and Draw
 * both look it up there.
 */
#include "AddOnMenuProxy.h"

#include "AddOnView.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <View.h>
#include <Window.h>

AddOnMenuProxy::AddOnMenuProxy(const char* name, BRect frame, const uint32& command,
    BView* target, const bool& radioMode, const bool& showLabel, const float& fontSize)
    : AddOnViewProxy(frame)
    , fMenu(new BPopUpMenu(name, radioMode, false, B_ITEMS_IN_COLUMN))
    , fCommand(command)
    , fTarget(target)
    , fRadioMode(radioMode)
    , fShowLabel(showLabel)
    , fPressed(false)
{
	// A size of 0 leaves the menu with its own font.
	if (fontSize != 0) {
		BFont font(be_plain_font);
		font.SetSize(fontSize);
		fMenu->SetFont(&font);
	}
}

AddOnMenuProxy::~AddOnMenuProxy()
{
	delete fMenu;
}

void
AddOnMenuProxy::AddItem(const char* label, const bool& marked, const bool& enabled)
{
	BMenuItem* item = new BMenuItem(label != nullptr ? label : "", nullptr);
	item->SetMarked(marked);
	item->SetEnabled(enabled);
	fMenu->AddItem(item);
}

BMenuItem*
AddOnMenuProxy::RemoveItem(const char* label)
{
	BMenuItem* item = label != nullptr ? fMenu->FindItem(label) : nullptr;
	if (item != nullptr)
		fMenu->RemoveItem(item);
	return item;
}

void
AddOnMenuProxy::SetMarked(const char* label, const bool& marked)
{
	if (BMenuItem* item = label != nullptr ? fMenu->FindItem(label) : nullptr)
		item->SetMarked(marked);
}

void
AddOnMenuProxy::AddSeparatorItem()
{
	fMenu->AddSeparatorItem();
}

void
AddOnMenuProxy::MakeEmpty()
{
	fMenu->RemoveItems(0, fMenu->CountItems(), true);
}

const char*
AddOnMenuProxy::Text() const
{
	// Without radio mode several items can be marked; the first one in menu order wins.
	BMenuItem* item = fMenu->FindMarked();
	return item != nullptr ? item->Label() : "";
}

void
AddOnMenuProxy::Draw(BView* view)
{
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	BRect frame = *this;
	view->PushState();
	if (fPressed) {
		view->SetHighColor(tint_color(panel, B_DARKEN_1_TINT));
		view->FillRect(frame.InsetByCopy(1, 1));
	}
	view->SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
	view->StrokeLine(frame.LeftBottom(), frame.LeftTop());
	view->StrokeLine(frame.LeftTop(), frame.RightTop());
	rgb_color dark = tint_color(panel, B_DARKEN_4_TINT);
	view->SetHighColor(dark);
	view->StrokeLine(frame.RightTop(), frame.RightBottom());
	view->StrokeLine(frame.RightBottom(), frame.LeftBottom());
	view->SetHighColor(tint_color(panel, B_DARKEN_3_TINT));
	// This shadow lies one pixel outside the frame on the right and bottom, which is why later
	// invalidations reach to right + 1 and bottom + 1.
	view->StrokeLine(BPoint(frame.right + 1, frame.top + 2), BPoint(frame.right + 1, frame.bottom + 1));
	view->StrokeLine(BPoint(frame.left + 2, frame.bottom + 1), BPoint(frame.right + 1, frame.bottom + 1));
	view->SetHighColor(dark);
	view->FillTriangle(BPoint(frame.right - 7, frame.bottom - 5),
	    BPoint(frame.right - 3, frame.bottom - 5), BPoint(frame.right - 5, frame.bottom - 3));
	if (fShowLabel) {
		if (BMenuItem* marked = fMenu->FindMarked()) {
			view->SetHighColor(0, 0, 0);
			// The low colour follows the fill behind the text, so that the smoothed glyph edges
			// blend into it.
			view->SetLowColor(fPressed ? tint_color(panel, B_DARKEN_1_TINT) : panel);
			view->DrawString(marked->Label(), BPoint(frame.left + 3, frame.bottom - 1));
		}
	}
	view->PopState();
}

void
AddOnMenuProxy::MouseDown(BView* view, BPoint)
{
	if (view == nullptr)
		return;
	fPressed = true;
	view->Invalidate(*this);
	// Paints the pressed look now, before the menu opens.
	if (view->Window() != nullptr)
		view->Window()->UpdateIfNeeded();

	// The menu runs on its own while the window keeps handling its messages
	// (the keys and clicks that steer the menu arrive through them); the
	// choice comes back to the hosting view, which hands it to ItemChosen.
	for (int32 i = 0; i < fMenu->CountItems(); i++) {
		// Separators count as items too, so index i matches the ItemAt lookup in ItemChosen.
		// Stamping at each click keeps the indices right after items were added or removed; the
		// item owns its message and frees the previous one.
		BMenuItem* item = fMenu->ItemAt(i);
		BMessage* choice = new BMessage(AddOnView::kProxyChoice);
		choice->AddPointer("proxy", this);
		choice->AddInt32("index", i);
		item->SetMessage(choice);
		item->SetTarget(view);
	}
	BPoint at = view->ConvertToScreen(BPoint(left, top + 1));
	// The last argument makes Go return at once, so the lines below run while the menu may still
	// be open.
	fMenu->Go(at, true, false, true);
	fPressed = false;
	view->Invalidate(BRect(left, top, right + 1, bottom + 1));
}

void
AddOnMenuProxy::ItemChosen(BView* view, const int32& index)
{
	BMenuItem* chosen = fMenu->ItemAt(index);
	if (chosen == nullptr || view == nullptr)
		return;
	// In a radio mode menu, marking one item unmarks the others.
	if (fRadioMode)
		chosen->SetMarked(true);
	else
		chosen->SetMarked(!chosen->IsMarked());
	if (fCommand != 0) {
		BMessage message(fCommand);
		message.AddString("item", chosen->Label());
		message.AddBool("marked", chosen->IsMarked());
		// The target runs inside this call, before the redraw below; the window gets a copy in its
		// queue and handles it later.
		if (fTarget != nullptr)
			fTarget->MessageReceived(&message);
		else if (view->Window() != nullptr)
			view->Window()->PostMessage(&message);
	}
	view->Invalidate(BRect(left, top, right + 1, bottom + 1));
}
