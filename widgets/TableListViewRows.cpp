// TableListView: rows, the outline of a hierarchical table, and look-ups by
// unique id.

#include "TableListView.h"

#include <algorithm>

#include <List.h>
#include <Window.h>

#include "LibEditEntry.h"
#include "TableColumn.h"
#include "TableListItem.h"

// Keeps the rows and, for an outline, two lists in step: fFullList has the rows in outline order,
// the BListView those whose ancestors are all expanded. A flat table goes by the BListView alone,
// and the FullList methods fall back to it. Parents are not stored: a row's descendants are the
// run of deeper rows right behind it, so order and level together make the outline. Adding and
// removing change both lists, expanding and collapsing just the shown one. Rows taken out are left
// to the caller, except that RemoveCurrentSelection deletes the selected one.
bool
TableListView::_TableRow(BListItem* item) const
{
	return dynamic_cast<TableListItem*>(item) != NULL;
}

// The unchecked cast relies on the AddItem overloads, which let nothing but a TableListItem in. An
// index out of range gives NULL.
TableListItem*
TableListView::TableItemAt(int32 index) const
{
	return static_cast<TableListItem*>(ItemAt(index));
}

// An item of another class turns into NULL in the cast and is refused by the overload for table
// rows.
bool
TableListView::AddItem(BListItem* item)
{
	return AddItem(dynamic_cast<TableListItem*>(item));
}

bool
TableListView::AddItem(BListItem* item, int32 index)
{
	return AddItem(dynamic_cast<TableListItem*>(item), index);
}

bool
TableListView::AddItem(TableListItem* row)
{
	if (row == NULL)
		return false;
	// In an outline the index counts hidden rows too, so the end is the size of the full list, not
	// of the shown one.
	return AddItem(row, fHierarchical ? int32(fFullList.size()) : CountItems());
}

bool
TableListView::AddItem(TableListItem* row, int32 index)
{
	if (row == NULL)
		return false;
	row->SetTable(this);
	bool added;
	if (fHierarchical)
		added = _InsertFull(row, index);
	else
		added = BListView::AddItem(row, index);
	if (added)
		_ScheduleDataRect();
	return added;
}

bool
TableListView::AddList(BList* list)
{
	return AddList(list, fHierarchical ? int32(fFullList.size()) : CountItems());
}

// Stops at the first row that is refused; the ones before it stay in the table.
bool
TableListView::AddList(BList* list, int32 index)
{
	if (list == NULL)
		return false;
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (!AddItem(static_cast<BListItem*>(list->ItemAt(i)), index + i))
			return false;
	}
	return true;
}

bool
TableListView::_IsShown(const TableListItem* row) const
{
	return row != NULL && IndexOf(row) >= 0;
}

// The place of a row among all rows, hidden ones included, or -1. In a flat table that is its
// index in the list.
int32
TableListView::FullListIndexOf(TableListItem* row) const
{
	if (row == NULL)
		return -1;
	if (!fHierarchical)
		return IndexOf(row);
	// The hint may be out of date after an insertion or removal further up, so it counts only if
	// the row really stands there.
	int32 hint = row->vn_fullHint;
	if (hint >= 0 && hint < int32(fFullList.size()) && fFullList[hint] == row)
		return hint;
	// Otherwise the list is searched from the front, and the hints are put right on the way.
	for (size_t i = 0; i < fFullList.size(); i++) {
		fFullList[i]->vn_fullHint = int32(i);
		if (fFullList[i] == row) {
			// Number the rest too, so that a run of look-ups stays cheap.
			for (size_t k = i + 1; k < fFullList.size(); k++)
				fFullList[k]->vn_fullHint = int32(k);
			return int32(i);
		}
	}
	return -1;
}

bool
TableListView::_InsertFull(TableListItem* row, int32 fullIndex)
{
	if (fullIndex < 0 || fullIndex > int32(fFullList.size()))
		return false;
	// A row can be in the outline once; a repeat is turned away before either list has changed.
	if (FullListIndexOf(row) >= 0 || vn_InAList(row))
		return false;
	fFullList.insert(fFullList.begin() + fullIndex, row);
	row->vn_fullHint = fullIndex;
	// Top-level rows are shown at once. For others the nearest earlier row of a lower level is the
	// parent, which must be both expanded and shown; without a parent the row stays hidden.
	bool shown = row->OutlineLevel() == 0;
	if (!shown) {
		for (int32 i = fullIndex - 1; i >= 0; i--) {
			TableListItem* parent = fFullList[i];
			if (parent->OutlineLevel() < row->OutlineLevel()) {
				shown = parent->IsExpanded() && _IsShown(parent);
				break;
			}
		}
	}
	// A hidden row is in the full list only, which is a success; _ShowDescendants brings it in
	// later.
	if (!shown)
		return true;
	// The row goes right behind the nearest earlier row that is shown, or to the top if there is
	// none. With A collapsed over a hidden A1, a new B at full index 2 skips A1, finds A at shown
	// index 0 and goes to 1.
	int32 at = 0;
	for (int32 i = fullIndex - 1; i >= 0; i--) {
		int32 shownIndex = IndexOf(fFullList[i]);
		if (shownIndex >= 0) {
			at = shownIndex + 1;
			break;
		}
	}
	if (!BListView::AddItem(row, at)) {
		// Undone when the list refuses the row, so that the two lists keep agreeing.
		fFullList.erase(fFullList.begin() + fullIndex);
		row->vn_fullHint = -1;
		return false;
	}
	return true;
}

