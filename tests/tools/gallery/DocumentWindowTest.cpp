// The gallery's document window: the menu bar built by appending, the
// application-icon menu and the toolbar whose buttons follow the menu's
// commands. Screenshots go to the test folder and $VARNOOK_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <Application.h>
#include <Control.h>
#include <Menu.h>
#include <MenuItem.h>
#include <TestHooks.h>

#include "DocumentWindow.h"
#include "IconMenu.h"
#include "MainMenuBar.h"
#include "TestEnvironment.h"
#include "ToolbarView.h"

namespace {

// Each test starts with its own application and a shown, idle document window. The helpers find a
// menu's window by comparing window lists and check that the Save command agrees between menu and
// toolbar.
class DocumentWindowTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new BApplication("application/x-vnd.Varnook-docgallery-test");
		fWindow = new DocumentWindow(nullptr);
		fWindow->Show();
		vn_test::WaitForIdle();
	}
	void
	TearDown() override
	{
		// Going through every open window also closes what a test left behind, such as the About
		// window. Quit() needs the window locked and deletes it, so no Unlock() follows.
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}
	void
	Screenshot(BWindow* window, const std::string& name)
	{
		std::string path = VarnookTest::TestDir() + "/" + name + ".png";
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str()));
		// This second copy is optional: without the variable it is skipped, and its result is not
		// checked.
		if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
			vn_test::SaveWindowImage(window, (std::string(dir) + "/" + name + ".png").c_str());
	}
	/// Clicks a menu title and returns the menu's window.
	BWindow*
	OpenMenu(BPoint where)
	{
		// The list taken before the click is what identifies the menu: the first window not in it
		// is returned. If none appeared the result is null, so callers assert on it.
		std::vector<BWindow*> before = vn_test::Windows();
		EXPECT_TRUE(vn_test::Click(fWindow, MainMenuBar::kViewName, where));
		vn_test::WaitForIdle();
		for (BWindow* w : vn_test::Windows()) {
			if (std::find(before.begin(), before.end(), w) == before.end())
				return w;
		}
		return nullptr;
	}
	bool
	SaveEnabled()
	{
		// The command must exist in both the menu and the toolbar, as both results are used
		// directly.
		BMenuItem* item = fWindow->MenuBar()->FindItem(DocumentWindow::kSave);
		BControl* button = fWindow->MenuBar()->Toolbar()->ButtonFor(DocumentWindow::kSave);
		EXPECT_EQ(item->IsEnabled(), button->IsEnabled());
		return item->IsEnabled();
	}

	BApplication* fApp = nullptr;
	DocumentWindow* fWindow = nullptr;
};

} // namespace

TEST_F(DocumentWindowTest, MenusAndToolbarShareTheirCommands)
{
	MainMenuBar* bar = fWindow->MenuBar();
	ASSERT_NE(bar->Toolbar(), nullptr);
	EXPECT_EQ(bar->yHi(), bar->MenuHeight() + MainMenuBar::kToolbarHeight);
	ToolbarView* toolbar = bar->Toolbar();
	ASSERT_EQ(toolbar->CountChildren(), 3);
	// 24 x 24 buttons from (3, 3), 25 apart, 4 more after a gap.
	EXPECT_EQ(toolbar->ChildAt(0)->Frame(), BRect(3, 3, 26, 26));
	// Left edges run 3, 3 + 25 = 28, then 28 + 25 + 4 = 57. BRect edges are inclusive, so a 24
	// pixel button from 3 ends at 26.
	EXPECT_EQ(toolbar->ChildAt(1)->Frame().left, 28);
	EXPECT_EQ(toolbar->ChildAt(2)->Frame().left, 57);
	IconMenu* icon = dynamic_cast<IconMenu*>(bar->ItemAt(0));
	ASSERT_NE(icon, nullptr);
	EXPECT_STREQ(bar->AppIconMenu()->Name(), MainMenuBar::kAppIconMenuName);
	Screenshot(fWindow, "document-window");

	EXPECT_FALSE(SaveEnabled());
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Hello ", "text"));
	vn_test::WaitForIdle();
	EXPECT_TRUE(SaveEnabled());
	Screenshot(fWindow, "document-window-changed");
	BRect save = toolbar->ChildAt(2)->Frame();
	// Saving through the button has to disable the menu item too, which SaveEnabled() compares.
	ASSERT_TRUE(vn_test::Click(fWindow, "Save", BPoint(10, 10)));
	vn_test::WaitForIdle();
	EXPECT_FALSE(SaveEnabled());
	std::vector<std::string> log = fWindow->Log();
	EXPECT_NE(std::find(log.begin(), log.end(), "document Save"), log.end());
	(void)save;

	// The radio menu carries labels and marks one item.
	LibString zoom;
	bar->GetGroupMarked(DocumentWindow::kZoom, zoom);
	EXPECT_STREQ((const char*)zoom, "Normal");
	bar->SetGroupMarked(DocumentWindow::kZoom, "Large", true);
	vn_test::WaitForIdle();
	// Log() was copied into a local vector, so it has to be fetched again to see the new line.
	log = fWindow->Log();
	EXPECT_EQ(log.back(), "document View Large");
}

TEST_F(DocumentWindowTest, TheApplicationIconMenuAndTheFileMenu)
{
	BWindow* appMenu = OpenMenu(BPoint(10, 8));
	ASSERT_NE(appMenu, nullptr);
	Screenshot(fWindow, "document-app-menu-owner");
	Screenshot(appMenu, "document-app-icon-menu");
	// This acts on the menu that is open now, so it has to follow OpenMenu() and the screenshots.
	ASSERT_TRUE(vn_test::ChooseInOpenMenu({ "System..." }));
	vn_test::WaitForIdle();
	EXPECT_NE(vn_test::FindWindow("About BeOS System"), nullptr);

	// Item 0 is the icon menu, so File is item 1. Taking the point from its frame keeps the click
	// right if the widths change.
	BMenuItem* file = fWindow->MenuBar()->ItemAt(1);
	BPoint title = file->Frame().LeftTop() + BPoint(6, 6);
	BWindow* fileMenu = OpenMenu(title);
	ASSERT_NE(fileMenu, nullptr);
	Screenshot(fileMenu, "document-file-menu");
	// Escape leaves the menu without choosing a command.
	vn_test::TypeKey(fileMenu, vn_test::KEY_ESCAPE);
	vn_test::WaitForIdle();
}
