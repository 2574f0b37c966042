// TableListView: in-place editing, the keys and clicks the table handles
// itself, and dragging rows.

#include "TableListView.h"

#include <cmath>
#include <cstdio>

#include <Looper.h>
#include <Message.h>
#include <Window.h>

#include "LibEditEntry.h"
#include "TableColumnLabelView.h"
#include "TableDragProxy.h"
#include "TableListItem.h"

// Opens an editor over one cell at a time and turns keys and clicks in the list into edits,
// removals, outline changes and row drags. EditCell starts an edit and _EndEdit finishes it;
// Enter, Tab and a click on a selected row arrive at the first, while Escape, a lost focus and an
// emptied selection arrive at the second. fEditRow and fEditColumn are set and cleared together
// and stand for the open edit. A drag moves the shown rows first and brings the full list of an
// outline into line at its end.
bool
TableListView::EditCell(TableColumn* column, TableListItem* row, const bool& selectAll)
{
	if (column == NULL || column->Parent() != this || column->HasFlag(COLUMN_READ_ONLY)
	    || !column->IsShown() || row == NULL || !row->IsSelected() || !row->IsEditable())
		return false;
	int32 index = IndexOf(row);
	if (index < 0)
		return false;
	// An edit still open is written back and reported first, since the two edit fields can
	// describe one cell only.
	if (fEditRow != NULL)
		_EndEdit(true, true);

	// Bring the column into sight, keeping the rows where they are.
	BRect bounds = Bounds();
	// A column cut off on the left is aligned with the left edge; one cut off on the right scrolls
	// by its overhang. With bounds 0 to 300 and a column ending at 340, the new left is 40.
	if (column->ColumnBegin() < bounds.left)
		ScrollTo(BPoint(column->ColumnBegin(), bounds.top));
	else if (column->ColumnEnd() > bounds.right)
		ScrollTo(BPoint(bounds.left + column->ColumnEnd() - bounds.right, bounds.top));

	// Measured after the scrolling, so that the editor lands where the cell is now.
	BRect rect = row->ItemColumnFrame(column->Index(), this);
	if (!rect.IsValid())
		return false;
	rect.left += 4;
	rect.right -= 1;
	rect.bottom -= 1;
	bool existed = false;
	LibEditEntry* editor = column->SetEditView(rect, this, fSelectColor, existed);
	if (editor == NULL)
		return false;
	// The column may hand back an editor it already had, which still has the place and size of an
	// earlier cell.
	if (existed) {
		editor->MoveTo(rect.LeftTop());
		editor->ResizeTo(rect.Width(), rect.Height());
	}
	fEditRow = row;
	fEditColumn = column;
	// Giving the editor the focus takes it from the table. With kEndEditOnFocusLoss set,
	// MakeFocus(false) would end the edit just recorded above; the flag holds that off until the
	// focus has moved.
	fStartingEdit = true;
	AddChild(editor);
	editor->MakeFocus(true);
	fStartingEdit = false;
	column->SetEditValue(row, selectAll);
	return true;
}

bool
TableListView::EditCell(const char* columnName, TableListItem* row)
{
	ClearCurrentEdit(true);
	return EditCell(ColumnAt(columnName), row, true);
}

// displayIndex goes in as the position to start after (-1 for the first cell) and comes out as the
// position now edited. Cells that EditCell refuses are passed over. With four columns and a start
// of 2 the order is 3, then 0, 1, 2, 3; when none can be edited, displayIndex is left at 4 and the
// result is false.
bool
TableListView::EditNextCell(int32& displayIndex, TableListItem* row)
{
	ClearCurrentEdit(true);
	int32 count = int32(fDisplay.size());
	for (displayIndex = displayIndex + 1; displayIndex < count; displayIndex++) {
		if (EditCell(fDisplay[displayIndex], row, true))
			return true;
	}
	for (displayIndex = 0; displayIndex < count; displayIndex++) {
		if (EditCell(fDisplay[displayIndex], row, true))
			return true;
	}
	return false;
}

