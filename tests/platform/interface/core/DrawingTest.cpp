/*
 * Checks what drawing calls leave on the screen by reading single pixels back from windows, and in
 * the last test from a bitmap. Most of the views draw in Draw(), which runs once their window
 * shows, so each window test waits before it samples. The tests cover which pixels a shape
 * includes, drawing from outside Draw(), the order of parents and children, pictures and bitmaps.
 * Frames include both of their end points, so a rectangle from 0 to 9 is 10 pixels wide.
 */
#include "GuiFixture.h"

#include <Bitmap.h>
#include <Picture.h>
#include <Polygon.h>

namespace {

const rgb_color kRed = { 255, 0, 0, 255 };
const rgb_color kBlue = { 0, 0, 255, 255 };
const rgb_color kGreen = { 0, 160, 0, 255 };
const rgb_color kBlack = { 0, 0, 0, 255 };

// Draws one sample of each shape at a fixed place. The table of points in the test below depends
// on these coordinates, so the two must change together.
class ShapesView : public RecordingView {
public:
	ShapesView(BRect frame) :
	    RecordingView(frame, "shapes")
	{
		// The view is erased to white before Draw(), and the test expects this white wherever no
		// shape reaches.
		SetViewColor(255, 255, 255);
	}
	void
	Draw(BRect update) override
	{
		// The base class keeps the count of draws that the test checks, so it has to be called
		// here.
		RecordingView::Draw(update);
		SetHighColor(kRed);
		FillRect(BRect(0, 0, 9, 9));
		SetHighColor(kBlue);
		StrokeLine(BPoint(20, 5), BPoint(29, 5));
		StrokeLine(BPoint(20, 10), BPoint(29, 19));
		SetHighColor(kGreen);
		StrokeLine(BPoint(40, 0), BPoint(40, 9));
		SetHighColor(kBlack);
		StrokeRect(BRect(50, 0, 59, 9));
		// A pen of 3 around row 5 covers rows 4 to 6. The size goes back to 1 afterwards, or the
		// round rectangle below would get thick lines too.
		SetPenSize(3);
		StrokeLine(BPoint(70, 5), BPoint(79, 5));
		SetPenSize(1);
		FillEllipse(BRect(0, 30, 19, 49));
		FillTriangle(BPoint(30, 30), BPoint(40, 40), BPoint(30, 50));
		SetHighColor(kBlue);
		StrokeRoundRect(BRect(50, 30, 79, 49), 4, 4);
		// Angles run anticlockwise from the right, so 0 to 90 is the upper right quarter around
		// the centre (99.5, 39.5).
		FillArc(BRect(90, 30, 109, 49), 0, 90);
		SetHighColor(kBlack);
		DrawString("Baseline", BPoint(0, 80));
	}
};

} // namespace

// Compares a table of pixels with the shapes drawn above. Many points come in pairs, the last
// pixel inside a shape and the first one outside, so a shift by one pixel shows up.
TEST_F(GuiTest, DrawingCoversPixelCentresAndIncludesEndPoints)
{
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 219, 199), "Shapes");
	ShapesView* view = new ShapesView(BRect(0, 0, 119, 99));
	window->AddChild(view);
	ShowAndWait(window);
	ASSERT_GE(view->draws, 1);

	struct Case {
		BPoint point;
		const char* color;
	} cases[] = {
		// FillRect(0, 0, 9, 9) covers exactly 10 x 10 pixels.
		{ BPoint(0, 0), "255,0,0" },
		{ BPoint(9, 9), "255,0,0" },
		{ BPoint(10, 9), "255,255,255" },
		{ BPoint(9, 10), "255,255,255" },
		// Horizontal and diagonal lines include both end points.
		{ BPoint(20, 5), "0,0,255" },
		{ BPoint(29, 5), "0,0,255" },
		{ BPoint(19, 5), "255,255,255" },
		{ BPoint(30, 5), "255,255,255" },
		{ BPoint(20, 4), "255,255,255" },
		{ BPoint(20, 10), "0,0,255" },
		{ BPoint(29, 19), "0,0,255" },
		{ BPoint(30, 20), "255,255,255" },
		// A vertical line, one pixel wide.
		{ BPoint(40, 0), "0,160,0" },
		{ BPoint(40, 9), "0,160,0" },
		{ BPoint(41, 5), "255,255,255" },
		{ BPoint(40, 10), "255,255,255" },
		// StrokeRect draws the edge pixels only.
		{ BPoint(50, 0), "0,0,0" },
		{ BPoint(59, 9), "0,0,0" },
		{ BPoint(55, 9), "0,0,0" },
		{ BPoint(55, 5), "255,255,255" },
		{ BPoint(60, 5), "255,255,255" },
		// A 3-pixel pen makes a line 3 pixels thick around its centre.
		{ BPoint(70, 4), "0,0,0" },
		{ BPoint(70, 6), "0,0,0" },
		{ BPoint(70, 3), "255,255,255" },
		{ BPoint(70, 7), "255,255,255" },
		// Filled shapes.
		{ BPoint(10, 40), "0,0,0" },
		{ BPoint(30, 30), "0,0,0" },
		{ BPoint(30, 50), "0,0,0" },
		{ BPoint(33, 40), "0,0,0" },
		{ BPoint(42, 40), "255,255,255" },
		// The quarter pie from 0 to 90 degrees lies to the upper right.
		{ BPoint(104, 34), "0,0,255" },
		{ BPoint(95, 45), "255,255,255" },
	};
	// Colours are compared as "red,green,blue" text, which makes a failure readable, and the point
	// is printed because the loop shares one line.
	for (const Case& c : cases) {
		EXPECT_EQ(PixelAt(window, c.point), c.color) << "at " << c.point.x << "," << c.point.y;
	}

	// Text stands on its baseline row: ink above and on row 80, little below.
	bool inkAbove = false;
	bool inkBelow = false;
	// Row 76 crosses the letters 4 pixels above the baseline, while row 83 lies 3 below it. The
	// word has no letters that hang down, so ink on row 83 would mean that the text sits too low.
	for (int x = 0; x < 40; x++) {
		if (PixelAt(window, BPoint(x, 76)) != "255,255,255")
			inkAbove = true;
		if (PixelAt(window, BPoint(x, 83)) != "255,255,255")
			inkBelow = true;
	}
	EXPECT_TRUE(inkAbove);
	EXPECT_FALSE(inkBelow);

	std::string path = VarnookTest::TestDir() + "/shapes.png";
	EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str()));
	// With this variable set to a directory, two copies are also written there, under different
	// names so that neither replaces the other. Their results aren't checked.
	if (const char* keep = getenv("VARNOOK_KEEP_SCREENSHOTS")) {
		vn_test::SaveWindowImage(window, (std::string(keep) + "/shapes.png").c_str());
		vn_test::SaveWindowImage(window, (std::string(keep) + "/shapes-device.png").c_str(), true);
	}
}

