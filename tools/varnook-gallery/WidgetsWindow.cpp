/*
 * Fills a window with edit fields and menus on the left and picture buttons and two tabs on the
 * right, and writes a line for each command they send. The constructor builds the fields, then the
 * tabs, and keeps pointers to the controls whose state is read later. MessageReceived() takes most
 * values from those controls, not from the message, and passes them to _Report(), which feeds both
 * log and stream. Every change to the file rows must be followed by _UpdateRows(), which keeps the
 * counter and the scroll range in step with the list.
 */
#include "WidgetsWindow.h"

#include <cstdarg>

#include <Button.h>
#include <CheckBox.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "AddOnMenuProxy.h"
#include "AddOnView.h"
#include "ItemsCounterProxy.h"
#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "LibEditFrameUnits.h"
#include "LibEditInt.h"
#include "LibEditNumUnits.h"
#include "LibEditReal.h"
#include "LibLabelControl.h"
#include "LibMenuButton.h"
#include "LibMenuField.h"
#include "LibPictureButton.h"
#include "LibScrollView.h"
#include "LibTabView.h"
#include "LibTextView.h"
#include "xmlTag.h"

namespace {

const float kWidth = 640;
const float kHeight = 440;
const float kLabelWidth = 100;
const float kRowStep = 28;

// Palette indices (B_CMAP8): the grey ramp is 8 i, the colour cube 32 + 36 r + 6 g + b.
const unsigned char kPanel = 0x1B;
// By the ramp formula the panel index 27 is grey 216. It also serves as the "nothing here" value
// when Finish() copies a picture.
const unsigned char kWhite = 0x1F;
const unsigned char kBlack = 0x00;
const unsigned char kDark = 0x0C;
// Red 0, green 2 and blue 5 in the cube: index 49.
const unsigned char kBlue = 32 + 36 * 0 + 6 * 2 + 5;
const unsigned char kYellow = 249;

// 16 x 16 icons drawn from a few rectangles: a page, a folder and a disk.
struct Icon {
	unsigned char off[256];
	unsigned char on[256];

	// Both corners are included and must lie within 0 to 15, as nothing is clipped. Later calls
	// paint over earlier ones, so the order of the calls makes the picture.
	void
	Fill(int left, int top, int right, int bottom, unsigned char index)
	{
		for (int y = top; y <= bottom; y++) {
			for (int x = left; x <= right; x++)
				off[y * 16 + x] = index;
		}
	}
	void
	Finish()
	{
		// Pressed: the picture one pixel down and right, on a darker panel.
		for (int i = 0; i < 256; i++)
			on[i] = 0x16;
		// Stops at 14, so the shifted pixel stays within the 16 x 16 square: x = 3, y = 1 moves
		// from index 19 to 36. The pictures leave row and column 15 empty, so nothing is lost.
		for (int y = 0; y < 15; y++) {
			for (int x = 0; x < 15; x++) {
				unsigned char c = off[y * 16 + x];
				// Panel pixels are skipped, which lets the darker background show around the
				// picture and in the page's cut corner.
				if (c != kPanel)
					on[(y + 1) * 16 + x + 1] = c;
			}
		}
	}
	explicit Icon(char kind)
	{
		for (unsigned char& c : off)
			c = kPanel;
		switch (kind) {
			case 'n':
				Fill(3, 1, 12, 14, kBlack);
				Fill(4, 2, 11, 13, kWhite);
				// Cuts the corner out of the finished page; the next two calls draw the fold along
				// the cut.
				Fill(9, 1, 12, 4, kPanel);
				Fill(9, 2, 9, 5, kBlack);
				Fill(9, 5, 12, 5, kBlack);
				break;
			case 'o':
				Fill(1, 4, 14, 13, kBlack);
				Fill(2, 5, 13, 12, kYellow);
				Fill(1, 3, 6, 4, kBlack);
				// Row 4 is the top border of the folder's body. Painting part of it yellow opens
				// the tab into the body.
				Fill(2, 4, 5, 4, kYellow);
				break;
			// Any other letter gives the disk, 's' among them.
			default:
				Fill(1, 1, 14, 14, kBlack);
				Fill(2, 2, 13, 13, kBlue);
				Fill(4, 2, 11, 6, kWhite);
				Fill(5, 9, 10, 13, kDark);
				break;
		}
		Finish();
	}
};

// Built once and kept for the whole run, so the picture pointers given to the buttons outlive
// every window.
const Icon kNewIcon('n');
const Icon kOpenIcon('o');
const Icon kSaveIcon('s');

LibEditEntry*
AddEntry(BView* parent, const char* name, const char* label, float top, float width)
{
	LibEditEntry* entry = new LibEditEntry(BRect(12 + kLabelWidth, top + 2,
	                                           12 + kLabelWidth + width, top + 19),
	    name, B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
	// The entry goes into the labelled frame and only the frame is added to the parent. The caller
	// gets the entry itself, to set its rules and read its text.
	parent->AddChild(
	    new LibEditFrame(entry, (std::string(name) + "_frame").c_str(), label, kLabelWidth));
	return entry;
}

} // namespace

WidgetsWindow::WidgetsWindow(FILE* output)
    : LibWindow(BRect(100, 480, 100 + kWidth - 1, 480 + kHeight - 1), kTitle,
          B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE)
    , fOutput(output)
    , fNextRow(1)
{
	// The controls stand at fixed positions, so the window may grow but not shrink below the size
	// they were laid out for.
	SetSizeLimits(kWidth, 4000, kHeight, 4000);
	BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);
	_BuildFields(background);
	_BuildTabs(background);
	// Comes last, since the field has to exist and be in the window to take the focus.
	fProduct->MakeFocus(true);
}

