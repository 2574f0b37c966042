/*
 * Edits the install groups and which files belong to them. The table mirrors fGroups, row and
 * group sharing a uid, while the file list holds this window's own copies of the install list's
 * rows, whose selection shows the members of the current group. Files refer to groups by name, so
 * a rename or removal must also go through the file rows. SetFiles loads the copies, edits post
 * kSaveGroups to the target, and SaveFiles carries the memberships back. fShownGroup is the uid of
 * the group whose description is on screen, or -1.
 */
#include "TypesWindow.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <Box.h>
#include <List.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringView.h>
#include <View.h>

#include "AddRemoveImages.h"
#include "GroupContextList.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "LibAlert.h"
#include "LibEditEntry.h"
#include "LibPictureButton.h"
#include "LibRect.h"
#include "LibScrollView.h"
#include "LibTextView.h"
#include "TableColumn.h"
#include "TableListItem.h"
#include "TableListView.h"

namespace {

const float kWidth = 305;
const float kHeight = 230;
const char* const kGroupColumn = "group";

} // namespace

TypesWindow::TypesWindow(BLooper* target, GroupContextList* groups) :
    LibWindow(BRect(0, 0, kWidth, kHeight), "types_window", B_TITLED_WINDOW_LOOK,
        B_NORMAL_WINDOW_FEEL, B_NOT_ZOOMABLE | B_NOT_RESIZABLE),
    fTarget(target),
    fGroups(groups),
    fShownGroup(-1),
    fDescriptionEdited(false),
    fQuiet(false),
    fChangedQuietly(false)
{
	SetTitle("Install Groups");
	BView* view = new BView(Bounds(), "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);

	// The table hands back its surrounding container through fTableContainer; that container, not
	// the table, is what gets added to the view and measured below.
	fTable = new TableListView(BRect(10, 10, 85, kHeight - 100), &fTableContainer, "table",
	    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
	    B_SINGLE_SELECTION_LIST, false, false, true, false, B_FANCY_BORDER, 0, 0, false, 0);
	TableColumn* column = new TableColumn(kGroupColumn, "Groups", 75,
	    COLUMN_ALWAYS_SHOWN | COLUMN_FIXED_WIDTH | COLUMN_NOT_MOVABLE, 50, 50);
	fTable->AddColumn(column);
	fTable->SetNotify(true);
	fTable->SetDraggingFlag(TableListView::kDragReorders);
	fTable->SetSelectionMessage(new BMessage(kGroupSelected));
	view->AddChild(fTableContainer);
	// The cell editor is made now, so ";" (which separates a file's group
	// names) can never be typed or pasted into a name.
	bool existed = false;
	LibEditEntry* editor
	    = column->SetEditView(BRect(0, 0, 70, 14), fTable, fTable->SelectColor(), existed);
	if (editor != nullptr)
		editor->DisallowChar(';');

	BRect tableFrame = fTableContainer->Frame();
	const int32 size = AddRemoveImages::kSize;
	fAddButton = new LibPictureButton(BPoint(tableFrame.right + 3, tableFrame.top), size, size,
	    "add_button", AddRemoveImages::PlusUp(), AddRemoveImages::PlusDown(), kAddGroup);
	fAddButton->AddTip('stip', "Add group");
	view->AddChild(fAddButton);
	fRemoveButton
	    = new LibPictureButton(BPoint(tableFrame.right + 3, fAddButton->Frame().bottom + 3), size,
	        size, "remove_button", AddRemoveImages::MinusUp(), AddRemoveImages::MinusDown(),
	        kRemoveGroup, AddRemoveImages::MinusDisabled());
	fRemoveButton->AddTip('stip', "Remove selected group");
	view->AddChild(fRemoveButton);

	fDescriptionLabel = new BStringView(
	    LibRect(10, tableFrame.bottom + 5, 100, 15), "description_label", "Description");
	view->AddChild(fDescriptionLabel);
	BRect boxFrame(8, fDescriptionLabel->Frame().bottom + 4, kWidth - 8, kHeight - 8);
	BBox* box = new BBox(boxFrame, "description_frame");
	view->AddChild(box);
	BRect textFrame = box->Bounds().InsetByCopy(2, 2);
	fDescription = new LibTextView(textFrame, "description", kDescriptionChanged, 0);
	box->AddChild(fDescription);

	BRect filesFrame(fRemoveButton->Frame().right + 6, 10, kWidth - 25, tableFrame.bottom - 2);
	fFiles = new BListView(filesFrame, "files", B_MULTIPLE_SELECTION_LIST);
	fFiles->SetSelectionMessage(new BMessage(kFilesSelected));
	BScrollView* filesScroll
	    = new BScrollView("file_scroll", fFiles, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
	view->AddChild(filesScroll);
	fFileCount = new BStringView(
	    LibRect(filesScroll->Frame().left, filesScroll->Frame().bottom + 5, 100, 15), "file_qty",
	    "0/0 selected");
	view->AddChild(fFileCount);

	// Must come last, since it touches the table, the remove button, the file list, the
	// description and the count. With no group selected it blanks the description and disables the
	// remove button.
	GroupSelected();
}

TypesWindow::~TypesWindow()
{
	// The rows are deleted here, but fGroups is only borrowed and stays as it is.
	_EmptyFiles();
	if (fTable != nullptr) {
		std::vector<BListItem*> rows;
		for (int32 i = 0; i < fTable->CountItems(); i++)
			rows.push_back(fTable->ItemAt(i));
		fTable->MakeEmpty();
		for (BListItem* row : rows)
			delete row;
	}
}

void
TypesWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kGroupSelected:
			GroupSelected();
			break;
		case kAddGroup:
			AddGroup();
			break;
		case kRemoveGroup:
			RemoveGroup();
			break;
		case kFilesSelected:
			FilesSelected();
			break;
		case kDescriptionChanged:
			// Set first, because _StoreDescription does nothing without this flag.
			fDescriptionEdited = true;
			_StoreDescription();
			break;
		case TableListView::kInCellEdit:
			GroupEdited(message);
			break;
		case TableListView::kReordered:
			GroupsReordered();
			break;
		default:
			LibWindow::MessageReceived(message);
			break;
	}
}

