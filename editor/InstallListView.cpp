/*
 * Edits the files of an installation as an outline: a file row at level 0, its attribute rows
 * below it. The set fPaths mirrors the file rows and keeps a path from being listed twice.
 * Selecting an attribute row opens one editor over or below it, a menu or a text window, and
 * fEditedRow names the row it belongs to; closing the editor with commit stores its value there.
 * Code that deletes rows has to close the editor first. Read() rebuilds the rows from a message,
 * and Write() measures the files and turns each group of rows back into one record.
 */
#include "InstallListView.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <vector>

#include <Alert.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <StorageDefs.h>
#include <Window.h>

#include "GroupContextList.h"
#include "InstallListItem.h"
#include "LibAlert.h"
#include "LibFileUtils.h"
#include "LibMenuField.h"
#include "LibPathUtils.h"
#include "LibStdDirs.h"
#include "LibStringList.h"
#include "MetaListItem.h"
#include "MetaTextWindow.h"

namespace {

/// The missing files a question lists by name; the rest are counted.
const int32 kListedMissingFiles = 20;

// Both the menus and _ValidChoice() use these tables. The menus walk the whole array, but
// _ValidChoice() passes the lengths 3 and 2 by hand, so a new choice needs its count raised there
// too.
const char* const kExistsChoices[] = { "Prompt", "Replace", "Rename" };
const char* const kBoolChoices[] = { "True", "False" };

bool
IsOneOf(const char* value, const char* const* choices, int32 count)
{
	for (int32 i = 0; i < count; i++) {
		if (strcmp(value, choices[i]) == 0)
			return true;
	}
	return false;
}

bool
IsExistsKey(const LibString& key)
{
	return key == InstallListView::kDestinationExists || key == InstallListView::kLinkExists;
}

bool
IsBoolKey(const LibString& key)
{
	return key == InstallListView::kDeinstallable || key == InstallListView::kAutoLaunch;
}

// The values under these two keys name folders, so renaming, checking and exporting custom folders
// look at these rows alone.
bool
IsFolderKey(const LibString& key)
{
	return key == InstallListView::kDestination || key == InstallListView::kLink;
}

} // namespace