// Has to happen here, while the list still exists: the base class destroys the views afterwards.
WidgetsWindow::~WidgetsWindow()
{
	// The list does not own its rows.
	while (!fRows->IsEmpty())
		delete fRows->RemoveItem(fRows->CountItems() - 1);
}

void
WidgetsWindow::_BuildFields(BView* background)
{
	// The running top edge of the rows; each block moves it on by at least kRowStep, from 10 for
	// the first field to 276 for the button at the end.
	float top = 10;
	fProduct = AddEntry(background, "product", "Product", top, 180);
	fProduct->SetCase(CASE_WORDS_UPPER);
	fProduct->SetMaxChars(40, 'W');
	fProduct->SetEditCommand(kProduct);

	top += kRowStep;
	fCode = AddEntry(background, "code", "Code", top, 90);
	fCode->SetCase(CASE_UPPER);
	fCode->DisallowAllSymbols();
	fCode->SetMaxChars(8, 'W');
	fCode->SetEditCommand(kCode);

	top += kRowStep;
	fFolder = AddEntry(background, "folder", "Folder", top, 180);
	fFolder->SetCase(CASE_LOWER);
	fFolder->DisallowNumbers();
	fFolder->SetSelectAllOnFocus(true);
	fFolder->SetEditCommand(kFolder);

	top += kRowStep;
	fCount = new LibEditInt(BPoint(12 + kLabelWidth, top + 2), "count", 5);
	// The range is set before the first value, here and in the two number fields below.
	fCount->SetMinMax(0, 999);
	fCount->SetValue(3);
	fCount->SetEditCommand(kCount);
	background->AddChild(new LibEditFrame(fCount, "count_frame", "Copies", kLabelWidth));

	top += kRowStep;
	fRatio = new LibEditReal(BPoint(12 + kLabelWidth, top + 2), "ratio", 7, 2);
	fRatio->SetMinMax(-10, 10);
	fRatio->SetValue(1.5);
	fRatio->SetEditCommand(kRatio);
	background->AddChild(new LibEditFrame(fRatio, "ratio_frame", "Ratio", kLabelWidth));

	top += kRowStep;
	fSize = new LibEditNumUnits(BPoint(12 + kLabelWidth, top + 2), "size", 10, 2);
	fSize->AddUnits('byte', 1, "Bytes");
	fSize->AddUnits('kilo', 1024, "KB");
	fSize->AddUnits('mega', 1048576, "MB");
	fSize->AddUnits('giga', 1073741824, "GB");
	fSize->SetMinMax(0, 1e12);
	// Selects one of the codes added above, so it has to follow AddUnits(). The factors are powers
	// of 1024: 1048576 is 1024 * 1024.
	fSize->SetCurrentUnits(uint32('kilo'));
	fSize->SetValue(2048);
	fSize->SetEditCommand(kSize);
	background->AddChild(
	    new LibEditFrameUnits(fSize, "size_frame", "Disk space", kLabelWidth, 40));

	top += kRowStep + 4;
	fCompression = new LibMenuButton(BPoint(10, top), "compression", "Compression",
	    kLabelWidth + 2, 150);
	// The menu's items travel as strings under one field name, which SetTo() is given to find them
	// by.
	BMessage choices;
	for (const char* level : { "None", "Fast", "Normal", "Best" })
		choices.AddString("level", level);
	fCompression->SetTo(choices, "level", kCompression);
	fCompression->SetText("Normal");
	background->AddChild(fCompression);

	top += kRowStep + 2;
	fInstallTo = new LibMenuButton(BPoint(10, top), "install_to", "Install to",
	    kLabelWidth + 2, 190);
	fInstallTo->AddStdFolders(false, kInstallTo);
	fInstallTo->SetText("Applications");
	background->AddChild(fInstallTo);

	top += kRowStep + 2;
	LibLabelControl* options = new LibLabelControl(
	    BRect(10, top, 320, top + 22), kLabelWidth + 2, "options", "Options", 3, ":");
	// No pointer is kept to this box; the kLog case finds it by the name "create_log", so both
	// places must use the same name.
	options->AddChild(new BCheckBox(BRect(kLabelWidth + 2, 0, 300, 20), "create_log",
	    "Create an install log", new BMessage(kLog)));
	background->AddChild(options);

	top += kRowStep + 6;
	background->AddChild(new BButton(BRect(12 + kLabelWidth, top, 12 + kLabelWidth + 120,
	                                     top + 22),
	    "check", "Check Product", new BMessage(kCheck)));
}

