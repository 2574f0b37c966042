// LibWindow's placement, show/hide, screen changes and help requests, and
// the rectangle helpers.

#include "WindowsFixture.h"

#include <cmath>

#include <Font.h>
#include <Screen.h>
#include <View.h>

#include "LibRect.h"
#include "LibWindow.h"

namespace {

// BRect edges are inclusive, so this is a screen of 1024 x 768 pixels. The positions expected
// below are worked out from its right and bottom values, 1023 and 767.
const BRect kScreen(0, 0, 1023, 767);

// Adds a field to every help request, as a window with more to say does.
class HelpfulWindow : public LibWindow {
public:
	HelpfulWindow(BRect frame, window_look look = B_TITLED_WINDOW_LOOK) :
	    LibWindow(frame, "Helpful", look, B_NORMAL_WINDOW_FEEL, 0)
	{
	}
	bool
	InsertHelpRequest(BView* view, BMessage& message) override
	{
		// Returning false leaves "inserts" out of the help request; the help test checks that
		// first and sets the flag later.
		if (!insert)
			return false;
		message.AddString("topic", view->Name());
		return true;
	}
	bool insert = false;
};

struct PositionCase {
	LibWindow::ScreenPosition position;
	float titledX, titledY;
	// The look matters only in the top row: Y is 30 with a title tab and 0 without one.
	float untitledY;
};

} // namespace

// The table keeps 10 units free at the left, right and bottom: 1023 - 200 - 10 = 813 and 767 - 100
// - 10 = 657. Centred places halve the free space: (1023 - 200) / 2 = 411.5 across and (767 - 100)
// / 2 = 333.5 down.
TEST_F(WindowsTest, SetPositionPlacesTheWindowByTheTable)
{
	// Bounds 200 wide and 100 high on a 1024 x 768 screen.
	const PositionCase kCases[] = {
		{ LibWindow::SP_TOP_LEFT, 10, 30, 0 },
		{ LibWindow::SP_TOP_CENTER, 411.5, 30, 0 },
		{ LibWindow::SP_TOP_RIGHT, 813, 30, 0 },
		{ LibWindow::SP_MIDDLE_LEFT, 10, 333.5, 333.5 },
		{ LibWindow::SP_CENTER, 411.5, 333.5, 333.5 },
		{ LibWindow::SP_MIDDLE_RIGHT, 813, 333.5, 333.5 },
		{ LibWindow::SP_BOTTOM_LEFT, 10, 657, 657 },
		{ LibWindow::SP_BOTTOM_CENTER, 411.5, 657, 657 },
		{ LibWindow::SP_BOTTOM_RIGHT, 813, 657, 657 },
	};
	HelpfulWindow* titled = new HelpfulWindow(BRect(0, 0, 200, 100));
	HelpfulWindow* plain = new HelpfulWindow(BRect(0, 0, 200, 100), B_BORDERED_WINDOW_LOOK);
	for (HelpfulWindow* window : { titled, plain }) {
		ASSERT_TRUE(window->Lock());
		// Passing the frame in by hand keeps the table independent of the screen the test runs on.
		window->ScreenChanged(kScreen, B_RGB32);
		EXPECT_EQ(window->ScreenFrame(), kScreen);
	}
	for (const PositionCase& c : kCases) {
		titled->SetPosition(c.position);
		EXPECT_EQ(titled->Frame().LeftTop(), BPoint(c.titledX, c.titledY)) << int(c.position);
		plain->SetPosition(c.position);
		EXPECT_EQ(plain->Frame().LeftTop(), BPoint(c.titledX, c.untitledY)) << int(c.position);
	}
	// A position outside the table leaves the window where it is.
	titled->SetPosition(LibWindow::ScreenPosition(42));
	// The table's last row was SP_BOTTOM_RIGHT, so this is still its place.
	EXPECT_EQ(titled->Frame().LeftTop(), BPoint(813, 657));
	// Quit() needs the lock taken in the first loop, and it deletes the window.
	titled->Quit();
	plain->Quit();
}

TEST_F(WindowsTest, WindowStartsWithTheMainScreenAndCentresOnIt)
{
	HelpfulWindow* window = new HelpfulWindow(BRect(0, 0, 200, 100));
	ASSERT_TRUE(window->Lock());
	BRect screen = BScreen().Frame();
	EXPECT_EQ(window->ScreenFrame(), screen);
	window->SetPosition(LibWindow::SP_CENTER);
	EXPECT_EQ(
	    window->Frame().LeftTop(), BPoint((screen.right - 200) / 2, (screen.bottom - 100) / 2));
	window->Quit();
}

TEST_F(WindowsTest, ScreenChangeKeepsTheWindowsProportionalPlace)
{
	HelpfulWindow* window = new HelpfulWindow(BRect(0, 0, 200, 100));
	ASSERT_TRUE(window->Lock());
	window->ScreenChanged(kScreen, B_RGB32);
	// Both edges double below, 1023 to 2046 and 767 to 1534, so (341, 256) has to become (682,
	// 512).
	window->MoveTo(BPoint(341, 256));
	window->ScreenChanged(BRect(0, 0, 2046, 1534), B_RGB32);
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(682, 512));
	EXPECT_EQ(window->ScreenFrame(), BRect(0, 0, 2046, 1534));
	// The same frame again moves nothing.
	window->MoveTo(BPoint(5, 6));
	// Scaling once more from the old 1024 x 768 frame would give (10, 12) here.
	window->ScreenChanged(BRect(0, 0, 2046, 1534), B_RGB32);
	EXPECT_EQ(window->Frame().LeftTop(), BPoint(5, 6));
	window->Quit();
}

