// DialogWindow's views and ActionView's buttons in both orientations, their
// look, and the button strip's commands.

#include "WindowsFixture.h"

#include <Button.h>
#include <StringView.h>
#include <View.h>

#include "ActionView.h"
#include "DialogWindow.h"

namespace {

// Builds a dialog with three buttons in each orientation and checks its layout, its colors and the
// commands it receives. MakeDialog() fills the content view and the button strip, and TestDialog
// notes the button commands in the order they arrive. Layout is read while the window is locked;
// pixels and clicks come after it is unlocked, shown and idle.
const uint32 kCancel = 'cncl';
const uint32 kApply = 'aply';
const uint32 kOk = 'okay';

// A dialog that records the commands its buttons post.
class TestDialog : public DialogWindow {
public:
	TestDialog(BRect frame, const char* name, short buttons, short width, orientation direction) :
	    DialogWindow(frame, name, buttons, width, direction)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Other messages are not noted, so the lists compared in the tests hold button commands
		// alone. Every message still goes on to DialogWindow.
		if (message->what == kCancel || message->what == kApply || message->what == kOk)
			commands.push_back(message->what);
		DialogWindow::MessageReceived(message);
	}
	std::vector<uint32> commands;
};

TestDialog*
MakeDialog(orientation direction, const char* title)
{
	// BRect edges are inclusive: 100 to 499 is a width of 399 and 100 to 299 a height of 199. The
	// views below therefore end at 399 and 199.
	TestDialog* dialog = new TestDialog(BRect(100, 100, 499, 299), title, 3, 75, direction);
	BStringView* text
	    = new BStringView(BRect(10, 10, 290, 30), "text", "Choose what the installer does next.");
	dialog->ContentView()->AddChild(text);
	ActionView* actions = dialog->Actions();
	actions->CreateButton(0, "cancel", "Cancel", kCancel);
	actions->CreateButton(1, "apply", "Apply", kApply);
	actions->CreateButton(2, "ok", "OK", kOk);
	// Called after the buttons exist; the last one, "ok", becomes the default.
	actions->MakeDefault();
	return dialog;
}

} // namespace

TEST_F(WindowsTest, VerticalDialogHasAButtonColumnOnTheRight)
{
	TestDialog* dialog = MakeDialog(B_VERTICAL, "Vertical");
	ASSERT_TRUE(dialog->Lock());
	EXPECT_EQ(
	    dialog->Flags() & (B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_RESIZABLE),
	    uint32(B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_RESIZABLE));
	EXPECT_EQ(dialog->Type(), B_TITLED_WINDOW);
	BView* content = dialog->FindView("view");
	BView* actions = dialog->FindView("action_view");
	ASSERT_NE(content, nullptr);
	ASSERT_EQ(actions, dialog->Actions());
	// The column is 399 - 304 = 95 wide, the button width of 75 with 10 on either side. The
	// content ends at 303, so the two views neither overlap nor leave a gap.
	EXPECT_EQ(actions->Frame(), BRect(304, 0, 399, 199));
	EXPECT_EQ(content->Frame(), BRect(0, 0, 303, 199));
	EXPECT_EQ(content->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
	EXPECT_EQ(actions->ResizingMode(), uint32(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));

	for (int i = 0; i < 3; i++) {
		BView* button = dialog->Actions()->ButtonAt(i);
		ASSERT_NE(button, nullptr);
		// Each button sits 35 below the one before, which puts their tops at 10, 45 and 80.
		EXPECT_EQ(button->Frame().LeftTop(), BPoint(10, 35 * i + 10)) << i;
		EXPECT_FLOAT_EQ(button->Frame().Width(), 75);
		BFont font;
		button->GetFont(&font);
		EXPECT_FLOAT_EQ(font.Size(), 12);
	}
	// The index after the last button gives null.
	EXPECT_EQ(dialog->Actions()->ButtonAt(3), nullptr);
	EXPECT_EQ(dialog->DefaultButton(), dialog->FindView("ok"));
	dialog->Unlock();

	dialog->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The dark and the light line along the edge that faces the content.
	EXPECT_EQ(PixelAt(dialog, BPoint(304, 100)), "128,128,128");
	EXPECT_EQ(PixelAt(dialog, BPoint(305, 100)), "240,240,240");
	EXPECT_EQ(PixelAt(dialog, BPoint(350, 190)), "216,216,216");
	EXPECT_EQ(PixelAt(dialog, BPoint(200, 190)), "216,216,216");
	Screenshot(dialog, "dialog-vertical");

	ASSERT_TRUE(vn_test::Click(dialog, "apply", BPoint(20, 10)));
	// Enter presses the default button, so kOk follows the kApply of the click.
	ASSERT_TRUE(vn_test::TypeKey(dialog, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->commands, (std::vector<uint32> { kApply, kOk }));
}

TEST_F(WindowsTest, HorizontalDialogHasAButtonStripAtTheBottom)
{
	TestDialog* dialog = MakeDialog(B_HORIZONTAL, "Horizontal");
	ASSERT_TRUE(dialog->Lock());
	BView* content = dialog->FindView("view");
	BView* actions = dialog->FindView("action_view");
	// The strip is 199 - 154 = 45 high and the content stops one pixel above it.
	EXPECT_EQ(actions->Frame(), BRect(0, 154, 399, 199));
	EXPECT_EQ(content->Frame(), BRect(0, 0, 399, 153));
	// Spacing (399 - 3 * 75) / 4 = 43 before, between and after the buttons.
	const float kLefts[] = { 43, 161, 279 };
	for (int i = 0; i < 3; i++) {
		BView* button = dialog->Actions()->ButtonAt(i);
		EXPECT_EQ(button->Frame().LeftTop(), BPoint(kLefts[i], 10)) << i;
	}

	dialog->Actions()->SetLabel("apply", "Apply All");
	dialog->Actions()->SetEnabled("cancel", false);
	// A name that no button has is ignored.
	dialog->Actions()->SetLabel("missing", "Nothing");
	BButton* apply = dynamic_cast<BButton*>(dialog->FindView("apply"));
	BButton* cancel = dynamic_cast<BButton*>(dialog->FindView("cancel"));
	EXPECT_STREQ(apply->Label(), "Apply All");
	EXPECT_FALSE(cancel->IsEnabled());
	dialog->Unlock();

	dialog->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(PixelAt(dialog, BPoint(200, 154)), "128,128,128");
	EXPECT_EQ(PixelAt(dialog, BPoint(200, 155)), "240,240,240");
	Screenshot(dialog, "dialog-horizontal");

	// A disabled button posts nothing.
	ASSERT_TRUE(vn_test::Click(dialog, "cancel", BPoint(20, 10)));
	// Clicked after the disabled button, so a command from "cancel" would stand before kApply in
	// the list.
	ASSERT_TRUE(vn_test::Click(dialog, "apply", BPoint(20, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->commands, (std::vector<uint32> { kApply }));
}
