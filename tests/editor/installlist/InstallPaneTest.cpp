// The Installation pane: its buttons, the open panel, files dropped from a
// file manager, and how a dozen rows look with an attribute being edited.

#include "InstallListFixture.h"

#include <PictureButton.h>

#include "InstallListItem.h"
#include "LibMenuField.h"
#include "MetaListItem.h"

// Works the Installation pane through clicks, chosen paths and drops, then checks the list that
// results. Clicks on rows and buttons reach the host window as messages, which it hands on to the
// pane, so the tests release the window lock and wait before they look at the outcome. Files from
// the open panel and files from a drop both end in a kFilesDropped message at the host, and the
// tests wait for its count before comparing rows.
TEST_F(InstallListTest, RemoveButtonFollowsTheSelection)
{
	ASSERT_TRUE(Add(File("b/one.txt")));
	ASSERT_TRUE(Add(File("b/two.txt")));
	BView* remove = vn_test::FindView(fHost, "remove_button");
	ASSERT_NE(remove, nullptr);
	EXPECT_FALSE(dynamic_cast<BControl*>(remove)->IsEnabled());

	fHost->Lock();
	// Expanding makes the attribute rows visible: item 0 is the file, 1 its "Destination" and 2
	// its "If Destination Exists". The click below therefore selects an attribute row, not a file.
	fList->Expand(fList->FileItemAt(0));
	BRect frame = fList->ItemFrame(2);
	fHost->Unlock();
	ASSERT_TRUE(vn_test::Click(fHost, "InstallListView", BPoint(200, frame.top + 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(dynamic_cast<BControl*>(remove)->IsEnabled());

	// Removing while an attribute row is selected removes its file.
	vn_test::AnswerNextAlert(1);
	fHost->Lock();
	// RemoveFile goes from the selected attribute up to its file and asks before removing it; the
	// queued answer 1 confirms.
	EXPECT_TRUE(fHost->pane->RemoveFile());
	ASSERT_EQ(fList->CountFileItems(), 1);
	EXPECT_STREQ(fList->FileItemAt(0)->Leaf(), "two.txt");
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The selection went away with the removed row, so the button must be disabled again.
	EXPECT_FALSE(dynamic_cast<BControl*>(remove)->IsEnabled());

	// Nothing selected: nothing removed, nothing asked.
	size_t alerts = vn_test::Alerts().size();
	fHost->Lock();
	EXPECT_FALSE(fHost->pane->RemoveFile());
	fHost->Unlock();
	// The alert answered earlier stays on record, so the count is compared with the one taken
	// before the call.
	EXPECT_EQ(vn_test::Alerts().size(), alerts);
}

TEST_F(InstallListTest, AddButtonOpensOnePanelForFilesAndFolders)
{
	std::string a = File("dev/a.txt");
	std::string folder = Folder("dev/sub folder");
	std::string b = File("dev/b.txt");
	// "b.txt" is listed before the panel opens. Choosing a, the folder and b then adds two rows
	// behind it, and the order becomes b, a, folder.
	ASSERT_TRUE(Add(b));
	ASSERT_TRUE(vn_test::Click(fHost, "add_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_NE(fHost->pane->FilePanel(), nullptr);
	LibFilePanel* panel = fHost->pane->FilePanel();
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ a, folder, b }));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return fHost->Count(InstallListView::kFilesDropped) == 1; }));
	fHost->Lock();
	ASSERT_EQ(fList->CountFileItems(), 3);
	EXPECT_STREQ(fList->FileItemAt(0)->PathText(), b.c_str());
	EXPECT_STREQ(fList->FileItemAt(1)->PathText(), a.c_str());
	EXPECT_STREQ(fList->FileItemAt(2)->PathText(), folder.c_str());
	fHost->Unlock();

	ASSERT_TRUE(vn_test::Click(fHost, "add_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The pane keeps its panel and opens the same one on the second click, so the pointer must not
	// change.
	EXPECT_EQ(fHost->pane->FilePanel(), panel);
	vn_test::CancelPanel();
	ASSERT_TRUE(vn_test::WaitForIdle());
}

// A file row is 18 high, so y = 25 lies in the second row, and y = 190 lies below all seven rows
// present at the second drop.
TEST_F(InstallListTest, FilesDroppedFromAFileManagerLandWhereDropped)
{
	std::vector<std::string> names = { "with space.txt", "quote\"d 'name'", "new\nline",
		"-leading-dash", "\xc3\xa9l\xc3\xa8ve \xe4\xb8\xad\xe6\x96\x87" };
	std::vector<std::string> paths;
	for (const std::string& n : names)
		paths.push_back(File("drop/" + n));
	std::string first = File("drop/first");
	std::string last = File("drop/last");
	ASSERT_TRUE(Add(first));
	ASSERT_TRUE(Add(last));

	// Hovering frames the list.
	ASSERT_TRUE(vn_test::HoverFiles(fHost, "InstallListView", BPoint(100, 25), paths));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Dropped on "last": the files go before it, in order.
	ASSERT_TRUE(vn_test::DropFiles(fHost, "InstallListView", BPoint(100, 25), paths));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return fHost->Count(InstallListView::kFilesDropped) == 1; }));
	fHost->Lock();
	ASSERT_EQ(fList->CountFileItems(), 7);
	EXPECT_STREQ(fList->FileItemAt(0)->PathText(), first.c_str());
	for (size_t i = 0; i < paths.size(); i++) {
		// "first" stays at 0, so dropped file i is found at i + 1. The five files push "last" from
		// 1 to 6.
		EXPECT_STREQ(fList->FileItemAt(int32(i) + 1)->PathText(), paths[i].c_str()) << i;
		EXPECT_STREQ(fList->FileItemAt(int32(i) + 1)->Leaf(), names[i].c_str()) << i;
	}
	EXPECT_STREQ(fList->FileItemAt(6)->PathText(), last.c_str());
	fHost->Unlock();

	// Below the last row they are appended; ones already listed are skipped.
	std::string more = File("drop/more");
	ASSERT_TRUE(vn_test::DropFiles(fHost, "InstallListView", BPoint(100, 190), { paths[0], more }));
	ASSERT_TRUE(
	    vn_test::WaitUntil([&] { return fHost->Count(InstallListView::kFilesDropped) == 2; }));
	fHost->Lock();
	// One of the two dropped paths is already listed, so 7 rows become 8.
	ASSERT_EQ(fList->CountFileItems(), 8);
	EXPECT_STREQ(fList->FileItemAt(7)->PathText(), more.c_str());
	fHost->Unlock();
}

