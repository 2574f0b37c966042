/*
 * Draws the row of column headers and turns one press of the primary button into a resize, a move,
 * an extraction or a click. MouseDown picks the column and the mode; window events and watcher
 * readings then meet in _WatchMoved, and _WatchUp or _Cancel closes the interaction. A non-NULL
 * fClicked marks an interaction in progress, and fResizing, fDragging and fExtracted tell its
 * kind. Moves work on fGroups, so UpdateDragGroups has to run before SetSnapMinMax, which finds
 * the neighbours and thresholds the drag code reads.
 */
#include "TableColumnLabelView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <Message.h>
#include <Messenger.h>
#include <Region.h>
#include <Window.h>

#include "TableListView.h"

TableColumnLabelView::TableColumnLabelView(BRect frame, TableListView* table, const BFont* font)
    : BView(frame, NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS)
    , fTable(table)
    , fBaseline(0)
    , fClicked(NULL)
    , fResizing(false)
    , fDragging(false)
    , fResizeOffset(0)
    , fCurrent(-1)
    , fLeft(-1)
    , fRight(-1)
    , fGroupOffset(0)
    , fGroupWidth(0)
    , fLeftThreshold(-1)
    , fRightThreshold(-1)
    , fDragRect(0, 0, -1, -1)
    , fExtracted(-1)
    , fTracking(false)
    , fSerial(0)
    , fWatcher(LibWatchMouse::kStopOnUp)
{
	// The font has to be set before GetFontHeight, as the baseline comes from its ascent. Rounding
	// up keeps it on a whole pixel: an ascent of 9.3 gives 10.
	if (font != NULL)
		SetFont(font, B_FONT_ALL);
	font_height height;
	GetFontHeight(&height);
	fBaseline = ceilf(height.ascent);
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	SetViewColor(panel);
	SetLowColor(panel);
	SetHighColor(black_color);
	fHighlight = white_color;
	fFrame = tint_color(panel, B_DARKEN_3_TINT);
	fShadow = tint_color(panel, B_DARKEN_1_TINT);
}

TableColumnLabelView::~TableColumnLabelView() { }

void
TableColumnLabelView::DetachedFromWindow()
{
	// The watcher must not outlive the window it locks.
	fWatcher.Kill();
	_EndTracking();
	BView::DetachedFromWindow();
}

// #pragma mark - Drawing

void
TableColumnLabelView::_DrawButton(BRect rect, bool joinedLeft, bool joinedRight, bool resizing)
{
	SetHighColor(fFrame);
	StrokeLine(rect.LeftTop(), rect.RightTop());
	StrokeLine(rect.LeftBottom(), rect.RightBottom());
	if (!joinedLeft)
		StrokeLine(rect.LeftTop(), rect.LeftBottom());
	if (!joinedRight)
		StrokeLine(rect.RightTop(), rect.RightBottom());
	SetHighColor(fHighlight);
	StrokeLine(BPoint(rect.left + (joinedLeft ? 0 : 1), rect.top + 1),
	    BPoint(rect.right - 1, rect.top + 1));
	if (!joinedLeft)
		StrokeLine(BPoint(rect.left + 1, rect.top + 1), BPoint(rect.left + 1, rect.bottom - 1));
	SetHighColor(fShadow);
	StrokeLine(BPoint(rect.left + 1, rect.bottom - 1),
	    BPoint(rect.right - (joinedRight ? 0 : 1), rect.bottom - 1));
	if (!joinedRight)
		StrokeLine(BPoint(rect.right - 1, rect.top + 2), BPoint(rect.right - 1, rect.bottom - 1));
	if (resizing) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeLine(rect.RightTop(), rect.RightBottom());
	}
	SetHighColor(black_color);
}

