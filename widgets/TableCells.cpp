/*
 * Keeps a row's cells in a linked list and mirrors their pointers in a vector for access by index.
 * Resize appends to both, and when their sizes differ the vector is rebuilt from the list before
 * it is used. The setters go through CellFor and so can grow the row, while CellAt adds no cells.
 */
#include "TableCells.h"

TableCells::TableCells() { }

TableCells::~TableCells() { }

void
TableCells::Resize(const int32& n)
{
	// Only grows; a row that already holds n cells or more is left alone.
	while (Size() < n) {
		TableCell* cell = new TableCell;
		if (!Insert(cell))
			break;
		fIndex.push_back(cell);
	}
}

void
TableCells::_Reindex()
{
	fIndex.clear();
	for (TableCell* cell = First(); cell != NULL; cell = Next())
		fIndex.push_back(cell);
}

TableCell*
TableCells::CellAt(const int32& index) const
{
	// Cells taken out through the list's own calls make the index stale.
	if (int32(fIndex.size()) != Size())
		const_cast<TableCells*>(this)->_Reindex();
	if (index < 0 || index >= int32(fIndex.size()))
		return NULL;
	return fIndex[index];
}

TableCell*
TableCells::CellFor(const int32& index)
{
	if (index < 0)
		return NULL;
	// Must come before Resize, which appends to the vector and relies on it matching the list so
	// far.
	if (int32(fIndex.size()) != Size())
		_Reindex();
	// Index 4 in a row of 2 cells adds 3 empty ones.
	Resize(index + 1);
	return CellAt(index);
}

void
TableCells::SetString(const int32& index, const char* value)
{
	if (TableCell* cell = CellFor(index))
		cell->SetString(value, "%s");
}

void
TableCells::SetInt32(const int32& index, const int32& value)
{
	if (TableCell* cell = CellFor(index))
		cell->SetInt32(value, "%ld");
}

void
TableCells::SetFloat(const int32& index, const float& value)
{
	if (TableCell* cell = CellFor(index))
		cell->SetFloat(value, "%f");
}

void
TableCells::SetBool(const int32& index, const bool& value)
{
	if (TableCell* cell = CellFor(index))
		cell->SetBool(value);
}

void
TableCells::SetDate(const int32& index, const LibDate& date, const LibLocaleDate& locale)
{
	if (TableCell* cell = CellFor(index))
		cell->SetDate(date, locale);
}
