/*
 * Shows a column of rows, finds them by position or pointer, and keeps their selection in step
 * with mouse, keyboard and edits. Edits change the row vector and then cut back three derived
 * caches: the row tops, the index hints and the range enclosing the selected rows. The caches are
 * refilled on demand by the lookups. Accessors first call _Sync(), which rebuilds rows marked
 * stale. Selection changes end in vn_SelectionDidChange(), which runs the hook and sends the
 * selection message; scroll bar updates are gathered into one posted message.
 */
#include "ListView.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include <List.h>
#include <ListItem.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

namespace {

/// Posted to the list itself so that many changes in a row fix the scroll
/// bars once.
const uint32 kFixScrollBars = '_LFS';

/// How far the pointer moves from the press before it counts as a drag.
const float kDragDistance = 4.0f;

/// The lists that exist, so that a row can tell whether its owner is
/// still there (a list does not clear its rows when it goes: they may have
/// been deleted before it, as a subclass's destructor commonly does).
std::mutex sLiveLock;
// Built on first use. The set has no locking of its own, so callers take sLiveLock before touching
// it.
std::unordered_set<const BListView*>&
live_lists()
{
	static std::unordered_set<const BListView*> lists;
	return lists;
}

} // namespace

BListView::BListView(
    BRect frame, const char* name, list_view_type type, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags),
    BInvoker(nullptr, nullptr),
    fTopsValid(0),
    fIndexValid(0),
    fRowsStale(false),
    fListType(type),
    fSelectMessage(nullptr),
    fFirstSelected(-1),
    fLastSelected(-1),
    fAnchor(-1),
    fCaret(-1),
    fScrollFixPending(false),
    fTracking(false),
    fDragTried(false),
    fDeferSelect(false),
    fTrackWasSelected(false),
    fTrackIndex(-1)
{
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	std::lock_guard<std::mutex> guard(sLiveLock);
	live_lists().insert(this);
}

BListView::~BListView()
{
	{
		// Leaves the set before any member is destroyed, so a row that asks vn_IsLive() from now
		// on no longer calls into this list.
		std::lock_guard<std::mutex> guard(sLiveLock);
		live_lists().erase(this);
	}
	// BInvoker frees the invocation message. The rows are not deleted here; they stay with whoever
	// created them.
	delete fSelectMessage;
}

// #pragma mark - Hooks

void
BListView::AttachedToWindow()
{
	// Without a target of its own a list talks to its window.
	if (!Messenger().IsValid() && Window() != nullptr)
		SetTarget(Window());
	BView::AttachedToWindow();
	_FixScrollBars();
}

void
BListView::Draw(BRect updateRect)
{
	_Sync();
	int32 count = CountItems();
	if (count == 0)
		return;
	// _IndexAtY() answers -1 for a negative y as well as for one below the last row, so a negative
	// top is mapped to row 0 and a remaining -1 means there is nothing to draw.
	int32 first = updateRect.top < 0 ? 0 : _IndexAtY(updateRect.top);
	if (first < 0)
		return;
	BRect bounds = Bounds();
	for (int32 i = first; i < count; i++) {
		float top = _Top(i);
		if (top > updateRect.bottom)
			break;
		BListItem* item = fList[i];
		// Both ends belong to the frame: a row of height 15 with its top at 16 covers 16 to 31,
		// and the next row starts at 32.
		BRect frame(bounds.left, top, bounds.right, top + item->Height());
		DrawItem(item, frame, false);
	}
}

void
BListView::DrawItem(BListItem* item, BRect itemRect, bool complete)
{
	item->DrawItem(this, itemRect, complete);
}