void
TableColumnLabelView::Draw(BRect update)
{
	BRect bounds = Bounds();
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	// Stays -1 when no column is shown, so the filler button below begins at 0 and covers the
	// whole strip.
	float lastEnd = -1;
	bool previousJoins = false;
	for (size_t i = 0; i < order.size(); i++) {
		TableColumn* column = order[i];
		if (!column->IsShown())
			continue;
		bool nextVisible = false;
		for (size_t k = i + 1; k < order.size(); k++) {
			if (order[k]->IsShown()) {
				nextVisible = true;
				break;
			}
		}
		bool joinsNext = column->HasFlag(COLUMN_JOIN_NEXT) && nextVisible;
		BRect rect(column->ColumnBegin(), bounds.top, column->ColumnEnd(), bounds.bottom);
		// lastEnd and previousJoins are updated before the update test, because a column outside
		// the dirty area still decides where the filler starts and whether the next button has a
		// left border.
		lastEnd = rect.right;
		bool joinedLeft = previousJoins;
		previousJoins = joinsNext;
		if (!rect.Intersects(update))
			continue;
		bool resizing = fResizing && fClicked == column;
		_DrawButton(rect, joinedLeft, joinsNext, resizing);
		PushState();
		BRegion clip(rect.InsetByCopy(2, 2));
		ConstrainClippingRegion(&clip);
		bool mark = fTable->IsSortKey(column) && column->SortMode() != SORT_NONE && !resizing;
		column->DrawColumnHeader(this, rect, mark, fBaseline);
		PopState();
	}
	if (lastEnd < bounds.right) {
		BRect rest(lastEnd + 1, bounds.top, std::max(bounds.right, lastEnd + 1), bounds.bottom);
		_DrawButton(rest, false, false, false);
	}
	if (fDragging && fDragRect.IsValid()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		StrokeRect(fDragRect);
		SetHighColor(black_color);
	}
}

// #pragma mark - Groups

void
TableColumnLabelView::UpdateDragGroups()
{
	// A column joins the run of its predecessor when that one has COLUMN_LINK_NEXT: with A linked
	// to B and C alone, the groups cover positions 0 to 1 and 2 to 2. Hidden columns count too,
	// since ShiftDragGroup builds the full order from the groups. Run this again after a change of
	// order or width, as begin and end are copies.
	fGroups.clear();
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	for (size_t i = 0; i < order.size(); i++) {
		TableColumn* column = order[i];
		bool joins = i > 0 && order[i - 1]->HasFlag(COLUMN_LINK_NEXT);
		if (!joins || fGroups.empty()) {
			TableDragGroup group;
			group.first = group.last = int32(i);
			group.begin = group.end = -1;
			group.lastVisible = NULL;
			group.allPinLeft = group.allPinRight = true;
			group.visible = false;
			group.flags = 0;
			fGroups.push_back(group);
		}
		TableDragGroup& group = fGroups.back();
		group.last = int32(i);
		// Only shown columns set the extent, so it runs from the first visible member to the last;
		// a wholly hidden group keeps -1 at both ends.
		if (column->IsShown()) {
			if (!group.visible)
				group.begin = column->ColumnBegin();
			group.end = column->ColumnEnd();
			group.lastVisible = column;
			group.visible = true;
		}
		if (!column->HasFlag(COLUMN_PIN_LEFT))
			group.allPinLeft = false;
		if (!column->HasFlag(COLUMN_PIN_RIGHT))
			group.allPinRight = false;
		group.flags |= int32(column->Flags() & 0x1A);
	}
}

int32
TableColumnLabelView::_GroupOf(int32 displayIndex) const
{
	for (size_t g = 0; g < fGroups.size(); g++) {
		if (displayIndex >= fGroups[g].first && displayIndex <= fGroups[g].last)
			return int32(g);
	}
	return -1;
}

