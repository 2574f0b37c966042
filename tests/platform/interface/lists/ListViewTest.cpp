/*
 * Drives list views through direct calls and through simulated clicks, keys, drags and wheel turns
 * in a real window. Input goes to the view named "list" in fWindow; the effects come back as
 * messages the window received, as hooks the list recorded and as frames the rows were drawn in.
 * Rows are 16 pixels apart and a list is usually 200 pixels high, which the expected numbers build
 * on. Lists do not delete their rows, so a test that removes rows or quits a window itself must
 * first hand the rows to fRows.
 */
#include "ListFixture.h"

#include <cstring>
#include <filesystem>

// The fixture header only declares this counter. A program may hold one definition, so other
// sources that include the header must not repeat it.
int RecordingItem::sDraws = 0;

// Works on a list that is in no window, so indexes, frames and selection must be right without any
// drawing or loop.
TEST_F(ListTest, AddRemoveAndIndexesStayConsistent)
{
	BListView list(BRect(0, 0, 99, 99), "plain");
	BStringItem a("a"), b("b"), c("c");
	EXPECT_TRUE(list.AddItem(&a));
	EXPECT_TRUE(list.AddItem(&c));
	// Goes in between the two rows already there, giving a, b, c.
	EXPECT_TRUE(list.AddItem(&b, 1));
	EXPECT_FALSE(list.AddItem(&b)) << "a row belongs to one list";
	EXPECT_FALSE(list.AddItem(nullptr));
	BStringItem x("x");
	EXPECT_FALSE(list.AddItem(&x, 9));
	ASSERT_EQ(list.CountItems(), 3);
	EXPECT_EQ(list.IndexOf(&b), 1);
	EXPECT_EQ(list.IndexOf(&c), 2);
	EXPECT_EQ(list.ItemAt(3), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.RemoveItem(7), nullptr);
	// One row is left from index 2 on but five are asked for: the call is refused as a whole, and
	// c is still there to be moved below.
	EXPECT_FALSE(list.RemoveItems(2, 5));
	EXPECT_FALSE(list.ItemFrame(5).IsValid());
	// Indexes outside the list are ignored rather than moved to the nearest row.
	list.Select(17);
	list.Deselect(-3);
	EXPECT_EQ(list.CurrentSelection(), -1);

	// Rows get their height from the font at once, and frames follow each other.
	BRect first = list.ItemFrame(0);
	EXPECT_GT(a.Height(), 8);
	EXPECT_EQ(list.ItemFrame(1).top, first.bottom + 1);

	list.Select(2);
	// The order becomes c, a, b, and the selected c is now at 0.
	EXPECT_TRUE(list.MoveItem(2, 0));
	EXPECT_EQ(list.ItemAt(0), &c);
	EXPECT_EQ(list.CurrentSelection(), 0) << "the selection moves with its row";
	EXPECT_EQ(list.RemoveItem(0), &c);
	// Removal clears the mark on the row itself as well as the list's selection.
	EXPECT_FALSE(c.IsSelected());
	EXPECT_EQ(list.CurrentSelection(), -1);
	EXPECT_EQ(list.IndexOf(&b), 1);
	list.SortItems([](const void* x, const void* y) {
		// The comparison gets pointers to the list's entries, which are themselves pointers to
		// rows, hence the double step. The minus sign turns the order around, so b comes before a.
		const BStringItem* l = *(const BStringItem* const*)x;
		const BStringItem* r = *(const BStringItem* const*)y;
		return -strcmp(l->Text(), r->Text());
	});
	EXPECT_EQ(list.ItemAt(0), &b);
	// The rows were declared after the list and are destroyed before it; emptying it first leaves
	// it no pointers to them.
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.IndexOf(&a), -1);
}