bool
TableListView::_EditPreviousCell(int32 displayIndex, TableListItem* row)
{
	// Shift-Tab walks the other way, wrapping from the first cell to the last.
	ClearCurrentEdit(true);
	int32 count = int32(fDisplay.size());
	for (int32 step = 1; step <= count; step++) {
		// The remainder of a negative number is negative in C++, hence the added count: from
		// position 0 with four columns, step 1 gives -1, then 3. The last step comes back to the
		// starting cell.
		int32 at = ((displayIndex - step) % count + count) % count;
		if (EditCell(fDisplay[at], row, true))
			return true;
	}
	return false;
}

int32
TableListView::ClearCurrentEdit(const bool& notify)
{
	return _EndEdit(true, notify);
}

int32
TableListView::CancelCurrentEdit()
{
	return _EndEdit(false, false);
}

// Must run while the edit fields are still set, as the message is filled from them. The "item"
// number counts shown rows; the uid identifies the row even after it has moved.
void
TableListView::NotifyInCellEdit()
{
	if (!fNotify || fEditRow == NULL || fEditColumn == NULL || Window() == NULL)
		return;
	BMessage message(kInCellEdit);
	message.AddString("name", Name() != NULL ? Name() : "");
	message.AddInt32("item", IndexOf(fEditRow));
	message.AddInt32("uid", fEditRow->UniqueId());
	message.AddString("column", fEditColumn->Name());
	Window()->PostMessage(&message);
}

int32
TableListView::_EndEdit(bool keep, bool notify)
{
	if (fEditRow == NULL || fEditColumn == NULL)
		return -1;
	TableListItem* row = fEditRow;
	TableColumn* column = fEditColumn;
	// The typed text goes into the row only when it is to be kept, and a message follows only when
	// GetEditValue reports true.
	bool written = keep && column->GetEditValue(row);
	if (written && notify)
		NotifyInCellEdit();
	LibEditEntry* editor = column->EditView();
	// Asked before the editor is taken out of the window, because it cannot hold the focus
	// afterwards.
	bool hadFocus = editor != NULL && editor->IsFocus();
	// Cleared before RemoveSelf: taking the editor away can report a lost focus, and a nested call
	// then finds no edit and returns at once.
	fEditRow = NULL;
	fEditColumn = NULL;
	if (editor != NULL)
		editor->RemoveSelf();
	// The edited cell is shortened to the column again and redrawn.
	row->UpdateColumnWidth(column->Index(), column->Width());
	int32 index = IndexOf(row);
	if (index >= 0)
		InvalidateItem(index);
	// The focus returns to the list so that the keys go on working there, but not if it had
	// already gone to another view.
	if (hadFocus && Window() != NULL)
		MakeFocus(true);
	return column->Index();
}

// Ends the edit when no row is selected any more; a change that leaves some row selected does not
// end it here.
void
TableListView::SelectionChanged()
{
	if (fEditRow != NULL && CurrentSelection(0) < 0)
		ClearCurrentEdit(true);
	BListView::SelectionChanged();
}

void
TableListView::MakeFocus(bool focus)
{
	// The edit goes first, so the SelectionChanged that follows from DeselectAll has nothing left
	// to end.
	if (!focus && (fOptions & kEndEditOnFocusLoss) != 0 && !fStartingEdit) {
		ClearCurrentEdit(true);
		DeselectAll();
	}
	BListView::MakeFocus(focus);
}

void
TableListView::vn_EditorLostFocus()
{
	// The edit ends with the focus leaving the table and its editor alike.
	if ((fOptions & kEndEditOnFocusLoss) == 0 || fEditRow == NULL || fStartingEdit)
		return;
	// Posted instead of done at once, so the question of who has the focus is answered after the
	// current change is over.
	if (Window() != NULL)
		Window()->PostMessage(kCheckFocus, this);
}

// #pragma mark - Keys