InstallListView::InstallListView(BRect frame) :
    BOutlineListView(frame, "InstallListView", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES,
        B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
    fChangeCommand(0),
    fMenuEditor(nullptr),
    fTextEditor(nullptr),
    fEditedRow(nullptr),
    fEditedIndex(-1),
    fVisibleCount(0),
    fShowBeOSFolders(false)
{
	SetFontSize(12);
	fFolders.AddStartUpFolder();
}

InstallListView::~InstallListView()
{
	// An unfinished edit is dropped here, since its row is deleted next. A list view does not own
	// its items, so Clear() has to free them.
	_CloseEditor(false);
	Clear();
}

void
InstallListView::DetachedFromWindow()
{
	// The floating text window would outlive the list's window; the menu
	// editor is a child view and goes with the list.
	if (fTextEditor != nullptr) {
		// The member is emptied before the window goes, so nothing finds a dying editor through
		// it. Quit() needs the window locked and deletes it, hence no delete here. The text is not
		// taken over.
		MetaTextWindow* window = fTextEditor;
		fTextEditor = nullptr;
		if (window->Lock()) {
			window->Hide();
			window->Quit();
		}
		// The row may have been removed already, so it is touched only while the list still holds
		// it.
		if (fEditedRow != nullptr && FullListHasItem(fEditedRow))
			fEditedRow->SetBeingEdited(false);
		fEditedRow = nullptr;
	}
	BOutlineListView::DetachedFromWindow();
}

// #pragma mark - Settings

void
InstallListView::SetChangeCommand(const uint32& command)
{
	// With 0, changes are not announced and menu entries carry no message.
	fChangeCommand = command;
}

void
InstallListView::SetShowBeOSFolders(const bool& show)
{
	fShowBeOSFolders = show;
	// Closes the open editor, storing its value, and opens it anew, so a destination menu gains or
	// loses the folders at once.
	SelectionChanged();
}

// #pragma mark - Adding

bool
InstallListView::AddFile(const entry_ref& ref)
{
	BEntry entry(&ref, false);
	return AddFile(entry);
}

bool
InstallListView::AddFile(BEntry& entry)
{
	return AddFile(entry, -1);
}

// Adds one file, folder or application with its default attribute rows, or returns false and
// leaves the list as it was. A negative fullIndex, or one past the end, appends. Other indexes
// must be those of file rows: one amid attribute rows would hand the rest of them to the new file.
bool
InstallListView::AddFile(BEntry& entry, const int32& fullIndex)
{
	BPath path;
	if (entry.InitCheck() != B_OK || entry.GetPath(&path) != B_OK)
		return false;
	if (entry.IsSymLink()) {
		BEntry target(path.Path(), true);
		if (target.InitCheck() != B_OK || target.GetPath(&path) != B_OK)
			return false;
		// The tests below must see the target and not the link. The caller's entry is changed
		// along with it.
		entry = target;
	}
	// A link to nothing, or an entry gone since it was chosen, has nothing to install.
	if (!entry.Exists() || Exists(path))
		return false;

	InstallListItem* row = new InstallListItem(path.Path(), true, true);
	if (entry.IsDirectory()) {
		row->SetType(FileListItem::kFolder);
	} else {
		// Plain file is the fallback; only a MIME type equal to kExecutableType makes an
		// application. The type has to be settled before AddFileItem(), which picks the attribute
		// rows by it.
		row->SetType(FileListItem::kPlainFile);
		entry_ref ref;
		char type[B_MIME_TYPE_LENGTH] = "";
		if (entry.GetRef(&ref) == B_OK && LibGetMimeType(ref, type, false)
		    && strcmp(type, kExecutableType) == 0)
			row->SetType(FileListItem::kApplication);
	}
	// Collapsed from the start, so its attribute rows are added hidden.
	row->SetExpanded(false);
	bool added = (fullIndex < 0 || fullIndex >= FullListCountItems()) ? AddItem(row)
	                                                                  : AddItem(row, fullIndex);
	if (!added) {
		delete row;
		return false;
	}
	// Recorded only once the row is in the list, so a refused row leaves no path behind that would
	// block a later try.
	fPaths.insert(row->PathText());
	AddFileItem(row);
	return true;
}

// Gives a file row its attributes with default values: five rows, or seven for an application.
// From top to bottom they read Destination, If Destination Exists, Place Link In, If Link Exists,
// Deinstallable and, for an application, Auto Launch and its reason.
void
InstallListView::AddFileItem(InstallListItem* row)
{
	if (row == nullptr)
		return;
	// Each row goes directly below the file row, so they end up in the
	// reverse of the order they are added in.
	if (row->Type() == FileListItem::kApplication) {
		AddMetaItem(row, kAutoLaunchReason, "Auto Launch Rational", "");
		AddMetaItem(row, kAutoLaunch, "Auto Launch", "False");
	}
	AddMetaItem(row, kDeinstallable, "Deinstallable", "True");
	AddMetaItem(row, kLinkExists, "If Link Exists", "Prompt");
	AddMetaItem(row, kLink, "Place Link In", kNone);
	AddMetaItem(row, kDestinationExists, "If Destination Exists", "Prompt");
	AddMetaItem(row, kDestination, "Destination", kUserSelected);
	Collapse(row);
}

// Returns the new row, which stays in the list until Clear() or _RemoveFileRow() frees it, or null
// when the list refuses it.
MetaListItem*
InstallListView::AddMetaItem(
    BListItem* fileRow, const char* key, const char* label, const char* value)
{
	MetaListItem* item = new MetaListItem(key, label, value);
	if (!AddUnder(item, fileRow)) {
		delete item;
		return nullptr;
	}
	item->SetHeight(MetaListItem::kRowHeight);
	return item;
}

// #pragma mark - Finding

bool
InstallListView::Exists(const BPath& path) const
{
	// Compares path text only: links are not resolved here, so AddFile() does that before it asks.
	return path.InitCheck() == B_OK && fPaths.count(path.Path()) != 0;
}

int32
InstallListView::CountFileItems() const
{
	int32 count = 0;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		if (FullListItemAt(i)->OutlineLevel() == 0)
			count++;
	}
	return count;
}

int32
InstallListView::CountInGroup(const char* group) const
{
	if (group == nullptr)
		return 0;
	int32 count = 0;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i));
		if (row != nullptr && row->Groups().InList(group))
			count++;
	}
	return count;
}

// Finds the file a row belongs to by stepping up to the nearest row of level 0. A file at index 6
// is thus found from 6 itself and from its attributes at 7 to 11. An index out of range, such as
// the -1 of a failed search, gives null.
InstallListItem*
InstallListView::FileAt(const int32& fullIndex) const
{
	if (fullIndex < 0 || fullIndex >= FullListCountItems())
		return nullptr;
	int32 i = fullIndex;
	while (i > 0 && FullListItemAt(i)->OutlineLevel() > 0)
		i--;
	return dynamic_cast<InstallListItem*>(FullListItemAt(i));
}

