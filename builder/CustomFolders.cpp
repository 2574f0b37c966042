/*
 * Looks up, stores and edits the folders of one list by name. A flag on each folder splits the
 * list into common and own definitions, and the preference methods handle one of the two groups
 * per call. Lookups build a temporary folder holding only the name, as equality looks at nothing
 * else.
 */
#include "CustomFolders.h"

#include <new>

#include <Message.h>

#include "LibStdDirs.h"

namespace {

const char* const kQuantityField = "custom_folder_qty";
const char* const kRenamedSuffix = " Renamed";

} // namespace

CustomFolders::CustomFolders() { }

CustomFolders::~CustomFolders() { }

void
CustomFolders::AddStartUpFolder()
{
	CustomFolder* folder = new (std::nothrow) CustomFolder(kStartUpName);
	if (folder == NULL)
		return;
	folder->ParentFolder(B_COMMON_BOOT_DIRECTORY);
	folder->SubFolder(kStartUpName);
	folder->Replace(false);
	folder->CommonDef(true);
	Insert(folder);
}

bool
CustomFolders::IsCustom(const char* name)
{
	return Find(name) != NULL;
}

CustomFolder*
CustomFolders::Find(const char* name)
{
	if (name == NULL)
		return NULL;
	CustomFolder key(name);
	return Get(&key);
}

int32
CustomFolders::CountCommonCustom()
{
	int32 count = 0;
	for (CustomFolder* folder = First(); folder != NULL; folder = Next()) {
		if (folder->CommonDef())
			count++;
	}
	return count;
}

status_t
CustomFolders::WritePref(BMessage& message, bool own)
{
	int32 count = 0;
	for (CustomFolder* folder = First(); folder != NULL; folder = Next()) {
		// The flags differ for own folders when own is true and for common ones when it is false.
		// Counting needs a pass of its own because the quantity is stored ahead of the folders.
		if (folder->CommonDef() != own)
			count++;
	}
	status_t status = message.AddInt32(kQuantityField, count);
	int32 index = 0;
	for (CustomFolder* folder = First(); folder != NULL && status == B_OK; folder = Next()) {
		if (folder->CommonDef() == own)
			continue;
		status = folder->WritePref(index, message);
		// Counts written folders, not list positions, since ReadPref stops at the first gap. With
		// StartUp common and A and B own, own true stores a quantity of 2, A as 0 and B as 1.
		index++;
	}
	return status;
}

void
CustomFolders::ReadPref(const BMessage& message, bool own)
{
	int32 count = 0;
	if (message.FindInt32(kQuantityField, 0, &count) != B_OK || count <= 0)
		return;
	for (int32 i = 0; i < count; i++) {
		CustomFolder* folder = new (std::nothrow) CustomFolder;
		if (folder == NULL)
			return;
		// A damaged file may claim more folders than it holds: stop at the first missing one.
		if (!folder->ReadPref(i, message)) {
			// The folder is not in the list yet, so it has to be freed here.
			delete folder;
			return;
		}
		if (!own) {
			// The stored common folder gets the name and the one already listed gives way, Tools
			// becoming Tools Renamed. This has to precede Insert, or Find could return the new
			// folder itself.
			CustomFolder* existing = Find(folder->Name());
			if (existing != NULL) {
				LibString renamed(existing->Name());
				renamed += kRenamedSuffix;
				existing->SetName(renamed);
			}
		}
		folder->CommonDef(!own);
		Insert(folder);
	}
}

CustomFolders::RequestResult
CustomFolders::ApplyRequest(const BMessage& request)
{
	CustomFolder folder;
	folder.SetName(request.GetString("name", ""));
	folder.ParentFolder(directory_which(request.GetInt32("parent", 0)));
	folder.SubFolder(request.GetString("sub", ""));
	folder.Replace(request.GetBool("replace", false));
	folder.CommonDef(request.GetBool("special", false));

	const LibString& name = folder.Name();
	if (name == kUserSelectedName)
		return kNameReserved;
	// A folder without a name, or with a standard folder's name, could not
	// be told apart from that destination.
	if (name.Length() == 0 || LibStdDirNameExists(name))
		return kListUnchanged;

	if (!request.GetBool("add", false)) {
		CustomFolder* original = Find(request.GetString("orig_name", ""));
		if (original == NULL)
			return kListUnchanged;
		// Renaming onto another folder's name would leave two of one name.
		CustomFolder* other = Find(name);
		// Finding the original itself means that the name was kept, so the change may go on.
		if (other != NULL && other != original)
			return kListUnchanged;
		*original = folder;
		return kListChanged;
	}

	if (IsCustom(name))
		return kListUnchanged;
	return Add(folder) ? kListChanged : kListUnchanged;
}

bool
CustomFolders::RemoveFolder(const char* name)
{
	if (name == NULL)
		return false;
	CustomFolder key(name);
	return Remove(&key, false);
}

void
CustomFolders::PrintToStream()
{
	for (CustomFolder* folder = First(); folder != NULL; folder = Next())
		folder->PrintToStream();
}
