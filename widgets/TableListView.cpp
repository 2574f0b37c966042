/*
 * Shows rows in columns under a header, both inside one scroll view that the table creates itself.
 * Columns are held twice, in creation order in fColumns and in screen order in fDisplay, while
 * cells are addressed by creation index, so reordering moves no cell data. Column changes end in
 * ColumnsChanged, which lays the columns out again before repainting, since the rows read the
 * extents while drawing. Cutting texts is put off for rows out of sight, and growth of the
 * scrollable area can be put off through a message to the table itself. A running edit must end
 * before its column leaves.
 */
#include "TableListView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <MenuItem.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

#include "AddOnMenuProxy.h"
#include "LibBitmap.h"
#include "LibEditEntry.h"
#include "LibScrollView.h"
#include "LibStringList.h"
#include "TableColumnLabelView.h"
#include "TableListItem.h"

// The latches: an outlined, filled triangle on a transparent ground,
// pointing right (collapsed) or down (expanded). Rows of 12 bytes, 11 rows.
#define T 0xFF
#define B 0x00
#define F 0x66
// The bitmap is 11 pixels wide, but its rows are padded to a multiple of four bytes, so the
// twelfth byte of each row is filler.
const uint8 TableRightArrowData[132] = {
	T, T, T, B, T, T, T, T, T, T, T, T,
	T, T, T, B, B, T, T, T, T, T, T, T,
	T, T, T, B, F, B, T, T, T, T, T, T,
	T, T, T, B, F, F, B, T, T, T, T, T,
	T, T, T, B, F, F, F, B, T, T, T, T,
	T, T, T, B, F, F, F, F, B, T, T, T,
	T, T, T, B, F, F, F, B, T, T, T, T,
	T, T, T, B, F, F, B, T, T, T, T, T,
	T, T, T, B, F, B, T, T, T, T, T, T,
	T, T, T, B, B, T, T, T, T, T, T, T,
	T, T, T, B, T, T, T, T, T, T, T, T,
};
const uint8 TableDownArrowData[132] = {
	T, T, T, T, T, T, T, T, T, T, T, T,
	T, T, T, T, T, T, T, T, T, T, T, T,
	T, T, T, T, T, T, T, T, T, T, T, T,
	B, B, B, B, B, B, B, B, B, B, B, T,
	T, B, F, F, F, F, F, F, F, B, T, T,
	T, T, B, F, F, F, F, F, B, T, T, T,
	T, T, T, B, F, F, F, B, T, T, T, T,
	T, T, T, T, B, F, B, T, T, T, T, T,
	T, T, T, T, T, B, T, T, T, T, T, T,
	T, T, T, T, T, T, T, T, T, T, T, T,
	T, T, T, T, T, T, T, T, T, T, T, T,
};
#undef T
#undef B
#undef F

