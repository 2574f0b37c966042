/*
 * Runs the life of one document window: loading, saving, asking about unsaved changes and
 * following the file on disk. Much of it turns on fDocument; Load and SavePanelClosed set it
 * first, then call the hook or the Save that works on it, and put the old entry back on failure.
 * Save leads through SaveDoc to WriteDocument, whose status is kept for the error text. Closing
 * goes by message: the window settles its unsaved changes, then posts its index to the application
 * instead of quitting by itself.
 */
#include "DocWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <NodeMonitor.h>
#include <ScrollBar.h>

#include "DocApp.h"
#include "DocFileWriter.h"
#include "LibAlert.h"
#include "LibEditEntry.h"
#include "LibFilePanel.h"
#include "LibPathUtils.h"
#include "LibRect.h"
#include "MainMenuBar.h"
#include "ToolbarView.h"

namespace {

// The prompt passes these labels in this order, so their button indices equal the SaveAnswer
// values 0, 1 and 2.
const char* kDontSaveLabel = "Don't Save";
const char* kCancelLabel = "Cancel";
const char* kSaveLabel = "Save";

/// The scroll bars' thickness.
const float kBarSize = 14;

DocApp*
doc_app()
{
	return dynamic_cast<DocApp*>(be_app);
}

} // namespace

DocWindow::DocWindow(BRect frame, const char* name, const long& index, window_look look,
    window_feel feel, uint32 flags, uint32 workspaces) :
    LibWindow(frame, name, look, feel, flags, workspaces),
    fIndex(index),
    fMenuBar(nullptr),
    fDirty(false),
    fVScroll(nullptr),
    fHScroll(nullptr),
    fSavePanel(nullptr),
    fWriteStatus(B_OK),
    fWriteTried(false)
{
	fMenuBar = new MainMenuBar(this, true, false);
	AddChild(fMenuBar);
	Dirty(false);
}

DocWindow::DocWindow(const long& index) :
    LibWindow(BRect(0, 0, 10, 10), "", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0),
    fIndex(index),
    fMenuBar(nullptr),
    fDirty(false),
    fVScroll(nullptr),
    fHScroll(nullptr),
    fSavePanel(nullptr),
    fWriteStatus(B_OK),
    fWriteTried(false)
{
}

DocWindow::~DocWindow()
{
	_DeleteSavePanel();
	if (DocApp* app = doc_app())
		app->vn_WindowGone(this);
}

// #pragma mark - Hooks

bool
DocWindow::AboutToSave()
{
	return true;
}

bool
DocWindow::SaveDoc()
{
	return true;
}

status_t
DocWindow::LoadDoc()
{
	return B_OK;
}

bool
DocWindow::IsEmpty()
{
	return !HasDocument() && !fDirty;
}

void
DocWindow::Dirty(const bool& dirty)
{
	fDirty = dirty;
	if (fMenuBar == nullptr)
		return;
	if (dirty)
		fMenuBar->Enable(kSaveDocument);
	else
		fMenuBar->Disable(kSaveDocument);
}

bool
DocWindow::AdditionalFileItems()
{
	return false;
}

void
DocWindow::SaveFileName(LibString& name)
{
	name = Title();
}

void
DocWindow::OpenMenuSelected()
{
	BMessage open(DocApp::kOpenDocument);
	open.AddInt32("index", int32(fIndex));
	be_app->PostMessage(&open);
}

bool
DocWindow::CommitPendingEdit()
{
	return LibCommitPendingEdit(this);
}

// #pragma mark - Messages

bool
DocWindow::_IsCommand(BMessage* message) const
{
	// The commands listed here count wherever they come from; other codes only when the message
	// has a "source" pointer and its code belongs to a menu item or toolbar button of this window.
	switch (message->what) {
	case kCloseDocument:
	case kSaveDocument:
	case kSaveDocumentAs:
	case kQuitAsked:
	case B_QUIT_REQUESTED:
		return true;
	default:
		break;
	}
	// A choice in the window's own menus or toolbar.
	if (fMenuBar == nullptr || !message->HasPointer("source"))
		return false;
	if (fMenuBar->FindItem(message->what) != nullptr)
		return true;
	return fMenuBar->Toolbar() != nullptr && fMenuBar->Toolbar()->ButtonFor(message->what) != nullptr;
}

