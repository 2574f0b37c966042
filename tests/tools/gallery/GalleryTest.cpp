// The gallery window driven as a person would: its controls are all there
// with the classic look, input reaches them and each message is reported
// as one line, the dialog shows its button strip and reports its buttons,
// the alert shows its text, and the File menu opens a panel and quits.
// Screenshots go to the test folder and to /tmp/varnook-shots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <ListItem.h>
#include <ListView.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <PictureButton.h>
#include <PopUpMenu.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StatusBar.h>
#include <StringView.h>
#include <TabView.h>
#include <TestHooks.h>
#include <TextControl.h>
#include <TextView.h>

#include "ActionView.h"
#include "DialogWindow.h"
#include "GalleryWindow.h"
#include "TestEnvironment.h"

namespace {

const char* kShotDir = "/tmp/varnook-shots";

// Runs each test against a fresh gallery window that writes its report lines to a file. Tests send
// input through the hooks, wait, and then compare the lines from Output() with the exact list they
// expect, so a surplus line fails as well as a lacking one.
class GalleryTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new BApplication("application/x-vnd.Quendel.Gallery");
		// Alert records are kept by the hooks and not by this fixture, so they are emptied here
		// for tests that count them.
		vn_test::ClearAlerts();
		// The window reports to a file as well, read back by Output().
		fOutputPath = VarnookTest::TestDir() + "/gallery-output.txt";
		// Mode "w" empties the file, so no lines of an earlier run are read back. It has to be
		// open before the window is made, because the constructor takes it.
		fOutput = fopen(fOutputPath.c_str(), "w");
		ASSERT_NE(fOutput, nullptr);
		fWindow = new GalleryWindow(fOutput);
		fWindow->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	void
	TearDown() override
	{
		// The alert test's handler captures the fixture, so it is removed before the fixture goes
		// away.
		vn_test::OnAlertShown({});
		// The loop asks for the windows still open instead of using fWindow, which the Quit test
		// has already closed by now. Quit() needs the lock and deletes the window.
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
		// The file is closed last because the window writes to it while it lives. It is null when
		// opening failed in SetUp(), as TearDown() runs even then.
		if (fOutput != nullptr)
			fclose(fOutput);
	}

	/// The lines the window wrote to its output.
	std::vector<std::string>
	Output()
	{
		// The window writes through this same buffered stream while the text is read by path, so
		// unflushed lines would be missed.
		fflush(fOutput);
		std::vector<std::string> lines;
		std::string text = VarnookTest::ReadFile(fOutputPath);
		size_t start = 0;
		// Only text ended by a newline counts: "a\nb" gives just "a". A line still being written
		// is therefore left for the next call.
		for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
			lines.push_back(text.substr(start, end - start));
		return lines;
	}
	template <class T>
	T*
	View(BWindow* window, const char* name)
	{
		// The result is null both when no view has the name and when the view is of another class.
		return dynamic_cast<T*>(vn_test::FindView(window, name));
	}
	/// Saves window as gallery-<name>.png in the test folder and in kShotDir.
	void
	Screenshot(BWindow* window, const std::string& name)
	{
		// A folder that already exists is no error here.
		std::filesystem::create_directories(kShotDir);
		for (const std::string& dir : { VarnookTest::TestDir(), std::string(kShotDir) }) {
			std::string path = dir + "/gallery-" + name + ".png";
			EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
		}
	}
	std::string
	PixelAt(BWindow* window, BPoint p)
	{
		uint8 r = 0, g = 0, b = 0;
		// "none" can never equal a colour string, so a pixel that can't be read fails the
		// comparison instead of passing as black.
		if (!vn_test::GetPixel(window, p, &r, &g, &b))
			return "none";
		return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
	}
	/// Runs the loop until the window has reported line (false on timeout).
	bool
	WaitForLine(const std::string& line)
	{
		// Each try reads the whole file again and compares entire lines. A line reported before
		// the call also counts, so this can't tell a second occurrence from the first.
		return vn_test::WaitUntil([&] {
			for (const std::string& l : Output()) {
				if (l == line)
					return true;
			}
			return false;
		});
	}