// The list follows all sides of its container, while resizingMode goes to the container, which is
// the view a caller has to place. It is handed out through the container argument, which may be
// NULL.
TableListView::TableListView(BRect frame, LibScrollView** container, const char* name,
    uint32 resizingMode, uint32 flags, list_view_type type, bool hierarchical,
    bool horizontalBar, bool verticalBar, bool corner, border_style border, int horizontalAddOn,
    int verticalAddOn, const bool& columnsMenu, const int32& options)
    : BListView(frame, name, type, B_FOLLOW_ALL_SIDES, flags)
    , fHierarchical(hierarchical)
    , fRightArrow(new LibBitmap(BRect(0, 0, 10, 10), TableRightArrowData, B_CMAP8))
    , fDownArrow(new LibBitmap(BRect(0, 0, 10, 10), TableDownArrowData, B_CMAP8))
    , fSelectColor(grey_color)
    , fHorzGridColor(grey_color)
    , fHeader(NULL)
    , fContainer(NULL)
    , fColumnsMenu(NULL)
    , fExpanderIndex(-1)
    , fStagger(10)
    , fSortFunction(NULL)
    , fNotify(false)
    , fAllowDelete(false)
    , fDraggingFlags(0)
    , fOptions(options)
    , fDragProxy(NULL)
    , fFocusColumn(NULL)
    , fEditRow(NULL)
    , fEditColumn(NULL)
    , fLastClick(0)
    , fHeaderHeight(0)
    , fInLayout(false)
    , fStartingEdit(false)
    , fDataRectPending(false)
    , fColumnsRight(-1)
{
	BFont font(be_plain_font);
	font.SetSize(10);
	font_height height;
	font.GetHeight(&height);
	// Both parts are rounded up separately: an ascent of 9.3 and a descent of 2.4 give 10 + 3 + 4
	// = 17.
	fHeaderHeight = ceilf(height.ascent) + ceilf(height.descent) + 4;
	fHeader = new TableColumnLabelView(
	    BRect(frame.left, frame.top, frame.right, frame.top + fHeaderHeight), this, &font);

	// The space for the vertical add-on is at least the header's height and the one pixel gap,
	// whatever the caller asked for.
	int vertical = std::max(verticalAddOn, int(fHeaderHeight + 1));
	fContainer = new LibScrollView("scroll_view", this, resizingMode, flags, horizontalBar,
	    verticalBar, corner, horizontalAddOn, vertical, border);
	// The header sits in the container's top left corner, the rows one
	// pixel below it.
	BRect inner = Frame();
	fContainer->AddChild(fHeader);
	fHeader->MoveTo(inner.left, inner.top);
	fHeader->ResizeTo(inner.Width(), fHeaderHeight);
	MoveTo(inner.left, inner.top + fHeaderHeight + 1);
	// With an inside height of 100 and a header of 17 the rows get 82; the floor of 0 covers a
	// container lower than the header.
	ResizeTo(inner.Width(), std::max(0.0f, inner.Height() - fHeaderHeight - 1));

	if (columnsMenu) {
		fColumnsMenu = new AddOnMenuProxy(
		    "columns", BRect(2, 3, 12, 12), kColumnsMenu, this, false, false, 0);
		fContainer->AddOnProxy(fColumnsMenu, LibScrollView::kVerticalSite);
	}
	if (container != NULL)
		*container = fContainer;
	_ComputeExtents();
}

TableListView::~TableListView()
{
	// The editor is a child only while a cell is edited; the column deletes it.
	if (fEditColumn != NULL && fEditColumn->EditView() != NULL)
		fEditColumn->EditView()->RemoveSelf();
	// All three lists hold the same pointers, but only this one deletes them. They are emptied
	// first and each column loses its parent, so no column being destroyed is still reachable
	// through the table.
	std::vector<TableColumn*> columns;
	columns.swap(fColumns);
	fDisplay.clear();
	fSortKeys.clear();
	for (TableColumn* column : columns) {
		column->SetParent(NULL);
		delete column;
	}
	delete fRightArrow;
	delete fDownArrow;
}

void
TableListView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	_ComputeExtents();
}

// #pragma mark - Layout

float
TableListView::ExpanderLimit() const
{
	// The columns are walked from left to right, so the last match wins. With the expander ending
	// at 100, a pushed column at 201 and an ordinary one at 302 the limit is 201; it is -1 when
	// none of them is shown.
	float limit = -1;
	for (TableColumn* column : fDisplay) {
		if (!column->IsShown())
			continue;
		if (column->Index() == fExpanderIndex || column->IsPushedByExpander())
			limit = column->ColumnEnd();
	}
	return limit;
}

void
TableListView::_ComputeExtents()
{
	// Starting at -1 puts the first column at 0. Two columns 100 wide take 0 to 100 and 101 to
	// 201, each beginning one pixel after the end of the last.
	float x = -1;
	bool pushing = false;
	for (TableColumn* column : fDisplay) {
		if (!column->IsShown()) {
			// A hidden column takes no room and does not interrupt the pushed run, as pushing
			// keeps its value.
			column->SetPushedByExpander(false);
			continue;
		}
		float begin = x + 1;
		column->SetColumnBegin(begin);
		column->SetColumnEnd(begin + column->Width());
		x = begin + column->Width();
		// The run starts after the expander and lasts while each shown column has the follow flag.
		// The first one without it ends the run, even if a later column has the flag again.
		bool pushed = pushing && column->HasFlag(COLUMN_FOLLOWS_EXPANDER);
		column->SetPushedByExpander(pushed);
		pushing = column->Index() == fExpanderIndex || pushed;
	}
	fColumnsRight = x;
	// The header and the data rectangle come last because they depend on the positions just set.
	if (fHeader != NULL)
		fHeader->UpdateDragGroups();
	_UpdateDataRect();
}

