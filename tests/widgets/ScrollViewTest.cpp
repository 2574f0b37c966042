// The add-on scroll view: areas beside the bars, ranges from the data
// rectangle, the menu proxy and the item counter.

#include <MenuItem.h>
#include <Message.h>
#include <ScrollBar.h>

#include "AddOnMenuProxy.h"
#include "AddOnView.h"
#include "ItemsCounterProxy.h"
#include "LibScrollView.h"
#include "WidgetsFixture.h"

namespace {

// Drives LibScrollView inside the fixture's window and checks what shows from outside: the frames
// of its areas, the ranges of its bars and the messages its menus send. A test first calls
// MakeScrollView(), which wraps a recording TargetView, then hands proxies to sites or sets a data
// rectangle, and shows the window before it clicks. A pick from a menu arrives as kColumns, in the
// target's list or, without a target, in the window's.
const uint32 kColumns = 401;

// A target that records the messages a menu proxy hands it.
class TargetView : public BView {
public:
	TargetView(BRect frame)
	    : BView(frame, "target", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}
	// Stores a copy, since the looper deletes the message after dispatch. A kColumns message stops
	// here; others go on to BView.
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == kColumns)
			received.push_back(*message);
		else
			BView::MessageReceived(message);
	}
	std::vector<BMessage> received;
};

class ScrollViewTest : public WidgetsTest {
protected:
	// Builds the view tree from the inside out. The two numbers set how far the areas beside the
	// bars reach, and 0 makes no area. The target and the scroll view end up in the window's tree,
	// so a test deletes neither.
	LibScrollView*
	MakeScrollView(int horizontal, int vertical, bool corner)
	{
		fTarget = new TargetView(BRect(10, 10, 300, 200));
		LibScrollView* scroll = new LibScrollView("scroll", fTarget, B_FOLLOW_ALL, 0, true,
		    true, corner, horizontal, vertical, B_FANCY_BORDER);
		fWindow->AddChild(scroll);
		return scroll;
	}

	void
	Range(BScrollBar* bar, float* min, float* max)
	{
		Locked([&] { bar->GetRange(min, max); });
	}

	TargetView* fTarget = nullptr;
};

TEST_F(ScrollViewTest, WithoutAddOnsThereAreNoAreas)
{
	LibScrollView* scroll = MakeScrollView(0, 0, false);
	EXPECT_EQ(scroll->AddOn(LibScrollView::kHorizontalSite), nullptr);
	EXPECT_EQ(scroll->AddOn(LibScrollView::kVerticalSite), nullptr);
	EXPECT_EQ(scroll->AddOn(LibScrollView::kCornerSite), nullptr);
	// The counter dies with the test body, before TearDown() closes the window, so a site without
	// an area must not hold on to it.
	ItemsCounterProxy counter(BRect(0, 0, 40, 12), nullptr);
	Locked([&] {
		scroll->AddOnProxy(&counter, LibScrollView::kHorizontalSite);
		scroll->InvalidateAddOn(LibScrollView::kHorizontalSite);
	});
	ShowWindow();
}