	BApplication* fApp = nullptr;
	GalleryWindow* fWindow = nullptr;
	FILE* fOutput = nullptr;
	std::string fOutputPath;
};

} // namespace

TEST_F(GalleryTest, HoldsOneOfEveryControlWithTheClassicLook)
{
	// Pairs each view's name with a test of its class. The casts accept derived classes too.
	const struct {
		const char* name;
		std::function<bool(BView*)> isA;
	} kViews[] = {
		{ "menubar", [](BView* v) { return dynamic_cast<BMenuBar*>(v) != nullptr; } },
		{ "box", [](BView* v) { return dynamic_cast<BBox*>(v) != nullptr; } },
		{ "checkbox", [](BView* v) { return dynamic_cast<BCheckBox*>(v) != nullptr; } },
		{ "radiobutton", [](BView* v) { return dynamic_cast<BRadioButton*>(v) != nullptr; } },
		{ "radiobutton2", [](BView* v) { return dynamic_cast<BRadioButton*>(v) != nullptr; } },
		{ "button", [](BView* v) { return dynamic_cast<BButton*>(v) != nullptr; } },
		{ "picturebutton", [](BView* v) { return dynamic_cast<BPictureButton*>(v) != nullptr; } },
		{ "statusbar", [](BView* v) { return dynamic_cast<BStatusBar*>(v) != nullptr; } },
		{ "stringview", [](BView* v) { return dynamic_cast<BStringView*>(v) != nullptr; } },
		{ "scrollbar", [](BView* v) { return dynamic_cast<BScrollBar*>(v) != nullptr; } },
		{ "textcontrol", [](BView* v) { return dynamic_cast<BTextControl*>(v) != nullptr; } },
		{ "menufield", [](BView* v) { return dynamic_cast<BMenuField*>(v) != nullptr; } },
		{ "tabview", [](BView* v) { return dynamic_cast<BTabView*>(v) != nullptr; } },
		{ "scrollview", [](BView* v) { return dynamic_cast<BScrollView*>(v) != nullptr; } },
		{ "textview", [](BView* v) { return dynamic_cast<BTextView*>(v) != nullptr; } },
		{ "list", [](BView* v) { return dynamic_cast<BListView*>(v) != nullptr; } },
		{ "outline", [](BView* v) { return dynamic_cast<BOutlineListView*>(v) != nullptr; } },
	};
	// The window runs its own thread, so its views are inspected under its lock.
	ASSERT_TRUE(fWindow->Lock());
	for (const auto& v : kViews) {
		BView* view = fWindow->FindView(v.name);
		ASSERT_NE(view, nullptr) << v.name;
		EXPECT_TRUE(v.isA(view)) << v.name;
	}
	// The menu field's menu is a pop-up menu showing its marked item.
	BMenuField* field = View<BMenuField>(fWindow, "menufield");
	EXPECT_NE(dynamic_cast<BPopUpMenu*>(field->Menu()), nullptr);
	ASSERT_NE(field->Menu()->FindMarked(), nullptr);
	EXPECT_STREQ(field->Menu()->FindMarked()->Label(), "Medium");
	// The outline holds nested items; a collapsed item hides its subitems.
	BOutlineListView* outline = View<BOutlineListView>(fWindow, "outline");
	EXPECT_EQ(outline->FullListCountItems(), 9);
	// The full list counts hidden items and CountItems() does not, so 9 against 8 means one item
	// is hidden in a collapsed branch.
	EXPECT_EQ(outline->CountItems(), 8);
	// Passing false counts items at all depths below the item, not just its direct children.
	EXPECT_EQ(outline->CountItemsUnder(outline->FullListItemAt(3), false), 3);
	// The keyboard focus starts on the check box.
	EXPECT_EQ(fWindow->CurrentFocus(), fWindow->FindView("checkbox"));
	fWindow->Unlock();

	Screenshot(fWindow, "window");
	// The panel grey between the controls, above and below the menu bar's line.
	EXPECT_EQ(PixelAt(fWindow, BPoint(207, 200)), "216,216,216");
	EXPECT_EQ(PixelAt(fWindow, BPoint(595, 320)), "216,216,216");
	// The focus mark is drawn in the navigation colour somewhere on the check box.
	rgb_color nav = keyboard_navigation_color();
	// Built in the same "red,green,blue" form as PixelAt() returns, so the two can be compared as
	// strings.
	std::string navigation = std::to_string(nav.red) + "," + std::to_string(nav.green) + ","
	    + std::to_string(nav.blue);
	ASSERT_TRUE(fWindow->Lock());
	BView* check = fWindow->FindView("checkbox");
	BRect frame = check->ConvertToScreen(check->Bounds());
	// PixelAt() takes window coordinates, so the window's origin is taken off the screen position.
	// With a window at (100, 50), a check box at screen (120, 90) is scanned from (20, 40).
	frame.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
	fWindow->Unlock();
	bool marked = false;
	// Looks at every pixel, edges included, until the first match, so the test does not depend on
	// where in the check box the mark is drawn.
	for (float y = frame.top; y <= frame.bottom && !marked; y++) {
		for (float x = frame.left; x <= frame.right && !marked; x++)
			marked = PixelAt(fWindow, BPoint(x, y)) == navigation;
	}
	EXPECT_TRUE(marked);
}

