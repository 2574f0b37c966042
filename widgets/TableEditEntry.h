#pragma once

// TableEditEntry: the in-cell editor of a table column, a LibEditEntry that
// hands the keys ending or moving an edit to the table it is placed in:
// Enter ends the edit keeping the text, Tab moves to the next editable
// cell (Shift-Tab to the previous one), Escape ends it dropping the text.
// Owned by its column; a child of the table only while a cell is edited.

#include "LibEditEntry.h"

class TableEditEntry : public LibEditEntry {
public:
	TableEditEntry(BRect frame, const char* name, uint32 resizingMode, const float& rightMargin);
	~TableEditEntry() override;

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
};