TEST_F(InstallListTest, PaneWithADozenRowsAndAnOpenEditor)
{
	const char* names[] = { "Tool", "Tool.rsrc", "libtool.so", "README", "LICENSE", "docs",
		"samples", "Tool Settings", "icons", "changes.txt", "install notes.txt", "uninstall" };
	for (const char* n : names) {
		std::string path = std::string("project/") + n;
		if (strcmp(n, "docs") == 0 || strcmp(n, "samples") == 0 || strcmp(n, "icons") == 0)
			Folder(path);
		else if (strcmp(n, "Tool") == 0)
			Program(path);
		else
			File(path);
		// The helpers take a path relative to the test folder, but Add needs the full one.
		ASSERT_TRUE(Add(VarnookTest::TestDir() + "/" + path));
	}
	fHost->Lock();
	fList->Expand(fList->FileItemAt(0));
	fList->Expand(fList->FileItemAt(1));
	fList->FindItemUnder(fList->FileItemAt(0), "destination")->SetValue("Common Bin");
	fList->FindItemUnder(fList->FileItemAt(0), "auto_launch_reason")
	    ->SetValue("Starts the tool after installing so that it can finish its set-up");
	// IndexOf and ItemFrame work on visible rows, so file 0 had to be expanded first. Its link row
	// is then item 3, after the file and two attributes.
	MetaListItem* link = fList->FindItemUnder(fList->FileItemAt(0), "link");
	BRect frame = fList->ItemFrame(fList->IndexOf(link));
	fHost->Unlock();
	ASSERT_TRUE(vn_test::Click(fHost, "InstallListView", BPoint(200, frame.top + 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// A click on the link row opens a menu editor in place, which has to be there before the
	// picture is taken.
	ASSERT_NE(fList->MenuEditor(), nullptr);
	Screenshot(fHost, "install-pane");
}
