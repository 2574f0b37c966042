/*
 * Runs the application side of a multi-window document program: it keeps the list of document
 * windows, routes files to them and leads the quit dialogue. Files from the command line, drops
 * and refs messages meet in DraggedFile(), and the open panel's choice takes a similar path; each
 * picks an open, an empty or a new window. Loading, the empty test and quitting happen under a
 * window's lock, as windows run in their own threads. Quitting takes two passes: the first asks
 * the windows in turn, the second, once they have agreed, closes them.
 */
#include "DocApp.h"

#include <cstring>
#include <string>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <AppDefs.h>
#include <FileUri.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Window.h>

#include "AboutSysWindow.h"
#include "DocWindow.h"
#include "LibAboutWindow.h"
#include "LibAlert.h"
#include "LibHelp.h"
#include "LibFilePanel.h"
#include "LibPathUtils.h"
#include "LibRect.h"

namespace {

const char* kVolumeType = "application/x-vnd.Be-volume";
const char* kFolderType = "application/x-vnd.Be-directory";

} // namespace

DocApp::DocApp(const char* signature, const char* name, const char* aboutText) :
    BApplication(signature),
    fAppName(name),
    fAboutText(aboutText),
    fOpenPanel(nullptr),
    fAboutWindow(nullptr),
    fSysWindow(nullptr),
    fStarted(false),
    fWindowCounter(0),
    fOpenRequester(-1),
    fQuitRound(0),
    fQuitAgreed(false),
    fQuitAsking(false),
    fDocumentFilter(this)
{
	fTypeFilter.AddType(kVolumeType);
	// Panels start in the home folder until a document was opened or saved.
	BPath folder;
	if (find_directory(B_USER_DIRECTORY, &folder) == B_OK)
		get_ref_for_path(folder.Path(), &fLastFolder);
}

DocApp::~DocApp()
{
	// The list does not own the windows.
	fWindows.UnLinkAll();
	_ForgetOpenPanel();
}

DocWindow*
DocApp::NewWindow(bool)
{
	return nullptr;
}

void
DocApp::OpenWindow(const entry_ref& ref)
{
	fLastFolder = LibGetParentRef(ref);
	if (DocWindow* open = FileAlreadyOpen(ref)) {
		LibPopWindow(open);
		return;
	}
	DocWindow* window = NewWindow(false);
	if (window == nullptr)
		return;
	// Loading comes before Show(), so a new window appears with its document already in it.
	if (_LoadInto(window, ref)) {
		window->Show();
		return;
	}
	// A window made for a document that could not be read goes again,
	// unless it is the only one.
	if (CountWindows() > 1)
		_CloseWindow(window);
	else
		window->Show();
}

void
DocApp::MessageReceived(BMessage* message)
{
	// Drops are told by how they arrive, not by their code, so this test must come before the
	// switch. Only the first file of a drop is taken.
	if (message->WasDropped() && message->HasRef("refs")) {
		entry_ref ref;
		if (message->FindRef("refs", 0, &ref) == B_OK)
			DraggedFile(ref);
		return;
	}
	switch (message->what) {
	case kNewDocument:
		NewWindow(true);
		break;
	case kOpenDocument:
		OpenPanel();
		break;
	case kOpenPanelDone:
		OpenPanelClosed();
		break;
	case kDocumentQuit:
		DocumentClosed(message->GetInt32("index", -1));
		break;
	case kShowAbout:
		DisplayAboutWindow();
		break;
	// The pointer is stale from here on; null makes the next request build a new window.
	case kAboutClosed:
		fAboutWindow = nullptr;
		break;
	case kShowHelp:
		LibHelp::Show(fAppName);
		break;
	case kShowSystem:
		DisplaySysWindow();
		break;
	case kSystemClosed:
		fSysWindow = nullptr;
		break;
	case kQuitAgreed:
		// The round number drops late answers: one for round 3 that arrives while round 4 is
		// asking changes nothing.
		if (fQuitAsking && message->GetInt32("round", -1) == fQuitRound)
			_AskNextWindow();
		break;
	case kQuitRefused:
		if (message->GetInt32("round", -1) == fQuitRound) {
			fQuitAsking = false;
			fQuitQueue.clear();
		}
		break;
	case B_CANCEL:
		// The open panel was dismissed; old_what names the message it would have sent.
		if (uint32(message->GetInt32("old_what", 0)) == kOpenPanelDone)
			_ForgetOpenPanel();
		else
			BApplication::MessageReceived(message);
		break;
	default:
		BApplication::MessageReceived(message);
		break;
	}
}