void
WidgetsWindow::_BuildTabs(BView* background)
{
	const float left = 340;
	struct Button {
		const char* name;
		const Icon* icon;
		uint32 command;
		const char* tip;
	};
	const Button buttons[] = {
		{ "new", &kNewIcon, kNewButton, "New project" },
		{ "open", &kOpenIcon, kOpenButton, "Open a project" },
		{ "save", &kSaveIcon, kSaveButton, "Save the project" },
	};
	float x = left;
	for (const Button& b : buttons) {
		LibPictureButton* button = new LibPictureButton(
		    BPoint(x, 10), 16, 16, b.name, b.icon->off, b.icon->on, b.command);
		button->AddTip(LibPictureButton::kTipMessage, b.tip);
		background->AddChild(button);
		// Pictures 16 wide at steps of 22 leave gaps of 6: the buttons start at 340, 362 and 384.
		x += 22;
	}

	fTabs = new LibTabView(BRect(left, 34, kWidth - 10, kHeight - 10), "tabs");
	fTabs->SetTabSelection(kTab);
	background->AddChild(fTabs);
	// The page is 282 by 360, smaller than the tab view by what its border and tabs take up.
	BRect page(0, 0, kWidth - 10 - left - 8, kHeight - 10 - 34 - 36);

	BView* files = new BView(page, "Files", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	files->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// Leaves 16 pixels right and below for the scroll bars and 40 more at the bottom for the two
	// buttons.
	fRows = new BListView(BRect(6, 6, page.right - 6 - 16, page.bottom - 40 - 16), "rows",
	    B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
	fScroll = new LibScrollView("rows_scroll", fRows, B_FOLLOW_ALL_SIDES, 0, true, true, true,
	    90, 18, B_FANCY_BORDER);
	files->AddChild(fScroll);
	AddOnMenuProxy* columns
	    = new AddOnMenuProxy("columns", BRect(1, 1, 12, 14), kColumns, nullptr, false, false, 0);
	columns->AddItem("Name", true, true);
	columns->AddItem("Size", true, true);
	columns->AddItem("Modified", false, true);
	columns->AddSeparatorItem();
	columns->AddItem("Kind", false, false);
	fScroll->AddOnProxy(columns, LibScrollView::kVerticalSite);
	// Needs the scroll view's horizontal site, so the scroll view is made before the counter.
	fCounter = new ItemsCounterProxy(
	    BRect(3, 0, 86, 12), fScroll->AddOn(LibScrollView::kHorizontalSite));
	fScroll->AddOnProxy(fCounter, LibScrollView::kHorizontalSite);
	files->AddChild(new BButton(BRect(6, page.bottom - 30, 96, page.bottom - 8), "add_row",
	    "Add Row", new BMessage(kAddRow), B_FOLLOW_LEFT | B_FOLLOW_BOTTOM));
	files->AddChild(new BButton(BRect(104, page.bottom - 30, 204, page.bottom - 8),
	    "remove_row", "Remove Row", new BMessage(kRemoveRow), B_FOLLOW_LEFT | B_FOLLOW_BOTTOM));
	for (int i = 0; i < 4; i++)
		fRows->AddItem(new BStringItem(("file-" + std::to_string(fNextRow++) + ".txt").c_str()));
	fTabs->AddTab(files);

	BView* notes = new BView(page, "Notes", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	notes->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fNotes = new LibTextView(
	    BRect(8, 8, page.right - 8 - B_V_SCROLL_BAR_WIDTH - 1, page.bottom - 8), "notes", kNotes, 0);
	notes->AddChild(new BScrollView("notes_scroll", fNotes, B_FOLLOW_ALL_SIDES, 0, false, true));
	xmlTag text;
	// Added character by character; the tags below are placed by offset into this text.
	for (char c : std::string("Drop a plain text file here: it replaces this text. Tags render too."))
		text.AddContent(c);
	xmlTag lineBreak;
	lineBreak.SetName("BR");
	// Offset 29 is the "i" of "it replaces", and the paragraph at 52 starts at "Tags". Changing
	// the text means counting both anew.
	lineBreak.SetParentLocation(29);
	text.AddChild(lineBreak);
	xmlTag paragraph;
	paragraph.SetName("P");
	paragraph.SetParentLocation(52);
	text.AddChild(paragraph);
	fNotes->SetXml(text);
	fTabs->AddTab(notes);
	// Waits until the counter, the scroll view and the first four rows are all there.
	_UpdateRows();
}

void
WidgetsWindow::_UpdateRows()
{
	int32 count = fRows->CountItems();
	fCounter->SetNumberOfItems(count);
	// BRect measures between edges, so a row 15 pixels high has Height() 14 and needs the 1. Every
	// row is taken to be as high as the first, which is not asked for when the list is empty.
	float rowHeight = count > 0 ? fRows->ItemFrame(0).Height() + 1 : 0;
	// Four rows of 15 pixels end at 59. With no rows the bottom is -1, an empty rectangle.
	fScroll->SetDataRect(BRect(0, 0, fRows->Bounds().Width(), count * rowHeight - 1), true);
}

void
WidgetsWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kProduct:
			_Report("edit product text=%s", fProduct->Text());
			break;
		case kCode:
			_Report("edit code text=%s", fCode->Text());
			break;
		case kFolder:
			_Report("edit folder text=%s", fFolder->Text());
			break;
		case kCount:
			_Report("edit count value=%d", fCount->Value());
			break;
		case kRatio:
			_Report("edit ratio value=%g", fRatio->Value());
			break;
		case kSize:
			_Report("edit size value=%.0f", fSize->Value());
			break;
		case kCompression:
			_Report("menu compression item=%s", fCompression->Text());
			break;
		case kInstallTo:
			_Report("menu install_to item=%s", fInstallTo->Text());
			break;
		case kLog: {
			BCheckBox* box = dynamic_cast<BCheckBox*>(FindView("create_log"));
			// A value of -1 tells that the box was not found, apart from 0 and 1.
			_Report("checkbox create_log value=%d", box != nullptr ? int(box->Value()) : -1);
			break;
		}
		case kCheck:
			// Despite the name, a true result is reported as "ok" and a false one as "empty".
			_Report("check product=%s", fProduct->CheckEmpty(true) ? "ok" : "empty");
			break;
		case kTab:
			_Report("tab index=%d", int(message->GetInt32("tab", -1)));
			break;
		case kColumns:
			_Report("columns item=%s marked=%d", message->GetString("item", ""),
			    int(message->GetBool("marked", false)));
			break;
		case kAddRow:
			// The number only goes up: after "file-4" is removed the next row is "file-5", so no
			// name comes back.
			fRows->AddItem(new BStringItem(("file-" + std::to_string(fNextRow++) + ".txt").c_str()));
			_UpdateRows();
			_Report("rows count=%d", int(fRows->CountItems()));
			break;
		case kRemoveRow:
			// The list hands the removed row back and it is deleted here. On an empty list nothing
			// is removed, but the count of 0 is still reported.
			if (fRows->CountItems() > 0)
				delete fRows->RemoveItem(fRows->CountItems() - 1);
			_UpdateRows();
			_Report("rows count=%d", int(fRows->CountItems()));
			break;
		case kNotes:
			// Changes made while a text is still loading are passed over, so no line shows a
			// partial length.
			if (!fNotes->IsLoading())
				_Report("notes length=%d", int(fNotes->TextLength()));
			break;
		case kNewButton:
			_Report("picture new");
			break;
		case kOpenButton:
			_Report("picture open");
			break;
		case kSaveButton:
			_Report("picture save");
			break;
		default:
			LibWindow::MessageReceived(message);
			break;
	}
}

// Returns a copy, which does not grow with later reports.
std::vector<std::string>
WidgetsWindow::Log() const
{
	return fLog;
}

void
WidgetsWindow::_Report(const char* format, ...)
{
	char line[1024];
	va_list args;
	va_start(args, format);
	// Text typed by the user comes in as an argument of %s, so a percent sign in it is plain text.
	// Lines are cut at 1023 characters.
	vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	fLog.push_back(line);
	if (fOutput != nullptr) {
		fprintf(fOutput, "%s\n", line);
		// An outside test reads the lines while the program runs.
		fflush(fOutput);
	}
}