bool
TableListView::AddUnder(TableListItem* row, TableListItem* parent)
{
	if (!fHierarchical || row == NULL)
		return false;
	int32 at = FullListIndexOf(parent);
	if (at < 0)
		return false;
	// The level has to be set before the row goes in, because _InsertFull finds the parent by it.
	row->SetOutlineLevel(parent->OutlineLevel() + 1);
	// A parent at full index 2 with 3 descendants gives 6, the place just behind the last of them.
	int32 end = at + 1 + FullListNumberOfSubitems(parent);
	return AddItem(row, end);
}

// Takes a range out of both lists, along with the descendants that follow it. The rows themselves
// are not deleted.
bool
TableListView::_RemoveFull(int32 fullIndex, int32 count)
{
	int32 size = int32(fFullList.size());
	// The subtraction avoids an overflow that fullIndex + count could have. An index of -1, from a
	// row that was not found, is refused here as well.
	if (fullIndex < 0 || count < 0 || fullIndex > size || count > size - fullIndex)
		return false;
	// Has to come before the first row is read, as fullIndex may equal the size when nothing is to
	// be removed.
	if (count == 0)
		return true;
	uint32 lowest = fFullList[fullIndex]->OutlineLevel();
	for (int32 i = fullIndex; i < fullIndex + count; i++)
		lowest = std::min(lowest, fFullList[i]->OutlineLevel());
	int32 end = fullIndex + count;
	// Rows deeper than the shallowest one of the range would lose their parent, so they go too.
	// With levels 0 1 2 1 0, removing one row at index 1 takes indices 1 and 2 and stops at the
	// next level 1.
	while (end < size && fFullList[end]->OutlineLevel() > lowest)
		end++;
	// The shown rows of the range form one run of the shown list.
	int32 firstShown = -1;
	int32 shownCount = 0;
	for (int32 i = fullIndex; i < end; i++) {
		int32 shown = IndexOf(fFullList[i]);
		if (shown >= 0) {
			if (firstShown < 0)
				firstShown = shown;
			shownCount++;
		}
	}
	if (shownCount > 0)
		BListView::RemoveItems(firstShown, shownCount);
	// The rows live on and may be added again, so they must not keep a place in this list.
	for (int32 i = fullIndex; i < end; i++)
		fFullList[i]->vn_fullHint = -1;
	fFullList.erase(fFullList.begin() + fullIndex, fFullList.begin() + end);
	return true;
}

bool
TableListView::RemoveItem(TableListItem* row)
{
	if (row == NULL)
		return false;
	if (fHierarchical)
		return RemoveItems(FullListIndexOf(row), 1);
	int32 index = IndexOf(row);
	return index >= 0 && RemoveItems(index, 1);
}

bool
TableListView::RemoveItem(BListItem* item)
{
	return RemoveItem(dynamic_cast<TableListItem*>(item));
}

// The index counts hidden rows in an outline. The row comes back detached, and the caller has to
// see to its deletion.
BListItem*
TableListView::RemoveItem(int32 index)
{
	BListItem* item = fHierarchical ? FullListItemAt(index) : ItemAt(index);
	if (item == NULL)
		return NULL;
	return RemoveItems(index, 1) ? item : NULL;
}

bool
TableListView::RemoveItems(int32 index, int32 count)
{
	// An open edit may be on a row that goes.
	ClearCurrentEdit(true);
	// In an outline the count may grow by the descendants of the range; a flat table removes just
	// what was asked for.
	bool removed = fHierarchical ? _RemoveFull(index, count) : BListView::RemoveItems(index, count);
	if (removed)
		_ScheduleDataRect();
	return removed;
}

void
TableListView::RemoveCurrentSelection()
{
	int32 selected = CurrentSelection(0);
	TableListItem* row = TableItemAt(selected);
	if (row == NULL)
		return;
	// Deleted only after it has left the lists, so neither holds a pointer to a freed row.
	if (RemoveItem(row))
		delete row;
}