// The first request returns false and only starts the asking; the answers come in later as
// messages. When the last window has agreed, a second request is posted and finds fQuitAgreed set.
// Requests during a round are turned down, so the queue is not rebuilt.
bool
DocApp::QuitRequested()
{
	if (!fQuitAgreed) {
		if (fQuitAsking)
			return false;
		// Ask the windows one after another; the last agreement quits.
		fQuitAsking = true;
		fQuitRound++;
		fQuitQueue.clear();
		// Indexes are queued, not pointers, since a window may close before its turn;
		// _AskNextWindow() then finds no window and moves on.
		for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next())
			fQuitQueue.push_back(window->Index());
		_AskNextWindow();
		return false;
	}
	_QuitEverything();
	return true;
}

// Asks one window and returns; its agreement calls this again through kQuitAgreed. With nobody
// left to ask, also when there were no windows at all, the quit is granted.
void
DocApp::_AskNextWindow()
{
	while (!fQuitQueue.empty()) {
		long index = fQuitQueue.front();
		fQuitQueue.erase(fQuitQueue.begin());
		DocWindow* window = WindowAt(index);
		if (window == nullptr)
			continue;
		BMessage ask(DocWindow::kQuitAsked);
		ask.AddInt32("round", fQuitRound);
		window->PostMessage(&ask);
		return;
	}
	fQuitAsking = false;
	fQuitAgreed = true;
	PostMessage(B_QUIT_REQUESTED);
}

void
DocApp::_QuitEverything()
{
	// Unlinking first shrinks the list on each turn, which ends the loop, and leaves no pointer to
	// a window that Quit() destroys.
	while (DocWindow* window = fWindows.First()) {
		_Unlink(window);
		if (window->Lock())
			window->Quit();
	}
	_ForgetOpenPanel();
	// The other windows (about, system, tools) go with the application.
	BApplication::QuitRequested();
}

void
DocApp::ReadyToRun()
{
	// Refs and arguments can arrive before the system calls this, so their handlers call it
	// themselves to get a first window; the flag makes the later call do nothing.
	if (fStarted)
		return;
	fStarted = true;
	NewWindow(true);
}

void
DocApp::RefsReceived(BMessage* message)
{
	if (!message->HasRef("refs"))
		return;
	if (!fStarted)
		ReadyToRun();
	int32 count = 0;
	type_code type;
	message->GetInfo("refs", &type, &count);
	// Works backwards: of documents a, b and c, c is handled first and takes an empty window if
	// there is one, and a comes last.
	for (int32 i = count - 1; i >= 0; i--) {
		entry_ref ref;
		if (message->FindRef("refs", i, &ref) == B_OK)
			DraggedFile(ref);
	}
}

void
DocApp::ArgvReceived(int32 argc, char** argv)
{
	if (!fStarted)
		ReadyToRun();
	BMessage refs(B_REFS_RECEIVED);
	std::vector<std::string> failed;
	for (int32 i = 1; i < argc; i++) {
		if (argv[i] == nullptr || argv[i][0] == '\0')
			continue;
		std::string path
		    = strncasecmp(argv[i], "file:", 5) == 0 ? vn_path_from_file_uri(argv[i]) : argv[i];
		if (!path.empty() && path[0] != '/') {
			char cwd[B_PATH_NAME_LENGTH];
			if (getcwd(cwd, sizeof(cwd)) != nullptr)
				path = std::string(cwd) + "/" + path;
		}
		entry_ref ref;
		struct stat st;
		// stat() is needed as well, because get_ref_for_path() can succeed for a missing file in
		// an existing folder.
		if (!path.empty() && stat(path.c_str(), &st) == 0
		    && get_ref_for_path(path.c_str(), &ref) == B_OK && IsDocument(ref)) {
			refs.AddRef("refs", &ref);
			continue;
		}
		size_t slash = path.find_last_of('/');
		failed.push_back(slash != std::string::npos ? path.substr(slash + 1) : path);
	}
	if (refs.HasRef("refs"))
		RefsReceived(&refs);
	for (const std::string& name : failed)
		LibError(DocWindow::kOpenFailed, name.c_str());
}

