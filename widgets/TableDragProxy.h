#pragma once

// TableDragProxy: supplied by a table's owner (the table does not own it)
// to describe a row that is dragged out of the table.

class BMessage;
class TableListItem;

class TableDragProxy {
public:
	virtual ~TableDragProxy() { }
	/// A new message (the table deletes it) describing row, or NULL.
	virtual BMessage* GetDragMessage(TableListItem* row) = 0;
};
