/*
 * Builds a small document window around one changed flag: a menu bar with a toolbar above an
 * editable text. An edit makes the text view post kTextChanged to the window, where the first one
 * sets the flag and enables Save; kSave clears the flag and disables Save again. Menu items and
 * tool buttons send the same command codes, so MessageReceived handles both in one place and
 * reports the outcome through _Report, to fLog and the output stream. The tool pictures are
 * computed once from rectangles of palette bytes.
 */
#include "DocumentWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <MenuItem.h>
#include <Message.h>
#include <ScrollView.h>
#include <TextView.h>

#include "AboutSysWindow.h"
#include "LibAboutWindow.h"
#include "MainMenuBar.h"
#include "ToolbarView.h"

namespace {

const float kWidth = 420;
const float kHeight = 260;
const int kSide = 24;

// Palette indices of the system colour map.
const uint8 kWhite = 31;
const uint8 kBlack = 0;
const uint8 kGrey = 20;
const uint8 kDark = 12;
const uint8 kPanel = 27;
const uint8 kYellow = 249;
const uint8 kBlue = 248;

/// A 24 x 24 picture of 8-bit pixels drawn with a few rectangles.
class Icon {
public:
	explicit Icon(uint8 background) { fBits.assign(kSide * kSide, background); }
	// Both corners are included and nothing is clipped, so coordinates must stay within 0 to 23.
	// Box(6, 3, 17, 20) covers 12 by 18 pixels, the first at index 3 * 24 + 6 = 78. A box one
	// pixel high is all edge.
	Icon& Box(int left, int top, int right, int bottom, uint8 fill, uint8 edge)
	{
		for (int y = top; y <= bottom; y++) {
			for (int x = left; x <= right; x++) {
				bool border = x == left || x == right || y == top || y == bottom;
				fBits[y * kSide + x] = border ? edge : fill;
			}
		}
		return *this;
	}
	/// The same picture one pixel down and right, on a darker ground (pressed).
	Icon Pressed() const
	{
		Icon pressed(kGrey);
		// Starting at 1 leaves the top row and left column in the ground colour and drops the
		// source's last row and column, so no index leaves the picture.
		for (int y = 1; y < kSide; y++) {
			for (int x = 1; x < kSide; x++) {
				uint8 p = fBits[(y - 1) * kSide + x - 1];
				pressed.fBits[y * kSide + x] = p == kPanel ? kGrey : p;
			}
		}
		return pressed;
	}
	/// Every drawn pixel in a light grey (disabled).
	Icon Greyed() const
	{
		Icon greyed(kPanel);
		// Black goes to kGrey and the other drawn colours to 24, so outlines stay distinct from
		// fills.
		for (size_t i = 0; i < fBits.size(); i++)
			greyed.fBits[i] = fBits[i] == kPanel ? kPanel : (fBits[i] == kBlack ? kGrey : 24);
		return greyed;
	}
	// Points into this object's vector, so it is valid only while the Icon lives.
	const uint8* Bits() const { return fBits.data(); }

private:
	std::vector<uint8> fBits;
};

Icon
PageIcon()
{
	Icon icon(kPanel);
	icon.Box(6, 3, 17, 20, kWhite, kBlack);
	for (int line = 7; line <= 16; line += 3)
		icon.Box(8, line, 15, line, kDark, kDark);
	return icon;
}

Icon
FolderIcon()
{
	Icon icon(kPanel);
	icon.Box(3, 6, 10, 9, kYellow, kBlack);
	// Drawn second: its top edge at row 8 cuts across the tab, which reaches down to row 9.
	icon.Box(3, 8, 20, 19, kYellow, kBlack);
	return icon;
}

Icon
DiskIcon()
{
	Icon icon(kPanel);
	icon.Box(4, 4, 19, 19, kBlue, kBlack);
	icon.Box(7, 4, 16, 10, kWhite, kBlack);
	icon.Box(8, 13, 15, 19, kDark, kBlack);
	return icon;
}

/// A text view that tells its window about every change.
class NotifyingTextView : public BTextView {
public:
	using BTextView::BTextView;

protected:
	void
	InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
	{
		BTextView::InsertText(text, length, offset, runs);
		_Changed();
	}
	void
	DeleteText(int32 from, int32 to) override
	{
		BTextView::DeleteText(from, to);
		_Changed();
	}

private:
	void
	_Changed()
	{
		// Without a window the view is not attached yet, and there is nobody to tell.
		if (Window() != nullptr)
			Window()->PostMessage(DocumentWindow::kTextChanged);
	}
};

} // namespace

