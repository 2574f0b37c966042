// TableListView: sorting on several keys, flat and hierarchical, and
// archiving and restoring layouts.

#include "TableListView.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <typeinfo>

#include <MenuItem.h>

#include "AddOnMenuProxy.h"
#include "TableColumnLabelView.h"
#include "TableColumnLayout.h"
#include "TableLayout.h"
#include "TableListItem.h"

namespace {

// The platform's list sort takes a plain comparison function; the table
// being sorted is handed over here (one GUI thread, sorts do not nest).
thread_local const TableListView* sSorting = NULL;

} // namespace

bool
TableListView::IsSortKey(const TableColumn* column) const
{
	return std::find(fSortKeys.begin(), fSortKeys.end(), column) != fSortKeys.end();
}

// Does nothing here. The sort setters call it once they are done, even when SetSortKey or
// AddSortKey found the key already in place; one SetSorting call can reach it several times.
void
TableListView::SortingChanged()
{
}

// Marks only the column's own strip of the header for redrawing, over the full header height. A
// missing header or column is ignored, so callers need not check.
static void
InvalidateHeaderPart(TableColumnLabelView* header, TableColumn* column)
{
	if (header == NULL || column == NULL)
		return;
	BRect b = header->Bounds();
	header->Invalidate(BRect(column->ColumnBegin(), b.top, column->ColumnEnd(), b.bottom));
}

// Makes one column the sole sort key. A negative index drops all keys but leaves the rows in their
// present order. If the column already leads the keys, nothing is re-sorted and the further keys
// stay.
bool
TableListView::SetSortKey(const int32& creationIndex)
{
	if (creationIndex < 0) {
		// The old keys' header parts are invalidated before the list is cleared, as the list is
		// what names them.
		for (TableColumn* key : fSortKeys)
			InvalidateHeaderPart(fHeader, key);
		fSortKeys.clear();
		SortingChanged();
		return true;
	}
	TableColumn* column = ColumnAt(creationIndex);
	if (column == NULL || !column->HasFlag(COLUMN_SORTABLE))
		return false;
	if (fSortKeys.empty() || fSortKeys[0] != column) {
		for (TableColumn* key : fSortKeys)
			InvalidateHeaderPart(fHeader, key);
		fSortKeys.clear();
		fSortKeys.push_back(column);
		if (column->SortMode() == SORT_NONE)
			column->SetSortMode(SORT_ASCENDING, false);
		SortItems();
		InvalidateHeaderPart(fHeader, column);
	}
	SortingChanged();
	return true;
}

// Appends the column as the least significant key, so it only decides between rows that all
// earlier keys find equal. A column that is already a key keeps its place, and the call still
// returns true.
bool
TableListView::AddSortKey(const int32& creationIndex)
{
	if (creationIndex < 0)
		return false;
	TableColumn* column = ColumnAt(creationIndex);
	if (column == NULL || !column->HasFlag(COLUMN_SORTABLE))
		return false;
	if (!IsSortKey(column)) {
		fSortKeys.push_back(column);
		if (column->SortMode() == SORT_NONE)
			column->SetSortMode(SORT_ASCENDING, false);
		SortItems();
		InvalidateHeaderPart(fHeader, column);
	}
	SortingChanged();
	return true;
}

// Changes a column's direction and re-sorts. SORT_NONE also takes the column out of the keys, but
// the other modes do not make it a key: that is left to SetSortKey and AddSortKey.
void
TableListView::SetSortMode(const int32& creationIndex, TableSortMode mode)
{
	TableColumn* column = ColumnAt(creationIndex);
	if (column == NULL || !column->HasFlag(COLUMN_SORTABLE))
		return;
	if (mode != SORT_ASCENDING && mode != SORT_DESCENDING)
		mode = SORT_NONE;
	if (column->SortMode() == mode)
		return;
	column->SetSortMode(mode, false);
	if (mode == SORT_NONE) {
		auto key = std::find(fSortKeys.begin(), fSortKeys.end(), column);
		if (key != fSortKeys.end())
			fSortKeys.erase(key);
	}
	SortItems();
	InvalidateHeaderPart(fHeader, column);
	SortingChanged();
}