void
BListView::MouseDown(BPoint where)
{
	if (!IsFocus() && (Flags() & B_NAVIGABLE) != 0)
		MakeFocus(true);
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	int32 buttons = B_PRIMARY_MOUSE_BUTTON;
	int32 mods = 0;
	int32 clicks = 1;
	// Without a current message the press counts as a single primary click with no modifiers.
	if (current != nullptr) {
		buttons = current->GetInt32("buttons", B_PRIMARY_MOUSE_BUTTON);
		mods = current->GetInt32("modifiers", 0);
		clicks = current->GetInt32("clicks", 1);
	}
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		return;

	int32 index = IndexOf(where);
	if (index < 0) {
		// A click below the rows clears the selection (unless it extends one).
		if ((mods & (B_SHIFT_KEY | B_COMMAND_KEY)) == 0)
			DeselectAll();
		return;
	}
	BListItem* item = fList[index];
	if (!item->IsEnabled())
		return;

	bool wasSelected = item->IsSelected();
	// A double click invokes and returns before tracking starts, so the moves and the release that
	// follow don't alter the selection.
	if (clicks >= 2) {
		if (!wasSelected)
			Select(index, false);
		Invoke();
		return;
	}

	fDeferSelect = false;
	if (fListType == B_MULTIPLE_SELECTION_LIST) {
		if ((mods & B_SHIFT_KEY) != 0) {
			// The anchor stays put while the other end follows the clicks. With the anchor at 3, a
			// Shift click on 7 selects 3 to 7, and another on 1 then selects 1 to 3. Holding
			// Command as well keeps the rows outside the range selected.
			int32 anchor = fAnchor >= 0 && fAnchor < CountItems() ? fAnchor : index;
			if (_SelectRange(anchor, index, (mods & B_COMMAND_KEY) != 0))
				vn_SelectionDidChange();
			fAnchor = anchor;
			fCaret = index;
		} else if ((mods & B_COMMAND_KEY) != 0) {
			bool changed = wasSelected ? _DeselectOne(index) : _SelectOne(index);
			fAnchor = fCaret = index;
			if (changed)
				vn_SelectionDidChange();
		} else if (wasSelected) {
			// Keep the other selected rows until the release, so that they
			// can be dragged together.
			fDeferSelect = true;
			fAnchor = fCaret = index;
		} else
			Select(index, false);
	} else
		Select(index, false);

	// Records the press for MouseMoved() and MouseUp(). The event mask keeps pointer events coming
	// when the pointer leaves the view, so that the release is seen and tracking ends.
	fTracking = true;
	fDragTried = false;
	fTrackWasSelected = wasSelected;
	fTrackStart = where;
	fTrackIndex = index;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

void
BListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BView::MouseMoved(where, transit, dragMessage);
		return;
	}
	// A drag is offered once per press, after the pointer has moved 4 pixels along either axis; 3
	// right and 3 down is not enough.
	if (!fDragTried) {
		if (fabsf(where.x - fTrackStart.x) < kDragDistance
		    && fabsf(where.y - fTrackStart.y) < kDragDistance)
			return;
		fDragTried = true;
		BListItem* item = ItemAt(fTrackIndex);
		if (item != nullptr && item->IsSelected()
		    && InitiateDrag(fTrackStart, fTrackIndex, fTrackWasSelected)) {
			// The drag takes over. Dropping the deferred selection keeps MouseUp() from reducing
			// the dragged rows to one.
			fTracking = false;
			fDeferSelect = false;
			return;
		}
	}
	// No drag: the selection follows the pointer (a sweep in a multiple list).
	fDeferSelect = false;
	BRect bounds = Bounds();
	// Held within the visible area, so a pointer outside the view picks the row at the edge, and
	// _ScrollToIndex() then brings that row fully into sight.
	float y = std::clamp(where.y, bounds.top, bounds.bottom);
	int32 index = _IndexAtY(y);
	if (index < 0) {
		if (y < 0 || CountItems() == 0)
			return;
		// Below the last row the sweep ends at the last row.
		index = CountItems() - 1;
	}
	if (!fList[index]->IsEnabled())
		return;
	if (fListType == B_MULTIPLE_SELECTION_LIST) {
		int32 anchor = fAnchor >= 0 ? fAnchor : fTrackIndex;
		if (_SelectRange(anchor, index, false))
			vn_SelectionDidChange();
		fAnchor = anchor;
		fCaret = index;
	} else if (!IsItemSelected(index))
		Select(index, false);
	_ScrollToIndex(index);
}

void
BListView::MouseUp(BPoint where)
{
	(void)where;
	if (!fTracking)
		return;
	fTracking = false;
	// The press was on a row already selected and no drag or sweep followed, so it now acts as a
	// plain click that leaves this row alone selected.
	if (fDeferSelect) {
		fDeferSelect = false;
		Select(fTrackIndex, false);
	}
}

void
BListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	uint32 mods = current != nullptr ? current->GetInt32("modifiers", 0) : 0;
	bool extend = fListType == B_MULTIPLE_SELECTION_LIST && (mods & B_SHIFT_KEY) != 0;
	int32 count = CountItems();
	// This is -1 with nothing selected; Up then starts at the last row and Down at the first.
	// Steps past either end are clamped by _MoveCaret().
	int32 caret = vn_Caret();
	switch (bytes[0]) {
		case B_UP_ARROW:
			_MoveCaret(caret < 0 ? count - 1 : caret - 1, extend);
			break;
		case B_DOWN_ARROW:
			_MoveCaret(caret < 0 ? 0 : caret + 1, extend);
			break;
		case B_HOME:
			_MoveCaret(0, extend);
			break;
		case B_END:
			_MoveCaret(count - 1, extend);
			break;
		case B_PAGE_UP:
			_MoveCaret(caret < 0 ? 0 : _PageIndex(caret, false), extend);
			break;
		case B_PAGE_DOWN:
			_MoveCaret(caret < 0 ? 0 : _PageIndex(caret, true), extend);
			break;
		case B_ENTER:
			if (CurrentSelection(0) >= 0)
				Invoke();
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}

void
BListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// A list shows its focus through the border of its scroll view.
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->SetBorderHighlighted(focus);
}

void
BListView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
	_FixScrollBars();
}

void
BListView::TargetedByScrollView(BScrollBar* scrollBar)
{
	BView::TargetedByScrollView(scrollBar);
	_ScheduleScrollBarFix();
}

