// Open and save panels driven through the test hooks: what they list under
// their filter, and the messages a choice, a refusal and a cancel produce.

#include "../core/GuiFixture.h"

#include <sys/stat.h>

#include <algorithm>

#include <AppDefs.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <RefFilter.h>

namespace {

const char* kProjectType = "text/x-vnprj";
const uint32 kOpenCommand = 'PANO';
const uint32 kSaveCommand = 'PANS';

// Accepts the listed MIME types (folders only when their type is listed).
class TypeFilter : public BRefFilter {
public:
	explicit TypeFilter(std::vector<std::string> types) :
	    fTypes(std::move(types))
	{
	}
	bool
	Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override
	{
		calls++;
		if (ref == nullptr || st == nullptr || (node == nullptr && !S_ISLNK(st->st_mode)))
			badArguments++;
		return mimeType != nullptr
		    && std::find(fTypes.begin(), fTypes.end(), mimeType) != fTypes.end();
	}
	int calls = 0;
	int badArguments = 0;

private:
	std::vector<std::string> fTypes;
};

// A panel that adds a field before sending, as subclasses do.
class StampingPanel : public BFilePanel {
public:
	using BFilePanel::BFilePanel;
	void
	SendMessage(const BMessenger* target, BMessage* message) override
	{
		message->AddString("stamp", "added");
		BFilePanel::SendMessage(target, message);
	}
	void
	WasHidden() override
	{
		hidden++;
	}
	int hidden = 0;
};

class FilePanelTest : public GuiTest {
protected:
	void
	SetUp() override
	{
		GuiTest::SetUp();
		fFolder = VarnookTest::TestDir() + "/docs";
		fProject = VarnookTest::WriteFile("docs/Alpha.vnprj", "project bytes");
		fText = VarnookTest::WriteFile("docs/notes.txt", "just some words\n");
		fOther = VarnookTest::WriteFile("docs/Beta.vnprj", "more project bytes");
		mkdir((fFolder + "/sub").c_str(), 0755);
		SetType(fProject, kProjectType);
		SetType(fOther, kProjectType);
		fWindow = new RecordingWindow(BRect(50, 50, 249, 149), "Target");
		ShowAndWait(fWindow);
		fTarget = BMessenger(fWindow);
	}

	void
	SetType(const std::string& path, const char* type)
	{
		BNode node(path.c_str());
		BNodeInfo info(&node);
		ASSERT_EQ(info.SetType(type), B_OK);
	}

	entry_ref
	Ref(const std::string& path)
	{
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		return ref;
	}

	std::vector<BMessage>
	Received(uint32 what)
	{
		std::vector<BMessage> result;
		for (const BMessage& m : fWindow->received) {
			if (m.what == what)
				result.push_back(m);
		}
		return result;
	}

	std::vector<std::string>
	ListedWhenRead()
	{
		std::vector<std::string> names;
		vn_test::WaitUntil([&] {
			names = vn_test::PanelEntries();
			return !names.empty();
		});
		vn_test::WaitForIdle();
		names = vn_test::PanelEntries();
		std::sort(names.begin(), names.end());
		return names;
	}

	std::string fFolder;
	std::string fProject;
	std::string fText;
	std::string fOther;
	RecordingWindow* fWindow = nullptr;
	BMessenger fTarget;
};

} // namespace

TEST_F(FilePanelTest, OpenPanelSendsOneRefPerChosenEntry)
{
	entry_ref folder = Ref(fFolder);
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &folder, B_FILE_NODE, true);
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(panel.IsShowing());

	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ fProject, fText }));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_REFS_RECEIVED); }));

	std::vector<BMessage> refs = Received(B_REFS_RECEIVED);
	ASSERT_EQ(refs.size(), 1u);
	entry_ref first, second, none;
	ASSERT_EQ(refs[0].FindRef("refs", 0, &first), B_OK);
	ASSERT_EQ(refs[0].FindRef("refs", 1, &second), B_OK);
	EXPECT_NE(refs[0].FindRef("refs", 2, &none), B_OK);
	EXPECT_STREQ(BPath(&first).Path(), fProject.c_str());
	EXPECT_STREQ(BPath(&second).Path(), fText.c_str());

	// The choice can be read back from the panel, and read again after Rewind.
	entry_ref ref;
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_EQ(ref, first);
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_EQ(ref, second);
	EXPECT_EQ(panel.GetNextSelectedRef(&ref), B_ENTRY_NOT_FOUND);
	panel.Rewind();
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_EQ(ref, first);

	// Hiding when done is the default: the panel closed and told its target.
	EXPECT_FALSE(panel.IsShowing());
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_CANCEL); }));
	EXPECT_EQ(Received(B_CANCEL)[0].GetInt32("old_what", 0), int32(B_REFS_RECEIVED));
}