// Steps the mode from ascending to descending to none and back to ascending.
void
TableListView::ReverseSortMode(const int32& creationIndex)
{
	TableColumn* column = ColumnAt(creationIndex);
	if (column == NULL || !column->HasFlag(COLUMN_SORTABLE))
		return;
	switch (column->SortMode()) {
		case SORT_ASCENDING:
			SetSortMode(creationIndex, SORT_DESCENDING);
			break;
		case SORT_DESCENDING:
			SetSortMode(creationIndex, SORT_NONE);
			break;
		default:
			SetSortMode(creationIndex, SORT_ASCENDING);
			break;
	}
}

// Replaces all keys, with the first entry as the most significant. Columns {2, 0} with modes
// {descending, ascending} sort by column 2 downwards and settle ties by column 0 upwards.
void
TableListView::SetSorting(int32 count, const int32* columns, const TableSortMode* modes)
{
	for (TableColumn* key : fSortKeys)
		InvalidateHeaderPart(fHeader, key);
	fSortKeys.clear();
	// A count of 0 (or no arrays) only clears the keys.
	if (count > 0 && columns != NULL && modes != NULL) {
		for (int32 i = 0; i < count; i++) {
			if (i == 0)
				SetSortKey(columns[0]);
			else
				AddSortKey(columns[i]);
			// The mode is set after the key is added, because adding turns SORT_NONE into
			// ascending. In this order an entry with SORT_NONE ends up removed from the keys
			// again.
			SetSortMode(columns[i], modes[i]);
		}
	}
	SortingChanged();
}

// Returns the number of keys and fills in whichever arrays are given, most significant key first.
// Calling it with two NULLs gives the size the arrays need.
int32
TableListView::Sorting(int32* columns, TableSortMode* modes) const
{
	int32 count = int32(fSortKeys.size());
	for (int32 i = 0; i < count; i++) {
		if (columns != NULL)
			columns[i] = fSortKeys[i]->Index();
		if (modes != NULL)
			modes[i] = fSortKeys[i]->SortMode();
	}
	return count;
}

// The first key that tells the rows apart decides; 0 means equal under all keys. In a hierarchical
// table fSortFunction is called unchecked, which relies on _SortHierarchical returning early when
// there is none.
int
TableListView::_CompareRows(const TableListItem* a, const TableListItem* b) const
{
	for (TableColumn* key : fSortKeys) {
		int result;
		if (fHierarchical) {
			result = fSortFunction(a, b, key->Index());
			// Reduced to -1, 0 or 1 so that the negation for descending order cannot overflow, as
			// it would for the smallest int.
			result = result < 0 ? -1 : (result > 0 ? 1 : 0);
		} else
			result = key->Compare(const_cast<TableListItem*>(a), const_cast<TableListItem*>(b));
		if (key->SortMode() == SORT_DESCENDING)
			result = -result;
		if (result != 0)
			return result;
	}
	return 0;
}

// The list sort passes the addresses of array slots, hence the extra dereference. sSorting must be
// set for as long as the sort runs.
int
TableListView::_PlainCompare(const void* a, const void* b)
{
	const TableListItem* ra = *static_cast<TableListItem* const*>(a);
	const TableListItem* rb = *static_cast<TableListItem* const*>(b);
	return sSorting->_CompareRows(ra, rb);
}

void
TableListView::_SortRows()
{
	if (fSortKeys.empty())
		return;
	if (fHierarchical) {
		_SortHierarchical();
		return;
	}
	bool plainText = true;
	// The type must match exactly, since a derived column may compare in its own way. One
	// TableNumberColumn among the keys is enough to send the whole sort through Compare().
	for (TableColumn* key : fSortKeys)
		plainText = plainText && typeid(*key) == typeid(TableColumn);
	if (plainText) {
		_SortByText();
		return;
	}
	const TableListView* previous = sSorting;
	sSorting = this;
	BListView::SortItems(&_PlainCompare);
	sSorting = previous;
}

