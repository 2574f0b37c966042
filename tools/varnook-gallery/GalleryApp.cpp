/*
 * Opens the gallery's windows and keeps at most one widgets window and one document window. Each
 * is remembered by a BMessenger rather than a pointer, since a window deletes itself when it
 * closes; a request activates the one still there or makes a new one. Requests arrive as messages,
 * which the tip manager gets to see first.
 */
#include "GalleryApp.h"

#include <Message.h>
#include <Window.h>

#include "DocumentWindow.h"
#include "GalleryWindow.h"
#include "WidgetsWindow.h"

GalleryApp::GalleryApp(FILE* output, bool openTable)
    : BApplication("application/x-vnd.Quendel.Gallery")
    , fOutput(output)
    , fOpenTable(openTable)
{
}

GalleryApp::~GalleryApp() { }

void
GalleryApp::ReadyToRun()
{
	_ShowWidgets();
	// The gallery comes last, so that it is the active window.
	GalleryWindow* gallery = new GalleryWindow(fOutput);
	gallery->Show();
	if (fOpenTable)
		gallery->PostMessage(GalleryWindow::kOpenTable);
}

void
GalleryApp::_ShowWidgets()
{
	BLooper* looper = nullptr;
	fWidgets.Target(&looper);
	BWindow* window = fWidgets.IsValid() ? dynamic_cast<BWindow*>(looper) : nullptr;
	// The window can close after the messenger was checked; Lock then fails and a new window is
	// made below.
	if (window != nullptr && window->Lock()) {
		window->Activate(true);
		window->Unlock();
		return;
	}
	WidgetsWindow* widgets = new WidgetsWindow(fOutput);
	fWidgets = BMessenger(widgets);
	widgets->Show();
}

void
GalleryApp::_ShowDocument()
{
	BLooper* looper = nullptr;
	fDocument.Target(&looper);
	BWindow* window = fDocument.IsValid() ? dynamic_cast<BWindow*>(looper) : nullptr;
	if (window != nullptr && window->Lock()) {
		window->Activate(true);
		window->Unlock();
		return;
	}
	DocumentWindow* document = new DocumentWindow(fOutput);
	fDocument = BMessenger(document);
	document->Show();
}

void
GalleryApp::MessageReceived(BMessage* message)
{
	if (fTips.HandleTip(message))
		return;
	if (message->what == kShowWidgets) {
		_ShowWidgets();
		return;
	}
	if (message->what == kShowDocument) {
		_ShowDocument();
		return;
	}
	BApplication::MessageReceived(message);
}