bool
TypesWindow::QuitRequested()
{
	if (Verify()) {
		// CommitEdits posts nothing itself and its result is not needed here: the save command
		// below is sent in any case. GroupSelected then shows the group as it was stored.
		CommitEdits();
		GroupSelected();
		Hide();
		fTarget.SendMessage(kSaveGroups);
	}
	// The window is only hidden, so it keeps its file rows and memberships for the next time it is
	// shown.
	return false;
}

void
TypesWindow::_Changed()
{
	// While CommitEdits runs, a change is only noted, so its caller decides whether to send the
	// save command.
	if (fQuiet)
		fChangedQuietly = true;
	else
		fTarget.SendMessage(kSaveGroups);
}

// #pragma mark - Groups

void
TypesWindow::UpdateGroupList()
{
	if (!Lock())
		return;
	fTable->ClearCurrentEdit(false);
	// The pointers are collected before MakeEmpty, which takes the rows out of the list without
	// deleting them.
	std::vector<BListItem*> rows;
	for (int32 i = 0; i < fTable->CountItems(); i++)
		rows.push_back(fTable->ItemAt(i));
	fTable->MakeEmpty();
	for (BListItem* row : rows)
		delete row;
	// The text shown belonged to the old list; it is never stored into the new one.
	fShownGroup = -1;
	fDescriptionEdited = false;
	fDescription->SetText("");
	// First and Next keep their position inside the list itself, so another walk over fGroups must
	// not be started within this loop.
	for (GroupContext* group = fGroups->First(); group != nullptr; group = fGroups->Next()) {
		TableListItem* row = new TableListItem(group->Uid(), fTable, 0, false, false, _RowHeight());
		row->SetString(kGroupColumn, group->Name());
		row->MakeEditable(true);
		fTable->AddItem(row);
	}
	fRemoveButton->SetEnabled(false);
	Unlock();
}

