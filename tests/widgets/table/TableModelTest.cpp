// Columns, cells and rows of the table list, its column bookkeeping,
// sorting and the outline of a hierarchical table.

#include <gtest/gtest.h>

#include <cstring>

#include <Font.h>

#include "LibDate.h"
#include "LibLocaleDate.h"
#include "LibStringList.h"
#include "TableCell.h"
#include "TableFixture.h"

// Calls the table, its columns and its cells directly, without mouse input, and reads the outcome
// back. Columns have a fixed index, given as they are added, and a separate display position; Row
// fills cells by index, while Order lists the names as displayed. Shown reads the text of one
// column from the visible rows, which is how sorting and expanding are checked. fRows keeps the
// rows in the order they were made, so a row can be examined after sorting has moved it. Tests
// that select or edit hold the window's lock meanwhile.
TEST_F(TableTest, ColumnsTakeTheirMinimumsAndExpanderFlags)
{
	TableColumn narrow("n", "N", 2, 0, 0, 10);
	// Width 2 and minimum 0 were asked for; the minimum is raised to 4 and the width follows it.
	EXPECT_EQ(narrow.MinWidth(), 4);
	EXPECT_EQ(narrow.Width(), 4);

	TableColumn latch("l", "", 80, COLUMN_EXPANDER | COLUMN_SORTABLE | COLUMN_TRUNCATE_LABEL
	        | COLUMN_PIN_LEFT, 30, 0);
	// An expander column rewrites its flags: sorting and label truncation are dropped, three
	// others are added, and the pin is kept. The width of 80 and minimum of 30 asked for both
	// become 15.
	EXPECT_FALSE(latch.HasFlag(COLUMN_SORTABLE));
	EXPECT_FALSE(latch.HasFlag(COLUMN_TRUNCATE_LABEL));
	EXPECT_TRUE(latch.HasFlag(COLUMN_PIN_LEFT));
	EXPECT_TRUE(latch.HasFlag(COLUMN_FIXED_WIDTH));
	EXPECT_TRUE(latch.HasFlag(COLUMN_READ_ONLY));
	EXPECT_TRUE(latch.HasFlag(COLUMN_JOIN_NEXT));
	EXPECT_EQ(latch.Width(), 15);
	EXPECT_EQ(latch.MinWidth(), 15);
}

TEST_F(TableTest, TruncatedStringsEndInDotsWithoutSpacesBeforeThem)
{
	const char* text = "Install folder name";
	char out[64];
	GetTruncatedString(text, out, 1000);
	EXPECT_STREQ(out, text);

	float full = be_plain_font->StringWidth(text);
	// Starts one pixel short of the full text, so every pass has to cut, and narrows by 7 pixels
	// at a time.
	for (float width = full - 1; width > 0; width -= 7) {
		GetTruncatedString(text, out, width);
		size_t n = strlen(out);
		ASSERT_GE(n, 1u) << width;
		// Below the width of "I.." the result may be wider than asked, because something is still
		// shown in the narrowest column.
		EXPECT_LE(be_plain_font->StringWidth(out), std::max(width, be_plain_font->StringWidth("I..")))
		    << out;
		const char* dots = strstr(out, ".");
		// The text has no dot of its own, so the first one found starts the ellipsis. The second
		// check keeps dots[-1] inside the buffer.
		if (dots != nullptr && dots > out) {
			EXPECT_NE(dots[-1], ' ') << "'" << out << "' at " << width;
		}
		// What stands before the dots must be an unchanged beginning of the text; without dots the
		// whole result must be.
		EXPECT_EQ(strncmp(out, text, dots != nullptr ? size_t(dots - out) : n), 0) << out;
	}
	// The limit is inclusive: a result exactly as wide as the space is kept whole.
	GetTruncatedString(text, out, be_plain_font->StringWidth("Install fol..."));
	EXPECT_STREQ(out, "Install fol...");
	GetTruncatedString(text, out, be_plain_font->StringWidth("Install..."));
	EXPECT_STREQ(out, "Install...");
}