void
TableListView::_UpdateDataRect()
{
	// Cleared before anything else, so that rows added later can schedule a new update even if
	// this one returns early.
	fDataRectPending = false;
	if (fContainer == NULL)
		return;
	// Each row takes its height + 1; the last row's bottom is the data's.
	float height = 0;
	int32 count = CountItems();
	if (count > 0)
		height = ItemFrame(count - 1).bottom;
	fContainer->SetDataRect(BRect(0, 0, std::max(fColumnsRight, 0.0f), height), true);
}

void
TableListView::_ScheduleDataRect()
{
	// Rows come in bulk: one update once the window gets to it.
	if (fDataRectPending)
		return;
	// Without a window there is no looper to post to, so the update is done at once.
	if (Window() == NULL) {
		_UpdateDataRect();
		return;
	}
	// While this is set further calls return at once: adding a thousand rows in one go posts a
	// single message.
	fDataRectPending = true;
	Window()->PostMessage(kUpdateDataRect, this);
}

void
TableListView::_InvalidateAll()
{
	if (fHeader != NULL)
		fHeader->Invalidate();
	Invalidate();
}

// Call this after a change to the set, order, width or visibility of columns; repainting without
// the new extents would draw cells at their old places.
void
TableListView::ColumnsChanged()
{
	_ComputeExtents();
	_InvalidateAll();
}

void
TableListView::FrameResized(float width, float height)
{
	_PlaceBelowHeader();
	_ComputeExtents();
	BListView::FrameResized(width, height);
}

void
TableListView::_PlaceBelowHeader()
{
	// The scroll view lays its target out over the whole inside; the rows
	// start below the header.
	if (fInLayout || fHeader == NULL || fHeader->Parent() == NULL || Parent() != fHeader->Parent())
		return;
	BRect header = fHeader->Frame();
	BRect frame = Frame();
	float top = header.bottom + 1;
	if (frame.top == top)
		return;
	// Moving and resizing can lead back here through FrameResized; the flag stops that. The bottom
	// edge is kept: a frame from 0 to 200 under a header ending at 17 becomes 18 to 200.
	fInLayout = true;
	float bottom = frame.bottom;
	MoveTo(frame.left, top);
	ResizeTo(frame.Width(), std::max(0.0f, bottom - top));
	fInLayout = false;
}

void
TableListView::ScrollTo(BPoint where)
{
	BListView::ScrollTo(where);
	// The header follows sideways only, so the labels stay above their columns and remain in view
	// when the rows scroll down.
	if (fHeader != NULL)
		fHeader->ScrollTo(BPoint(where.x, 0));
}

// #pragma mark - Columns

int32
TableListView::_NextColumnIndex() const
{
	// Columns keep the cell index they were given; a new one never takes
	// the index of a column still present.
	int32 next = 0;
	// With columns 0 and 2 left the next index is 3, not the free 1. Once the highest column is
	// gone, its number can be given out again.
	for (TableColumn* column : fColumns)
		next = std::max(next, column->Index() + 1);
	return next;
}

