// Picture buttons announce their tips; the tip manager shows and hides them.

#include <cstring>

#include <Application.h>
#include <Message.h>

#include "LibPictureButton.h"
#include "LibTipManager.h"
#include "WidgetsFixture.h"

namespace {

// Checks both ends of the tip messages: the picture button that sends them and the manager that
// acts on them. The button posts to the application when the mouse enters, leaves or presses it,
// and the tests read those messages from fApp->received. The manager is tested without a button,
// with messages built by hand that carry the same "show", "tip" and "loc" fields. Timing matters
// there, since a tip appears only after a delay and goes away after a hide message or at the end
// of its lifetime.
const uint32 kPressed = 501;

// 16 x 16 pixels of the system palette: a dark square on grey, and its inverse.
struct Images {
	unsigned char off[256];
	unsigned char on[256];
	Images()
	{
		for (int i = 0; i < 256; i++) {
			// i / 16 is the row and i % 16 the column, so the square covers rows and columns 3 to
			// 12. For example, i = 51 is row 3, column 3, its first pixel.
			bool inside = (i / 16) >= 3 && (i / 16) <= 12 && (i % 16) >= 3 && (i % 16) <= 12;
			off[i] = inside ? 0x08 : 0x1B;
			on[i] = inside ? 0x1B : 0x08;
		}
	}
};

class PictureButtonTest : public WidgetsTest {
protected:
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fButton = new LibPictureButton(
		    BPoint(20, 20), 16, 16, "save", fImages.off, fImages.on, kPressed);
		fWindow->AddChild(fButton);
	}

	// Collects all tips since the start of the test, oldest first. Nothing is cleared between
	// calls, so later checks index into the same growing list.
	std::vector<BMessage>
	Tips()
	{
		std::vector<BMessage> tips;
		for (const BMessage& m : fApp->received) {
			if (m.what == LibPictureButton::kTipMessage)
				tips.push_back(m);
		}
		return tips;
	}

