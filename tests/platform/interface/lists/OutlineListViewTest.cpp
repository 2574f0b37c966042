/*
 * Builds small outlines of string rows and checks that the full list, which holds the hidden rows
 * too, and the shown list stay consistent while rows are added, collapsed, expanded, selected and
 * removed. Shown() and Full() turn the two lists into strings, so one comparison covers both
 * content and order. Tree supplies the same six rows to the model test and to the mouse and
 * keyboard test. The other two tests cover a list of 2400 rows and the pixels of a drawn list.
 * Tests that need a window show it and wait for drawing before they read frames or pixels.
 */
#include "ListFixture.h"

#include <filesystem>

namespace {

/// The names of the shown rows (Shown) or of all rows (Full), joined by spaces.
std::string
Shown(const BOutlineListView* list)
{
	// The cast below does not check the type, so lists passed here may hold nothing but
	// BStringItems.
	std::string s;
	for (int32 i = 0; i < list->CountItems(); i++)
		Append(s, " ", static_cast<BStringItem*>(list->ItemAt(i))->Text());
	return s;
}

// Uses the FullList calls, whose indexes also count the rows hidden under collapsed ones.
std::string
Full(const BOutlineListView* list)
{
	std::string s;
	for (int32 i = 0; i < list->FullListCountItems(); i++)
		Append(s, " ", static_cast<BStringItem*>(list->FullListItemAt(i))->Text());
	return s;
}

/// A (A1 (A1a) A2) B (B1), built as the install list builds its rows:
/// each subitem added directly under its superitem.
struct Tree {
	BStringItem *a, *a1, *a1a, *a2, *b, *b1;
	void
	AddTo(BOutlineListView* list)
	{
		a = new RecordingItem("A");
		b = new RecordingItem("B");
		a1 = new RecordingItem("A1");
		a2 = new RecordingItem("A2");
		a1a = new RecordingItem("A1a");
		b1 = new RecordingItem("B1");
		// AddUnder() puts the new row first among the subitems. A2 therefore goes in before A1 to
		// end up as A, A1, A1a, A2, B, B1.
		list->AddItem(a);
		list->AddItem(b);
		list->AddUnder(a2, a);
		list->AddUnder(a1, a);
		list->AddUnder(a1a, a1);
		list->AddUnder(b1, b);
	}
};

} // namespace