TEST_F(GalleryTest, InputReachesTheControlsAndEveryMessageIsReported)
{
	// The order of the inputs from here on is the order of the lines in kExpected. Moving a step
	// means moving its line.
	ASSERT_TRUE(vn_test::Click(fWindow, "checkbox", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::Click(fWindow, "radiobutton2", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::TypeText(fWindow, "hello", "textcontrol"));
	// The text control is expected to report once, on Enter, and not for each letter typed.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::Click(fWindow, "button", BPoint(30, 10)));
	ASSERT_TRUE(vn_test::Click(fWindow, "button", BPoint(30, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::ChooseInMenuField(fWindow, "menufield", { "Large" }));
	ASSERT_TRUE(vn_test::Click(fWindow, "picturebutton", BPoint(10, 10)));
	ASSERT_TRUE(fWindow->Lock());
	BListView* list = View<BListView>(fWindow, "list");
	// Positions are worked out under the lock and the clicks sent after it is released.
	// ItemFrame() counts from 0, so the third row is 2, the number in the reported line.
	BPoint third = list->ItemFrame(2).LeftTop() + BPoint(20, 4);
	BOutlineListView* outline = View<BOutlineListView>(fWindow, "outline");
	BPoint second = outline->ItemFrame(1).LeftTop() + BPoint(40, 4);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::Click(fWindow, "list", third));
	ASSERT_TRUE(vn_test::Click(fWindow, "outline", second));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Things that send nothing but change what shows: a tab, a latch, typed text.
	ASSERT_TRUE(fWindow->Lock());
	BTabView* tabs = View<BTabView>(fWindow, "tabview");
	BPoint details = tabs->TabFrame(1).LeftTop() + BPoint(10, 5);
	// Index 7 is in the full list, while ItemFrame() wants a row among the visible items;
	// IndexOf() converts between them.
	BRect libraries = outline->ItemFrame(outline->IndexOf(outline->FullListItemAt(7)));
	// The latch sits at the left end of a top-level row.
	BPoint latch(libraries.left + 4, libraries.top + libraries.Height() / 2);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::Click(fWindow, "tabview", details));
	ASSERT_TRUE(vn_test::Click(fWindow, "outline", latch));
	// The click both gives the text view the focus, which the typing below relies on as it names
	// no view, and puts the caret at the end of the text.
	ASSERT_TRUE(vn_test::Click(fWindow, "textview", BPoint(150, 90)));
	ASSERT_TRUE(vn_test::TypeText(fWindow, " Typed."));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(tabs->Selection(), 1);
	BView* page = fWindow->FindView("Details");
	ASSERT_NE(page, nullptr);
	EXPECT_FALSE(page->IsHidden());
	// The click on the latch opened the collapsed branch, so the visible items rise from 8 to all
	// 9.
	EXPECT_EQ(outline->CountItems(), 9);
	std::string typed = View<BTextView>(fWindow, "textview")->Text();
	// "view. Typed." is 12 characters long. It joins the end of the old text to the typed text,
	// which proves that the typing was appended.
	EXPECT_EQ(typed.substr(typed.size() - 12), "view. Typed.") << typed;
	fWindow->Unlock();
	Screenshot(fWindow, "window-used");
	// Clearing comes only after the typed text was checked, as it empties the view.
	ASSERT_TRUE(vn_test::ChooseMenuItem(fWindow, { "Edit", "Clear Text" }));
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'r'));
	ASSERT_TRUE(vn_test::WaitForIdle());

	// The tab, the latch and the typing in the text view have no line here, so a message from one
	// of them would fail the test. The two button lines show the bar moving by 10 a click.
	const std::vector<std::string> kExpected = {
		"checkbox value=1",
		"radiobutton Full Installer value=1",
		"textcontrol text=hello",
		"button Advance statusbar=10",
		"button Advance statusbar=20",
		"menufield Large",
		"picturebutton value=1",
		"list selection=2 Installation",
		"outline selection=Ostrel",
		"menu Clear Text",
		"menu Reset Progress",
	};
	EXPECT_EQ(fWindow->Log(), kExpected);
	// The window's own log and the file must hold the same lines.
	EXPECT_EQ(Output(), kExpected);

	// What the controls show afterwards.
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(View<BCheckBox>(fWindow, "checkbox")->Value(), B_CONTROL_ON);
	// This button was never clicked: choosing the second one turned it off.
	EXPECT_EQ(View<BRadioButton>(fWindow, "radiobutton")->Value(), B_CONTROL_OFF);
	EXPECT_EQ(View<BRadioButton>(fWindow, "radiobutton2")->Value(), B_CONTROL_ON);
	EXPECT_STREQ(View<BTextControl>(fWindow, "textcontrol")->Text(), "hello");
	EXPECT_STREQ(View<BMenuField>(fWindow, "menufield")->Menu()->FindMarked()->Label(), "Large");
	EXPECT_STREQ(View<BTextView>(fWindow, "textview")->Text(), "");
	// The bar had reached 20, so 0 shows that the shortcut really reset it and did not just
	// report.
	EXPECT_FLOAT_EQ(View<BStatusBar>(fWindow, "statusbar")->CurrentValue(), 0);
	fWindow->Unlock();
}