// The refusals come before the first change, so on false the table is as it was and the caller
// still owns the column. On true the table owns it and deletes it in its destructor. An expander
// needs a hierarchical table, and there can be only one.
bool
TableListView::AddColumn(TableColumn* column)
{
	if (column == NULL || column->Parent() != NULL)
		return false;
	if (std::find(fColumns.begin(), fColumns.end(), column) != fColumns.end())
		return false;
	bool expander = column->HasFlag(COLUMN_EXPANDER);
	if (expander) {
		if (!fHierarchical)
			return false;
		for (TableColumn* other : fColumns) {
			if (other->HasFlag(COLUMN_EXPANDER))
				return false;
		}
	}
	// The index must be taken before the column joins the list, or the column would be counted
	// itself.
	column->SetIndex(_NextColumnIndex());
	column->SetParent(this);
	fColumns.push_back(column);
	fDisplay.push_back(column);
	if (expander && column->IsShown())
		fExpanderIndex = column->Index();
	// The expander is not offered in the menu, so it cannot be hidden from there.
	if (fColumnsMenu != NULL && !expander)
		fColumnsMenu->AddItem(
		    column->Label(), column->IsShown(), !column->HasFlag(COLUMN_ALWAYS_SHOWN));
	if (fHeader != NULL)
		fHeader->SetColumnClicked(NULL);
	ColumnsChanged();
	return true;
}

// The column is taken out but not deleted: it goes back to the caller, and without a parent it can
// be added again. The steps below drop the table's own references to it, since a pointer left in
// the sort keys or the focus would outlive the column.
bool
TableListView::RemoveColumn(TableColumn* column)
{
	auto at = std::find(fColumns.begin(), fColumns.end(), column);
	if (column == NULL || at == fColumns.end())
		return false;
	// The edit ends while the column is still in the lists and has its parent.
	if (fEditColumn == column)
		_EndEdit(false, false);
	fColumns.erase(at);
	fDisplay.erase(std::find(fDisplay.begin(), fDisplay.end(), column));
	auto key = std::find(fSortKeys.begin(), fSortKeys.end(), column);
	if (key != fSortKeys.end())
		fSortKeys.erase(key);
	if (fColumnsMenu != NULL)
		delete fColumnsMenu->RemoveItem(column->Label());
	if (column->Index() == fExpanderIndex)
		fExpanderIndex = -1;
	if (fFocusColumn == column)
		fFocusColumn = NULL;
	if (fHeader != NULL)
		fHeader->SetColumnClicked(NULL);
	column->SetParent(NULL);
	ColumnsChanged();
	return true;
}

bool
TableListView::RemoveColumn(const char* name)
{
	return RemoveColumn(ColumnAt(name));
}

// Takes count columns in creation order, not screen order, starting at the given one. A range past
// the end is refused as a whole: with five columns, three from position 3 remove nothing. A count
// of 0 succeeds.
bool
TableListView::RemoveColumns(TableColumn* column, const int32& count)
{
	auto at = std::find(fColumns.begin(), fColumns.end(), column);
	if (column == NULL || at == fColumns.end() || count < 0)
		return false;
	size_t start = size_t(at - fColumns.begin());
	if (start + size_t(count) > fColumns.size())
		return false;
	// The pointers are copied first because each erase shifts the positions in fColumns.
	std::vector<TableColumn*> removed(fColumns.begin() + start, fColumns.begin() + start + count);
	for (TableColumn* c : removed) {
		if (fEditColumn == c)
			_EndEdit(false, false);
		fColumns.erase(std::find(fColumns.begin(), fColumns.end(), c));
		fDisplay.erase(std::find(fDisplay.begin(), fDisplay.end(), c));
		auto key = std::find(fSortKeys.begin(), fSortKeys.end(), c);
		if (key != fSortKeys.end())
			fSortKeys.erase(key);
		if (c->Index() == fExpanderIndex)
			fExpanderIndex = -1;
		if (fFocusColumn == c)
			fFocusColumn = NULL;
		c->SetParent(NULL);
	}
	if (fHeader != NULL)
		fHeader->SetColumnClicked(NULL);
	ColumnsChanged();
	return true;
}

