/*
 * Shows the kit's controls in one window and turns their messages into text lines. The constructor
 * builds the menu bar, then a background view that holds the controls; these send their command
 * codes to the window, and MessageReceived reports what happened through _Report, which keeps the
 * line in fLog and writes it to the output. The dialog, the file panel and the table window are
 * made on demand, one of each at a time. The dialog and the table run in threads of their own and
 * may vanish, so each is checked before it is used again. Closing this window asks the whole
 * application to quit.
 */
#include "GalleryWindow.h"

#include <cstdarg>

#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Entry.h>
#include <ListView.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <OutlineListView.h>
#include <Path.h>
#include <Picture.h>
#include <PictureButton.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StatusBar.h>
#include <StringItem.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ActionView.h"
#include "DialogWindow.h"
#include "LibAlert.h"
#include "LibFilePanel.h"

namespace {

// The window's content size and the menu bar's height before it fits its font.
const float kWidth = 600;
const float kHeight = 330;
const float kMenuBarHeight = 18;

// The dialog: two buttons of this width in a strip along its bottom.
const float kDialogWidth = 320;
const float kDialogHeight = 140;
const short kDialogButtons = 2;
const short kDialogButtonWidth = 80;

// The order matters: _BuildControls marks the entry at index 1, "Medium", as the first choice.
const char* kSizes[] = { "Small", "Medium", "Large" };
const char* kTopics[] = { "About", "License", "Installation", "Requirements", "Options" };

// A square picture with a plus sign, raised (off) or sunk (on).
BPicture*
PlusPicture(BView* recorder, bool on)
{
	// Between BeginPicture and EndPicture the drawing is recorded instead of shown. The recorder
	// must already be attached to a window, and the caller owns the picture returned.
	BPicture* picture = new BPicture;
	recorder->BeginPicture(picture);
	recorder->SetHighColor(on ? make_color(184, 184, 184) : make_color(232, 232, 232));
	recorder->FillRect(BRect(0, 0, 19, 19));
	// The light falls from the top left: a raised button has white top and left edges and dark
	// others, and a sunk one has them swapped.
	recorder->SetHighColor(on ? make_color(96, 96, 96) : make_color(255, 255, 255));
	recorder->StrokeLine(BPoint(0, 19), BPoint(0, 0));
	recorder->StrokeLine(BPoint(0, 0), BPoint(19, 0));
	recorder->SetHighColor(on ? make_color(255, 255, 255) : make_color(96, 96, 96));
	recorder->StrokeLine(BPoint(19, 1), BPoint(19, 19));
	recorder->StrokeLine(BPoint(19, 19), BPoint(1, 19));
	recorder->SetHighColor(0, 0, 0);
	// Two bars of 10 by 2 pixels, crossing in the middle of the 20 by 20 square.
	recorder->FillRect(BRect(5, 9, 14, 10));
	recorder->FillRect(BRect(9, 5, 10, 14));
	recorder->EndPicture();
	return picture;
}

// A tab's page: the panel grey with one line of text.
BView*
TabPage(const char* name, const char* text)
{
	BView* page = new BView(BRect(0, 0, 180, 60), name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	page->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// The text view's name is derived from the page's, so "General" gives "General_text" and the
	// views of the two pages can be told apart.
	page->AddChild(
	    new BStringView(BRect(8, 10, 170, 24), (std::string(name) + "_text").c_str(), text));
	return page;
}

// The label a message carries in "label", or "".
const char*
LabelOf(BMessage* message)
{
	// The pointer returned belongs to the message and must not be used once the message is gone.
	const char* label = nullptr;
	if (message->FindString("label", &label) != B_OK || label == nullptr)
		return "";
	return label;
}

} // namespace

GalleryWindow::GalleryWindow(FILE* output) :
    LibWindow(BRect(100, 100, 100 + kWidth - 1, 100 + kHeight - 1), kTitle, B_TITLED_WINDOW_LOOK,
        B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
    fOutput(output),
    fStatusBar(nullptr),
    fTextView(nullptr),
    fList(nullptr),
    fOutline(nullptr),
    fDialog(nullptr),
    fOpenPanel(nullptr)
{
	// The bar comes first because the background starts right below its real frame, which may
	// differ from kMenuBarHeight once the bar has fitted its font.
	_BuildMenuBar();
	BView* bar = FindView("menubar");
	BRect frame = Bounds();
	frame.top = bar->Frame().bottom + 1;
	BView* background = new BView(frame, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// Attached before the controls are built: PlusPicture records through this view, and giving a
	// control the focus needs a window too.
	AddChild(background);
	_BuildControls(background);
}

GalleryWindow::~GalleryWindow()
{
	delete fOpenPanel;
	// The lists do not own their rows: take them out and delete them.
	std::vector<BListItem*> rows;
	// The full list also counts rows hidden under a collapsed item. CountItems would miss
	// "libvarnook.so" while "Libraries" is closed, and that row would leak.
	for (int32 i = 0; i < fOutline->FullListCountItems(); i++)
		rows.push_back(fOutline->FullListItemAt(i));
	fOutline->MakeEmpty();
	for (int32 i = 0; i < fList->CountItems(); i++)
		rows.push_back(fList->ItemAt(i));
	fList->MakeEmpty();
	// Rows are deleted only after both lists are empty, so neither list ever holds a pointer to a
	// deleted row. The lists themselves are still alive here, as the base class deletes the child
	// views after this body.
	for (BListItem* row : rows)
		delete row;
}

void
GalleryWindow::_BuildMenuBar()
{
	BMenuBar* bar = new BMenuBar(BRect(0, 0, kWidth - 1, kMenuBarHeight), "menubar");
	BMenu* file = new BMenu("File");
	// Items without a target of their own send their message to the window that holds the menu
	// bar.
	file->AddItem(new BMenuItem("Open\xE2\x80\xA6", new BMessage(kOpenFile), 'O'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
	bar->AddItem(file);
	BMenu* edit = new BMenu("Edit");
	edit->AddItem(new BMenuItem("Clear Text", new BMessage(kClearText)));
	edit->AddItem(new BMenuItem("Reset Progress", new BMessage(kResetProgress), 'R'));
	bar->AddItem(edit);
	BMenu* windows = new BMenu("Window");
	windows->AddItem(new BMenuItem("Table\xE2\x80\xA6", new BMessage(kOpenTable), 'T'));
	// The application opens it: the widgets window is the application's.
	BMenuItem* widgets = new BMenuItem("Widgets", new BMessage('gwdg'), 'W', B_SHIFT_KEY);
	widgets->SetTarget(be_app);
	windows->AddItem(widgets);
	BMenuItem* document = new BMenuItem("Document", new BMessage('gdoc'), 'D', B_SHIFT_KEY);
	document->SetTarget(be_app);
	windows->AddItem(document);
	bar->AddItem(windows);
	AddChild(bar);
}

void
GalleryWindow::_BuildControls(BView* background)
{
	// Left column: a box of choices, the buttons, the progress and a scroll bar.
	BBox* box = new BBox(BRect(10, 8, 200, 100), "box");
	box->SetLabel("Options");
	background->AddChild(box);
	box->AddChild(
	    new BCheckBox(BRect(10, 20, 180, 36), "checkbox", "Show Details", new BMessage(kCheckBox)));
	const char* radios[] = { "radiobutton", "radiobutton2" };
	const char* radioLabels[] = { "Small Installer", "Full Installer" };
	for (int i = 0; i < 2; i++) {
		// Both buttons send kRadio, so each message carries the label that MessageReceived
		// reports. Being siblings in the box, they switch each other off.
		BMessage* message = new BMessage(kRadio);
		message->AddString("label", radioLabels[i]);
		BRadioButton* radio = new BRadioButton(
		    BRect(10, 44 + i * 22, 180, 60 + i * 22), radios[i], radioLabels[i], message);
		if (i == 0)
			radio->SetValue(B_CONTROL_ON);
		box->AddChild(radio);
	}

	BButton* advance
	    = new BButton(BRect(10, 110, 100, 130), "button", "Advance", new BMessage(kAdvance));
	// No default button here: Enter in the text control would press it.
	background->AddChild(advance);
	background->AddChild(new BButton(
	    BRect(110, 110, 200, 130), "dialog", "Dialog\xE2\x80\xA6", new BMessage(kOpenDialog)));
	background->AddChild(new BButton(
	    BRect(10, 140, 100, 160), "alert", "Alert\xE2\x80\xA6", new BMessage(kShowAlert)));
	// The button keeps copies of its pictures.
	BPicture* plusOff = PlusPicture(background, false);
	BPicture* plusOn = PlusPicture(background, true);
	background->AddChild(new BPictureButton(BRect(110, 140, 129, 159), "picturebutton", plusOff,
	    plusOn, new BMessage(kPictureButton), B_TWO_STATE_BUTTON));
	delete plusOff;
	delete plusOn;

	fStatusBar = new BStatusBar(BRect(10, 170, 200, 210), "statusbar", "Progress: ");
	background->AddChild(fStatusBar);
	background->AddChild(
	    new BStringView(BRect(10, 220, 200, 236), "stringview", "One of every control of the kit"));
	BScrollBar* scrollBar = new BScrollBar(BRect(10, 246, 200, 246 + B_H_SCROLL_BAR_HEIGHT - 1),
	    "scrollbar", nullptr, 0, 100, B_HORIZONTAL);
	scrollBar->SetProportion(0.3f);
	scrollBar->SetSteps(1, 10);
	background->AddChild(scrollBar);

	// Middle column: the text fields, a tab view and a text in a scroll view.
	BTextControl* text = new BTextControl(
	    BRect(215, 8, 405, 28), "textcontrol", "Name", "", new BMessage(kTextControl));
	text->SetDivider(60);
	background->AddChild(text);

	BPopUpMenu* sizes = new BPopUpMenu("popupmenu");
	for (const char* size : kSizes) {
		// The items share one command as well, and the label in the message says which size was
		// chosen.
		BMessage* message = new BMessage(kMenuFieldItem);
		message->AddString("label", size);
		sizes->AddItem(new BMenuItem(size, message));
	}
	sizes->ItemAt(1)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(215, 36, 405, 56), "menufield", "Size", sizes);
	field->SetDivider(60);
	background->AddChild(field);

	BTabView* tabs = new BTabView(
	    BRect(215, 66, 405, 170), "tabview", B_WIDTH_FROM_LABEL, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	tabs->AddTab(TabPage("General", "The first page"));
	tabs->AddTab(TabPage("Details", "The second page"));
	background->AddChild(tabs);

	// The second rectangle is the text's area in the view's own coordinates, hence it starts at 3,
	// 3 and not near the frame's 217, 182.
	fTextView = new BTextView(BRect(217, 182, 390, 290), "textview", BRect(3, 3, 170, 105),
	    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fTextView->SetText("A text view in a scroll view. It wraps its lines at the right edge "
	                   "and scrolls when the text grows longer than the view.");
	background->AddChild(
	    new BScrollView("scrollview", fTextView, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));

	// Right column: a list and an outline list, each in a scroll view.
	fList = new BListView(BRect(422, 10, 573, 110), "list");
	for (const char* topic : kTopics)
		fList->AddItem(new BStringItem(topic));
	fList->SetSelectionMessage(new BMessage(kListSelection));
	background->AddChild(
	    new BScrollView("listscroll", fList, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));

	fOutline = new BOutlineListView(BRect(422, 126, 573, 290), "outline");
	BStringItem* apps = new BStringItem("Applications");
	fOutline->AddItem(apps);
	// AddUnder puts an item right below its superitem: the last added comes first.
	fOutline->AddUnder(new BStringItem("Delvane"), apps);
	fOutline->AddUnder(new BStringItem("Ostrel"), apps);
	BStringItem* docs = new BStringItem("Documents");
	fOutline->AddItem(docs);
	BStringItem* manual = new BStringItem("Manual");
	fOutline->AddUnder(manual, docs);
	// Added under an item that is itself under "Documents", these two rows form a third level. The
	// rows then read Documents, Manual, Getting Started, Reference.
	fOutline->AddUnder(new BStringItem("Reference"), manual);
	fOutline->AddUnder(new BStringItem("Getting Started"), manual);
	// The last argument starts the item collapsed: its child is in the full list but not among the
	// visible rows.
	BStringItem* libs = new BStringItem("Libraries", 0, false);
	fOutline->AddItem(libs);
	fOutline->AddUnder(new BStringItem("libvarnook.so"), libs);
	fOutline->SetSelectionMessage(new BMessage(kOutlineSelection));
	background->AddChild(
	    new BScrollView("outlinescroll", fOutline, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));

	box->FindView("checkbox")->MakeFocus(true);
}

void
GalleryWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kOpenTable:
			ShowTableWindow();
			break;
		case kAdvance:
			// The arguments are evaluated before the bar moves, so the step is added to the old
			// value to show the new percentage.
			fStatusBar->Update(kAdvanceStep, nullptr,
			    (std::to_string(int(fStatusBar->CurrentValue() + kAdvanceStep)) + "%").c_str());
			_Report("button Advance statusbar=%g", fStatusBar->CurrentValue());
			break;
		case kCheckBox:
		case kRadio:
		case kPictureButton:
		case kTextControl: {
			BControl* control = nullptr;
			// A control adds itself to its message as "source" when invoked. A message with one of
			// these codes but without that pointer names no control, so nothing is reported.
			if (message->FindPointer("source", reinterpret_cast<void**>(&control)) != B_OK
			    || control == nullptr) {
				break;
			}
			// The cast relies on kTextControl being sent by the text control alone; another kind
			// of control must not reuse this code.
			if (message->what == kTextControl) {
				_Report("textcontrol text=%s", static_cast<BTextControl*>(control)->Text());
			} else if (message->what == kRadio) {
				_Report("radiobutton %s value=%d", LabelOf(message), int(control->Value()));
			} else {
				// The check box and the picture button are told apart by their view names, giving
				// lines such as "checkbox value=1".
				_Report("%s value=%d", control->Name(), int(control->Value()));
			}
			break;
		}
		case kMenuFieldItem:
			_Report("menufield %s", LabelOf(message));
			break;
		case kListSelection: {
			// With nothing selected the index is negative and ItemAt gives null, so the line
			// carries the negative index and an empty text. Clearing a selection is thus reported
			// too.
			int32 index = fList->CurrentSelection();
			BStringItem* item = dynamic_cast<BStringItem*>(fList->ItemAt(index));
			_Report("list selection=%d %s", int(index), item != nullptr ? item->Text() : "");
			break;
		}
		case kOutlineSelection: {
			// The index counts visible rows only, so it belongs with ItemAt. FullListItemAt would
			// name a wrong row as soon as a collapsed item lies above the selection.
			int32 index = fOutline->CurrentSelection();
			BStringItem* item = dynamic_cast<BStringItem*>(fOutline->ItemAt(index));
			_Report("outline selection=%s", item != nullptr ? item->Text() : "");
			break;
		}
		case kOpenDialog:
			_OpenDialog();
			break;
		case kDialogCancel:
		case kDialogOk:
			_Report("dialog %s", message->what == kDialogOk ? "OK" : "Cancel");
			_CloseDialog();
			break;
		case kShowAlert:
			_Report("alert shown");
			// Waits for the button; meanwhile this window gets no messages.
			LibInfo("%s", kAlertText);
			_Report("alert closed");
			break;
		case kOpenFile:
			_Report("menu Open");
			// Made at the first use and kept for later ones, so the filter is set up once; the
			// destructor deletes it.
			if (fOpenPanel == nullptr) {
				fOpenPanel = new LibFilePanel(B_OPEN_PANEL, this, kOpenRefs, B_FILE_NODE, false);
				fOpenPanel->Filter().AllowAllFiles(true);
			}
			fOpenPanel->Show();
			break;
		case kOpenRefs: {
			entry_ref ref;
			// One message can carry several files. Each gets a line of its own, with the full path
			// or, if none can be built, just the file's name.
			for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
				BPath path(&ref);
				_Report("open %s", path.InitCheck() == B_OK ? path.Path() : ref.name);
			}
			break;
		}
		case B_CANCEL:
			_Report("panel cancelled");
			break;
		case kClearText:
			_Report("menu Clear Text");
			fTextView->SetText("");
			break;
		case kResetProgress:
			_Report("menu Reset Progress");
			// Takes the value back to 0 and drops the percentage text; the label is passed again
			// so that it stays.
			fStatusBar->Reset("Progress: ");
			break;
		case kQuit:
			_Report("menu Quit");
			be_app->PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			LibWindow::MessageReceived(message);
			break;
	}
}

bool
GalleryWindow::QuitRequested()
{
	// Closing the gallery ends the program, as closing its only window should.
	be_app->PostMessage(B_QUIT_REQUESTED);
	// The window may close at once: the posted request waits in the application's own queue and
	// does not need this window.
	return true;
}

// Returns a copy. _Report appends in the window's thread, so a caller in another thread must hold
// the window's lock while the copy is made.
std::vector<std::string>
GalleryWindow::Log() const
{
	return fLog;
}

void
GalleryWindow::_OpenDialog()
{
	if (fDialog != nullptr) {
		// The dialog may have quit meanwhile: a window that is gone refuses the lock.
		if (fDialog->Lock()) {
			fDialog->Pop();
			fDialog->Unlock();
			return;
		}
		// The old dialog is gone, so the pointer is forgotten and a new one is made below.
		fDialog = nullptr;
	}
	fDialog = new DialogWindow(BRect(0, 0, kDialogWidth - 1, kDialogHeight - 1), kDialogTitle,
	    kDialogButtons, kDialogButtonWidth, B_HORIZONTAL);
	fDialog->ContentView()->AddChild(new BStringView(BRect(12, 12, kDialogWidth - 12, 28),
	    "dialogtext", "A dialog with its buttons in a strip."));
	// The buttons report to the gallery, which closes the dialog.
	ActionView* actions = fDialog->Actions();
	// The indices 0 and 1 fill the kDialogButtons = 2 places of the strip. Without SetTarget the
	// messages would not reach the cases kDialogCancel and kDialogOk of this window.
	actions->CreateButton(0, "cancel", "Cancel", kDialogCancel)->SetTarget(this);
	actions->CreateButton(1, "ok", "OK", kDialogOk)->SetTarget(this);
	actions->MakeDefault();
	// Placed before Show, so that the dialog does not appear elsewhere first and then jump.
	fDialog->SetPosition(LibWindow::SP_CENTER, this);
	_Report("dialog opened");
	fDialog->Show();
}

// Only asks the dialog to quit. It deletes itself in its own thread at some later moment, so the
// pointer is dropped right away and a second call does nothing.
void
GalleryWindow::_CloseDialog()
{
	if (fDialog == nullptr)
		return;
	fDialog->PostMessage(B_QUIT_REQUESTED);
	fDialog = nullptr;
}

void
GalleryWindow::_Report(const char* format, ...)
{
	char line[1024];
	va_list args;
	va_start(args, format);
	// Longer text is cut to 1023 characters and a terminating null, so the log and the output both
	// get the same shortened line.
	vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	fLog.push_back(line);
	if (fOutput != nullptr) {
		fprintf(fOutput, "%s\n", line);
		// An outside test reads the lines while the program runs.
		fflush(fOutput);
	}
}

// Shared by all gallery windows. Until SetTableWindowFactory has been called, kOpenTable opens
// nothing and reports nothing.
GalleryWindow::WindowFactory GalleryWindow::sTableFactory = nullptr;

void
GalleryWindow::SetTableWindowFactory(WindowFactory factory)
{
	sTableFactory = factory;
}

void
GalleryWindow::ShowTableWindow()
{
	// The table window lives until it is closed; a messenger tells whether it still does.
	if (BWindow* window = fTableWindow.IsValid() ? dynamic_cast<BWindow*>(fTableWindow.Target(nullptr)) : nullptr) {
		if (window->Lock()) {
			window->Activate(true);
			window->Unlock();
		}
		return;
	}
	if (sTableFactory == nullptr)
		return;
	// The factory must return a new window that has not been shown yet, never null, as it is used
	// here without a check.
	BWindow* window = sTableFactory(fOutput);
	// Taken before Show: from then on the window runs in its own thread and could be closed,
	// leaving the plain pointer stale.
	fTableWindow = BMessenger(window);
	window->Show();
	_Report("table opened");
}
