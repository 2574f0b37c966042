#pragma once

// DocWindow: the base of every document window. It knows the file it shows
// (the document entry), tracks unsaved changes, builds the standard File
// menu, runs Save and Save As with a save panel of its own, asks before a
// changed document is closed, follows the document file when it is renamed,
// moved or deleted, and leaves reading and writing to the derived class
// (LoadDoc, SaveDoc). A window never closes itself: it asks the
// application with 'DOCQ', and the application (DocApp) quits it.
//
// Every handler runs on the window's looper under its lock. Before a File
// command, a quit or another command of the window's menus or toolbar runs,
// the focused edit field delivers its pending change.
//
// SaveDoc implementations write through WriteDocument, which writes a new
// file beside the document and renames it over the old one, so that a
// failed save leaves the old document whole.

#include <Entry.h>
#include <Path.h>

#include "LibString.h"
#include "LibWindow.h"

class BMessage;
class BScrollBar;
class BView;
class LibFilePanel;
class MainMenuBar;

class DocWindow : public LibWindow {
public:
	// Commands of the File menu and the save panel (to the window).
	static const uint32 kCloseDocument = 'CLSD';
	static const uint32 kSaveDocument = 'SAVE';
	static const uint32 kSaveDocumentAs = 'SAVA';
	static const uint32 kSavePanelDone = 'PANS';
	static const uint32 kPrintDocument = 'PRNT';
	static const uint32 kPrintSetup = 'PSTU';
	/// The application asks the window, during a quit, whether it may go.
	static const uint32 kQuitAsked = 'DQas';

	/// SetFileMenu options.
	static const long kPrintOption = 2;
	static const long kPrintSetupOption = 4;

	/// The answers of the save prompt, as the alert's button indices.
	enum SaveAnswer { kDontSave = 0, kCancelSave = 1, kSave = 2 };

	DocWindow(BRect frame, const char* name, const long& index, window_look look,
	    window_feel feel, uint32 flags, uint32 workspaces = B_CURRENT_WORKSPACE);
	/// A bare window used only as a search key (equality is by window index).
	explicit DocWindow(const long& index);
	virtual ~DocWindow();

	// Hooks for the derived class.

	/// Last check before saving; false cancels Save and Save As.
	virtual bool AboutToSave();
	/// Writes the document to the file named by the document entry (use
	/// WriteDocument); false keeps the window dirty and tells the user.
	virtual bool SaveDoc();
	/// Reads the document from the file named by the document entry; an
	/// error gives back the previous document and tells the user.
	virtual status_t LoadDoc();
	/// Whether a document handed to the application may be loaded into this
	/// window: true while the window has no document and no unsaved changes.
	virtual bool IsEmpty();
	/// Sets the unsaved-changes state; "Save" is enabled exactly while dirty.
	virtual void Dirty(const bool& dirty);
	/// Appends items to the File menu; the default adds nothing.
	virtual bool AdditionalFileItems();
	/// The name proposed in the save panel (default: the window title).
	virtual void SaveFileName(LibString& name);
	/// "Open..." chosen: the default asks the application for its open panel.
	virtual void OpenMenuSelected();
	/// Makes the focused edit field deliver its pending change at once;
	/// true when it had one.
	virtual bool CommitPendingEdit();

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MenusBeginning() override;
	void MessageReceived(BMessage* message) override;
	/// Asks about unsaved changes, then asks the application to close the
	/// window ('DOCQ'); never agrees by itself.
	bool QuitRequested() override;

	/// Builds the application-icon menu and the File menu (options: bit 2
	/// "Print...", bit 4 "Print Setup..."; withNew adds "New").
	void SetFileMenu(long options, bool withNew);
	/// Adds the scroll bars "vscroll" and "hscroll" along the right and bottom edges, targeting view.
	void SetMainView(BView* view);

	/// Loads the document at ref; on failure the previous document, title
	/// and unsaved state come back and the user is told.
	status_t Load(const entry_ref& ref);
	/// Saves under the document entry (Save As when there is none).
	bool Save();
	/// Shows the save panel (or brings it to the front); -1 when AboutToSave refused.
	int32 SaveAs();
	/// The save panel's choice: saves there unless another window shows that file.
	bool SavePanelClosed(const BMessage* message);
	/// A change notice for the document file.
	void NodeAction(BMessage* message);

	/// Asks "Do you want to save changes to '%s' before closing?" (or
	/// format, with the window title) with "Don't Save", "Cancel", "Save".
	SaveAnswer AskToSave(const char* format = nullptr);

	/// Writes data as the whole document file: a new file beside it renamed
	/// over the old one, keeping the old file's attributes, type and
	/// permissions; with mimeType the file gets that type (and preferredApp).
	bool WriteDocument(const void* data, size_t size, const char* mimeType = nullptr,
	    const char* preferredApp = nullptr);
	/// Flattens message and writes it as WriteDocument does.
	bool WriteDocument(const BMessage& message, const char* mimeType = nullptr,
	    const char* preferredApp = nullptr);

	bool IsSame(const BPath& path) const;
	bool IsSame(const entry_ref& ref) const;
	bool operator==(const DocWindow& other) const;

	/// The title becomes the document's leaf name (when there is a document).
	void SetWindowTitle();
	/// Watches the document's node for renames, moves and removal.
	void MonitorFile();

	long
	Index() const
	{
		return fIndex;
	}
	bool
	IsDirty() const
	{
		return fDirty;
	}
	/// Whether the window shows a document file (loaded or saved).
	bool
	HasDocument() const
	{
		return fDocument.InitCheck() == B_OK;
	}
	const BEntry&
	Document() const
	{
		return fDocument;
	}
	MainMenuBar*
	MenuBar() const
	{
		return fMenuBar;
	}
	LibFilePanel*
	SavePanel() const
	{
		return fSavePanel;
	}
	BScrollBar*
	VerticalScrollBar() const
	{
		return fVScroll;
	}
	BScrollBar*
	HorizontalScrollBar() const
	{
		return fHScroll;
	}
	/// The first top of the window's content under its menu bar.
	float ContentTop() const;

	static constexpr const char* kSavePrompt
	    = "Do you want to save changes to '%s' before closing?";
	static constexpr const char* kOpenFailed = "'%s' could not be opened.";
	static constexpr const char* kSaveFailed = "'%s' could not be saved: %s.";
	static constexpr const char* kReplaceOpen = "You may not replace a document that is open. "
	                                            "Please close the document prior to replacing it.";

protected:
	BEntry fDocument;
	long fIndex;
	MainMenuBar* fMenuBar;
	bool fDirty;
	BScrollBar* fVScroll;
	BScrollBar* fHScroll;
	LibFilePanel* fSavePanel;

private:
	bool _IsCommand(BMessage* message) const;
	void _DeleteSavePanel();
	void _AnswerQuit(BMessage* message);
	void _ReportSaveFailure();
	status_t _WriteFile(const void* data, size_t size, const char* mimeType,
	    const char* preferredApp);

	/// Why the last WriteDocument failed (B_OK when it did not).
	status_t fWriteStatus;
	/// Whether SaveDoc used WriteDocument at all.
	bool fWriteTried;
};
