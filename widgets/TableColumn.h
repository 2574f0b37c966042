#pragma once

// TableColumn: one column of a TableListView: its identity (name), header
// label or bitmap, width, behaviour flags, sort mode, the drawing of its
// cells and header button content, and its in-cell editor. The table owns
// its columns; a column belongs to at most one table, which gives it its
// creation index (the index of its cell in every row) and its extent.

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "LibEditEntry.h"
#include "LibString.h"

class BBitmap;
class BView;
class GColor;
class LibEditEntry;
class TableColumnLabelView;
class TableColumnLayout;
class TableListItem;
class TableListView;

enum TableSortMode {
	SORT_ASCENDING = 0,
	SORT_DESCENDING = 1,
	SORT_NONE = 2,
};

enum {
	COLUMN_SORTABLE = 0x1,
	COLUMN_NOT_MOVABLE = 0x2,
	COLUMN_FIXED_WIDTH = 0x4,
	COLUMN_PIN_LEFT = 0x8,
	COLUMN_PIN_RIGHT = 0x10,
	COLUMN_HIDDEN = 0x20,
	COLUMN_JOIN_NEXT = 0x40,
	COLUMN_LINK_NEXT = 0x80,
	COLUMN_EXPANDER = 0x100,
	COLUMN_FOLLOWS_EXPANDER = 0x200,
	COLUMN_TRUNCATE_LABEL = 0x400,
	COLUMN_ALWAYS_SHOWN = 0x800,
	COLUMN_READ_ONLY = 0x1000,
};

/// Copies src into dst (which holds strlen(src) + 3 bytes) shortened with
/// "..." until it is at most maxWidth wide in be_plain_font.
void GetTruncatedString(const char* src, char* dst, const float& maxWidth);

class TableColumn {
public:
	TableColumn(const char* name, const char* label, const float& width, const uint32& flags,
	    const float& minWidth, const int32& maxChars);
	/// A column still in a table leaves it first.
	virtual ~TableColumn();

	virtual void Archive(TableColumnLayout& layout);
	virtual void Restore(TableColumnLayout& layout);
	/// Draws the row's cell of this column into rect of view.
	virtual void DrawCell(BView* view, const BRect& rect, TableListItem* row);
	virtual int32 Type() const;
	virtual void SetWidth(const float& width);
	/// The rows' cells compared as strings: -1, 0 or 1.
	virtual int32 Compare(TableListItem* a, TableListItem* b);
	/// The in-cell editor, made on first use (existed reports whether it was
	/// there already); its text is emptied.
	virtual LibEditEntry* SetEditView(const BRect& rect, BView* view, const GColor& color,
	    bool& existed);
	/// Puts the row's cell text into the editor, all selected.
	virtual void SetEditValue(TableListItem* row, const bool& selectAll);
	/// Writes the editor's text into the row's cell; false without an editor.
	virtual bool GetEditValue(TableListItem* row);
	virtual void EditViewMouseDown();
	virtual void DrawColumnHeader(BView* view, BRect rect, bool showSortIndicator, float baseline);
	virtual void PrintToStream();

	void SetParent(TableListView* table);
	void SetFormat(const char* format);
	void SetCase(const FormattedCase& formattedCase);
	void SetFocus(const bool& focus);
	void SetColumnBegin(const float& begin) { fBegin = begin; }
	void SetColumnEnd(const float& end) { fEnd = end; }
	void SetPushedByExpander(const bool& pushed) { fPushedByExpander = pushed; }
	void SetShown(const bool& shown);
	void SetSortMode(const TableSortMode& mode, const bool& notify);
	/// A header bitmap (8-bit palette pixels) drawn instead of the label.
	void SetBitmap(const void* bits, const int& width, const int& height);
	/// Shortens the label for width; the header part to redraw, or an invalid rectangle.
	BRect TruncateText(const float& width);
	/// The table's header, or NULL.
	TableColumnLabelView* GetHeaderView() const;
	void SetLabel(const char* label);
	void SetString(TableListItem* row, const char* value);
	void SetFloat(TableListItem* row, const float& value);

	bool operator==(const char* name) const;
	bool operator==(const TableColumn& other) const;

	const char* Name() const { return static_cast<const char*>(fName); }
	const char* Label() const { return static_cast<const char*>(fLabel); }
	const char* Format() const { return static_cast<const char*>(fFormat); }
	/// The label as the header shows it (shortened with COLUMN_TRUNCATE_LABEL).
	const char* HeaderText() const;
	int32 Index() const { return fIndex; }
	void SetIndex(const int32& index) { fIndex = index; }
	TableListView* Parent() const { return fParent; }
	float Width() const { return fWidth; }
	float MinWidth() const { return fMinWidth; }
	float ColumnBegin() const { return fBegin; }
	float ColumnEnd() const { return fEnd; }
	uint32 Flags() const { return fFlags; }
	bool HasFlag(const uint32& flag) const { return (fFlags & flag) != 0; }
	bool IsShown() const { return (fFlags & COLUMN_HIDDEN) == 0; }
	bool IsPushedByExpander() const { return fPushedByExpander; }
	bool IsFocus() const { return fFocus; }
	TableSortMode SortMode() const { return fSortMode; }
	int32 MaxChars() const { return fMaxChars; }
	FormattedCase Case() const { return fCase; }
	LibEditEntry* EditView() const { return fEditView; }
	BRect LastHeaderRect() const { return fLastHeaderRect; }
	BBitmap* HeaderBitmap() const { return fHeaderBitmap; }

protected:
	LibString fName;
	LibString fLabel;
	BBitmap* fHeaderBitmap;
	LibString fFormat;
	LibEditEntry* fEditView;
	int32 fIndex;
	TableListView* fParent;
	char* fTruncatedLabel;
	bool fFocus;
	BRect fLastHeaderRect;
	float fWidth;
	float fMinWidth;
	float fBegin;
	float fEnd;
	uint32 fFlags;
	bool fPushedByExpander;
	TableSortMode fSortMode;
	int32 fMaxChars;
	FormattedCase fCase;

private:
	TableColumn(const TableColumn&) = delete;
	TableColumn& operator=(const TableColumn&) = delete;
};