TEST_F(ListTest, OutlineKeepsFullAndShownListsThroughExpandAndCollapse)
{
	// The list is not attached to a window here; the outline logic is tested without drawing. The
	// rows outlive their removal from the list, so the test deletes them itself.
	BOutlineListView list(BRect(0, 0, 199, 199), "outline");
	Tree t;
	t.AddTo(&list);
	ASSERT_EQ(Full(&list), "A A1 A1a A2 B B1");
	EXPECT_EQ(Shown(&list), Full(&list));
	EXPECT_EQ(t.a1a->OutlineLevel(), 2u);
	EXPECT_EQ(list.Superitem(t.a1a), t.a1);
	EXPECT_EQ(list.Superitem(t.a2), t.a);
	EXPECT_EQ(list.Superitem(t.b), nullptr);
	// With true, direct subitems count: A1 and A2. With false, A1a one level deeper is added,
	// which gives 3. A null superitem stands for the top level, with A and B.
	EXPECT_EQ(list.CountItemsUnder(t.a, true), 2);
	EXPECT_EQ(list.CountItemsUnder(t.a, false), 3);
	EXPECT_EQ(list.CountItemsUnder(nullptr, true), 2);
	EXPECT_EQ(list.ItemUnderAt(t.a, true, 1), t.a2);
	// Without the one-level limit the order under A is A1, A1a, A2, so index 1 is A1a, where the
	// line above got A2.
	EXPECT_EQ(list.ItemUnderAt(t.a, false, 1), t.a1a);
	EXPECT_EQ(list.ItemUnderAt(t.a, true, 2), nullptr);
	EXPECT_TRUE(t.a->HasSubitems());
	EXPECT_FALSE(t.a2->HasSubitems());

	struct Step {
		const char* action;
		BStringItem* item;
		const char* shown;
	};
	// The steps build on each other and must run in this order. Collapsing A does not forget that
	// A1 was collapsed, so expanding A in the third step still leaves A1a hidden.
	const Step steps[] = {
		{ "collapse", t.a1, "A A1 A2 B B1" },
		{ "collapse", t.a, "A B B1" },
		{ "expand", t.a, "A A1 A2 B B1" },
		{ "collapse", t.b, "A A1 A2 B" },
		{ "expand", t.a1, "A A1 A1a A2 B" },
		{ "collapse", t.a, "A B" },
		{ "expand", t.b, "A B B1" },
	};
	for (const Step& s : steps) {
		if (std::string(s.action) == "expand")
			list.Expand(s.item);
		else
			list.Collapse(s.item);
		EXPECT_EQ(Shown(&list), s.shown) << s.action << " " << s.item->Text();
		// Collapsing hides rows without removing them, so the full list must be the same after
		// each step.
		EXPECT_EQ(Full(&list), "A A1 A1a A2 B B1");
	}
	// After the last step the shown rows are A, B, B1, so B1 is at 2 there and at 5 in the full
	// list. A hidden row has no shown index and gives -1.
	EXPECT_EQ(list.IndexOf(t.b1), 2);
	EXPECT_EQ(list.FullListIndexOf(t.b1), 5);
	EXPECT_EQ(list.IndexOf(t.a1a), -1);
	EXPECT_FALSE(list.IsExpanded(0));
	// An index outside the list counts as not expanded.
	EXPECT_FALSE(list.IsExpanded(-4));
	EXPECT_FALSE(t.a2->IsItemVisible());

	// Reordering shown rows directly would break the outline.
	EXPECT_FALSE(list.MoveItem(0, 1));
	EXPECT_FALSE(list.SwapItems(0, 1));

	// A row added under a collapsed row joins the full list only.
	BStringItem* a3 = new RecordingItem("A3");
	ASSERT_TRUE(list.AddUnder(a3, t.a));
	EXPECT_EQ(Full(&list), "A A3 A1 A1a A2 B B1");
	EXPECT_EQ(Shown(&list), "A B B1");
	RecordingItem orphan("orphan"), stranger("stranger");
	// The intended superitem is not in the list, so the add is refused and both rows stay with the
	// test, which has them on the stack.
	EXPECT_FALSE(list.AddUnder(&orphan, &stranger));

	// Removing a superitem removes its subitems, shown or not.
	list.Expand(t.a);
	// Select() takes a shown index. With A and A1 expanded again, the rows start A, A3, A1, so
	// both the shown and the full index are 2.
	list.Select(list.IndexOf(t.a1));
	EXPECT_EQ(list.FullListCurrentSelection(), 2);
	ASSERT_TRUE(list.RemoveItem(t.a));
	EXPECT_EQ(Full(&list), "B B1");
	EXPECT_EQ(Shown(&list), "B B1");
	// The selected A1 went away together with A, so no selection may remain.
	EXPECT_EQ(list.CurrentSelection(), -1);
	EXPECT_EQ(list.RemoveItem(9), nullptr);
	EXPECT_EQ(list.FullListItemAt(2), nullptr);
	EXPECT_EQ(list.FullListIndexOf(t.a1), -1);
	// Removal hands the rows back to the caller. They are deleted after the lookup of A1 above,
	// which still uses its pointer.
	for (BStringItem* gone : { t.a, t.a1, t.a1a, t.a2, a3 })
		delete gone;

	// A superitem removed by full-list index takes its rows too.
	EXPECT_EQ(list.RemoveItem(0), t.b);
	EXPECT_TRUE(list.FullListIsEmpty());
	EXPECT_TRUE(list.IsEmpty());
	// RemoveItem() returned just B, but B1 left the list with it, so both need deleting.
	delete t.b;
	delete t.b1;
}