TEST_F(FilePanelTest, FilterDecidesWhichFilesAreListedAndWhatCanBeChosen)
{
	entry_ref folder = Ref(fFolder);
	TypeFilter filter({ kProjectType });
	BMessage message(kOpenCommand);
	BFilePanel panel(
	    B_OPEN_PANEL, &fTarget, &folder, B_FILE_NODE, false, &message, &filter, false, false);
	panel.Show();

	// Only the project documents are listed, not the text file; the folder
	// is listed for going into, though the filter does not list its type.
	EXPECT_EQ(ListedWhenRead(), (std::vector<std::string> { "Alpha.vnprj", "Beta.vnprj", "sub" }));
	EXPECT_GT(filter.calls, 0);
	EXPECT_EQ(filter.badArguments, 0);

	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fText }));
	EXPECT_NE(vn_test::PanelRefusal().find("filter"), std::string::npos) << vn_test::PanelRefusal();
	// One entry only in a single-choice panel.
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fProject, fOther }));
	// A folder is not a file.
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fFolder + "/sub" }));
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fFolder + "/missing.vnprj" }));
	vn_test::WaitForIdle();
	EXPECT_FALSE(fWindow->HasReceived(kOpenCommand));

	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ fOther }));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(kOpenCommand); }));
	entry_ref chosen;
	ASSERT_EQ(Received(kOpenCommand)[0].FindRef("refs", &chosen), B_OK);
	EXPECT_STREQ(chosen.name, "Beta.vnprj");
	// Not hiding when done: the panel stays for the next choice.
	EXPECT_TRUE(panel.IsShowing());
	EXPECT_FALSE(fWindow->HasReceived(B_CANCEL));

	// A filter that refuses everything still leaves the folders to go to.
	TypeFilter nothing({});
	panel.SetRefFilter(&nothing);
	vn_test::WaitForIdle();
	EXPECT_EQ(vn_test::PanelEntries(), (std::vector<std::string> { "sub" }));
}

TEST_F(FilePanelTest, FoldersCanBeChosenWhenTheFlavoursSaySo)
{
	entry_ref folder = Ref(fFolder);
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &folder, B_FILE_NODE | B_DIRECTORY_NODE, true);
	panel.Show();
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ fFolder + "/sub", fProject }));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_REFS_RECEIVED); }));
	entry_ref ref;
	ASSERT_EQ(Received(B_REFS_RECEIVED)[0].FindRef("refs", 0, &ref), B_OK);
	EXPECT_STREQ(ref.name, "sub");
}

TEST_F(FilePanelTest, SavePanelSendsFolderAndName)
{
	entry_ref folder = Ref(fFolder);
	BMessage message(kSaveCommand);
	StampingPanel panel(B_SAVE_PANEL, &fTarget, &folder, 0, false, &message);
	panel.SetSaveText("Untitled");
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(panel.PanelMode(), B_SAVE_PANEL);

	// Names the platform's file systems cannot hold are refused.
	EXPECT_FALSE(vn_test::ChooseInSavePanel(fFolder, "a/b"));
	EXPECT_FALSE(vn_test::ChooseInSavePanel(fFolder, ""));
	EXPECT_FALSE(vn_test::ChooseInSavePanel(fFolder + "/nowhere", "Name"));
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fProject }));

	ASSERT_TRUE(vn_test::ChooseInSavePanel(fFolder + "/sub", "My Project"));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(kSaveCommand); }));
	std::vector<BMessage> saves = Received(kSaveCommand);
	ASSERT_EQ(saves.size(), 1u);
	entry_ref directory;
	ASSERT_EQ(saves[0].FindRef("directory", &directory), B_OK);
	EXPECT_STREQ(BPath(&directory).Path(), (fFolder + "/sub").c_str());
	EXPECT_STREQ(saves[0].GetString("name", ""), "My Project");
	EXPECT_STREQ(saves[0].GetString("stamp", ""), "added");
	EXPECT_EQ(panel.hidden, 1);
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_CANCEL); }));
	EXPECT_EQ(Received(B_CANCEL)[0].GetInt32("old_what", 0), int32(kSaveCommand));
}

