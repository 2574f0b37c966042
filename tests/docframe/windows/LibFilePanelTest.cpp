// LibFilePanel: its type filter, the command it sends, the "Format" menu's
// "marked" field, its folders and its state.

#include "WindowsFixture.h"

#include <sys/stat.h>

#include <algorithm>

#include <Entry.h>
#include <FindDirectory.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>

#include "LibFilePanel.h"

namespace {

// Opens file panels on a small prepared folder and checks what they list, what they send to their
// target and which folder they show. The fixture makes the files and a target window that stores a
// copy of each message it gets. A test sets the panel's filter, folder and format items, shows it,
// makes a choice through the hooks and waits until the message has reached the target. The last
// test needs no visible panel and only sets folders and reads them back.
const uint32 kAddFiles = 2004;

// The window the panel reports to.
class TargetWindow : public BWindow {
public:
	TargetWindow() :
	    BWindow(BRect(20, 20, 219, 119), "Target", B_TITLED_WINDOW, 0)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Stored as a copy, because the message itself belongs to the looper and is gone after it
		// has been handled.
		received.push_back(*message);
		BWindow::MessageReceived(message);
	}
	// The window receives other messages as well, so the stored ones are picked by command. They
	// keep their order of arrival, which lets a test tell a first save from a second.
	std::vector<BMessage>
	Received(uint32 what) const
	{
		std::vector<BMessage> result;
		for (const BMessage& m : received) {
			if (m.what == what)
				result.push_back(m);
		}
		return result;
	}
	std::vector<BMessage> received;
};

class LibFilePanelTest : public WindowsTest {
protected:
	// Lays out the folder "Projects" with a project, a text file and the subfolder "Old", one
	// entry for each case of the filter.
	void
	SetUp() override
	{
		WindowsTest::SetUp();
		fFolder = VarnookTest::TestDir() + "/Projects";
		fProject = VarnookTest::WriteFile("Projects/Tool.vnprj", "project");
		fText = VarnookTest::WriteFile("Projects/Readme.txt", "plain words\n");
		mkdir((fFolder + "/Old").c_str(), 0755);
		BNode node(fProject.c_str());
		BNodeInfo info(&node);
		// The filter compares file types, so the type is set explicitly and does not hang on the
		// ending of the name.
		ASSERT_EQ(info.SetType("text/x-vnprj"), B_OK);
		fTarget = new TargetWindow();
		fTarget->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	// Gives the names in the panel, sorted so that its own order does not matter. The panel fills
	// its list after it is shown, so this waits for a first entry and then for the rest.
	std::vector<std::string>
	Listed()
	{
		std::vector<std::string> names;
		vn_test::WaitUntil([&] { return !vn_test::PanelEntries().empty(); });
		vn_test::WaitForIdle();
		names = vn_test::PanelEntries();
		std::sort(names.begin(), names.end());
		return names;
	}

	std::string fFolder;
	std::string fProject;
	std::string fText;
	TargetWindow* fTarget = nullptr;
};

} // namespace

TEST_F(LibFilePanelTest, FilterListingTheProjectTypeShowsOnlyProjects)
{
	LibFilePanel panel(B_OPEN_PANEL, fTarget, kAddFiles, B_FILE_NODE, false);
	panel.Filter().AddType("text/x-vnprj");
	// Given a file, the panel opens the folder that holds it, here "Projects".
	panel.SetPanelDirectory(fProject.c_str());
	panel.Show();
	// The folder stays listed for going into; of the files, only projects.
	EXPECT_EQ(Listed(), (std::vector<std::string> { "Old", "Tool.vnprj" }));

	// A file that the filter hides cannot be chosen.
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fText }));
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ fProject }));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return !fTarget->Received(kAddFiles).empty(); }));
	BMessage chosen = fTarget->Received(kAddFiles)[0];
	entry_ref ref;
	ASSERT_EQ(chosen.FindRef("refs", &ref), B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), fProject.c_str());
	// Without a format menu there is no marked item to send along.
	EXPECT_FALSE(chosen.HasString("marked"));
	// The panel stays open after a choice.
	EXPECT_TRUE(panel.IsShowing());

	// Folders show once their type is listed; all files once allowed.
	panel.Filter().AddType("application/x-vnd.Be-directory");
	panel.Filter().AllowAllFiles(true);
	// The list was filled under the old filter and has to be built again for Readme.txt to appear.
	panel.Refresh();
	EXPECT_EQ(Listed(), (std::vector<std::string> { "Old", "Readme.txt", "Tool.vnprj" }));
}