// A red frame is drawn from outside Draw(), then one corner is invalidated. Only that corner may
// be erased.
TEST_F(GuiTest, DrawingOutsideDrawShowsAndInvalidateRedraws)
{
	RecordingWindow* window = new RecordingWindow(BRect(50, 50, 149, 99), "Outside");
	RecordingView* view = new RecordingView(BRect(10, 10, 59, 39), "hover");
	view->SetViewColor(255, 255, 255);
	window->AddChild(view);
	ShowAndWait(window);
	// The number of draws while the window opens isn't fixed, so later counts are compared with
	// this one.
	int drawsBefore = view->draws;

	// A hover frame drawn from a handler, not from Draw(), shows.
	ASSERT_TRUE(window->Lock());
	view->SetHighColor(kRed);
	view->StrokeRect(view->Bounds());
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(PixelAt(window, BPoint(10, 10)), "255,0,0");
	// The view starts at (10, 10) and its bounds end at (49, 29), which puts the frame's last
	// corner at (59, 39) in the window.
	EXPECT_EQ(PixelAt(window, BPoint(59, 39)), "255,0,0");
	EXPECT_EQ(PixelAt(window, BPoint(60, 40)), "216,216,216");
	// The frame must have come from the call above, not from another Draw().
	EXPECT_EQ(view->draws, drawsBefore);

	// Invalidate schedules Draw() of that view; the erase removes the frame.
	ASSERT_TRUE(window->Lock());
	view->Invalidate(BRect(0, 0, 4, 4));
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(view->draws, drawsBefore + 1);
	// The update covers just the 5 x 5 corner. That is why the far corner at (59, 39) is still red
	// below, although Draw() ran again.
	EXPECT_EQ(view->lastUpdate, BRect(0, 0, 4, 4));
	EXPECT_EQ(PixelAt(window, BPoint(10, 10)), "255,255,255");
	EXPECT_EQ(PixelAt(window, BPoint(59, 39)), "255,0,0");
}

TEST_F(GuiTest, ParentDrawsBeforeChildrenAndTransparentViewsAreNotErased)
{
	// Notes its name in a shared list and then fills its bounds, so both the order of drawing and
	// the result can be checked. The list belongs to the test; the views only add to it.
	class Filler : public RecordingView {
	public:
		Filler(BRect frame, const char* name, rgb_color color, std::vector<std::string>* order) :
		    RecordingView(frame, name),
		    fColor(color),
		    fOrder(order)
		{
		}
		void
		Draw(BRect) override
		{
			fOrder->push_back(Name());
			SetHighColor(fColor);
			FillRect(Bounds());
		}
		rgb_color fColor;
		std::vector<std::string>* fOrder;
	};
	std::vector<std::string> order;
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 59, 59), "Order");
	Filler* parent = new Filler(BRect(0, 0, 49, 49), "parent", kBlue, &order);
	Filler* child = new Filler(BRect(10, 10, 19, 19), "child", kRed, &order);
	RecordingView* glass = new RecordingView(BRect(30, 30, 39, 39), "glass");
	// A transparent view isn't erased before it draws, so the parent's blue must still show at
	// (35, 35).
	glass->SetViewColor(B_TRANSPARENT_COLOR);
	parent->AddChild(child);
	parent->AddChild(glass);
	window->AddChild(parent);
	ShowAndWait(window);
	// Later redraws may add more names, so only the first two entries are checked.
	ASSERT_GE(order.size(), 2u);
	EXPECT_EQ(order[0], "parent");
	EXPECT_EQ(order[1], "child");
	EXPECT_EQ(PixelAt(window, BPoint(15, 15)), "255,0,0");
	EXPECT_EQ(PixelAt(window, BPoint(35, 35)), "0,0,255");

	// Drawing of the parent outside Draw() leaves its children alone.
	ASSERT_TRUE(window->Lock());
	parent->SetHighColor(kGreen);
	// The fill covers the parent's whole bounds, but the area of its children is cut out: (15, 15)
	// stays red while (5, 5) turns green.
	parent->FillRect(parent->Bounds());
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(PixelAt(window, BPoint(15, 15)), "255,0,0");
	EXPECT_EQ(PixelAt(window, BPoint(5, 5)), "0,160,0");
}