// The result counts file rows only and fits FileItemAt(), not the functions that take a full
// index. If the first file has five attribute rows, the second is file 1 although its full index
// is 6. The first equal name wins.
int32
InstallListView::FindFileName(const char* leaf) const
{
	if (leaf == nullptr)
		return -1;
	int32 fileIndex = 0;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i));
		if (row == nullptr)
			continue;
		if (strcmp(row->Leaf(), leaf) == 0)
			return fileIndex;
		fileIndex++;
	}
	return -1;
}

InstallListItem*
InstallListView::FileItemAt(const int32& fileIndex) const
{
	if (fileIndex < 0)
		return nullptr;
	int32 n = 0;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i));
		// The counter moves on file rows only, because the cast is tested before n++ is reached.
		if (row != nullptr && n++ == fileIndex)
			return row;
	}
	return nullptr;
}

MetaListItem*
InstallListView::FindItemUnder(BListItem* fileRow, const char* key) const
{
	int32 index = FullListIndexOf(fileRow);
	if (index < 0 || key == nullptr)
		return nullptr;
	int32 total = FullListCountItems();
	// The next row of level 0 starts another file, so the search ends there and cannot return that
	// file's attribute.
	for (int32 i = index + 1; i < total && FullListItemAt(i)->OutlineLevel() > 0; i++) {
		MetaListItem* item = dynamic_cast<MetaListItem*>(FullListItemAt(i));
		if (item != nullptr && item->Key() == key)
			return item;
	}
	return nullptr;
}

// #pragma mark - Changing

bool
InstallListView::OpenParentFolder(const int32& fullIndex)
{
	InstallListItem* row = FileAt(fullIndex);
	if (row == nullptr)
		return false;
	LibString parent;
	if (!LibGetParentPath(row->PathText(), parent))
		return false;
	return LibOpenEntry(parent);
}

// Accepts the full index of the file row or of one of its attributes, and asks before removing.
// True means the row is gone and the window has been told with kFileRemoved.
bool
InstallListView::RemoveFile(const int32& fullIndex)
{
	InstallListItem* row = FileAt(fullIndex);
	if (row == nullptr)
		return false;
	LibString text("Are you certain you wish to remove '");
	text += row->PathText();
	text += "' from the installation?";
	BAlert* alert
	    = new BAlert("", text, "Cancel", "Remove", nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	// Go() returns the index of the button, so 1 is "Remove", and the alert deletes itself
	// afterwards.
	if (alert->Go() != 1)
		return false;
	// The alert ran a loop of its own; the row may have gone meanwhile.
	int32 index = FullListIndexOf(row);
	if (index < 0)
		return false;
	// The edit is stored and announced while its row still exists; it may belong to another file,
	// whose value must not be lost.
	if (_CloseEditor(true))
		_PostChange();
	_RemoveFileRow(FullListIndexOf(row));
	if (Window() != nullptr)
		Window()->PostMessage(kFileRemoved);
	return true;
}

// Unlike RemoveFile() this takes a file index and posts no kFileRemoved, so the caller learns of
// the removal from the result.
bool
InstallListView::RemoveFileItem(const int32& fileIndex)
{
	InstallListItem* row = FileItemAt(fileIndex);
	if (row == nullptr)
		return false;
	LibString text;
	text.Formatted("'%s' does not show up in the current installation folder. Do you wish to "
	               "remove it?",
	    row->Leaf());
	BAlert* alert = new BAlert(
	    "title", text, "Don't Remove", "Remove", nullptr, B_WIDTH_FROM_WIDEST, B_INFO_ALERT);
	if (alert->Go() != 1 || FullListIndexOf(row) < 0)
		return false;
	if (_CloseEditor(true))
		_PostChange();
	_RemoveFileRow(FullListIndexOf(row));
	return true;
}

// Appends to paths without emptying it first, so names it already held count in the result.
int32
InstallListView::MissingFiles(LibStringList& paths)
{
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i));
		if (row != nullptr && !LibExists(row->PathText()))
			paths.Add(row->PathText());
	}
	return paths.Size();
}