bool
DocApp::IsDocumentContent(const entry_ref&)
{
	return false;
}

// A file qualifies by its type or, if it is a regular file, by its content. stat() follows links,
// so a link to nothing is refused.
bool
DocApp::IsDocument(const entry_ref& ref)
{
	BPath path(&ref);
	struct stat st;
	if (path.InitCheck() != B_OK || stat(path.Path(), &st) != 0)
		return false;
	// Folders and volumes pass the type filter only so that the open panel
	// can browse them; they are not documents.
	char type[B_MIME_TYPE_LENGTH] = "";
	if (BNodeInfo::GetTypeForPath(path.Path(), type) == B_OK && fTypeFilter.HasType(type)
	    && strcmp(type, kVolumeType) != 0 && strcmp(type, kFolderType) != 0)
		return true;
	return S_ISREG(st.st_mode) && IsDocumentContent(ref);
}

bool
DocApp::DocumentFilter::Filter(
    const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType)
{
	if (fApp->fTypeFilter.Filter(ref, node, st, mimeType))
		return true;
	// A plain file (or a link to one) whose type says nothing may still be a document.
	bool plain = st != nullptr ? S_ISREG(st->st_mode) || S_ISLNK(st->st_mode)
	                           : node != nullptr && node->InitCheck() == B_OK && node->IsFile();
	return plain && ref != nullptr && fApp->IsDocumentContent(*ref);
}

// Tries a window that already shows the file, then an empty one, then a new one. When loading into
// the empty window fails, no other is opened.
void
DocApp::DraggedFile(const entry_ref& ref)
{
	if (!IsDocument(ref))
		return;
	if (DocWindow* open = FileAlreadyOpen(ref)) {
		LibPopWindow(open);
		return;
	}
	if (DocWindow* empty = FirstEmptyWindow()) {
		fLastFolder = LibGetParentRef(ref);
		if (_LoadInto(empty, ref))
			LibPopWindow(empty);
		return;
	}
	OpenWindow(ref);
}

DocWindow*
DocApp::FirstEmptyWindow()
{
	// First() and Next() keep their position in the list itself, so the body must not call
	// anything else that walks fWindows. The lock is there because the window's own thread may be
	// changing the document.
	for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
		bool empty = false;
		if (window->Lock()) {
			empty = window->IsEmpty();
			window->Unlock();
		}
		if (empty)
			return window;
	}
	return nullptr;
}

DocWindow*
DocApp::WindowAt(const long& index)
{
	for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
		if (window->Index() == index)
			return window;
	}
	return nullptr;
}

DocWindow*
DocApp::WindowAtPosition(int32 position)
{
	if (position < 0 || position >= fWindows.Size())
		return nullptr;
	return fWindows.Get(position);
}

DocWindow*
DocApp::FileAlreadyOpen(const entry_ref& ref)
{
	for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
		if (window->IsSame(ref))
			return window;
	}
	return nullptr;
}

// Leaves out the window with the given index, so it can be asked whether another window already
// holds path.
DocWindow*
DocApp::FileAlreadyOpen(const BPath& path, const long& index)
{
	for (DocWindow* window = fWindows.First(); window != nullptr; window = fWindows.Next()) {
		if (window->Index() != index && window->IsSame(path))
			return window;
	}
	return nullptr;
}

// The index may name a window that has already gone, or be -1 from a message without one; the
// check for an empty list still runs then.
void
DocApp::DocumentClosed(const long& index)
{
	DocWindow* window = WindowAt(index);
	if (window != nullptr)
		_CloseWindow(window);
	if (fWindows.Size() == 0) {
		// With the last document window the application goes, and nothing is left to ask.
		fQuitAgreed = true;
		PostMessage(B_QUIT_REQUESTED);
	}
}