// The name field holds one name, taken exactly as typed, in the folder
// shown (or in the folder typed before the last '/').
TEST_F(FilePanelTest, TypedSaveNameIsTakenExactly)
{
	entry_ref folder = Ref(fFolder);
	BMessage message(kSaveCommand);
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &folder, 0, false, &message);
	struct Case {
		std::string typed;
		std::string folder;
		const char* name;
	};
	const Case cases[] = {
		{ "Tarn \"copy\" x", fFolder, "Tarn \"copy\" x" },
		{ "\"quoted\"", fFolder, "\"quoted\"" },
		{ "-rf --all", fFolder, "-rf --all" },
		{ " Ünïcødé näme ", fFolder, " Ünïcødé näme " },
		{ "sub/In \"sub\"", fFolder + "/sub", "In \"sub\"" },
		{ fFolder + "/sub/Full \"path\" x", fFolder + "/sub", "Full \"path\" x" },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.typed);
		fWindow->received.clear();
		panel.SetSaveText("");
		panel.Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
		ASSERT_TRUE(vn_test::TypeInPanel(test.typed, true));
		ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(kSaveCommand); }));
		BMessage save = Received(kSaveCommand)[0];
		entry_ref directory;
		ASSERT_EQ(save.FindRef("directory", &directory), B_OK);
		EXPECT_STREQ(BPath(&directory).Path(), test.folder.c_str());
		EXPECT_STREQ(save.GetString("name", ""), test.name);
		EXPECT_FALSE(panel.IsShowing());
	}

	// A typed folder opens it instead of saving.
	fWindow->received.clear();
	panel.SetSaveText("");
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeInPanel("sub", true));
	vn_test::WaitForIdle();
	EXPECT_FALSE(fWindow->HasReceived(kSaveCommand));
	EXPECT_TRUE(panel.IsShowing());
	EXPECT_EQ(vn_test::CancelPanel(), true);
}

// An open panel takes an existing name with quotes as that one file.
TEST_F(FilePanelTest, TypedOpenNameWithQuotesOpensThatFile)
{
	std::string quoted = VarnookTest::WriteFile("docs/Tarn \"copy\" x", "bytes");
	BMessage message(kOpenCommand);
	entry_ref folder = Ref(fFolder);
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &folder, 0, false, &message);
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeInPanel("Tarn \"copy\" x", true));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(kOpenCommand); }));
	std::vector<BMessage> opens = Received(kOpenCommand);
	entry_ref ref;
	ASSERT_EQ(opens[0].FindRef("refs", &ref), B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), quoted.c_str());
	EXPECT_FALSE(opens[0].HasRef("refs", 1));
}

// The name field's completion list closes with the panel, however the
// panel ends, so keys reach the windows again.
TEST_F(FilePanelTest, CompletionListClosesWithThePanel)
{
	entry_ref folder = Ref(fFolder);
	BMessage message(kSaveCommand);
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &folder, 0, false, &message);
	for (int ending = 0; ending < 3; ending++) {
		SCOPED_TRACE(ending);
		panel.SetSaveText("");
		panel.Show();
		ListedWhenRead();
		ASSERT_TRUE(vn_test::TypeInPanel(fFolder + "/Al", false));
		ASSERT_TRUE(vn_test::WaitUntil([] { return vn_test::PanelCompletionShown(); }));
		if (ending == 0)
			ASSERT_TRUE(vn_test::CancelPanel());
		else if (ending == 1)
			ASSERT_TRUE(vn_test::CloseWindow(panel.Window()));
		else
			ASSERT_TRUE(vn_test::TypeInPanel("pha copy", true));
		vn_test::WaitForIdle();
		EXPECT_FALSE(panel.IsShowing());
		EXPECT_FALSE(vn_test::PanelCompletionShown());
	}
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(kSaveCommand); }));
	EXPECT_STREQ(Received(kSaveCommand)[0].GetString("name", ""), "Alpha copy");
}

