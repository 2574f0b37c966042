// The gallery's widgets window used as a person would: fields typed into and
// left with Tab and Shift-Tab, menus chosen and stepped with the arrows, the
// units arrow, the columns proxy and the rows, the tabs, a dropped text
// file, a required field, and the tips of the picture buttons.
// Screenshots go to the test folder and to /tmp/varnook-shots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <TestHooks.h>

#include "LibEditFrameUnits.h"
#include "LibPictureButton.h"
#include "LibTabView.h"
#include "LibTextView.h"
#include "LibTipManager.h"
#include "TestEnvironment.h"
#include "WidgetsWindow.h"

namespace {

// Drives a live WidgetsWindow with simulated keys, clicks and drops, and reads the outcome from
// the window's log, the name of the focused view, the alerts and the tip manager. The fixture
// gives each test a fresh application and window, so nothing typed in one test is seen by the
// next. Within a test the steps build on one another: typed text goes to the view that the step
// before left focused. The window works in its own thread, so the steps wait for it to fall idle,
// or for a condition, before they look at the result.
const char* kShotDir = "/tmp/varnook-shots";

// Shows the tips, as the gallery's application does.
class TipApp : public BApplication {
public:
	TipApp()
	    : BApplication("application/x-vnd.Quendel.Gallery")
	{
		tips.SetDelay(50000);
	}
	void
	MessageReceived(BMessage* message) override
	{
		// The tip manager sees a message first; one it does not claim goes on to the base class,
		// so ordinary application messages still work.
		if (!tips.HandleTip(message))
			BApplication::MessageReceived(message);
	}
	LibTipManager tips;
};

class WidgetsWindowTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		// A BWindow needs a running application object, so this comes first here and is deleted
		// last in TearDown().
		fApp = new TipApp();
		vn_test::ClearAlerts();
		fWindow = new WidgetsWindow(nullptr);
		fWindow->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
		// Keys are meant for the active window. A fatal failure in SetUp() also makes gtest skip
		// the test body.
		ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->IsActive(); }));
	}
	void
	TearDown() override
	{
		for (BWindow* w : vn_test::Windows()) {
			// Quit() needs the lock and destroys the window with it, so no Unlock() follows.
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}

	bool
	Logged(const std::string& line)
	{
		// The lines are copied under the lock and searched after it is released. A match says that
		// the whole line is in the log, not that the latest step put it there.
		std::vector<std::string> log;
		if (fWindow->Lock()) {
			log = fWindow->Log();
			fWindow->Unlock();
		}
		return std::find(log.begin(), log.end(), line) != log.end();
	}

	std::string
	Focused()
	{
		BView* focus = fWindow->CurrentFocus();
		return focus != nullptr ? focus->Name() : "";
	}

	void
	Key(vn_test::SpecialKey key, uint32 modifiers = 0)
	{
		// A failed ASSERT leaves just this helper: the test is marked as failed, but its next step
		// still runs.
		ASSERT_TRUE(vn_test::TypeKey(fWindow, key, modifiers));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	void
	Type(const char* text)
	{
		ASSERT_TRUE(vn_test::TypeText(fWindow, text));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	void
	Shot(BWindow* window, const std::string& name)
	{
		std::filesystem::create_directories(kShotDir);
		for (const std::string& dir : { VarnookTest::TestDir(), std::string(kShotDir) }) {
			std::string path = dir + "/gallery-" + name + ".png";
			EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
		}
	}

	TipApp* fApp = nullptr;
	WidgetsWindow* fWindow = nullptr;
};

TEST_F(WidgetsWindowTest, FieldsAreTypedAndWalkedWithTab)
{
	EXPECT_EQ(Focused(), "product");
	Shot(fWindow, "widgets");
	Type("my product");
	Key(vn_test::KEY_TAB);
	EXPECT_TRUE(Logged("edit product text=My Product"));
	EXPECT_EQ(Focused(), "code");
	Type("ab-c 12345678");
	Key(vn_test::KEY_TAB);
	// The dash and the space are dropped, the letters become capitals and the text ends after
	// eight characters: "ab-c 12345678" gives "ABC12345".
	EXPECT_TRUE(Logged("edit code text=ABC12345"));
	EXPECT_EQ(Focused(), "folder");
	Type("Apps2Go");
	Key(vn_test::KEY_TAB);
	// Here the digit is dropped and the capitals are lowered.
	EXPECT_TRUE(Logged("edit folder text=appsgo"));
	// The copies field holds 3 and takes the focus with its text.
	EXPECT_EQ(Focused(), "count");
	ASSERT_TRUE(fWindow->Lock());
	// Without the selection the digits would join the 3 already there. The cast is unchecked and
	// relies on the count field having the focus.
	static_cast<BTextView*>(fWindow->CurrentFocus())->SelectAll();
	fWindow->Unlock();
	Type("5000");
	Key(vn_test::KEY_TAB);
	// 5000 is over the limit of 999: the field keeps the focus.
	EXPECT_EQ(Focused(), "count");
	// No SelectAll() this time: the value 12 comes out only if the typing replaces what the
	// refused entry left behind.
	Type("12");
	Key(vn_test::KEY_TAB);
	EXPECT_TRUE(Logged("edit count value=12"));
	Key(vn_test::KEY_TAB, B_SHIFT_KEY);
	EXPECT_EQ(Focused(), "count");
	Key(vn_test::KEY_TAB, B_SHIFT_KEY);
	EXPECT_EQ(Focused(), "folder");
	Shot(fWindow, "widgets-typed");
}

TEST_F(WidgetsWindowTest, MenusUnitsAndRequiredField)
{
	ASSERT_TRUE(vn_test::ChooseInMenuField(fWindow, "menu", { "Best" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(Logged("menu compression item=Best"));

	// The arrow keys step the install folder and skip the separators.
	BView* installTo = fWindow->FindView("install_to");
	ASSERT_NE(installTo, nullptr);
	ASSERT_TRUE(fWindow->Lock());
	installTo->MakeFocus(true);
	fWindow->Unlock();
	Key(vn_test::KEY_DOWN);
	EXPECT_TRUE(Logged("menu install_to item=Preferences"));
	// Two more steps lead from Preferences to Common; the item between them is not checked.
	Key(vn_test::KEY_DOWN);
	Key(vn_test::KEY_DOWN);
	EXPECT_TRUE(Logged("menu install_to item=Common"));

	LibEditFrameUnits* units = dynamic_cast<LibEditFrameUnits*>(fWindow->FindView("size_frame"));
	ASSERT_NE(units, nullptr);
	// The answer must be waiting before the click, because the click is what opens the menu.
	vn_test::AnswerNextPopUp({ "MB" });
	BRect arrow = units->ArrowRect();
	ASSERT_TRUE(vn_test::Click(fWindow, "size_frame", BPoint(arrow.left + 8, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	BTextView* size = dynamic_cast<BTextView*>(fWindow->FindView("size"));
	ASSERT_NE(size, nullptr);
	EXPECT_STREQ(size->Text(), "2.00");

	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::Click(fWindow, "check", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	// Nothing was typed into "product" in this test, so the check finds it empty, raises one alert
	// and moves the focus there.
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].text, "Product is required.");
	EXPECT_TRUE(Logged("check product=empty"));
	EXPECT_EQ(Focused(), "product");
}

TEST_F(WidgetsWindowTest, RowsColumnsTabsAndTextDrop)
{
	ASSERT_TRUE(vn_test::Click(fWindow, "add_row", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(Logged("rows count=5"));
	vn_test::AnswerNextPopUp({ "Modified" });
	ASSERT_TRUE(vn_test::Click(fWindow, "vert_addon", BPoint(6, 6)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(Logged("columns item=Modified marked=1"));
	Shot(fWindow, "widgets-rows");

	LibTabView* tabs = dynamic_cast<LibTabView*>(fWindow->FindView("tabs"));
	ASSERT_NE(tabs, nullptr);
	BRect notesTab = tabs->TabFrame(1);
	// The tab is chosen first so that the notes view is on show when the file is dropped on it.
	ASSERT_TRUE(vn_test::Click(fWindow, "tabs", BPoint(notesTab.left + 10, notesTab.top + 6)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(Logged("tab index=1"));
	std::string path = VarnookTest::WriteFile("readme.txt", "Read me first.\n");
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "notes", BPoint(40, 40), { path }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// "Read me first." has 14 characters and the line break makes 15.
	EXPECT_TRUE(Logged("notes length=15"));
	Shot(fWindow, "widgets-notes");
}

TEST_F(WidgetsWindowTest, PictureButtonsShowTheirTips)
{
	ASSERT_TRUE(vn_test::MouseMove(fWindow, "save", BPoint(8, 8)));
	// The tip appears after the manager's delay, so the test waits for its text and not just for
	// an idle window.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fApp->tips.ShownTip() == "Save the project"; }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	BWindow* tip = vn_test::FindWindow("Tip");
	ASSERT_NE(tip, nullptr);
	Shot(tip, "widgets-tip");
	// Pressing the button takes the tip away.
	ASSERT_TRUE(vn_test::Click(fWindow, "save", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fApp->tips.ShownTip(), "");
	EXPECT_TRUE(Logged("picture save"));
	ASSERT_TRUE(vn_test::MouseMove(fWindow, "open", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fApp->tips.ShownTip() == "Open a project"; }));
	ASSERT_TRUE(vn_test::MouseMove(fWindow, "background", BPoint(300, 300)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fApp->tips.ShownTip(), "");
}

} // namespace