// True means that no file was missing. False covers both answers to the question, and removed
// tells them apart: it is set only after "Remove".
bool
InstallListView::VerifyFiles(bool* removed)
{
	if (removed != nullptr)
		*removed = false;
	std::vector<InstallListItem*> missing;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i));
		if (row != nullptr && !LibExists(row->PathText()))
			missing.push_back(row);
	}
	if (missing.empty())
		return true;

	// One question for all of them; the text is shown as it is, never used
	// as a format, since paths may hold any character.
	LibString text(kMissingFilesText);
	int32 listed = 0;
	for (InstallListItem* row : missing) {
		// With 23 files missing, listed runs from 0 to 19 for the names shown, the loop stops at
		// 20, and the text below adds "... and 3 more".
		if (listed++ == kListedMissingFiles)
			break;
		text += row->PathText();
		text += "\n";
	}
	if (int32(missing.size()) > kListedMissingFiles) {
		LibString more;
		more.Formatted("... and %d more\n", int(missing.size()) - int(kListedMissingFiles));
		text += more;
	}
	text += "\n";
	text += kMissingFilesQuestion;
	BAlert* alert
	    = new BAlert("", text, "Keep", "Remove", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	if (alert->Go() != 1)
		return false;

	if (_CloseEditor(true))
		_PostChange();
	// Looks each row up by its pointer, since removals shift the indexes and rows may have gone
	// while the alert was open; those give -1 and are skipped.
	for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
		int32 index = FullListIndexOf(*it);
		if (index >= 0)
			_RemoveFileRow(index);
	}
	if (removed != nullptr)
		*removed = true;
	if (Window() != nullptr)
		Window()->PostMessage(kFileRemoved);
	return false;
}

// Resets folder values that are neither a standard name nor a custom folder, tells the user about
// each, and returns how many were reset.
int32
InstallListView::VerifyDestinationsExist()
{
	int32 reverted = 0;
	const char* leaf = "";
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		BListItem* item = FullListItemAt(i);
		if (InstallListItem* row = dynamic_cast<InstallListItem*>(item)) {
			// Attribute rows do not know their file, so its name is remembered for the messages
			// about the rows that follow.
			leaf = row->Leaf();
			continue;
		}
		MetaListItem* meta = dynamic_cast<MetaListItem*>(item);
		if (meta == nullptr || !IsFolderKey(meta->Key()))
			continue;
		const LibString& value = meta->Value();
		if (value == kUserSelected || value == kNone || LibStdDirNameExists(value)
		    || fFolders.IsCustom(value))
			continue;
		bool destination = meta->Key() == kDestination;
		// The two keys fall back differently: a file without a valid destination asks the user,
		// while a link is simply not placed.
		const char* revert = destination ? kUserSelected : kNone;
		LibString old(value);
		if (destination)
			LibInfo("%s Destination of '%s' does not exist. Reverting to '%s'", leaf,
			    (const char*)old, revert);
		else
			LibInfo("%s Link of '%s' does not exist. Reverting to '%s'", leaf, (const char*)old,
			    revert);
		meta->SetValue(revert);
		reverted++;
	}
	if (reverted > 0) {
		// Closed without commit, because storing the menu's text would put the old name back over
		// the value just reset. SelectionChanged() then finds no edited row to store into.
		if (fEditedRow != nullptr) {
			// An open menu still offers the old name; build it anew.
			_CloseEditor(false);
			SelectionChanged();
		}
		Invalidate();
	}
	return reverted;
}

// Carries a folder's new name into the rows that use it and returns their number. The folder list
// itself is left to the caller.
int32
InstallListView::RenameDestination(const char* oldName, const char* newName)
{
	if (oldName == nullptr || newName == nullptr || strcmp(oldName, newName) == 0)
		return 0;
	// Noted before the editor closes, which clears fEditedRow. Committing first lets the rename
	// reach a name that was chosen but not yet stored.
	bool reopen = fEditedRow != nullptr;
	if (_CloseEditor(true))
		_PostChange();
	int32 renamed = 0;
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		MetaListItem* meta = dynamic_cast<MetaListItem*>(FullListItemAt(i));
		if (meta != nullptr && IsFolderKey(meta->Key()) && meta->Value() == oldName) {
			meta->SetValue(newName);
			renamed++;
		}
	}
	if (reopen)
		SelectionChanged();
	if (renamed > 0)
		Invalidate();
	return renamed;
}

// Adds or edits a custom folder, reporting a name that is taken or reserved. The rows are renamed
// only after the folder list has accepted the change, so a refused request leaves them alone.
CustomFolders::RequestResult
InstallListView::ApplyDestinationRequest(const BMessage& request)
{
	const char* name = request.GetString("name", "");
	const char* original = request.GetString("orig_name", "");
	bool adding = request.GetBool("add", false);
	CustomFolder* other = fFolders.Find(name);
	// Finding the very folder being edited is no clash: saving "Tools" under its own name passes,
	// while renaming "Extras" to "Tools" is refused if both exist.
	if (other != nullptr && (adding || other != fFolders.Find(original))) {
		LibError("A custom destination named '%s' already exists.", name);
		return CustomFolders::kListUnchanged;
	}
	CustomFolders::RequestResult result = fFolders.ApplyRequest(request);
	if (result == CustomFolders::kNameReserved)
		LibError(CustomFolders::kReservedNameError, name);
	else if (result == CustomFolders::kListChanged && !adding)
		RenameDestination(original, name);
	return result;
}

