/*
 * Checks how scroll views, scroll bars and the views they scroll work together: layout, mouse
 * input, limits on values, and what happens when one of them is deleted. Control runs both ways,
 * since a bar moves its target's bounds and a target scrolled in code moves the bar's value, and
 * the tests read both sides. Mouse input is sent to a bar by its name, followed by a wait until
 * the window is idle, because the effect comes later on the window's thread. Changes made directly
 * to a window that is showing are made under its lock.
 */
#include "ControlsFixture.h"

#include <ScrollBar.h>
#include <ScrollView.h>

#include <OS.h>

namespace {

/// A target that records its scrolling.
class ContentView : public BView {
public:
	ContentView(BRect frame, const char* name, uint32 mode = B_FOLLOW_ALL_SIDES) :
	    BView(frame, name, mode, B_WILL_DRAW)
	{
	}
	// Called with each bar that a scroll view gives this view, so a scroll view with two bars
	// leaves two entries.
	void
	TargetedByScrollView(BScrollBar* bar) override
	{
		bars.push_back(bar);
	}

	// The bars belong to their scroll view. Entries stay after a bar is deleted, so they serve for
	// counting and shouldn't be followed later.
	std::vector<BScrollBar*> bars;
};

// The red part of the track's grey, compared with rgb_color::red alone.
const float kTrackColor = 184;

} // namespace

// Runs the same layout for three borders. With the fancy border of 2, a target at (20, 30, 119,
// 89) puts the scroll view's corner at (18, 28), and the target then lies at (2, 2, 101, 61)
// inside it. No window is involved, so the layout must already be complete when the constructor
// returns.
TEST_F(ControlsTest, AScrollViewPlacesItsTargetInsideTheBorderAndTheBarsBesideIt)
{
	struct Case {
		border_style border;
		float size;
	};
	const Case cases[] = { { B_FANCY_BORDER, 2 }, { B_PLAIN_BORDER, 1 }, { B_NO_BORDER, 0 } };
	for (const Case& c : cases) {
		SCOPED_TRACE(int(c.border));
		ContentView* target = new ContentView(BRect(20, 30, 119, 89), "target");
		BScrollView* scroll = new BScrollView(
		    "scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true, c.border);
		BScrollBar* vertical = scroll->ScrollBar(B_VERTICAL);
		BScrollBar* horizontal = scroll->ScrollBar(B_HORIZONTAL);
		ASSERT_NE(vertical, nullptr);
		ASSERT_NE(horizontal, nullptr);
		// The link goes both ways: the target also has to name the bars that scroll it.
		EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
		EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), horizontal);
		EXPECT_EQ(target->bars.size(), 2u);

		// The scroll view stands where the target stood, grown by the
		// border; the target keeps its size, inset by the border.
		EXPECT_EQ(scroll->Frame().left, 20 - c.size);
		EXPECT_EQ(scroll->Frame().top, 30 - c.size);
		EXPECT_EQ(target->Frame(), BRect(c.size, c.size, c.size + 99, c.size + 59));
		EXPECT_EQ(vertical->Frame().left, target->Frame().right + 1);
		EXPECT_EQ(vertical->Frame().Width(), B_V_SCROLL_BAR_WIDTH);
		EXPECT_EQ(horizontal->Frame().top, target->Frame().bottom + 1);
		EXPECT_EQ(horizontal->Frame().Height(), B_H_SCROLL_BAR_HEIGHT);
		// The bars end inside the outer border line.
		float inset = c.size > 0 ? c.size - 1 : 0;
		// The bars may cover all but the outermost border line: a border of 2 leaves an inset of
		// 1, and a border of 1 leaves 0. Without a border the inset stays 0 instead of becoming
		// -1.
		EXPECT_EQ(vertical->Frame().right, scroll->Bounds().right - inset);
		EXPECT_EQ(horizontal->Frame().bottom, scroll->Bounds().bottom - inset);
		// Deleting the scroll view also deletes the target and the bars, which are its children.
		delete scroll;
	}
	// Without a target and without bars asked for, there is no bar to return.
	EXPECT_EQ(BScrollView("none", nullptr).ScrollBar(B_VERTICAL), nullptr);
}