void
BListView::MessageReceived(BMessage* message)
{
	if (message->what == kFixScrollBars) {
		// Cleared before the work, so that a change made from here on can post a new request.
		fScrollFixPending = false;
		_FixScrollBars();
		return;
	}
	BView::MessageReceived(message);
}

void
BListView::SetFont(const BFont* font, uint32 properties)
{
	BView::SetFont(font, properties);
	// Rows take their height from the font, so they are measured again before the cached tops are
	// discarded.
	vn_UpdateAllItems();
	_InvalidateTopsFrom(0);
	Invalidate();
	_ScheduleScrollBarFix();
}

// #pragma mark - Rows

bool
BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}

bool
BListView::AddItem(BListItem* item, int32 index)
{
	_Sync();
	// A row held by a live list is refused, this one included. A row whose former list has been
	// destroyed is accepted.
	if (item == nullptr || vn_InAList(item) || index < 0 || index > CountItems())
		return false;
	// Measured before adoption, so that SetHeight() doesn't report to this list about a row that
	// has no place in it yet.
	vn_UpdateItem(item);
	vn_Adopt(item);
	vn_InsertRows(index, &item, 1);
	return true;
}

bool
BListView::RemoveItem(BListItem* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	return RemoveItem(index) != nullptr;
}

BListItem*
BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return nullptr;
	if (!RemoveItems(index, 1))
		return nullptr;
	return item;
}

bool
BListView::RemoveItems(int32 index, int32 count)
{
	_Sync();
	// Comparing count with the rows left after index avoids the sum index + count, which could
	// overflow. With 10 rows, index 8 and count 3, 3 exceeds 2 and the call is refused.
	if (index < 0 || count < 0 || index > CountItems() || count > CountItems() - index)
		return false;
	if (count == 0)
		return true;
	// The pointers are saved because the rows leave fList before they are released. That order
	// matters: vn_RemoveRows() reads the selected flags that vn_Release() clears.
	std::vector<BListItem*> removed(fList.begin() + index, fList.begin() + index + count);
	bool selectionChanged = vn_RemoveRows(index, count);
	for (BListItem* item : removed)
		vn_Release(item);
	if (selectionChanged)
		vn_SelectionDidChange();
	return true;
}

bool
BListView::AddList(BList* list)
{
	return AddList(list, CountItems());
}

bool
BListView::AddList(BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > CountItems())
		return false;
	// Checked before anything is added, so that a bad row adds none.
	std::unordered_set<const BListItem*> seen;
	for (int32 i = 0; i < list->CountItems(); i++) {
		const BListItem* item = static_cast<const BListItem*>(list->ItemAt(i));
		// The set catches a row listed twice, which vn_InAList() can't see while neither entry has
		// been added.
		if (item == nullptr || vn_InAList(item) || !seen.insert(item).second)
			return false;
	}
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (!AddItem(static_cast<BListItem*>(list->ItemAt(i)), index + i))
			return false;
	}
	return true;
}

void
BListView::MakeEmpty()
{
	_Sync();
	if (fList.empty())
		return;
	// Read before vn_SetRows() resets the range; afterwards there would be no sign that a
	// selection was lost.
	bool hadSelection = fFirstSelected >= 0;
	std::vector<BListItem*> removed;
	removed.swap(fList);
	for (BListItem* item : removed)
		vn_Release(item);
	vn_SetRows({});
	if (hadSelection)
		vn_SelectionDidChange();
}

bool
BListView::ReplaceItem(int32 index, BListItem* item)
{
	_Sync();
	if (!vn_AllowsShownEdits() || item == nullptr || vn_InAList(item) || index < 0
	    || index >= CountItems())
		return false;
	BListItem* old = fList[index];
	// Read before vn_Release() clears the flag. The old row is let go but not deleted.
	bool wasSelected = old->IsSelected();
	vn_Release(old);
	vn_UpdateItem(item);
	vn_Adopt(item);
	fList[index] = item;
	// vn_Adopt() reset the hint to -1, and IndexOf() doesn't renumber places below fIndexValid.
	// Without this line a row placed there would not be found.
	item->fIndexHint = index;
	_FixSelectionRange(index, index);
	_InvalidateTopsFrom(index);
	_InvalidateFrom(index);
	_ScheduleScrollBarFix();
	if (wasSelected)
		vn_SelectionDidChange();
	return true;
}

bool
BListView::SwapItems(int32 a, int32 b)
{
	_Sync();
	int32 count = CountItems();
	if (!vn_AllowsShownEdits() || a < 0 || b < 0 || a >= count || b >= count)
		return false;
	if (a == b)
		return true;
	std::swap(fList[a], fList[b]);
	// Setting both hints by hand lets fIndexValid stand, so no other row needs a new number.
	fList[a]->fIndexHint = a;
	fList[b]->fIndexHint = b;
	_FixSelectionRange(std::min(a, b), std::max(a, b));
	_InvalidateTopsFrom(std::min(a, b));
	_InvalidateFrom(std::min(a, b));
	return true;
}

