/*
 * Keeps a tree as one flat list, fFullList, in which a row's subitems are the deeper rows directly
 * after it, and gives the base list view just the rows whose superitems are all expanded. Edits
 * update those shown rows in place where that is cheap; otherwise they mark them stale and
 * vn_RebuildRows() collects them afresh. While the rows are stale, positions in the shown list are
 * not used. Items also cache their full-list index as a hint, correct below fFullIndexValid, so an
 * edit that moves rows must lower that bound to the first index it changed.
 */
#include "OutlineListView.h"

#include <algorithm>

#include <ListItem.h>
#include <Message.h>
#include <Window.h>

namespace {

/// Expanding or collapsing edits the shown list in place when at most this
/// many shown rows follow; otherwise the list is rebuilt once, lazily.
const int32 kInPlaceLimit = 512;

} // namespace

BOutlineListView::BOutlineListView(
    BRect frame, const char* name, list_view_type type, uint32 resizingMode, uint32 flags) :
    BListView(frame, name, type, resizingMode, flags),
    fFullIndexValid(0)
{
}

BOutlineListView::~BOutlineListView() { }

// A primary click on the latch of a row with subitems toggles the row and stops there, leaving the
// selection to clicks elsewhere, which go to the base class.
void
BOutlineListView::MouseDown(BPoint where)
{
	int32 index = IndexOf(where);
	BListItem* item = ItemAt(index);
	if (item != nullptr && vn_ItemHasSubitems(item)) {
		// Without a current message the click is taken as a primary one, so a direct call still
		// works the latch.
		BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
		int32 buttons = current != nullptr ? current->GetInt32("buttons", B_PRIMARY_MOUSE_BUTTON)
		                                   : B_PRIMARY_MOUSE_BUTTON;
		BRect latch = LatchRect(ItemFrame(index), item->OutlineLevel());
		if ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0 && latch.Contains(where)) {
			if (item->IsExpanded())
				Collapse(item);
			else
				Expand(item);
			return;
		}
	}
	BListView::MouseDown(where);
}

// Right expands a collapsed row. Left collapses an expanded one, and on any other row moves the
// selection to its superitem. Other keys go to the base class.
void
BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || (bytes[0] != B_LEFT_ARROW && bytes[0] != B_RIGHT_ARROW)) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	BListItem* item = ItemAt(vn_Caret());
	if (item == nullptr)
		return;
	bool hasSubitems = vn_ItemHasSubitems(item);
	if (bytes[0] == B_RIGHT_ARROW) {
		if (hasSubitems && !item->IsExpanded())
			Expand(item);
		return;
	}
	if (hasSubitems && item->IsExpanded()) {
		Collapse(item);
		return;
	}
	int32 super = IndexOf(Superitem(item));
	if (super >= 0) {
		Select(super);
		ScrollToSelection();
	}
}

// #pragma mark - Rows

bool
BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
	if (item == nullptr || vn_InAList(item))
		return false;
	int32 super = FullListIndexOf(superitem);
	if (super < 0)
		return false;
	// Set before _Insert(), which reads the level to place the row. The item goes directly below
	// its superitem, so adding A and then B under S gives S, B, A.
	item->SetOutlineLevel(superitem->OutlineLevel() + 1);
	return _Insert(item, super + 1);
}

bool
BOutlineListView::AddItem(BListItem* item)
{
	return AddItem(item, FullListCountItems());
}

bool
BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
	// An index equal to the count appends. The item keeps its own outline level, which together
	// with its position decides what it is a subitem of.
	if (item == nullptr || vn_InAList(item) || fullListIndex < 0
	    || fullListIndex > FullListCountItems())
		return false;
	return _Insert(item, fullListIndex);
}

bool
BOutlineListView::RemoveItem(BListItem* item)
{
	int32 index = FullListIndexOf(item);
	return index >= 0 && RemoveItems(index, 1);
}

// The item's subitems leave the list with it, but only the item itself is returned.
BListItem*
BOutlineListView::RemoveItem(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == nullptr || !RemoveItems(fullListIndex, 1))
		return nullptr;
	return item;
}

