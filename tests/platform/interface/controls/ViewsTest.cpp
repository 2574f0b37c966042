#include "ControlsFixture.h"

#include <Box.h>
#include <Button.h>
#include <StatusBar.h>
#include <StringView.h>
#include <TabView.h>

namespace {

const rgb_color kShadow = { 152, 152, 152, 255 };
const rgb_color kWhite = { 255, 255, 255, 255 };

} // namespace

TEST_F(ControlsTest, BoxBordersLieOnTheBoxEdges)
{
	MessageWindow* window = NewWindow(300, 100);
	fPanel->AddChild(new BBox(BRect(10, 10, 109, 59), "fancy"));
	fPanel->AddChild(new BBox(BRect(120, 10, 219, 59), "plain", B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    B_WILL_DRAW, B_PLAIN_BORDER));
	BBox* labelled = new BBox(BRect(230, 10, 289, 89), "labelled");
	labelled->SetLabel("Group");
	fPanel->AddChild(labelled);
	ShowAndWait(window);

	// Fancy: a dark line on the box's own edge, a light one inside it
	// (and outside the right and bottom edges' dark line).
	EXPECT_EQ(PixelAt(window, BPoint(10, 30)), kShadow);
	EXPECT_EQ(PixelAt(window, BPoint(11, 30)), kWhite);
	EXPECT_EQ(PixelAt(window, BPoint(60, 10)), kShadow);
	EXPECT_EQ(PixelAt(window, BPoint(108, 30)), kShadow);
	EXPECT_EQ(PixelAt(window, BPoint(109, 30)), kWhite);
	EXPECT_EQ(PixelAt(window, BPoint(60, 59)), kWhite);
	EXPECT_EQ(Str(PixelAt(window, BPoint(9, 30))), "216,216,216");
	// Plain: lit top left, shadowed bottom right.
	EXPECT_EQ(PixelAt(window, BPoint(120, 30)), kWhite);
	EXPECT_EQ(PixelAt(window, BPoint(219, 30)), kShadow);
	EXPECT_EQ(PixelAt(window, BPoint(170, 59)), kShadow);
	// With a label the top edge runs through the label's middle, and the
	// label's gap interrupts it.
	EXPECT_NE(PixelAt(window, BPoint(280, 10)), kShadow);
	float top = labelled->vn_BorderFrame().top;
	EXPECT_GT(top, 2);
	EXPECT_EQ(PixelAt(window, BPoint(286, 10 + top)), kShadow);
	EXPECT_EQ(PixelAt(window, BPoint(230, 10 + top + 5)), kShadow);
	EXPECT_STREQ(labelled->Label(), "Group");
}

TEST_F(ControlsTest, StringViewsAlignTheirText)
{
	MessageWindow* window = NewWindow(200, 80);
	const alignment aligns[] = { B_ALIGN_LEFT, B_ALIGN_CENTER, B_ALIGN_RIGHT };
	BStringView* views[3];
	for (int i = 0; i < 3; i++) {
		views[i] = new BStringView(
		    BRect(10, 5 + i * 20, 189, 19 + i * 20), ("s" + std::to_string(i)).c_str(), "Text");
		views[i]->SetAlignment(aligns[i]);
		fPanel->AddChild(views[i]);
	}
	ShowAndWait(window);
	// Where the ink starts and ends on each row.
	for (int i = 0; i < 3; i++) {
		float first = -1;
		float last = -1;
		for (float x = 10; x <= 189; x++) {
			for (float y = 5 + i * 20; y <= 19 + i * 20; y++) {
				if (PixelAt(window, BPoint(x, y)).red < 128) {
					if (first < 0)
						first = x;
					last = x;
				}
			}
		}
		ASSERT_GE(first, 0) << i;
		if (aligns[i] == B_ALIGN_LEFT) {
			EXPECT_LE(first, 12);
		} else if (aligns[i] == B_ALIGN_RIGHT) {
			EXPECT_GE(last, 186);
		} else {
			EXPECT_NEAR((first + last) / 2, 99.5, 3);
		}
	}
	EXPECT_STREQ(views[0]->Text(), "Text");
	views[0]->SetText(nullptr);
	EXPECT_STREQ(views[0]->Text(), "");
}