// The order must hold one creation index for each column, such as 2, 0, 1 for three columns; the
// length cannot be checked here. An unknown or repeated index is refused.
bool
TableListView::SetDisplayOrder(const int32* order)
{
	if (order == NULL)
		return false;
	std::vector<TableColumn*> display;
	for (size_t i = 0; i < fColumns.size(); i++) {
		TableColumn* column = ColumnAt(order[i]);
		if (column == NULL || std::find(display.begin(), display.end(), column) != display.end())
			return false;
		display.push_back(column);
	}
	// The new order was built aside, so a refusal above leaves the old one in place.
	fDisplay.swap(display);
	ColumnsChanged();
	// Told after the layout, because the rows and the editor are given the new positions.
	DisplayOrderChanged(order);
	return true;
}

// The caller frees the array with delete[]. Its values can be passed to SetDisplayOrder to bring
// this order back.
int32*
TableListView::DisplayOrder() const
{
	int32* order = new int32[fDisplay.size() > 0 ? fDisplay.size() : 1];
	for (size_t i = 0; i < fDisplay.size(); i++)
		order[i] = fDisplay[i]->Index();
	return order;
}

// Only the new width comes as an argument; positions are read from the columns, so their extents
// must already be up to date. Rows in sight are cut again now, the others when they are drawn.
void
TableListView::ColumnWidthChanged(const int32& creationIndex, const float& width)
{
	TableColumn* column = ColumnAt(creationIndex);
	if (column == NULL)
		return;
	// Every column's cells follow its width (not only those of the kinds
	// that must): a widened column would otherwise keep its cut texts.
	{
		BRect bounds = Bounds();
		// Starts out invalid so that the first changed cell replaces it; a union with a valid
		// rectangle at the origin would repaint too much.
		BRect dirty(0, 0, -1, -1);
		BFont font;
		GetFont(&font);
		int32 count = CountItems();
		for (int32 i = 0; i < count; i++) {
			TableListItem* row = TableItemAt(i);
			if (row == NULL)
				continue;
			BRect frame = ItemFrame(i);
			if (!frame.Intersects(bounds)) {
				// Rows out of sight shorten their cell when they are drawn.
				if (TableCell* cell = row->CellAt(creationIndex))
					cell->SetPendingWidth(width - 5);
				continue;
			}
			int32 offset = row->ColumnWidthChanged(creationIndex, width - 5, font);
			if (offset < 0)
				continue;
			BRect cell = row->ItemColumnFrame(creationIndex, this);
			if (!cell.IsValid())
				continue;
			// Text before the offset is unchanged and is not repainted: a cell starting at 101
			// with an offset of 30 is redrawn from 135.
			cell.left += offset + 4;
			dirty = dirty.IsValid() ? (dirty | cell) : cell;
		}
		if (dirty.IsValid())
			Invalidate(dirty & bounds);
	}
	// The editor is resized with its own column. When another column changes, its column may have
	// moved sideways, so only its position is adjusted.
	if (fEditColumn != NULL && fEditColumn->EditView() != NULL) {
		LibEditEntry* editor = fEditColumn->EditView();
		if (fEditColumn == column)
			editor->ResizeTo(std::max(0.0f, column->Width() - 5), editor->Bounds().Height());
		else
			editor->MoveTo(fEditColumn->ColumnBegin() + 4, editor->Frame().top);
	}
}

void
TableListView::DisplayOrderChanged(const int32*)
{
	for (TableColumn* column : fDisplay) {
		// Rows are told only about columns with one of these flags. The row's own FrameChanged
		// does nothing, so this matters to derived rows.
		if (!(column->HasFlag(COLUMN_FOLLOWS_EXPANDER) || column->HasFlag(COLUMN_TRUNCATE_LABEL)
		        || column->HasFlag(COLUMN_READ_ONLY)))
			continue;
		int32 count = CountItems();
		BRect bounds = Bounds();
		for (int32 i = 0; i < count; i++) {
			// Only the rows in sight can care where their cells are now.
			BRect frame = ItemFrame(i);
			// Rows lie from top to bottom, so the first one below the view ends the search, while
			// those above it are merely skipped.
			if (frame.top > bounds.bottom)
				break;
			if (frame.bottom < bounds.top)
				continue;
			TableListItem* row = TableItemAt(i);
			if (row != NULL)
				row->FrameChanged(column->Index(), row->ItemColumnFrame(column->Index(), this), this);
		}
	}
	if (fEditColumn != NULL && fEditColumn->EditView() != NULL) {
		LibEditEntry* editor = fEditColumn->EditView();
		editor->MoveTo(fEditColumn->ColumnBegin() + 4, editor->Frame().top);
	}
}