GroupContext*
TypesWindow::CurrentContext()
{
	int32 uid = fTable->CurrentSelectionUid();
	if (uid < 0)
		return nullptr;
	return fGroups->FindContext(uid);
}

void
TypesWindow::_StoreDescription()
{
	// The text belongs to fShownGroup, not to the table's current selection, which may already
	// have moved on. The comparison further down keeps an unchanged text from being reported.
	if (fShownGroup < 0 || !fDescriptionEdited)
		return;
	GroupContext* shown = fGroups->FindContext(fShownGroup);
	if (shown == nullptr)
		return;
	if (strcmp(shown->Description(), fDescription->Text()) != 0) {
		shown->SetDescription(fDescription->Text());
		_Changed();
	}
}

void
TypesWindow::GroupSelected()
{
	// Must run before fShownGroup changes: the text view still holds the previous group's
	// description, which would otherwise be lost or stored under the wrong group.
	_StoreDescription();
	GroupContext* group = CurrentContext();
	fShownGroup = group != nullptr ? group->Uid() : -1;
	fDescriptionEdited = false;
	fRemoveButton->SetEnabled(fTable->CurrentSelection() >= 0);
	int32 count = 0;
	_SelectFiles(group != nullptr, group != nullptr ? (const char*)group->Name() : nullptr, count);
	fDescription->SetText(group != nullptr ? (const char*)group->Description() : "");
	UpdateFileQty(count);
}

void
TypesWindow::_SelectFiles(bool on, const char* group, int32& count)
{
	// Selecting rows one by one would report every step; the list tells
	// nothing while the members are selected.
	fFiles->SetSelectionMessage(nullptr);
	fFiles->DeselectAll();
	count = 0;
	if (on) {
		for (int32 i = 0; i < fFiles->CountItems(); i++) {
			InstallListItem* row = dynamic_cast<InstallListItem*>(fFiles->ItemAt(i));
			if (row != nullptr && row->Groups().InList(group)) {
				// The true extends the selection; without it each member would deselect the one
				// before.
				fFiles->Select(i, true);
				count++;
			}
		}
	}
	// SetSelectionMessage takes ownership and the earlier message was dropped above, so a new one
	// is made. Had it stayed in place, showing a group would run FilesSelected and send a save
	// command without any edit by the user.
	fFiles->SetSelectionMessage(new BMessage(kFilesSelected));
}

LibString
TypesWindow::_UniqueNewName()
{
	LibString name(kNewGroupName);
	// Numbering starts at 2: if the plain name and the one ending in 2 are taken, the result ends
	// in 3.
	for (int32 n = 2; fGroups->HasGroup(name); n++)
		name.Formatted("%s %d", kNewGroupName, int(n));
	return name;
}

void
TypesWindow::AddGroup()
{
	if (!Lock())
		return;
	fTable->ClearCurrentEdit(true);
	int32 uid = fGroups->NextUid();
	// A group always has a name, so a name left empty can fall back on it.
	LibString name = _UniqueNewName();
	// The group joins fGroups before its row is selected, because the selection handler looks the
	// group up by the uid they share.
	GroupContext* group = new GroupContext(name);
	group->SetUid(uid);
	fGroups->Insert(group);
	TableListItem* row = new TableListItem(uid, fTable, 0, false, false, _RowHeight());
	row->SetString(kGroupColumn, name);
	row->MakeEditable(true);
	fTable->AddItem(row);
	fTable->Select(fTable->CountItems() - 1);
	fTable->ScrollToSelection();
	int32 column = -1;
	fTable->EditNextCell(column, row);
	_Changed();
	Unlock();
}