// Follows one single-selection list through a sequence of clicks and keys. The message lists keep
// growing, so each expectation includes what the earlier steps sent.
TEST_F(ListTest, ClicksSelectAndDoubleClickAndEnterInvoke)
{
	TestList* list = MakeList<TestList>(8);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);

	ASSERT_TRUE(Click(RowPoint(2)));
	EXPECT_EQ(Selection(list), "2");
	ASSERT_TRUE(Click(RowPoint(4), B_SHIFT_KEY));
	EXPECT_EQ(Selection(list), "4") << "a single list never extends";
	ASSERT_TRUE(Click(RowPoint(4)));
	EXPECT_EQ(Indexes(kSelectionWhat), (std::vector<std::string> { "2", "4" }))
	    << "one message per change, none for a click on the selected row";
	EXPECT_EQ(list->selectionChanges, 2);
	for (const BMessage& m : fWindow->received) {
		if (m.what == kSelectionWhat) {
			EXPECT_TRUE(m.HasInt64("when"));
		}
	}

	ASSERT_TRUE(Click(RowPoint(5), 0, 2));
	EXPECT_EQ(Indexes(kInvocationWhat), (std::vector<std::string> { "5" }));
	ASSERT_TRUE(Key(vn_test::KEY_ENTER));
	EXPECT_EQ(Indexes(kInvocationWhat), (std::vector<std::string> { "5", "5" }));

	// Below the last row a click clears the selection.
	ASSERT_TRUE(Click(BPoint(40, 190)));
	// Eight rows of 16 pixels end at y 127, so y 190 meets none of them.
	EXPECT_EQ(Selection(list), "");
	ASSERT_TRUE(Key(vn_test::KEY_ENTER));
	EXPECT_EQ(Indexes(kInvocationWhat).size(), 2u) << "Enter with no selection invokes nothing";
}

// Shift extends from the row clicked before, while Command switches one row and leaves the others
// alone. Each step starts from the selection the last one left.
TEST_F(ListTest, ShiftAndCommandClicksBuildAMultipleSelection)
{
	TestList* list = MakeList<TestList>(10, B_MULTIPLE_SELECTION_LIST);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);

	ASSERT_TRUE(Click(RowPoint(1)));
	ASSERT_TRUE(Click(RowPoint(4), B_SHIFT_KEY));
	EXPECT_EQ(Selection(list), "1,2,3,4");
	// Row 2 was selected, so this click takes it out; the same click on the unselected row 7 below
	// adds it.
	ASSERT_TRUE(Click(RowPoint(2), B_COMMAND_KEY));
	EXPECT_EQ(Selection(list), "1,3,4");
	ASSERT_TRUE(Click(RowPoint(7), B_COMMAND_KEY));
	EXPECT_EQ(Selection(list), "1,3,4,7");
	// A selection message carries the whole selection, not just the row that changed.
	EXPECT_EQ(Indexes(kSelectionWhat).back(), "1,3,4,7");
	// A plain click on a selected row keeps only that row once released.
	ASSERT_TRUE(Click(RowPoint(3)));
	EXPECT_EQ(Selection(list), "3");
	ASSERT_TRUE(Click(RowPoint(3), 0, 2));
	EXPECT_EQ(Indexes(kInvocationWhat).back(), "3");
}

