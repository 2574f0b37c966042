#pragma once

// TableColumnLabelView: the strip of column buttons above a TableListView.
// It draws one button per visible column (label, sort mark, focus colour)
// and lets the user sort by clicking a label (Shift adds a key), resize a
// column by dragging its edge, move a column or a group of linked columns
// sideways with snapping, and hide a column by dragging it out of the
// header. While the button is held, a LibWatchMouse thread sends it the
// pointer as messages; all state changes happen in the window's thread.

#include <vector>

#include <View.h>

#include "LibWatchMouse.h"
#include "TableColumn.h"

class TableListView;

/// A run of columns that moves as one (linked with COLUMN_LINK_NEXT).
struct TableDragGroup {
	int32 first;
	int32 last;
	float begin;
	float end;
	TableColumn* lastVisible;
	bool allPinLeft;
	bool allPinRight;
	bool visible;
	int32 flags;
};

class TableColumnLabelView : public BView {
public:
	TableColumnLabelView(BRect frame, TableListView* table, const BFont* font);
	~TableColumnLabelView() override;

	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void MessageReceived(BMessage* message) override;
	void DetachedFromWindow() override;

	void UpdateDragGroups();
	void SetSnapMinMax();
	/// Moves the current group before the group at target (groups.size() = the end).
	void ShiftDragGroup(const int32& target);
	void InvalidateDragRect();

	/// The visible column whose extent holds point.x (and its display position), or NULL.
	TableColumn* Find(const BPoint& point, int32& displayIndex) const;
	TableColumn* ColumnAt(const int32& displayIndex) const;
	void SetColumnClicked(TableColumn* column);

	float Baseline() const { return fBaseline; }
	TableColumn* ClickedColumn() const { return fClicked; }
	bool IsResizing() const { return fResizing; }
	bool IsDragging() const { return fDragging; }
	const std::vector<TableDragGroup>& DragGroups() const { return fGroups; }
	float LeftThreshold() const { return fLeftThreshold; }
	float RightThreshold() const { return fRightThreshold; }

private:
	void _DrawButton(BRect rect, bool joinedLeft, bool joinedRight, bool resizing);
	int32 _GroupOf(int32 displayIndex) const;
	void _WatchMoved(BPoint where);
	void _WatchUp(BPoint where, uint32 modifiers);
	void _Cancel();
	void _ApplyDragMoves(BPoint where);
	BRect _DragRect(float x) const;
	void _EndTracking();

	TableListView* fTable;
	float fBaseline;
	TableColumn* fClicked;
	BPoint fClickPoint;
	BPoint fLastPoint;
	bool fResizing;
	bool fDragging;
	float fResizeOffset;
	std::vector<TableDragGroup> fGroups;
	int32 fCurrent;
	int32 fLeft;
	int32 fRight;
	float fGroupOffset;
	float fGroupWidth;
	float fLeftThreshold;
	float fRightThreshold;
	BRect fDragRect;
	int32 fExtracted;
	bool fTracking;
	int32 fSerial;
	LibWatchMouse fWatcher;
	rgb_color fHighlight;
	rgb_color fFrame;
	rgb_color fShadow;
};
