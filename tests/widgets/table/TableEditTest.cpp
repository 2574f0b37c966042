// Editing cells in place and the keys and clicks the table handles itself:
// click to edit, Tab to the next cell, Enter to end, Escape to cancel,
// Insert, Delete, the latch, dragging rows, and what must not crash.

#include <gtest/gtest.h>

#include <TextView.h>

#include "LibEditEntry.h"
#include "TableFixture.h"

// Tests editing in place, keys and mouse handling of a TableListView by sending real input to a
// shown window. SetUpTable() gives most tests the same five rows; tests that need an outline or
// other options build their own table. After each input a test waits for idle, then compares the
// table's state, the cell texts and the messages returned by Posted(). Those messages are recorded
// only by TableWindow, which TableKeysTest puts in place of the fixture's window, so a test that
// counts them must use TableKeysTest.
class TableEditTest : public TableTest {
protected:
	// Columns come before rows, because Row() fills its texts by column position. CellAt() uses
	// the same order: 0 is name, 1 is note, 2 is the read-only id. Notification is switched on for
	// the tests that count messages.
	void
	SetUpTable(uint32 dragging = 0)
	{
		MakeTable(false, dragging);
		Column("name", "Name", 100);
		Column("note", "Note", 100);
		Column("id", "Id", 60, COLUMN_READ_ONLY);
		fTable->SetNotify(true);
		const char* names[] = { "alpha", "bravo", "charlie", "delta", "echo" };
		// Unique ids run one ahead of the index: "bravo" is item 1 with uid 2.
		for (int32 i = 0; i < 5; i++)
			fTable->AddItem(Row(i + 1, { names[i], "", "x" }));
		ShowWindow();
	}
	// Returns null while no cell is being edited, so check it before using the result.
	LibEditEntry*
	Editor()
	{
		return fTable->EditColumn() != nullptr ? fTable->EditColumn()->EditView() : nullptr;
	}
	// Filters the window's list into copies, in order of arrival. Call it after waiting for idle,
	// or a message may still be on its way.
	std::vector<BMessage>
	Posted(uint32 what)
	{
		std::vector<BMessage> out;
		for (const BMessage& m : fWindow->received) {
			if (m.what == what)
				out.push_back(m);
		}
		return out;
	}
};

// The recording window keeps messages below 0x10000 only; this one keeps the table's too.
class TableWindow : public RecordingWindow {
public:
	using RecordingWindow::RecordingWindow;
	// Adds the table's codes and then lets the base class do its own recording. A code listed here
	// must not be one the base class keeps as well, or it would be counted twice.
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == TableListView::kInCellEdit || message->what == TableListView::kInsertKey
		    || message->what == TableListView::kRemovedByKey
		    || message->what == TableListView::kReordered)
			received.push_back(*message);
		RecordingWindow::MessageReceived(message);
	}
};

class TableKeysTest : public TableEditTest {
protected:
	// Calls WidgetsTest::SetUp() for the application and a first window, then swaps the window
	// before a table exists.
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		// The fixture's window, replaced by one that records the table's messages.
		fWindow->Lock();
		// Quit() needs the lock and destroys the window with it, so no Unlock() follows and the
		// pointer is replaced at once.
		fWindow->Quit();
		// The same frame as the fixture's window, so fixed coordinates mean the same in both.
		fWindow = new TableWindow(BRect(100, 100, 499, 399));
	}
};