bool
BOutlineListView::RemoveItems(int32 fullListIndex, int32 count)
{
	int32 total = FullListCountItems();
	// Comparing count with the remaining rows avoids adding two large numbers, which could
	// overflow.
	if (fullListIndex < 0 || count < 0 || fullListIndex > total || count > total - fullListIndex)
		return false;
	// Returning now also protects the read below, because an index equal to the total is accepted
	// with a count of 0.
	if (count == 0)
		return true;
	// The subitems of the last removed rows go with them.
	int32 end = fullListIndex + count;
	// The range grows past its end while rows are deeper than its shallowest row. With levels 0 1
	// 2 2 1, removing two rows from index 1 gives level 1 and extends the end from 3 to 4, so no
	// subitem is left without its superitem.
	uint32 minLevel = fFullList[fullListIndex]->OutlineLevel();
	for (int32 i = fullListIndex; i < end; i++)
		minLevel = std::min(minLevel, fFullList[i]->OutlineLevel());
	while (end < total && fFullList[end]->OutlineLevel() > minLevel)
		end++;

	bool selectionChanged = false;
	// Stale rows are collected again later, so here it is enough to note whether a selected row
	// goes away.
	if (vn_RowsStale()) {
		for (int32 i = fullListIndex; i < end; i++)
			selectionChanged = selectionChanged || fFullList[i]->IsSelected();
	} else {
		// The shown rows of a run of the full list are one run of the shown list.
		int32 firstShown = -1;
		int32 shownCount = 0;
		for (int32 i = fullListIndex; i < end; i++) {
			int32 shown = IndexOf(fFullList[i]);
			if (shown >= 0) {
				if (firstShown < 0)
					firstShown = shown;
				shownCount++;
			}
		}
		if (shownCount > 0)
			selectionChanged = vn_RemoveRows(firstShown, shownCount);
	}
	for (int32 i = fullListIndex; i < end; i++)
		vn_Release(fFullList[i]);
	fFullList.erase(fFullList.begin() + fullListIndex, fFullList.begin() + end);
	// Rows before the removed range kept their index, so their hints remain usable.
	fFullIndexValid = std::min(fFullIndexValid, fullListIndex);
	// The row above may have lost its latch.
	Invalidate();
	// Told last, when both lists agree again, because the receiver may query or change this list.
	if (selectionChanged)
		vn_SelectionDidChange();
	return true;
}

void
BOutlineListView::MakeEmpty()
{
	if (fFullList.empty())
		return;
	bool hadSelection = false;
	for (BListItem* item : fFullList) {
		// The selection is read before the item is released. The items are not deleted here.
		hadSelection = hadSelection || item->IsSelected();
		vn_Release(item);
	}
	fFullList.clear();
	fFullIndexValid = 0;
	vn_SetRows({});
	if (hadSelection)
		vn_SelectionDidChange();
}

BListItem*
BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
	if (fullListIndex < 0 || fullListIndex >= (int32)fFullList.size())
		return nullptr;
	return fFullList[fullListIndex];
}

// Answers from the item's hint when it lies in the valid range and that slot really holds the
// item; otherwise it renumbers the stale tail and tries once more. The first lookup after an edit
// may thus walk many rows, while later ones take constant time. Null and items of another list
// give -1.
int32
BOutlineListView::FullListIndexOf(const BListItem* item) const
{
	if (item == nullptr || item->fOwner != this)
		return -1;
	int32 count = (int32)fFullList.size();
	int32 hint = item->fFullIndexHint;
	if (hint >= 0 && hint < fFullIndexValid && hint < count && fFullList[hint] == item)
		return hint;
	_RenumberFrom(fFullIndexValid);
	hint = item->fFullIndexHint;
	if (hint >= 0 && hint < count && fFullList[hint] == item)
		return hint;
	return -1;
}

int32
BOutlineListView::FullListIndexOf(BPoint point) const
{
	// Goes from shown position to item to full-list index, since the two lists number rows
	// differently once something is collapsed.
	return FullListIndexOf(ItemAt(IndexOf(point)));
}

BListItem*
BOutlineListView::FullListFirstItem() const
{
	return FullListItemAt(0);
}