// Each case gets a fresh window and list of 40 rows, selects a start row (-1 for none), types its
// keys and compares the final selection.
TEST_F(ListTest, KeyboardMovesTheSelection)
{
	struct Case {
		list_view_type type;
		int start;
		std::vector<std::pair<vn_test::SpecialKey, uint32>> keys;
		const char* selection;
	};
	using K = vn_test::SpecialKey;
	// Paging worked out: row 0 starts at 0, and 200 further down lies row 12 (192 to 207); row 20
	// starts at 320, and 200 further up, at 120, lies row 7 (112 to 127). With Shift in a multiple
	// list the start row stays fixed as the anchor: from 3, down, up and up gives 4, 3 and 2, so 2
	// and 3 are selected. Without Shift the range collapses to the row moved to.
	const Case cases[] = {
		{ B_SINGLE_SELECTION_LIST, -1, { { K::KEY_DOWN, 0 } }, "0" },
		{ B_SINGLE_SELECTION_LIST, 3, { { K::KEY_DOWN, 0 }, { K::KEY_DOWN, 0 } }, "5" },
		{ B_SINGLE_SELECTION_LIST, 0, { { K::KEY_UP, 0 } }, "0" },
		{ B_SINGLE_SELECTION_LIST, 3, { { K::KEY_END, 0 } }, "39" },
		{ B_SINGLE_SELECTION_LIST, 30, { { K::KEY_HOME, 0 } }, "0" },
		// A page is the view's height (200 pixels, 12.5 rows).
		{ B_SINGLE_SELECTION_LIST, 0, { { K::KEY_PAGE_DOWN, 0 } }, "12" },
		{ B_SINGLE_SELECTION_LIST, 20, { { K::KEY_PAGE_UP, 0 } }, "7" },
		{ B_SINGLE_SELECTION_LIST, 3, { { K::KEY_DOWN, B_SHIFT_KEY } }, "4" },
		{ B_MULTIPLE_SELECTION_LIST, 3,
		    { { K::KEY_DOWN, B_SHIFT_KEY }, { K::KEY_DOWN, B_SHIFT_KEY } }, "3,4,5" },
		{ B_MULTIPLE_SELECTION_LIST, 3,
		    { { K::KEY_DOWN, B_SHIFT_KEY }, { K::KEY_UP, B_SHIFT_KEY },
		        { K::KEY_UP, B_SHIFT_KEY } },
		    "2,3" },
		{ B_MULTIPLE_SELECTION_LIST, 3, { { K::KEY_END, B_SHIFT_KEY }, { K::KEY_UP, 0 } }, "38" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "start " << c.start << " -> " << c.selection);
		// Key() types into fWindow, so it must point to this case's window. After the loop it
		// points to a window that has quit and must not be used.
		fWindow = new RecordingWindow(BRect(50, 50, 349, 249), "Keys");
		TestList* list = MakeList<TestList>(40, c.type);
		fWindow->AddChild(list);
		ShowAndWait(fWindow);
		ASSERT_TRUE(fWindow->Lock());
		if (c.start >= 0)
			list->Select(c.start);
		list->MakeFocus(true);
		// The loop handles input under the window's lock, so the lock is given up before typing.
		fWindow->Unlock();
		for (auto [key, mods] : c.keys)
			ASSERT_TRUE(Key(key, mods));
		ASSERT_TRUE(fWindow->Lock());
		EXPECT_EQ(Selection(list), c.selection);
		// The row moved to is scrolled into view.
		BRect row = list->ItemFrame(list->CurrentSelection());
		EXPECT_TRUE(list->Bounds().Contains(row)) << row.top << " in " << list->Bounds().top;
		// Quitting deletes the list but not its rows, and the teardown could no longer find them;
		// they are moved to fRows first.
		TakeRows(list, fRows);
		// Quit() is called with the lock held and takes the window with it, so no Unlock()
		// follows.
		fWindow->Quit();
	}
}

// Counts draws to show that the cost of a repaint depends on the rows in view, not on the 1000 in
// the list.
TEST_F(ListTest, RowsDrawInTheirFramesAndARepaintDrawsOnlyShownRows)
{
	TestList* list = MakeList<TestList>(1000);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);

	ASSERT_TRUE(fWindow->Lock());
	auto* third = static_cast<RecordingItem*>(list->ItemAt(2));
	ASSERT_FALSE(third->frames.empty());
	// Row 2 starts at 2 * 16 = 32 and, 15 high, ends at 47.
	EXPECT_EQ(third->frames.back(), BRect(0, 32, 199, 47));
	EXPECT_EQ(list->ItemFrame(2), BRect(0, 32, 199, 47));
	// Row 13 would start at 208, below the last visible pixel at 199.
	EXPECT_TRUE(static_cast<RecordingItem*>(list->ItemAt(13))->frames.empty());

	// 200 pixels show rows 0 to 12.
	RecordingItem::sDraws = 0;
	list->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Row 12 covers 192 to 207 and is cut off at 199, yet it counts as shown: 12 whole rows and a
	// part make 13.
	EXPECT_EQ(RecordingItem::sDraws, 13);

	// Only the rows that meet the updated rectangle draw.
	ASSERT_TRUE(fWindow->Lock());
	// Reset under the lock, so that draws from the step before are not counted with this one.
	RecordingItem::sDraws = 0;
	list->InvalidateItem(5);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(RecordingItem::sDraws, 1);

	ASSERT_TRUE(fWindow->Lock());
	list->ScrollTo(0, 700 * kRowStep);
	RecordingItem::sDraws = 0;
	list->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(RecordingItem::sDraws, 13);
	auto* later = static_cast<RecordingItem*>(list->ItemAt(700));
	ASSERT_FALSE(later->frames.empty());
	// Frames are in the list's own coordinates, so the row keeps its top of 11200 however far the
	// list is scrolled.
	EXPECT_EQ(later->frames.back().top, 700 * kRowStep);
	fWindow->Unlock();
}

TEST_F(ListTest, AChangedRowHeightMovesTheRowsBelow)
{
	TestList* list = MakeList<TestList>(5);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);
	ASSERT_TRUE(fWindow->Lock());
	list->ItemAt(1)->SetHeight(30);
	// The height grows from 15 to 30, which pushes row 2 from 32 to 47. This is read before the
	// lock is released: the frames are right at once, and the redraw comes later.
	EXPECT_EQ(list->ItemFrame(2).top, 2 * kRowStep + 15);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	auto* row = static_cast<RecordingItem*>(list->ItemAt(2));
	EXPECT_EQ(row->frames.back().top, 2 * kRowStep + 15) << "the moved row was redrawn";
	fWindow->Unlock();
}

