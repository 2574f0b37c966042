/*
 * Holds the presentation values of one column and copies, compares, saves and restores them; a
 * copy carries every field, a message just the index.
 */
#include "TableColumnLayout.h"

#include <cstdio>

#include <Message.h>

TableColumnLayout::TableColumnLayout()
    : fIndex(0)
    , fSort(0)
    , fFocus(false)
    , fWidth(100.0f)
    , fFlags(0)
    , fShown(true)
{
}

TableColumnLayout::TableColumnLayout(const TableColumnLayout& other)
    : TableColumnLayout()
{
	*this = other;
}

TableColumnLayout::~TableColumnLayout() { }

TableColumnLayout&
TableColumnLayout::operator=(const TableColumnLayout& other)
{
	// The copy constructor relies on this too, so a new field needs a line here to survive either
	// kind of copy.
	fIndex = other.fIndex;
	fSort = other.fSort;
	fName = other.fName;
	fLabel = other.fLabel;
	fFormat = other.fFormat;
	fFocus = other.fFocus;
	fWidth = other.fWidth;
	fFlags = other.fFlags;
	fShown = other.fShown;
	return *this;
}

bool
TableColumnLayout::operator==(const TableColumnLayout& other) const
{
	return fName == other.fName;
}

void
TableColumnLayout::Save(BMessage& message) const
{
	// AddInt32 appends, so TableLayout::Save can put many columns into one message and their order
	// is kept.
	message.AddInt32("index", fIndex);
}

void
TableColumnLayout::Restore(const BMessage& message)
{
	int32 index;
	if (message.FindInt32("index", &index) == B_OK)
		fIndex = index;
}

void
TableColumnLayout::PrintToStream() const
{
	fprintf(stderr, "name (%s), width %.2f, focus %d, flags %d\n", static_cast<const char*>(fName), fWidth,
	    fFocus ? 1 : 0, int(fFlags));
}
