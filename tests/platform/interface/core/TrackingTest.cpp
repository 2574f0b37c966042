// The rectangle tracking outline and rotated text: what a person sees on the
// window.

#include "GuiFixture.h"


namespace {

// Starts tracking its rectangle (20, 20)-(59, 39) on a press, stops on the release.
class TrackingView : public RecordingView {
public:
	TrackingView(BRect frame, uint32 how) :
	    RecordingView(frame, "tracker"),
	    fHow(how)
	{
		SetViewColor(216, 216, 216);
	}
	void
	MouseDown(BPoint where) override
	{
		RecordingView::MouseDown(where);
		BeginRectTracking(BRect(20, 20, 59, 39), fHow);
	}
	void
	MouseUp(BPoint where) override
	{
		RecordingView::MouseUp(where);
		EndRectTracking();
	}

private:
	uint32 fHow;
};

const char kGrey[] = "216,216,216";

// The dotted outline is black and white: either differs from the grey view.
bool
IsGrey(const std::string& pixel)
{
	return pixel == kGrey;
}

} // namespace

class TrackingTest : public GuiTest {
protected:
	std::string
	ShownAt(BWindow* window, BPoint p)
	{
		uint8 r = 0, g = 0, b = 0;
		if (!vn_test::GetShownPixel(window, p, &r, &g, &b))
			return "none";
		return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
	}
};

TEST_F(TrackingTest, TheOutlineFollowsThePointerAndGoes)
{
	struct Case {
		uint32 how;
		// The outline after the pointer moved by (30, 20): corners and an
		// inside point that stays untouched.
		BPoint topLeft;
		BPoint bottomRight;
	} cases[] = {
		{ B_TRACK_WHOLE_RECT, BPoint(50, 40), BPoint(89, 59) },
		{ B_TRACK_RECT_CORNER, BPoint(20, 20), BPoint(89, 59) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.how);
		RecordingWindow* window = new RecordingWindow(BRect(0, 0, 149, 99), "Tracking");
		TrackingView* view = new TrackingView(BRect(0, 0, 149, 99), c.how);
		window->AddChild(view);
		ShowAndWait(window);

		ASSERT_TRUE(vn_test::MouseDown(window, "tracker", BPoint(25, 25)));
		ASSERT_TRUE(vn_test::WaitForIdle());
		// At first the outline stands on the rectangle itself.
		EXPECT_FALSE(IsGrey(ShownAt(window, BPoint(20, 20))));
		EXPECT_FALSE(IsGrey(ShownAt(window, BPoint(59, 39))));

		ASSERT_TRUE(vn_test::MouseMove(window, "tracker", BPoint(55, 45)));
		ASSERT_TRUE(vn_test::WaitForIdle());
		BPoint tl = c.topLeft, br = c.bottomRight;
		for (BPoint p :
		    { tl, br, BPoint(tl.x, br.y), BPoint(br.x, tl.y), BPoint((tl.x + br.x) / 2, tl.y) })
			EXPECT_FALSE(IsGrey(ShownAt(window, p))) << p.x << "," << p.y;
		// Inside and just outside the outline nothing changes.
		EXPECT_TRUE(IsGrey(ShownAt(window, tl + BPoint(1, 1))));
		EXPECT_TRUE(IsGrey(ShownAt(window, br + BPoint(1, 1))));
		if (c.how == B_TRACK_WHOLE_RECT) {
			EXPECT_TRUE(IsGrey(ShownAt(window, BPoint(20, 20))));
		}
		// The views' own pixels never had the outline.
		EXPECT_EQ(PixelAt(window, tl), kGrey);
		EXPECT_EQ(PixelAt(window, br), kGrey);

		ASSERT_TRUE(vn_test::MouseUp(window, "tracker", BPoint(55, 45)));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(ShownAt(window, tl), kGrey);
		EXPECT_EQ(ShownAt(window, br), kGrey);

		window->Lock();
		window->Quit();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
}

namespace {

// Draws "WWWW" at the pen point (40, 90) with the font turned by fRotation degrees.
class RotatedTextView : public BView {
public:
	RotatedTextView(BRect frame, float rotation) :
	    BView(frame, "text", B_FOLLOW_ALL, B_WILL_DRAW),
	    fRotation(rotation)
	{
		SetViewColor(255, 255, 255);
	}
	void
	Draw(BRect) override
	{
		BFont font(be_plain_font);
		font.SetSize(20);
		font.SetRotation(fRotation);
		SetFont(&font);
		SetHighColor(0, 0, 0);
		DrawString("WWWW", BPoint(40, 90));
		penAfter = PenLocation();
	}

	BPoint penAfter;

private:
	float fRotation;
};

} // namespace

TEST_F(TrackingTest, RotatedTextRunsUpwardFromThePenPoint)
{
	struct Case {
		float rotation;
		// A box the text must reach into, and one it must leave blank.
		BRect inked;
		BRect blank;
	} cases[] = {
		// Unrotated: to the right of the pen, above the baseline.
		{ 0, BRect(42, 76, 120, 90), BRect(20, 20, 36, 60) },
		// 90 degrees: upward from the pen, left of it.
		{ 90, BRect(24, 14, 40, 88), BRect(50, 70, 130, 95) },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.rotation);
		RecordingWindow* window = new RecordingWindow(BRect(0, 0, 149, 119), "Rotated");
		RotatedTextView* view = new RotatedTextView(BRect(0, 0, 149, 119), c.rotation);
		window->AddChild(view);
		ShowAndWait(window);
		auto inkIn = [&](BRect box) {
			int ink = 0;
			for (float y = box.top; y <= box.bottom; y++) {
				for (float x = box.left; x <= box.right; x++) {
					uint8 r = 255, g = 255, b = 255;
					vn_test::GetPixel(window, BPoint(x, y), &r, &g, &b);
					if (r < 128)
						ink++;
				}
			}
			return ink;
		};
		EXPECT_GT(inkIn(c.inked), 40);
		EXPECT_EQ(inkIn(c.blank), 0);

		// The pen moves along the turned baseline.
		window->Lock();
		BPoint pen = view->penAfter;
		float width = view->StringWidth("WWWW");
		window->Unlock();
		if (c.rotation == 0) {
			EXPECT_EQ(pen, BPoint(40 + width, 90));
		} else {
			EXPECT_NEAR(pen.x, 40, 0.01);
			EXPECT_NEAR(pen.y, 90 - width, 0.01);
		}
		window->Lock();
		window->Quit();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
}