TEST_F(GuiTest, PicturesReplayAndBitmapsDraw)
{
	class PictureView : public RecordingView {
	public:
		PictureView(BRect frame) :
		    RecordingView(frame, "picture")
		{
			SetViewColor(255, 255, 255);
		}
		void
		AttachedToWindow() override
		{
			// The picture is recorded here and not in the constructor, because a view can record
			// only once it is attached to a window.
			BPicture* picture = new BPicture();
			BeginPicture(picture);
			SetHighColor(kRed);
			FillRect(BRect(0, 0, 4, 4));
			// EndPicture() hands back the picture that was passed to BeginPicture(), and the view
			// keeps it until its destructor.
			fPicture = EndPicture();
			fBitmap = new BBitmap(BRect(0, 0, 3, 3), B_RGB32);
			for (int y = 0; y < 4; y++) {
				for (int x = 0; x < 4; x++)
					fBitmap->vn_SetColorAt(x, y, kBlue);
			}
		}
		void
		Draw(BRect) override
		{
			// The recorded square from 0 to 4 moves by the offset and covers columns 20 to 24, so
			// (24, 4) is red and (25, 5) is white.
			DrawPicture(fPicture, BPoint(20, 0));
			DrawBitmap(fBitmap, BPoint(40, 0));
		}
		~PictureView() override
		{
			delete fPicture;
			delete fBitmap;
		}
		// Null until the view is attached, so the destructor also works for a view that never
		// reached a window.
		BPicture* fPicture = nullptr;
		BBitmap* fBitmap = nullptr;
	};
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 59, 19), "Pictures");
	window->AddChild(new PictureView(BRect(0, 0, 59, 19)));
	ShowAndWait(window);
	// Recording drew nothing; the replay draws at its offset.
	EXPECT_EQ(PixelAt(window, BPoint(0, 0)), "255,255,255");
	EXPECT_EQ(PixelAt(window, BPoint(20, 0)), "255,0,0");
	EXPECT_EQ(PixelAt(window, BPoint(24, 4)), "255,0,0");
	EXPECT_EQ(PixelAt(window, BPoint(25, 5)), "255,255,255");
	EXPECT_EQ(PixelAt(window, BPoint(40, 0)), "0,0,255");
	EXPECT_EQ(PixelAt(window, BPoint(43, 3)), "0,0,255");
	EXPECT_EQ(PixelAt(window, BPoint(44, 4)), "255,255,255");
}

TEST_F(GuiTest, ViewsDrawIntoABitmap)
{
	// The last argument lets the bitmap take child views. Its size is 20 x 10 pixels.
	BBitmap bitmap(BRect(0, 0, 19, 9), B_RGB32, true);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	BView* view = new BView(bitmap.Bounds(), "", B_FOLLOW_NONE, B_WILL_DRAW);
	// The bitmap now owns the view and deletes it.
	bitmap.AddChild(view);
	// A view in a bitmap is drawn to under the bitmap's lock, as one in a window is under the
	// window's. Sync() then waits until the drawing has been carried out.
	ASSERT_TRUE(bitmap.Lock());
	view->SetHighColor(kRed);
	view->FillRect(BRect(0, 0, 9, 9));
	view->SetHighColor(kBlue);
	view->StrokeLine(BPoint(10, 0), BPoint(19, 0));
	view->Sync();
	bitmap.Unlock();
	// Reading the pixels brings them up to date.
	ASSERT_NE(bitmap.Bits(), nullptr);
	EXPECT_EQ(bitmap.vn_ColorAt(9, 9), kRed);
	EXPECT_EQ(bitmap.vn_ColorAt(19, 0), kBlue);
	// This point lies right of the red square and below the blue line. The test only asks that it
	// isn't red, since nothing here has set a background.
	EXPECT_NE(bitmap.vn_ColorAt(15, 5), kRed);
	EXPECT_EQ(bitmap.FindView(""), view);
}
