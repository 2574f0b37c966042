/*
 * Manages layouts by name and uid, and saves or restores them as repeated "layout" entries of one
 * message. Lookup by uid and removal walk the list with its First and Next cursor.
 */
#include "TableLayoutList.h"

#include <Message.h>

TableLayoutList::TableLayoutList() { }

TableLayoutList::~TableLayoutList() { }

TableLayout*
TableLayoutList::Add(const char* name)
{
	// One more than the largest uid in use: a count-based uid could repeat
	// one still held after a removal.
	int32 largest = 0;
	for (TableLayout* layout = First(); layout != NULL; layout = Next()) {
		if (layout->Uid() > largest)
			largest = layout->Uid();
	}
	TableLayout* layout = new TableLayout(name);
	// With uids 1 and 3 in use the new layout gets 4; an empty list starts at 1.
	layout->SetUid(largest + 1);
	if (!Insert(layout))
		return NULL;
	return layout;
}

TableLayout*
TableLayoutList::Find(const char* name)
{
	TableLayout key(name);
	return Get(&key);
}

TableLayout*
TableLayoutList::Find(const int32& uid)
{
	for (TableLayout* layout = First(); layout != NULL; layout = Next()) {
		if (layout->Uid() == uid)
			return layout;
	}
	return NULL;
}

void
TableLayoutList::RemoveByUid(const int32& uid)
{
	for (TableLayout* layout = First(); layout != NULL; layout = Next()) {
		if (layout->Uid() == uid) {
			// Remove takes no argument and acts on the entry where the walk stopped, so nothing
			// may move the cursor before it.
			Remove();
			return;
		}
	}
}

void
TableLayoutList::Save(BMessage& message)
{
	for (TableLayout* layout = First(); layout != NULL; layout = Next())
		layout->Save(message);
}

void
TableLayoutList::Restore(const BMessage& message)
{
	Clear();
	BMessage part;
	int32 position = 0;
	for (int32 i = 0; message.FindMessage("layout", i, &part) == B_OK; i++) {
		TableLayout* layout = new TableLayout;
		layout->Restore(part);
		// Uids are not saved, so they are renumbered in message order: layouts 1 and 4 come back
		// as 1 and 2.
		layout->SetUid(++position);
		Insert(layout);
	}
}

void
TableLayoutList::PrintToStream(const int& depth)
{
	for (TableLayout* layout = First(); layout != NULL; layout = Next())
		layout->PrintToStream(depth);
}