TEST_F(ListTest, LongOutlinesExpandAndCollapseLikeShortOnes)
{
	// 800 rows with two subitems each: rows near the top are far from the
	// end, so expanding them rebuilds the shown list; near the end it is
	// edited in place. Both must agree.
	TestOutline* list = new TestOutline(BRect(0, 0, 199, 199), "list", B_SINGLE_SELECTION_LIST);
	list->SetSelectionMessage(new BMessage(kSelectionWhat));
	std::vector<BListItem*> tops;
	for (int i = 0; i < 800; i++) {
		BListItem* top = new RecordingItem(Name("T", i).c_str());
		list->AddItem(top);
		// The row ending in "b" goes in first, because the later "a" row is placed above it.
		list->AddUnder(new RecordingItem(Name("T", i, "b").c_str()), top);
		list->AddUnder(new RecordingItem(Name("T", i, "a").c_str()), top);
		list->Collapse(top);
		tops.push_back(top);
	}
	fWindow->AddChild(list);
	ShowAndWait(fWindow);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(list->CountItems(), 800);
	// 800 top rows with two subitems each make 2400 rows, of which the 800 collapsed top rows are
	// shown.
	EXPECT_EQ(list->FullListCountItems(), 2400);

	// The first, last and middle rows are tried. Each round ends collapsed, so the next one starts
	// from 800 shown rows again.
	for (int which : { 0, 799, 400 }) {
		SCOPED_TRACE(which);
		list->Expand(tops[which]);
		EXPECT_EQ(list->CountItems(), 802);
		int32 at = list->IndexOf(tops[which]);
		EXPECT_EQ(at, which);
		EXPECT_STREQ(
		    static_cast<BStringItem*>(list->ItemAt(at + 1))->Text(), Name("T", which, "a").c_str());
		// Checks that the rows after the expanded one were moved down, with tops at multiples of
		// the row step.
		EXPECT_EQ(list->ItemFrame(at + 2).top, (at + 2) * kRowStep);

		// Hidden rows do not stay selected.
		list->Select(at + 2);
		// Read after Select(), so that the difference below counts just the change caused by
		// collapsing.
		int changes = list->selectionChanges;
		list->Collapse(tops[which]);
		EXPECT_EQ(list->CountItems(), 800);
		EXPECT_EQ(list->CurrentSelection(), -1);
		EXPECT_EQ(list->selectionChanges, changes + 1);
		// A neighbour must be back at its old index. Row 799 has no next row, so row 798 is
		// checked there.
		EXPECT_EQ(
		    list->IndexOf(tops[which + (which < 799 ? 1 : -1)]), which + (which < 799 ? 1 : -1));
	}
	fWindow->Unlock();
}

TEST_F(ListTest, OutlineLatchesAndKeysExpandAndCollapse)
{
	TestOutline* list = new TestOutline(BRect(0, 0, 199, 199), "list", B_SINGLE_SELECTION_LIST);
	Tree t;
	t.AddTo(list);
	fWindow->AddChild(list);
	ShowAndWait(fWindow);

	// Subitems are drawn one level further right.
	ASSERT_TRUE(fWindow->Lock());
	// Takes the frame recorded last. The list must have been drawn before, since back() needs at
	// least one entry.
	auto frameOf
	    = [](BStringItem* item) { return static_cast<RecordingItem*>(item)->frames.back(); };
	EXPECT_EQ(frameOf(t.a), BRect(BOutlineListView::kLevelIndent, 0, 199, 15));
	// A1a is at level 2 and is indented by 2 + 1 steps. It is the third row, so its bottom is 15 +
	// 2 * 16 = 47.
	EXPECT_EQ(frameOf(t.a1a), BRect(3 * BOutlineListView::kLevelIndent, 2 * kRowStep, 199, 47));
	fWindow->Unlock();

	// A click on A's latch collapses it without selecting.
	ASSERT_TRUE(Click(BPoint(5, 7)));
	EXPECT_EQ(Shown(list), "A B B1");
	EXPECT_EQ(list->CurrentSelection(), -1);
	// A's row has not moved, so the same point hits the latch again and expands it.
	ASSERT_TRUE(Click(BPoint(5, 7)));
	EXPECT_EQ(Shown(list), "A A1 A1a A2 B B1");

	ASSERT_TRUE(Click(RowPoint(1)));
	EXPECT_EQ(list->ItemAt(list->CurrentSelection()), t.a1);
	ASSERT_TRUE(Key(vn_test::KEY_LEFT));
	EXPECT_EQ(Shown(list), "A A1 A2 B B1");
	// A1 is already collapsed, so this Left moves the selection to its superitem instead.
	ASSERT_TRUE(Key(vn_test::KEY_LEFT));
	EXPECT_EQ(list->ItemAt(list->CurrentSelection()), t.a) << "Left on a leaf goes up";
	ASSERT_TRUE(Key(vn_test::KEY_LEFT));
	EXPECT_EQ(Shown(list), "A B B1");
	// Right expands A, while A1 stays collapsed from the first Left. Down and Right below then
	// open A1 as well.
	ASSERT_TRUE(Key(vn_test::KEY_RIGHT));
	EXPECT_EQ(Shown(list), "A A1 A2 B B1");
	ASSERT_TRUE(Key(vn_test::KEY_DOWN));
	ASSERT_TRUE(Key(vn_test::KEY_RIGHT));
	EXPECT_EQ(Shown(list), "A A1 A1a A2 B B1");
}