bool
BListView::MoveItem(int32 from, int32 to)
{
	_Sync();
	int32 count = CountItems();
	if (!vn_AllowsShownEdits() || from < 0 || to < 0 || from >= count || to >= count)
		return false;
	if (from == to)
		return true;
	BListItem* item = fList[from];
	fList.erase(fList.begin() + from);
	fList.insert(fList.begin() + to, item);
	int32 low = std::min(from, to);
	// The rows between the two places shift by one. Moving row 2 to 5 turns 3, 4 and 5 into 2, 3
	// and 4, so hints from 2 on are no longer valid.
	fIndexValid = std::min(fIndexValid, low);
	_FixSelectionRange(low, std::max(from, to));
	_InvalidateTopsFrom(low);
	_InvalidateFrom(low);
	return true;
}

void
BListView::SortItems(int (*compare)(const void*, const void*))
{
	_Sync();
	if (!vn_AllowsShownEdits() || compare == nullptr || fList.size() < 2)
		return;
	// As with qsort() on an array of pointers, compare receives the addresses of two row pointers,
	// not the rows. Rows that compare equal keep their order.
	std::stable_sort(fList.begin(), fList.end(),
	    [compare](BListItem* a, BListItem* b) { return compare(&a, &b) < 0; });
	fIndexValid = 0;
	// The selected flags travel with the rows, so the range is worked out again over the whole
	// list.
	_FixSelectionRange(0, CountItems() - 1);
	_InvalidateTopsFrom(0);
	Invalidate();
}

void
BListView::DoForEach(bool (*func)(BListItem* item))
{
	_Sync();
	if (func == nullptr)
		return;
	// A true result from func ends the walk. The size is read again at each step, so the index
	// stays within the list if func removes rows.
	for (size_t i = 0; i < fList.size(); i++) {
		if (func(fList[i]))
			break;
	}
}

void
BListView::DoForEach(bool (*func)(BListItem* item, void* data), void* data)
{
	_Sync();
	if (func == nullptr)
		return;
	for (size_t i = 0; i < fList.size(); i++) {
		if (func(fList[i], data))
			break;
	}
}

int32
BListView::CountItems() const
{
	_Sync();
	return (int32)fList.size();
}

BListItem*
BListView::ItemAt(int32 index) const
{
	_Sync();
	if (index < 0 || index >= (int32)fList.size())
		return nullptr;
	return fList[index];
}

BListItem*
BListView::FirstItem() const
{
	return ItemAt(0);
}

BListItem*
BListView::LastItem() const
{
	return ItemAt(CountItems() - 1);
}

int32
BListView::IndexOf(const BListItem* item) const
{
	_Sync();
	if (item == nullptr || item->fOwner != this)
		return -1;
	int32 count = (int32)fList.size();
	int32 hint = item->fIndexHint;
	// A hint counts if it lies below fIndexValid and its place holds this very row. After an
	// insertion at 400 in a list of 1000, row 10 is still found at once; asking for row 700
	// numbers everything from 400 on, and later lookups are quick again.
	if (hint >= 0 && hint < fIndexValid && hint < count && fList[hint] == item)
		return hint;
	// Number the rows not yet numbered since the last change.
	for (int32 i = fIndexValid; i < count; i++)
		fList[i]->fIndexHint = i;
	fIndexValid = count;
	hint = item->fIndexHint;
	if (hint >= 0 && hint < count && fList[hint] == item)
		return hint;
	// Reached by a row that names this list as its owner but is not among the rows shown.
	return -1;
}

int32
BListView::IndexOf(BPoint point) const
{
	// The x position plays no part; a point beside a row still counts as on it.
	return _IndexAtY(point.y);
}

bool
BListView::HasItem(const BListItem* item) const
{
	return IndexOf(item) >= 0;
}

bool
BListView::IsEmpty() const
{
	return CountItems() == 0;
}

BRect
BListView::ItemFrame(int32 index) const
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return BRect();
	BRect bounds = Bounds();
	float top = _Top(index);
	return BRect(bounds.left, top, bounds.right, top + item->Height());
}

void
BListView::InvalidateItem(int32 index)
{
	// Rows out of sight are drawn fresh when they scroll in.
	if (Window() == nullptr || ItemAt(index) == nullptr)
		return;
	BRect frame = ItemFrame(index);
	if (frame.Intersects(Bounds()))
		Invalidate(frame);
}

void
BListView::ScrollToSelection()
{
	int32 index = CurrentSelection(0);
	if (index >= 0)
		_ScrollToIndex(index);
}

// #pragma mark - Selection

void
BListView::SetListType(list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	// Several rows may be selected when the list turns single, and the first of them is kept.
	if (type == B_SINGLE_SELECTION_LIST && fFirstSelected >= 0 && fFirstSelected != fLastSelected) {
		int32 first = fFirstSelected;
		if (_DeselectAllInternal(first, first))
			vn_SelectionDidChange();
	}
}

list_view_type
BListView::ListType() const
{
	return fListType;
}

