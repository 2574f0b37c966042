/*
 * Exercises views and windows through their public calls and through simulated user input: the
 * tree of views and its coordinate systems, resizing modes, the show count, fractional window
 * positions, the clipboard and an idle loop. A test builds its window, takes the lock for direct
 * calls, and gives it up before it waits for the loop to settle. Results that depend on the loop,
 * such as frames after a resize or the number of draws, are read after that wait.
 */
#include "GuiFixture.h"

#include <Bitmap.h>
#include <Clipboard.h>

TEST_F(GuiTest, ViewTreeFindsViewsAndConvertsCoordinates)
{
	RecordingWindow* window = new RecordingWindow(BRect(100, 50, 299, 199), "Tree");
	RecordingView* outer = new RecordingView(BRect(5, 5, 104, 104), "outer");
	RecordingView* inner = new RecordingView(BRect(10, 20, 49, 59), "inner");
	outer->AddChild(inner);
	window->AddChild(outer);
	ASSERT_TRUE(window->Lock());

	EXPECT_EQ(window->FindView("inner"), inner);
	EXPECT_EQ(window->FindView("missing"), nullptr);
	EXPECT_EQ(window->FindView((const char*)nullptr), nullptr);
	EXPECT_EQ(outer->FindView("inner"), inner);
	EXPECT_EQ(inner->FindView("outer"), nullptr);
	EXPECT_EQ(inner->Parent(), outer);
	EXPECT_EQ(outer->Parent(), nullptr);
	EXPECT_EQ(inner->Window(), window);
	EXPECT_EQ(window->CountChildren(), 1);
	EXPECT_EQ(window->ChildAt(0), outer);
	EXPECT_EQ(window->ChildAt(1), nullptr);
	// The point is in window coordinates and the deepest view wins: (20, 30) is (15, 25) in outer
	// and (5, 5) in inner.
	EXPECT_EQ(window->FindView(BPoint(20, 30)), inner);

	// Origins add up along the parents: 100 + 5 + 10 = 115 across and 50 + 5 + 20 = 75 down.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(115, 75));
	EXPECT_EQ(inner->ConvertFromScreen(BPoint(115, 75)), BPoint(0, 0));
	EXPECT_EQ(inner->ConvertToParent(BPoint(1, 2)), BPoint(11, 22));
	EXPECT_EQ(inner->ConvertToScreen(BRect(0, 0, 9, 9)), BRect(115, 75, 124, 84));
	EXPECT_EQ(window->ConvertToScreen(BPoint(0, 0)), BPoint(100, 50));
	EXPECT_EQ(inner->Bounds(), BRect(0, 0, 39, 39));

	// Scrolling moves the bounds, not the frame.
	outer->ScrollBy(3, 7);
	EXPECT_EQ(outer->Bounds(), BRect(3, 7, 102, 106));
	EXPECT_EQ(outer->Frame(), BRect(5, 5, 104, 104));
	// The child moves against the scroll: 115 - 3 = 112 and 75 - 7 = 68.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(112, 68));
	outer->ScrollTo(BPoint(0, 0));

	EXPECT_TRUE(outer->RemoveChild(inner));
	EXPECT_FALSE(outer->RemoveChild(inner));
	EXPECT_EQ(window->FindView("inner"), nullptr);
	EXPECT_EQ(inner->Window(), nullptr);
	// A removed view has no parent left to delete it, so the test must.
	delete inner;
	window->Unlock();
}