void
DocWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// The text still being typed counts: the field reports it before the
	// command runs, and before a command key is looked up, so that "Save"
	// is enabled for a change still in the field.
	bool commandKey = message->what == B_KEY_DOWN
	    && (message->GetInt32("modifiers", 0) & B_COMMAND_KEY) != 0;
	if (commandKey || _IsCommand(message))
		CommitPendingEdit();
	LibWindow::DispatchMessage(message, handler);
}

void
DocWindow::MenusBeginning()
{
	// A menu opened with the mouse shows the state with the field's change.
	CommitPendingEdit();
	LibWindow::MenusBeginning();
}

void
DocWindow::MessageReceived(BMessage* message)
{
	if (message->WasDropped()) {
		be_app->PostMessage(message);
		return;
	}
	switch (message->what) {
	case kCloseDocument:
		PostMessage(B_QUIT_REQUESTED);
		break;
	case B_NODE_MONITOR:
		NodeAction(message);
		break;
	case DocApp::kOpenDocument:
		OpenMenuSelected();
		break;
	case kSavePanelDone:
		SavePanelClosed(message);
		break;
	case kSaveDocument:
		Save();
		break;
	case kSaveDocumentAs:
		SaveAs();
		break;
	case kQuitAsked:
		_AnswerQuit(message);
		break;
	// A cancelled panel names its message code in "old_what"; only the save panel's own cancel
	// deletes it, and others go to the base class.
	case B_CANCEL: {
		int32 old = 0;
		if (message->FindInt32("old_what", &old) == B_OK && uint32(old) == kSavePanelDone)
			_DeleteSavePanel();
		else
			LibWindow::MessageReceived(message);
		break;
	}
	default:
		LibWindow::MessageReceived(message);
		break;
	}
}

bool
DocWindow::QuitRequested()
{
	// Save also returns false when it has only opened the save panel, so a window without a
	// document file stays open after "Save" and has to be closed again once the file is written.
	if (fDirty) {
		SaveAnswer answer = AskToSave();
		if (answer == kCancelSave)
			return false;
		if (answer == kSave && !Save())
			return false;
	}
	BMessage closed(DocApp::kDocumentQuit);
	closed.AddInt32("index", int32(fIndex));
	be_app->PostMessage(&closed);
	return false;
}

void
DocWindow::_AnswerQuit(BMessage* message)
{
	// The application's quit goes through the windows one at a time.
	bool agreed = true;
	// Asks as QuitRequested does, but the outcome goes back as a message. A window without a
	// document file that is answered with "Save" refuses the quit, since Save has only opened its
	// panel by then.
	if (fDirty) {
		SaveAnswer answer = AskToSave();
		if (answer == kCancelSave)
			agreed = false;
		else if (answer == kSave)
			agreed = Save();
	}
	BMessage reply(agreed ? DocApp::kQuitAgreed : DocApp::kQuitRefused);
	reply.AddInt32("index", int32(fIndex));
	// The round number is echoed so that the answer can be matched to the quit that asked.
	reply.AddInt32("round", message->GetInt32("round", 0));
	be_app->PostMessage(&reply);
}