void
TypesWindow::RemoveGroup()
{
	TableListItem* row = fTable->TableItemAt(fTable->CurrentSelection());
	if (row == nullptr)
		return;
	// This only warns; the last group is still removed, and Verify asks for a new one when the
	// window is closed.
	if (fTable->CountItems() == 1)
		LibWarning(kNoGroupText);
	if (!Lock())
		return;
	fTable->ClearCurrentEdit(false);
	GroupContext* group = fGroups->FindContext(row->UniqueId());
	// Copied now, because the name is still needed for the file rows after the group has left the
	// list.
	LibString name(group != nullptr ? (const char*)group->Name() : "");
	fGroups->RemoveContext(row->UniqueId());
	// Forgets the shown description, so that the selection change below cannot store the removed
	// group's text.
	fShownGroup = -1;
	fDescriptionEdited = false;
	fTable->RemoveItem(row);
	delete row;
	fDescription->SetText("");
	// Selecting a row leads back to GroupSelected through the selection message; an empty table
	// has no row to select, so the display is refreshed directly.
	if (fTable->CountItems() > 0)
		fTable->Select(0);
	else
		GroupSelected();
	Unlock();
	for (int32 i = 0; i < fFiles->CountItems(); i++) {
		InstallListItem* file = dynamic_cast<InstallListItem*>(fFiles->ItemAt(i));
		if (file != nullptr)
			file->Groups().Remove(name);
	}
	_Changed();
}

void
TypesWindow::FilesSelected()
{
	// The selection is taken as the full membership of the current group: selected files join it
	// and the others leave it. Without a current group no membership changes and the count shown
	// is 0.
	GroupContext* group = CurrentContext();
	int32 count = 0;
	if (group != nullptr) {
		for (int32 i = 0; i < fFiles->CountItems(); i++) {
			InstallListItem* row = dynamic_cast<InstallListItem*>(fFiles->ItemAt(i));
			if (row == nullptr)
				continue;
			if (fFiles->IsItemSelected(i)) {
				row->AddGroup(group->Name());
				count++;
			} else {
				row->Groups().Remove(group->Name());
			}
		}
		_Changed();
	}
	UpdateFileQty(count);
}

float
TypesWindow::_RowHeight() const
{
	font_height height;
	fTable->GetFontHeight(&height);
	// The sum is rounded up before the margin of 6 is added: 9.3 + 2.4 + 1.0 = 12.7 gives 13, so
	// the row is 19 high.
	return ceilf(height.ascent + height.descent + height.leading) + 6;
}

bool
TypesWindow::_ApplyName(TableListItem* row)
{
	// Takes the name in the row's cell over into the group and the files. Returns true when the
	// name was applied or had not changed, false when it was refused or the group no longer
	// exists.
	GroupContext* group = fGroups->FindContext(row->UniqueId());
	if (group == nullptr)
		return false;
	TableCell* cell = row->FindCell(kGroupColumn);
	LibString name(cell != nullptr ? cell->FindString() : "");
	LibString old(group->Name());
	if (name == old)
		return true;
	// Trimming serves only the test for an empty name; an accepted name keeps its spaces as typed.
	LibString trimmed(name);
	trimmed.StripLeadingSpaces();
	trimmed.StripTrailingSpaces();
	const char* refusal = nullptr;
	if (trimmed.Length() == 0)
		refusal = "A group needs a name.";
	else if (name.Contain(';'))
		refusal = "A group name may not contain \";\".";
	else if (fGroups->HasGroup(name))
		refusal = "Another group already has this name.";
	if (refusal != nullptr) {
		// The cell gets its old name back before the warning opens, so the table never keeps a
		// name that fGroups does not have.
		row->SetString(kGroupColumn, old);
		fTable->InvalidateItem(fTable->IndexOf(row));
		LibWarning("%s", refusal);
		return false;
	}
	// Uses the copy in old, since RenameContext changes the group's own name. Files left with the
	// old name would drop out of the group.
	ReplaceFileGroup(old, name);
	fGroups->RenameContext(row->UniqueId(), name);
	_Changed();
	return true;
}