void
BListView::Select(int32 index, bool extend)
{
	_Sync();
	if (index < 0 || index >= CountItems())
		return;
	bool changed = false;
	// The row itself is spared, so selecting the sole selected row again changes nothing and sends
	// no notification.
	if (!extend || fListType == B_SINGLE_SELECTION_LIST)
		changed = _DeselectAllInternal(index, index);
	// The call stands left of the || on purpose: the other way round, a true changed would skip it
	// and the row would not be selected. A disabled row is refused here, though the others have
	// been cleared.
	changed = _SelectOne(index) || changed;
	fAnchor = fCaret = index;
	if (changed)
		vn_SelectionDidChange();
}

void
BListView::Select(int32 from, int32 to, bool extend)
{
	_Sync();
	int32 count = CountItems();
	if (from > to)
		std::swap(from, to);
	// Cut to the rows that exist: with 6 rows, Select(8, -2, false) is first swapped to -2 to 8
	// and then becomes 0 to 5. An empty list gives from > to and returns.
	from = std::max(from, 0);
	to = std::min(to, count - 1);
	if (from > to)
		return;
	if (fListType == B_SINGLE_SELECTION_LIST) {
		Select(from, false);
		return;
	}
	if (_SelectRange(from, to, extend))
		vn_SelectionDidChange();
	fAnchor = from;
	fCaret = to;
}

bool
BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != nullptr && item->IsSelected();
}

int32
BListView::CurrentSelection(int32 index) const
{
	_Sync();
	if (fFirstSelected < 0 || index < 0)
		return -1;
	// The count goes down on selected rows alone, as && skips the decrement for others. With rows
	// 2, 5 and 6 selected and index 1, row 2 lowers it to 0 and row 5 is returned.
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		if (fList[i]->IsSelected() && index-- == 0)
			return i;
	}
	return -1;
}

void
BListView::Deselect(int32 index)
{
	_Sync();
	if (_DeselectOne(index))
		vn_SelectionDidChange();
}

void
BListView::DeselectAll()
{
	_Sync();
	// No row has index -1, so this exception spares none.
	if (_DeselectAllInternal(-1, -1))
		vn_SelectionDidChange();
}

void
BListView::DeselectExcept(int32 from, int32 to)
{
	_Sync();
	if (from > to)
		std::swap(from, to);
	if (_DeselectAllInternal(from, to))
		vn_SelectionDidChange();
}

void
BListView::SelectionChanged()
{
}

void
BListView::SetSelectionMessage(BMessage* message)
{
	// The list owns this message; the check keeps it from deleting the one it is about to keep.
	if (message == fSelectMessage)
		return;
	delete fSelectMessage;
	fSelectMessage = message;
}

void
BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}

BMessage*
BListView::SelectionMessage() const
{
	return fSelectMessage;
}

uint32
BListView::SelectionCommand() const
{
	return fSelectMessage != nullptr ? fSelectMessage->what : 0;
}

BMessage*
BListView::InvocationMessage() const
{
	return Message();
}

uint32
BListView::InvocationCommand() const
{
	return Command();
}

status_t
BListView::Invoke(BMessage* message)
{
	// Resolved here and not left to BInvoker, because the row indices have to go into a copy of
	// the message actually sent.
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*message);
	// Adds one "index" entry per selected row, from the top down. Without a selection the message
	// goes out with no entries added.
	for (int32 i = 0;; i++) {
		int32 index = CurrentSelection(i);
		if (index < 0)
			break;
		copy.AddInt32("index", index);
	}
	return BInvoker::Invoke(&copy);
}

bool
BListView::InitiateDrag(BPoint point, int32 itemIndex, bool wasSelected)
{
	(void)point;
	(void)itemIndex;
	(void)wasSelected;
	// False tells MouseMoved() that no drag began, and it goes on to sweep the selection. An
	// override that starts a drag returns true.
	return false;
}

// #pragma mark - For the outline list

void
BListView::vn_InsertRows(int32 index, BListItem* const* items, int32 count)
{
	if (count <= 0)
		return;
	fList.insert(fList.begin() + index, items, items + count);
	fIndexValid = std::min(fIndexValid, index);
	// Positions at or after the insertion move along with their rows. Inserting 2 rows at 4 turns
	// a range of 2 to 6 into 2 to 8. The value -1 stays as it is, since index is not negative.
	if (fFirstSelected >= index)
		fFirstSelected += count;
	if (fLastSelected >= index)
		fLastSelected += count;
	if (fAnchor >= index)
		fAnchor += count;
	if (fCaret >= index)
		fCaret += count;
	// Rows that arrive selected join the selection range.
	for (int32 i = 0; i < count; i++) {
		if (items[i]->IsSelected()) {
			_FixSelectionRange(index, index + count - 1);
			break;
		}
	}
	_InvalidateTopsFrom(index);
	_InvalidateFrom(index);
	_ScheduleScrollBarFix();
}

