/*
 * Collects entries from a folder tree, depth first. Scan starts with an empty ancestor stack;
 * _Scan pushes its own folder, hands its filter on to each child folder and pops itself at the
 * end. Entries that are not folders go through _Accepts.
 */
#include "LibDirectory.h"

#include <algorithm>

#include <StorageDefs.h>

#include "LibPathUtils.h"

LibDirectory::LibDirectory()
{
}

LibDirectory::LibDirectory(const entry_ref* ref)
	:
	BDirectory(ref)
{
}

LibDirectory::~LibDirectory()
{
}

void
LibDirectory::Scan(LibEntryList& list)
{
	std::vector<node_ref> ancestors;
	_Scan(list, ancestors);
}

void
LibDirectory::_Scan(LibEntryList& list, std::vector<node_ref>& ancestors)
{
	node_ref self;
	if (InitCheck() != B_OK || GetNodeRef(&self) != B_OK)
		return;
	ancestors.push_back(self);
	Rewind();
	entry_ref ref;
	while (GetNextRef(&ref) == B_OK) {
		BEntry entry(&ref, true);
		// A broken link is judged as the link itself.
		if (entry.InitCheck() != B_OK || !entry.Exists())
			entry.SetTo(&ref, false);
		if (entry.InitCheck() != B_OK)
			continue;
		if (entry.IsDirectory()) {
			node_ref folder;
			// Only ancestors are compared, so a folder that is reached by two separate links is
			// scanned once for each.
			if (entry.GetNodeRef(&folder) != B_OK
				|| std::find(ancestors.begin(), ancestors.end(), folder) != ancestors.end())
				continue;
			entry_ref folderRef;
			if (entry.GetRef(&folderRef) != B_OK)
				continue;
			LibDirectory child(&folderRef);
			child.fFilter = fFilter;
			child._Scan(list, ancestors);
			continue;
		}
		if (_Accepts(entry))
			list.Add(entry);
	}
	ancestors.pop_back();
}

bool
LibDirectory::_Accepts(const BEntry& entry)
{
	// Letting all files through needs no type lookup; otherwise an entry whose type cannot be
	// found is left out.
	if (fFilter.AllowsAllFiles())
		return true;
	entry_ref ref;
	char type[B_MIME_TYPE_LENGTH];
	type[0] = '\0';
	return entry.GetRef(&ref) == B_OK && LibGetMimeType(ref, type, false)
		&& fFilter.HasType(type);
}