void
TypesWindow::GroupEdited(BMessage* message)
{
	int32 uid = -1;
	if (message->FindInt32("uid", &uid) != B_OK)
		return;
	// The row is found by its group, never by a position that may have moved.
	TableListItem* row = fTable->ItemAtUid(uid);
	if (row != nullptr)
		_ApplyName(row);
}

void
TypesWindow::ReplaceFileGroup(const char* oldName, const char* newName)
{
	for (int32 i = 0; i < fFiles->CountItems(); i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(fFiles->ItemAt(i));
		if (row == nullptr)
			continue;
		// Find gives the entry inside the file's own list, so assigning to it renames the group in
		// place.
		LibString* entry = row->Groups().Find(oldName);
		if (entry != nullptr)
			*entry = newName;
	}
}

bool
TypesWindow::Verify()
{
	if (fTable->CountItems() > 0)
		return true;
	LibError(kNoGroupText);
	// Starts a new group at once, so the user returns from the error with a name to edit.
	AddGroup();
	return false;
}

void
TypesWindow::ClearGroups()
{
	if (!Lock())
		return;
	fTable->ClearCurrentEdit(false);
	std::vector<BListItem*> rows;
	for (int32 i = 0; i < fTable->CountItems(); i++)
		rows.push_back(fTable->ItemAt(i));
	fTable->MakeEmpty();
	for (BListItem* row : rows)
		delete row;
	// Rows and groups go together, as a row without its group could not be resolved by uid. The
	// target is not told.
	fGroups->Clear();
	fShownGroup = -1;
	Unlock();
}

void
TypesWindow::GroupsReordered()
{
	// The table's order is the order the installer offers the groups in.
	std::vector<GroupContext*> ordered;
	for (int32 i = 0; i < fTable->CountItems(); i++) {
		TableListItem* row = fTable->TableItemAt(i);
		GroupContext* group = row != nullptr ? fGroups->FindContext(row->UniqueId()) : nullptr;
		if (group != nullptr)
			ordered.push_back(group);
	}
	// Relinking a partial set would lose groups, so nothing is done unless each group has its row.
	// Equal sizes also keep ordered[i] within range below.
	if (int32(ordered.size()) != fGroups->Size())
		return;
	bool same = true;
	int32 i = 0;
	for (GroupContext* group = fGroups->First(); group != nullptr; group = fGroups->Next(), i++)
		same = same && group == ordered[i];
	if (same)
		return;
	// The groups are only unlinked, not deleted; the pointers in ordered put them back in table
	// order. With A, B, C and C dragged to the top, they go in as C, A, B.
	fGroups->UnLinkAll();
	for (GroupContext* group : ordered)
		fGroups->Insert(group);
	_Changed();
}

// #pragma mark - Files

void
TypesWindow::SetFilesToGroup(const int32& position)
{
	// position is a place in the group list, not a uid; one outside 0 to Size() - 1 is ignored.
	if (position < 0 || position >= fGroups->Size())
		return;
	GroupContext* group = fGroups->Get(position);
	if (group == nullptr)
		return;
	bool changed = false;
	for (int32 i = 0; i < fFiles->CountItems(); i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(fFiles->ItemAt(i));
		// Only files in no group yet: memberships read from a document stay.
		if (row != nullptr && row->Groups().Size() == 0) {
			row->AddGroup(group->Name());
			changed = true;
		}
	}
	if (changed)
		_Changed();
}

InstallListItem*
TypesWindow::Find(const char* path)
{
	// A null path must stop here, because the map's key is a std::string and cannot be built from
	// null.
	if (path == nullptr)
		return nullptr;
	auto it = fByPath.find(path);
	return it != fByPath.end() ? it->second : nullptr;
}

