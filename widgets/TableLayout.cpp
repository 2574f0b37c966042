/*
 * Keeps a named list of column layouts with a uid and two colours, and converts the name and
 * positions to and from a message. Loops use the list's own First and Next cursor, so they must
 * not be nested on one layout.
 */
#include "TableLayout.h"

#include <cstdio>

#include <Message.h>

#include "GColor.h"

TableLayout::TableLayout()
{
	Init();
}

TableLayout::TableLayout(const char* name)
    : fName(name)
{
	Init();
}

TableLayout::TableLayout(const TableLayout& other)
    : LinkList<TableColumnLayout>()
{
	Init();
	*this = other;
}

TableLayout::~TableLayout() { }

TableLayout&
TableLayout::operator=(const TableLayout& other)
{
	fName = other.fName;
	fUid = other.fUid;
	fSelectColor = other.fSelectColor;
	fHorzGridColor = other.fHorzGridColor;
	return *this;
}

bool
TableLayout::operator==(const TableLayout& other) const
{
	return fName.Compare(static_cast<const char*>(other.fName)) == 0;
}

void
TableLayout::Init()
{
	fUid = 0;
	fSelectColor = GColor(grey_color).Pack();
	fHorzGridColor = GColor(grey_color).Pack();
}

void
TableLayout::Save(BMessage& message)
{
	BMessage layout;
	// Each column adds to the same "index" field, so columns at 2, 0 and 1 are stored as 2, 0, 1.
	for (TableColumnLayout* column = First(); column != NULL; column = Next())
		column->Save(layout);
	layout.AddString("context", static_cast<const char*>(fName));
	message.AddMessage("layout", &layout);
}

void
TableLayout::Restore(const BMessage& message)
{
	const char* name = NULL;
	if (message.FindString("context", &name) == B_OK && name != NULL)
		fName = name;
	int32 value;
	for (int32 i = 0; message.FindInt32("index", i, &value) == B_OK; i++) {
		TableColumnLayout* column = new TableColumnLayout;
		// The other fields keep their defaults, such as width 100. Nothing is cleared before the
		// loop, so columns already held stay.
		column->SetIndex(value);
		Insert(column);
	}
}

void
TableLayout::PrintToStream(const int& depth)
{
	fprintf(stderr, "TableLayout (%s) uid %d\n", static_cast<const char*>(fName), int(fUid));
	if (depth < 1)
		return;
	for (TableColumnLayout* column = First(); column != NULL; column = Next())
		column->PrintToStream();
}