TEST_F(TableTest, CellsKeepTypedValuesAndReportWhereTheyWereCut)
{
	TableCell cell;
	cell.SetInt32(-2147483647, "%ld items");
	EXPECT_STREQ(cell.Text(), "-2147483647 items");
	EXPECT_EQ(cell.FindInt32(), -2147483647);
	// Reading a cell as another type converts nothing: it gives an empty string or 0.
	EXPECT_STREQ(cell.FindString(), "");
	EXPECT_EQ(cell.FindFloat(), 0);

	cell.SetString("abc", "[%s]");
	EXPECT_STREQ(cell.Text(), "[abc]");
	EXPECT_STREQ(cell.FindString(), "abc");
	EXPECT_EQ(cell.FindInt32(), 0);
	// A format with more conversions than values never reads past them.
	cell.SetString("x", "%s %d %s %n");
	// The stored value is kept apart from the formatted text, so it survives an unsuitable format.
	EXPECT_STREQ(cell.FindString(), "x");

	cell.SetFloat(2.5f, "%f");
	cell.MakeEmpty();
	// MakeEmpty resets the value but keeps type and format, so 0 still prints through "%f". Clear
	// below drops the type as well.
	EXPECT_STREQ(cell.Text(), "0.000000");
	cell.SetBool(true);
	EXPECT_TRUE(cell.FindBool());
	cell.Clear();
	EXPECT_EQ(cell.Type(), uint32(CELL_EMPTY));

	BFont font(be_plain_font);
	cell.SetString("a rather long text for a narrow column", "%s");
	// Returns the position at which the text was cut. Only ShownText is shortened; Text stays
	// whole.
	int32 cut = cell.SetWidth(60, font);
	EXPECT_GT(cut, 0);
	EXPECT_NE(strcmp(cell.ShownText(), cell.Text()), 0);
	// Wide enough again: the old cut position once, then -1.
	EXPECT_EQ(cell.SetWidth(1000, font), cut);
	EXPECT_STREQ(cell.ShownText(), cell.Text());
	EXPECT_EQ(cell.SetWidth(1000, font), -1);

	LibLocaleDate locale;
	LibDate date(25, 12, 2001);
	cell.SetDate(date, locale);
	// The cell holds the date as a day number; the locale is used for its text only.
	EXPECT_EQ(cell.FindDate(), date.GetDayNumber());
	EXPECT_STREQ(cell.Text(), static_cast<const char*>(locale.Format(date)));
}

TEST_F(TableTest, AddColumnRefusesWhatCannotBeAdded)
{
	MakeTable(false);
	TableColumn* name = Column("name", "Name", 100);
	// The column is already in the table, so adding it a second time is refused.
	EXPECT_FALSE(fTable->AddColumn(name));
	TableColumn* latch = new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0);
	// An expander column needs a hierarchical table, and this one was made with false. A refused
	// column still belongs to the caller, hence the delete.
	EXPECT_FALSE(fTable->AddColumn(latch));
	delete latch;
	EXPECT_EQ(fTable->CountColumns(), 1);

	// A removed column is the caller's again and may join another table.
	EXPECT_TRUE(fTable->RemoveColumn(name));
	EXPECT_EQ(name->Parent(), nullptr);
	EXPECT_FALSE(fTable->RemoveColumn(name));
	EXPECT_TRUE(fTable->AddColumn(name));
}

TEST_F(TableTest, OnlyOneExpanderInAHierarchicalTable)
{
	MakeTable(true);
	TableColumn* first = new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0);
	EXPECT_TRUE(fTable->AddColumn(first));
	EXPECT_EQ(fTable->ExpanderColumn(), first->Index());
	TableColumn* second = new TableColumn("latch2", "", 15, COLUMN_EXPANDER, 15, 0);
	// The first expander keeps its place; the refused one is again the caller's to delete.
	EXPECT_FALSE(fTable->AddColumn(second));
	delete second;
}

TEST_F(TableTest, DisplayOrderRejectsRepeatsAndLaysColumnsOut)
{
	MakeTable(false);
	Column("a", "A", 50);
	Column("b", "B", 60);
	Column("c", "C", 70);
	int32 repeated[] = { 0, 0, 2 };
	EXPECT_FALSE(fTable->SetDisplayOrder(repeated));
	int32 outside[] = { 0, 1, 7 };
	EXPECT_FALSE(fTable->SetDisplayOrder(outside));
	// Both refusals leave the order as it was; nothing is applied halfway.
	EXPECT_EQ(Order(), (std::vector<std::string> { "a", "b", "c" }));
	int32 order[] = { 2, 0, 1 };
	EXPECT_TRUE(fTable->SetDisplayOrder(order));
	EXPECT_EQ(Order(), (std::vector<std::string> { "c", "a", "b" }));
	// The array is newly allocated and the caller must release it with delete[].
	int32* back = fTable->DisplayOrder();
	EXPECT_EQ(back[0], 2);
	EXPECT_EQ(back[2], 1);
	delete[] back;
	// Extents run from 0 in display order; a hidden column takes no room.
	EXPECT_EQ(fTable->ColumnAt("c")->ColumnBegin(), 0);
	// c is 70 wide and spans 0 to 70, so the next column begins at 71. With a hidden, b takes that
	// same place.
	EXPECT_EQ(fTable->ColumnAt("a")->ColumnBegin(), 71);
	fTable->ExtractColumn("A", true);
	EXPECT_EQ(fTable->ColumnAt("b")->ColumnBegin(), 71);

	LibStringList names;
	EXPECT_EQ(fTable->GetColumnNames("", names), 3);
	EXPECT_EQ(names.Size(), 3);
	EXPECT_EQ(fTable->IndexOfColumn("nothing"), -1);
	EXPECT_EQ(fTable->GetCell(5, "a"), nullptr);
}

