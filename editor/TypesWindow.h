#pragma once

// TypesWindow: the "Install Groups" window. On the left a one-column table
// of the project's install groups (added, renamed in place, removed and
// reordered by dragging), below it the selected group's description, on the
// right every file of the project, whose selected rows are the selected
// group's members. It edits the project's group list directly and the
// memberships on copies of the install list's rows; every change is
// reported to the project window at once (1155), which copies the
// memberships back into the install list and marks the project changed.
// Created once per project window and hidden, not destroyed, when closed.

#include <string>
#include <unordered_map>

#include <Messenger.h>

#include "LibString.h"
#include "LibWindow.h"

class BListView;
class BStringView;
class BLooper;
class GroupContext;
class GroupContextList;
class InstallListItem;
class InstallListView;
class LibPictureButton;
class LibScrollView;
class LibTextView;
class TableListItem;
class TableListView;

class TypesWindow : public LibWindow {
public:
	static constexpr uint32 kGroupSelected = 1000;
	static constexpr uint32 kAddGroup = 1001;
	static constexpr uint32 kRemoveGroup = 1002;
	static constexpr uint32 kDescriptionChanged = 1003;
	static constexpr uint32 kFilesSelected = 1100;
	/// Posted to the target after every change and when the window hides:
	/// take the memberships back and mark the project changed.
	static constexpr uint32 kSaveGroups = 1155;

	static constexpr const char* kNoGroupText = "At lease one group needs to be defined";
	/// The name a new group starts with (made unique with a number).
	static constexpr const char* kNewGroupName = "New Group";

	TypesWindow(BLooper* target, GroupContextList* groups);
	~TypesWindow() override;

	void MessageReceived(BMessage* message) override;
	/// Never quits: with at least one group it hides and tells the target.
	bool QuitRequested() override;

	/// Fills the table from the group list (nothing selected, no description shown).
	void UpdateGroupList();
	/// Gives the group at position to every file that belongs to no group yet.
	void SetFilesToGroup(const int32& position);
	/// The file row of exactly that path, or NULL.
	InstallListItem* Find(const char* path);
	void UpdateFileQty(const int32& selected);
	/// The group of the selected table row, or NULL.
	GroupContext* CurrentContext();
	void GroupSelected();
	void AddGroup();
	void RemoveGroup();
	void FilesSelected();
	void GroupEdited(BMessage* message);
	void ReplaceFileGroup(const char* oldName, const char* newName);
	bool Verify();
	void ClearGroups();

	/// With the window locked: refills the file list with copies of the
	/// install list's file rows; a file listed before keeps the memberships
	/// it has here.
	void SetFiles(InstallListView* list);
	/// Copies every file's memberships back into the install list's row of the same path.
	void SaveFiles(InstallListView* list);
	/// Takes what is being edited (a group name being typed, the
	/// description) without telling the target; true when a group changed.
	bool CommitEdits();
	/// Drops what is being edited (before another project's groups come in).
	void DiscardEdits();
	/// The group order changed by dragging rows: the group list follows the table.
	void GroupsReordered();

	TableListView*
	Table() const
	{
		return fTable;
	}
	BListView*
	Files() const
	{
		return fFiles;
	}

private:
	/// Applies the name typed into a row to its group; false when refused.
	bool _ApplyName(TableListItem* row);
	/// The height of a group row: the table font's line with room around it.
	float _RowHeight() const;
	void _StoreDescription();
	void _SelectFiles(bool on, const char* group, int32& count);
	void _Changed();
	void _EmptyFiles();
	LibString _UniqueNewName();

	BMessenger fTarget;
	GroupContextList* fGroups;
	int32 fShownGroup;
	bool fDescriptionEdited;
	/// While set, changes are counted instead of reported.
	bool fQuiet;
	bool fChangedQuietly;
	TableListView* fTable;
	LibScrollView* fTableContainer;
	LibPictureButton* fAddButton;
	LibPictureButton* fRemoveButton;
	BStringView* fDescriptionLabel;
	LibTextView* fDescription;
	BListView* fFiles;
	BStringView* fFileCount;
	std::unordered_map<std::string, InstallListItem*> fByPath;
};