DocWindow::SaveAnswer
DocWindow::AskToSave(const char* format)
{
	char text[kLibAlertTextLength + 1];
	// A format passed in must take exactly one string, the title. Longer text is cut to
	// kLibAlertTextLength.
	snprintf(text, sizeof(text), format != nullptr ? format : kSavePrompt, Title());
	BAlert* alert = new BAlert("", text, kDontSaveLabel, kCancelLabel, kSaveLabel,
	    B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(kCancelSave, B_ESCAPE);
	// Go waits for the answer and deletes the alert, so the pointer must not be used afterwards.
	// An alert closed without a button gives -1, which falls through to Cancel.
	int32 answer = alert->Go();
	if (answer == kDontSave || answer == kSave)
		return SaveAnswer(answer);
	return kCancelSave;
}

// #pragma mark - Menus and views

void
DocWindow::SetFileMenu(long options, bool withNew)
{
	if (fMenuBar == nullptr)
		return;
	// Items given this target are the application's commands; "Open..." has none because the
	// window handles it first and adds its index in OpenMenuSelected.
	const BHandler* app = be_app;
	LibString about;
	DocApp* docApp = doc_app();
	about.Formatted("About %s...", docApp != nullptr ? docApp->Name() : "");
	fMenuBar->MakeAppIconMenuCurrent();
	fMenuBar->AddMenuItem((const char*)about, DocApp::kShowAbout, 0, 0, app);
	fMenuBar->AddMenuItem("Help...", DocApp::kShowHelp, 0, 0, app);
	fMenuBar->AddMenuItem("System...", DocApp::kShowSystem, 0, 0, app);
	fMenuBar->AddSeparator();
	fMenuBar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, app);

	fMenuBar->AddMenu("File");
	if (withNew)
		fMenuBar->AddMenuItem("New", DocApp::kNewDocument, 'N', 0, app);
	fMenuBar->AddMenuItem("Open...", DocApp::kOpenDocument, 'O');
	fMenuBar->AddMenuItem("Close", kCloseDocument, 'W');
	fMenuBar->AddSeparator();
	fMenuBar->AddMenuItem("Save", kSaveDocument, 'S');
	fMenuBar->AddMenuItem("Save As...", kSaveDocumentAs);
	// The options are bits: 2 adds "Print...", 4 "Print Setup...", 6 both, and 0 leaves out the
	// separator too.
	if ((options & (kPrintOption | kPrintSetupOption)) != 0) {
		fMenuBar->AddSeparator();
		if ((options & kPrintOption) != 0)
			fMenuBar->AddMenuItem("Print...", kPrintDocument, 'P');
		if ((options & kPrintSetupOption) != 0)
			fMenuBar->AddMenuItem("Print Setup...", kPrintSetup);
	}
	AdditionalFileItems();
	// The constructor's call came before "Save" existed, so the item is disabled here. This also
	// clears fDirty: build the menu before the document can change.
	Dirty(false);
}

