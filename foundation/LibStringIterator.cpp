/*
 * Walks through an inherited text field by field, keeping a read position beside it. Reset and the
 * assignments set that position, ReadPosition clamps it on use, and the GetNextField overloads cut
 * a piece from there and move past the separator. GetIndexField rewinds and repeats the
 * single-character overload.
 */
#include "LibStringIterator.h"

#include <cstdio>
#include <cstring>

LibStringIterator::LibStringIterator()
    : fPosition(0)
{
}

LibStringIterator::LibStringIterator(const char* text)
    : LibString(text)
    , fPosition(0)
{
}

LibStringIterator::LibStringIterator(const LibString& text)
    : LibString(text)
    , fPosition(0)
{
}

LibStringIterator::LibStringIterator(const int& size)
    : LibString(int32(size))
    , fPosition(0)
{
}

LibStringIterator::LibStringIterator(const LibStringIterator& other)
    : LibString(other)
    , fPosition(other.fPosition)
{
}

LibStringIterator& LibStringIterator::operator=(const LibStringIterator& other)
{
	if (&other != this) {
		LibString::operator=(other);
		fPosition = other.fPosition;
	}
	return *this;
}

LibStringIterator& LibStringIterator::operator=(const char* text)
{
	// A NULL text changes nothing, so the position stays too.
	if (text != NULL && text != Text()) {
		LibString::operator=(text);
		fPosition = 0;
	}
	return *this;
}

LibStringIterator& LibStringIterator::operator=(const LibString& text)
{
	if (&text != this) {
		LibString::operator=(text);
		fPosition = 0;
	}
	return *this;
}

void LibStringIterator::Reset(const int& position)
{
	fPosition = position;
}

int32 LibStringIterator::ReadPosition() const
{
	int32 length = Length();
	// Reset stores values unchecked and inherited edits can shorten the text, so the position is
	// clamped here, not where it is set.
	return fPosition < 0 ? 0 : (fPosition > length ? length : fPosition);
}

// With ',' the text "a,b" gives "a" (position 2), "b" (position 3), then false with an empty
// field. A trailing separator adds no last field: "a," gives only "a".
bool LibStringIterator::GetNextField(const char& separator, LibString& field)
{
	const char* text = Text();
	int32 length = Length();
	int32 start = ReadPosition();
	if (start >= length) {
		fPosition = length;
		field = "";
		return false;
	}
	int32 end = start;
	while (end < length && text[end] != separator)
		end++;
	// Copied through a temporary: field may be this very object.
	LibString piece = Extract(start, end - 1);
	fPosition = end < length ? end + 1 : length;
	field = piece;
	return true;
}

// Unlike the single-character overload, false still delivers the remaining text in field, and
// repeating the call delivers it again.
bool LibStringIterator::GetNextField(const char* separators, LibString& field)
{
	const char* text = Text();
	int32 length = Length();
	int32 start = ReadPosition();
	if (separators == NULL)
		separators = "";
	int32 end = start;
	while (end < length && strchr(separators, text[end]) == NULL)
		end++;
	LibString piece = Extract(start, end - 1);
	field = piece;
	if (end >= length) {
		// No separator: the rest is the field, and the position stays.
		return false;
	}
	fPosition = end + 1;
	return true;
}

// Index counts from 0: for "a,b,c", 1 gives "b" and leaves the position at 4. An index too high
// leaves field unchanged but the position at the end.
bool LibStringIterator::GetIndexField(const char& separator, const int32& index, LibString& field)
{
	if (index < 0)
		return false;
	fPosition = 0;
	LibString piece;
	for (int32 number = 0; GetNextField(separator, piece); number++) {
		if (number == index) {
			field = piece;
			return true;
		}
	}
	return false;
}

void LibStringIterator::PrintToStream() const
{
	LibString::PrintToStream();
	fprintf(stderr, "position %d\n", int(fPosition));
}
