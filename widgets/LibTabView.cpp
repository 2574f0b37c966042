/*
 * Tells the window about a tab selection by message before the base class carries it out.
 */
#include "LibTabView.h"

#include <Message.h>
#include <Window.h>

LibTabView::LibTabView(BRect frame, const char* name, button_width width, uint32 resizingMode)
    : BTabView(frame, name, width, resizingMode,
          B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE)
    , fTabCommand(0)
{
}

LibTabView::~LibTabView() { }

void
LibTabView::SetTabSelection(const uint32& command)
{
	fTabCommand = command;
}

void
LibTabView::Select(int32 index)
{
	// The message is only queued here, so with the window locked by the caller its handler runs
	// after the selection below is done.
	if (fTabCommand != 0 && Window() != nullptr) {
		BMessage message(fTabCommand);
		message.AddInt32("tab", index);
		Window()->PostMessage(&message);
	}
	BTabView::Select(index);
}

void
LibTabView::FrameResized(float width, float height)
{
	BTabView::FrameResized(width, height);
	Invalidate();
}