void
InstallListView::Clear()
{
	_CloseEditor(false);
	// MakeEmpty() forgets the items without deleting them, so the pointers are gathered
	// beforehand.
	std::vector<BListItem*> rows;
	int32 total = FullListCountItems();
	rows.reserve(total);
	for (int32 i = 0; i < total; i++)
		rows.push_back(FullListItemAt(i));
	MakeEmpty();
	for (BListItem* row : rows)
		delete row;
	fPaths.clear();
	fVisibleCount = 0;
}

// Removes a file row with its attributes and frees them. An index that is not a file row does
// nothing. An edit inside the group is discarded, so callers that want it announced commit first.
void
InstallListView::_RemoveFileRow(int32 fullIndex)
{
	InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(fullIndex));
	if (row == nullptr)
		return;
	std::vector<BListItem*> rows;
	int32 total = FullListCountItems();
	rows.push_back(row);
	for (int32 i = fullIndex + 1; i < total && FullListItemAt(i)->OutlineLevel() > 0; i++)
		rows.push_back(FullListItemAt(i));
	if (fEditedRow != nullptr && std::find(rows.begin(), rows.end(), fEditedRow) != rows.end())
		_CloseEditor(false);
	// Must come before the deletes, as the path is read from the row.
	fPaths.erase(row->PathText());
	// Takes the attribute rows out along with their parent, which is why they were collected
	// above.
	RemoveItem(row);
	for (BListItem* gone : rows)
		delete gone;
	// Brought up to date so the next click or key is not mistaken for an expanding or collapsing
	// one.
	fVisibleCount = CountItems();
}

// #pragma mark - The configuration

void
InstallListView::Write(BMessage& instructions, BMessage& customFolders)
{
	// Stores the value being edited but leaves the editor open, so a save does not interrupt the
	// user.
	TakeEditorValue();
	int32 total = FullListCountItems();
	// Every file is measured first, all of them at once: on a large project
	// the looks at the disk are most of a save.
	std::vector<const char*> paths;
	paths.reserve(size_t(fPaths.size()));
	for (int32 i = 0; i < total; i++) {
		if (InstallListItem* row = dynamic_cast<InstallListItem*>(FullListItemAt(i)))
			paths.push_back(row->PathText());
	}
	// The facts are matched by position: the nth file row below takes facts[n]. Both loops must
	// therefore walk the same rows in the same order.
	std::vector<LibEntryFacts> facts;
	LibMeasureEntries(paths, true, facts);

	BMessage entry;
	BMessage meta;
	// True while a record is being collected. A record is complete only when the next file row
	// appears, so of two files the first is handed over on reaching the second, and the second
	// after the loop.
	bool open = false;
	size_t file = 0;
	for (int32 i = 0; i < total; i++) {
		BListItem* item = FullListItemAt(i);
		if (InstallListItem* row = dynamic_cast<InstallListItem*>(item)) {
			// The records are handed over, not copied: a large project
			// would otherwise be built twice.
			if (open) {
				entry.vn_AddMessage("install_meta", std::move(meta));
				instructions.vn_AddMessage("install_file", std::move(entry));
			}
			row->WriteMeasured(entry, facts[file++]);
			open = true;
			continue;
		}
		MetaListItem* attribute = dynamic_cast<MetaListItem*>(item);
		if (attribute == nullptr || !open)
			continue;
		meta.AddString(attribute->Key(), attribute->Value());
		// Only custom folders in use are handed over, one record for each row that names one.
		// Values that fFolders does not know add nothing.
		if (IsFolderKey(attribute->Key())) {
			CustomFolder* folder = fFolders.Find(attribute->Value());
			if (folder != nullptr) {
				BMessage record;
				folder->Write(record);
				customFolders.vn_AddMessage("custom_folder", std::move(record));
			}
		}
	}
	if (open) {
		entry.vn_AddMessage("install_meta", std::move(meta));
		instructions.vn_AddMessage("install_file", std::move(entry));
	}
}

