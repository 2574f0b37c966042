/*
 * Keeps one table row: stores values into cells by column name, works out where each cell lies and
 * paints the row. The text, number and date setters do not measure; they leave a width pending on
 * the cell, and DrawItem does the cutting once the cell is really drawn. ItemColumnFrame and
 * DrawItem share _CellFrame, so look-ups and painting agree on the outline indentation. The
 * geometry is read from the columns, so the table must have computed their extents first. The
 * latch and expander rectangles are those of the last drawing.
 */
#include "TableListItem.h"

#include <cmath>
#include <new>

#include <Bitmap.h>
#include <Font.h>
#include <Region.h>
#include <View.h>

#include "GColor.h"
#include "LibBitmap.h"
#include "TableColumn.h"
#include "TableListView.h"

TableListItem::TableListItem(const int32& uid, TableListView* table, uint32 outlineLevel,
    bool expanded, bool superItem, float minHeight)
    : BListItem(outlineLevel, expanded)
    , vn_fullHint(-1)
    , fUniqueId(uid)
    , fSuperItem(superItem)
    , fEditable(true)
    , fMinHeight(minHeight)
    , fFontColor(black_color)
    , fLatchRect(-1, -1, -1, -1)
    , fExpanderRect(-1, -1, -1, -1)
    , fTable(table)
    , fSelectable(true)
    , fUserData(NULL)
    , fKeepUserData(true)
{
	if (table != NULL) {
		// Cells are addressed by creation index, which can have gaps after a removal, so the count
		// follows the largest index: columns 0 and 2 need three cells.
		int32 cells = 0;
		for (TableColumn* column : table->Columns())
			cells = std::max(cells, column->Index() + 1);
		Resize(cells);
	}
}

TableListItem::~TableListItem()
{
	// User data handed over without keep must come from a plain new of a
	// type without a destructor of its own (the row cannot know the type).
	if (!fKeepUserData && fUserData != NULL)
		::operator delete(fUserData);
}

void
TableListItem::Update(BView* owner, const BFont* font)
{
	// The base class sets the height from the font, so the minimum can only be applied afterwards.
	BListItem::Update(owner, font);
	if (Height() < fMinHeight)
		SetHeight(fMinHeight);
}

// The result tells the table where repainting must begin, as an offset into the cell; a negative
// one, as for a missing cell, means nothing to repaint.
int32
TableListItem::ColumnWidthChanged(const int32& index, const float& width, const BFont& font)
{
	TableCell* cell = CellAt(index);
	if (cell == NULL)
		return -1;
	return cell->SetWidth(width, font);
}

void
TableListItem::FrameChanged(int32, BRect, TableListView*)
{
}

// The name is resolved to the creation index, so the value stays in the same cell however the
// columns are ordered on screen. New content makes the earlier cut text stale, hence the pending
// width after the store.
void
TableListItem::SetString(const char* columnName, const char* value)
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	if (column == NULL)
		return;
	TableCells::SetString(column->Index(), value);
	_ShortenLater(column);
}

void
TableListItem::SetInt32(const char* columnName, const int32& value)
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	if (column == NULL)
		return;
	TableCells::SetInt32(column->Index(), value);
	_ShortenLater(column);
}

void
TableListItem::SetFloat(const char* columnName, const float& value)
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	if (column == NULL)
		return;
	TableCells::SetFloat(column->Index(), value);
	_ShortenLater(column);
}

void
TableListItem::SetDate(const char* columnName, const LibDate& date, const LibLocaleDate& locale)
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	if (column == NULL)
		return;
	TableCells::SetDate(column->Index(), date, locale);
	_ShortenLater(column);
}

// The 5 pixels taken off match UpdateColumnWidth and DrawItem: a column 100 wide leaves its cell
// 95.
void
TableListItem::_ShortenLater(TableColumn* column)
{
	// Measuring is what adding rows costs most; rows out of sight wait
	// until they are drawn.
	if (TableCell* cell = CellAt(column->Index()))
		cell->SetPendingWidth(column->Width() - 5);
}

void
TableListItem::SetBool(const char* columnName, const bool& value)
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	if (column != NULL)
		TableCells::SetBool(column->Index(), value);
}

TableCell*
TableListItem::FindCell(const char* columnName) const
{
	TableColumn* column = fTable != NULL ? fTable->ColumnAt(columnName) : NULL;
	return column != NULL ? CellAt(column->Index()) : NULL;
}

int32
TableListItem::UpdateColumnWidth(const int32& index, const float& width)
{
	// The plain font stands in when the row belongs to no table.
	BFont font(be_plain_font);
	if (fTable != NULL)
		fTable->GetFont(&font);
	return ColumnWidthChanged(index, width - 5, font);
}

// With level 2 and a stagger of 10 the indent is 20. An expander cell at 0 to 100 keeps its left
// edge and grows to 120; a pushed cell at 101 to 201 moves to 121 to 221. Both are cut at limit,
// so with a limit of 201 the pushed cell ends there. An indent larger than the column leaves
// nothing, and the frame is invalid.
BRect
TableListItem::_CellFrame(const int32& index, TableListView* table, BRect rowFrame, float limit)
{
	BRect invalid(-1, -1, -1, -1);
	TableColumn* column = table != NULL ? table->ColumnAt(index) : NULL;
	if (column == NULL || !column->IsShown())
		return invalid;
	BRect cell = rowFrame;
	cell.left = column->ColumnBegin();
	cell.right = column->ColumnEnd();
	float indent = float(OutlineLevel()) * table->Stagger();
	if (column->Index() == table->ExpanderColumn()) {
		cell.right = std::min(cell.right + indent, limit);
	} else if (column->IsPushedByExpander()) {
		cell.left += indent;
		cell.right += indent;
		if (indent > 0)
			cell.right = std::min(cell.right, limit);
	}
	if (cell.left > cell.right)
		return invalid;
	return cell;
}