TEST_F(FilePanelTest, SavePanelWithoutMessageSendsSaveRequested)
{
	entry_ref folder = Ref(fFolder);
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &folder);
	panel.Show();
	ASSERT_TRUE(vn_test::ChooseInSavePanel(fFolder, "Out"));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_SAVE_REQUESTED); }));
	EXPECT_STREQ(Received(B_SAVE_REQUESTED)[0].GetString("name", ""), "Out");
}

TEST_F(FilePanelTest, CancelSendsCancelWithTheOldCommand)
{
	BMessage message(kOpenCommand);
	StampingPanel panel(B_OPEN_PANEL, &fTarget, nullptr, 0, true, &message);
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::CancelPanel());
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->HasReceived(B_CANCEL); }));
	EXPECT_EQ(Received(B_CANCEL)[0].GetInt32("old_what", 0), int32(kOpenCommand));
	EXPECT_FALSE(fWindow->HasReceived(kOpenCommand));
	EXPECT_FALSE(panel.IsShowing());
	EXPECT_EQ(panel.hidden, 1);
	// Nothing showing: the hooks say so instead of acting on a hidden panel.
	EXPECT_FALSE(vn_test::CancelPanel());
	EXPECT_FALSE(vn_test::ChooseInOpenPanel({ fProject }));

	// The close box of the panel's window cancels too, and the window stays.
	panel.Show();
	ASSERT_TRUE(vn_test::CloseWindow(panel.Window()));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return Received(B_CANCEL).size() == 2; }));
	EXPECT_FALSE(panel.IsShowing());
	panel.Show();
	EXPECT_TRUE(panel.IsShowing());
}

TEST_F(FilePanelTest, PanelDirectoryFollowsRefsPathsAndEntries)
{
	BFilePanel panel(B_OPEN_PANEL, &fTarget);
	entry_ref ref;
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(BPath(&ref).Path(), VarnookTest::HomeDir().c_str());

	panel.SetPanelDirectory(fFolder.c_str());
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(BPath(&ref).Path(), fFolder.c_str());

	BEntry sub((fFolder + "/sub").c_str());
	panel.SetPanelDirectory(&sub);
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(ref.name, "sub");

	// A folder that is not there, or a file, leaves the panel where it was.
	panel.SetPanelDirectory((fFolder + "/missing").c_str());
	panel.SetPanelDirectory(fText.c_str());
	panel.GetPanelDirectory(&ref);
	EXPECT_STREQ(ref.name, "sub");

	// The panel's window has the menu bar a format menu can go into.
	ASSERT_NE(panel.Window(), nullptr);
	ASSERT_TRUE(panel.Window()->Lock());
	EXPECT_NE(panel.Window()->FindView("MenuBar"), nullptr);
	panel.Window()->Unlock();
}

TEST_F(FilePanelTest, PanelNeitherBlocksQuittingNorOutlivesItsWindow)
{
	BFilePanel panel(B_OPEN_PANEL, &fTarget);
	panel.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());

	// Someone quits the panel's window: the panel lives on without it.
	BWindow* window = panel.Window();
	ASSERT_TRUE(window->Lock());
	window->Quit();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(panel.Window(), nullptr);
	EXPECT_FALSE(panel.IsShowing());
	panel.Show();
	panel.Refresh();
	panel.SetPanelDirectory(fFolder.c_str());
	EXPECT_TRUE(panel.vn_ListedNames().empty());
	EXPECT_FALSE(vn_test::CancelPanel());

	// A showing panel does not keep the application from quitting.
	BFilePanel other(B_SAVE_PANEL, &fTarget);
	other.Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(be_app->Lock());
	EXPECT_TRUE(be_app->QuitRequested());
	be_app->Unlock();
}

TEST_F(FilePanelTest, PanelsWearTheKitsLook)
{
	entry_ref folder = Ref(fFolder);
	BFilePanel open(B_OPEN_PANEL, &fTarget, &folder);
	open.Show();
	ListedWhenRead();
	mkdir("/tmp/varnook-shots", 0755);
	ASSERT_TRUE(vn_test::SavePanelImage("/tmp/varnook-shots/panel-open.png"));
	open.Hide();
	BFilePanel save(B_SAVE_PANEL, &fTarget, &folder);
	save.Show();
	ListedWhenRead();
	ASSERT_TRUE(vn_test::SavePanelImage("/tmp/varnook-shots/panel-save.png"));
}