void
TableListView::MakeEmpty()
{
	// Done while the edited row is still in the list, so that its value can be written and
	// reported with its index.
	ClearCurrentEdit(true);
	for (TableListItem* row : fFullList)
		row->vn_fullHint = -1;
	fFullList.clear();
	BListView::MakeEmpty();
	_ScheduleDataRect();
}

// #pragma mark - Outline

void
TableListView::_ShowDescendants(int32 fullIndex)
{
	TableListItem* row = fFullList[fullIndex];
	int32 at = IndexOf(row);
	// A row that is itself hidden cannot show anything below it.
	if (at < 0)
		return;
	std::vector<BListItem*> rows;
	uint32 level = row->OutlineLevel();
	int32 size = int32(fFullList.size());
	// Collects the run of deeper rows. A collapsed child is taken, but the rows under it are
	// jumped over: for a child of level 1 the inner loop passes all rows of level 2 and more.
	for (int32 i = fullIndex + 1; i < size && fFullList[i]->OutlineLevel() > level;) {
		TableListItem* child = fFullList[i];
		rows.push_back(child);
		i++;
		if (child->IsSuperItem() && !child->IsExpanded()) {
			// The descendants of a collapsed row stay hidden.
			while (i < size && fFullList[i]->OutlineLevel() > child->OutlineLevel())
				i++;
		}
	}
	if (rows.empty())
		return;
	// The rows are prepared first and then put in as one block, directly behind their parent.
	for (BListItem* item : rows) {
		vn_UpdateItem(item);
		vn_Adopt(item);
	}
	vn_InsertRows(at + 1, rows.data(), int32(rows.size()));
}

void
TableListView::_InvalidateLatch(TableListItem* row)
{
	int32 index = IndexOf(row);
	if (index >= 0)
		InvalidateItem(index);
}

void
TableListView::Expand(TableListItem* row)
{
	if (row == NULL)
		return;
	// Expanding a row makes it a super item even if it has no descendants yet.
	if (!row->IsSuperItem())
		row->SetSuperItem(true);
	if (row->IsExpanded())
		return;
	row->SetExpanded(true);
	if (!fHierarchical)
		return;
	int32 full = FullListIndexOf(row);
	// A hidden row just keeps its flag; _ShowDescendants goes by it once the ancestors are
	// expanded.
	if (full < 0 || !_IsShown(row))
		return;
	_InvalidateLatch(row);
	_ShowDescendants(full);
	_ScheduleDataRect();
}

void
TableListView::Collapse(TableListItem* row)
{
	if (row == NULL)
		return;
	if (!row->IsSuperItem())
		row->SetSuperItem(true);
	if (!row->IsExpanded())
		return;
	row->SetExpanded(false);
	if (!fHierarchical)
		return;
	int32 at = IndexOf(row);
	if (at < 0)
		return;
	_InvalidateLatch(row);
	int32 count = 0;
	int32 shown = CountItems();
	// The shown descendants are the deeper rows directly below. Their own expanded flags are left
	// alone, so the same rows come back with the next Expand.
	while (at + 1 + count < shown
	    && ItemAt(at + 1 + count)->OutlineLevel() > row->OutlineLevel())
		count++;
	if (count > 0) {
		// An edit on a row about to be hidden is closed first. With the parent at 3 and 2 rows
		// below it, that means an edit at 4 or 5.
		if (fEditRow != NULL) {
			int32 edited = IndexOf(fEditRow);
			if (edited > at && edited <= at + count)
				ClearCurrentEdit(true);
		}
		// The base class is called on purpose: the table's own RemoveItems would take the rows out
		// of the full list too.
		BListView::RemoveItems(at + 1, count);
	}
	_ScheduleDataRect();
}

bool
TableListView::IsExpanded(int32 fullIndex) const
{
	TableListItem* row = FullListItemAt(fullIndex);
	return row != NULL && row->IsExpanded();
}

TableListItem*
TableListView::Superitem(TableListItem* row) const
{
	int32 at = FullListIndexOf(row);
	if (at < 0)
		return NULL;
	// Walking back, the first row of a lower level is the parent; siblings and their descendants
	// are passed over. A top-level row has none and gives NULL.
	for (int32 i = at - 1; i >= 0; i--) {
		TableListItem* other = FullListItemAt(i);
		if (other->OutlineLevel() < row->OutlineLevel())
			return other;
	}
	return NULL;
}

// Counts descendants of every depth, hidden ones included, and not just the direct children.
int32
TableListView::FullListNumberOfSubitems(TableListItem* row) const
{
	if (!fHierarchical)
		return 0;
	int32 at = FullListIndexOf(row);
	if (at < 0)
		return 0;
	int32 count = 0;
	int32 size = int32(fFullList.size());
	while (at + 1 + count < size && fFullList[at + 1 + count]->OutlineLevel() > row->OutlineLevel())
		count++;
	return count;
}