TEST_F(TableTest, ColumnsAddedLaterGiveOldRowsEmptyCells)
{
	MakeTable(false);
	Column("name", "Name", 80);
	fTable->AddItem(Row(1, { "b" }));
	fTable->AddItem(Row(2, { "a" }));
	TableColumn* late = Column("late", "Late", 80);
	// Adding a column does not touch rows already there: their cell for it is null until something
	// needs it.
	EXPECT_EQ(fRows[0]->CellAt(late->Index()), nullptr);
	ShowWindow();
	// Sorting, drawing and editing the new column reach no missing cell.
	EXPECT_TRUE(fTable->SetSortKey(late->Index()));
	EXPECT_TRUE(fTable->AddSortKey(0));
	// Neither row has a value in the new column, so they tie on the first key and the name
	// decides.
	EXPECT_EQ(Shown(), (std::vector<std::string> { "a", "b" }));
	fTable->Invalidate();
	// Drawing happens in the window's own thread; waiting makes sure the rows were drawn with
	// their cells missing.
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	fTable->Select(0);
	EXPECT_TRUE(fTable->EditCell("late", fTable->TableItemAt(0)));
	fTable->ClearCurrentEdit(false);
	fWindow->Unlock();
	// After sorting, row 0 is "a", which was made second, so the edited row is fRows[1]. Its
	// missing cell exists now and is empty.
	ASSERT_NE(fRows[1]->CellAt(late->Index()), nullptr);
	EXPECT_STREQ(fRows[1]->CellAt(late->Index())->FindString(), "");
}

TEST_F(TableTest, SortsOnOneAndTwoKeysAndKeepsTheSelection)
{
	MakeTable(false);
	Column("name", "Name", 80);
	Column("kind", "Kind", 80);
	TableColumn* fixed = Column("fixed", "Fixed", 80, 0);
	struct {
		int32 uid;
		const char* name;
		const char* kind;
	} rows[] = { { 1, "delta", "b" }, { 2, "alpha", "b" }, { 3, "charlie", "a" },
		{ 4, "bravo", "a" } };
	for (auto& r : rows)
		fTable->AddItem(Row(r.uid, { r.name, r.kind }));
	ShowWindow();
	ASSERT_TRUE(fWindow->Lock());
	fTable->Select(fTable->IndexOfUid(3));

	// The column was made with flags 0, without COLUMN_SORTABLE, so it cannot become a key.
	EXPECT_FALSE(fTable->SetSortKey(fixed->Index()));
	EXPECT_TRUE(fTable->SetSortKey(0));
	EXPECT_EQ(Shown(), (std::vector<std::string> { "alpha", "bravo", "charlie", "delta" }));
	EXPECT_TRUE(fTable->AddSortKey(1));
	fTable->SetSortMode(1, SORT_ASCENDING);
	// Kind first, then name.
	int32 keys[] = { 1, 0 };
	TableSortMode modes[] = { SORT_ASCENDING, SORT_DESCENDING };
	fTable->SetSorting(2, keys, modes);
	// Kind ascending puts the two "a" rows first; within each kind the names descend: charlie,
	// bravo, then delta, alpha.
	EXPECT_EQ(Shown(), (std::vector<std::string> { "charlie", "bravo", "delta", "alpha" }));
	// The selection follows the row, not the position: charlie moved from 2 to 0 and is still
	// selected.
	EXPECT_EQ(fTable->CurrentSelectionUid(), 3);

	int32 got[3];
	TableSortMode gotModes[3];
	EXPECT_EQ(fTable->Sorting(got, gotModes), 2);
	EXPECT_EQ(got[0], 1);
	EXPECT_EQ(gotModes[1], SORT_DESCENDING);

	// Reversing three times: descending, unsorted (no longer a key), ascending.
	fTable->ReverseSortMode(1);
	EXPECT_EQ(fTable->ColumnAt(1)->SortMode(), SORT_DESCENDING);
	fTable->ReverseSortMode(1);
	EXPECT_EQ(fTable->ColumnAt(1)->SortMode(), SORT_NONE);
	EXPECT_FALSE(fTable->IsSortKey(fTable->ColumnAt(1)));
	fTable->ReverseSortMode(1);
	EXPECT_EQ(fTable->ColumnAt(1)->SortMode(), SORT_ASCENDING);

	// A count of 0 clears the keys and reads nothing from the arrays.
	fTable->SetSorting(0, nullptr, nullptr);
	EXPECT_EQ(fTable->Sorting(got, gotModes), 0);
	fWindow->Unlock();
}