void
TypesWindow::UpdateFileQty(const int32& selected)
{
	LibString text;
	text.Formatted("%d/%d selected", int(selected), int(fFiles->CountItems()));
	fFileCount->SetText(text);
}

void
TypesWindow::_EmptyFiles()
{
	std::vector<BListItem*> rows;
	for (int32 i = 0; i < fFiles->CountItems(); i++)
		rows.push_back(fFiles->ItemAt(i));
	fFiles->MakeEmpty();
	for (BListItem* row : rows)
		delete row;
	// The map points at the rows just deleted, so it must be emptied with them.
	fByPath.clear();
}

void
TypesWindow::SetFiles(InstallListView* list)
{
	if (list == nullptr || !Lock())
		return;
	// Pending edits are stored before the rows are replaced, while they can still reach the group
	// and files they belong to.
	if (CommitEdits())
		_Changed();
	GroupSelected();
	std::unordered_map<std::string, InstallListItem*> old;
	// The old map and rows stay alive until the copies are made, because unsaved memberships are
	// read from them by path. Deleting the rows earlier would leave the map with dangling
	// pointers.
	old.swap(fByPath);
	std::vector<BListItem*> oldRows;
	for (int32 i = 0; i < fFiles->CountItems(); i++)
		oldRows.push_back(fFiles->ItemAt(i));
	fFiles->MakeEmpty();

	BList rows;
	int32 total = list->FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* source = dynamic_cast<InstallListItem*>(list->FullListItemAt(i));
		if (source == nullptr)
			continue;
		InstallListItem* copy = new InstallListItem(*source, false);
		copy->SetShowFullPath(false);
		// Memberships chosen here and not yet saved back stay.
		auto it = old.find(source->PathText());
		if (it != old.end())
			copy->Groups() = it->second->Groups();
		rows.AddItem(copy);
		fByPath[copy->PathText()] = copy;
	}
	fFiles->AddList(&rows);
	for (BListItem* row : oldRows)
		delete row;
	// Rebuilding the table leaves no group selected, which is why the count restarts at 0: five
	// files show "0/5 selected".
	UpdateGroupList();
	UpdateFileQty(0);
	Unlock();
}

void
TypesWindow::SaveFiles(InstallListView* list)
{
	if (list == nullptr || !Lock())
		return;
	int32 total = list->FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(list->FullListItemAt(i));
		InstallListItem* copy = row != nullptr ? Find(row->PathText()) : nullptr;
		// The copy's list replaces the row's list as a whole. A row whose path has no copy here
		// keeps its groups.
		if (copy != nullptr)
			row->Groups() = copy->Groups();
	}
	Unlock();
}

bool
TypesWindow::CommitEdits()
{
	if (!Lock())
		return false;
	// From here on _Changed only sets fChangedQuietly, which becomes the result, so name and
	// description together cost the caller at most one save command.
	fQuiet = true;
	fChangedQuietly = false;
	// The row is fetched before the editor closes, as it is the row being edited that is asked
	// for. _ApplyName is then called directly instead of waiting for the edit message.
	TableListItem* row = fTable->EditRow();
	if (row != nullptr) {
		fTable->ClearCurrentEdit(false);
		_ApplyName(row);
	}
	// Focus alone counts as edited, since a change may still be waiting in the message queue.
	// _StoreDescription compares the texts, so an untouched description is not reported.
	if (fDescription->IsFocus() || fDescriptionEdited) {
		fDescriptionEdited = true;
		_StoreDescription();
	}
	fQuiet = false;
	// Read before Unlock, because a later call from another thread resets the flag.
	bool changed = fChangedQuietly;
	Unlock();
	return changed;
}

void
TypesWindow::DiscardEdits()
{
	if (!Lock())
		return;
	fTable->CancelCurrentEdit();
	// With no group shown, _StoreDescription stores nothing until GroupSelected runs again.
	// Descriptions already stored while typing are not taken back.
	fShownGroup = -1;
	fDescriptionEdited = false;
	Unlock();
}