void
InstallListView::Read(BMessage& instructions)
{
	// The cast selects the const overload; without it this function would call itself without end.
	Read(static_cast<const BMessage&>(instructions));
}

void
InstallListView::Read(const BMessage& instructions)
{
	// Comes before the checks, so instructions without files leave an empty list and not the
	// previous one.
	Clear();
	type_code type = 0;
	int32 count = 0;
	if (instructions.GetInfo("install_file", &type, &count) != B_OK || type != B_MESSAGE_TYPE)
		return;
	for (int32 i = 0; i < count; i++) {
		// Looked at in place: a large project would otherwise be copied
		// record by record.
		const BMessage* found = instructions.vn_MessageAt("install_file", i);
		if (found == nullptr)
			continue;
		const BMessage& entry = *found;
		// An entry without a file has nothing to install.
		const char* name = nullptr;
		if (entry.FindString("file_name", &name) != B_OK || name == nullptr || name[0] == '\0')
			continue;
		InstallListItem* row = new InstallListItem(true);
		// Has to run before the steps below: the duplicate test needs the path, and AddFileItem()
		// needs the type.
		row->Read(entry);
		if (fPaths.count(row->PathText()) != 0) {
			// A damaged document may list a file twice; it is installed once.
			delete row;
			continue;
		}
		row->SetExpanded(false);
		if (!AddItem(row)) {
			delete row;
			continue;
		}
		fPaths.insert(row->PathText());
		AddFileItem(row);

		const BMessage* metaFound = entry.vn_MessageAt("install_meta");
		if (metaFound == nullptr)
			continue;
		const BMessage& meta = *metaFound;
		int32 index = FullListIndexOf(row);
		int32 total = FullListCountItems();
		// The rows already hold their defaults, and only valid stored values replace them. An "If
		// Link Exists" of "Maybe" is passed over and stays "Prompt".
		for (int32 j = index + 1; j < total && FullListItemAt(j)->OutlineLevel() > 0; j++) {
			MetaListItem* attribute = dynamic_cast<MetaListItem*>(FullListItemAt(j));
			const char* value = nullptr;
			if (attribute != nullptr && meta.FindString(attribute->Key(), &value) == B_OK
			    && value != nullptr && _ValidChoice(attribute->Key(), value))
				attribute->SetValue(value);
		}
		// This older mark stands for membership in two groups. AddGroup() ignores names the entry
		// has already listed.
		if (meta.HasString("optional")) {
			row->AddGroup(kTypicalGroup);
			row->AddGroup(kOptionalGroup);
		}
	}
	fVisibleCount = CountItems();
}

// Adds to used the custom folders that rows name, each name once, and returns its whole size,
// counting folders it held before.
int32
InstallListView::GetCustomDestinationsUsed(CustomFolders& used)
{
	int32 total = FullListCountItems();
	for (int32 i = 0; i < total; i++) {
		MetaListItem* meta = dynamic_cast<MetaListItem*>(FullListItemAt(i));
		if (meta == nullptr || !IsFolderKey(meta->Key()))
			continue;
		CustomFolder* folder = fFolders.Find(meta->Value());
		if (folder != nullptr && !used.IsCustom(folder->Name()))
			used.Add(*folder);
	}
	return used.Size();
}

// Decides whether a stored value may replace a default. Fixed choices must match exactly, case
// included. A folder needs only some name, as VerifyDestinationsExist() judges that later, and
// other keys take any text.
bool
InstallListView::_ValidChoice(const char* key, const char* value)
{
	LibString name(key);
	if (IsExistsKey(name))
		return IsOneOf(value, kExistsChoices, 3);
	if (IsBoolKey(name))
		return IsOneOf(value, kBoolChoices, 2);
	if (IsFolderKey(name))
		return value[0] != '\0';
	return true;
}

// #pragma mark - Mouse, keys and drops

void
InstallListView::MouseDown(BPoint where)
{
	int32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	if ((buttons == B_SECONDARY_MOUSE_BUTTON || buttons == B_TERTIARY_MOUSE_BUTTON)
	    && IndexOf(where) >= 0) {
		BPopUpMenu menu("menu", false, false);
		menu.AddItem(new BMenuItem("Open Parent Folder", nullptr));
		menu.AddItem(new BMenuItem("Remove", nullptr));
		BMenuItem* chosen = menu.Go(ConvertToScreen(where), false, true);
		if (chosen != nullptr) {
			// RemoveFile() and OpenParentFolder() count hidden rows too, so the full index is
			// needed, not the visible one tested above.
			int32 index = FullListIndexOf(where);
			// The entries are told apart by their first letter, so a new one starting with O or R
			// would need another test.
			if (chosen->Label()[0] == 'O')
				OpenParentFolder(index);
			else if (chosen->Label()[0] == 'R')
				RemoveFile(index);
		}
		return;
	}
	BOutlineListView::MouseDown(where);
	// Expanding or collapsing moves the rows below; an open editor follows its row.
	if (CountItems() != fVisibleCount) {
		fVisibleCount = CountItems();
		SelectionChanged();
	}
}