TEST_F(TableKeysTest, AClickSelectsASecondClickEditsAndEnterKeepsTheText)
{
	SetUpTable();
	BPoint cell = CellPoint(1, "name");
	ASSERT_TRUE(vn_test::Click(fWindow, "table", cell));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CurrentSelection(), 1);
	EXPECT_EQ(fTable->EditRow(), nullptr);
	// Past the double-click time, the second click on the selected row edits.
	snooze(600000);
	ASSERT_TRUE(vn_test::Click(fWindow, "table", cell));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_NE(Editor(), nullptr);
	EXPECT_STREQ(Editor()->Text(), "bravo");
	Screenshot(fWindow, "table-editing");
	// The typed word replaces "bravo" instead of joining it, so the editor has to open with its
	// text selected.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Bravissimo"));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditRow(), nullptr);
	EXPECT_STREQ(fRows[1]->CellAt(0)->FindString(), "Bravissimo");
	std::vector<BMessage> edits = Posted(TableListView::kInCellEdit);
	ASSERT_EQ(edits.size(), 1u);
	EXPECT_STREQ(edits[0].GetString("name", ""), "table");
	EXPECT_EQ(edits[0].GetInt32("item", -1), 1);
	EXPECT_EQ(edits[0].GetInt32("uid", -1), 2);
	EXPECT_STREQ(edits[0].GetString("column", ""), "name");
	// The editor had the focus; ending the edit must give it back, or the next key would miss the
	// table.
	EXPECT_TRUE(fTable->IsFocus());
}

TEST_F(TableKeysTest, TabMovesToTheNextEditableCellAndWrapsEscapeCancels)
{
	SetUpTable();
	ASSERT_TRUE(fWindow->Lock());
	// TypeKey() names no view, so the table needs the focus to get the keys.
	fTable->MakeFocus(true);
	fTable->Select(2);
	fWindow->Unlock();
	// Enter without an invocation message starts editing the first column.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(fTable->EditColumn(), fTable->ColumnAt("name"));
	// Nothing was typed into this cell, yet leaving it counts as an ended edit. It is the first of
	// the two messages expected at the end.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditColumn(), fTable->ColumnAt("note"));
	ASSERT_TRUE(vn_test::TypeText(fWindow, "first note"));
	// The read-only column is passed over: back to the first one.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditColumn(), fTable->ColumnAt("name"));
	EXPECT_STREQ(fRows[2]->CellAt(1)->FindString(), "first note");
	ASSERT_TRUE(vn_test::TypeText(fWindow, "dropped"));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditRow(), nullptr);
	// "dropped" was typed into the editor only; Escape closes it without writing to the cell.
	EXPECT_STREQ(fRows[2]->CellAt(0)->FindString(), "charlie");
	// Tab ended two edits; Escape posts nothing.
	EXPECT_EQ(Posted(TableListView::kInCellEdit).size(), 2u);
}

TEST_F(TableKeysTest, EnterInvokesWhenThereIsAnInvocationMessageShiftEnterEdits)
{
	SetUpTable();
	// Code 77 is below 0x10000, so the base window records it.
	fTable->SetInvocationMessage(new BMessage(77));
	ASSERT_TRUE(fWindow->Lock());
	fTable->MakeFocus(true);
	fTable->Select(0);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->Count(77), 1);
	EXPECT_EQ(fTable->EditRow(), nullptr);
	// Shift+Enter still reaches the editor when plain Enter is taken by the invocation.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditRow(), fRows[0]);
}

TEST_F(TableKeysTest, DeleteRemovesTheSelectedRowInsertAsksForOne)
{
	SetUpTable();
	fTable->AllowDeleteKey(true);
	ASSERT_TRUE(fWindow->Lock());
	fTable->MakeFocus(true);
	// The last row is chosen because no row follows it: after the removal the selection has to
	// step back from 4 to 3.
	fTable->Select(4);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_DELETE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CountItems(), 4);
	EXPECT_EQ(fTable->CurrentSelection(), 3);
	ASSERT_EQ(Posted(TableListView::kRemovedByKey).size(), 1u);
	EXPECT_EQ(Posted(TableListView::kRemovedByKey)[0].GetInt32("uid", -1), 5);
	// No new selection is made between the keys, so each one depends on the table selecting a
	// remaining row after the removal. Three keys take the four rows down to one.
	for (int32 i = 0; i < 3; i++)
		ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_DELETE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CountItems(), 1);
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_DELETE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CountItems(), 0);
	// With no row left the selection is -1, and Insert must still work on the empty table.
	EXPECT_EQ(fTable->CurrentSelection(), -1);
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_INSERT));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(Posted(TableListView::kInsertKey).size(), 1u);
	EXPECT_STREQ(Posted(TableListView::kInsertKey)[0].GetString("name", ""), "table");
}