// The first press finds row 2 unselected and the second finds it selected, which is the difference
// the hook is told about.
TEST_F(ListTest, DraggingFromASelectedRowInitiatesADrag)
{
	TestList* list = MakeList<TestList>(8, B_MULTIPLE_SELECTION_LIST);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);

	ASSERT_TRUE(vn_test::Drag(fWindow, "list", RowPoint(2), RowPoint(2) + BPoint(30, 40)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(list->drags.size(), 1u);
	EXPECT_EQ(list->drags[0].index, 2);
	EXPECT_FALSE(list->drags[0].wasSelected) << "the press selected it";
	// The hook gets the point of the press, not the one the pointer had reached when the drag
	// began.
	EXPECT_EQ(list->drags[0].point, RowPoint(2));

	ASSERT_TRUE(vn_test::Drag(fWindow, "list", RowPoint(2), RowPoint(2) + BPoint(30, 0)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(list->drags.size(), 2u);
	EXPECT_TRUE(list->drags[1].wasSelected);

	// Without a drag the pointer sweeps a selection.
	list->startDrag = false;
	ASSERT_TRUE(vn_test::Drag(fWindow, "list", RowPoint(4), RowPoint(6)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// With the hook answering false, the sweep from row 4 to row 6 selects the rows it crosses and
	// drops the earlier row 2.
	EXPECT_EQ(Selection(list), "4,5,6");
}

TEST_F(ListTest, ALongListScrollsInsideAScrollView)
{
	TestList* list = MakeList<TestList>(100);
	list->ResizeTo(200 - B_V_SCROLL_BAR_WIDTH - 3, 196);
	BScrollView* scroll = new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true);
	fWindow->AddChild(scroll);
	ShowAndWait(fWindow);

	ASSERT_TRUE(fWindow->Lock());
	BScrollBar* bar = list->ScrollBar(B_VERTICAL);
	ASSERT_NE(bar, nullptr);
	float min = -1, max = -1;
	bar->GetRange(&min, &max);
	// Height() is one less than the pixels covered, hence the + 1.
	float visible = list->Bounds().Height() + 1;
	EXPECT_EQ(min, 0);
	// The bar's value is the top of the visible part, so its maximum leaves one full view below
	// it: with 197 pixels showing, 1600 - 197 = 1403.
	EXPECT_EQ(max, 100 * kRowStep - visible);
	EXPECT_NEAR(bar->Proportion(), visible / (100 * kRowStep), 0.001);

	bar->SetValue(max);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(list->Bounds().bottom, 100 * kRowStep - 1);
	EXPECT_FALSE(static_cast<RecordingItem*>(list->ItemAt(99))->frames.empty())
	    << "the last row shows";

	// Removing rows shrinks the range; adding grows it.
	for (int32 i = 50; i < 100; i++)
		fRows.push_back(list->ItemAt(i));
	// The rows were collected just before, because the list cannot hand them out once they are
	// removed.
	list->RemoveItems(50, 50);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	bar->GetRange(&min, &max);
	EXPECT_EQ(max, 50 * kRowStep - visible);
	// The list stood at the old end, past the new maximum, and must have been pulled back into the
	// shorter range.
	EXPECT_LE(list->Bounds().top, max);
	fWindow->Unlock();
	std::filesystem::create_directories("/tmp/varnook-shots");
	EXPECT_TRUE(vn_test::SaveWindowImage(fWindow, "/tmp/varnook-shots/scrolled-list.png"));
}

// Covers both orders of destruction: rows before their list, and a list before its row.
TEST_F(ListTest, RowsAndListsMayGoInEitherOrder)
{
	// A list whose subclass deletes its rows first, as is customary.
	class OwningList : public BOutlineListView {
	public:
		OwningList() :
		    BOutlineListView(BRect(0, 0, 99, 99), "owning")
		{
		}
		// The base class's destructor runs after this one, so it meets a list whose rows are
		// already deleted and must not touch them.
		~OwningList() override
		{
			// The full list includes rows under a collapsed parent, which the shown list would
			// leave out.
			for (int32 i = 0; i < FullListCountItems(); i++)
				delete FullListItemAt(i);
		}
	};
	OwningList* owning = new OwningList;
	BStringItem* top = new BStringItem("top");
	owning->AddItem(top);
	owning->AddUnder(new BStringItem("under"), top);
	delete owning;

	// A row that outlives its list can join another one.
	BStringItem survivor("survivor");
	{
		BListView first(BRect(0, 0, 99, 99), "first");
		ASSERT_TRUE(first.AddItem(&survivor));
	}
	// Changing a row's height moves the rows below it in its list, so the row must have forgotten
	// the destroyed one by now.
	survivor.SetHeight(30);
	EXPECT_FALSE(survivor.IsItemVisible());
	BListView second(BRect(0, 0, 99, 99), "second");
	EXPECT_TRUE(second.AddItem(&survivor));
	EXPECT_EQ(second.IndexOf(&survivor), 0);
	second.MakeEmpty();
}

// Sets up two scrolled views: a list in a scroll view, and a plain view with a bar beside it and a
// barless child inside.
TEST_F(ListTest, TheWheelScrollsThroughTheScrollBarOfTheViewOrOfAParent)
{
	TestList* list = MakeList<TestList>(100);
	list->ResizeTo(200 - B_V_SCROLL_BAR_WIDTH - 3, 196);
	BScrollView* scroll = new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true);
	fWindow->AddChild(scroll);
	// A view scrolled by a bar of its own, not in a scroll view, with a
	// child that has no bar.
	BView* content = new BView(BRect(210, 10, 269, 109), "content", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, B_WILL_DRAW);
	content->AddChild(inner);
	fWindow->AddChild(content);
	BScrollBar* contentBar = new BScrollBar(
	    BRect(270, 10, 270 + B_V_SCROLL_BAR_WIDTH, 109), "contentBar", content, 0, 300, B_VERTICAL);
	// With a small step of 7, one notch of the wheel moves the view by 3 * 7 = 21.
	contentBar->SetSteps(7, 50);
	fWindow->AddChild(contentBar);
	ShowAndWait(fWindow);

	BScrollBar* bar = list->ScrollBar(B_VERTICAL);
	ASSERT_NE(bar, nullptr);
	float small = 0, large = 0;
	bar->GetSteps(&small, &large);
	// With a step of zero the distances checked below would all be zero and prove nothing.
	ASSERT_GT(small, 0);
	// (View points scroll with the view: aim at the shown part.)
	auto shown = [&] { return list->Bounds().LeftTop() + BPoint(40, 20); };
	// The list's bar steps three small steps a notch, down and back up; the
	// top stops it.
	ASSERT_TRUE(vn_test::Wheel(fWindow, "list", shown(), 0, 2));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(list->Bounds().top, 2 * 3 * small);
	EXPECT_EQ(bar->Value(), list->Bounds().top);
	ASSERT_TRUE(vn_test::Wheel(fWindow, "list", shown(), 0, -1));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(list->Bounds().top, 3 * small);
	ASSERT_TRUE(vn_test::Wheel(fWindow, "list", shown(), 0, -5));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(list->Bounds().top, 0);
	// A fine wheel's parts of a notch add up.
	for (int i = 0; i < 4; i++)
		ASSERT_TRUE(vn_test::Wheel(fWindow, "list", shown(), 0, 0.25f));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Four quarters make one notch, so three small steps; the tolerance leaves room for rounding
	// of the parts.
	EXPECT_NEAR(list->Bounds().top, 3 * small, 2);
	std::filesystem::create_directories("/tmp/varnook-shots");
	EXPECT_TRUE(vn_test::SaveWindowImage(fWindow, "/tmp/varnook-shots/polish-wheel.png"));

	// Over the barless child the wheel goes up to the view with the bar.
	ASSERT_TRUE(vn_test::Wheel(fWindow, "inner", BPoint(10, 10), 0, 1));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(content->Bounds().top, 21);
	EXPECT_EQ(contentBar->Value(), 21);
	// The child starts at x 5, so x 2 hits the content itself; y 60 is in view, as the content now
	// shows 21 to 120.
	ASSERT_TRUE(vn_test::Wheel(fWindow, "content", BPoint(2, 60), 0, 1));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(content->Bounds().top, 42);
	// A sideways wheel has no horizontal bar to move here.
	ASSERT_TRUE(vn_test::Wheel(fWindow, "inner", BPoint(10, 10), 1, 0));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(content->Bounds().top, 42);
	EXPECT_EQ(content->Bounds().left, 0);
}