TEST_F(ScrollViewTest, AreasSitBesideTheBarsAndFollowResizing)
{
	LibScrollView* scroll = MakeScrollView(80, 20, true);
	ShowWindow();
	// Reads the bounds anew on each run, so the expected frames follow the current size; the text
	// tells a failure before the resize from one after it.
	auto check = [&](const char* when) {
		BScrollBar* h = scroll->ScrollBar(B_HORIZONTAL);
		BScrollBar* v = scroll->ScrollBar(B_VERTICAL);
		BRect bounds = scroll->Bounds();
		BRect hArea = scroll->AddOn(LibScrollView::kHorizontalSite)->Frame();
		BRect vArea = scroll->AddOn(LibScrollView::kVerticalSite)->Frame();
		BRect corner = scroll->AddOn(LibScrollView::kCornerSite)->Frame();
		// The given length is the far edge, not the width: 80 gives an area from 2 to 80. BRect
		// edges are inclusive, so bottom - 15 to bottom - 1 is 15 pixels deep.
		EXPECT_EQ(hArea, BRect(2, bounds.bottom - 15, 80, bounds.bottom - 1)) << when;
		EXPECT_EQ(vArea, BRect(bounds.right - 15, 2, bounds.right - 1, 20)) << when;
		EXPECT_EQ(corner, BRect(bounds.right - 14, bounds.bottom - 14, bounds.right, bounds.bottom))
		    << when;
		// Strict comparisons, because rectangles that share an edge coordinate would overlap by
		// one pixel.
		EXPECT_GT(h->Frame().left, hArea.right) << when;
		EXPECT_GT(v->Frame().top, vArea.bottom) << when;
		EXPECT_LT(h->Frame().right, corner.left) << when;
		EXPECT_LT(v->Frame().bottom, corner.top) << when;
	};
	Locked([&] { check("made"); });
	// The fixture's window starts 399 by 299, so this grows it both ways. The wait lets the new
	// layout settle before the frames are read.
	ASSERT_TRUE(vn_test::ResizeWindow(fWindow, 500, 380));
	ASSERT_TRUE(vn_test::WaitForIdle());
	Locked([&] { check("resized"); });
}

TEST_F(ScrollViewTest, RangesComeFromTheDataRectangle)
{
	LibScrollView* scroll = MakeScrollView(0, 0, false);
	ShowWindow();
	BScrollBar* v = scroll->ScrollBar(B_VERTICAL);
	BScrollBar* h = scroll->ScrollBar(B_HORIZONTAL);
	BRect visible;
	Locked([&] { visible = fTarget->Bounds(); });
	// Starting at -1 keeps a value that was never written from passing as 0.
	float min = -1, max = -1;

	// Smaller than the view: nothing to scroll.
	Locked([&] { scroll->SetDataRect(BRect(0, 0, 50, 50), true); });
	Range(v, &min, &max);
	EXPECT_EQ(min, 0);
	EXPECT_EQ(max, 0);

	// Taller: the range covers what does not show.
	Locked([&] { scroll->SetDataRect(BRect(0, 0, 100, 1000), true); });
	Range(v, &min, &max);
	EXPECT_EQ(min, 0);
	// With a view 190 high, for example, the maximum is 1000 - 190 = 810 and the proportion 190 /
	// 1000 = 0.19.
	EXPECT_FLOAT_EQ(max, 1000 - visible.Height());
	EXPECT_NEAR(v->Proportion(), visible.Height() / 1000, 0.001);
	Range(h, &min, &max);
	EXPECT_EQ(max, 0);

	// Scrolled to the end and then shrunk: the view comes back to the end.
	Locked([&] { fTarget->ScrollTo(0, 800); });
	// At a height of 190 the new maximum is 400 - 190 = 210, so the old position 800 lies past the
	// end. The view has to move to 210, which puts its bottom at 210 + 190 = 400.
	Locked([&] { scroll->SetDataRect(BRect(0, 0, 100, 400), true); });
	BRect now;
	Locked([&] { now = fTarget->Bounds(); });
	EXPECT_FLOAT_EQ(now.bottom, 400);
	Range(v, &min, &max);
	EXPECT_FLOAT_EQ(max, 400 - visible.Height());

	// Empty data and an empty view: proportion 1, no range, no division by zero.
	Locked([&] {
		// Brings the view to zero size first, so that visible size over data size would be 0 / 0
		// in both directions.
		fTarget->ScrollTo(0, 0);
		fTarget->ResizeTo(0, 0);
		scroll->SetDataRect(BRect(0, 0, 0, 0), true);
	});
	Range(v, &min, &max);
	EXPECT_EQ(min, 0);
	EXPECT_EQ(max, 0);
	EXPECT_EQ(v->Proportion(), 1);
	Locked([&] { scroll->SetDataRect(BRect(0, 0, 0, 0), false); });
	EXPECT_EQ(h->Proportion(), 1);

	Locked([&] { scroll->AdjustScrollStep(B_VERTICAL, 12, 120); });
	float small = 0, large = 0;
	v->GetSteps(&small, &large);
	EXPECT_EQ(small, 12);
	EXPECT_EQ(large, 120);
}