void
TableColumnLabelView::SetSnapMinMax()
{
	fCurrent = fLeft = fRight = -1;
	fLeftThreshold = fRightThreshold = -1;
	if (fClicked == NULL)
		return;
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	int32 position = -1;
	for (size_t i = 0; i < order.size(); i++) {
		if (order[i] == fClicked)
			position = int32(i);
	}
	fCurrent = _GroupOf(position);
	if (fCurrent < 0)
		return;
	const TableDragGroup& current = fGroups[fCurrent];
	for (int32 g = fCurrent - 1; g >= 0; g--) {
		if (fGroups[g].visible) {
			fLeft = g;
			break;
		}
	}
	for (int32 g = fCurrent + 1; g < int32(fGroups.size()); g++) {
		if (fGroups[g].visible) {
			fRight = g;
			break;
		}
	}
	if (fLeft >= 0) {
		const TableDragGroup& left = fGroups[fLeft];
		// A left neighbour with COLUMN_PIN_LEFT in its flags can be passed only by a group pinned
		// left throughout, and a group with COLUMN_PIN_RIGHT can move left only past one pinned
		// right throughout. Otherwise fLeft becomes -1, which also stops the outline on that side
		// in _DragRect. The right side mirrors this.
		if (((left.flags & COLUMN_PIN_LEFT) != 0 && !current.allPinLeft)
		    || ((current.flags & COLUMN_PIN_RIGHT) != 0 && !left.allPinRight))
			fLeft = -1;
	}
	if (fRight >= 0) {
		const TableDragGroup& right = fGroups[fRight];
		if (((right.flags & COLUMN_PIN_RIGHT) != 0 && !current.allPinRight)
		    || ((current.flags & COLUMN_PIN_LEFT) != 0 && !right.allPinLeft))
			fRight = -1;
	}
	fGroupWidth = current.end - current.begin;
	if (fLeft >= 0) {
		const TableDragGroup& left = fGroups[fLeft];
		// Chosen so that the group lies under the pointer after the swap and does not jump
		// straight back. With a left neighbour from 0 to 100 and a group 40 wide it is min(40,
		// 100) = 40; a neighbour only 30 wide gives 30, so the pointer must at least enter it.
		fLeftThreshold = std::min(left.begin + fGroupWidth, left.end);
	}
	if (fRight >= 0) {
		const TableDragGroup& right = fGroups[fRight];
		fRightThreshold = std::max(right.end - fGroupWidth, right.begin);
	}
}

void
TableColumnLabelView::ShiftDragGroup(const int32& target)
{
	if (fCurrent < 0 || fCurrent >= int32(fGroups.size()))
		return;
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	std::vector<int32> indices;
	auto addGroup = [&](int32 g) {
		for (int32 i = fGroups[g].first; i <= fGroups[g].last; i++)
			indices.push_back(order[i]->Index());
	};
	int32 count = int32(fGroups.size());
	// target refers to the old group list. With groups A, B, C and A current, target 2 yields B,
	// A, C: the groups before target without the current one, then the current one, then the rest.
	for (int32 g = 0; g < target && g < count; g++) {
		if (g != fCurrent)
			addGroup(g);
	}
	addGroup(fCurrent);
	for (int32 g = std::max(target, int32(0)); g < count; g++) {
		if (g != fCurrent)
			addGroup(g);
	}
	// SetDisplayOrder gets column indices, not display positions. Afterwards the groups hold
	// outdated positions and extents, so they are rebuilt before the neighbours are looked up in
	// them.
	fTable->SetDisplayOrder(indices.data());
	UpdateDragGroups();
	SetSnapMinMax();
}

void
TableColumnLabelView::InvalidateDragRect()
{
	if (fDragRect.IsValid())
		Invalidate(fDragRect);
}

BRect
TableColumnLabelView::_DragRect(float x) const
{
	if (fCurrent < 0)
		return BRect(0, 0, -1, -1);
	float begin = fGroups[fCurrent].begin;
	float left = x - fGroupOffset;
	// Without a neighbour to pass, the outline cannot leave the group's place on that side. For a
	// group at 100 grabbed 20 pixels in, a pointer at 150 gives left 130, which falls back to 100
	// when fRight is -1.
	if (fLeft < 0 && left < begin)
		left = begin;
	if (fRight < 0 && left > begin)
		left = begin;
	BRect bounds = Bounds();
	return BRect(left, bounds.top, left + fGroupWidth, bounds.bottom);
}

// #pragma mark - Hit testing

TableColumn*
TableColumnLabelView::Find(const BPoint& point, int32& displayIndex) const
{
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	for (size_t i = 0; i < order.size(); i++) {
		TableColumn* column = order[i];
		if (column->IsShown() && column->ColumnBegin() <= point.x
		    && point.x <= column->ColumnEnd()) {
			displayIndex = int32(i);
			return column;
		}
	}
	displayIndex = -1;
	return NULL;
}