void
DocWindow::SetMainView(BView* view)
{
	// Both edges of a rectangle count, hence the + 1. With right 499 and bottom 399 the vertical
	// bar covers x 486 to 499 down to y 385, the horizontal one y 386 to 399 up to x 485, and a 14
	// by 14 corner stays free.
	BRect bounds = Bounds();
	float top = ContentTop();
	fVScroll = new BScrollBar(BRect(bounds.right - kBarSize + 1, top, bounds.right,
	                              bounds.bottom - kBarSize),
	    "vscroll", view, 0, 0, B_VERTICAL);
	fVScroll->SetResizingMode(B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM);
	AddChild(fVScroll);
	fHScroll = new BScrollBar(BRect(bounds.left, bounds.bottom - kBarSize + 1,
	                              bounds.right - kBarSize, bounds.bottom),
	    "hscroll", view, 0, 0, B_HORIZONTAL);
	fHScroll->SetResizingMode(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	AddChild(fHScroll);
}

float
DocWindow::ContentTop() const
{
	return fMenuBar != nullptr ? fMenuBar->yHi() + 1 : 0;
}

// #pragma mark - Loading and saving

status_t
DocWindow::Load(const entry_ref& ref)
{
	if (!Lock())
		return B_ERROR;
	BEntry previous = fDocument;
	bool wasDirty = fDirty;
	std::string title = Title();

	// LoadDoc reads from fDocument, so the entry is set first; a missing file fails before LoadDoc
	// is called.
	fDocument.SetTo(&ref);
	Dirty(false);
	SetWindowTitle();
	status_t result = fDocument.InitCheck() == B_OK && fDocument.Exists() ? LoadDoc()
	                                                                     : B_ENTRY_NOT_FOUND;
	if (result != B_OK) {
		fDocument = previous;
		SetTitle(title.c_str());
		Dirty(wasDirty);
		MonitorFile();
		LibError(kOpenFailed, ref.name != nullptr ? ref.name : "");
	} else {
		MonitorFile();
	}
	Unlock();
	return result;
}

bool
DocWindow::Save()
{
	// The panel answers later through SavePanelClosed, so false here means not saved yet, not an
	// error. Callers that close on success must keep the window.
	if (!HasDocument()) {
		SaveAs();
		return false;
	}
	if (!AboutToSave())
		return false;
	// Reset so that a failure reports this save's reason; a SaveDoc that fails without
	// WriteDocument leaves B_OK, and the general text is used.
	fWriteStatus = B_OK;
	fWriteTried = false;
	if (!SaveDoc()) {
		_ReportSaveFailure();
		return false;
	}
	SetWindowTitle();
	Dirty(false);
	MonitorFile();
	return true;
}

int32
DocWindow::SaveAs()
{
	// When a save follows from the panel, Save asks AboutToSave a second time, so the hook has to
	// stand being called twice.
	if (!AboutToSave())
		return -1;
	if (fSavePanel != nullptr) {
		// One save panel per window: asking again brings it forward.
		fSavePanel->Show();
		LibPopWindow(fSavePanel->Window());
		return 0;
	}
	fSavePanel = new LibFilePanel(B_SAVE_PANEL, this, kSavePanelDone, B_FILE_NODE, false);
	LibString name;
	SaveFileName(name);
	fSavePanel->Filter().AddType("application/x-vnd.Be-volume");
	fSavePanel->Filter().AddType("application/x-vnd.Be-directory");
	BPath path;
	if (HasDocument() && fDocument.GetPath(&path) == B_OK)
		fSavePanel->SetPanelDirectory(path.Path());
	else if (DocApp* app = doc_app())
		fSavePanel->SetPanelDirectory(&app->LastFolder());
	fSavePanel->SetSaveText((const char*)name);
	fSavePanel->Show();
	return 0;
}

bool
DocWindow::SavePanelClosed(const BMessage* message)
{
	BPath path;
	if (LibGetFilePath(message, path) <= 0) {
		if (fSavePanel != nullptr)
			fSavePanel->Show();
		return false;
	}
	DocApp* app = doc_app();
	// Saving over a file another window shows would leave two windows on one file, so the choice
	// is refused and the panel offered again.
	DocWindow* other = app != nullptr ? app->FileAlreadyOpen(path, fIndex) : nullptr;
	if (other != nullptr) {
		LibPopWindow(other);
		LibError(kReplaceOpen);
		if (fSavePanel != nullptr) {
			fSavePanel->Show();
			LibPopWindow(fSavePanel->Window());
		}
		return false;
	}
	BEntry previous = fDocument;
	std::string title = Title();
	// Save writes to fDocument, so the new name goes in before it. The file itself need not exist
	// yet.
	fDocument.SetTo(path.Path());
	_DeleteSavePanel();
	if (Save()) {
		// The next panel starts in the folder used last.
		if (app != nullptr && app->Lock()) {
			entry_ref ref;
			if (fDocument.GetRef(&ref) == B_OK)
				app->SetLastFolder(LibGetParentRef(ref));
			app->Unlock();
		}
		return true;
	}
	// The old document stays the window's document.
	fDocument = previous;
	SetTitle(title.c_str());
	MonitorFile();
	return false;
}

void
DocWindow::_ReportSaveFailure()
{
	char name[B_FILE_NAME_LENGTH] = "";
	if (fDocument.GetName(name) != B_OK || name[0] == '\0')
		snprintf(name, sizeof(name), "%s", Title());
	const char* reason = fWriteStatus != B_OK ? strerror_be(fWriteStatus)
	                                          : "the document was not written";
	LibError(kSaveFailed, name, reason);
}

bool
DocWindow::WriteDocument(const void* data, size_t size, const char* mimeType,
    const char* preferredApp)
{
	fWriteTried = true;
	BPath path;
	if (!HasDocument() || fDocument.GetPath(&path) != B_OK) {
		fWriteStatus = B_NO_INIT;
		return false;
	}
	// The rename replaces the watched node: the old file's removal is ours,
	// not the user's.
	stop_watching(this);
	fWriteStatus = DocFileWriter::Write(path.Path(), data, size, mimeType, preferredApp);
	// The entry now names the new file.
	fDocument.SetTo(path.Path());
	MonitorFile();
	return fWriteStatus == B_OK;
}

bool
DocWindow::WriteDocument(const BMessage& message, const char* mimeType, const char* preferredApp)
{
	std::string flat;
	status_t status = message.Flatten(&flat);
	if (status != B_OK) {
		fWriteTried = true;
		fWriteStatus = status;
		return false;
	}
	return WriteDocument(flat.data(), flat.size(), mimeType, preferredApp);
}

// #pragma mark - The document file

void
DocWindow::NodeAction(BMessage* message)
{
	int32 opcode = message->GetInt32("opcode", 0);
	if (opcode == B_ENTRY_REMOVED) {
		// Goes through QuitRequested, so unsaved changes are still asked about. fDocument keeps
		// the old name, and "Save" creates the file there anew.
		PostMessage(B_QUIT_REQUESTED);
	} else if (opcode == B_ENTRY_MOVED) {
		const char* path = nullptr;
		if (message->FindString("path", &path) == B_OK && path != nullptr) {
			fDocument.SetTo(path);
		} else {
			entry_ref ref(dev_t(message->GetInt32("device", 0)),
			    ino_t(message->GetInt64("to directory", 0)), message->GetString("name", ""));
			fDocument.SetTo(&ref);
		}
		SetWindowTitle();
	}
}

bool
DocWindow::IsSame(const BPath& path) const
{
	if (!HasDocument() || path.InitCheck() != B_OK)
		return false;
	BPath own;
	if (fDocument.GetPath(&own) != B_OK)
		return false;
	// Equal paths match even when the file is gone; the test below needs both files to exist.
	if (strcmp(own.Path(), path.Path()) == 0)
		return true;
	// Two names of one file (links, a folder reached two ways).
	struct stat a, b;
	// stat follows links, so a link "/a" to "/docs/b" gives the device and inode of "/docs/b", and
	// the two count as the same.
	return stat(own.Path(), &a) == 0 && stat(path.Path(), &b) == 0 && a.st_dev == b.st_dev
	    && a.st_ino == b.st_ino;
}

bool
DocWindow::IsSame(const entry_ref& ref) const
{
	BPath path;
	BEntry entry(&ref);
	if (entry.GetPath(&path) != B_OK)
		return false;
	return IsSame(path);
}

bool
DocWindow::operator==(const DocWindow& other) const
{
	return fIndex == other.fIndex;
}

void
DocWindow::SetWindowTitle()
{
	if (!HasDocument())
		return;
	char name[B_FILE_NAME_LENGTH];
	if (fDocument.GetName(name) == B_OK)
		SetTitle(name);
}

void
DocWindow::MonitorFile()
{
	// Drops the previous watch first, so the window follows at most one node. The watch is on the
	// node, not the name, so it must be set again whenever a save replaces the file.
	stop_watching(this);
	if (!HasDocument() || !fDocument.Exists())
		return;
	node_ref node;
	if (fDocument.GetNodeRef(&node) == B_OK)
		watch_node(&node, B_WATCH_NAME, this);
}

void
DocWindow::_DeleteSavePanel()
{
	// Cleared because SaveAs takes a non-NULL pointer as a panel still in use; deleting NULL does
	// nothing.
	delete fSavePanel;
	fSavePanel = nullptr;
}