bool
BListView::vn_RemoveRows(int32 index, int32 count)
{
	if (count <= 0)
		return false;
	bool selectionChanged = false;
	// Rows outside the selected range can't be selected, so the flags are read only where the two
	// overlap, and before the rows are erased.
	if (fFirstSelected >= 0 && fFirstSelected < index + count && fLastSelected >= index) {
		for (int32 i = index; i < index + count; i++) {
			if (fList[i]->IsSelected())
				selectionChanged = true;
		}
	}
	fList.erase(fList.begin() + index, fList.begin() + index + count);
	fIndexValid = std::min(fIndexValid, index);
	if (fFirstSelected >= 0) {
		// The old range held every selected row; move it past the gap and
		// shrink it to the rows still selected.
		int32 end = index + count;
		// Removing rows 3 to 5 from a range of 4 to 9 gives first 3 and last 6, which
		// _FixSelectionRange() then trims. If the range was 4 to 5, last becomes 2, below first 3,
		// and no selection remains.
		int32 first = fFirstSelected < index
		    ? fFirstSelected
		    : (fFirstSelected >= end ? fFirstSelected - count : index);
		int32 last = fLastSelected >= end ? fLastSelected - count
		                                  : (fLastSelected >= index ? index - 1 : fLastSelected);
		if (first > last)
			fFirstSelected = fLastSelected = -1;
		else {
			fFirstSelected = first;
			fLastSelected = last;
			_FixSelectionRange(first, last);
		}
	}
	int32 remaining = (int32)fList.size();
	// Moves a position back with its row, or onto a neighbour if its row is gone. Removing rows 8
	// and 9 of 10 leaves 8 rows, so a caret at 9 becomes min(8, 7) = 7. An emptied list gives -1.
	auto shift = [index, count, remaining](int32& value) {
		if (value >= index + count)
			value -= count;
		else if (value >= index)
			value = std::min(index, remaining - 1);
	};
	shift(fAnchor);
	shift(fCaret);
	_InvalidateTopsFrom(index);
	_InvalidateFrom(index);
	_ScheduleScrollBarFix();
	return selectionChanged;
}

void
BListView::vn_SetRows(std::vector<BListItem*>&& rows)
{
	// Takes the vector as given: owners and selected flags are left alone, and the selected range
	// is read back from those flags.
	fList = std::move(rows);
	fRowsStale = false;
	fIndexValid = 0;
	fFirstSelected = fLastSelected = -1;
	int32 count = (int32)fList.size();
	for (int32 i = 0; i < count; i++) {
		if (fList[i]->IsSelected()) {
			if (fFirstSelected < 0)
				fFirstSelected = i;
			fLastSelected = i;
		}
	}
	// Cut to the last row, or to -1 when there are no rows.
	if (fAnchor >= count)
		fAnchor = count - 1;
	if (fCaret >= count)
		fCaret = count - 1;
	_InvalidateTopsFrom(0);
	Invalidate();
	_ScheduleScrollBarFix();
}

void
BListView::vn_MarkRowsStale()
{
	// The rebuild waits for the next _Sync(), so a run of changes costs one rebuild.
	fRowsStale = true;
	Invalidate();
	_ScheduleScrollBarFix();
}

void
BListView::vn_RebuildRows()
{
	// Nothing to rebuild here, but the flag has to go, or _Sync() would call this again on later
	// accesses.
	fRowsStale = false;
}

bool
BListView::vn_ItemHasSubitems(const BListItem* item) const
{
	(void)item;
	return false;
}

void
BListView::vn_UpdateAllItems()
{
	for (BListItem* item : fList)
		vn_UpdateItem(item);
}

void
BListView::vn_SelectionDidChange()
{
	// The hook runs first, then the message is sent.
	SelectionChanged();
	// The check matters: Invoke() with a null message would send the invocation message instead.
	if (fSelectMessage != nullptr)
		Invoke(fSelectMessage);
}

void
BListView::vn_UpdateItem(BListItem* item)
{
	BFont font;
	GetFont(&font);
	// The list is told of the new height by the row only once it shows it.
	item->Update(this, &font);
}

void
BListView::vn_Adopt(BListItem* item)
{
	item->fOwner = this;
	// Hints left from an earlier list mean nothing here; -1 makes IndexOf() ignore them.
	item->fIndexHint = -1;
	item->fFullIndexHint = -1;
}

void
BListView::vn_Release(BListItem* item)
{
	if (item->fOwner == this)
		item->fOwner = nullptr;
	// Set directly, without redraw or notification. Callers that need to know whether the row was
	// selected must look before releasing it.
	item->fSelected = false;
	item->fIndexHint = -1;
	item->fFullIndexHint = -1;
}

int32
BListView::vn_Caret() const
{
	_Sync();
	if (fFirstSelected < 0)
		return -1;
	// The caret counts while its row is selected; otherwise the keyboard continues from the first
	// selected row.
	if (fCaret >= 0 && fCaret < CountItems() && fList[fCaret]->IsSelected())
		return fCaret;
	return fFirstSelected;
}

bool
BListView::vn_AllowsShownEdits() const
{
	// Asked by the calls that rearrange or replace rows directly in fList. False makes them
	// refuse.
	return true;
}

bool
BListView::vn_Owns(const BListItem* item) const
{
	return IndexOf(item) >= 0;
}

bool
BListView::vn_InAList(const BListItem* item)
{
	// The order is needed: fOwner may point to a destroyed list, and must not be followed until
	// vn_IsLive() has found it.
	return item->fOwner != nullptr && vn_IsLive(item->fOwner) && item->fOwner->vn_Owns(item);
}