BListItem*
BOutlineListView::FullListLastItem() const
{
	return FullListItemAt(FullListCountItems() - 1);
}

bool
BOutlineListView::FullListHasItem(const BListItem* item) const
{
	return FullListIndexOf(item) >= 0;
}

int32
BOutlineListView::FullListCountItems() const
{
	return (int32)fFullList.size();
}

int32
BOutlineListView::FullListCurrentSelection(int32 index) const
{
	return FullListIndexOf(ItemAt(CurrentSelection(index)));
}

bool
BOutlineListView::FullListIsEmpty() const
{
	return fFullList.empty();
}

void
BOutlineListView::FullListDoForEach(bool (*func)(BListItem* item))
{
	if (func == nullptr)
		return;
	// The size is read anew on each pass and no iterator is held, so func may add or remove rows,
	// though rows may then be skipped or seen twice. Returning true stops the walk.
	for (size_t i = 0; i < fFullList.size(); i++) {
		if (func(fFullList[i]))
			break;
	}
}

void
BOutlineListView::FullListDoForEach(bool (*func)(BListItem* item, void* data), void* data)
{
	if (func == nullptr)
		return;
	for (size_t i = 0; i < fFullList.size(); i++) {
		if (func(fFullList[i], data))
			break;
	}
}

void
BOutlineListView::FullListSortItems(int (*compare)(const BListItem* a, const BListItem* b))
{
	if (compare == nullptr)
		return;
	_SortRange(0, FullListCountItems(), true, compare);
	// Sorting can move any row, so the shown rows are rebuilt rather than patched.
	vn_MarkRowsStale();
}

void
BOutlineListView::SortItemsUnder(
    BListItem* superitem, bool oneLevelOnly, int (*compare)(const BListItem* a, const BListItem* b))
{
	if (compare == nullptr)
		return;
	// A null superitem stands for the whole list. With oneLevelOnly the rows directly below are
	// sorted, and their subitems travel with them in their old order.
	if (superitem == nullptr)
		_SortRange(0, FullListCountItems(), !oneLevelOnly, compare);
	else {
		int32 super = FullListIndexOf(superitem);
		if (super < 0)
			return;
		_SortRange(super + 1, _SubtreeEnd(super), !oneLevelOnly, compare);
	}
	vn_MarkRowsStale();
}

BListItem*
BOutlineListView::Superitem(const BListItem* item)
{
	int32 index = FullListIndexOf(item);
	if (index < 0)
		return nullptr;
	uint32 level = item->OutlineLevel();
	// The superitem is the nearest row above with a smaller level. For levels 0 1 2 1 and index 3,
	// rows 2 and 1 are passed over and row 0 is returned.
	for (int32 i = index - 1; i >= 0 && level > 0; i--) {
		if (fFullList[i]->OutlineLevel() < level)
			return fFullList[i];
	}
	return nullptr;
}

void
BOutlineListView::Expand(BListItem* item)
{
	if (item == nullptr || item->IsExpanded())
		return;
	// The flag is set even when the row is hidden or in no list, so its subitems appear as soon as
	// the row itself is shown.
	item->SetExpanded(true);
	int32 full = FullListIndexOf(item);
	if (full < 0 || vn_RowsStale())
		return;
	int32 shown = IndexOf(item);
	if (shown < 0)
		return;
	InvalidateItem(shown);
	int32 end = _SubtreeEnd(full);
	if (end == full + 1)
		return;
	// Counts the shown rows below this one: with 600 rows and the item at 10 there are 589, over
	// the limit of 512, so the list is rebuilt later.
	if (CountItems() - shown - 1 > kInPlaceLimit) {
		vn_MarkRowsStale();
		return;
	}
	std::vector<BListItem*> rows;
	// Subitems that are collapsed themselves are added without their own subitems, so the inner
	// state of the branch is kept.
	_CollectShown(full + 1, end, rows);
	vn_InsertRows(shown + 1, rows.data(), (int32)rows.size());
}