// All the views start as the same rectangle, so a difference in the end frames comes from the mode
// alone. An edge that follows right or bottom moves by the full 40 or 20; a centred view moves by
// half, 20 and 10, and keeps its size.
TEST_F(GuiTest, ResizingModesFollowTheWindow)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99), "Resize");
	struct Case {
		const char* name;
		uint32 mode;
		BRect after;
	} cases[] = {
		{ "all", B_FOLLOW_ALL_SIDES, BRect(10, 10, 89, 59) },
		{ "lefttop", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 49, 39) },
		{ "rightbottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 89, 59) },
		{ "leftright", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 89, 39) },
		{ "center", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 69, 49) },
	};
	std::vector<RecordingView*> views;
	for (const Case& c : cases) {
		// B_FRAME_EVENTS is what makes a view hear of its resizing; without it the resized records
		// checked below would stay empty.
		RecordingView* v = new RecordingView(
		    BRect(10, 10, 49, 39), c.name, c.mode, B_WILL_DRAW | B_FRAME_EVENTS);
		views.push_back(v);
		window->AddChild(v);
	}
	ShowAndWait(window);
	// The user drags the border: 40 wider, 20 taller.
	ASSERT_TRUE(vn_test::ResizeWindow(window, 239, 119));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 239, 119));
	for (size_t i = 0; i < views.size(); i++)
		EXPECT_EQ(views[i]->Frame(), cases[i].after) << cases[i].name;
	window->Unlock();
	ASSERT_FALSE(views[0]->resized.empty());
	// Width and height are one less than the pixels covered: 89 - 10 = 79 and 59 - 10 = 49.
	EXPECT_EQ(views[0]->resized.back(), "79x49");
	EXPECT_TRUE(views[1]->resized.empty());
}

// Two calls of Show() need two of Hide() before the window is hidden again.
TEST_F(GuiTest, ShowAndHideAreCounted)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Counted");
	EXPECT_TRUE(window->IsHidden());
	window->Show();
	window->Show();
	window->Hide();
	EXPECT_FALSE(window->IsHidden());
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	ASSERT_TRUE(vn_test::WaitForIdle());
}

TEST_F(GuiTest, WindowFrameIsTheContentAreaAndKeepsItsPosition)
{
	RecordingWindow* window = new RecordingWindow(BRect(10, 20, 209, 119), "Frame");
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	window->MoveTo(411.5, 333.5);
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(411.5, 333.5));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 99));
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(window->Lock());
	// The half pixels must survive the loop's run as well: 411.5 + 199 = 610.5 and 333.5 + 99 =
	// 432.5.
	EXPECT_EQ(window->Frame(), BRect(411.5, 333.5, 610.5, 432.5));
	window->Unlock();
}

TEST_F(GuiTest, ClipboardKeepsTextAndOtherTypes)
{
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	BMessage* data = be_clipboard->Data();
	ASSERT_NE(data, nullptr);
	data->AddData("text/plain", B_MIME_TYPE, "hello", 5);
	data->AddData("application/x-vnd.row", B_MIME_TYPE, "r1", 2);
	EXPECT_EQ(be_clipboard->Commit(), B_OK);
	be_clipboard->Unlock();
	// The data can be reached only while the clipboard is locked, so the next part locks it again
	// before reading.
	EXPECT_EQ(be_clipboard->Data(), nullptr);

	ASSERT_TRUE(be_clipboard->Lock());
	const void* text = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &text, &size), B_OK);
	// Five bytes went in without a terminating zero, so the string is built from the returned
	// size.
	EXPECT_EQ(std::string(static_cast<const char*>(text), size), "hello");
	EXPECT_EQ(
	    be_clipboard->Data()->FindData("application/x-vnd.row", B_MIME_TYPE, &text, &size), B_OK);
	be_clipboard->Unlock();
}

// Both views here have something to draw but no place on the display; a loop that kept retrying
// them would never become idle.
TEST_F(GuiTest, WindowsNotShownAndBitmapViewsDoNotKeepTheLoopBusy)
{
	RecordingWindow* hidden = new RecordingWindow(BRect(0, 0, 99, 99), "NeverShown");
	RecordingView* view = new RecordingView(BRect(0, 0, 9, 9), "view");
	hidden->AddChild(view);
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
	bitmap.AddChild(new BView(bitmap.Bounds(), "drawn", B_FOLLOW_NONE, B_WILL_DRAW));
	EXPECT_TRUE(vn_test::WaitForIdle(2000000));
	EXPECT_EQ(view->draws, 0);
	hidden->Show();
	EXPECT_TRUE(vn_test::WaitForIdle());
	// The drawing put off while the window was hidden happens once, on showing.
	EXPECT_EQ(view->draws, 1);
}