bool
BListView::vn_IsLive(const BListView* list)
{
	std::lock_guard<std::mutex> guard(sLiveLock);
	// Looks up the address without following it, so the pointer may be that of a list already
	// gone.
	return live_lists().count(list) != 0;
}

// #pragma mark - Private

void
BListView::_Sync() const
{
	// The cast lets const accessors bring the rows up to date before they answer.
	if (fRowsStale)
		const_cast<BListView*>(this)->vn_RebuildRows();
}

void
BListView::_EnsureTops(int32 upTo) const
{
	int32 count = (int32)fList.size();
	upTo = std::min(upTo, count);
	// One entry more than there are rows: the last holds the y just below the final row. Heights
	// of 15, 20 and 15 give tops of 0, 16, 37 and 53. The vector isn't shrunk, so fTopsValid, not
	// its size, tells which entries hold.
	if ((int32)fTops.size() < count + 1)
		fTops.resize(count + 1);
	if (fTopsValid == 0) {
		fTops[0] = 0;
		fTopsValid = 1;
	}
	// Each row takes its height plus one pixel (its frame includes both ends).
	for (int32 i = fTopsValid; i <= upTo; i++)
		fTops[i] = fTops[i - 1] + fList[i - 1]->Height() + 1;
	// A request for an earlier row must not lower the count of tops already worked out.
	fTopsValid = std::max(fTopsValid, upTo + 1);
}

float
BListView::_Top(int32 index) const
{
	_EnsureTops(index);
	return fTops[index];
}

float
BListView::_ContentHeight() const
{
	int32 count = CountItems();
	return count == 0 ? 0 : _Top(count);
}

int32
BListView::_IndexAtY(float y) const
{
	_Sync();
	int32 count = (int32)fList.size();
	if (count == 0 || y < 0)
		return -1;
	_EnsureTops(0);
	// Extend the cached tops only as far as y, doubling the step so that the
	// cost stays in proportion to the rows before y.
	int32 step = 64;
	while (fTopsValid <= count && fTops[fTopsValid - 1] <= y) {
		// With nothing but top 0 known, the passes reach top 64, then 192, then 448, until a top
		// lies beyond y or the rows run out.
		_EnsureTops(fTopsValid - 1 + step);
		step *= 2;
	}
	// The search stops at the last valid entry, as those after it may be left from an earlier
	// layout.
	auto end = fTops.begin() + fTopsValid;
	// Finds the first top beyond y and steps back one. With tops 0, 16, 37 and 53, y = 20 stops at
	// 37 and gives row 1; y = 60 gives 3, which is no row, so the answer is -1.
	int32 index = (int32)(std::upper_bound(fTops.begin(), end, y) - fTops.begin()) - 1;
	if (index < 0 || index >= count)
		return -1;
	return index;
}

void
BListView::_InvalidateTopsFrom(int32 index)
{
	// Top i depends on the rows before it only, so top index stays right.
	fTopsValid = std::min(fTopsValid, index + 1);
}

void
BListView::_InvalidateFrom(int32 index)
{
	if (Window() == nullptr)
		return;
	BRect bounds = Bounds();
	// After the last rows are removed, index equals the row count, and the area to clear starts
	// where the content now ends.
	float top = index < CountItems() ? _Top(index) : _ContentHeight();
	if (top > bounds.bottom)
		return;
	bounds.top = std::max(bounds.top, top);
	Invalidate(bounds);
}

void
BListView::_ItemHeightChanged(BListItem* item)
{
	// A stale list recomputes every top when it is rebuilt.
	if (fRowsStale)
		return;
	// A row that is owned but not shown has no index, and no rows to move.
	int32 index = IndexOf(item);
	if (index < 0)
		return;
	_InvalidateTopsFrom(index);
	_InvalidateFrom(index);
	_ScheduleScrollBarFix();
}

void
BListView::_ScheduleScrollBarFix()
{
	// Without a window there is nowhere to post, and setting the flag would block later requests.
	// AttachedToWindow() fixes the bars itself.
	if (fScrollFixPending || Window() == nullptr)
		return;
	if (ScrollBar(B_VERTICAL) == nullptr && ScrollBar(B_HORIZONTAL) == nullptr)
		return;
	fScrollFixPending = true;
	Window()->PostMessage(kFixScrollBars, this);
}

void
BListView::_FixScrollBars()
{
	BScrollBar* bar = ScrollBar(B_VERTICAL);
	if (bar == nullptr)
		return;
	float content = _ContentHeight();
	// Bounds include both edges, hence the added 1. Bounds from 0 to 199 show 200 pixels; content
	// of 500 then gives a maximum of 300 and a proportion of 0.4.
	float visible = Bounds().Height() + 1;
	float maximum = std::max(0.0f, content - visible);
	bar->SetRange(0, maximum);
	bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
	float step = 20;
	if (CountItems() > 0)
		step = std::max(1.0f, fList[0]->Height() + 1);
	// A page is the view less one row, so a row stays in sight as a reference: 200 visible with
	// rows of 16 makes 184. A very low view still pages by at least one row.
	bar->SetSteps(step, std::max(step, visible - step));
}