void
BOutlineListView::Collapse(BListItem* item)
{
	if (item == nullptr || !item->IsExpanded())
		return;
	item->SetExpanded(false);
	int32 full = FullListIndexOf(item);
	if (full < 0)
		return;
	bool selectionChanged = false;
	if (vn_RowsStale()) {
		// Hidden rows do not stay selected.
		int32 end = _SubtreeEnd(full);
		for (int32 i = full + 1; i < end; i++) {
			if (fFullList[i]->IsSelected()) {
				fFullList[i]->Deselect();
				selectionChanged = true;
			}
		}
	} else {
		int32 shown = IndexOf(item);
		if (shown < 0)
			return;
		InvalidateItem(shown);
		int32 count = CountItems();
		int32 hidden = 0;
		// The subitems on show are the unbroken run of deeper rows after the item, so counting
		// stops at the first row that is not deeper.
		while (shown + 1 + hidden < count
		    && ItemAt(shown + 1 + hidden)->OutlineLevel() > item->OutlineLevel())
			hidden++;
		if (hidden == 0)
			return;
		// Only rows below the hidden run count here, since those are the ones that move up.
		if (count - shown - 1 - hidden <= kInPlaceLimit) {
			selectionChanged = vn_RemoveRows(shown + 1, hidden);
			// Goes through the whole branch in the full list, including rows that were not on
			// show, so none comes back selected when it is expanded again.
			for (int32 i = full + 1, end = _SubtreeEnd(full); i < end; i++)
				fFullList[i]->Deselect();
		} else {
			// This has to happen before the rows are marked stale, while shown positions still
			// match the items.
			for (int32 i = shown + 1; i <= shown + hidden; i++) {
				BListItem* row = ItemAt(i);
				if (row->IsSelected()) {
					row->Deselect();
					selectionChanged = true;
				}
			}
			vn_MarkRowsStale();
		}
	}
	if (selectionChanged)
		vn_SelectionDidChange();
}

bool
BOutlineListView::IsExpanded(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	return item != nullptr && item->IsExpanded();
}

int32
BOutlineListView::CountItemsUnder(BListItem* superitem, bool oneLevelOnly) const
{
	int32 start = 0;
	int32 end = FullListCountItems();
	if (superitem != nullptr) {
		int32 super = FullListIndexOf(superitem);
		if (super < 0)
			return 0;
		start = super + 1;
		end = _SubtreeEnd(super);
	}
	if (!oneLevelOnly)
		return end - start;
	int32 count = 0;
	// Steps from one subtree to the next. Under row 0 of levels 0 1 2 1 it visits indexes 1 and 3
	// and counts 2, where counting all levels gives 3.
	for (int32 i = start; i < end; i = _SubtreeEnd(i))
		count++;
	return count;
}

BListItem*
BOutlineListView::ItemUnderAt(BListItem* superitem, bool oneLevelOnly, int32 index) const
{
	if (index < 0)
		return nullptr;
	int32 start = 0;
	int32 end = FullListCountItems();
	if (superitem != nullptr) {
		int32 super = FullListIndexOf(superitem);
		if (super < 0)
			return nullptr;
		start = super + 1;
		end = _SubtreeEnd(super);
	}
	if (!oneLevelOnly)
		return index < end - start ? fFullList[start + index] : nullptr;
	for (int32 i = start; i < end; i = _SubtreeEnd(i)) {
		// The test comes before the decrement, so index 0 picks the first row visited; running out
		// of rows gives null.
		if (index-- == 0)
			return fFullList[i];
	}
	return nullptr;
}

BListItem*
BOutlineListView::EachItemUnder(BListItem* superitem, bool oneLevelOnly,
    BListItem* (*func)(BListItem* item, void* data), void* data)
{
	if (func == nullptr)
		return nullptr;
	int32 start = 0;
	int32 end = FullListCountItems();
	if (superitem != nullptr) {
		int32 super = FullListIndexOf(superitem);
		if (super < 0)
			return nullptr;
		start = super + 1;
		end = _SubtreeEnd(super);
	}
	// Walk a copy: func may change the list.
	std::vector<BListItem*> rows;
	// The copy holds plain pointers, so func may reorder rows but must not delete one that is
	// still to be visited.
	for (int32 i = start; i < end; i = oneLevelOnly ? _SubtreeEnd(i) : i + 1)
		rows.push_back(fFullList[i]);
	for (BListItem* row : rows) {
		if (BListItem* result = func(row, data))
			return result;
	}
	return nullptr;
}