TEST_F(LibFilePanelTest, FormatMenuIsARadioMenuWhoseMarkedItemGoesAlong)
{
	LibFilePanel panel(B_SAVE_PANEL, fTarget, 'PANS', B_FILE_NODE, false);
	// The menu does not exist until the first format item is added.
	EXPECT_EQ(panel.FormatMenu(), nullptr);
	panel.AddFormatMenuItem("Varnook Project", true);
	panel.AddFormatMenuItem("Plain Text", false);
	ASSERT_NE(panel.FormatMenu(), nullptr);
	panel.Filter().AddType("text/x-vnprj");
	panel.Filter().AddType("application/x-vnd.Be-directory");
	panel.SetPanelDirectory(fProject.c_str());
	panel.SetSaveText("Tool 2.vnprj");
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	Screenshot(panel.Window(), "save-panel-format", true);

	// The menu belongs to a running window, so it is read under the window's lock. The lock is
	// given back before the next choice, which the window's own thread has to handle.
	ASSERT_TRUE(panel.Window()->Lock());
	BMenu* format = panel.FormatMenu();
	EXPECT_STREQ(format->Name(), "Format");
	EXPECT_TRUE(format->IsRadioMode());
	EXPECT_EQ(format->CountItems(), 2);
	EXPECT_EQ(panel.Window()->FindView("MenuBar"), format->Supermenu());
	panel.Window()->Unlock();

	ASSERT_TRUE(vn_test::ChooseInSavePanel(fFolder, "Tool 2.vnprj"));
	ASSERT_TRUE(vn_test::ChooseMenuItem(panel.Window(), { "Format", "Plain Text" }));
	// The new mark must be in place before the second save, or that save would still send "Varnook
	// Project".
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::ChooseInSavePanel(fFolder, "Tool 2.txt"));
	// Both saves come from the same panel, which stays open after the first one.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fTarget->Received('PANS').size() == 2; }));
	std::vector<BMessage> saves = fTarget->Received('PANS');
	EXPECT_STREQ(saves[0].GetString("marked", ""), "Varnook Project");
	EXPECT_STREQ(saves[0].GetString("name", ""), "Tool 2.vnprj");
	EXPECT_STREQ(saves[1].GetString("marked", ""), "Plain Text");
	ASSERT_TRUE(panel.Window()->Lock());
	// In a radio menu, marking the second item takes the mark from the first.
	EXPECT_FALSE(format->ItemAt(0)->IsMarked());
	EXPECT_TRUE(format->ItemAt(1)->IsMarked());
	panel.Window()->Unlock();
}

TEST_F(LibFilePanelTest, OpenPanelWithFormatMenuLooksRight)
{
	LibFilePanel panel(B_OPEN_PANEL, fTarget, kAddFiles, B_FILE_NODE, true);
	panel.Filter().AddType("text/x-vnprj");
	panel.Filter().AddType("application/x-vnd.Be-directory");
	panel.AddFormatMenuItem("Varnook Project", true);
	panel.AddFormatMenuItem("Plain Text", false);
	panel.SetPanelDirectory(fProject.c_str());
	panel.Show();
	// The format items do not change the filter: the list is the same as in a panel without them.
	EXPECT_EQ(Listed(), (std::vector<std::string> { "Old", "Tool.vnprj" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	Screenshot(panel.Window(), "open-panel-format", true);
}

TEST_F(LibFilePanelTest, FoldersAndState)
{
	LibFilePanel panel(B_OPEN_PANEL, fTarget, kAddFiles, B_FILE_NODE, false);
	entry_ref ref;

	// A path opens the folder that contains it, a folder too.
	panel.SetPanelDirectory((fFolder + "/Old").c_str());
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(BPath(&ref).Path(), fFolder.c_str());
	panel.SetPanelDirectory(fProject.c_str());
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(BPath(&ref).Path(), fFolder.c_str());

	panel.SetToParentDirectory();
	panel.GetPanelDirectory(&ref);
	// One step up from "Projects" is the test folder itself.
	EXPECT_STREQ(BPath(&ref).Path(), VarnookTest::TestDir().c_str());

	BPath settings;
	// The true creates the settings folder if it is absent, so that the panel has a folder to
	// open.
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &settings, true), B_OK);
	// Given a directory constant, the panel shows that very folder and not, as with a path, the
	// one that contains it.
	panel.SetPanelDirectory(directory_which(B_USER_SETTINGS_DIRECTORY));
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(BPath(&ref).Path(), settings.Path());

	lib_panel_state state;
	// The state names the folder to show directly, so "Projects" comes back as it was set, along
	// with the frame.
	ASSERT_EQ(get_ref_for_path(fFolder.c_str(), &state.folder), B_OK);
	state.frame = BRect(60, 70, 659, 519);
	panel.SetState(state);
	lib_panel_state back;
	panel.GetState(back);
	EXPECT_EQ(back.folder, state.folder);
	EXPECT_EQ(back.frame, state.frame);
}