TEST_F(ListTest, OutlineWithSelectionLooksRight)
{
	fWindow->ResizeTo(260, 150);
	BOutlineListView* list = new BOutlineListView(
	    BRect(0, 0, 243, 146), "list", B_MULTIPLE_SELECTION_LIST, B_FOLLOW_ALL);
	const char* files[] = { "Installer", "ReadMe.txt", "Documentation" };
	const char* attributes[] = { "Destination: User Selected", "Deinstallable: True" };
	for (const char* name : files) {
		BStringItem* file = new BStringItem(name);
		list->AddItem(file);
		for (const char* attribute : attributes)
			list->AddUnder(new BStringItem(attribute), file);
	}
	// Full index 3 is "ReadMe.txt", after "Installer" and its two attributes. Collapsing it puts
	// "Documentation" at shown index 4.
	list->Collapse(list->FullListItemAt(3));
	BScrollView* scroll = new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true);
	fWindow->AddChild(scroll);
	ShowAndWait(fWindow);
	ASSERT_TRUE(fWindow->Lock());
	list->Select(1);
	// The second argument extends the selection, so row 1 stays selected too.
	list->Select(4, true);
	list->MakeFocus(true);
	BRect selected = list->ItemFrame(1);
	BRect plain = list->ItemFrame(2);
	// The list's origin is first converted to the scroll view's coordinates, then shifted by that
	// view's position to get window coordinates.
	BPoint origin = list->ConvertToParent(BPoint(0, 0)) + scroll->Frame().LeftTop();
	fWindow->Unlock();
	// The lock is released first, so that the window can draw before the pixels are read.
	ASSERT_TRUE(vn_test::WaitForIdle());

	std::filesystem::create_directories("/tmp/varnook-shots");
	ASSERT_TRUE(vn_test::SaveWindowImage(fWindow, "/tmp/varnook-shots/outline-list.png"));
	// The selected row is highlighted up to the right edge; the plain one is white.
	BPoint inSelected = origin + BPoint(selected.right - 3, selected.top + 2);
	BPoint inPlain = origin + BPoint(plain.right - 3, plain.top + 2);
	EXPECT_NE(PixelAt(fWindow, inSelected), "255,255,255");
	EXPECT_EQ(PixelAt(fWindow, inPlain), "255,255,255");
	// The latch of the first row is dark.
	uint8 r = 255, g = 255, b = 255;
	bool dark = false;
	// Searches the 12 by 16 pixels at the top left and stops at the first one with all three
	// channels below 60.
	for (int x = 0; x < 12 && !dark; x++) {
		for (int y = 0; y < 16 && !dark; y++) {
			ASSERT_TRUE(vn_test::GetPixel(fWindow, origin + BPoint(x, y), &r, &g, &b));
			dark = r < 60 && g < 60 && b < 60;
		}
	}
	EXPECT_TRUE(dark);
}