void
TableListView::KeyDown(const char* bytes, int32 numBytes)
{
	// Keys of several bytes, such as UTF-8 characters outside ASCII, have no meaning for the table
	// itself.
	if (numBytes != 1) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	// The modifiers of the key message tell what was held at the press, even if it has been
	// released since.
	uint32 mods = current != NULL ? uint32(current->GetInt32("modifiers", 0)) : modifiers();
	int32 selected = CurrentSelection(0);
	TableListItem* row = TableItemAt(selected);
	switch (bytes[0]) {
		case B_ENTER:
			// Enter belongs to the list when it has an invocation message; Shift-Enter opens the
			// edit even then.
			if (fEditRow == NULL && row != NULL
			    && (InvocationMessage() == NULL || (mods & B_SHIFT_KEY) != 0)) {
				for (TableColumn* column : fDisplay) {
					if (column->IsShown() && !column->HasFlag(COLUMN_READ_ONLY)) {
						EditCell(column, row, true);
						break;
					}
				}
				return;
			}
			break;
		case B_TAB: {
			// A Tab that moves the edit stays here: passing it on would take
			// the focus away from the new editor.
			if (fEditRow != NULL) {
				int32 position = -1;
				for (size_t i = 0; i < fDisplay.size(); i++) {
					if (fDisplay[i] == fEditColumn)
						position = int32(i);
				}
				TableListItem* edited = fEditRow;
				if ((mods & B_SHIFT_KEY) != 0)
					_EditPreviousCell(position, edited);
				else
					EditNextCell(position, edited);
				return;
			}
			if (row != NULL) {
				// From -1 the search begins with the first cell. If no cell takes an edit, the Tab
				// goes on to the list and can move the focus.
				int32 position = -1;
				if (EditNextCell(position, row))
					return;
			}
			break;
		}
		case B_ESCAPE:
			if (fEditRow != NULL) {
				CancelCurrentEdit();
				return;
			}
			break;
		case B_INSERT: {
			// The table adds no row of its own accord; it tells the window, and the key still
			// reaches the list below.
			if (Window() != NULL) {
				BMessage message(kInsertKey);
				message.AddString("name", Name() != NULL ? Name() : "");
				Window()->PostMessage(&message);
			}
			break;
		}
		case B_DELETE:
			if (fAllowDelete && row != NULL) {
				// Read before the removal, for the message. The row is taken out here but not
				// deleted.
				int32 uid = row->UniqueId();
				if (RemoveItem(row)) {
					if (fNotify && Window() != NULL) {
						BMessage message(kRemovedByKey);
						message.AddInt32("uid", uid);
						Window()->PostMessage(&message);
					}
					int32 count = CountItems();
					// The selection falls on the row that moved up, or on the new last one:
					// removing index 1 of 5 selects 1, removing index 4 selects 3.
					if (count > 0)
						Select(selected < count ? selected : count - 1);
				}
				return;
			}
			break;
		default:
			break;
	}
	BListView::KeyDown(bytes, numBytes);
}

// #pragma mark - Mouse

void
TableListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	BListView::MouseMoved(where, transit, dragMessage);
}

void
TableListView::MouseDown(BPoint where)
{
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	int32 buttons = current != NULL ? current->GetInt32("buttons", B_PRIMARY_MOUSE_BUTTON)
	                                : B_PRIMARY_MOUSE_BUTTON;
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0) {
		// Other buttons (a context menu) leave latches, edits and drags alone.
		BListView::MouseDown(where);
		return;
	}
	int32 index = IndexOf(where);
	TableListItem* row = TableItemAt(index);
	// A press on the latch ends here, before the edit is closed; Collapse closes it itself if the
	// edited row gets hidden.
	if (row != NULL && row->IsSuperItem() && row->ExpanderCellRect().Contains(where)) {
		if (row->IsExpanded())
			Collapse(row);
		else
			Expand(row);
		return;
	}
	ClearCurrentEdit(true);
	if (fDraggingFlags != 0 && row != NULL && !_DragRows(where, index))
		return;

	uint32 mods = current != NULL ? uint32(current->GetInt32("modifiers", 0)) : modifiers();
	bigtime_t now = system_time();
	// Half a second, in microseconds, in case the system setting cannot be read.
	bigtime_t speed = 500000;
	get_click_speed(&speed);
	bool isDouble = now - fLastClick <= speed;
	fLastClick = now;
	// The second press of a double click is left to the list when it has an invocation message,
	// unless Shift is held.
	if (!isDouble || InvocationMessage() == NULL || (mods & B_SHIFT_KEY) != 0) {
		int32 position;
		TableColumn* column = fHeader != NULL ? fHeader->Find(where, position) : NULL;
		// The row must be selected before this press, so a first click selects and a later one
		// edits.
		if (column != NULL && !column->HasFlag(COLUMN_READ_ONLY) && row != NULL
		    && row->IsSelected()) {
			BListView::MouseDown(where);
			EditCell(column, row, true);
			return;
		}
	}
	BListView::MouseDown(where);
}

