/*
 * Stores one value in a union whose live member is told by fType, and keeps two texts beside it. A
 * setter switches the type when needed, stores the value and, for strings, numbers and dates,
 * builds the full text and copies it to the shown text. SetWidth later shortens the shown text
 * from the full one. Strings and bitmaps are heap objects owned by the cell, so fType and the
 * union must change together.
 */
#include "TableCell.h"

#include <cstring>

#include <Bitmap.h>
#include <Font.h>

#include "LibDate.h"
#include "LibLocaleDate.h"

namespace {

// The formats come from the program's own column definitions and setters,
// never from user input; "%ld" of the classic API is a 32-bit value here.
LibString
FormatNumber(const char* format, bool isFloat, double value)
{
	LibString out;
	LibString fmt(format != NULL ? format : "");
	fmt.ReplaceAll("%ld", "%d");
	fmt.ReplaceAll("%lu", "%u");
	fmt.ReplaceAll("%lx", "%x");
	// Longer results are cut to 127 characters and the terminator.
	char buffer[128];
	// A double holds every int32 exactly, so integers pass through value without loss.
	if (isFloat)
		snprintf(buffer, sizeof(buffer), static_cast<const char*>(fmt), value);
	else
		snprintf(buffer, sizeof(buffer), static_cast<const char*>(fmt), int32(value));
	out = buffer;
	return out;
}

// Puts value in place of the first "%s" and turns "%%" into "%": "%s of 100%%" with "5" gives "5
// of 100%". Other characters are copied as they are, and a null format acts like "%s".
LibString
FormatText(const char* format, const char* value)
{
	LibString out;
	if (format == NULL || strcmp(format, "%s") == 0) {
		out = value;
		return out;
	}
	// Only one %s is honoured; any other conversion would read arguments
	// that are not there.
	LibString fmt(format);
	int32 at = fmt.Index("%s");
	LibString result;
	for (const char* p = format; *p != '\0'; p++) {
		if (p - format == at) {
			result += value;
			p++;
			continue;
		}
		if (*p == '%' && p[1] == '%') {
			result += '%';
			p++;
			continue;
		}
		result += *p;
	}
	return result;
}

} // namespace

TableCell::TableCell()
    : fCutPosition(-1)
    , fType(CELL_EMPTY)
    , fPendingWidth(-1)
    , fShortenedWidth(-1)
{
	fValue.fString = NULL;
}

// The default constructor runs first because the assignment frees the old value by fType, which
// must be set by then.
TableCell::TableCell(const TableCell& other)
    : TableCell()
{
	*this = other;
}

TableCell::~TableCell()
{
	_DeleteValue();
}

TableCell&
TableCell::operator=(const TableCell& other)
{
	// Without this check the value would be freed before it is copied from.
	if (&other == this)
		return *this;
	_DeleteValue();
	fType = other.fType;
	fText = other.fText;
	fShownText = other.fShownText;
	fCutPosition = other.fCutPosition;
	fPendingWidth = other.fPendingWidth;
	fShortenedWidth = other.fShortenedWidth;
	// Strings and bitmaps are duplicated so that no two cells free the same object; the other
	// types are copied with the union.
	switch (fType) {
		case CELL_STRING:
			fValue.fString = new LibString(*other.fValue.fString);
			break;
		case CELL_BITMAP:
			fValue.fBitmap = other.fValue.fBitmap != NULL ? new BBitmap(other.fValue.fBitmap) : NULL;
			break;
		default:
			fValue = other.fValue;
			break;
	}
	return *this;
}

// Frees by the current fType, so it must run before the type changes. The pointer is nulled
// afterwards, which makes a second call harmless.
void
TableCell::_DeleteValue()
{
	if (fType == CELL_STRING)
		delete fValue.fString;
	else if (fType == CELL_BITMAP)
		delete fValue.fBitmap;
	fValue.fString = NULL;
}

void
TableCell::_SetType(uint32 type)
{
	// A change of type drops the old value and text; the shown text stays
	// until the next shortening replaces it.
	_DeleteValue();
	fText = "";
	fType = type;
	// A string cell has a LibString from the start; SetString, FindString and the assignment
	// dereference it without a null check.
	if (type == CELL_STRING)
		fValue.fString = new LibString;
}