TEST_F(TableTest, OutlineRowsShowUnderExpandedParentsOnly)
{
	MakeTable(true);
	// The expander takes index 0, so the names are column 1; hence the empty first string in each
	// row and Shown(1).
	fTable->AddColumn(new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0));
	Column("name", "Name", 120, COLUMN_SORTABLE | COLUMN_FOLLOWS_EXPANDER);
	TableListItem* top = Row(1, { "", "top" }, 0, true);
	TableListItem* child = Row(2, { "", "child" }, 0, true);
	TableListItem* grand = Row(3, { "", "grand" }, 0, false);
	TableListItem* other = Row(4, { "", "other" }, 0, false);
	// top is not in the table yet, so nothing can be placed under it. The same call succeeds once
	// it is added.
	EXPECT_FALSE(fTable->AddUnder(child, top));
	fTable->AddItem(top);
	fTable->AddItem(other);
	EXPECT_TRUE(fTable->AddUnder(child, top));
	EXPECT_TRUE(fTable->AddUnder(grand, child));
	EXPECT_EQ(child->OutlineLevel(), 1u);
	EXPECT_EQ(fTable->FullListCountItems(), 4);
	// The parents start collapsed, so only top and other are visible.
	EXPECT_EQ(fTable->CountItems(), 2);
	// Full list positions count hidden rows too: top 0, child 1, grand 2, other 3.
	EXPECT_EQ(fTable->FullListIndexOf(other), 3);
	EXPECT_EQ(fTable->Superitem(grand), child);
	// Descendants at every depth count here, so grand is included.
	EXPECT_EQ(fTable->FullListNumberOfSubitems(top), 2);

	fTable->Expand(top);
	fTable->Expand(child);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "grand", "other" }));
	fTable->Collapse(top);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "other" }));
	fTable->Expand(top);
	// child stayed expanded while hidden under top, so grand returns with it.
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "grand", "other" }));
	fTable->Collapse(child);
	// top is already expanded, so this changes nothing; child stays collapsed.
	fTable->Expand(top);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "other" }));

	// Without a sort function the order stays.
	EXPECT_TRUE(fTable->SetSortKey(1));
	fTable->SetSortMode(1, SORT_DESCENDING);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "other" }));
	// With one, siblings sort and children stay under their parents.
	fTable->SetSortFunction([](const TableListItem* a, const TableListItem* b, int32 index) {
		// Only the ascending comparison is given here; the table reverses it for a descending key.
		return strcmp(a->CellAt(index)->FindString(), b->CellAt(index)->FindString());
	});
	fTable->SortItems();
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "other" }));
	fTable->SetSortMode(1, SORT_ASCENDING);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "other", "top", "child" }));
	// grand is hidden under the collapsed child but moved with it: other 0, top 1, child 2, grand
	// 3.
	EXPECT_EQ(fTable->FullListItemAt(3), grand);

	// Removing a row takes its descendants along; the rows are not deleted.
	EXPECT_TRUE(fTable->RemoveItem(top));
	EXPECT_EQ(fTable->FullListCountItems(), 1);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "other" }));
	fTable->MakeEmpty();
	// Once the table is empty, numbering starts again at 1.
	EXPECT_EQ(fTable->NextUid(), 1);
}

TEST_F(TableTest, RowsAreFoundByUniqueId)
{
	MakeTable(false);
	Column("name", "Name", 80);
	fTable->AddItem(Row(7, { "x" }));
	fTable->AddItem(Row(3, { "y" }));
	// One more than the highest uid held, 7, and not than the last one added, 3.
	EXPECT_EQ(fTable->NextUid(), 8);
	EXPECT_EQ(fTable->IndexOfUid(3), 1);
	EXPECT_EQ(fTable->IndexOfUid(4), -1);
	EXPECT_EQ(fTable->ItemAtUid(4), nullptr);
	EXPECT_EQ(fTable->CurrentSelectionUid(), -1);
	ASSERT_TRUE(fWindow->Lock());
	fTable->SelectByUid(3);
	EXPECT_EQ(fTable->CurrentSelectionUid(), 3);
	fWindow->Unlock();
	fTable->ClearColumn("name", false);
	// Clearing a column empties the values; the rows and their cells remain.
	EXPECT_STREQ(fRows[0]->CellAt(0)->FindString(), "");
	fTable->ClearColumn("missing", false);
}