void
InstallListView::KeyDown(const char* bytes, int32 numBytes)
{
	// Keys can expand and collapse rows as well, so the same check follows as after a click.
	BOutlineListView::KeyDown(bytes, numBytes);
	if (CountItems() != fVisibleCount) {
		fVisibleCount = CountItems();
		SelectionChanged();
	}
}

void
InstallListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (dragMessage != nullptr && dragMessage->HasRef("refs")) {
		if (transit == B_ENTERED_VIEW)
			_StrokeBounds(true);
		else if (transit == B_EXITED_VIEW)
			_StrokeBounds(false);
	}
	BOutlineListView::MouseMoved(where, transit, dragMessage);
}

void
InstallListView::MessageReceived(BMessage* message)
{
	if (!message->WasDropped()) {
		BOutlineListView::MessageReceived(message);
		return;
	}
	if (!message->HasRef("refs"))
		return;
	if (message->HasPoint("_drop_point_")) {
		// The files land before the file under the drop point, or at the end.
		BPoint point = ConvertFromScreen(message->DropPoint());
		// A row is kept and not an index, because every file added pushes it down. With the row at
		// 6, a plain file goes in at 6 with five attributes, and the next one goes in at 12, so
		// dropped files keep their order.
		InstallListItem* before = FileAt(FullListIndexOf(point));
		entry_ref ref;
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
			BEntry entry(&ref, false);
			// A refused file is skipped and the rest still go in.
			AddFile(entry, before != nullptr ? FullListIndexOf(before) : -1);
		}
		fVisibleCount = CountItems();
	}
	_StrokeBounds(false);
	if (Window() != nullptr)
		Window()->PostMessage(kFilesDropped);
}

void
InstallListView::_StrokeBounds(bool highlight)
{
	rgb_color high = HighColor();
	// The frame is removed by drawing it again in the view's own colour.
	SetHighColor(highlight ? ui_color(B_KEYBOARD_NAVIGATION_COLOR) : ViewColor());
	StrokeRect(Bounds());
	SetHighColor(high);
}

// #pragma mark - The in-place editors

void
InstallListView::SelectionChanged()
{
	// The old editor goes first, since _OpenEditor() overwrites the members that lead to it. It
	// must still store into its old row.
	if (_CloseEditor(true))
		_PostChange();
	int32 selected = FullListCurrentSelection();
	fEditedIndex = selected;
	if (selected < 0)
		return;
	MetaListItem* row = dynamic_cast<MetaListItem*>(FullListItemAt(selected));
	if (row == nullptr)
		return;
	_OpenEditor(row, selected);
}

// Opens the editor that suits the row's key; no other may be open. A row hidden in a collapsed
// file, or one with an unknown key, gets none and leaves fEditedRow null.
void
InstallListView::_OpenEditor(MetaListItem* row, int32 fullIndex)
{
	(void)fullIndex;
	int32 visible = IndexOf(row);
	if (visible < 0)
		return;
	// Over the value column of the row itself: raised further, the menu
	// would cover the bottom of the value drawn in the row above.
	BRect frame = ItemFrame(visible);
	frame.left = MetaListItem::kValueLeft;
	const LibString& key = row->Key();

	if (key == kAutoLaunchReason) {
		// The reason can be long text, so it gets a window of its own, placed below the row.
		BPoint corner
		    = ConvertToScreen(BPoint(MetaListItem::kValueLeft, ItemFrame(visible).bottom));
		fTextEditor = new MetaTextWindow(BRect(corner.x, corner.y, corner.x + 400, corner.y + 300));
		if (Window() != nullptr)
			fTextEditor->SetChangeMessage(BMessenger(Window()), fChangeCommand);
		fTextEditor->Run();
		fTextEditor->SetTitle(row->Label());
		fTextEditor->SetText(row->Value());
		fTextEditor->Show();
	} else if (IsExistsKey(key) || IsBoolKey(key) || IsFolderKey(key)) {
		// In the list's own font, so the choice stands where the row drew it.
		BFont font;
		GetFont(&font);
		LibMenuField* menu = new LibMenuField(frame, "current_view", int(font.Size()), true);
		if (IsExistsKey(key)) {
			for (const char* choice : kExistsChoices)
				menu->Add(choice, fChangeCommand != 0 ? new BMessage(fChangeCommand) : nullptr, -1);
		} else if (IsBoolKey(key)) {
			for (const char* choice : kBoolChoices)
				menu->Add(choice, fChangeCommand != 0 ? new BMessage(fChangeCommand) : nullptr, -1);
		} else {
			_FillDestinationMenu(menu, key == kLink, fChangeCommand);
		}
		// A value the menu does not offer (a hidden system folder, a name
		// this machine does not know) is shown on top and kept until the
		// user chooses another entry.
		if (row->Value().Length() > 0 && !menu->InMenu(row->Value())) {
			menu->Add(
			    row->Value(), fChangeCommand != 0 ? new BMessage(fChangeCommand) : nullptr, 0);
			menu->Menu()->AddItem(new BSeparatorItem(), 1);
		}
		// Set after all entries are in, so that the current value is among them.
		menu->SetText(row->Value());
		AddChild(menu);
		fMenuEditor = menu;
	} else {
		return;
	}
	fEditedRow = row;
	row->SetBeingEdited(true);
	InvalidateItem(visible);
}

