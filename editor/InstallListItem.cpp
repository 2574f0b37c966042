/*
 * Keeps install data on a file row: the groups the file belongs to and a recorded size, next to
 * what FileListItem stores. Read() splits the group text at ';' and passes each name to
 * AddGroup(), which refuses empty and repeated ones. WriteMeasured() joins the names again with
 * GroupsText().
 */
#include "InstallListItem.h"

#include <Font.h>
#include <Message.h>

#include "LibStringIterator.h"

InstallListItem::InstallListItem(const bool& latchIndent) :
    FileListItem(latchIndent, true),
    fSize(0)
{
	// Cutting at the beginning keeps the end of a long path, the file name, in sight.
	SetTruncateMode(B_TRUNCATE_BEGINNING);
}

InstallListItem::InstallListItem(
    const char* path, const bool& latchIndent, const bool& showFullPath) :
    FileListItem(path, latchIndent, showFullPath),
    fSize(0)
{
	SetTruncateMode(B_TRUNCATE_BEGINNING);
}

InstallListItem::InstallListItem(InstallListItem& other, const bool& latchIndent) :
    FileListItem(other, latchIndent),
    fSize(0),
    fGroups(other.fGroups)
{
	SetTruncateMode(B_TRUNCATE_BEGINNING);
}

InstallListItem::~InstallListItem() { }

LibString
InstallListItem::GroupsText()
{
	LibString text;
	// Groups "Base" and "Docs" give "Base;Docs;": the last name is closed too.
	for (LibString* name = fGroups.First(); name != nullptr; name = fGroups.Next()) {
		text += *name;
		text += ';';
	}
	return text;
}

void
InstallListItem::AddGroup(const char* name)
{
	if (name == nullptr || name[0] == '\0' || fGroups.InList(name))
		return;
	fGroups.Add(name);
}

void
InstallListItem::WriteMeasured(BMessage& entry, const LibEntryFacts& facts)
{
	FileListItem::WriteMeasured(entry, facts);
	entry.AddString("groups", GroupsText());
	entry.AddInt32("file_size", fSize);
}

void
InstallListItem::Read(const BMessage& entry)
{
	FileListItem::Read(entry);
	const char* groups = nullptr;
	if (entry.FindString("groups", &groups) == B_OK && groups != nullptr) {
		LibStringIterator text(groups);
		LibString name;
		// Empty fields and repeated names of a damaged entry are dropped:
		// a file belongs to a group once.
		while (text.GetNextField(';', name))
			AddGroup(name);
	}
	int32 size = 0;
	// A missing size leaves the old one; a negative one becomes 0.
	if (entry.FindInt32("file_size", &size) == B_OK)
		fSize = size < 0 ? 0 : size;
}

void
InstallListItem::SetSize(const int32& size)
{
	fSize = size;
}
