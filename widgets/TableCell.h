#pragma once

// TableCell: one typed value of a table row with its display text. The
// text is what the value looks like in full; the shown text is the text
// shortened to the column's width, which is what the row draws. A plain
// value object owned by its row (TableCells).

#include <GraphicsDefs.h>
#include <SupportDefs.h>

#include "LibString.h"

class BBitmap;
class BFont;
class LibDate;
class LibLocaleDate;

enum {
	CELL_EMPTY = 0,
	CELL_STRING = 1,
	CELL_FLOAT = 2,
	CELL_INT32 = 3,
	CELL_BOOL = 4,
	CELL_DATE = 5,
	CELL_BITMAP = 6,
};

class TableCell {
public:
	TableCell();
	TableCell(const TableCell& other);
	virtual ~TableCell();
	TableCell& operator=(const TableCell& other);
	/// Cells are never searched by value; any two compare unequal.
	bool operator==(const TableCell&) const { return false; }

	void SetString(const char* value, const char* format);
	void SetString(const LibString& value, const char* format);
	void SetInt32(const int32& value, const char* format);
	void SetFloat(const float& value, const char* format);
	/// Type and value only: a bool cell has no display text.
	void SetBool(const bool& value);
	void SetDate(const LibDate& date, const LibLocaleDate& locale);
	/// A bitmap of width x height pixels in space, filled from bits (may be NULL).
	void SetBitmap(const void* bits, const int& width, const int& height, color_space space);

	/// The stored string value ("" for other types).
	const char* FindString() const;
	int32 FindInt32() const;
	float FindFloat() const;
	bool FindBool() const;
	/// The stored day value of a date cell (0 otherwise).
	int32 FindDate() const;
	BBitmap* FindBitmap() const;

	/// Empties the value the way the type shows emptiness (0, "", false).
	void MakeEmpty();
	/// Back to an empty cell: no text, no value.
	void Clear();
	/// Shortens the shown text to width in font; the offset from which the
	/// shown text may have changed, or -1 when nothing changed.
	int32 SetWidth(const float& width, const BFont& font);

	/// Asks for the shortening to width to be done when the cell is next
	/// drawn (rows out of sight need not measure their texts).
	void SetPendingWidth(const float& width) { fPendingWidth = width; }
	bool IsWidthPending() const { return fPendingWidth >= 0; }
	float PendingWidth() const { return fPendingWidth; }
	/// The width the shown text was last shortened to (-1: never).
	float ShortenedWidth() const { return fShortenedWidth; }

	uint32 Type() const { return fType; }
	const char* Text() const { return static_cast<const char*>(fText); }
	const char* ShownText() const { return static_cast<const char*>(fShownText); }
	int32 CutPosition() const { return fCutPosition; }

private:
	void _SetType(uint32 type);
	void _DeleteValue();

	LibString fText;
	int32 fCutPosition;
	LibString fShownText;
	uint32 fType;
	float fPendingWidth;
	float fShortenedWidth;
	union {
		LibString* fString;
		float fFloat;
		int32 fInt32;
		uint8 fBool;
		int32 fDate;
		BBitmap* fBitmap;
	} fValue;
};
