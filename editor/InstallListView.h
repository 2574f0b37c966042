#pragma once

// InstallListView: the outline list of the Installation pane that lists
// every file and folder the installer installs. Each file is one top-level
// row (InstallListItem); under it hang its attribute rows (MetaListItem):
// destination, what to do when it exists, link, deinstallable and, for
// applications, the launch settings. Selecting an attribute row opens an
// in-place editor over its value (a pop-up menu, or a floating text window
// for free text); the editor belongs to that row, and its value is stored in
// the row when the selection moves on, before rows are removed or reloaded,
// and before the list is written.
//
// The view owns the project's custom destination folders, writes its rows
// into the configuration's "install_instructions" and rebuilds them from it.
// It runs in its window's thread and reports to that window by messages.

#include <string>
#include <unordered_set>

#include <OutlineListView.h>

#include "CustomFolders.h"
#include "LibString.h"

class BEntry;
class BPath;
class InstallListItem;
class LibMenuField;
class LibStringList;
class MetaListItem;
class MetaTextWindow;
struct entry_ref;

class InstallListView : public BOutlineListView {
public:
	/// Posted to the window after files were dropped on the list.
	static constexpr uint32 kFilesDropped = 1010;
	/// Posted to the window after a file row was removed.
	static constexpr uint32 kFileRemoved = 1011;
	/// What the attribute editors' entries carry when no change command is set.
	static constexpr uint32 kEditorChoice = 'ilec';

	/// The type of executables that get the launch attributes.
	static constexpr const char* kExecutableType = "application/x-vnd.Be-elfexecutable";

	// Attribute keys, labels and the values of a new row.
	static constexpr const char* kDestination = "destination";
	static constexpr const char* kDestinationExists = "destination_exists";
	static constexpr const char* kLink = "link";
	static constexpr const char* kLinkExists = "link_exists";
	static constexpr const char* kDeinstallable = "deinstallable";
	static constexpr const char* kAutoLaunch = "auto_launch";
	static constexpr const char* kAutoLaunchReason = "auto_launch_reason";
	static constexpr const char* kUserSelected = "User Selected";
	static constexpr const char* kNone = "None";

	explicit InstallListView(BRect frame);
	~InstallListView() override;

	void MessageReceived(BMessage* message) override;
	/// A secondary or tertiary click on a row opens the context menu;
	/// other clicks select and expand, and move an open editor with the rows.
	void MouseDown(BPoint where) override;
	/// Keys select and expand as in any outline list; an open editor follows its row.
	void KeyDown(const char* bytes, int32 numBytes) override;
	/// Frames the list while files dragged from outside are over it.
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	/// Commits the open editor and opens one for the selected attribute row.
	void SelectionChanged() override;
	/// Closes the floating text editor with the list's window.
	void DetachedFromWindow() override;

	/// The `what` posted when an attribute value changes (0: none).
	void SetChangeCommand(const uint32& command);
	uint32
	ChangeCommand() const
	{
		return fChangeCommand;
	}
	/// Whether the destination menus offer the "BeOS" folders; rebuilds an open menu.
	void SetShowBeOSFolders(const bool& show);
	bool
	ShowBeOSFolders() const
	{
		return fShowBeOSFolders;
	}

	// Adding.
	bool AddFile(const entry_ref& ref);
	/// Adds one file or folder (a link is followed) at the end, unless it is
	/// listed already; true when a row was added.
	bool AddFile(BEntry& entry);
	/// The same, placed before the file row at fullIndex (at the end for -1).
	bool AddFile(BEntry& entry, const int32& fullIndex);
	/// Adds the attribute rows of a file row that is in the list, then collapses it.
	void AddFileItem(InstallListItem* row);
	/// A new attribute row directly below fileRow (its first subitem).
	MetaListItem* AddMetaItem(
	    BListItem* fileRow, const char* key, const char* label, const char* value);