TableColumn*
TableColumnLabelView::ColumnAt(const int32& displayIndex) const
{
	const std::vector<TableColumn*>& order = fTable->DisplayColumns();
	if (displayIndex < 0 || displayIndex >= int32(order.size()))
		return NULL;
	return order[displayIndex];
}

void
TableColumnLabelView::SetColumnClicked(TableColumn* column)
{
	if (column == NULL && fClicked != NULL)
		_Cancel();
	fClicked = column;
}

// #pragma mark - Mouse

void
TableColumnLabelView::MouseDown(BPoint where)
{
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	// The primary button must be the only one held. A message without buttons counts as 0 and is
	// ignored; with no message at all the primary button is assumed.
	int32 buttons = current != NULL ? current->GetInt32("buttons", 0) : B_PRIMARY_MOUSE_BUTTON;
	if (buttons != B_PRIMARY_MOUSE_BUTTON)
		return;
	if (fClicked != NULL) {
		_Cancel();
		Invalidate();
	}
	int32 position;
	TableColumn* column = Find(where, position);
	if (column == NULL)
		return;
	bool started = false;
	TableColumn* edge = NULL;
	// The last 2 pixels at either end act as resize handles. In a column from 100 to 200, a press
	// at 101 resizes the nearest shown column to the left, and one at 199 the column itself. The
	// first shown column has nothing on its left, so that press is dropped.
	if (where.x - column->ColumnBegin() <= 2) {
		for (int32 i = position - 1; i >= 0; i--) {
			if (ColumnAt(i)->IsShown()) {
				edge = ColumnAt(i);
				break;
			}
		}
		if (edge == NULL)
			return;
	} else if (column->ColumnEnd() - where.x <= 2)
		edge = column;
	if (edge != NULL) {
		if (edge->HasFlag(COLUMN_FIXED_WIDTH))
			return;
		fClicked = edge;
		fResizing = true;
		// Keeps the distance from edge to pointer so the width does not jump: an edge at 99
		// pressed at 101 gives 2, which _WatchMoved subtracts again.
		fResizeOffset = where.x - edge->ColumnEnd();
		started = true;
		Invalidate(BRect(edge->ColumnBegin(), Bounds().top, edge->ColumnEnd(), Bounds().bottom));
	} else {
		fClicked = column;
		fResizing = false;
		UpdateDragGroups();
		SetSnapMinMax();
		fGroupOffset = fCurrent >= 0 ? where.x - fGroups[fCurrent].begin : 0;
		started = true;
	}
	fDragging = false;
	fClickPoint = fLastPoint = where;
	if (!started)
		return;
	// The window's own pointer events drive the interaction as well; the
	// watcher's readings fill in between them and end it when the release
	// is never delivered here.
	SetMouseEventMask(B_POINTER_EVENTS);
	// The new serial is set before the thread starts, so MessageReceived can tell its readings
	// from those of an earlier press.
	fWatcher.Cancel();
	fWatcher.SetSerial(++fSerial);
	fWatcher.Go("watch_mouse_drag", new BMessenger(this), 10, false);
}

void
TableColumnLabelView::MouseUp(BPoint where)
{
	if (fClicked != NULL || fExtracted >= 0) {
		BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
		uint32 mods = current != NULL ? uint32(current->GetInt32("modifiers", 0)) : modifiers();
		_WatchUp(where, mods);
	}
	BView::MouseUp(where);
}

void
TableColumnLabelView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fClicked != NULL || fExtracted >= 0) {
		BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
		uint32 buttons = current != NULL ? uint32(current->GetInt32("buttons", 0)) : 0;
		if (buttons == B_PRIMARY_MOUSE_BUTTON)
			_WatchMoved(where);
	}
	BView::MouseMoved(where, transit, dragMessage);
}

