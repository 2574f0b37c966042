// Table layouts: archiving and restoring a table's presentation, the
// message form of layout lists, and layouts read from damaged messages.

#include <gtest/gtest.h>

#include <Message.h>

#include "TableFixture.h"
#include "TableLayout.h"
#include "TableLayoutList.h"

// Sends a table's presentation through Archive into a TableLayout and back through Restore, and a
// list of layouts through a BMessage and back. The fixture gives each test columns a to d, added
// in that order, so the indexes 0 to 3 mean a to d however the columns are displayed. Tests change
// the table or the message first, restore, and then compare order, widths, sort keys and focus.
// Bad input must cost only its own part: what is valid beside it still takes effect.
class TableLayoutTest : public TableTest {
protected:
	void
	SetUp() override
	{
		TableTest::SetUp();
		MakeTable(false);
		Column("a", "Alpha", 50);
		Column("b", "Bravo", 60);
		Column("c", "Charlie", 70);
		Column("d", "Delta", 80);
	}
};

TEST_F(TableLayoutTest, ArchiveAndRestoreReproduceThePresentation)
{
	// Each entry is the index of the column shown at that position, so this shows c, a, d, b.
	int32 order[] = { 2, 0, 3, 1 };
	ASSERT_TRUE(fTable->SetDisplayOrder(order));
	fTable->ColumnAt("b")->SetWidth(99);
	// The column is found by its label, not its name; true hides it.
	fTable->ExtractColumn("Delta", true);
	// Keys b (descending) then c; the restore gives them back in display order.
	fTable->SetSortKey(1);
	fTable->SetSortMode(1, SORT_DESCENDING);
	fTable->AddSortKey(2);
	fTable->SetSelectColor(GColor(make_color(10, 20, 30)));
	fTable->SetColumnFocus(0);
	TableLayout layout("mine");
	fTable->Archive(layout);
	ASSERT_EQ(layout.Size(), 4);
	// The parts are stored in display order, so c comes first although its column index is 2.
	EXPECT_STREQ(layout.First()->Name(), "c");
	EXPECT_EQ(layout.First()->Index(), 0);

	// Undo everything, then restore.
	int32 plain[] = { 0, 1, 2, 3 };
	fTable->SetDisplayOrder(plain);
	fTable->ColumnAt("b")->SetWidth(60);
	fTable->ExtractColumn("Delta", false);
	fTable->SetSorting(0, nullptr, nullptr);
	fTable->SetSelectColor(GColor(grey_color));
	fTable->Restore(layout);

	EXPECT_EQ(Order(), (std::vector<std::string> { "c", "a", "d", "b" }));
	EXPECT_EQ(fTable->ColumnAt("b")->Width(), 99);
	EXPECT_FALSE(fTable->ColumnAt("d")->IsShown());
	int32 keys[4];
	TableSortMode modes[4];
	ASSERT_EQ(fTable->Sorting(keys, modes), 2);
	// c is shown first and b last, so the keys come back as 2, 1 although b was set first. The
	// descending mode moves along with b.
	EXPECT_EQ(keys[0], 2);
	EXPECT_EQ(keys[1], 1);
	EXPECT_EQ(modes[1], SORT_DESCENDING);
	EXPECT_EQ(fTable->SelectColor().Pack(), GColor(make_color(10, 20, 30)).Pack());
	EXPECT_EQ(fTable->FocusColumn(), fTable->ColumnAt("a"));
}

TEST_F(TableLayoutTest, RestoreTakesWhatIsValidFromABadLayout)
{
	TableLayout layout("bad");
	struct {
		const char* name;
		int32 index;
		int32 sort;
	} parts[] = {
		{ "nothing", 0, SORT_ASCENDING }, // unknown: skipped
		{ "d", 99, SORT_NONE },           // beyond the end: last
		{ "c", -5, 17 },                  // before the start: first; a bad mode is none
		{ "c", 2, SORT_ASCENDING },       // the same column again: skipped
	};
	for (auto& p : parts) {
		TableColumnLayout* part = new TableColumnLayout;
		part->SetName(p.name);
		part->SetLabel(p.name);
		part->SetIndex(p.index);
		part->SetSort(p.sort);
		part->SetWidth(33);
		layout.Insert(part);
	}
	fTable->Restore(layout);
	// c is clamped to the front and d to the end; a and b, which the layout does not name, keep
	// their order between them.
	EXPECT_EQ(Order(), (std::vector<std::string> { "c", "a", "b", "d" }));
	EXPECT_EQ(fTable->ColumnAt("c")->SortMode(), SORT_NONE);
	// With null arrays only the count of keys is asked for.
	EXPECT_EQ(fTable->Sorting(nullptr, nullptr), 0);
	EXPECT_EQ(fTable->ColumnAt("c")->Width(), 33);
	EXPECT_EQ(fTable->ColumnAt("a")->Width(), 50);
}

