#pragma once

// GalleryWindow: one window holding one of every control of the interface
// kit at fixed pixel positions, each view named after its class ("button",
// "checkbox", "textcontrol", "outline", ...). It runs on its own looper like
// every window. Every message its controls send is reported as one line
// ("checkbox value=1", "menu Quit") to the output stream it was given and
// kept in Log(), so that a test inside the program or outside it can see
// that input arrived. "Dialog…" opens a DialogWindow whose two buttons
// report back here; "Alert…" shows an information alert.

#include <cstdio>
#include <string>
#include <vector>

#include <Messenger.h>

#include "LibWindow.h"

class BOutlineListView;
class BListView;
class BStatusBar;
class BTextView;
class DialogWindow;
class LibFilePanel;

class GalleryWindow : public LibWindow {
public:
	/// The commands the controls and menus send to the window.
	static const uint32 kAdvance = 'gadv';
	static const uint32 kCheckBox = 'gchk';
	static const uint32 kRadio = 'grad';
	static const uint32 kTextControl = 'gtxt';
	static const uint32 kMenuFieldItem = 'gmfi';
	static const uint32 kPictureButton = 'gpic';
	static const uint32 kListSelection = 'glst';
	static const uint32 kOutlineSelection = 'gout';
	static const uint32 kOpenDialog = 'gdlg';
	static const uint32 kShowAlert = 'galr';
	static const uint32 kDialogCancel = 'gdcn';
	static const uint32 kDialogOk = 'gdok';
	static const uint32 kOpenFile = 'gopn';
	static const uint32 kOpenRefs = 'gref';
	static const uint32 kQuit = 'gqut';
	static const uint32 kClearText = 'gclr';
	static const uint32 kResetProgress = 'grst';
	static const uint32 kOpenTable = 'gtbl';

	/// Title of the gallery window and of its dialog.
	static constexpr const char* kTitle = "Varnook Gallery";
	static constexpr const char* kDialogTitle = "Gallery Dialog";
	/// The text of the alert "Alert…" shows.
	static constexpr const char* kAlertText
	    = "This is an information alert. Press OK to return to the gallery.";
	/// What one click on "Advance" adds to the status bar (of 100).
	static constexpr float kAdvanceStep = 10;

	/// Reports go to output (NULL: only to Log()).
	explicit GalleryWindow(FILE* output = stdout);
	~GalleryWindow() override;

	void MessageReceived(BMessage* message) override;
	/// Quits the application with the window.
	bool QuitRequested() override;

	/// The lines reported so far, oldest first.
	std::vector<std::string> Log() const;
	/// Makes the window "Table…" shows (the program sets it; none: the item does nothing).
	typedef BWindow* (*WindowFactory)(FILE* output);
	static void SetTableWindowFactory(WindowFactory factory);
	/// Shows the "Table" window, made anew when it is not open.
	void ShowTableWindow();
	/// The dialog "Dialog…" opened, while it is open (else NULL).
	DialogWindow*
	Dialog() const
	{
		return fDialog;
	}

private:
	void _BuildMenuBar();
	void _BuildControls(BView* background);
	void _OpenDialog();
	void _CloseDialog();
	void _Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

	FILE* fOutput;
	std::vector<std::string> fLog;
	BStatusBar* fStatusBar;
	BTextView* fTextView;
	BListView* fList;
	BOutlineListView* fOutline;
	DialogWindow* fDialog;
	LibFilePanel* fOpenPanel;
	BMessenger fTableWindow;
	static WindowFactory sTableFactory;
};
