// Dialogs, alerts and panels belong to the window they are shown for: the
// display keeps them above it as its dialogs; a window without a title
// shows the program's name.

#include <Alert.h>
#include <FilePanel.h>
#include <Invoker.h>
#include <Messenger.h>

#include "GuiFixture.h"

TEST_F(GuiTest, DialogsAlertsAndPanelsBelongToTheirWindow)
{
	RecordingWindow* main = new RecordingWindow(BRect(50, 50, 349, 249), "Main");
	ShowAndWait(main);
	ASSERT_TRUE(main->IsActive());

	// A plain window is nobody's; it shows its own title.
	RecordingWindow* other = new RecordingWindow(BRect(400, 50, 499, 149), "Other");
	ShowAndWait(other);
	EXPECT_EQ(other->vn_Owner(), nullptr);
	EXPECT_FALSE(vn_test::ShownAbove(other, main));
	EXPECT_EQ(vn_test::ShownTitle(other), "Other");

	// A dialog (not minimizable) belongs to the window active when it shows.
	main->Activate();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return main->IsActive(); }));
	RecordingWindow* dialog = new RecordingWindow(BRect(100, 100, 299, 179), "Dialog",
	    B_NOT_CLOSABLE | B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_RESIZABLE);
	ShowAndWait(dialog);
	EXPECT_EQ(dialog->vn_Owner(), main);
	EXPECT_TRUE(vn_test::ShownAbove(dialog, main));

	// An alert belongs to that window too, and names the program in its title bar.
	BAlert* alert = new BAlert("", "Belongs?", "OK");
	ASSERT_EQ(alert->Go(new BInvoker(new BMessage('ansr'), main)), B_OK);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_NE(alert->vn_Owner(), nullptr);
	EXPECT_TRUE(vn_test::ShownAbove(alert, alert->vn_Owner()));
	EXPECT_EQ(vn_test::ShownTitle(alert), "Test_interface_core");
	ASSERT_TRUE(vn_test::AnswerShownAlert(0));
	ASSERT_TRUE(vn_test::WaitForIdle());

	// A panel belongs to the window it reports to, whichever is active.
	BMessenger target(other);
	BFilePanel panel(B_OPEN_PANEL, &target);
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	BWindow* panelWindow = panel.Window();
	ASSERT_NE(panelWindow, nullptr);
	EXPECT_EQ(panelWindow->vn_Owner(), other);
	EXPECT_TRUE(vn_test::ShownAbove(panelWindow, other));
	panel.Hide();

	// The owner going leaves the dialog without one, and nothing breaks.
	ASSERT_TRUE(main->Lock());
	main->Quit();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->vn_Owner(), nullptr);
	dialog->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(vn_test::WaitForIdle());
}