TEST_F(TableLayoutTest, ListsTravelAsMessagesWithNamesAndPositionsOnly)
{
	TableLayoutList list;
	TableLayout* first = list.Add("Narrow");
	fTable->Archive(*first);
	list.Add("Wide");
	TableLayout* third = list.Add("Third");
	EXPECT_EQ(third->Uid(), 3);
	// A new layout never takes a uid that is still held.
	list.RemoveByUid(2);
	// Uids 1 and 3 are still held here, and the freed 2 is not given out again.
	EXPECT_EQ(list.Add("Again")->Uid(), 4);
	list.RemoveByUid(42);
	EXPECT_EQ(list.Size(), 3);
	EXPECT_EQ(list.Find("Third"), third);
	// The cast selects the lookup by uid; a string looks up by name, and case counts.
	EXPECT_EQ(list.Find(int32(4))->Uid(), 4);
	EXPECT_EQ(list.Find("third"), nullptr);

	BMessage message;
	list.Save(message);
	TableLayoutList back;
	back.Restore(message);
	ASSERT_EQ(back.Size(), 3);
	const char* names[] = { "Narrow", "Third", "Again" };
	int32 i = 0;
	for (TableLayout* layout = back.First(); layout != nullptr; layout = back.Next(), i++) {
		EXPECT_STREQ(layout->Name(), names[i]);
		// The uids held were 1, 3 and 4; restoring numbers the layouts afresh as 1, 2, 3.
		EXPECT_EQ(layout->Uid(), i + 1);
	}
	TableLayout* narrow = back.Find("Narrow");
	ASSERT_EQ(narrow->Size(), 4);
	TableColumnLayout* part = narrow->Get(int32(3));
	EXPECT_EQ(part->Index(), 3);
	EXPECT_STREQ(part->Name(), "");
	// This part was column d, 80 wide. Its width did not travel, so it has 100 instead.
	EXPECT_EQ(part->Width(), 100);
}

TEST_F(TableLayoutTest, DamagedMessagesRestoreWhatIsValid)
{
	BMessage message;
	BMessage good;
	// Each "index" value makes one column part, and "context" carries the layout's name.
	good.AddInt32("index", 1);
	good.AddInt32("index", 0);
	good.AddString("context", "good");
	message.AddMessage("layout", &good);
	BMessage wrongTypes;
	wrongTypes.AddString("index", "3");
	wrongTypes.AddInt32("context", 7);
	message.AddMessage("layout", &wrongTypes);
	message.AddString("layout", "not a message");
	TableLayoutList list;
	list.Add("old");
	list.Restore(message);
	// The message with wrong types still becomes a layout, unnamed and without parts; the string
	// does not. Restoring also replaces the "old" layout.
	ASSERT_EQ(list.Size(), 2);
	EXPECT_STREQ(list.First()->Name(), "good");
	EXPECT_EQ(list.First()->Size(), 2);
	EXPECT_STREQ(list.Next()->Name(), "");
	EXPECT_EQ(list.Find(int32(2))->Size(), 0);
	// A restored layout naming no column of the table changes nothing.
	fTable->Restore(*list.Find(int32(2)));
	EXPECT_EQ(Order(), (std::vector<std::string> { "a", "b", "c", "d" }));
}

TEST_F(TableLayoutTest, DebugLinesPrintThirtyTwoBitValues)
{
	TableLayout layout("wide");
	layout.SetUid(-7);
	TableColumnLayout* part = new TableColumnLayout;
	part->SetName("a");
	// The top bit makes this negative as a signed 32-bit value: -2147483648 + 1 = -2147483647, the
	// number expected in the printed line.
	part->SetFlags(int32(0x80000001));
	part->SetWidth(12.5f);
	layout.Insert(part);
	testing::internal::CaptureStderr();
	layout.PrintToStream(1);
	fTable->ColumnAt("a")->PrintToStream();
	std::string text = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text,
	    "TableLayout (wide) uid -7\n"
	    "name (a), width 12.50, focus 0, flags -2147483647\n"
	    "TableColumn: name a, label Alpha\n");
}