	void
	Hover()
	{
		ASSERT_TRUE(vn_test::MouseMove(fWindow, "save", BPoint(8, 8)));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	// The point lies well outside the button, which covers 20 to 35 in both directions.
	void
	Leave()
	{
		ASSERT_TRUE(vn_test::MouseMove(fWindow, nullptr, BPoint(200, 200)));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	Images fImages;
	LibPictureButton* fButton = nullptr;
};

TEST_F(PictureButtonTest, WithoutATipNothingIsAnnounced)
{
	ShowWindow();
	// An inactive window announces nothing anyway, so without this wait the test could pass for
	// the wrong reason.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->IsActive(); }));
	Hover();
	Leave();
	EXPECT_TRUE(Tips().empty());
	EXPECT_STREQ(fButton->Label(), "save");
	// A BRect includes its last pixel, so 16 pixels from 20 end at 35.
	EXPECT_EQ(fButton->Frame(), BRect(20, 20, 35, 35));
}

TEST_F(PictureButtonTest, EnteringLeavingAndPressingAnnounceTheTip)
{
	Locked([&] { fButton->AddTip(LibPictureButton::kTipMessage, "Save the project"); });
	ShowWindow();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->IsActive(); }));
	Hover();
	std::vector<BMessage> tips = Tips();
	ASSERT_EQ(tips.size(), 1u);
	EXPECT_TRUE(tips[0].GetBool("show", false));
	EXPECT_STREQ(tips[0].GetString("tip", ""), "Save the project");
	BPoint expected;
	// The tip belongs 5 pixels right of the button's last column, 15, and 1 below its top, in
	// screen coordinates.
	Locked([&] { expected = fButton->ConvertToScreen(BPoint(15 + 5, 1)); });
	BPoint loc;
	EXPECT_EQ(tips[0].FindPoint("loc", &loc), B_OK);
	EXPECT_EQ(loc, expected);
	Leave();
	tips = Tips();
	ASSERT_EQ(tips.size(), 2u);
	// The default is the opposite of the expected value, so a message without "show" fails too.
	EXPECT_FALSE(tips[1].GetBool("show", true));
	EXPECT_FALSE(tips[1].HasString("tip"));

	Hover();
	ASSERT_TRUE(vn_test::Click(fWindow, "save", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	tips = Tips();
	// The second hover adds tips[2] and the press adds the withdrawal, tips[3]. More may follow
	// after the click, hence "at least".
	ASSERT_GE(tips.size(), 4u);
	EXPECT_FALSE(tips[3].GetBool("show", true));
	EXPECT_EQ(fWindow->Count(kPressed), 1);
}

TEST_F(PictureButtonTest, AnInactiveWindowAnnouncesNothing)
{
	Locked([&] { fButton->AddTip(LibPictureButton::kTipMessage, "Save the project"); });
	ShowWindow();
	BWindow* other = new BWindow(BRect(600, 100, 700, 200), "Other", B_TITLED_WINDOW, 0);
	other->Show();
	// Both conditions are awaited, because the test depends on fWindow having lost the activation
	// before the mouse moves.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return other->IsActive() && !fWindow->IsActive(); }));
	Hover();
	Leave();
	EXPECT_TRUE(Tips().empty());
}

TEST_F(PictureButtonTest, ATipAnnouncedIsWithdrawnWhenTheWindowLostTheActivation)
{
	Locked([&] { fButton->AddTip(LibPictureButton::kTipMessage, "Save the project"); });
	ShowWindow();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->IsActive(); }));
	Hover();
	BWindow* other = new BWindow(BRect(600, 100, 700, 200), "Other", B_TITLED_WINDOW, 0);
	other->Show();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return other->IsActive() && !fWindow->IsActive(); }));
	// The hide message must come even though the window is inactive now, as otherwise the tip
	// shown earlier would stay up.
	Leave();
	std::vector<BMessage> tips = Tips();
	ASSERT_EQ(tips.size(), 2u);
	EXPECT_FALSE(tips[1].GetBool("show", true));
}

TEST_F(PictureButtonTest, TipManagerShowsAfterTheDelayAndHides)
{
	LibTipManager tips;
	tips.SetDelay(100000);
	BMessage show(LibPictureButton::kTipMessage);
	show.AddBool("show", true);
	show.AddString("tip", "Save the project");
	show.AddPoint("loc", BPoint(300, 300));
	BMessage hide(LibPictureButton::kTipMessage);
	hide.AddBool("show", false);
	BMessage other('othr');

	// False means that the message is not a tip and is left to the caller.
	EXPECT_FALSE(tips.HandleTip(&other));
	EXPECT_TRUE(tips.HandleTip(&show));
	EXPECT_EQ(tips.ShownTip(), "");
	ASSERT_TRUE(vn_test::WaitUntil([&] { return tips.ShownTip() == "Save the project"; }));
	BWindow* tipWindow = vn_test::FindWindow("Tip");
	ASSERT_NE(tipWindow, nullptr);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tipWindow->Frame().LeftTop(), BPoint(300, 300));
	Screenshot(tipWindow, "tip");
	EXPECT_TRUE(tips.HandleTip(&hide));
	// Hiding takes effect at once, without the delay that showing has.
	EXPECT_EQ(tips.ShownTip(), "");

	// A tip withdrawn before the delay ends never shows.
	EXPECT_TRUE(tips.HandleTip(&show));
	EXPECT_TRUE(tips.HandleTip(&hide));
	// snooze counts in microseconds; this is twice the delay set above, long enough for a tip
	// still pending to appear.
	snooze(200000);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tips.ShownTip(), "");

	// A tip does not stay for ever.
	tips.SetLifetime(100000);
	EXPECT_TRUE(tips.HandleTip(&show));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return tips.ShownTip() == "Save the project"; }));
	// No hide message is sent here, so only the lifetime can take the tip away.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return tips.ShownTip().empty(); }));
}

} // namespace