void
BListView::_ScrollToIndex(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return;
	// A posted fix may still be waiting, so the bar's range is brought up to date before the
	// scroll relies on it.
	_FixScrollBars();
	BRect frame = ItemFrame(index);
	BRect bounds = Bounds();
	// Scrolls no further than needed, and not at all for a row in full view. With bounds 0 to 199
	// and a row ending at 231, the view moves to 32, which puts the row's bottom on the last
	// visible line.
	if (frame.top < bounds.top)
		ScrollTo(bounds.left, frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollTo(bounds.left, std::max(0.0f, frame.bottom - bounds.Height()));
}

void
BListView::_FixSelectionRange(int32 from, int32 to)
{
	// Widen the known range by the selected rows in from..to, then shrink
	// it to rows that really are selected.
	int32 count = CountItems();
	from = std::max(from, 0);
	to = std::min(to, count - 1);
	for (int32 i = from; i <= to; i++) {
		if (fList[i]->IsSelected()) {
			if (fFirstSelected < 0 || i < fFirstSelected)
				fFirstSelected = i;
			if (i > fLastSelected)
				fLastSelected = i;
		}
	}
	if (fFirstSelected < 0)
		return;
	// Keeps the reads of fList below within bounds. The ends then move inward: if 2 and 7 were
	// selected and 7 is cleared, last walks from 7 down to 2. Gaps inside the range are allowed.
	fLastSelected = std::min(fLastSelected, count - 1);
	while (fFirstSelected <= fLastSelected && !fList[fFirstSelected]->IsSelected())
		fFirstSelected++;
	while (fLastSelected >= fFirstSelected && !fList[fLastSelected]->IsSelected())
		fLastSelected--;
	if (fFirstSelected > fLastSelected)
		fFirstSelected = fLastSelected = -1;
}

bool
BListView::_SelectOne(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || item->IsSelected() || !item->IsEnabled())
		return false;
	// Sets the flag and redraws but doesn't notify. The true result lets callers gather many
	// changes into one notification.
	item->fSelected = true;
	if (fFirstSelected < 0 || index < fFirstSelected)
		fFirstSelected = index;
	if (index > fLastSelected)
		fLastSelected = index;
	InvalidateItem(index);
	return true;
}

bool
BListView::_DeselectOne(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->IsSelected())
		return false;
	item->fSelected = false;
	// Needed when the row was an end of the range, which then shrinks to the next selected row, or
	// to -1 at both ends if none is left.
	_FixSelectionRange(index, index);
	InvalidateItem(index);
	return true;
}

bool
BListView::_DeselectAllInternal(int32 exceptFrom, int32 exceptTo)
{
	if (fFirstSelected < 0)
		return false;
	bool changed = false;
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		if (i >= exceptFrom && i <= exceptTo)
			continue;
		if (fList[i]->IsSelected()) {
			fList[i]->fSelected = false;
			InvalidateItem(i);
			changed = true;
		}
	}
	// Done after the loop, because fixing the range inside it would move the loop's own limits.
	if (changed) {
		int32 from = fFirstSelected, to = fLastSelected;
		_FixSelectionRange(from, to);
	}
	return changed;
}

bool
BListView::_SelectRange(int32 from, int32 to, bool extend)
{
	if (from > to)
		std::swap(from, to);
	bool changed = false;
	// Rows already selected within the range are left alone, so they are not redrawn or counted as
	// a change.
	if (!extend)
		changed = _DeselectAllInternal(from, to);
	// The call comes before the || so that it runs for all rows in the range; _SelectOne() passes
	// over disabled ones.
	for (int32 i = from; i <= to; i++)
		changed = _SelectOne(i) || changed;
	return changed;
}

void
BListView::_MoveCaret(int32 index, bool extend)
{
	int32 count = CountItems();
	if (count == 0)
		return;
	// The return for an empty list must come first, as the clamp needs an upper limit of at least
	// 0.
	index = std::clamp(index, (int32)0, count - 1);
	if (extend) {
		// With Shift the anchor holds and the caret moves. From row 4, Down twice selects 4 to 6,
		// and Up then cuts it back to 4 to 5.
		int32 anchor = fAnchor >= 0 && fAnchor < count ? fAnchor : index;
		if (_SelectRange(anchor, index, false))
			vn_SelectionDidChange();
		fAnchor = anchor;
		fCaret = index;
	} else
		Select(index, false);
	_ScrollToIndex(index);
}

int32
BListView::_PageIndex(int32 from, bool down) const
{
	float page = Bounds().Height();
	BRect frame = ItemFrame(from);
	// Moves one view height from the row's top. With rows taking 16 pixels and a page of 199, row
	// 5 at 80 leads down to 279, which is row 17; going up passes the top and gives row 0.
	float y = down ? frame.top + page : frame.top - page;
	if (y <= 0)
		return 0;
	int32 index = _IndexAtY(y);
	// Past the end of the rows the answer is the last one.
	return index < 0 ? CountItems() - 1 : index;
}
