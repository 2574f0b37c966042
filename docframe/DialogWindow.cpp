/*
 * Splits the window once, in the constructor, into a button area and a content view that takes the
 * rest. Both are children of the window, which deletes them with itself.
 */
#include "DialogWindow.h"

#include <View.h>

#include "ActionView.h"

DialogWindow::DialogWindow(BRect frame, const char* name, const short& buttons,
    const short& buttonWidth, const orientation& direction) :
    LibWindow(frame, name, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
        B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_RESIZABLE),
    fView(nullptr),
    fActionView(nullptr)
{
	BRect bounds = Bounds();
	BRect actionFrame;
	BRect contentFrame = bounds;
	if (direction == B_VERTICAL) {
		// With a button width of 80 the column is 100 wide; the content ends one pixel before it
		// because both edges of a rectangle belong to it.
		actionFrame.Set(
		    bounds.right - (buttonWidth + kColumnExtra), bounds.top, bounds.right, bounds.bottom);
		contentFrame.right = actionFrame.left - 1;
	} else {
		actionFrame.Set(bounds.left, bounds.bottom - kStripHeight, bounds.right, bounds.bottom);
		contentFrame.bottom = actionFrame.top - 1;
	}

	fView = new BView(contentFrame, "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(fView);
	fActionView = new ActionView(actionFrame, buttons, direction, buttonWidth);
	AddChild(fActionView);
}

DialogWindow::~DialogWindow() { }