int32
TableListView::FullListCountItems() const
{
	return fHierarchical ? int32(fFullList.size()) : CountItems();
}

TableListItem*
TableListView::FullListItemAt(int32 index) const
{
	if (!fHierarchical)
		return TableItemAt(index);
	if (index < 0 || index >= int32(fFullList.size()))
		return NULL;
	return fFullList[index];
}

// A point over no row gives -1, passed along through the NULL row.
int32
TableListView::FullListIndexOf(BPoint point) const
{
	return FullListIndexOf(TableItemAt(IndexOf(point)));
}

TableListItem*
TableListView::FullListFirstItem() const
{
	return FullListItemAt(0);
}

TableListItem*
TableListView::FullListLastItem() const
{
	// With no rows the index is -1, for which FullListItemAt returns NULL.
	return FullListItemAt(FullListCountItems() - 1);
}

bool
TableListView::FullListHasItem(TableListItem* row) const
{
	return FullListIndexOf(row) >= 0;
}

bool
TableListView::FullListIsEmpty() const
{
	return FullListCountItems() == 0;
}

int32
TableListView::FullListCurrentSelection(int32 index) const
{
	return FullListIndexOf(TableItemAt(CurrentSelection(index)));
}

void
TableListView::FullListDoForEach(bool (*func)(TableListItem*))
{
	if (func == NULL)
		return;
	int32 count = FullListCountItems();
	// A true from func ends the walk. The count is taken beforehand, so func must not remove rows.
	for (int32 i = 0; i < count; i++) {
		if (func(FullListItemAt(i)))
			break;
	}
}

void
TableListView::FullListDoForEach(bool (*func)(TableListItem*, void*), void* data)
{
	if (func == NULL)
		return;
	int32 count = FullListCountItems();
	for (int32 i = 0; i < count; i++) {
		if (func(FullListItemAt(i), data))
			break;
	}
}

void
TableListView::_FullFromShown()
{
	// After rows were moved in the shown list: each shown row takes the
	// hidden rows that followed it along, in the new order.
	if (!fHierarchical)
		return;
	std::vector<TableListItem*> full;
	full.reserve(fFullList.size());
	int32 size = int32(fFullList.size());
	int32 count = CountItems();
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		full.push_back(row);
		int32 at = FullListIndexOf(row);
		// Looked up in the old order, which stays untouched until the swap. With A, hidden A1 and
		// B in full and B now shown above A, the result is B, A, A1.
		for (int32 k = at + 1; at >= 0 && k < size && IndexOf(fFullList[k]) < 0; k++)
			full.push_back(fFullList[k]);
	}
	// Hidden rows before the first shown one keep their place at the front.
	std::vector<TableListItem*> lead;
	for (int32 k = 0; k < size && IndexOf(fFullList[k]) < 0; k++)
		lead.push_back(fFullList[k]);
	full.insert(full.begin(), lead.begin(), lead.end());
	fFullList.swap(full);
	// The rows have new places, so the hints are numbered afresh and the next look-ups hit at
	// once.
	for (size_t i = 0; i < fFullList.size(); i++)
		fFullList[i]->vn_fullHint = int32(i);
}

// #pragma mark - Unique ids

TableListItem*
TableListView::FindByUniqueId(const int32& uid) const
{
	return ItemAtUid(uid);
}

TableListItem*
TableListView::ItemAtUid(const int32& uid) const
{
	int32 index = IndexOfUid(uid);
	return index >= 0 ? TableItemAt(index) : NULL;
}

// Searches the shown rows from the top and returns the first match; a row under a collapsed parent
// is not found.
int32
TableListView::IndexOfUid(const int32& uid) const
{
	int32 count = CountItems();
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		if (row != NULL && row->UniqueId() == uid)
			return i;
	}
	return -1;
}

void
TableListView::SelectByUid(const int32& uid)
{
	int32 count = CountItems();
	bool first = true;
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		if (row != NULL && row->UniqueId() == uid) {
			// The first match replaces the selection and further ones extend it. Without a match
			// the selection stays as it was.
			Select(i, !first);
			first = false;
		}
	}
}

int32
TableListView::CurrentSelectionUid() const
{
	TableListItem* row = TableItemAt(CurrentSelection(0));
	return row != NULL ? row->UniqueId() : -1;
}

int32
TableListView::NextUid() const
{
	// Starting from 0, an empty table gives 1; shown rows with the ids 3, 8 and 5 give 9.
	int32 largest = 0;
	int32 count = CountItems();
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		if (row != NULL)
			largest = std::max(largest, row->UniqueId());
	}
	return largest + 1;
}