TEST_F(ScrollViewTest, MenuProxyTogglesAndReportsToItsTarget)
{
	LibScrollView* scroll = MakeScrollView(80, 20, true);
	// The rectangle is in the area's coordinates: a click at (5, 5) hits the proxy, while (5, 18)
	// falls below its bottom edge at 17 but still inside the area.
	AddOnMenuProxy* proxy = new AddOnMenuProxy(
	    "columns", BRect(1, 1, 12, 17), kColumns, fTarget, false, false, 0);
	// Name starts marked and Size does not, so picking each once shows the toggle in both
	// directions.
	proxy->AddItem("Name", true, true);
	proxy->AddItem("Size", false, true);
	proxy->AddSeparatorItem();
	proxy->AddItem("Locked", false, false);
	ItemsCounterProxy* counter = new ItemsCounterProxy(BRect(2, 0, 76, 12), nullptr);
	Locked([&] {
		scroll->AddOnProxy(proxy, LibScrollView::kVerticalSite);
		scroll->AddOnProxy(counter, LibScrollView::kHorizontalSite);
		counter->SetNumberOfItems(5);
	});
	EXPECT_STREQ(counter->Text(), "5 items");
	ShowWindow();
	Screenshot(fWindow, "scroll-view");

	// The answer is set up before the click, because the click is what opens the menu. It serves
	// one menu only, so the next click needs its own.
	vn_test::AnswerNextPopUp({ "Name" });
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	vn_test::AnswerNextPopUp({ "Size" });
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// An ASSERT, since the lines below index both entries.
	ASSERT_EQ(fTarget->received.size(), 2u);
	EXPECT_STREQ(fTarget->received[0].GetString("item", ""), "Name");
	// The default is the opposite of the expected value, so a message without the field fails too.
	EXPECT_FALSE(fTarget->received[0].GetBool("marked", true));
	EXPECT_STREQ(fTarget->received[1].GetString("item", ""), "Size");
	EXPECT_TRUE(fTarget->received[1].GetBool("marked", false));
	// A click beside the proxy does nothing; cancelling the menu sends nothing.
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(5, 18)));
	vn_test::AnswerNextPopUp({});
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fTarget->received.size(), 2u);

	// The removed item belongs to the caller, who deletes it; a second search for the same label
	// finds nothing.
	BMenuItem* taken = proxy->RemoveItem("Locked");
	ASSERT_NE(taken, nullptr);
	delete taken;
	EXPECT_EQ(proxy->RemoveItem("Locked"), nullptr);
	proxy->MakeEmpty();
	EXPECT_STREQ(proxy->Text(), "");
}

TEST_F(ScrollViewTest, RadioMenuProxyWithoutTargetPostsToTheWindow)
{
	LibScrollView* scroll = MakeScrollView(80, 0, false);
	// With a null target the pick goes to the window, which records it because kColumns is below
	// 0x10000.
	AddOnMenuProxy* proxy = new AddOnMenuProxy(
	    "sort", BRect(1, 1, 60, 12), kColumns, nullptr, true, true, 9);
	proxy->AddItem("By name", true, true);
	proxy->AddItem("By size", false, true);
	Locked([&] { scroll->AddOnProxy(proxy, LibScrollView::kHorizontalSite); });
	ShowWindow();
	vn_test::AnswerNextPopUp({ "By size" });
	ASSERT_TRUE(vn_test::Click(fWindow, "horiz_addon", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Exactly one message: "By name" losing its mark is not reported separately. The count also
	// makes sure that the loop below finds something to check.
	ASSERT_EQ(fWindow->Count(kColumns), 1);
	EXPECT_STREQ(proxy->Text(), "By size");
	for (const BMessage& m : fWindow->received) {
		if (m.what == kColumns) {
			EXPECT_STREQ(m.GetString("item", ""), "By size");
			EXPECT_TRUE(m.GetBool("marked", false));
		}
	}
	Screenshot(fWindow, "scroll-view-radio");
}

} // namespace
