#pragma once

// BListView: a vertical list of rows (BListItem) that draw themselves. The
// list owns the order, the selection (single or multiple), the keyboard and
// mouse behaviour and the scroll bars' ranges; it does not own the rows
// (removing or emptying never deletes them). As a BInvoker it sends the
// invocation message (double-click, Enter) and, on every selection change,
// the selection message, both with one "index" field per selected row.
//
// Rows are kept in a vector with a cache of their tops that is extended
// lazily from the first changed row, so drawing finds the first row of an
// update by binary search and costs only the rows it shows. Runs in its
// window's thread like any view.

#include <vector>

#include <Invoker.h>
#include <View.h>

class BList;
class BListItem;

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST,
};

class BListView : public BView, public BInvoker {
public:
	BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	/// Does not delete the rows, nor touch them (they may be gone already).
	virtual ~BListView();

	// Hooks.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	/// Up/Down/Home/End/Page Up/Page Down move the selection (Shift extends it
	/// in a multiple-selection list); Enter invokes.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;
	void TargetedByScrollView(BScrollBar* scrollBar) override;
	void MessageReceived(BMessage* message) override;
	/// Sets the font and lets every row Update() its height from it.
	void SetFont(const BFont* font, uint32 properties = B_FONT_ALL) override;

	// Rows (indexes count the shown rows).
	/// Adds at the end (or at index); calls the row's Update(). false for
	/// NULL, a row already in a list or an index out of range.
	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 index);
	virtual bool RemoveItem(BListItem* item);
	/// The removed row, or NULL when index is out of range.
	virtual BListItem* RemoveItem(int32 index);
	virtual bool RemoveItems(int32 index, int32 count);
	/// Removes every row (without deleting them).
	virtual void MakeEmpty();
	/// Adds every row of list (BListItem pointers) at the end or at index,
	/// or none of them: false for NULL, an index out of range, a NULL row or
	/// a row already in a list.
	virtual bool AddList(BList* list);
	virtual bool AddList(BList* list, int32 index);
	/// Puts item in the place of the row at index (the old row is removed, not
	/// deleted). These four refuse to work on an outline list.
	bool ReplaceItem(int32 index, BListItem* item);
	bool SwapItems(int32 a, int32 b);
	bool MoveItem(int32 from, int32 to);
	/// Sorts with a qsort-style comparison of two BListItem** pointers.
	void SortItems(int (*compare)(const void*, const void*));
	/// Calls func for each row until it returns true.
	void DoForEach(bool (*func)(BListItem* item));
	void DoForEach(bool (*func)(BListItem* item, void* data), void* data);

	int32 CountItems() const;
	BListItem* ItemAt(int32 index) const;
	BListItem* FirstItem() const;
	BListItem* LastItem() const;
	/// The row's index, or -1 when the list does not show it.
	int32 IndexOf(const BListItem* item) const;
	/// The index of the row at point (view coordinates), or -1.
	int32 IndexOf(BPoint point) const;
	bool HasItem(const BListItem* item) const;
	bool IsEmpty() const;
	/// The row's rectangle in view coordinates (an invalid rect for a bad index).
	BRect ItemFrame(int32 index) const;
	void InvalidateItem(int32 index);
	/// Scrolls so that the first selected row is shown whole.
	void ScrollToSelection();

	// Selection.
	/// Changing to single selection keeps only the first selected row.
	virtual void SetListType(list_view_type type);
	list_view_type ListType() const;
	/// Selects the row (with extend, in addition to the others in a multiple list).
	void Select(int32 index, bool extend = false);
	void Select(int32 from, int32 to, bool extend = false);
	bool IsItemSelected(int32 index) const;
	/// The index of the n-th selected row (0 = first), or -1.
	int32 CurrentSelection(int32 index = 0) const;
	void Deselect(int32 index);
	void DeselectAll();
	/// Deselects every row outside from..to.
	void DeselectExcept(int32 from, int32 to);
	/// Called after every change of the selection, before the selection message goes out.
	virtual void SelectionChanged();

	/// The list owns message; NULL sends nothing.
	virtual void SetSelectionMessage(BMessage* message);
	virtual void SetInvocationMessage(BMessage* message);
	BMessage* SelectionMessage() const;
	uint32 SelectionCommand() const;
	BMessage* InvocationMessage() const;
	uint32 InvocationCommand() const;
	/// Sends message (the invocation message when NULL) with an "index" per selected row.
	status_t Invoke(BMessage* message = nullptr) override;

