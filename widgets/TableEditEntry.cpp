/*
 * Passes Enter, Tab, Escape and the loss of focus from the cell editor to the table that is its
 * parent, and leaves other keys to LibEditEntry.
 */
#include "TableEditEntry.h"

#include <InterfaceDefs.h>

#include "TableListView.h"

TableEditEntry::TableEditEntry(
    BRect frame, const char* name, uint32 resizingMode, const float& rightMargin)
    : LibEditEntry(frame, name, resizingMode, rightMargin)
{
}

TableEditEntry::~TableEditEntry() { }

void
TableEditEntry::KeyDown(const char* bytes, int32 numBytes)
{
	// Without a table as parent, or for a character of several bytes, the key goes to the base
	// class.
	TableListView* table = dynamic_cast<TableListView*>(Parent());
	if (table != NULL && numBytes == 1) {
		switch (bytes[0]) {
			case B_ENTER:
				table->ClearCurrentEdit(true);
				return;
			case B_TAB:
			case B_ESCAPE:
				// The table moves on to the next cell, or drops the edit.
				table->KeyDown(bytes, numBytes);
				return;
			default:
				break;
		}
	}
	LibEditEntry::KeyDown(bytes, numBytes);
}

void
TableEditEntry::MakeFocus(bool focus)
{
	LibEditEntry::MakeFocus(focus);
	if (!focus) {
		if (TableListView* table = dynamic_cast<TableListView*>(Parent()))
			table->vn_EditorLostFocus();
	}
}