TEST_F(TableKeysTest, RemovingRowsEndsAnOpenEditAndClicksBelowTheRowsSelectNothing)
{
	SetUpTable();
	ASSERT_TRUE(fWindow->Lock());
	fTable->Select(3);
	// Uses EXPECT while the lock is held: a failed ASSERT would return and leave the window
	// locked.
	EXPECT_TRUE(fTable->EditCell("note", fRows[3]));
	// Removes two rows from index 2 on, that is 2 and 3, so the row being edited goes with them.
	EXPECT_TRUE(fTable->RemoveItems(2, 2));
	EXPECT_EQ(fTable->EditRow(), nullptr);
	// The editor is a child view of the table while a cell is edited, so no child may remain once
	// the edit has ended.
	EXPECT_EQ(fTable->ChildAt(0), nullptr);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::Click(fWindow, "table", BPoint(50, 200)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CurrentSelection(), -1);
	// Row 3 was removed, not deleted: the fixture deletes it.
	EXPECT_EQ(fTable->CountItems(), 3);
}

TEST_F(TableKeysTest, DraggingARowReordersItKeepsItSelectedAndTellsTheWindow)
{
	SetUpTable(TableListView::kDragReorders);
	ASSERT_TRUE(vn_test::Click(fWindow, "table", CellPoint(0, "name")));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Waits past the double-click time, so that the press that starts the drag is not taken as the
	// second click of a pair.
	snooze(600000);
	ASSERT_TRUE(vn_test::Drag(fWindow, "table", CellPoint(0, "name"), CellPoint(2, "name"), 6));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Shown(), (std::vector<std::string> { "bravo", "charlie", "alpha", "delta", "echo" }));
	// Compares the uid, as the index changed: alpha moved from item 0 to item 2 and kept its
	// selection.
	EXPECT_EQ(fTable->CurrentSelectionUid(), 1);
	// One message for the whole drag, although the pointer crossed another row on the way.
	EXPECT_EQ(Posted(TableListView::kReordered).size(), 1u);

	// Over the empty space below the rows the dragged row stays put.
	BPoint below(50, 150);
	snooze(600000);
	// Drags the last row, so staying put leaves the order exactly as it was after the first drag.
	ASSERT_TRUE(vn_test::Drag(fWindow, "table", CellPoint(4, "name"), below, 6));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Shown(), (std::vector<std::string> { "bravo", "charlie", "alpha", "delta", "echo" }));

	// A plain click without movement is a click.
	snooze(600000);
	ASSERT_TRUE(vn_test::Click(fWindow, "table", CellPoint(3, "id")));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->CurrentSelection(), 3);
}

// Looks at no table messages, so the plain fixture window is enough.
TEST_F(TableTest, TheLatchExpandsWithoutChangingTheSelection)
{
	MakeTable(true);
	fTable->AddColumn(new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0));
	Column("name", "Name", 120, COLUMN_SORTABLE | COLUMN_FOLLOWS_EXPANDER);
	TableListItem* top = Row(1, { "", "top" }, 0, true);
	TableListItem* other = Row(2, { "", "other" }, 0, false);
	fTable->AddItem(top);
	fTable->AddItem(other);
	// The child goes in under a closed row and stays hidden, so the shown rows are top at 0 and
	// other at 1.
	fTable->AddUnder(Row(3, { "", "child" }), top);
	ShowWindow();
	ASSERT_TRUE(fWindow->Lock());
	fTable->Select(1);
	// Read after the window has drawn, and under the lock; the click then lands 5 pixels inside
	// the rectangle.
	BRect latch = top->LatchRect();
	fWindow->Unlock();
	ASSERT_TRUE(latch.IsValid());
	ASSERT_TRUE(vn_test::Click(fWindow, "table", BPoint(latch.left + 5, latch.top + 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "top", "child", "other" }));
	// Opening the row pushes "other" from index 1 to 2, so only the uid can tell that it is still
	// selected.
	EXPECT_EQ(fTable->CurrentSelectionUid(), 2);
	Screenshot(fWindow, "table-latch");
}