void
TableListView::_SortByText()
{
	// Plain columns compare their cells' strings: those are gathered once,
	// with their first bytes as a number, so that the sort itself touches
	// only one compact array (the rows' cells lie all over the heap).
	int32 count = CountItems();
	if (count < 2)
		return;
	size_t keys = fSortKeys.size();
	struct Key {
		// The first 16 bytes, packed with the earliest byte highest, so that comparing numbers
		// gives the same order as comparing bytes. "AB" becomes 0x4142000000000000 in the first
		// word and 0 in the second.
		uint64 prefix[2];
		// Set only for texts longer than 16 bytes. It is borrowed from the cell, so it must stay
		// valid until the sort ends.
		const char* text;
	};
	// Laid out row by row: with 2 keys, key 1 of row 2 is entry 2 * 2 + 1 = 5.
	std::vector<Key> table(size_t(count) * keys);
	std::vector<BListItem*> rows(count);
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		rows[i] = row;
		for (size_t k = 0; k < keys; k++) {
			TableCell* cell = row->CellAt(fSortKeys[k]->Index());
			// A missing cell sorts like an empty text. The order is by bytes, so "10" comes before
			// "9" and "Z" before "a".
			const char* text = cell != NULL ? cell->FindString() : "";
			Key& key = table[size_t(i) * keys + k];
			key.prefix[0] = key.prefix[1] = 0;
			size_t length = 0;
			// The cast to uint8 keeps bytes from 0x80 up from being sign-extended over the other
			// bytes of the word.
			for (; length < 16 && text[length] != '\0'; length++)
				key.prefix[length / 8] |= uint64(uint8(text[length])) << (56 - 8 * (length % 8));
			// Texts shorter than 16 bytes are wholly in the prefix.
			key.text = length == 16 && text[16] != '\0' ? text : NULL;
		}
	}
	std::vector<bool> descending(keys);
	for (size_t k = 0; k < keys; k++)
		descending[k] = fSortKeys[k]->SortMode() == SORT_DESCENDING;
	std::vector<int32> order(count);
	std::iota(order.begin(), order.end(), 0);
	// With equal prefixes, two long texts are compared from byte 16 on. If only one is long, the
	// other is exactly its first 16 bytes and counts as smaller.
	std::sort(order.begin(), order.end(), [&](int32 a, int32 b) {
		for (size_t k = 0; k < keys; k++) {
			const Key& ka = table[size_t(a) * keys + k];
			const Key& kb = table[size_t(b) * keys + k];
			int result = 0;
			if (ka.prefix[0] != kb.prefix[0])
				result = ka.prefix[0] < kb.prefix[0] ? -1 : 1;
			else if (ka.prefix[1] != kb.prefix[1])
				result = ka.prefix[1] < kb.prefix[1] ? -1 : 1;
			else if (ka.text != NULL && kb.text != NULL)
				result = strcmp(ka.text + 16, kb.text + 16);
			else
				result = ka.text != NULL ? 1 : (kb.text != NULL ? -1 : 0);
			if (result != 0)
				return descending[k] ? result > 0 : result < 0;
		}
		// Equal rows keep their order.
		return a < b;
	});
	std::vector<BListItem*> sorted(count);
	for (int32 i = 0; i < count; i++)
		sorted[i] = rows[order[i]];
	vn_SetRows(std::move(sorted));
}

// Reads fFullList from the shared cursor at and stops at the end or at a row shallower than level,
// which belongs to the caller. For levels 0, 1, 1, 0 the call for level 0 recurses once for the
// two children and then sorts two siblings, the first one carrying its children along.
void
TableListView::_SortSiblings(std::vector<TableListItem*>& out, size_t& at, uint32 level)
{
	// The rows of one level under one parent, each with its subtree, sorted
	// stably as a whole (the comparison order of the keys decides).
	std::vector<std::pair<TableListItem*, std::vector<TableListItem*>>> siblings;
	while (at < fFullList.size() && fFullList[at]->OutlineLevel() >= level) {
		TableListItem* row = fFullList[at];
		// Happens when levels are skipped: in 1, 3, 2 the recursion for level 3 stops at the 2,
		// which is then appended behind the first row's subtree without being sorted into it.
		if (row->OutlineLevel() > level) {
			// A deeper row without a parent at this level stays with the previous sibling.
			if (siblings.empty())
				siblings.push_back({row, {}});
			else
				siblings.back().second.push_back(row);
			at++;
			continue;
		}
		at++;
		std::vector<TableListItem*> subtree;
		if (at < fFullList.size() && fFullList[at]->OutlineLevel() > level)
			_SortSiblings(subtree, at, fFullList[at]->OutlineLevel());
		siblings.push_back({row, std::move(subtree)});
	}
	std::stable_sort(siblings.begin(), siblings.end(),
	    [this](const auto& a, const auto& b) { return _CompareRows(a.first, b.first) < 0; });
	for (auto& sibling : siblings) {
		out.push_back(sibling.first);
		out.insert(out.end(), sibling.second.begin(), sibling.second.end());
	}
}