TEST_F(GalleryTest, DialogShowsItsButtonStripAndReportsItsButtons)
{
	ASSERT_TRUE(vn_test::Click(fWindow, "dialog", BPoint(30, 10)));
	BWindow* dialog = nullptr;
	// The condition also stores the window it finds, so dialog is set once the wait succeeds.
	ASSERT_TRUE(vn_test::WaitUntil(
	    [&] { return (dialog = vn_test::FindWindow("Gallery Dialog")) != nullptr; }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(dialog->Lock());
	EXPECT_EQ(dialog, fWindow->Dialog());
	BView* strip = dialog->FindView("action_view");
	ASSERT_NE(strip, nullptr);
	// Two buttons side by side along the bottom, the right one the default.
	BButton* cancel = View<BButton>(dialog, "cancel");
	BButton* ok = View<BButton>(dialog, "ok");
	ASSERT_NE(cancel, nullptr);
	ASSERT_NE(ok, nullptr);
	EXPECT_STREQ(cancel->Label(), "Cancel");
	EXPECT_STREQ(ok->Label(), "OK");
	EXPECT_EQ(cancel->Frame().top, ok->Frame().top);
	// Both frames are in their parent's coordinates, so they can be compared directly: Cancel has
	// to end before OK begins.
	EXPECT_LT(cancel->Frame().right, ok->Frame().left);
	EXPECT_EQ(strip->Frame().bottom, dialog->Bounds().bottom);
	EXPECT_EQ(dialog->DefaultButton(), ok);
	dialog->Unlock();
	Screenshot(dialog, "dialog");

	ASSERT_TRUE(vn_test::Click(dialog, "ok", BPoint(20, 10)));
	// Closing is checked by title, since the pointer may no longer be used once the dialog has
	// gone.
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return vn_test::FindWindow("Gallery Dialog") == nullptr; }));
	// Opened again, Enter presses the default button and Cancel is a click.
	ASSERT_TRUE(vn_test::Click(fWindow, "dialog", BPoint(30, 10)));
	// dialog still holds the pointer to the closed window until this condition replaces it.
	ASSERT_TRUE(vn_test::WaitUntil(
	    [&] { return (dialog = vn_test::FindWindow("Gallery Dialog")) != nullptr; }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::Click(dialog, "cancel", BPoint(20, 10)));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return vn_test::FindWindow("Gallery Dialog") == nullptr; }));
	EXPECT_EQ(Output(),
	    (std::vector<std::string> {
	        "dialog opened", "dialog OK", "dialog opened", "dialog Cancel" }));
	// The gallery window must forget the dialog once it closes, or it would keep a pointer to a
	// deleted window.
	EXPECT_EQ(fWindow->Dialog(), nullptr);
}