TEST_F(TableKeysTest, ShiftTabGoesBackAndLosingTheFocusEndsTheEditWhenAsked)
{
	// Builds its own table because SetUpTable() cannot pass the option that ends an edit on focus
	// loss.
	MakeTable(false, 0, TableListView::kEndEditOnFocusLoss);
	Column("name", "Name", 100);
	Column("note", "Note", 100);
	fTable->AddItem(Row(1, { "alpha", "one" }));
	// Lies below the table, whose frame ends at 260, and exists only to take the focus away.
	BTextView* other = new BTextView(BRect(10, 270, 200, 290), "other", BRect(0, 0, 180, 18),
	    B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	fWindow->AddChild(other);
	ShowWindow();
	ASSERT_TRUE(fWindow->Lock());
	fTable->MakeFocus(true);
	fTable->Select(0);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	// Going back from the first column wraps round to the last one.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditColumn(), fTable->ColumnAt("note"));
	ASSERT_TRUE(vn_test::TypeText(fWindow, "two"));
	ASSERT_TRUE(vn_test::Click(fWindow, "other", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTable->EditRow(), nullptr);
	// Losing the focus keeps the typed text but clears the selection.
	EXPECT_EQ(fTable->CurrentSelection(), -1);
	EXPECT_STREQ(fRows[0]->CellAt(1)->FindString(), "two");
}

TEST_F(TableKeysTest, DraggingAFolderInAnOutlineTakesItsHiddenRowsAlong)
{
	MakeTable(true, TableListView::kDragReorders);
	fTable->AddColumn(new TableColumn("latch", "", 15, COLUMN_EXPANDER, 15, 0));
	Column("name", "Name", 120, COLUMN_SORTABLE | COLUMN_FOLLOWS_EXPANDER);
	TableListItem* folder = Row(1, { "", "folder" }, 0, true);
	fTable->AddItem(folder);
	// The folder is closed, so this row is in the full list but not among the shown ones.
	// CellPoint() counts shown rows only: second is 1 and third is 2.
	fTable->AddUnder(Row(2, { "", "inside" }), folder);
	fTable->AddItem(Row(3, { "", "second" }));
	fTable->AddItem(Row(4, { "", "third" }));
	fTable->SetNotify(true);
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "table", CellPoint(0, "name")));
	ASSERT_TRUE(vn_test::WaitForIdle());
	snooze(600000);
	ASSERT_TRUE(vn_test::Drag(fWindow, "table", CellPoint(0, "name"), CellPoint(2, "name"), 6));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "second", "third", "folder" }));
	ASSERT_EQ(fTable->FullListCountItems(), 4);
	// In the full list the folder comes after second and third, at index 2, with its hidden row
	// right behind it at 3.
	EXPECT_EQ(fTable->FullListItemAt(2), folder);
	EXPECT_STREQ(fTable->FullListItemAt(3)->CellAt(1)->FindString(), "inside");
	// Opening the folder shows that the hidden row still belongs to it after the move.
	fTable->Expand(folder);
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "second", "third", "folder", "inside" }));
	EXPECT_EQ(Posted(TableListView::kReordered).size(), 1u);

	// An open folder moves with its shown rows.
	snooze(600000);
	// The folder is now shown row 2 with "inside" at 3; dropped on row 0, both move up together.
	ASSERT_TRUE(vn_test::Drag(fWindow, "table", CellPoint(2, "name"), CellPoint(0, "name"), 6));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Shown(1), (std::vector<std::string> { "folder", "inside", "second", "third" }));
	// The full list has to agree with the shown rows: uid 2 is "inside", directly below its
	// folder.
	EXPECT_EQ(fTable->FullListItemAt(1)->UniqueId(), 2);
}