TableColumn*
TableListView::ColumnAt(const int32& creationIndex) const
{
	// Until a column is removed its position equals its index and this finds it directly. After 1
	// is removed from 0, 1, 2, column 2 sits at position 1 and the search below finds it.
	if (creationIndex >= 0 && creationIndex < int32(fColumns.size())
	    && fColumns[creationIndex]->Index() == creationIndex)
		return fColumns[creationIndex];
	for (TableColumn* column : fColumns) {
		if (column->Index() == creationIndex)
			return column;
	}
	return NULL;
}

TableColumn*
TableListView::ColumnAt(const char* name) const
{
	if (name == NULL)
		return NULL;
	for (TableColumn* column : fColumns) {
		if (*column == name)
			return column;
	}
	return NULL;
}

// Labels are what the columns menu reports, so ExtractColumn looks columns up this way and not by
// name. The first match wins.
TableColumn*
TableListView::ColumnLabelAt(const char* label) const
{
	if (label == NULL)
		return NULL;
	for (TableColumn* column : fColumns) {
		if (strcmp(column->Label(), label) == 0)
			return column;
	}
	return NULL;
}

// The result is the creation index used for cells, not the place on screen.
int32
TableListView::IndexOfColumn(const char* name) const
{
	TableColumn* column = ColumnAt(name);
	return column != NULL ? column->Index() : -1;
}

int32
TableListView::IndexOfColumn(TableColumn* column) const
{
	// The pointer is searched for before it is read, so NULL or a column that is not in the table
	// gives -1.
	if (std::find(fColumns.begin(), fColumns.end(), column) == fColumns.end())
		return -1;
	return column->Index();
}

int32
TableListView::CountColumns() const
{
	return int32(fColumns.size());
}

// Returns how many columns were looked at, not how many matched: with three columns and one match,
// one name is added and 3 is returned. A NULL prefix matches all of them.
int32
TableListView::GetColumnNames(const char* prefix, LibStringList& out) const
{
	int32 examined = 0;
	for (TableColumn* column : fColumns) {
		examined++;
		LibString name(column->Name());
		if (prefix == NULL || name.BeginsWith(prefix))
			out.Add(column->Name());
	}
	return examined;
}

void
TableListView::ExtractColumn(const char* label, const bool& hide)
{
	TableColumn* column = ColumnLabelAt(label);
	if (column == NULL)
		return;
	// Showing such a column is allowed; only hiding it is refused.
	if (hide && column->HasFlag(COLUMN_ALWAYS_SHOWN))
		return;
	// A running edit is closed first, as its editor may sit in the column about to vanish.
	ClearCurrentEdit(true);
	column->SetShown(!hide);
	if (fColumnsMenu != NULL)
		fColumnsMenu->SetMarked(label, !hide);
	if (fContainer != NULL)
		fContainer->InvalidateAddOn(LibScrollView::kVerticalSite);
}

void
TableListView::ClearColumn(const int32& index, const bool& invalidate)
{
	TableColumn* column = ColumnAt(index);
	if (column == NULL)
		return;
	int32 count = CountItems();
	for (int32 i = 0; i < count; i++) {
		TableListItem* row = TableItemAt(i);
		TableCell* cell = row != NULL ? row->CellAt(index) : NULL;
		if (cell != NULL)
			cell->MakeEmpty();
	}
	// Only the column's strip in view is repainted. A caller clearing several columns can pass
	// false and repaint once.
	if (invalidate) {
		BRect b = Bounds();
		Invalidate(BRect(column->ColumnBegin(), b.top, column->ColumnEnd(), b.bottom));
	}
}

void
TableListView::ClearColumn(const char* name, const bool& invalidate)
{
	TableColumn* column = ColumnAt(name);
	if (column != NULL)
		ClearColumn(column->Index(), invalidate);
}

