#pragma once

// TableListView: the program's multi-column list. A BListView whose rows
// (TableListItem) hold one typed cell per column (TableColumn), under a
// clickable, draggable header (TableColumnLabelView), inside a scroll view
// with add-on areas (LibScrollView) that also holds a "columns" menu
// button. Columns can be shown, hidden, resized and reordered; rows can be
// sorted on several keys, arranged as an outline (hierarchical mode, fixed
// at construction) and edited in place; layouts can be archived and
// restored (TableLayout).
//
// The table owns its columns, not its rows. In hierarchical mode it keeps
// the full row list in outline order; the BListView holds only the rows
// shown (those whose ancestors are all expanded). Everything runs in the
// window's thread; the header's mouse watcher only sends it messages.

#include <vector>

#include <ListView.h>

#include "GColor.h"
#include "TableCell.h"
#include "TableColumn.h"

class AddOnMenuProxy;
class BList;
class LibBitmap;
class LibEditEntry;
class LibScrollView;
class LibStringList;
class TableColumnLabelView;
class TableDragProxy;
class TableLayout;
class TableListItem;

/// Latch images: 11 rows of 12 bytes of palette indices each.
extern const uint8 TableRightArrowData[132];
extern const uint8 TableDownArrowData[132];

class TableListView : public BListView {
public:
	/// Messages the table posts to its window.
	static constexpr uint32 kInCellEdit = 'tice';
	static constexpr uint32 kInsertKey = 'tini';
	static constexpr uint32 kRemovedByKey = 'tirm';
	static constexpr uint32 kReordered = 'treo';
	/// Messages the table takes: a choice in its columns menu, and the
	/// request to scroll the selection and the edited cell into view.
	static constexpr uint32 kColumnsMenu = 1000;
	static constexpr uint32 kRevealCurrent = 'rccv';
	/// The table's own: bring the scroll bars up to date with the rows.
	static constexpr uint32 kUpdateDataRect = 'tbdr';
	static constexpr uint32 kCheckFocus = 'tbfc';
	/// Options bit: losing the focus ends the edit and deselects every row.
	static constexpr int32 kEndEditOnFocusLoss = 0x2;
	/// Dragging flags (any non-zero value enables dragging rows).
	static constexpr uint32 kDragReorders = 0x2;
	static constexpr uint32 kDragOut = 0x4;

	typedef int (*SortFunction)(const TableListItem*, const TableListItem*, int32 creationIndex);

	TableListView(BRect frame, LibScrollView** container, const char* name, uint32 resizingMode,
	    uint32 flags, list_view_type type, bool hierarchical, bool horizontalBar,
	    bool verticalBar, bool corner, border_style border, int horizontalAddOn,
	    int verticalAddOn, const bool& columnsMenu, const int32& options);
	/// Deletes the columns (not the rows).
	~TableListView() override;