// #pragma mark - Drawing

BRect
BOutlineListView::LatchRect(BRect itemRect, int32 level) const
{
	float left = itemRect.left + level * kLevelIndent;
	// A BRect includes its right edge, hence the -1 for a latch exactly kLevelIndent wide.
	return BRect(left, itemRect.top, left + kLevelIndent - 1, itemRect.bottom);
}

void
BOutlineListView::DrawLatch(BRect latchRect, int32 level, bool collapsed, bool highlighted)
{
	(void)level;
	(void)highlighted;
	// Saved and restored at the end, so the text drawn after the latch keeps its colour.
	rgb_color high = HighColor();
	float x = latchRect.left + 2;
	float y = floorf((latchRect.top + latchRect.bottom) / 2);
	BPoint a, b, c;
	// Collapsed, the triangle points right; expanded, it points down.
	if (collapsed) {
		a = BPoint(x + 2, y - 4);
		b = BPoint(x + 2, y + 4);
		c = BPoint(x + 6, y);
	} else {
		a = BPoint(x, y - 2);
		b = BPoint(x + 8, y - 2);
		c = BPoint(x + 4, y + 2);
	}
	SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT));
	FillTriangle(a, b, c);
	SetHighColor(make_color(0, 0, 0));
	StrokeTriangle(a, b, c);
	SetHighColor(high);
}

void
BOutlineListView::DrawItem(BListItem* item, BRect itemRect, bool complete)
{
	BRect latch = LatchRect(itemRect, item->OutlineLevel());
	if (vn_ItemHasSubitems(item))
		DrawLatch(latch, item->OutlineLevel(), !item->IsExpanded(), item->IsSelected());
	// The content starts after the latch column even when no latch is drawn, so rows of equal
	// level line up.
	itemRect.left = latch.right + 1;
	item->DrawItem(this, itemRect, complete);
}

// #pragma mark - For the list view

void
BOutlineListView::vn_RebuildRows()
{
	std::vector<BListItem*> rows;
	// The full count is an upper bound, which spares reallocation while rows are collected.
	rows.reserve(fFullList.size());
	_CollectShown(0, FullListCountItems(), rows);
	vn_SetRows(std::move(rows));
}

bool
BOutlineListView::vn_ItemHasSubitems(const BListItem* item) const
{
	// Because subitems follow their superitem directly, looking at the next row is enough; the
	// last row can have none.
	int32 index = FullListIndexOf(item);
	return index >= 0 && index + 1 < FullListCountItems()
	    && fFullList[index + 1]->OutlineLevel() > item->OutlineLevel();
}

bool
BOutlineListView::vn_Owns(const BListItem* item) const
{
	return FullListIndexOf(item) >= 0;
}

void
BOutlineListView::vn_UpdateAllItems()
{
	// Covers hidden rows too, so they are already measured when they are expanded.
	for (BListItem* item : fFullList)
		vn_UpdateItem(item);
}

// #pragma mark - Private

bool
BOutlineListView::_Insert(BListItem* item, int32 fullIndex)
{
	// Sized before it is adopted, so the list is not told of a height it
	// has not placed yet.
	vn_UpdateItem(item);
	vn_Adopt(item);
	fFullList.insert(fFullList.begin() + fullIndex, item);
	// The new row and those after it have a new index, so hints from here on no longer count.
	fFullIndexValid = std::min(fFullIndexValid, fullIndex);
	int32 total = FullListCountItems();
	if (vn_RowsStale())
		return true;
	// A row put above deeper rows becomes their superitem: rebuild.
	if (fullIndex + 1 < total && fFullList[fullIndex + 1]->OutlineLevel() > item->OutlineLevel()) {
		vn_MarkRowsStale();
		return true;
	}
	// Under a collapsed superitem the row exists in the full list only and is collected when that
	// one is expanded.
	if (!_AncestorsExpanded(fullIndex))
		return true;
	int32 shown = 0;
	if (fullIndex == total - 1)
		shown = CountItems();
	else {
		// Rows directly above may be hidden in a collapsed branch, so the search goes up to the
		// nearest shown one and inserts after it. If there is none, the row goes first.
		for (int32 i = fullIndex - 1; i >= 0; i--) {
			int32 above = IndexOf(fFullList[i]);
			if (above >= 0) {
				shown = above + 1;
				break;
			}
		}
	}
	vn_InsertRows(shown, &item, 1);
	// The superitem may have gained its latch.
	if (shown > 0 && item->OutlineLevel() > 0)
		InvalidateItem(shown - 1);
	return true;
}