TEST_F(WindowsTest, ShowAndHideNeverAccumulate)
{
	HelpfulWindow* window = new HelpfulWindow(BRect(40, 40, 240, 140));
	window->Show();
	// BWindow counts nested calls, so two Hide() calls would normally need two Show() calls. The
	// uneven calls here check that one Hide() undoes two Show() calls and one Show() undoes two
	// Hide() calls.
	window->Show();
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(window->IsHidden());
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	window->Hide();
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();

	// Popping a hidden window shows it again.
	window->Lock();
	window->Hide();
	window->Unlock();
	// Called without the lock, whereas Pop() below is called with it held.
	LibPopWindow(window);
	window->Lock();
	EXPECT_FALSE(window->IsHidden());
	window->Hide();
	window->Pop();
	EXPECT_FALSE(window->IsHidden());
	window->Unlock();
	LibPopWindow(nullptr);
}

TEST_F(WindowsTest, ShiftF1AsksTheApplicationForHelpAboutTheViewUnderThePointer)
{
	HelpfulWindow* window = new HelpfulWindow(BRect(40, 40, 339, 239));
	BView* outer = new BView(BRect(10, 10, 209, 159), "outer", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* inner = new BView(BRect(20, 20, 119, 79), "inner", B_FOLLOW_NONE, B_WILL_DRAW);
	outer->AddChild(inner);
	window->AddChild(outer);
	window->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());

	ASSERT_TRUE(vn_test::MouseMove(window, "inner", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_F1));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(fApp->Received(LibWindow::kHelpRequest).empty());

	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_F1, B_SHIFT_KEY));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return !fApp->Received(LibWindow::kHelpRequest).empty(); }));
	BMessage help = fApp->Received(LibWindow::kHelpRequest)[0];
	EXPECT_STREQ(help.GetString("window", ""), "Helpful");
	EXPECT_STREQ(help.FindString("view", 0), "inner");
	EXPECT_STREQ(help.FindString("view", 1), "outer");
	// The list runs from the innermost view outwards and ends at the window's direct child.
	EXPECT_EQ(help.FindString("view", 2), nullptr);
	BMessage inserts;
	EXPECT_NE(help.FindMessage("inserts", &inserts), B_OK);

	window->Lock();
	window->insert = true;
	window->Unlock();
	// In outer's coordinates inner covers (20, 20) to (119, 79), so this point hits outer alone.
	ASSERT_TRUE(vn_test::MouseMove(window, "outer", BPoint(150, 120)));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_F1, B_SHIFT_KEY));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return fApp->Received(LibWindow::kHelpRequest).size() == 2; }));
	help = fApp->Received(LibWindow::kHelpRequest)[1];
	EXPECT_STREQ(help.FindString("view", 0), "outer");
	EXPECT_EQ(help.FindString("view", 1), nullptr);
	ASSERT_EQ(help.FindMessage("inserts", &inserts), B_OK);
	EXPECT_STREQ(inserts.GetString("topic", ""), "outer");
}

TEST_F(WindowsTest, RectangleHelpers)
{
	EXPECT_EQ(LibRect(10, 20, 30, 40), BRect(10, 20, 40, 60));

	struct {
		// The free space is shared among count + 1 gaps and truncated: (300 - 2 * 75) / 3 = 50,
		// and (300 - 2 * 200) / 3 gives -33. A count of -1 would divide by zero and has to yield
		// 0.
		short count, width, total, spacing;
	} const kSpacings[] = {
		{ 2, 75, 300, 50 },
		{ 3, 80, 300, 15 },
		{ 1, 75, 300, 112 },
		{ 2, 200, 300, -33 },
		{ 0, 75, 300, 300 },
		{ -1, 75, 300, 0 },
	};
	for (const auto& c : kSpacings)
		EXPECT_EQ(LibHorzButtonSpacing(c.count, c.width, c.total), c.spacing) << c.count;

	BRect screen = BScreen().Frame();
	EXPECT_EQ(LibFitInScreen(BRect(-20, -5, 100, 50)), BRect(screen.left, screen.top, 100, 50));
	// An edge that overshoots, even by 1, is pulled back to 5 inside the screen, not just onto its
	// border.
	EXPECT_EQ(LibFitInScreen(BRect(10, 10, screen.right + 50, screen.bottom + 1)),
	    BRect(10, 10, screen.right - 5, screen.bottom - 5));
	EXPECT_EQ(LibFitInScreen(BRect(10, 10, 100, 100)), BRect(10, 10, 100, 100));

	// The gap is counted between inclusive edges: left is 199 + 1 + 5 = 205. For the top edge
	// below, bottom is 100 - 1 - 5 = 94. The size stays the same.
	EXPECT_EQ(LibLayoutRect(BRect(100, 100, 199, 149), BRect(0, 0, 49, 19), LIB_EDGE_RIGHT, 5),
	    BRect(205, 100, 254, 119));
	EXPECT_EQ(LibLayoutRect(BRect(100, 100, 199, 149), BRect(0, 0, 49, 19), LIB_EDGE_TOP, 5),
	    BRect(100, 75, 149, 94));

	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "Fonts", B_TITLED_WINDOW, 0);
	BView* view = new BView(BRect(0, 0, 99, 99), "text", B_FOLLOW_NONE, 0);
	window->AddChild(view);
	ASSERT_TRUE(window->Lock());
	BRect box = LibGetBoundingRect("Create Installer", view);
	font_height height;
	view->GetFontHeight(&height);
	EXPECT_EQ(box.LeftTop(), BPoint(0, 0));
	EXPECT_FLOAT_EQ(box.right, view->StringWidth("Create Installer"));
	EXPECT_FLOAT_EQ(box.bottom, std::ceil(height.ascent + height.descent + height.leading));
	EXPECT_EQ(LibGetBoundingRect(nullptr, view), BRect(0, 0, 0, 0));
	window->Quit();
}