void
TableColumnLabelView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case LibWatchMouse::kMouseDown:
		case LibWatchMouse::kMouseMoved:
		case LibWatchMouse::kMouseUp: {
			// Readings of an earlier press, still queued, are stale.
			if ((fClicked == NULL && fExtracted < 0)
			    || message->GetInt32("serial", fSerial) != fSerial)
				return;
			BPoint where = message->FindPoint("where");
			uint32 buttons = uint32(message->GetInt32("buttons", 0));
			uint32 mods = uint32(message->GetInt32("modifiers", 0));
			if (buttons == 0)
				_WatchUp(where, mods);
			else if (buttons != B_PRIMARY_MOUSE_BUTTON)
				_Cancel();
			else
				_WatchMoved(where);
			return;
		}
		case LibThread::kThreadChange:
			if (message->GetInt32("status", 0) != fSerial)
				return;
			// The watcher ended before it saw the release (a quick click, or
			// the window went away): finish with what is known.
			if (fClicked != NULL || fExtracted >= 0)
				_WatchUp(fLastPoint, modifiers());
			return;
		default:
			BView::MessageReceived(message);
	}
}

void
TableColumnLabelView::_ApplyDragMoves(BPoint where)
{
	// Needs a valid fCurrent, which _WatchMoved checks before it sets fDragging. The span grows by
	// each group passed, measured before the shift, so one repaint covers the whole change.
	float spanLeft = fGroups[fCurrent].begin;
	float spanRight = fGroups[fCurrent].end;
	bool any = false;
	// Each move takes the group one neighbour further; the count bounds the walk.
	for (size_t guard = 0; guard <= fGroups.size(); guard++) {
		// A fast pointer can cross several groups between two readings, hence the loop;
		// ShiftDragGroup renews fLeft, fRight and both thresholds for the next pass.
		int32 target = -1;
		if (fLeft >= 0 && where.x < fLeftThreshold) {
			spanLeft = std::min(spanLeft, fGroups[fLeft].begin);
			target = fLeft;
		} else if (fRight >= 0 && where.x > fRightThreshold) {
			spanRight = std::max(spanRight, fGroups[fRight].end);
			target = fRight + 1;
		}
		if (target < 0)
			break;
		ShiftDragGroup(target);
		any = true;
	}
	if (!any)
		return;
	// Columns pushed by the expander follow the moved span.
	for (TableColumn* column : fTable->DisplayColumns()) {
		if (column->IsShown() && column->IsPushedByExpander())
			spanRight = std::max(spanRight, column->ColumnEnd());
	}
	BRect bounds = Bounds();
	Invalidate(BRect(spanLeft, bounds.top, spanRight, bounds.bottom));
	BRect rows = fTable->Bounds();
	fTable->Invalidate(BRect(spanLeft, rows.top, spanRight, rows.bottom));
}

void
TableColumnLabelView::_WatchMoved(BPoint where)
{
	if (fClicked == NULL)
		return;
	if (fResizing) {
		if (where.x != fLastPoint.x) {
			// The width never falls below MinWidth. When it changes, the groups are rebuilt
			// because their extents shift with it.
			float width = where.x - fResizeOffset - fClicked->ColumnBegin();
			if (width < fClicked->MinWidth())
				width = fClicked->MinWidth();
			if (width != fClicked->Width()) {
				fClicked->SetWidth(width);
				UpdateDragGroups();
			}
		}
		fLastPoint = where;
		return;
	}
	if (fExtracted >= 0) {
		fLastPoint = where;
		return;
	}
	if (!fDragging) {
		if (fabsf(where.x - fClickPoint.x) <= 2 && Bounds().Contains(where)) {
			fLastPoint = where;
			return;
		}
		if (fCurrent < 0 || (fGroups[fCurrent].flags & COLUMN_NOT_MOVABLE) != 0) {
			_Cancel();
			return;
		}
		fDragging = true;
		fDragRect = BRect(0, 0, -1, -1);
		// Makes x differ from the last reading, so the first drag step below is carried out even
		// if the pointer left the header straight up or down.
		fLastPoint.x = fClickPoint.x - 1000;
	}
	BRect bounds = Bounds();
	if ((where.y < bounds.top || where.y > bounds.bottom)
	    && !fClicked->HasFlag(COLUMN_ALWAYS_SHOWN)) {
		// Out of the header: the column follows the pointer as an outline
		// over the window and is hidden where it is let go.
		InvalidateDragRect();
		BRect outline = _DragRect(where.x);
		// _DragRect may have held the outline back at the group's place, so it is put under the
		// pointer again, centred on it vertically.
		outline.OffsetTo(where.x - fGroupOffset, where.y - outline.Height() / 2);
		BeginRectTracking(outline, B_TRACK_WHOLE_RECT);
		fTracking = true;
		fExtracted = fClicked->Index();
		fDragging = false;
		fDragRect = BRect(0, 0, -1, -1);
		fLastPoint = where;
		return;
	}
	if (where.x != fLastPoint.x) {
		_ApplyDragMoves(where);
		InvalidateDragRect();
		fDragRect = _DragRect(where.x);
		InvalidateDragRect();
	}
	fLastPoint = where;
}