// Returns the index just past the subtree. For a row without subitems that is fullIndex + 1, so
// loops that step by it keep moving forward.
int32
BOutlineListView::_SubtreeEnd(int32 fullIndex) const
{
	int32 total = FullListCountItems();
	uint32 level = fFullList[fullIndex]->OutlineLevel();
	int32 end = fullIndex + 1;
	while (end < total && fFullList[end]->OutlineLevel() > level)
		end++;
	return end;
}

bool
BOutlineListView::_AncestorsExpanded(int32 fullIndex) const
{
	uint32 level = fFullList[fullIndex]->OutlineLevel();
	// Climbs by lowering the level to that of each superitem found, which skips siblings and their
	// subitems. One collapsed superitem at any height is enough to hide the row.
	for (int32 i = fullIndex - 1; i >= 0 && level > 0; i--) {
		BListItem* row = fFullList[i];
		if (row->OutlineLevel() < level) {
			if (!row->IsExpanded())
				return false;
			level = row->OutlineLevel();
		}
	}
	return true;
}

// Expects that rows at from may be shown, as it does not look at their superitems. A collapsed row
// is added itself and its subtree is jumped over.
void
BOutlineListView::_CollectShown(int32 from, int32 to, std::vector<BListItem*>& rows) const
{
	int32 i = from;
	while (i < to) {
		BListItem* row = fFullList[i];
		rows.push_back(row);
		i = row->IsExpanded() ? i + 1 : _SubtreeEnd(i);
	}
}

void
BOutlineListView::_SortRange(
    int32 from, int32 to, bool recursive, int (*compare)(const BListItem*, const BListItem*))
{
	if (to - from < 2)
		return;
	struct Block {
		int32 begin;
		int32 end;
	};
	// Each block is a row with its subtree and moves as a unit. For B, b1, A with levels 0 1 0 the
	// blocks are [0, 2) and [2, 3), and sorting by name gives A, B, b1.
	std::vector<Block> blocks;
	for (int32 i = from; i < to; i = _SubtreeEnd(i))
		blocks.push_back({ i, _SubtreeEnd(i) });
	// Stable, so rows that compare as equal keep their order.
	std::stable_sort(blocks.begin(), blocks.end(), [&](const Block& a, const Block& b) {
		return compare(fFullList[a.begin], fFullList[b.begin]) < 0;
	});
	// Gathered in a separate list, because the blocks index the old order and writing in place
	// would overwrite rows not yet copied.
	std::vector<BListItem*> sorted;
	sorted.reserve(to - from);
	for (const Block& block : blocks)
		sorted.insert(sorted.end(), fFullList.begin() + block.begin, fFullList.begin() + block.end);
	std::copy(sorted.begin(), sorted.end(), fFullList.begin() + from);
	fFullIndexValid = std::min(fFullIndexValid, from);
	if (!recursive)
		return;
	// Runs after the new order is written back, so the subtree bounds are computed from the rows
	// where they now stand.
	for (int32 i = from; i < to;) {
		int32 end = _SubtreeEnd(i);
		_SortRange(i + 1, end, true, compare);
		i = end;
	}
}

// Trusts that hints below fullIndex are already right and then declares the whole list valid, so
// it must be called with fFullIndexValid or less.
void
BOutlineListView::_RenumberFrom(int32 fullIndex) const
{
	int32 count = (int32)fFullList.size();
	for (int32 i = std::max(fullIndex, (int32)0); i < count; i++)
		fFullList[i]->fFullIndexHint = i;
	fFullIndexValid = count;
}
