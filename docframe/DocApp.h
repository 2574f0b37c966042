#pragma once

// DocApp: the application base of programs that edit documents, one window
// per document. It keeps the open document windows (a list that does not
// own them), opens documents handed over by the file manager, dropped on it
// or chosen in its open panel, keeps a document in at most one window,
// shows the about, help and system windows, and quits with its last
// document window. The concrete application supplies the window class
// through NewWindow.
//
// A document never replaces a window that holds a document or unsaved
// changes: it goes into an empty window, else into a new one; a document
// already open brings its window to the front. Quit asks every window with
// unsaved changes in turn; "Cancel" in any of them stops the quit.
//
// Runs on the application's looper; windows are locked while it changes them.

#include <vector>

#include <Application.h>
#include <Entry.h>

#include "LibRefFilter.h"
#include "LibString.h"
#include "LinkList.h"

class BPath;
class BWindow;
class DocWindow;
class LibFilePanel;

class DocApp : public BApplication {
public:
	// Commands to the application.
	static const uint32 kNewDocument = 'NEWD';
	static const uint32 kOpenDocument = 'OPEN';
	static const uint32 kOpenPanelDone = 'PANO';
	static const uint32 kDocumentQuit = 'DOCQ';
	static const uint32 kShowAbout = 'SABT';
	static const uint32 kAboutClosed = 'ABTQ';
	static const uint32 kShowHelp = 'Help';
	static const uint32 kShowSystem = 'SSYS';
	static const uint32 kSystemClosed = 'SYSQ';
	/// A window's answer while the application quits ("index", "round").
	static const uint32 kQuitAgreed = 'DQok';
	static const uint32 kQuitRefused = 'DQno';

	DocApp(const char* signature, const char* name, const char* aboutText);
	virtual ~DocApp();

	/// Creates, registers and starts a document window (the derived
	/// application's); the default makes none.
	virtual DocWindow* NewWindow(bool show);
	/// Opens the document in a window of its own (or brings its window forward).
	virtual void OpenWindow(const entry_ref& ref);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void ReadyToRun() override;
	void RefsReceived(BMessage* message) override;
	/// Files named on the command line: each one that is missing or no
	/// document says so ("'name' could not be opened."); the others open.
	void ArgvReceived(int32 argc, char** argv) override;

	/// Whether the file is one of the program's documents by its content
	/// (a document that lost its type, e.g. after a copy); the default
	/// recognises none. Called for plain files only.
	virtual bool IsDocumentContent(const entry_ref& ref);
	/// Whether ref is a document the program opens: a file of one of the
	/// type filter's document types, or one recognised by its content.
	bool IsDocument(const entry_ref& ref);

	/// A document given by the file manager, a drop or the open panel.
	void DraggedFile(const entry_ref& ref);
	/// The first window with no document and no unsaved changes, or NULL.
	DocWindow* FirstEmptyWindow();
	/// The window with that index, or NULL.
	DocWindow* WindowAt(const long& index);
	/// The first window showing that file, or NULL.
	DocWindow* FileAlreadyOpen(const entry_ref& ref);
	/// The first window other than index's showing path, or NULL.
	DocWindow* FileAlreadyOpen(const BPath& path, const long& index);
	/// Closes the window with that index; with the last one the application quits.
	void DocumentClosed(const long& index);

	/// Shows the open panel (one at a time: asking again brings it forward).
	void OpenPanel();
	/// The open panel's choice ('PANO' with "refs").
	void OpenPanelClosed();
	void DisplayAboutWindow();
	void DisplaySysWindow();

	/// Appends a window made by NewWindow to the list.
	void AddWindow(DocWindow* window);
	/// The next window index (the counter is incremented first).
	long NextWindowIndex();
	int32
	CountWindows() const
	{
		return fWindows.Size();
	}
	/// The document window at position (creation order), or NULL.
	DocWindow* WindowAtPosition(int32 position);

	const char*
	Name() const
	{
		return (const char*)fAppName;
	}
	const char*
	AboutText() const
	{
		return (const char*)fAboutText;
	}
	LibRefFilter&
	TypeFilter()
	{
		return fTypeFilter;
	}
	/// The folder of the last document opened or saved (the home folder at first).
	const entry_ref&
	LastFolder() const
	{
		return fLastFolder;
	}
	void SetLastFolder(const entry_ref& folder) { fLastFolder = folder; }
	LibFilePanel*
	OpenPanelWindow() const
	{
		return fOpenPanel;
	}
	BWindow*
	AboutWindow() const
	{
		return fAboutWindow;
	}
	BWindow*
	SysWindow() const
	{
		return fSysWindow;
	}
	bool
	Started() const
	{
		return fStarted;
	}

	/// A window is being deleted: it leaves the list (DocWindow's destructor).
	void vn_WindowGone(DocWindow* window);

protected:
	entry_ref fLastFolder;
	LibString fAppName;
	LibString fAboutText;
	LibFilePanel* fOpenPanel;
	BWindow* fAboutWindow;
	BWindow* fSysWindow;
	bool fStarted;
	long fWindowCounter;
	LinkList<DocWindow> fWindows;
	LibRefFilter fTypeFilter;

private:
	/// The open panel's filter: folders and the documents IsDocument knows.
	class DocumentFilter : public BRefFilter {
	public:
		explicit DocumentFilter(DocApp* app) : fApp(app) {}
		bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
		    const char* mimeType) override;

	private:
		DocApp* fApp;
	};

	DocWindow* _Unlink(DocWindow* window);
	void _CloseWindow(DocWindow* window);
	bool _LoadInto(DocWindow* window, const entry_ref& ref);
	void _AskNextWindow();
	void _QuitEverything();
	void _ForgetOpenPanel();

	/// The window that asked for the open panel (its index; -1: none).
	long fOpenRequester;
	/// The quit in progress: its number, the windows still to ask, agreed.
	int32 fQuitRound;
	std::vector<long> fQuitQueue;
	bool fQuitAgreed;
	bool fQuitAsking;
	DocumentFilter fDocumentFilter;
};
