#pragma once

// TableCells: the cells of one table row, addressed by the creation index of
// their column. Setters grow the list with empty cells first, so a row made
// before a column was added still takes a value for it.

#include <vector>

#include "LinkList.h"
#include "TableCell.h"

class LibDate;
class LibLocaleDate;

class TableCells : public LinkList<TableCell> {
public:
	TableCells();
	~TableCells() override;

	/// Appends empty cells until the list holds n cells.
	void Resize(const int32& n);
	/// The cell at index, or NULL when the row has no cell there.
	TableCell* CellAt(const int32& index) const;

	void SetString(const int32& index, const char* value);
	void SetInt32(const int32& index, const int32& value);
	void SetFloat(const int32& index, const float& value);
	void SetBool(const int32& index, const bool& value);
	void SetDate(const int32& index, const LibDate& date, const LibLocaleDate& locale);

	/// The cell at index, made (with the ones before it) when missing; NULL for index < 0.
	TableCell* CellFor(const int32& index);

private:
	// Random access for drawing and sorting; the linked list keeps the cells.
	std::vector<TableCell*> fIndex;
	void _Reindex();
	friend class TableListItem;
};