TEST_F(ControlsTest, StatusBarCountsStepsAndResets)
{
	MessageWindow* window = NewWindow(251, 36);
	BStatusBar* bar = new BStatusBar(BRect(3, 0, 247, 35), "bar", "Processing: ");
	bar->SetViewColor(216, 216, 216);
	fPanel->AddChild(bar);
	ShowAndWait(window);

	// The way the build's status window drives it: reset, set the count,
	// then one step per item with "current/maximum" at the right.
	ASSERT_TRUE(window->Lock());
	bar->Reset("Processing: ");
	bar->SetMaxValue(4);
	for (int i = 0; i < 2; i++) {
		char trailing[32];
		snprintf(trailing, sizeof(trailing), "%d/%d", int(bar->CurrentValue()) + 1,
		    int(bar->MaxValue()));
		bar->Update(1, "Adding file", trailing);
	}
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(bar->CurrentValue(), 2);
	EXPECT_EQ(bar->MaxValue(), 4);
	EXPECT_STREQ(bar->Text(), "Adding file");
	EXPECT_STREQ(bar->TrailingText(), "2/4");
	EXPECT_STREQ(bar->Label(), "Processing: ");

	// Half full: the bar colour on the left half, white on the right.
	BRect barFrame = bar->Frame();
	float y = barFrame.bottom - 8;
	float quarter = barFrame.left + barFrame.Width() / 4;
	float threeQuarters = barFrame.left + barFrame.Width() * 3 / 4;
	EXPECT_EQ(PixelAt(window, BPoint(quarter, y)), bar->BarColor());
	EXPECT_EQ(PixelAt(window, BPoint(threeQuarters, y)), kWhite);
	SaveShot(window, "status.png");

	// Updates never pass the maximum; NULL texts keep the shown ones.
	ASSERT_TRUE(window->Lock());
	bar->Update(10);
	EXPECT_EQ(bar->CurrentValue(), 4);
	EXPECT_STREQ(bar->Text(), "Adding file");
	bar->Reset("Again: ", "left");
	EXPECT_EQ(bar->CurrentValue(), 0);
	EXPECT_EQ(bar->MaxValue(), 100);
	EXPECT_STREQ(bar->Text(), "");
	EXPECT_STREQ(bar->TrailingText(), "");
	EXPECT_STREQ(bar->TrailingLabel(), "left");
	window->Unlock();

	// The update message does the same from any thread.
	BMessage update(B_UPDATE_STATUS_BAR);
	update.AddFloat("delta", 30);
	update.AddString("text", "posted");
	ASSERT_EQ(window->PostMessage(&update, bar), B_OK);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(bar->CurrentValue(), 30);
	EXPECT_STREQ(bar->Text(), "posted");
}

namespace {

/// A tab page in the panel colour holding one button named after it.
BView*
Page(const char* name)
{
	BView* page = new BView(BRect(0, 0, 250, 100), name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	page->SetViewColor(216, 216, 216);
	page->AddChild(
	    new BButton(BRect(10, 10, 99, 24), (std::string(name) + "_btn").c_str(), name, nullptr));
	return page;
}

} // namespace

TEST_F(ControlsTest, TheTabViewShowsOnlyTheSelectedTabsView)
{
	MessageWindow* window = NewWindow(320, 200);
	BTabView* tabs = new BTabView(BRect(5, 5, 314, 194), "tabs");
	const char* names[] = { "Files", "Libraries", "Applications" };
	for (const char* name : names)
		tabs->AddTab(Page(name));
	fPanel->AddChild(tabs);
	ShowAndWait(window);

	auto shown = [&](int32 index) {
		for (int32 i = 0; i < tabs->CountTabs(); i++) {
			if (tabs->ViewForTab(i)->IsHidden(nullptr) == (i == index))
				return false;
		}
		return true;
	};
	EXPECT_EQ(tabs->CountTabs(), 3);
	EXPECT_EQ(tabs->Selection(), 0);
	EXPECT_TRUE(shown(0));
	EXPECT_STREQ(tabs->TabAt(1)->Label(), "Libraries");
	EXPECT_EQ(tabs->ViewForTab(1)->Parent(), tabs->ContainerView());
	EXPECT_EQ(tabs->ContainerView()->Frame().top, tabs->TabHeight() + 3);

	// A click on a tab selects it.
	BRect third = tabs->TabFrame(2);
	ASSERT_TRUE(vn_test::Click(window, "tabs", BPoint(third.left + 10, third.top + 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tabs->Selection(), 2);
	EXPECT_TRUE(shown(2));
	// Only the shown page's controls take part in the Tab order.
	window->vn_NavigateFocus(1);
	window->vn_NavigateFocus(1);
	BView* focus = window->CurrentFocus();
	ASSERT_NE(focus, nullptr);
	EXPECT_TRUE(focus == tabs || focus == window->FindView("Applications_btn")) << focus->Name();

	// Keyboard: arrows move the mark, Space selects.
	tabs->MakeFocus(true);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_LEFT));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_SPACE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tabs->Selection(), 1);
	EXPECT_TRUE(shown(1));

	// A disabled tab cannot be chosen.
	tabs->TabAt(0)->SetEnabled(false);
	BRect first = tabs->TabFrame(0);
	ASSERT_TRUE(vn_test::Click(window, "tabs", BPoint(first.left + 10, first.top + 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tabs->Selection(), 1);

	// Removing the selected tab selects a neighbour; the removed view leaves.
	ASSERT_TRUE(window->Lock());
	BTab* removed = tabs->RemoveTab(1);
	ASSERT_NE(removed, nullptr);
	EXPECT_EQ(removed->View()->Parent(), nullptr);
	EXPECT_EQ(tabs->CountTabs(), 2);
	EXPECT_EQ(tabs->Selection(), 1);
	EXPECT_TRUE(shown(1));
	delete removed;
	EXPECT_EQ(tabs->RemoveTab(7), nullptr);
	window->Unlock();
}
