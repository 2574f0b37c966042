// The install groups window: memberships on the first opening, selecting
// groups and files, names edited in place (and refused), removing, closing,
// descriptions that stay with their group, and reordering by dragging.

#include "InstallListFixture.h"

#include <Alert.h>
#include <ListView.h>
#include <StringView.h>
#include <TextView.h>

#include "GroupContextList.h"
#include "InstallListItem.h"
#include "TableListItem.h"
#include "TableListView.h"
#include "TypesWindow.h"

// Works the groups window with simulated clicks, keys and drags on five files and two groups. The
// group list is shared: the window gets a pointer to it and the tests read it directly. File
// memberships live in the window's own rows until SaveFiles puts them into the host's install
// list, while SetFiles brings rows in from there. The host window records the messages that tell
// the project about changes. Each step waits for idle before results are read.
class TypesWindowTest : public InstallListTest {
protected:
	void
	SetUp() override
	{
		InstallListTest::SetUp();
		// Rows follow the order of adding, so a.txt is index 0, d.txt is 3 and e.txt is 4
		// throughout the tests.
		for (const char* n : { "a.txt", "b.txt", "c.txt", "d.txt", "e.txt" })
			ASSERT_TRUE(Add(File(std::string("g/") + n)));
		fHost->Lock();
		// d.txt was saved in "Extras" only.
		fList->FileItemAt(3)->AddGroup("Extras");
		fHost->Unlock();
		fGroups.Add("Typical");
		fGroups.Add("Extras");
		// The window keeps using this list, which therefore has to outlive it: TearDown quits the
		// windows before the fixture's members are destroyed.
		fWindow = new TypesWindow(fHost, &fGroups);
		fWindow->SetPosition(LibWindow::SP_CENTER);
		fWindow->Show();
		fHost->Lock();
		fWindow->SetFiles(fList);
		fHost->Unlock();
		fWindow->Lock();
		// Needs the rows from SetFiles. Files without a group join group 0, and d.txt is passed
		// over because it already has one: "Typical" gets four files, "Extras" keeps one.
		fWindow->SetFilesToGroup(0);
		fWindow->Unlock();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	void
	SelectGroup(int32 index)
	{
		fWindow->Lock();
		// The frame is read under the lock, which is released before the click so that the
		// window's own thread can handle the input.
		BRect frame = fWindow->Table()->ItemFrame(index);
		fWindow->Unlock();
		ASSERT_TRUE(vn_test::Click(fWindow, "table", BPoint(20, frame.top + 4)));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	void
	ClickFile(int32 index, uint32 modifiers = B_COMMAND_KEY)
	{
		fWindow->Lock();
		BRect frame = fWindow->Files()->ItemFrame(index);
		fWindow->Unlock();
		// With the command key a click toggles one row and leaves the others selected. A plain
		// click would replace the selection, and with it the memberships of the selected group.
		ASSERT_TRUE(vn_test::Click(fWindow, "files", BPoint(20, frame.top + 4), 1, modifiers));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	std::string
	Count()
	{
		return dynamic_cast<BStringView*>(vn_test::FindView(fWindow, "file_qty"))->Text();
	}
	std::vector<std::string>
	GroupsOf(int32 file)
	{
		std::vector<std::string> names;
		fWindow->Lock();
		InstallListItem* row = dynamic_cast<InstallListItem*>(fWindow->Files()->ItemAt(file));
		// First and Next keep their place inside the list itself, so the whole walk stays under
		// one lock.
		for (LibString* n = row->Groups().First(); n != nullptr; n = row->Groups().Next())
			names.push_back(std::string(*n));
		fWindow->Unlock();
		return names;
	}
	std::vector<std::string>
	GroupNames()
	{
		std::vector<std::string> names;
		// Reads the shared list without a lock, so call it after WaitForIdle, when the window has
		// finished its changes.
		for (GroupContext* g = fGroups.First(); g != nullptr; g = fGroups.Next())
			names.push_back(std::string(g->Name()));
		return names;
	}

	GroupContextList fGroups;
	TypesWindow* fWindow = nullptr;
};

TEST_F(TypesWindowTest, FirstOpeningFillsTheFirstGroupWithUngroupedFiles)
{
	EXPECT_EQ(GroupsOf(0), (std::vector<std::string> { "Typical" }));
	EXPECT_EQ(GroupsOf(3), (std::vector<std::string> { "Extras" }));
	EXPECT_EQ(Count(), "0/5 selected");
	// Selecting a group selects exactly its members.
	SelectGroup(0);
	EXPECT_EQ(Count(), "4/5 selected");
	EXPECT_FALSE(fWindow->Files()->IsItemSelected(3));
	SelectGroup(1);
	EXPECT_EQ(Count(), "1/5 selected");
	EXPECT_TRUE(fWindow->Files()->IsItemSelected(3));
	// The group rows have room around their font's line.
	fWindow->Lock();
	font_height height;
	fWindow->Table()->GetFontHeight(&height);
	float line = height.ascent + height.descent;
	for (int32 i = 0; i < fWindow->Table()->CountItems(); i++)
		EXPECT_GE(fWindow->Table()->ItemAt(i)->Height(), line + 5) << i;
	fWindow->Unlock();
	Screenshot(fWindow, "install-groups-window");
}

TEST_F(TypesWindowTest, ClickingFilesChangesMembershipsAndTellsTheProject)
{
	SelectGroup(1);
	// Taken after the group was selected, so that messages from the selection itself do not count
	// as the click's report.
	int32 before = fHost->Count(TypesWindow::kSaveGroups);
	ClickFile(0);
	EXPECT_EQ(GroupsOf(0), (std::vector<std::string> { "Typical", "Extras" }));
	EXPECT_EQ(Count(), "2/5 selected");
	EXPECT_GT(fHost->Count(TypesWindow::kSaveGroups), before);
	ClickFile(3);
	EXPECT_TRUE(GroupsOf(3).empty());

	// Saved back into the install list by path.
	fHost->Lock();
	fWindow->SaveFiles(fList);
	// Only a.txt is left in "Extras", since d.txt was clicked out of it; "Typical" still has a, b,
	// c and e.
	EXPECT_EQ(fList->CountInGroup("Extras"), 1);
	EXPECT_EQ(fList->CountInGroup("Typical"), 4);
	fHost->Unlock();

	// A refresh after files were added keeps what was chosen here.
	ClickFile(4);
	// At this point e.txt is in "Extras" in the window but not in the install list. SetFiles must
	// keep that choice, and it gives the new file no group, unlike SetFilesToGroup.
	ASSERT_TRUE(Add(File("g/f.txt")));
	fHost->Lock();
	fWindow->SetFiles(fList);
	fHost->Unlock();
	EXPECT_EQ(GroupsOf(4), (std::vector<std::string> { "Typical", "Extras" }));
	EXPECT_TRUE(GroupsOf(5).empty());
}

TEST_F(TypesWindowTest, NamesAreEditedInPlaceAndRefusedWhenUnusable)
{
	ASSERT_TRUE(vn_test::Click(fWindow, "add_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(fGroups.Size(), 3);
	EXPECT_EQ(GroupNames()[2], "New Group");
	ASSERT_NE(fWindow->Table()->EditRow(), nullptr);
	// ";" cannot be typed.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Docs;Extra"));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(GroupNames()[2], "DocsExtra");

	// A name another group has, or an empty one, brings the old name back.
	struct {
		const char* typed;
		const char* warning;
	} const kRefused[] = {
		{ "Typical", "Another group already has this name." },
		{ "  ", "A group needs a name." },
	};
	for (const auto& c : kRefused) {
		fWindow->Lock();
		TableListItem* row = fWindow->Table()->TableItemAt(2);
		fWindow->Table()->Select(2);
		fWindow->Table()->EditCell("group", row);
		fWindow->Unlock();
		ASSERT_TRUE(vn_test::WaitForIdle());
		// The text has to replace the old name. Added to it, "Typical" would make a longer, unused
		// name and no clash would arise.
		ASSERT_TRUE(vn_test::TypeText(fWindow, c.typed));
		// The answer is queued before Enter because the alert appears while that key is being
		// handled.
		vn_test::AnswerNextAlert(0);
		ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(GroupNames()[2], "DocsExtra") << c.typed;
		EXPECT_EQ(vn_test::Alerts().back().text, c.warning);
		EXPECT_STREQ(
		    fWindow->Table()->TableItemAt(2)->FindCell("group")->FindString(), "DocsExtra");
	}

	// Renaming renames the group in every file; a file in two groups keeps both.
	SelectGroup(1);
	// Puts a.txt into both groups, while d.txt is in "Extras" alone, so the rename is checked for
	// both cases and for the order of names.
	ClickFile(0);
	fWindow->Lock();
	TableListItem* extras = fWindow->Table()->TableItemAt(1);
	fWindow->Table()->EditCell("group", extras);
	fWindow->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Extras \xc3\xa9"));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(GroupNames()[1], "Extras \xc3\xa9");
	EXPECT_EQ(GroupsOf(0), (std::vector<std::string> { "Typical", "Extras \xc3\xa9" }));
	EXPECT_EQ(GroupsOf(3), (std::vector<std::string> { "Extras \xc3\xa9" }));
}

TEST_F(TypesWindowTest, RemovingAndClosingKeepAGroup)
{
	// Nothing selected: nothing happens.
	ASSERT_TRUE(vn_test::Click(fWindow, "remove_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fGroups.Size(), 2);

	SelectGroup(1);
	ASSERT_TRUE(vn_test::Click(fWindow, "remove_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(GroupNames(), (std::vector<std::string> { "Typical" }));
	EXPECT_TRUE(GroupsOf(3).empty());

	// The only group: a warning, then it goes.
	SelectGroup(0);
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::Click(fWindow, "remove_button", BPoint(12, 12)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(vn_test::Alerts().back().text, "At lease one group needs to be defined");
	EXPECT_EQ(fGroups.Size(), 0);

	// Closing without a group: an error, a new group being named, still open.
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::CloseWindow(fWindow));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(vn_test::Alerts().back().type, int32(B_STOP_ALERT));
	EXPECT_EQ(fGroups.Size(), 1);
	EXPECT_NE(fWindow->Table()->EditRow(), nullptr);
	EXPECT_FALSE(fWindow->IsHidden());

	// Goes into the name field that the refused close left open. No Enter follows, so the second
	// close has to take the text itself.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Base"));
	ASSERT_TRUE(vn_test::CloseWindow(fWindow));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Closing hides the window and does not delete it, so fWindow stays valid.
	EXPECT_TRUE(fWindow->IsHidden());
	// The name being typed was taken on closing.
	EXPECT_EQ(GroupNames(), (std::vector<std::string> { "Base" }));
}

TEST_F(TypesWindowTest, DescriptionsStayWithTheirGroup)
{
	SelectGroup(0);
	ASSERT_TRUE(vn_test::Click(fWindow, "description", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::TypeText(fWindow, "The usual files"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The description reaches the group while it is typed, before another group is selected.
	EXPECT_STREQ(fGroups.FindContext(0)->Description(), "The usual files");
	SelectGroup(1);
	EXPECT_STREQ(dynamic_cast<BTextView*>(vn_test::FindView(fWindow, "description"))->Text(), "");
	SelectGroup(0);
	EXPECT_STREQ(dynamic_cast<BTextView*>(vn_test::FindView(fWindow, "description"))->Text(),
	    "The usual files");

	// Another project is loaded: its groups never get the text shown.
	BMessage loaded;
	loaded.AddString("group_name", "Other");
	loaded.AddString("group_description", "Theirs");
	fWindow->Lock();
	// Replaces the list behind the window's back while the text of the old first group is still
	// shown. The SetFiles call that follows must not store that text in the new group at index 0.
	fGroups.Read(loaded);
	fWindow->Unlock();
	fHost->Lock();
	fWindow->SetFiles(fList);
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(fGroups.FindContext(0)->Description(), "Theirs");
}

TEST_F(TypesWindowTest, DraggingRowsReordersTheGroups)
{
	fWindow->Lock();
	BRect first = fWindow->Table()->ItemFrame(0);
	BRect second = fWindow->Table()->ItemFrame(1);
	fWindow->Unlock();
	int32 before = fHost->Count(TypesWindow::kSaveGroups);
	// The drop point is 2 pixels below the top of the first row, so the dragged second row lands
	// before it.
	ASSERT_TRUE(
	    vn_test::Drag(fWindow, "table", BPoint(20, second.top + 4), BPoint(20, first.top + 2), 10));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(GroupNames(), (std::vector<std::string> { "Extras", "Typical" }));
	EXPECT_GT(fHost->Count(TypesWindow::kSaveGroups), before);
}
