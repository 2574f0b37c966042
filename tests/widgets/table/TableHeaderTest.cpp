// The column header used with the mouse: sorting by clicking, resizing by
// the edge, moving columns and linked groups with snapping, hiding by
// dragging out, and the columns menu.

#include <gtest/gtest.h>

#include "AddOnMenuProxy.h"
#include "TableFixture.h"

class TableHeaderTest : public TableTest {
protected:
	// Three columns a, b, c of 80 pixels: a spans 0-80, b 81-161, c 162-242.
	void
	SetUpColumns(uint32 aFlags = COLUMN_SORTABLE, uint32 bFlags = COLUMN_SORTABLE,
	    uint32 cFlags = COLUMN_SORTABLE)
	{
		MakeTable(false);
		Column("a", "Alpha", 80, aFlags);
		Column("b", "Bravo", 80, bFlags);
		Column("c", "Charlie", 80, cFlags);
		fTable->AddItem(Row(1, { "2", "x", "q" }));
		fTable->AddItem(Row(2, { "1", "y", "q" }));
		fTable->AddItem(Row(3, { "3", "x", "p" }));
		ShowWindow();
	}
	float
	Mid(const char* name)
	{
		TableColumn* c = fTable->ColumnAt(name);
		return (c->ColumnBegin() + c->ColumnEnd()) / 2;
	}
};

TEST_F(TableHeaderTest, ClicksSortAndShiftClicksAddAKey)
{
	SetUpColumns();
	HeaderClick(BPoint(Mid("a"), 6));
	EXPECT_EQ(Shown(), (std::vector<std::string> { "1", "2", "3" }));
	EXPECT_EQ(fTable->FocusColumn(), fTable->ColumnAt("a"));
	HeaderClick(BPoint(Mid("a"), 6));
	EXPECT_EQ(Shown(), (std::vector<std::string> { "3", "2", "1" }));
	Screenshot(fWindow, "table-sorted-descending");

	// Shift adds b as the second key: a stays first.
	HeaderClick(BPoint(Mid("b"), 6), B_SHIFT_KEY);
	int32 keys[3];
	TableSortMode modes[3];
	ASSERT_EQ(fTable->Sorting(keys, modes), 2);
	EXPECT_EQ(keys[0], 0);
	EXPECT_EQ(keys[1], 1);
	// A Shift-click leaves the focus where it was.
	EXPECT_EQ(fTable->FocusColumn(), fTable->ColumnAt("a"));

	// The third plain click on the primary key unsorts it.
	HeaderClick(BPoint(Mid("a"), 6));
	EXPECT_FALSE(fTable->IsSortKey(fTable->ColumnAt("a")));
	// A plain click on c makes it the only key.
	HeaderClick(BPoint(Mid("c"), 6));
	ASSERT_EQ(fTable->Sorting(keys, modes), 1);
	EXPECT_EQ(keys[0], 2);
	EXPECT_EQ(Shown(2), (std::vector<std::string> { "p", "q", "q" }));
}

TEST_F(TableHeaderTest, EdgesResizeTheLeftColumnDownToItsMinimum)
{
	SetUpColumns();
	TableColumn* a = fTable->ColumnAt("a");
	// Exactly on the boundary of a and b (a ends at 80, b begins at 81).
	HeaderDrag(BPoint(81, 6), BPoint(120, 6));
	EXPECT_EQ(a->Width(), 119);
	EXPECT_EQ(fTable->ColumnAt("b")->ColumnBegin(), 120);
	HeaderDrag(BPoint(a->ColumnEnd(), 6), BPoint(-8, 6));
	EXPECT_EQ(a->Width(), a->MinWidth());
	// The left edge of the first column resizes nothing and sorts nothing.
	HeaderDrag(BPoint(0, 6), BPoint(30, 6));
	EXPECT_EQ(a->Width(), a->MinWidth());
	EXPECT_FALSE(fTable->IsSortKey(a));
}

TEST_F(TableHeaderTest, DraggingMovesColumnsWithSnapping)
{
	SetUpColumns();
	// Over b's threshold (b's end minus a's width) a moves after b.
	HeaderDrag(BPoint(40, 6), BPoint(95, 6));
	EXPECT_EQ(Order(), (std::vector<std::string> { "b", "a", "c" }));
	EXPECT_FALSE(fTable->IsSortKey(fTable->ColumnAt("a")));
	// A long way left takes c past both.
	HeaderDrag(BPoint(Mid("c"), 6), BPoint(5, 6));
	EXPECT_EQ(Order(), (std::vector<std::string> { "c", "b", "a" }));
	Screenshot(fWindow, "table-moved");
}

TEST_F(TableHeaderTest, GroupsAndPinsDecideWhatMayMove)
{
	struct Case {
		const char* what;
		uint32 a, b, c;
		const char* drag;
		float to;
		std::vector<std::string> order;
		bool sorted;
	} cases[] = {
		{ "linked a+b move as one", COLUMN_LINK_NEXT, 0, 0, "a", 240, { "c", "a", "b" }, false },
		{ "a group with a fixed column stays", COLUMN_LINK_NEXT | COLUMN_SORTABLE,
		    COLUMN_NOT_MOVABLE, 0, "a", 240, { "a", "b", "c" }, false },
		{ "pinned left does not swap with b", COLUMN_PIN_LEFT, 0, 0, "a", 240,
		    { "a", "b", "c" }, false },
		{ "b cannot pass a pinned left a", COLUMN_PIN_LEFT, 0, 0, "b", 2, { "a", "b", "c" },
		    false },
		{ "two pinned left swap", COLUMN_PIN_LEFT, COLUMN_PIN_LEFT, 0, "a", 150,
		    { "b", "a", "c" }, false },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		SetUpColumns(test.a, test.b, test.c);
		float from = Mid(test.drag);
		HeaderDrag(BPoint(from, 6), BPoint(test.to, 6));
		EXPECT_EQ(Order(), test.order);
		fTable->MakeEmpty();
		fContainer->RemoveSelf();
		delete fContainer;
		fTable = nullptr;
	}
}

TEST_F(TableHeaderTest, AFixedGroupStillSortsOnAClick)
{
	SetUpColumns(COLUMN_SORTABLE | COLUMN_NOT_MOVABLE);
	HeaderClick(BPoint(Mid("a"), 6));
	EXPECT_TRUE(fTable->IsSortKey(fTable->ColumnAt("a")));
}

TEST_F(TableHeaderTest, DraggedOutColumnsHideAndTheMenuBringsThemBack)
{
	SetUpColumns(COLUMN_SORTABLE | COLUMN_ALWAYS_SHOWN);
	TableColumn* b = fTable->ColumnAt("b");
	b->SetString(fRows[0], "kept");
	HeaderDrag(BPoint(Mid("b"), 6), BPoint(Mid("b") + 8, 120));
	EXPECT_FALSE(b->IsShown());
	EXPECT_EQ(fTable->ColumnAt("c")->ColumnBegin(), 81);
	// A column that is always shown stays.
	HeaderDrag(BPoint(Mid("a"), 6), BPoint(Mid("a") + 8, 120));
	EXPECT_TRUE(fTable->ColumnAt("a")->IsShown());

	// The columns menu shows it again, cells intact.
	vn_test::AnswerNextPopUp({ "Bravo" });
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(7, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(b->IsShown());
	EXPECT_STREQ(fRows[0]->CellAt(b->Index())->FindString(), "kept");
	// Choosing it again hides it.
	vn_test::AnswerNextPopUp({ "Bravo" });
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(7, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(b->IsShown());
}
