#pragma once

// A fixture for the table list family: the widget kit's recording window
// holding one table (flat or hierarchical) with a few columns, rows made
// from a small table of values, and helpers to press, move and release the
// mouse over the header as a person does (giving the mouse watcher time to
// see each step).

#include <functional>
#include <string>
#include <vector>

#include <OS.h>

#include "LibScrollView.h"
#include "TableColumn.h"
#include "TableColumnLabelView.h"
#include "TableListItem.h"
#include "TableListView.h"
#include "WidgetsFixture.h"

class TableTest : public WidgetsTest {
protected:
	void
	TearDown() override
	{
		if (fTable != nullptr && fWindow->Lock()) {
			fTable->MakeEmpty();
			fWindow->Unlock();
		}
		for (TableListItem* row : fRows)
			delete row;
		fRows.clear();
		WidgetsTest::TearDown();
	}

	/// Makes the table in the window (not shown yet).
	void
	MakeTable(bool hierarchical, uint32 dragging = 0, int32 options = 0)
	{
		fTable = new TableListView(BRect(10, 10, 370, 260), &fContainer, "table",
		    B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
		    B_SINGLE_SELECTION_LIST, hierarchical, true, true, false, B_FANCY_BORDER, 0, 0, true,
		    options);
		fTable->SetDraggingFlag(dragging);
		fWindow->AddChild(fContainer);
	}

	/// Adds a column and returns it.
	TableColumn*
	Column(const char* name, const char* label, float width, uint32 flags = COLUMN_SORTABLE,
	    float minWidth = 10)
	{
		TableColumn* column = new TableColumn(name, label, width, flags, minWidth, 40);
		EXPECT_TRUE(fTable->AddColumn(column));
		return column;
	}

	/// A row with texts for the first columns (by creation order), added at the end.
	TableListItem*
	Row(int32 uid, const std::vector<const char*>& texts, uint32 level = 0, bool super = false)
	{
		TableListItem* row = new TableListItem(uid, fTable, level, false, super, 0);
		for (size_t i = 0; i < texts.size(); i++)
			row->SetString(fTable->Columns()[i]->Name(), texts[i]);
		fRows.push_back(row);
		return row;
	}

	/// The first column's text of the shown rows, top to bottom.
	std::vector<std::string>
	Shown(int32 column = 0)
	{
		std::vector<std::string> out;
		for (int32 i = 0; i < fTable->CountItems(); i++) {
			TableCell* cell = fTable->TableItemAt(i)->CellAt(column);
			out.push_back(cell != nullptr ? cell->FindString() : "");
		}
		return out;
	}

	/// The column names in display order.
	std::vector<std::string>
	Order()
	{
		std::vector<std::string> out;
		for (TableColumn* column : fTable->DisplayColumns())
			out.push_back(column->Name());
		return out;
	}

	/// Lets the watcher (50 ms a reading) see the pointer where it is now.
	void
	LetWatcherSee()
	{
		bigtime_t until = system_time() + 130000;
		vn_test::WaitUntil([until] { return system_time() >= until; }, 1000000);
		vn_test::WaitForIdle();
	}

	/// Clicks the header at a point (header coordinates).
	void
	HeaderClick(BPoint at, uint32 modifiers = 0)
	{
		ASSERT_TRUE(vn_test::Click(fWindow, nullptr, HeaderPoint(at), 1, modifiers));
		LetWatcherSee();
	}

	/// Presses on the header at from, drags in steps to to and releases there.
	void
	HeaderDrag(BPoint from, BPoint to, uint32 modifiers = 0)
	{
		ASSERT_TRUE(vn_test::Drag(fWindow, nullptr, HeaderPoint(from), HeaderPoint(to), 8, modifiers));
		LetWatcherSee();
	}

	/// A point of the header in the window's coordinates.
	BPoint
	HeaderPoint(BPoint p)
	{
		BPoint out = p;
		if (fWindow->Lock()) {
			out = fTable->HeaderView()->ConvertToScreen(p);
			out = fWindow->ConvertFromScreen(out);
			fWindow->Unlock();
		}
		return out;
	}

	/// The centre of the cell of a shown row and a column, in the table's coordinates.
	BPoint
	CellPoint(int32 row, const char* column)
	{
		BPoint p;
		if (fWindow->Lock()) {
			TableColumn* c = fTable->ColumnAt(column);
			BRect frame = fTable->ItemFrame(row);
			p = BPoint((c->ColumnBegin() + c->ColumnEnd()) / 2, (frame.top + frame.bottom) / 2);
			fWindow->Unlock();
		}
		return p;
	}

	TableListView* fTable = nullptr;
	LibScrollView* fContainer = nullptr;
	std::vector<TableListItem*> fRows;
};