	// Hooks of the list.
	void AttachedToWindow() override;
	void MessageReceived(BMessage* message) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float width, float height) override;
	void ScrollTo(BPoint where) override;
	using BView::ScrollTo;
	void MakeFocus(bool focus = true) override;
	void SelectionChanged() override;

	// Columns.
	virtual bool AddColumn(TableColumn* column);
	virtual bool RemoveColumn(TableColumn* column);
	bool RemoveColumn(const char* name);
	virtual bool RemoveColumns(TableColumn* column, const int32& count);
	/// order[i] is the creation index shown at position i; false (and no
	/// change) for an index out of range or repeated.
	virtual bool SetDisplayOrder(const int32* order);
	/// A new array (delete[] it) of creation indices in display order.
	int32* DisplayOrder() const;
	virtual void ColumnWidthChanged(const int32& creationIndex, const float& width);
	virtual void DisplayOrderChanged(const int32* order);
	TableColumn* ColumnAt(const int32& creationIndex) const;
	TableColumn* ColumnAt(const char* name) const;
	TableColumn* ColumnLabelAt(const char* label) const;
	int32 IndexOfColumn(const char* name) const;
	int32 IndexOfColumn(TableColumn* column) const;
	int32 CountColumns() const;
	/// Appends the names of the columns beginning with prefix; the number of columns examined.
	int32 GetColumnNames(const char* prefix, LibStringList& out) const;
	/// Hides (or shows) the column with that label.
	void ExtractColumn(const char* label, const bool& hide);
	void ClearColumn(const int32& index, const bool& invalidate);
	void ClearColumn(const char* name, const bool& invalidate);
	void ScrollToColumn(TableColumn* column);
	void ColumnsChanged();
	void SetExpanderColumn(const int32& index);
	void SetStagger(const int32& stagger);
	virtual void SetColumnFocus(const int32& creationIndex);
	/// The cell of the shown row at that column, or NULL.
	TableCell* GetCell(const int32& row, const char* columnName) const;

	// Rows.
	bool AddItem(BListItem* item) override;
	bool AddItem(BListItem* item, int32 index) override;
	virtual bool AddItem(TableListItem* row, int32 index);
	virtual bool AddItem(TableListItem* row);
	bool AddList(BList* list) override;
	bool AddList(BList* list, int32 index) override;
	/// Hierarchical only: the row goes after the parent's last descendant, one level deeper.
	virtual bool AddUnder(TableListItem* row, TableListItem* parent);
	virtual bool RemoveItem(TableListItem* row);
	bool RemoveItem(BListItem* item) override;
	BListItem* RemoveItem(int32 index) override;
	bool RemoveItems(int32 index, int32 count) override;
	/// Removes the selected row and deletes it.
	void RemoveCurrentSelection();
	void MakeEmpty() override;
	virtual void Expand(TableListItem* row);
	virtual void Collapse(TableListItem* row);
	bool IsExpanded(int32 fullIndex) const;
	TableListItem* Superitem(TableListItem* row) const;
	int32 FullListNumberOfSubitems(TableListItem* row) const;
	int32 FullListCountItems() const;
	TableListItem* FullListItemAt(int32 index) const;
	int32 FullListIndexOf(TableListItem* row) const;
	int32 FullListIndexOf(BPoint point) const;
	TableListItem* FullListFirstItem() const;
	TableListItem* FullListLastItem() const;
	bool FullListHasItem(TableListItem* row) const;
	bool FullListIsEmpty() const;
	int32 FullListCurrentSelection(int32 index = 0) const;
	void FullListDoForEach(bool (*func)(TableListItem*));
	void FullListDoForEach(bool (*func)(TableListItem*, void*), void* data);
	TableListItem* TableItemAt(int32 index) const;

	// Rows by unique id (over the shown rows).
	TableListItem* FindByUniqueId(const int32& uid) const;
	TableListItem* ItemAtUid(const int32& uid) const;
	int32 IndexOfUid(const int32& uid) const;
	void SelectByUid(const int32& uid);
	int32 CurrentSelectionUid() const;
	int32 NextUid() const;

	// Sorting.
	virtual bool SetSortKey(const int32& creationIndex);
	virtual bool AddSortKey(const int32& creationIndex);
	virtual void SetSortMode(const int32& creationIndex, TableSortMode mode);
	virtual void SortingChanged();
	void ReverseSortMode(const int32& creationIndex);
	void SetSorting(int32 count, const int32* columns, const TableSortMode* modes);
	/// The keys' creation indices and modes (arrays of CountColumns()); the number of keys.
	int32 Sorting(int32* columns, TableSortMode* modes) const;
	void SetSortFunction(SortFunction function) { fSortFunction = function; }
	void SortItems();
	bool IsSortKey(const TableColumn* column) const;

	// Editing and interaction.
	bool EditCell(TableColumn* column, TableListItem* row, const bool& selectAll = true);
	bool EditCell(const char* columnName, TableListItem* row);
	bool EditNextCell(int32& displayIndex, TableListItem* row);
	/// Ends the edit keeping the typed text; the column's creation index or -1.
	int32 ClearCurrentEdit(const bool& notify);
	/// Ends the edit dropping the typed text (Escape); the column's creation index or -1.
	int32 CancelCurrentEdit();
	void NotifyInCellEdit();
	void SetNotify(const bool& notify) { fNotify = notify; }
	void AllowDeleteKey(const bool& allow) { fAllowDelete = allow; }
	void SetDraggingFlag(const uint32& flags) { fDraggingFlags = flags; }
	void SetDragProxy(TableDragProxy* proxy) { fDragProxy = proxy; }
	TableListItem* EditRow() const { return fEditRow; }
	TableColumn* EditColumn() const { return fEditColumn; }
	/// Called by the cell editor when it loses the focus.
	void vn_EditorLostFocus();

	// Layouts.
	void Archive(TableLayout& layout);
	void Restore(TableLayout& layout);

	// Presentation.
	void SetSelectColor(const GColor& color);
	void SetHorzGridColor(const GColor& color);
	GColor SelectColor() const { return fSelectColor; }
	GColor HorzGridColor() const { return fHorzGridColor; }
	bool DrawsHorzGrid() const { return true; }
	bool IsHierarchical() const { return fHierarchical; }
	int32 Stagger() const { return fStagger; }
	int32 ExpanderColumn() const { return fExpanderIndex; }
	TableColumn* FocusColumn() const { return fFocusColumn; }
	LibBitmap* LatchImage(bool expanded) const { return expanded ? fDownArrow : fRightArrow; }
	TableColumnLabelView* HeaderView() const { return fHeader; }
	LibScrollView* Container() const { return fContainer; }
	AddOnMenuProxy* ColumnsMenu() const { return fColumnsMenu; }
	const std::vector<TableColumn*>& DisplayColumns() const { return fDisplay; }
	const std::vector<TableColumn*>& Columns() const { return fColumns; }
	/// The end of the last column that is the expander or pushed by it (cells stop there).
	float ExpanderLimit() const;