int32
TableListView::_MoveShownRows(int32 from, int32 to)
{
	// In an outline the row's shown descendants move with it, in order.
	int32 count = 1;
	if (fHierarchical) {
		uint32 level = ItemAt(from)->OutlineLevel();
		while (from + count < CountItems() && ItemAt(from + count)->OutlineLevel() > level)
			count++;
	}
	// A block cannot be dropped on itself or on its own descendants, so it stays.
	if (to >= from && to < from + count)
		return from;
	// Moving down, the next row of the block slides into from after each move. Moving A and B in A
	// B C D to 3 gives B C D A, then C D A B, and the block now begins at 3 - 2 + 1 = 2.
	if (to > from) {
		for (int32 i = 0; i < count; i++)
			MoveItem(from, to);
		return to - count + 1;
	}
	// Moving up, each row taken out shifts the rest of the block not at all, so both indices
	// advance: C and D moved from 2 to 0 give C A B D, then C D A B.
	for (int32 i = 0; i < count; i++)
		MoveItem(from + i, to + i);
	return to;
}

// Polls the mouse until the button is up. True means that no drag came about and MouseDown goes on
// treating the press as a click.
bool
TableListView::_DragRows(BPoint where, int32 rowIndex)
{
	TableListItem* previous = TableItemAt(CurrentSelection(0));
	int32 previousUid = previous != NULL ? previous->UniqueId() : -1;
	TableListItem* row = TableItemAt(rowIndex);
	BWindow* window = Window();
	bool dragging = false;
	bool tracking = false;
	BMessage* dragMessage = NULL;
	int32 dragIndex = rowIndex;
	BPoint last = where;
	while (window != NULL && !window->IsHidden()) {
		BPoint point;
		uint32 buttons = 0;
		GetMouse(&point, &buttons, true);
		if (buttons == 0)
			break;
		if (!dragging) {
			// A movement of up to 4 pixels still counts as a click. Sideways movement matters only
			// if rows may be dragged out.
			bool far = fabsf(point.y - where.y) > 4
			    || ((fDraggingFlags & kDragOut) != 0 && fabsf(point.x - where.x) > 4);
			if (far && row != NULL && row->IsSelectable()) {
				BRect rect = ItemFrame(rowIndex);
				rect.left = Bounds().left;
				if ((fDraggingFlags & kDragOut) != 0) {
					dragMessage = fDragProxy != NULL ? fDragProxy->GetDragMessage(row) : NULL;
					if (dragMessage != NULL) {
						DragMessage(dragMessage, rect);
						// The platform carries the drag from here to the drop.
						dragging = true;
						break;
					}
					fprintf(stderr, "drag proxy not set\n");
				} else {
					BeginRectTracking(rect, B_TRACK_WHOLE_RECT);
					tracking = true;
				}
				dragging = true;
			}
		}
		if (dragging && (fDraggingFlags & kDragReorders) != 0) {
			// Leaving the view ends the reordering; the moves made so far stand.
			if (!Bounds().Contains(point))
				break;
			if (point != last) {
				// Over no row the dragged row stays where it is.
				int32 target = IndexOf(point);
				if (target >= 0 && target != dragIndex)
					dragIndex = _MoveShownRows(dragIndex, target);
			}
		}
		last = point;
		if (BLooper::vn_RunNested([] { return false; }, 20000) == B_CANCELED)
			break;
	}
	if (!dragging)
		return true;
	if (tracking)
		EndRectTracking();
	if ((fDraggingFlags & kDragReorders) != 0) {
		// The moves touched the shown list only, so the outline is rebuilt from it before the
		// window hears of the new order.
		_FullFromShown();
		if (fNotify && Window() != NULL)
			Window()->PostMessage(kReordered);
	}
	// The message obtained from the proxy is this method's to delete; it is NULL for a plain
	// reorder.
	delete dragMessage;
	// The selection is the one from before the drag; without one, the
	// dragged row (a click at the old point would hit another row now).
	if (previousUid >= 0 && previous != NULL && IndexOf(previous) >= 0)
		SelectByUid(previousUid);
	else if (row != NULL && IndexOf(row) >= 0)
		Select(IndexOf(row));
	return false;
}