void
TableListView::ScrollToColumn(TableColumn* column)
{
	if (column == NULL || !column->IsShown())
		return;
	BRect bounds = Bounds();
	// Scrolls no further than needed. With a view from 0 to 200 a column at 202 to 302 gives 102.
	// One at 202 to 502 would give 302, which hides its start, so 202 is used.
	float x = bounds.left;
	if (column->ColumnEnd() > bounds.right)
		x += column->ColumnEnd() - bounds.right;
	// The left edge wins when the column is wider than the view.
	if (column->ColumnBegin() < x)
		x = column->ColumnBegin();
	if (x != bounds.left)
		ScrollTo(BPoint(x, bounds.top));
}

// Takes a creation index; one that no column has, such as -1, leaves the table without an
// expander. The pushed flags depend on it, hence the full layout.
void
TableListView::SetExpanderColumn(const int32& index)
{
	fExpanderIndex = index;
	ColumnsChanged();
}

void
TableListView::SetStagger(const int32& stagger)
{
	// The indentation is applied by the rows while they draw, not in the column extents, so
	// repainting is enough.
	fStagger = stagger;
	Invalidate();
}

// A negative or unknown index just takes the focus away. Only the header strips of the two columns
// concerned are repainted.
void
TableListView::SetColumnFocus(const int32& creationIndex)
{
	if (fFocusColumn != NULL) {
		fFocusColumn->SetFocus(false);
		if (fHeader != NULL) {
			BRect b = fHeader->Bounds();
			fHeader->Invalidate(
			    BRect(fFocusColumn->ColumnBegin(), b.top, fFocusColumn->ColumnEnd(), b.bottom));
		}
		fFocusColumn = NULL;
	}
	TableColumn* column = creationIndex >= 0 ? ColumnAt(creationIndex) : NULL;
	if (column == NULL)
		return;
	column->SetFocus(true);
	fFocusColumn = column;
	if (fHeader != NULL) {
		BRect b = fHeader->Bounds();
		fHeader->Invalidate(BRect(column->ColumnBegin(), b.top, column->ColumnEnd(), b.bottom));
	}
}

TableCell*
TableListView::GetCell(const int32& row, const char* columnName) const
{
	TableListItem* item = TableItemAt(row);
	TableColumn* column = ColumnAt(columnName);
	if (item == NULL || column == NULL)
		return NULL;
	return item->CellAt(column->Index());
}

void
TableListView::SetSelectColor(const GColor& color)
{
	fSelectColor = color;
	Invalidate();
}

void
TableListView::SetHorzGridColor(const GColor& color)
{
	fHorzGridColor = color;
	Invalidate();
}

// #pragma mark - Messages

void
TableListView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kColumnsMenu: {
			const char* label = NULL;
			bool marked = true;
			// A message lacking the label or the mark is ignored, so no column changes on
			// incomplete data.
			if (message->FindString("item", &label) != B_OK || label == NULL)
				return;
			if (message->FindBool("marked", &marked) != B_OK)
				return;
			ExtractColumn(label, !marked);
			return;
		}
		case kCheckFocus: {
			LibEditEntry* editor = fEditColumn != NULL ? fEditColumn->EditView() : NULL;
			// Focus moving between the list and its editor keeps the edit open; it is closed only
			// when neither has the focus.
			if (fEditRow != NULL && !IsFocus() && (editor == NULL || !editor->IsFocus())) {
				ClearCurrentEdit(true);
				DeselectAll();
			}
			return;
		}
		case kUpdateDataRect:
			// Sent by _ScheduleDataRect; by now the rows added in the meantime are counted too.
			_UpdateDataRect();
			return;
		case kRevealCurrent:
			// The row is brought into view first. ScrollToColumn then changes only the horizontal
			// position and keeps the vertical one reached here.
			ScrollToSelection();
			if (fEditColumn != NULL)
				ScrollToColumn(fEditColumn);
			return;
		default:
			BListView::MessageReceived(message);
	}
}