DocumentWindow::DocumentWindow(FILE* output) :
    LibWindow(BRect(120, 120, 120 + kWidth - 1, 120 + kHeight - 1), kTitle, B_TITLED_WINDOW_LOOK,
        B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE),
    fOutput(output),
    fBar(nullptr),
    fText(nullptr),
    fDirty(false)
{
	fBar = new MainMenuBar(this, true, true);
	AddChild(fBar);
	// AddMenuItem names no menu, so the order of calls decides which menu an item lands in.
	fBar->MakeAppIconMenuCurrent();
	fBar->AddMenuItem("About Varnook Gallery...", kAbout);
	fBar->AddMenuItem("Help...", kHelp);
	fBar->AddMenuItem("System...", kSystem);
	fBar->AddSeparator();
	fBar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, be_app);
	fBar->AddMenu("File");
	fBar->AddMenuItem("New", kNew, 'N');
	fBar->AddMenuItem("Open...", kOpen, 'O');
	fBar->AddMenuItem("Close", kClose, 'W');
	fBar->AddSeparator();
	fBar->AddMenuItem("Save", kSave, 'S');
	fBar->AddMenuItem("Save As...", kSaveAs);
	fBar->AddMenu("View", true);
	// The three items share one command; MessageReceived tells them apart by the label in the
	// message.
	fBar->AddMenuItem("Small", kZoom);
	fBar->AddMenuItem("Normal", kZoom);
	fBar->AddMenuItem("Large", kZoom);
	fBar->SetGroupMarked(kZoom, "Normal", false);

	// Static, so the pixels behind Bits() outlive the window and are computed only once.
	static const Icon page = PageIcon(), folder = FolderIcon(), disk = DiskIcon();
	static const Icon pagePressed = page.Pressed(), folderPressed = folder.Pressed(),
	                  diskPressed = disk.Pressed(), diskGreyed = disk.Greyed();
	fBar->AddToolButton("New", page.Bits(), pagePressed.Bits(), kNew);
	fBar->AddToolButton("Open", folder.Bits(), folderPressed.Bits(), kOpen);
	fBar->AddToolButton("Save", disk.Bits(), diskPressed.Bits(), kSave, true, diskGreyed.Bits());
	fBar->SetToolTip("New", kNew, "A new document");
	fBar->SetToolTip("Open", kOpen, "Open a document");
	fBar->SetToolTip("Save", kSave, "Save the document");

	BRect rest = Bounds();
	rest.top = fBar->yHi() + 1;
	BView* background = new BView(rest, "view", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);
	BRect frame = background->Bounds().InsetByCopy(10, 10);
	frame.right -= B_V_SCROLL_BAR_WIDTH;
	fText = new NotifyingTextView(frame, "text", frame.OffsetToCopy(0, 0).InsetByCopy(3, 3),
	    B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
	// Set while the view has no window, so _Changed posts nothing. Once attached, the queued
	// kTextChanged would arrive after _SetDirty(false) and mark the fresh document changed.
	fText->SetText("Type here: the document becomes changed and Save is enabled.");
	background->AddChild(new BScrollView("scroll", fText, B_FOLLOW_ALL, 0, false, true));
	// The first text is not a change of the document.
	_SetDirty(false);
}

DocumentWindow::~DocumentWindow() { }

void
DocumentWindow::_SetDirty(bool dirty)
{
	fDirty = dirty;
	if (dirty)
		fBar->Enable(kSave);
	else
		fBar->Disable(kSave);
}

void
DocumentWindow::_Report(const std::string& line)
{
	fLog.push_back(line);
	if (fOutput != nullptr) {
		fprintf(fOutput, "%s\n", line.c_str());
		fflush(fOutput);
	}
}

void
DocumentWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case kTextChanged:
		// Only the first edit after a save is reported: typing ten letters gives one line, not
		// ten.
		if (!fDirty) {
			_SetDirty(true);
			_Report("document changed");
		}
		break;
	case kSave:
		_SetDirty(false);
		_Report("document Save");
		break;
	case kNew:
	case kOpen:
	case kSaveAs:
	case kHelp: {
		// The label comes from the menu even when a tool button sent the command, so both give the
		// same line, such as "document New".
		BMenuItem* item = fBar->FindItem(message->what);
		_Report(std::string("document ") + (item != nullptr ? item->Label() : "?"));
		break;
	}
	case kZoom:
		_Report(std::string("document View ") + message->GetString("label", ""));
		break;
	case kClose:
		PostMessage(B_QUIT_REQUESTED);
		break;
	case kAbout:
		(new LibAboutWindow(nullptr, "Varnook Gallery", "December 2026"))->Show();
		_Report("document About");
		break;
	case kSystem:
		(new AboutSysWindow(nullptr))->Show();
		_Report("document System");
		break;
	default:
		LibWindow::MessageReceived(message);
		break;
	}
}