void
DocApp::OpenPanel()
{
	// Remembers which window asked, so that OpenPanelClosed() can load into it. A direct call, or
	// a message without an index, leaves -1, which NextWindowIndex() does not give out.
	BMessage* current = CurrentMessage();
	if (current != nullptr && current->what == kOpenDocument)
		fOpenRequester = current->GetInt32("index", -1);
	else
		fOpenRequester = -1;
	if (fOpenPanel != nullptr) {
		// One open panel: asking again brings it forward.
		fOpenPanel->Show();
		LibPopWindow(fOpenPanel->Window());
		return;
	}
	fOpenPanel = new LibFilePanel(B_OPEN_PANEL, this, kOpenPanelDone, B_FILE_NODE, false);
	fOpenPanel->Filter() = fTypeFilter;
	fOpenPanel->SetRefFilter(&fDocumentFilter);
	if (fWindows.Size() > 0 || fLastFolder.name != nullptr) {
		BPath last(&fLastFolder);
		if (last.InitCheck() == B_OK)
			fOpenPanel->SetPanelDirectory(&fLastFolder);
	}
	fOpenPanel->Show();
}

void
DocApp::OpenPanelClosed()
{
	// The choice comes from the panel's own message, never from a panel
	// that may have been replaced meanwhile.
	BMessage* message = CurrentMessage();
	entry_ref ref;
	bool chosen = message != nullptr && message->FindRef("refs", 0, &ref) == B_OK;
	// Copied out first, because _ForgetOpenPanel() resets the field to -1.
	long requester = fOpenRequester;
	_ForgetOpenPanel();
	if (!chosen)
		return;
	if (DocWindow* open = FileAlreadyOpen(ref)) {
		LibPopWindow(open);
		return;
	}
	// The asking window may have closed or been filled while the panel was up, so it is looked up
	// and tested only now.
	DocWindow* asking = WindowAt(requester);
	bool empty = false;
	if (asking != nullptr && asking->Lock()) {
		empty = asking->IsEmpty();
		asking->Unlock();
	}
	if (!IsDocument(ref))
		return;
	if (empty) {
		fLastFolder = LibGetParentRef(ref);
		if (_LoadInto(asking, ref))
			LibPopWindow(asking);
		return;
	}
	OpenWindow(ref);
}

void
DocApp::DisplayAboutWindow()
{
	if (fAboutWindow == nullptr) {
		LibAboutWindow* window = new LibAboutWindow(this, fAppName, fAboutText);
		fAboutWindow = window;
		window->Run();
	}
	LibPopWindow(fAboutWindow);
}

void
DocApp::DisplaySysWindow()
{
	if (fSysWindow == nullptr) {
		AboutSysWindow* window = new AboutSysWindow(this);
		fSysWindow = window;
		window->Run();
	}
	LibPopWindow(fSysWindow);
}

void
DocApp::AddWindow(DocWindow* window)
{
	if (window != nullptr && !fWindows.InList(window))
		fWindows.Insert(window);
}

long
DocApp::NextWindowIndex()
{
	// Counts up from 1 and does not reuse an index, so a late message cannot hit a newer window.
	return ++fWindowCounter;
}

void
DocApp::vn_WindowGone(DocWindow* window)
{
	// The list is changed under the application's lock, as the caller may be on a window's thread.
	// For a window already unlinked, _Unlink() finds nothing and changes nothing.
	if (!Lock())
		return;
	_Unlink(window);
	Unlock();
}

DocWindow*
DocApp::_Unlink(DocWindow* window)
{
	// By pointer: two windows never share an index, but a key must not be compared
	// with a window that is half destroyed.
	for (DocWindow* w = fWindows.First(); w != nullptr; w = fWindows.Next()) {
		if (w == window)
			return fWindows.UnLinkNext(nullptr);
	}
	return nullptr;
}

void
DocApp::_CloseWindow(DocWindow* window)
{
	// The window leaves the list before Quit() destroys it; Quit() needs the window locked.
	_Unlink(window);
	if (window->Lock())
		window->Quit();
}

bool
DocApp::_LoadInto(DocWindow* window, const entry_ref& ref)
{
	if (!window->Lock())
		return false;
	status_t result = window->Load(ref);
	window->Unlock();
	return result == B_OK;
}

void
DocApp::_ForgetOpenPanel()
{
	delete fOpenPanel;
	fOpenPanel = nullptr;
	fOpenRequester = -1;
}
