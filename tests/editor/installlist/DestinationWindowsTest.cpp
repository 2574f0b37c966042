// The destinations window and its custom destination dialog: which buttons
// a row allows, the dialog's checks and the request it sends, the dialog
// closing with the window, and how both look.

#include "InstallListFixture.h"

#include <Button.h>
#include <CheckBox.h>
#include <ListView.h>
#include <TextView.h>

#include "CustomDestinationWin.h"
#include "DestinationItem.h"
#include "DestinationListWin.h"
#include "LibMenuButton.h"

namespace {

/// Records what the destinations window sends to the project window.
class Recorder : public BLooper {
public:
	// BLooper's constructor starts no thread, so nothing is recorded until SetUp() calls Run().
	Recorder() :
	    BLooper("recorder")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Runs in the recorder's own thread with the looper locked. The message is copied because
		// the original belongs to the looper. No reply is sent and no request is carried out.
		received.push_back(*message);
	}
	// In order of arrival and never cleared. Guarded by the looper's lock, so tests read it
	// through Sent().
	std::vector<BMessage> received;
};

} // namespace

class DestinationsTest : public InstallListTest {
protected:
	void
	SetUp() override
	{
		// The base class comes first because fList has to exist before the folders can be filled.
		InstallListTest::SetUp();
		fRecorder = new Recorder();
		fRecorder->Run();
		// Tools is added before the window is built and AddPaths() fills its list, which makes it
		// row 1 in all the tests. Its path resolves to apps/tools under the test's HOME.
		CustomFolder mine("Tools");
		mine.ParentFolder(B_USER_DIRECTORY);
		mine.SubFolder("apps/tools");
		fList->Folders().Add(mine);
		fWindow = new DestinationListWin(fRecorder, &fList->Folders());
		fWindow->AddPaths(&fList->Folders(), true);
		fWindow->SetPosition(LibWindow::SP_CENTER);
		fWindow->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	void
	TearDown() override
	{
		// The recorder outlives the base class's teardown, so whatever still sends to it there
		// finds a live looper.
		InstallListTest::TearDown();
		fRecorder->Lock();
		// Quit() needs the lock taken above and deletes the looper itself, so there is no delete
		// and no Unlock().
		fRecorder->Quit();
	}

	bool
	Enabled(BWindow* window, const char* name)
	{
		// A missing view, a view that is no control and a disabled control all give false, since
		// dynamic_cast turns the first two into null.
		BControl* control = dynamic_cast<BControl*>(vn_test::FindView(window, name));
		return control != nullptr && control->IsEnabled();
	}
	std::string
	Buttons()
	{
		// One digit per button in the order new, modify, remove, show: "1001" means that only New
		// and Show can be clicked.
		std::string s;
		for (const char* b : { "new_btn", "mod_btn", "del_btn", "show_btn" })
			s += Enabled(fWindow, b) ? "1" : "0";
		return s;
	}
	void
	SelectRow(int32 index)
	{
		// The row has to be in view already, as nothing scrolls here. A failed ASSERT leaves only
		// this helper: the test is marked failed, but its body runs on.
		BListView* list = dynamic_cast<BListView*>(vn_test::FindView(fWindow, "list_view"));
		fWindow->Lock();
		BRect frame = list->ItemFrame(index);
		fWindow->Unlock();
		// ItemFrame() answers in the list's coordinates, and 3 pixels below the top edge is inside
		// the row.
		ASSERT_TRUE(vn_test::Click(fWindow, "list_view", BPoint(50, frame.top + 3)));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	CustomDestinationWin*
	Dialog()
	{
		// Looked up by title each time, so null means that no dialog is open. The pointer is good
		// only until the dialog closes.
		return dynamic_cast<CustomDestinationWin*>(vn_test::FindWindow("Custom Destination"));
	}
	std::vector<BMessage>
	Sent(uint32 what)
	{
		// Copies are returned, so the caller can examine them without the lock while the recorder
		// goes on receiving.
		std::vector<BMessage> result;
		fRecorder->Lock();
		for (const BMessage& m : fRecorder->received)
			if (m.what == what)
				result.push_back(m);
		fRecorder->Unlock();
		return result;
	}

	Recorder* fRecorder = nullptr;
	DestinationListWin* fWindow = nullptr;
};

TEST_F(DestinationsTest, ListsCustomThenStandardFolders)
{
	BListView* list = dynamic_cast<BListView*>(vn_test::FindView(fWindow, "list_view"));
	ASSERT_NE(list, nullptr);
	// StartUp (common), Tools (own), then 5 + 15 + 19 + 12 standard folders.
	ASSERT_EQ(list->CountItems(), 2 + 51);
	DestinationItem* startUp = dynamic_cast<DestinationItem*>(list->ItemAt(0));
	DestinationItem* tools = dynamic_cast<DestinationItem*>(list->ItemAt(1));
	DestinationItem* desktop = dynamic_cast<DestinationItem*>(list->ItemAt(2));
	EXPECT_STREQ(startUp->Name(), "StartUp");
	EXPECT_EQ(startUp->Custom(), DestinationItem::kCommonCustom);
	EXPECT_EQ(tools->Custom(), DestinationItem::kCustom);
	// The user directory and the sub folder are joined into one full path.
	EXPECT_EQ(std::string(tools->Path()), VarnookTest::HomeDir() + "/apps/tools");
	EXPECT_STREQ(desktop->Name(), "Desktop");
	EXPECT_EQ(desktop->Custom(), DestinationItem::kStandard);

	// The first row is selected again: the buttons follow it.
	EXPECT_EQ(Buttons(), "1001");
	SelectRow(1);
	EXPECT_EQ(Buttons(), "1111");
	// Rows 0 and 1 are custom, so row 5 is the fourth standard folder. It allows the same buttons
	// as the common StartUp: neither kind can be modified or removed.
	SelectRow(5);
	EXPECT_EQ(Buttons(), "1001");
	Screenshot(fWindow, "destinations-window");
}

TEST_F(DestinationsTest, DialogChecksWhatItSends)
{
	ASSERT_TRUE(vn_test::Click(fWindow, "new_btn", BPoint(5, 5)));
	// The dialog opens asynchronously, so its pointer is fetched only once the lookup succeeds.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() != nullptr; }));
	CustomDestinationWin* dialog = Dialog();
	ASSERT_TRUE(vn_test::WaitForIdle());
	// While the dialog is open all four buttons are off, New included.
	EXPECT_EQ(Buttons(), "0000");

	// Blanks alone count as empty in both fields. "CC:" is refused for its missing name because
	// the prefix is not part of the name, and StartUp without the prefix is reserved.
	struct {
		const char* name;
		const char* sub;
		const char* alert;
	} const kRefused[] = {
		{ "   ", "x", "A Name is required." },
		{ "Name", "  ", "Sub Folder needs to contain something." },
		{ "StartUp", "boot", "StartUp is a reserved destination." },
		{ "CC:", "boot", "A Name is required." },
	};
	for (const auto& c : kRefused) {
		dialog->Lock();
		dynamic_cast<BTextView*>(vn_test::FindView(dialog, "name"))->SetText(c.name);
		dynamic_cast<BTextView*>(vn_test::FindView(dialog, "sub_dir"))->SetText(c.sub);
		dialog->Unlock();
		// The answer is set up before the click, so that it is ready when the alert appears.
		vn_test::AnswerNextAlert(0);
		ASSERT_TRUE(vn_test::Click(dialog, "add", BPoint(5, 5)));
		ASSERT_TRUE(vn_test::WaitForIdle());
		// Neighbouring rows expect different texts, so a check that raised no alert would be
		// caught by the previous row's text still being the last one.
		EXPECT_EQ(vn_test::Alerts().back().text, c.alert) << c.name;
	}
	EXPECT_TRUE(Sent(CustomFolders::kAddRequest).empty());

	// ";" and '"' cannot be typed.
	dialog->Lock();
	// The last refused row left "CC:" and "boot" in the fields, and the typed text must stand
	// alone.
	dynamic_cast<BTextView*>(vn_test::FindView(dialog, "name"))->SetText("");
	dynamic_cast<BTextView*>(vn_test::FindView(dialog, "sub_dir"))->SetText("");
	dialog->Unlock();
	ASSERT_TRUE(vn_test::Click(dialog, "name", BPoint(5, 5)));
	// Typed key by key because SetText() is not typing. Without the two characters this leaves
	// "CC:StartUp", which is sent as the name "StartUp" with "special" set.
	ASSERT_TRUE(vn_test::TypeText(dialog, "CC:Start;Up\"", "name"));
	ASSERT_TRUE(vn_test::Click(dialog, "sub_dir", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::TypeText(dialog, "Start\"Up;", "sub_dir"));

	ASSERT_TRUE(vn_test::ChooseInMenuField(dialog, "menu", { "Common Boot" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	Screenshot(dialog, "custom-destination-dialog");
	ASSERT_TRUE(vn_test::Click(dialog, "add", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return !Sent(CustomFolders::kAddRequest).empty(); }));
	// Nothing had been sent before this click, so index 0 is this request.
	BMessage request = Sent(CustomFolders::kAddRequest)[0];
	EXPECT_TRUE(request.GetBool("add", false));
	EXPECT_STREQ(request.GetString("name", ""), "StartUp");
	EXPECT_TRUE(request.GetBool("special", false));
	EXPECT_STREQ(request.GetString("sub", ""), "StartUp");
	EXPECT_EQ(request.GetInt32("parent", 0), int32(B_COMMON_BOOT_DIRECTORY));
	EXPECT_TRUE(request.GetBool("replace", false));
	// The default "x" tells a missing field from one that was sent empty, as it is when adding.
	EXPECT_STREQ(request.GetString("orig_name", "x"), "");
	// The destinations window closes the dialog when the request arrives.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() == nullptr; }));
}

TEST_F(DestinationsTest, ModifyShowsTheFolderAndCommonOnesNeedTheVariable)
{
	SelectRow(1);
	ASSERT_TRUE(vn_test::Click(fWindow, "mod_btn", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() != nullptr; }));
	CustomDestinationWin* dialog = Dialog();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(dialog->Adding());
	EXPECT_STREQ(dynamic_cast<BTextView*>(vn_test::FindView(dialog, "name"))->Text(), "Tools");
	EXPECT_STREQ(
	    dynamic_cast<BTextView*>(vn_test::FindView(dialog, "sub_dir"))->Text(), "apps/tools");
	// The parent directory is shown by its menu name, not as a path.
	EXPECT_STREQ(
	    dynamic_cast<LibMenuButton*>(vn_test::FindView(dialog, "std_dir"))->Text(), "User");
	EXPECT_STREQ(dynamic_cast<BButton*>(vn_test::FindView(dialog, "add"))->Label(), "Modify");

	// Another row closes the dialog without sending anything.
	SelectRow(0);
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() == nullptr; }));
	EXPECT_TRUE(Sent(CustomFolders::kAddRequest).empty());
	// Row 0 is the common StartUp, which cannot be modified while the variable is unset.
	EXPECT_EQ(Buttons(), "1001");

	// With EDIT_COMMON_CUSTOM the common StartUp opens with its prefix.
	setenv("EDIT_COMMON_CUSTOM", "1", 1);
	DestinationListWin* editing = new DestinationListWin(fRecorder, &fList->Folders());
	editing->AddPaths(&fList->Folders(), true);
	editing->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	unsetenv("EDIT_COMMON_CUSTOM");
	EXPECT_TRUE(editing->CommonEditable());
	editing->Lock();
	// Called directly because SelectRow() works on fWindow only. The new window starts with row 0
	// selected, which is StartUp.
	editing->ModifyCustom();
	editing->Unlock();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() != nullptr; }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(
	    dynamic_cast<BTextView*>(vn_test::FindView(Dialog(), "name"))->Text(), "CC:StartUp");