private:
	friend class TableColumnLabelView;

	void _ComputeExtents();
	void _PlaceBelowHeader();
	void _ScheduleDataRect();
	void _UpdateDataRect();
	void _InvalidateLatch(TableListItem* row);
	void _InvalidateAll();
	void _SortRows();
	void _SortHierarchical();
	void _SortByText();
	void _SortSiblings(std::vector<TableListItem*>& out, size_t& at, uint32 level);
	int _CompareRows(const TableListItem* a, const TableListItem* b) const;
	static int _PlainCompare(const void* a, const void* b);
	bool _InsertFull(TableListItem* row, int32 fullIndex);
	bool _RemoveFull(int32 fullIndex, int32 count);
	bool _IsShown(const TableListItem* row) const;
	void _ShowDescendants(int32 fullIndex);
	void _RebuildShown();
	void _FullFromShown();
	int32 _EndEdit(bool keep, bool notify);
	bool _EditPreviousCell(int32 displayIndex, TableListItem* row);
	/// Follows a press for a row drag; false when the press is dealt with.
	bool _DragRows(BPoint where, int32 rowIndex);
	/// Moves a shown row (with its shown descendants) to the place of row to; its new index.
	int32 _MoveShownRows(int32 from, int32 to);
	bool _TableRow(BListItem* item) const;
	int32 _NextColumnIndex() const;

	std::vector<TableColumn*> fColumns;
	std::vector<TableColumn*> fDisplay;
	std::vector<TableColumn*> fSortKeys;
	std::vector<TableListItem*> fFullList;
	bool fHierarchical;
	LibBitmap* fRightArrow;
	LibBitmap* fDownArrow;
	GColor fSelectColor;
	GColor fHorzGridColor;
	TableColumnLabelView* fHeader;
	LibScrollView* fContainer;
	AddOnMenuProxy* fColumnsMenu;
	int32 fExpanderIndex;
	int32 fStagger;
	SortFunction fSortFunction;
	bool fNotify;
	bool fAllowDelete;
	uint32 fDraggingFlags;
	int32 fOptions;
	TableDragProxy* fDragProxy;
	TableColumn* fFocusColumn;
	TableListItem* fEditRow;
	TableColumn* fEditColumn;
	bigtime_t fLastClick;
	float fHeaderHeight;
	bool fInLayout;
	bool fStartingEdit;
	bool fDataRectPending;
	float fColumnsRight;
};