TEST_F(GalleryTest, AlertShowsItsTextAndTheWindowCarriesOn)
{
	// Set before the click, because the handler has to be in place when the alert appears. It
	// takes the picture while the alert is up, then presses button 0, which lets the alert close.
	vn_test::OnAlertShown([this](BWindow* alert) {
		Screenshot(alert, "alert");
		EXPECT_TRUE(vn_test::AnswerShownAlert(0));
	});
	ASSERT_TRUE(vn_test::Click(fWindow, "alert", BPoint(30, 10)));
	// Waiting for this line makes sure that the answer was given before the records are read.
	ASSERT_TRUE(WaitForLine("alert closed"));
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].type, int32(B_INFO_ALERT));
	EXPECT_EQ(alerts[0].title, "");
	EXPECT_EQ(alerts[0].text, "This is an information alert. Press OK to return to the gallery.");
	EXPECT_EQ(alerts[0].buttons, (std::vector<std::string> { "OK" }));
	// Button indexes count from 0, so this is the OK button pressed by the handler.
	EXPECT_EQ(alerts[0].answer, 0);
	EXPECT_EQ(vn_test::ShownAlert(), nullptr);

	// The window works on after the alert.
	ASSERT_TRUE(vn_test::Click(fWindow, "checkbox", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(
	    Output(), (std::vector<std::string> { "alert shown", "alert closed", "checkbox value=1" }));
}

TEST_F(GalleryTest, FileMenuOpensAFileAndQuits)
{
	// The file has to exist to be chosen in the panel, and its full path comes back in the "open"
	// line.
	std::string chosen = VarnookTest::WriteFile("notes.txt", "Some notes\n");
	// The label ends in the single ellipsis character, written here as its UTF-8 bytes, and not in
	// three dots.
	ASSERT_TRUE(vn_test::ChooseMenuItem(fWindow, { "File", "Open\xE2\x80\xA6" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ chosen }));
	ASSERT_TRUE(WaitForLine("open " + chosen));

	// A click opens the File menu; its Quit item quits the application,
	// which closes the window.
	std::vector<BWindow*> before = vn_test::Windows();
	ASSERT_TRUE(vn_test::Click(fWindow, "menubar", BPoint(12, 9)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The open menu shows in a window of its own.
	BWindow* menu = nullptr;
	for (BWindow* w : vn_test::Windows()) {
		// The menu's window is the one that was not open before the click.
		if (std::find(before.begin(), before.end(), w) == before.end())
			menu = w;
	}
	ASSERT_NE(menu, nullptr);
	Screenshot(menu, "file-menu");
	ASSERT_TRUE(vn_test::ChooseInOpenMenu({ "Quit" }));
	ASSERT_TRUE(WaitForLine("menu Quit"));
	// The window is gone after this, so the check goes by title and the lines below come from the
	// file, not from fWindow->Log().
	ASSERT_TRUE(
	    vn_test::WaitUntil([] { return vn_test::FindWindow("Varnook Gallery") == nullptr; }));
	EXPECT_EQ(Output(), (std::vector<std::string> { "menu Open", "open " + chosen, "menu Quit" }));
}
