#pragma once

// TableLayoutList: the named layouts of a table, owned, in order; written
// to and read from a message as one "layout" message per layout.

#include "LinkList.h"
#include "TableLayout.h"

class BMessage;

class TableLayoutList : public LinkList<TableLayout> {
public:
	TableLayoutList();
	~TableLayoutList() override;

	/// Appends a new layout whose uid is one more than the largest in use.
	TableLayout* Add(const char* name);
	TableLayout* Find(const char* name);
	TableLayout* Find(const int32& uid);
	/// Removes and deletes the first layout with that uid.
	void RemoveByUid(const int32& uid);
	void Save(BMessage& message);
	/// Replaces the layouts by those of the "layout" messages (uids 1, 2, ...).
	void Restore(const BMessage& message);
	void PrintToStream(const int& depth);
};