// The window grows by 100 x 50 pixels. The bar must stay at the right edge and the target must
// take up all the growth.
TEST_F(ControlsTest, AScrollViewFollowsTheWindowSize)
{
	MessageWindow* window = NewWindow(200, 150);
	// As a text window lays it out: the target fills the window less the bar.
	ContentView* target = new ContentView(BRect(0, 0, 200 - 16, 150 - 1), "text");
	BScrollView* scroll = new BScrollView("view", target, B_FOLLOW_ALL_SIDES, 0, false, true);
	fPanel->AddChild(scroll);
	ShowAndWait(window);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	// The bar's frame is relative to the scroll view, hence the conversion. The target ends at x
	// 184, so the bar covers 185 to 199, the window's last column.
	EXPECT_EQ(scroll->ConvertToParent(bar->Frame()).right, 199);

	ASSERT_TRUE(window->Lock());
	// Sizes are one less than the number of pixels, so this makes the window 300 x 200.
	window->ResizeTo(299, 199);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(scroll->ConvertToParent(bar->Frame()).right, 299);
	EXPECT_EQ(target->Frame().right + 1, bar->Frame().left);
	EXPECT_EQ(target->Bounds().Height(), 199);
}

// Walks one bar through arrows, track, thumb, scrolling from code and an empty range. The steps
// build on each other: each starts from the value that the one before left.
TEST_F(ControlsTest, TheScrollBarScrollsItsTargetAndFollowsIt)
{
	MessageWindow* window = NewWindow(200, 200);
	ContentView* target = new ContentView(BRect(10, 10, 109, 109), "content");
	BScrollView* scroll = new BScrollView(
	    "scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
	fPanel->AddChild(scroll);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	bar->SetRange(0, 400);
	// The arrows move by 10 and a click in the track by 90, which gives the values 20, 10 and 100
	// below.
	bar->SetSteps(10, 90);
	bar->SetProportion(0.2f);
	ShowAndWait(window);
	const char* name = "_VSB_";
	BRect bounds = bar->Bounds();
	// The length of an arrow's end, worked out from the bar's width: 13 for a width of 14. The
	// click points and the track's geometry below depend on it.
	float arrow = bounds.Width() - 1;

	// Arrows: one small step each way.
	ASSERT_TRUE(vn_test::Click(window, name, BPoint(7, bounds.bottom - 4)));
	ASSERT_TRUE(vn_test::Click(window, name, BPoint(7, bounds.bottom - 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(bar->Value(), 20);
	EXPECT_EQ(target->Bounds().top, 20);
	ASSERT_TRUE(vn_test::Click(window, name, BPoint(7, 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(target->Bounds().top, 10);

	// A click in the track below the thumb: one page.
	ASSERT_TRUE(vn_test::Click(window, name, BPoint(7, bounds.bottom - arrow - 4)));
	// The click lands just above the lower arrow, clear of the thumb, and adds one page: 10 + 90 =
	// 100.
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(target->Bounds().top, 100);

	// Dragging the thumb back to the top of the track scrolls to 0, and to
	// the bottom end scrolls to the range's maximum (never beyond).
	ASSERT_TRUE(window->Lock());
	// Puts the thumb at the top of the track, where the grab point worked out below expects it.
	bar->SetValue(0);
	window->Unlock();
	float trackTop = arrow + 1;
	float trackLength = bounds.Height() - 1 - 2 * arrow;
	// The thumb fills a fifth of the track, rounded down to whole pixels. Only the remaining
	// length, trackLength - thumb, is open to movement and stands for the whole range of 400.
	float thumb = std::floor(trackLength * 0.2f);
	float grab = trackTop + 3;
	// Half of the free length should give half of the range, about 200. The pointer holds the
	// thumb 3 pixels below its top throughout, so only the distance moved counts.
	ASSERT_TRUE(
	    vn_test::Drag(window, name, BPoint(7, grab), BPoint(7, grab + (trackLength - thumb) / 2)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_NEAR(target->Bounds().top, 200, 3);
	EXPECT_EQ(target->Bounds().top, bar->Value());
	// The thumb has moved, so the grab point is worked out again from the value: at 200, 200 / 400
	// puts it halfway down the free length. The release 50 pixels below the bar must still stop at
	// 400.
	ASSERT_TRUE(
	    vn_test::Drag(window, name, BPoint(7, bar->Value() / 400 * (trackLength - thumb) + grab),
	        BPoint(7, bounds.bottom + 50)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(target->Bounds().top, 400);

	// The target scrolled in code moves the thumb.
	ASSERT_TRUE(window->Lock());
	target->ScrollTo(0, 200);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(bar->Value(), 200);
	BPoint barOrigin = scroll->ConvertToParent(bar->Frame().LeftTop());
	// Value 200 is half of 400, so the thumb starts half the free length down, rounded to the
	// nearest pixel. The samples 2 pixels below and 3 above this edge tolerate a small rounding
	// difference.
	float thumbTop = trackTop + std::floor((trackLength - thumb) / 2 + 0.5f);
	rgb_color inThumb = PixelAt(window, barOrigin + BPoint(2, thumbTop + 2));
	rgb_color aboveThumb = PixelAt(window, barOrigin + BPoint(2, thumbTop - 3));
	EXPECT_EQ(inThumb.red, 216) << Str(inThumb);
	EXPECT_EQ(aboveThumb.red, kTrackColor) << Str(aboveThumb);

	// An empty range: no thumb and clicks change nothing.
	ASSERT_TRUE(window->Lock());
	// The empty range forces the value from 200 to 0, and the target follows at once.
	bar->SetRange(0, 0);
	window->Unlock();
	EXPECT_EQ(target->Bounds().top, 0);
	ASSERT_TRUE(vn_test::Click(window, name, BPoint(7, bounds.bottom - 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(target->Bounds().top, 0);
}

// Holds the mouse button down on the lower arrow and expects repeated steps, then none after the
// release.
TEST_F(ControlsTest, AHeldArrowRepeatsUntilReleased)
{
	MessageWindow* window = NewWindow(200, 200);
	ContentView* target = new ContentView(BRect(10, 10, 109, 109), "content");
	BScrollView* scroll
	    = new BScrollView("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
	fPanel->AddChild(scroll);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	bar->SetRange(0, 1000);
	bar->SetSteps(5, 50);
	ShowAndWait(window);
	BPoint arrow(7, bar->Bounds().bottom - 4);

	ASSERT_TRUE(vn_test::MouseDown(window, "_VSB_", arrow));
	// One step is 5, so reaching 20 takes at least four of them, which a single press without
	// repeats can't give.
	EXPECT_TRUE(vn_test::WaitUntil([&] { return target->Bounds().top >= 20; }, 3000000));
	ASSERT_TRUE(vn_test::MouseUp(window, "_VSB_", arrow));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Kept for comparison. The pause of 200000 microseconds below, a fifth of a second, gives a
	// repeat that is still running time to show.
	float released = target->Bounds().top;
	EXPECT_EQ(bar->Value(), released);
	// Nothing moves after the release.
	snooze(200000);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(target->Bounds().top, released);
}

// Uses a bar and a target that are in no window, so the limits must hold without any drawing or
// messages.
TEST_F(ControlsTest, ScrollBarValuesStayInsideTheRange)
{
	ContentView target(BRect(0, 0, 99, 99), "t");
	BScrollBar bar(BRect(0, 0, 14, 99), "bar", &target, 0, 100, B_VERTICAL);
	struct Case {
		float set;
		float expected;
	};
	// Values outside the range end at the nearer limit: -20 gives 0 and 500 gives 100. NAN
	// compares with nothing, and the 100 expected for it is also what the case before left, so the
	// order of the cases matters.
	const Case cases[] = { { 50, 50 }, { -20, 0 }, { 500, 100 }, { NAN, 100 } };
	for (const Case& c : cases) {
		bar.SetValue(c.set);
		EXPECT_EQ(bar.Value(), c.expected) << c.set;
	}
	// Shrinking the range pulls the value from 100 down to 30 and scrolls the target along.
	bar.SetRange(0, 30);
	EXPECT_EQ(bar.Value(), 30);
	EXPECT_EQ(target.Bounds().top, 30);
	bar.SetProportion(3);
	EXPECT_EQ(bar.Proportion(), 1);
	// The cast picks the overload that takes a view, as a plain nullptr would fit the one that
	// takes a name as well. Letting go of the target must also clear the target's own link to the
	// bar.
	bar.SetTarget(static_cast<BView*>(nullptr));
	EXPECT_EQ(target.ScrollBar(B_VERTICAL), nullptr);
}

// Deletes a bar before its target and then the target before its remaining bars. Either way, no
// side may keep a pointer to what is gone.
TEST_F(ControlsTest, ScrollBarsOutliveTheirTargetAndTargetsOutliveTheirBars)
{
	MessageWindow* window = NewWindow(200, 200);
	ContentView* target = new ContentView(BRect(10, 10, 109, 109), "content");
	fPanel->AddChild(target);
	// Two vertical bars on one target (the second takes over the view's
	// slot), a horizontal one, and one that goes before the target.
	BScrollBar* first = new BScrollBar(
	    BRect(120, 10, 120 + B_V_SCROLL_BAR_WIDTH, 109), "first", target, 0, 100, B_VERTICAL);
	BScrollBar* second = new BScrollBar(
	    BRect(140, 10, 140 + B_V_SCROLL_BAR_WIDTH, 109), "second", target, 0, 100, B_VERTICAL);
	BScrollBar* across = new BScrollBar(BRect(10, 120, 109, 120 + B_H_SCROLL_BAR_HEIGHT),
	    "across", target, 0, 100, B_HORIZONTAL);
	BScrollBar* brief = new BScrollBar(
	    BRect(160, 10, 160 + B_V_SCROLL_BAR_WIDTH, 109), "brief", target, 0, 100, B_VERTICAL);
	for (BScrollBar* bar : { first, second, across, brief })
		fPanel->AddChild(bar);
	ShowAndWait(window);
	// The bar made last holds the view's slot for vertical bars.
	EXPECT_EQ(target->ScrollBar(B_VERTICAL), brief);

	ASSERT_TRUE(window->Lock());
	brief->RemoveSelf();
	delete brief;
	// The slot becomes empty. It doesn't pass back to the second bar, although that bar still has
	// this view as its target.
	EXPECT_EQ(target->ScrollBar(B_VERTICAL), nullptr);
	target->RemoveSelf();
	delete target;
	// The first and second bars had already lost the slot, yet they too must learn that the target
	// is gone.
	EXPECT_EQ(first->Target(), nullptr);
	EXPECT_EQ(second->Target(), nullptr);
	EXPECT_EQ(across->Target(), nullptr);
	window->Unlock();

	// The bars still work as bars: their arrows step the value, and
	// nothing is scrolled.
	ASSERT_TRUE(vn_test::Click(window, "first", BPoint(7, first->Bounds().bottom - 4)));
	ASSERT_TRUE(vn_test::Click(window, "second", BPoint(7, second->Bounds().bottom - 4)));
	ASSERT_TRUE(vn_test::Click(window, "across", BPoint(across->Bounds().right - 4, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// No steps were set on these bars, so one click on an arrow moves the value by the default
	// step of 1.
	EXPECT_EQ(first->Value(), 1);
	EXPECT_EQ(second->Value(), 1);
	EXPECT_EQ(across->Value(), 1);
	ASSERT_TRUE(window->Lock());
	second->SetValue(50);
	window->Unlock();
	EXPECT_EQ(second->Value(), 50);
}

// Deletes a scroll view's target, lays the scroll view out without one, and then gives it a new
// target.
TEST_F(ControlsTest, AScrollViewForgetsATargetThatWasDeleted)
{
	MessageWindow* window = NewWindow(200, 200);
	ContentView* target = new ContentView(BRect(0, 0, 99, 99), "content");
	BScrollView* scroll = new BScrollView("scroll", target, B_FOLLOW_ALL_SIDES, 0, true, true);
	fPanel->AddChild(scroll);
	ShowAndWait(window);

	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(scroll->Target(), target);
	target->RemoveSelf();
	delete target;
	EXPECT_EQ(scroll->Target(), nullptr);
	// Laying the scroll view out again must not touch the deleted view.
	scroll->ResizeBy(20, 20);
	ContentView* next = new ContentView(BRect(0, 0, 49, 49), "next");
	scroll->SetTarget(next);
	EXPECT_EQ(scroll->Target(), next);
	// The new target becomes a child of the scroll view, so the caller no longer has to delete it.
	EXPECT_EQ(next->Parent(), scroll);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
}

TEST_F(ControlsTest, ScrollArrowsAreMirrorImagesAndTheBarEndsHitThem)
{
	MessageWindow* window = NewWindow(200, 200);
	ContentView* target = new ContentView(BRect(10, 10, 109, 109), "target");
	fPanel->AddChild(
	    new BScrollView("scroll", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true));
	BScrollBar* vertical = target->ScrollBar(B_VERTICAL);
	BScrollBar* horizontal = target->ScrollBar(B_HORIZONTAL);
	vertical->SetRange(0, 500);
	horizontal->SetRange(0, 500);
	ShowAndWait(window);

	// Tells arrow ink from background. The point goes from the bar to the screen and back into the
	// window, and a red part under 64 counts as ink, well below the greys 184 and 216 of track and
	// thumb.
	auto dark = [&](BScrollBar* bar, float x, float y) {
		BPoint p = window->ConvertFromScreen(bar->ConvertToScreen(BPoint(x, y)));
		return PixelAt(window, p).red < 64;
	};
	for (BScrollBar* bar : { vertical, horizontal }) {
		bool isVertical = bar == vertical;
		SCOPED_TRACE(isVertical ? "vertical" : "horizontal");
		BRect b = bar->Bounds();
		// Height() and Width() are one less than the pixel count, so length is also the last
		// pixel's index, and the twin of pixel j is length - j.
		float length = isVertical ? b.Height() : b.Width();
		float thickness = isVertical ? b.Width() : b.Height();
		int across = 0;
		int along = 0;
		// Each pixel of the back arrow's end has its twin at the other end.
		for (float i = 0; i <= thickness; i++) {
			bool any = false;
			for (float j = 0; j <= thickness; j++) {
				// i counts across the bar and j along it, so the coordinates swap places for a
				// horizontal bar.
				bool back = isVertical ? dark(bar, i, j) : dark(bar, j, i);
				bool forward = isVertical ? dark(bar, i, length - j) : dark(bar, length - j, i);
				EXPECT_EQ(back, forward) << i << "," << j;
				any = any || back;
			}
			across += any ? 1 : 0;
		}
		// The same square scanned the other way round, to count the ink along the bar. The arrow
		// has to be 7 pixels wide and 4 deep.
		for (float j = 0; j <= thickness; j++) {
			bool any = false;
			for (float i = 0; i <= thickness; i++)
				any = any || (isVertical ? dark(bar, i, j) : dark(bar, j, i));
			along += any ? 1 : 0;
		}
		EXPECT_EQ(across, 7);
		EXPECT_EQ(along, 4);
	}

	// A click on the bar's very end (its border) steps as the arrow does.
	ASSERT_TRUE(vn_test::Click(window, vertical->Name(), BPoint(0, vertical->Bounds().bottom)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Nothing else has moved this bar from 0, so a value above 0 can only come from the click.
	EXPECT_GT(vertical->Value(), 0);
}