	// Finding.
	bool Exists(const BPath& path) const;
	int32 CountFileItems() const;
	int32 CountInGroup(const char* group) const;
	/// The file row of the row at fullIndex (itself, or the file above an attribute row).
	InstallListItem* FileAt(const int32& fullIndex) const;
	/// The file index of the first file row whose leaf is leaf, or -1.
	int32 FindFileName(const char* leaf) const;
	/// The file row of that file index, or NULL.
	InstallListItem* FileItemAt(const int32& fileIndex) const;
	MetaListItem* FindItemUnder(BListItem* fileRow, const char* key) const;

	// Changing.
	bool OpenParentFolder(const int32& fullIndex);
	/// Asks, then removes the file of the row at fullIndex with its attribute rows.
	bool RemoveFile(const int32& fullIndex);
	/// Asks whether the file of that file index, missing from the folder, is removed.
	bool RemoveFileItem(const int32& fileIndex);
	/// Finds files that no longer exist; one question lists them and offers
	/// to keep or remove them. True when every file exists; removed (when
	/// given) tells whether rows were removed.
	bool VerifyFiles(bool* removed = nullptr);
	/// The full paths of the files that no longer exist.
	int32 MissingFiles(LibStringList& paths);
	/// Reverts destinations and links that name no folder; the number reverted.
	int32 VerifyDestinationsExist();
	/// Gives every destination or link named oldName the name newName.
	int32 RenameDestination(const char* oldName, const char* newName);
	/// Applies an add-or-change request of the destination dialog to the
	/// custom folders: refuses "User Selected" and a new name another folder
	/// has (with an error), renames the rows that used the old name.
	CustomFolders::RequestResult ApplyDestinationRequest(const BMessage& request);
	/// Removes and deletes every row.
	void Clear();

	// The configuration.
	void Write(BMessage& instructions, BMessage& customFolders);
	void Read(BMessage& instructions);
	void Read(const BMessage& instructions);
	/// Appends a copy of every custom folder some row uses, each once; the size of used.
	int32 GetCustomDestinationsUsed(CustomFolders& used);

	CustomFolders&
	Folders()
	{
		return fFolders;
	}

	// The in-place editors.
	/// Stores the open editor's value in its row and closes it.
	void CommitEditor();
	/// Stores the open editor's value in its row; the editor stays open.
	void TakeEditorValue();
	/// The attribute row an editor is open for, or NULL.
	MetaListItem*
	EditedRow() const
	{
		return fEditedRow;
	}
	LibMenuField*
	MenuEditor() const
	{
		return fMenuEditor;
	}
	MetaTextWindow*
	TextEditor() const
	{
		return fTextEditor;
	}

	/// The texts of the question VerifyFiles asks.
	static constexpr const char* kMissingFilesText
	    = "Some files have been deleted or moved and can no longer be found:\n";
	static constexpr const char* kMissingFilesQuestion
	    = "Remove them from the installation, or keep them listed? The installer cannot be "
	      "created while they are missing.";

private:
	void _OpenEditor(MetaListItem* row, int32 fullIndex);
	/// Closes the editor; with commit its value goes into its row (when the
	/// row is still in the list). Returns whether the value changed.
	bool _CloseEditor(bool commit);
	/// The open editor's value (false when none is open).
	bool _EditorValue(LibString& value);
	void _FillDestinationMenu(LibMenuField* menu, bool link, uint32 command);
	void _PostChange();
	/// Removes the file row at fullIndex with its attribute rows and deletes them.
	void _RemoveFileRow(int32 fullIndex);
	void _StrokeBounds(bool highlight);
	static bool _ValidChoice(const char* key, const char* value);

	uint32 fChangeCommand;
	LibMenuField* fMenuEditor;
	MetaTextWindow* fTextEditor;
	MetaListItem* fEditedRow;
	int32 fEditedIndex;
	int32 fVisibleCount;
	bool fShowBeOSFolders;
	CustomFolders fFolders;
	/// The paths of the file rows, so a file is never listed twice.
	std::unordered_set<std::string> fPaths;
};
