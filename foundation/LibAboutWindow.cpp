/*
 * Shows the about view in a fixed-size window fitted to its lines. The view must exist before the
 * window can be sized, and centring comes last because it depends on the final size. Escape posts
 * a quit request, so it reaches QuitRequested and the owner is told.
 */
#include "LibAboutWindow.h"

#include <algorithm>
#include <cmath>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Screen.h>

#include "LibAboutView.h"
#include "LibString.h"

namespace {

LibString
title_for(const char* appName)
{
	LibString title;
	title.Formatted("%s %s", "About", appName != nullptr ? appName : "");
	return title;
}

} // namespace

LibAboutWindow::LibAboutWindow(BLooper* owner, const char* appName, const char* releaseDate) :
    BWindow(BRect(0, 0, 299, kHeight - 1), title_for(appName), B_TITLED_WINDOW,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
    fOwner(owner),
    fView(nullptr)
{
	SetName("AboutWindow");
	fView = new LibAboutView(Bounds(), appName, releaseDate);
	AddChild(fView);
	// The lines decide the width; every line shows whole.
	float width = std::ceil(fView->WidestLine()) + kSideMargin;
	// A frame's height is one less than its pixel rows: lines taking 190 give 189, while shorter
	// ones keep 174.
	float height = std::max(kHeight, fView->LinesHeight()) - 1;
	ResizeTo(width, height);
	CenterOnScreen();
}

LibAboutWindow::~LibAboutWindow() { }

bool
LibAboutWindow::QuitRequested()
{
	if (fOwner != nullptr)
		fOwner->PostMessage(kAboutClosed);
	return true;
}

void
LibAboutWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = nullptr;
		// The second byte is checked too, so a longer key sequence that merely begins with the
		// escape byte passes through.
		if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr
		    && bytes[0] == B_ESCAPE && bytes[1] == '\0') {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
	}
	BWindow::DispatchMessage(message, handler);
}

void
LibAboutWindow::UpdateWorkspace(const long& workspaces)
{
	SetWorkspaces(uint32(workspaces));
}
