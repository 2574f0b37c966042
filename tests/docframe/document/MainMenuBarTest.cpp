// The menu bar built by appending: radio labels, enabling by command,
// marks, groups and the bar's height.

#include "DocFixture.h"

#include <Menu.h>
#include <MenuItem.h>

using namespace doctest;

// Checks the bar's height for a range of font sizes, then a menu bar extended by appending, where
// items are found by command and, if they share one, told apart by label.
TEST(MainMenuBarHeight, FollowsTheMenuFontSize)
{
	struct Case {
		float size;
		// The height is not the size plus a fixed amount: 10 gives 15, while 11 and 12 both give
		// 18.
		float height;
	} cases[] = { { 0, 5 }, { 10, 15 }, { 11, 18 }, { 12, 18 }, { 14, 20 }, { 15, 22 }, { 18, 25 } };
	for (const Case& c : cases)
		EXPECT_EQ(MainMenuBar::MenuHeightFor(c.size), c.height) << c.size;
}

TEST_F(DocTest, MenuCommandsLabelsAndMarks)
{
	fApp->ReadyToRun();
	DocWindow* window = Window(0);
	ASSERT_TRUE(window->Lock());
	MainMenuBar* bar = window->MenuBar();
	bar->AddMenu("Edit");
	// Items go into the menu added last, here "Edit".
	BMenuItem* plain = bar->AddMenuItem("Save", DocWindow::kSaveDocument);
	BMenuItem* again = bar->AddMenuItem("Save Too", DocWindow::kSaveDocument);
	// The true makes this a radio menu, whose items carry their label in their message.
	bar->AddMenu("Size", true);
	BMenuItem* small = bar->AddMenuItem("Small", 700);
	bar->AddMenuItem("Large", 700);
	EXPECT_TRUE(small->Message()->HasString("label"));
	EXPECT_STREQ(small->Message()->GetString("label", ""), "Small");
	EXPECT_FALSE(plain->Message()->HasString("label"));

	// The first "Save" is the File menu's; "all" reaches only later items of its menu.
	BMenuItem* fileSave = bar->FindItem(DocWindow::kSaveDocument);
	bar->Enable(DocWindow::kSaveDocument, false);
	EXPECT_TRUE(fileSave->IsEnabled());
	bar->Disable(DocWindow::kSaveDocument, false);
	EXPECT_FALSE(fileSave->IsEnabled());
	EXPECT_TRUE(plain->IsEnabled());
	bar->Enable(DocWindow::kSaveDocument, true);
	bar->Disable(DocWindow::kSaveDocument, true);
	EXPECT_TRUE(plain->IsEnabled());
	EXPECT_TRUE(again->IsEnabled());

	// An unknown command counts as unmarked.
	EXPECT_FALSE(bar->IsMarked(9999));
	bar->SetMarked(700, true);
	EXPECT_TRUE(bar->IsMarked(700));
	bar->ToggleMarked(700);
	EXPECT_FALSE(bar->IsMarked(700));

	// Both items share command 700, so the label picks the one to mark.
	bar->SetGroupMarked(700, "Large", false);
	LibString label("none");
	bar->GetGroupMarked(700, label);
	EXPECT_STREQ((const char*)label, "Large");
	bar->SetGroupMarked(DocWindow::kSaveDocument, "Save", false);
	// "Edit" is no radio menu, so its item stays unmarked.
	EXPECT_FALSE(plain->IsMarked());
	window->Unlock();
}
