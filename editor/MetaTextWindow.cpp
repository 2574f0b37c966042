/*
 * Holds one text view and reports edits by comparison: once a command is set, the text is checked
 * after each dispatched message against the copy in fLastText. SetText refreshes that copy as
 * well, so text set by the program is not reported as typing. SetChangeMessage must supply a
 * command other than 0 before anything is sent.
 */
#include "MetaTextWindow.h"

#include <Message.h>
#include <ScrollView.h>
#include <TextView.h>

MetaTextWindow::MetaTextWindow(BRect frame) :
    BWindow(frame, "MetaTextWindow", B_FLOATING_WINDOW_LOOK, B_FLOATING_SUBSET_WINDOW_FEEL,
        B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_H_RESIZABLE),
    fCommand(0)
{
	BRect textFrame = Bounds();
	// Leaves room for the vertical scroll bar, which BScrollView puts beside the text view.
	textFrame.right -= 15;
	BRect textRect = textFrame.OffsetToCopy(0, 0);
	textRect.InsetBy(2, 2);
	fTextView = new BTextView(textFrame, "text_view", textRect, B_FOLLOW_ALL_SIDES,
	    B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	fTextView->SetViewColor(make_color(255, 255, 255));
	BScrollView* scroll
	    = new BScrollView("view", fTextView, B_FOLLOW_ALL_SIDES, 0, false, true, B_FANCY_BORDER);
	AddChild(scroll);
	fTextView->MakeFocus(true);
}

MetaTextWindow::~MetaTextWindow() { }

void
MetaTextWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	BWindow::DispatchMessage(message, target);
	if (fCommand == 0 || fLastText == fTextView->Text())
		return;
	fLastText = fTextView->Text();
	fTarget.SendMessage(fCommand);
}

void
MetaTextWindow::SetText(const char* text)
{
	if (!Lock())
		return;
	fTextView->SetText(text != nullptr ? text : "");
	fLastText = fTextView->Text();
	Unlock();
}

const char*
MetaTextWindow::Text()
{
	return fTextView->Text();
}

void
MetaTextWindow::SetChangeMessage(const BMessenger& target, const uint32& command)
{
	fTarget = target;
	fCommand = command;
}