void
TableListView::_SortHierarchical()
{
	// Without a sort function a hierarchical table keeps its order.
	if (fSortFunction == NULL || fFullList.empty())
		return;
	std::vector<TableListItem*> sorted;
	sorted.reserve(fFullList.size());
	size_t at = 0;
	// Repeated because the list may begin deeper than it continues: with levels 1, 0 the first
	// call stops before the second row. Each call takes at least one row, so the loop ends.
	while (at < fFullList.size())
		_SortSiblings(sorted, at, fFullList[at]->OutlineLevel());
	fFullList.swap(sorted);
	std::vector<BListItem*> shown;
	shown.reserve(CountItems());
	for (size_t i = 0; i < fFullList.size(); i++) {
		// The hint is the row's place in fFullList, which has just changed.
		fFullList[i]->vn_fullHint = int32(i);
		// Only rows that are in the list now are shown again, so hidden ones stay hidden. The old
		// list must remain in place until this loop is done.
		if (IndexOf(fFullList[i]) >= 0)
			shown.push_back(fFullList[i]);
	}
	vn_SetRows(std::move(shown));
}

void
TableListView::SortItems()
{
	// The current edit is ended before the rows move.
	ClearCurrentEdit(true);
	// Rows carry their selection, so the selected row stays selected.
	_SortRows();
	Invalidate();
}

// #pragma mark - Layouts

void
TableListView::Archive(TableLayout& layout)
{
	layout.Clear();
	for (size_t i = 0; i < fDisplay.size(); i++) {
		TableColumnLayout* part = new TableColumnLayout;
		fDisplay[i]->Archive(*part);
		// The index stored is the position in the display order, which Restore uses to put the
		// column back.
		part->SetIndex(int32(i));
		layout.Insert(part);
	}
	layout.SetSelectColor(fSelectColor.Pack());
	layout.SetHorzGridColor(fHorzGridColor.Pack());
}

// Applies a layout to the existing columns, matched by name. The sort keys are rebuilt in the
// order of the layout's parts, so an earlier part gives a more significant key.
void
TableListView::Restore(TableLayout& layout)
{
	for (TableColumn* key : fSortKeys)
		InvalidateHeaderPart(fHeader, key);
	fSortKeys.clear();
	std::set<TableColumn*> seen;
	for (TableColumnLayout* part = layout.First(); part != NULL; part = layout.Next()) {
		TableColumn* column = ColumnAt(part->Name());
		// Unknown names and a column named twice are skipped.
		if (column == NULL || !seen.insert(column).second)
			continue;
		// Kept from before the restore, as the menu item can only be found by the old label.
		LibString oldLabel(column->Label());
		column->Restore(*part);
		if (fColumnsMenu != NULL && oldLabel != column->Label()
		    && !column->HasFlag(COLUMN_EXPANDER)) {
			// The menu item goes by the label: it takes the new one.
			delete fColumnsMenu->RemoveItem(oldLabel);
			fColumnsMenu->AddItem(
			    column->Label(), column->IsShown(), !column->HasFlag(COLUMN_ALWAYS_SHOWN));
		}
		if (part->Focus())
			SetColumnFocus(column->Index());
		else if (fFocusColumn == column) {
			column->SetFocus(false);
			fFocusColumn = NULL;
		}
		int32 sort = part->Sort();
		// A stored value other than the two directions counts as unsorted.
		TableSortMode mode = sort == SORT_ASCENDING || sort == SORT_DESCENDING
		    ? TableSortMode(sort)
		    : SORT_NONE;
		SetSortMode(column->Index(), mode);
		ExtractColumn(column->Label(), !part->Shown());
		// The position is clamped into the display order.
		int32 target = std::clamp(part->Index(), int32(0), int32(fDisplay.size()) - 1);
		auto from = std::find(fDisplay.begin(), fDisplay.end(), column);
		// The target was clamped before this removal, so it is at most the end of the shortened
		// list. With 4 columns a stored 9 becomes 3, and inserting at 3 among the remaining 3
		// appends.
		fDisplay.erase(from);
		fDisplay.insert(fDisplay.begin() + target, column);
		// Needed because SetSortMode above sets the direction without making the column a key.
		if (column->HasFlag(COLUMN_SORTABLE) && column->SortMode() != SORT_NONE)
			AddSortKey(column->Index());
	}
	fSelectColor.UnPack(layout.SelectColor());
	fHorzGridColor.UnPack(layout.HorzGridColor());
	ColumnsChanged();
	int32* order = DisplayOrder();
	DisplayOrderChanged(order);
	// The array from DisplayOrder() belongs to the caller.
	delete[] order;
}