void
TableColumnLabelView::_WatchUp(BPoint where, uint32 mods)
{
	// Tested first because fClicked is still set during an extraction. Letting go back inside the
	// header leaves the column shown.
	if (fExtracted >= 0) {
		TableColumn* column = fTable->ColumnAt(fExtracted);
		_EndTracking();
		fExtracted = -1;
		if (column != NULL && !Bounds().Contains(where))
			fTable->ExtractColumn(column->Label(), true);
		fClicked = NULL;
		fDragging = fResizing = false;
		Invalidate();
		return;
	}
	if (fClicked == NULL)
		return;
	// A release far from the press without a move seen in between is a
	// drag too quick for the watcher: finish it as one, never as a click.
	if (!fDragging && !fResizing && fabsf(where.x - fClickPoint.x) > 2)
		_WatchMoved(where);
	if (fClicked == NULL || fExtracted >= 0) {
		// _WatchMoved may have turned the drag into an extraction; the second call then ends in
		// the branch above, so it recurses only once. If it cancelled instead, fClicked is NULL
		// and nothing is left to do.
		if (fExtracted >= 0)
			_WatchUp(where, mods);
		return;
	}
	TableColumn* column = fClicked;
	if (fDragging) {
		InvalidateDragRect();
	} else if (fResizing) {
		_WatchMoved(where);
		BRect bounds = Bounds();
		Invalidate(BRect(column->ColumnBegin(), bounds.top, column->ColumnEnd(), bounds.bottom));
	} else {
		int32 index = column->Index();
		if (column->HasFlag(COLUMN_SORTABLE)) {
			// Shift reverses a column that is already a sort key and otherwise adds it as a
			// further one. A plain click reverses just the first key; on a secondary key it calls
			// SetSortKey.
			if ((mods & B_SHIFT_KEY) != 0) {
				if (fTable->IsSortKey(column))
					fTable->ReverseSortMode(index);
				else
					fTable->AddSortKey(index);
			} else {
				if (!fTable->fSortKeys.empty() && fTable->fSortKeys[0] == column)
					fTable->ReverseSortMode(index);
				else
					fTable->SetSortKey(index);
			}
		}
		if (mods == 0)
			fTable->SetColumnFocus(index);
	}
	BRect bounds = Bounds();
	Invalidate(BRect(column->ColumnBegin(), bounds.top, column->ColumnEnd(), bounds.bottom));
	// With fClicked cleared, a second report of the same release, from the window or the watcher,
	// does nothing.
	fClicked = NULL;
	fDragging = fResizing = false;
	fDragRect = BRect(0, 0, -1, -1);
}

void
TableColumnLabelView::_Cancel()
{
	// Invalidation comes first, as it reads fClicked and fDragRect before they are reset. Moves
	// and widths already applied are kept.
	if (fClicked != NULL) {
		BRect bounds = Bounds();
		Invalidate(
		    BRect(fClicked->ColumnBegin(), bounds.top, fClicked->ColumnEnd(), bounds.bottom));
	}
	InvalidateDragRect();
	_EndTracking();
	fClicked = NULL;
	fDragging = fResizing = false;
	fExtracted = -1;
	fDragRect = BRect(0, 0, -1, -1);
}

void
TableColumnLabelView::_EndTracking()
{
	if (fTracking) {
		EndRectTracking();
		fTracking = false;
	}
}