protected:
	/// Called when the pointer is dragged from a selected row (itemIndex)
	/// pressed at point; wasSelected says whether the row was selected before
	/// the press. Return true when a drag was started (tracking then stops).
	virtual bool InitiateDrag(BPoint point, int32 itemIndex, bool wasSelected);
	/// Draws one shown row into itemRect (the outline list adds its latch).
	virtual void DrawItem(BListItem* item, BRect itemRect, bool complete = false);

	// For the outline list: changes to the shown rows without Update() or
	// notification. vn_RemoveRows returns whether a selected row went.
	void vn_InsertRows(int32 index, BListItem* const* items, int32 count);
	bool vn_RemoveRows(int32 index, int32 count);
	/// Replaces all shown rows at once (selection flags stay on the rows).
	void vn_SetRows(std::vector<BListItem*>&& rows);
	/// Marks the shown rows stale; vn_RebuildRows() runs before the next use.
	void vn_MarkRowsStale();
	bool
	vn_RowsStale() const
	{
		return fRowsStale;
	}
	virtual void vn_RebuildRows();
	virtual bool vn_ItemHasSubitems(const BListItem* item) const;
	/// Calls Update() on every row the list holds (the outline list: hidden ones too).
	virtual void vn_UpdateAllItems();
	/// Calls SelectionChanged() and sends the selection message.
	void vn_SelectionDidChange();
	/// Lets the row take its size from the list's font.
	void vn_UpdateItem(BListItem* item);
	/// Takes or releases a row (owner and selection flag).
	void vn_Adopt(BListItem* item);
	void vn_Release(BListItem* item);
	/// The index of the row the keyboard moves from (-1 with no selection).
	int32 vn_Caret() const;
	/// Whether ReplaceItem, SwapItems, MoveItem and SortItems may reorder the
	/// shown rows directly (not in an outline, whose order is the full list's).
	virtual bool vn_AllowsShownEdits() const;
	/// Whether the list holds item (shown or not).
	virtual bool vn_Owns(const BListItem* item) const;
	/// Whether item is held by a list that still exists.
	static bool vn_InAList(const BListItem* item);
	/// Whether list is a list that still exists (rows may outlive their list).
	static bool vn_IsLive(const BListView* list);

private:
	friend class BListItem;

	void _Sync() const;
	void _EnsureTops(int32 upTo) const;
	float _Top(int32 index) const;
	float _ContentHeight() const;
	int32 _IndexAtY(float y) const;
	void _InvalidateTopsFrom(int32 index);
	void _InvalidateFrom(int32 index);
	void _ItemHeightChanged(BListItem* item);
	void _ScheduleScrollBarFix();
	void _FixScrollBars();
	void _ScrollToIndex(int32 index);
	void _FixSelectionRange(int32 from, int32 to);
	bool _SelectOne(int32 index);
	bool _DeselectOne(int32 index);
	bool _DeselectAllInternal(int32 exceptFrom, int32 exceptTo);
	bool _SelectRange(int32 from, int32 to, bool extend);
	void _MoveCaret(int32 index, bool extend);
	int32 _PageIndex(int32 from, bool down) const;

	mutable std::vector<BListItem*> fList;
	mutable std::vector<float> fTops;
	mutable int32 fTopsValid;
	mutable int32 fIndexValid;
	mutable bool fRowsStale;
	list_view_type fListType;
	BMessage* fSelectMessage;
	int32 fFirstSelected;
	int32 fLastSelected;
	int32 fAnchor;
	int32 fCaret;
	bool fScrollFixPending;

	// Pointer tracking between MouseDown and MouseUp.
	bool fTracking;
	bool fDragTried;
	bool fDeferSelect;
	bool fTrackWasSelected;
	BPoint fTrackStart;
	int32 fTrackIndex;
};