	// Quitting the window takes its dialog along.
	editing->Lock();
	// Quit() is called with the window locked and deletes it, so neither Unlock() nor any other
	// use of the pointer may follow.
	editing->Quit();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Dialog() == nullptr; }));
}

TEST_F(DestinationsTest, RemoveAsksAndShowReportsAMissingFolder)
{
	SelectRow(1);
	// Button 1 confirms the removal.
	vn_test::AnswerNextAlert(1);
	ASSERT_TRUE(vn_test::Click(fWindow, "del_btn", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return !Sent(CustomFolders::kRemoveRequest).empty(); }));
	EXPECT_EQ(vn_test::Alerts().back().text, "Are you certain you wisth to remove 'Tools'?");
	// The recorder only stores the request, so Tools stays in the list and is still the selected
	// row for the Show click below.
	EXPECT_STREQ(Sent(CustomFolders::kRemoveRequest)[0].GetString("name", ""), "Tools");

	// The folder does not exist in this fresh HOME.
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::Click(fWindow, "show_btn", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(vn_test::Alerts().back().text,
	    "The folder '" + VarnookTest::HomeDir() + "/apps/tools' does not exists.");

	// Closing asks the project window, which quits the window.
	ASSERT_TRUE(vn_test::CloseWindow(fWindow));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return !Sent(DestinationListWin::kClosed).empty(); }));
	// The recorder does not act on kClosed, so the window has to be still there.
	EXPECT_NE(vn_test::FindWindow("Destinations"), nullptr);
}