void
InstallListView::_FillDestinationMenu(LibMenuField* menu, bool link, uint32 command)
{
	// Makes a new message at every call, so no two entries share one.
	auto message = [command]() { return command != 0 ? new BMessage(command) : nullptr; };
	// Only a link can be left out; a destination has to be chosen or asked for.
	if (link)
		menu->Add(kNone, message(), -1);
	menu->Add(kUserSelected, message(), -1);
	menu->AddSeparatorItem();
	int32 custom = 0;
	for (CustomFolder* folder = fFolders.First(); folder != nullptr; folder = fFolders.Next()) {
		menu->Add(folder->Name(), message(), -1);
		custom++;
	}
	// Without custom folders this line is left out, or two separators would stand together.
	if (custom > 0)
		menu->AddSeparatorItem();
	menu->AddStdFolders(fShowBeOSFolders, command);
}

// False means there is nothing to store. An empty text from the window counts as a value, so a
// reason can be cleared, but an empty menu text does not.
bool
InstallListView::_EditorValue(LibString& value)
{
	if (fTextEditor != nullptr) {
		if (!fTextEditor->Lock())
			return false;
		value = fTextEditor->Text();
		fTextEditor->Unlock();
		return true;
	}
	if (fMenuEditor != nullptr) {
		value = fMenuEditor->Text();
		return value.Length() > 0;
	}
	return false;
}

void
InstallListView::TakeEditorValue()
{
	if (fEditedRow == nullptr || !FullListHasItem(fEditedRow))
		return;
	LibString value;
	if (_EditorValue(value))
		fEditedRow->SetValue(value);
}

void
InstallListView::CommitEditor()
{
	// The result of _CloseEditor() decides, so an edit that changed nothing is not announced.
	if (_CloseEditor(true))
		_PostChange();
}

// Ends the edit and returns whether the stored value changed; announcing that is left to the
// caller. With no editor open it does nothing and returns false.
bool
InstallListView::_CloseEditor(bool commit)
{
	MetaListItem* row = fEditedRow;
	// The editor belongs to its row: a row removed meanwhile takes no value.
	bool alive = row != nullptr && FullListHasItem(row);
	bool changed = false;
	LibString value;
	// The value has to be read before the editors are destroyed below.
	if (commit && alive && _EditorValue(value)) {
		changed = row->Value() != value;
		row->SetValue(value);
	}
	if (fTextEditor != nullptr) {
		MetaTextWindow* window = fTextEditor;
		fTextEditor = nullptr;
		if (window->Lock()) {
			window->Hide();
			window->Quit();
		}
	}
	if (fMenuEditor != nullptr) {
		LibMenuField* menu = fMenuEditor;
		fMenuEditor = nullptr;
		// A view must leave its parent before it is deleted.
		RemoveChild(menu);
		delete menu;
	}
	fEditedRow = nullptr;
	if (alive) {
		row->SetBeingEdited(false);
		// The row may be hidden by now in a collapsed file, and then there is nothing to redraw.
		int32 visible = IndexOf(row);
		if (visible >= 0)
			InvalidateItem(visible);
	}
	return changed;
}

void
InstallListView::_PostChange()
{
	// The message is queued, so the window handles it after the current change has finished.
	if (fChangeCommand != 0 && Window() != nullptr)
		Window()->PostMessage(fChangeCommand);
}
