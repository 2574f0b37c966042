#include "LibAboutWindow.h"

#include <algorithm>
#include <cmath>

#include <Looper.h>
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
LibAboutWindow::UpdateWorkspace(const long& workspaces)
{
	SetWorkspaces(uint32(workspaces));
}