void
TableCell::SetString(const char* value, const char* format)
{
	if (fType != CELL_STRING)
		_SetType(CELL_STRING);
	*fValue.fString = value != NULL ? value : "";
	fText = FormatText(format, static_cast<const char*>(*fValue.fString));
	// The shown text is the full text again until SetWidth next shortens it.
	fShownText = fText;
}

void
TableCell::SetString(const LibString& value, const char* format)
{
	SetString(static_cast<const char*>(value), format);
}

void
TableCell::SetInt32(const int32& value, const char* format)
{
	if (fType != CELL_INT32)
		_SetType(CELL_INT32);
	fValue.fInt32 = value;
	fText = FormatNumber(format, false, value);
	fShownText = fText;
}

void
TableCell::SetFloat(const float& value, const char* format)
{
	if (fType != CELL_FLOAT)
		_SetType(CELL_FLOAT);
	fValue.fFloat = value;
	fText = FormatNumber(format, true, value);
	fShownText = fText;
}

void
TableCell::SetBool(const bool& value)
{
	if (fType != CELL_BOOL)
		_SetType(CELL_BOOL);
	fValue.fBool = value ? 1 : 0;
}

void
TableCell::SetDate(const LibDate& date, const LibLocaleDate& locale)
{
	if (fType != CELL_DATE)
		_SetType(CELL_DATE);
	// Only the day number is kept; the text is formatted once, with the locale given here.
	fValue.fDate = date.GetDayNumber();
	fText = locale.Format(date);
	fShownText = fText;
}

void
TableCell::SetBitmap(const void* bits, const int& width, const int& height, color_space space)
{
	// Called even for a bitmap cell, so that the old bitmap is freed. A width or height of 0 or
	// less then leaves a bitmap cell with a null bitmap.
	_SetType(CELL_BITMAP);
	if (width <= 0 || height <= 0)
		return;
	// BRect edges are inclusive: 16 pixels run from 0 to 15.
	fValue.fBitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), space);
	if (bits != NULL)
		fValue.fBitmap->SetBits(bits, fValue.fBitmap->BitsLength(), 0, space);
}

const char*
TableCell::FindString() const
{
	return fType == CELL_STRING ? static_cast<const char*>(*fValue.fString) : "";
}

int32
TableCell::FindInt32() const
{
	return fType == CELL_INT32 ? fValue.fInt32 : 0;
}

float
TableCell::FindFloat() const
{
	return fType == CELL_FLOAT ? fValue.fFloat : 0;
}

bool
TableCell::FindBool() const
{
	return fType == CELL_BOOL ? fValue.fBool != 0 : false;
}

int32
TableCell::FindDate() const
{
	return fType == CELL_DATE ? fValue.fDate : 0;
}

// The cell keeps ownership; the pointer is dead after the next SetBitmap, change of type, Clear or
// assignment.
BBitmap*
TableCell::FindBitmap() const
{
	return fType == CELL_BITMAP ? fValue.fBitmap : NULL;
}

void
TableCell::MakeEmpty()
{
	fShownText = "";
	switch (fType) {
		case CELL_STRING:
			SetString("", "%s");
			break;
		case CELL_FLOAT:
			SetFloat(0, "%f");
			break;
		case CELL_INT32:
			SetInt32(0, "%ld");
			break;
		case CELL_BOOL:
			SetBool(false);
			break;
		default:
			break;
	}
}

void
TableCell::Clear()
{
	_DeleteValue();
	fText = "";
	// Set after _DeleteValue, which needs the old type to free the right member.
	fType = CELL_EMPTY;
}

int32
TableCell::SetWidth(const float& width, const BFont& font)
{
	fPendingWidth = -1;
	fShortenedWidth = width;
	if (fType == CELL_BITMAP || fText.Length() == 0)
		return -1;
	// Starts from the full text each time, so a wider column gets back what a narrower one cut
	// off.
	fShownText = fText;
	BRect kept(0, 0, -1, -1);
	int32 dropped = fShownText.Truncate(font, int(width), kept);
	int32 old = fCutPosition;
	// Nothing was cut now, so the text differs only from the old cut on, or not at all when old is
	// -1.
	if (dropped <= 0 || kept.right < 0) {
		fCutPosition = -1;
		return old;
	}
	fCutPosition = int32(kept.right);
	if (old < 0)
		return fCutPosition;
	// The earlier cut is where the two shown texts may part: cuts at 40 and then 25, or at 25 and
	// then 40, both give 25.
	return old < fCutPosition ? old : fCutPosition;
}
