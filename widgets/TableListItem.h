#pragma once

// TableListItem: one row of a TableListView. A list item that owns one cell
// per column (addressed by the column's creation index), with a unique id
// for look-ups, an outline level and latch for hierarchical tables, and
// per-row flags (editable, selectable, font colour). The row draws itself
// into the table; the table does not delete its rows.

#include <GraphicsDefs.h>
#include <ListItem.h>

#include "TableCells.h"

class BFont;
class LibDate;
class LibLocaleDate;
class TableColumn;
class TableListView;

class TableListItem : public BListItem, public TableCells {
public:
	TableListItem(const int32& uid, TableListView* table, uint32 outlineLevel = 0,
	    bool expanded = false, bool superItem = false, float minHeight = 0);
	/// Deletes the user data unless it is kept.
	~TableListItem() override;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	/// The standard height from font, raised to the minimum height.
	void Update(BView* owner, const BFont* font) override;
	/// Shortens the cell at index to width in font.
	virtual int32 ColumnWidthChanged(const int32& index, const float& width, const BFont& font);
	/// Told the row's new cell frame after the columns moved (does nothing).
	virtual void FrameChanged(int32 index, BRect frame, TableListView* table);

	// Setters by column name; a name the table does not have changes nothing.
	void SetString(const char* columnName, const char* value);
	void SetInt32(const char* columnName, const int32& value);
	void SetFloat(const char* columnName, const float& value);
	void SetDate(const char* columnName, const LibDate& date, const LibLocaleDate& locale);
	void SetBool(const char* columnName, const bool& value);
	using TableCells::SetBool;
	using TableCells::SetDate;
	using TableCells::SetFloat;
	using TableCells::SetInt32;
	using TableCells::SetString;

	TableCell* FindCell(const char* columnName) const;
	/// ColumnWidthChanged(index, width - 5, table font).
	int32 UpdateColumnWidth(const int32& index, const float& width);
	/// The rectangle of the cell of the column with that creation index
	/// (hidden or squeezed out: an invalid rectangle).
	BRect ItemColumnFrame(const int32& index, TableListView* table);
	/// The cell's shift by the outline indentation (0 unless pushed by the expander).
	float ExpanderShift(const int32& index, TableListView* table);

	void SetOutlineLevel(const uint32& level);
	void SetSelectable(const bool& selectable) { fSelectable = selectable; }
	void SetSuperItem(const bool& superItem) { fSuperItem = superItem; }
	void SetFontColor(const rgb_color& color) { fFontColor = color; }
	void SetUserData(void* data, const bool& keep);
	void MakeEditable(const bool& editable);
	void SetTable(TableListView* table) { fTable = table; }

	int32 UniqueId() const { return fUniqueId; }
	void SetUniqueId(const int32& uid) { fUniqueId = uid; }
	bool IsSuperItem() const { return fSuperItem; }
	bool IsEditable() const { return fEditable; }
	bool IsSelectable() const { return fSelectable; }
	float MinHeight() const { return fMinHeight; }
	rgb_color FontColor() const { return fFontColor; }
	BRect LatchRect() const { return fLatchRect; }
	BRect ExpanderCellRect() const { return fExpanderRect; }
	TableListView* Table() const { return fTable; }
	void* UserData() const { return fUserData; }

	/// Full-list position hint kept by the table (checked before use).
	int32 vn_fullHint;

private:
	void _ShortenLater(TableColumn* column);
	BRect _CellFrame(const int32& index, TableListView* table, BRect rowFrame, float limit);

	int32 fUniqueId;
	bool fSuperItem;
	bool fEditable;
	float fMinHeight;
	rgb_color fFontColor;
	BRect fLatchRect;
	BRect fExpanderRect;
	TableListView* fTable;
	bool fSelectable;
	void* fUserData;
	bool fKeepUserData;
};