BRect
TableListItem::ItemColumnFrame(const int32& index, TableListView* table)
{
	if (table == NULL)
		return BRect(-1, -1, -1, -1);
	// A row that is not in the list still gets a frame, placed at the top; only its height counts,
	// because _CellFrame replaces left and right.
	int32 row = table->IndexOf(this);
	BRect frame = row >= 0 ? table->ItemFrame(row) : BRect(0, 0, -1, Height());
	return _CellFrame(index, table, frame, table->ExpanderLimit());
}

float
TableListItem::ExpanderShift(const int32& index, TableListView* table)
{
	TableColumn* column = table != NULL ? table->ColumnAt(index) : NULL;
	if (column == NULL || !column->IsPushedByExpander())
		return 0;
	return float(OutlineLevel()) * table->Stagger();
}

void
TableListItem::SetOutlineLevel(const uint32& level)
{
	BListItem::SetOutlineLevel(level);
}

// An earlier pointer is overwritten, not freed; only the destructor frees, and only the pointer
// set last.
void
TableListItem::SetUserData(void* data, const bool& keep)
{
	fUserData = data;
	fKeepUserData = keep;
}

// This replaces a colour given with SetFontColor, so a custom colour has to be set afterwards.
void
TableListItem::MakeEditable(const bool& editable)
{
	fEditable = editable;
	fFontColor = editable ? black_color : dark_grey_color;
}

void
TableListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	TableListView* table = dynamic_cast<TableListView*>(owner);
	if (table == NULL)
		return;
	BRegion clip;
	if (complete)
		clip.Set(frame);
	else
		owner->GetClippingRegion(&clip);
	BRect clipFrame = clip.Frame();
	owner->PushState();
	if (complete) {
		BRegion region(frame);
		owner->ConstrainClippingRegion(&region);
	}

	// A row that is not selectable keeps the view's colour even while the list counts it as
	// selected.
	rgb_color background = IsSelected() && fSelectable ? rgb_color(table->SelectColor())
	                                                    : owner->ViewColor();
	owner->SetHighColor(background);
	owner->FillRect(frame);
	if (table->DrawsHorzGrid()) {
		owner->SetHighColor(table->HorzGridColor());
		owner->StrokeLine(BPoint(frame.left, frame.bottom), BPoint(frame.right, frame.bottom));
	}
	owner->SetHighColor(fFontColor);
	owner->SetLowColor(background);

	float limit = table->ExpanderLimit();
	for (TableColumn* column : table->DisplayColumns()) {
		if (!column->IsShown())
			continue;
		BRect cell = _CellFrame(column->Index(), table, frame, limit);
		bool isExpander = column->Index() == table->ExpanderColumn();
		// Stored before the validity check, so a squeezed out expander is recorded as invalid
		// instead of keeping an old place.
		if (isExpander)
			fExpanderRect = cell;
		if (!cell.IsValid())
			continue;
		if (cell.Intersects(clipFrame)) {
			// A cell moved right by the outline has that much less room.
			TableCell* content = CellAt(column->Index());
			float room = column->IsPushedByExpander() ? cell.Width() - 5 : column->Width() - 5;
			// Measuring is skipped when the text was already cut for this very room, which keeps
			// repeated drawing cheap.
			if (content != NULL
			    && (content->IsWidthPending() || content->ShortenedWidth() != room)) {
				BFont font;
				owner->GetFont(&font);
				content->SetWidth(room, font);
			}
			// A cell never draws over its neighbour.
			BRegion cellClip(cell & frame);
			cellClip.IntersectWith(&clip);
			owner->ConstrainClippingRegion(&cellClip);
			column->DrawCell(owner, cell, this);
			// Colours and mode are set again so that nothing DrawCell leaves behind reaches the
			// next column or the latch.
			owner->SetHighColor(fFontColor);
			owner->SetLowColor(background);
			owner->SetDrawingMode(B_OP_COPY);
		}
		if (isExpander) {
			// Cleared at each drawing, so a row that is no longer a super item, or whose latch no
			// longer fits, has no latch to hit.
			fLatchRect = BRect(-1, -1, -1, -1);
			if (fSuperItem) {
				float indent = float(OutlineLevel()) * table->Stagger();
				// With the column ending at 100 and an indent of 10 the latch spans 97 to 107, 3
				// pixels short of the indented cell's end at 110. In a row with top 40 and height
				// 19 it starts at 45, as 4.5 is rounded up.
				float x = column->ColumnEnd() + indent - 13;
				float y = frame.top + ceilf((frame.Height() - 10) / 2);
				BRect latch(x, y, x + 10, y + 10);
				// A latch starting beyond the cut cell is left out; one that only sticks out is
				// clipped at the cell's edge.
				if (latch.left <= cell.right) {
					BRegion latchClip(BRect(latch.left, latch.top, std::min(latch.right, cell.right),
					    latch.bottom));
					latchClip.IntersectWith(&clip);
					owner->ConstrainClippingRegion(&latchClip);
					owner->SetDrawingMode(B_OP_OVER);
					owner->DrawBitmap(table->LatchImage(IsExpanded()), BPoint(x, y));
					owner->SetDrawingMode(B_OP_COPY);
					fLatchRect = latch;
				}
			}
		}
	}
	// Gives back the colours and the clipping the list had.
	owner->PopState();
}
