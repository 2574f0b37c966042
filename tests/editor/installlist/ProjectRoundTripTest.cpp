// A project with files, custom destinations and install groups through its
// document in the project window: what is saved comes back exactly, custom
// destinations travel with the project, and the groups window's pending
// edits are taken before a save.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <CheckBox.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <TestHooks.h>

#include "DocApp.h"
#include "GroupContextList.h"
#include "InstallDevWin.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "MetaListItem.h"
#include "TableListView.h"
#include "TestEnvironment.h"
#include "TypesWindow.h"

namespace {

// Drives project windows inside a small test application and compares what they save. A test fills
// a window and inspects its configuration; the round trip also flattens it into a document, loads
// that into a second window and saves again, and the two documents must agree apart from measured
// file data. A window is touched while locked, and a wait follows posted or simulated input so
// that its effects are in place before anything is read.
class ProjectApp : public DocApp {
public:
	ProjectApp() :
	    DocApp("application/x-vnd.Quendel.Vnbd", "Varnook", "15 June 2000")
	{
	}
	DocWindow*
	NewWindow(bool show) override
	{
		InstallDevWin* window = new InstallDevWin(NextWindowIndex());
		AddWindow(window);
		window->Run();
		if (show)
			window->Show();
		return window;
	}
	// Does nothing, so a request to quit leaves the application object alive for TearDown to
	// delete.
	void
	Quit() override
	{
	}
};

std::string
Flat(const BMessage& message)
{
	BMallocIO buffer;
	message.Flatten(&buffer);
	// The length is passed on because flattened data holds zero bytes; a string built from the
	// pointer alone would end at the first one. Comparing two results therefore compares field
	// order and types as well as values.
	return std::string(static_cast<const char*>(buffer.Buffer()), buffer.BufferLength());
}

/// The install instructions without what a save measures anew (sizes, times).
BMessage
Stable(const BMessage& config)
{
	BMessage instructions;
	config.FindMessage("install_instructions", &instructions);
	BMessage stable;
	BMessage entry;
	for (int32 i = 0; instructions.FindMessage("install_file", i, &entry) == B_OK; i++) {
		for (const char* name : { "file_size", "file_creation", "file_modified", "file_accessed" })
			entry.RemoveName(name);
		// Just the install_file records are carried over, in index order; other fields of the
		// instructions play no part in the comparison.
		stable.AddMessage("install_file", &entry);
	}
	return stable;
}

} // namespace

class ProjectTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new ProjectApp();
		vn_test::ClearAlerts();
	}
	void
	TearDown() override
	{
		// Quit needs a locked window and gives the lock up itself, so no Unlock follows. The wait
		// lets the windows end before the application they rely on is deleted.
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}
	InstallDevWin*
	NewProject()
	{
		InstallDevWin* window = dynamic_cast<InstallDevWin*>(fApp->NewWindow(true));
		vn_test::WaitForIdle();
		return window;
	}
	std::string
	Save(InstallDevWin* window, const std::string& name)
	{
		BMessage config;
		window->Lock();
		// The lock covers the reading of the window's state; the file is written from the copy
		// after the lock is released.
		window->GetConfiguration(config);
		window->Unlock();
		std::string flat = Flat(config);
		return VarnookTest::WriteFile(name, flat);
	}

	ProjectApp* fApp = nullptr;
};

TEST_F(ProjectTest, FilesDestinationsAndGroupsRoundTripExactly)
{
	// A space, a two-byte character and a leading dash in the names must all come back unchanged.
	std::vector<std::string> paths = { VarnookTest::WriteFile("p/one file.txt", "1"),
		VarnookTest::WriteFile("p/\xc3\xa9 two", "2"), VarnookTest::WriteFile("p/-three", "3") };
	InstallDevWin* window = NewProject();
	window->Lock();
	InstallListView* list = window->InstallList();
	for (const std::string& p : paths) {
		BEntry entry(p.c_str());
		ASSERT_TRUE(list->AddFile(entry));
	}
	CustomFolder tools("Tools");
	tools.ParentFolder(B_USER_DIRECTORY);
	tools.SubFolder("apps/tools");
	window->Folders().Add(tools);
	// Rows refer to the folder by its name. One file uses it as destination and another as link,
	// so both kinds of reference have to survive.
	list->FindItemUnder(list->FileItemAt(0), "destination")->SetValue("Tools");
	list->FindItemUnder(list->FileItemAt(2), "link")->SetValue("Tools");
	list->FindItemUnder(list->FileItemAt(1), "deinstallable")->SetValue("False");
	window->Groups().Add("Extras");
	window->Unlock();

	// The groups window: every file into "Typical" on its first opening,
	// the second file also into "Extras", a description being typed.
	window->PostMessage(1150);
	// The project window handles the posted message on its own thread, so the test waits for the
	// new window before casting it.
	ASSERT_TRUE(
	    vn_test::WaitUntil([] { return vn_test::FindWindow("Install Groups") != nullptr; }));
	TypesWindow* groups = dynamic_cast<TypesWindow*>(vn_test::FindWindow("Install Groups"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	groups->Lock();
	groups->Table()->Select(1);
	groups->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	groups->Lock();
	BRect second = groups->Files()->ItemFrame(1);
	groups->Unlock();
	ASSERT_TRUE(vn_test::Click(groups, "files", BPoint(20, second.top + 4), 1, B_COMMAND_KEY));
	ASSERT_TRUE(vn_test::Click(groups, "description", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::TypeText(groups, "More files"));
	// Neither a focus change nor a close follows the typing: Save has to pick up the description
	// while its field is still being edited.
	ASSERT_TRUE(vn_test::WaitForIdle());

	std::string first = Save(window, "first.vnprj");
	BMessage saved;
	{
		BFile file(first.c_str(), B_READ_ONLY);
		ASSERT_EQ(saved.Unflatten(&file), B_OK);
	}
	BMessage folders;
	saved.FindMessage("custom_folder", &folders);
	type_code type;
	int32 count = 0;
	folders.GetInfo("custom_folder", &type, &count);
	EXPECT_EQ(count, 2);

	// Into a new window, and saved again: the same project.
	InstallDevWin* reopened = NewProject();
	entry_ref ref;
	get_ref_for_path(first.c_str(), &ref);
	reopened->Lock();
	ASSERT_EQ(reopened->Load(ref), B_OK);
	reopened->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	reopened->Lock();
	InstallListView* back = reopened->InstallList();
	ASSERT_EQ(back->CountFileItems(), 3);
	EXPECT_EQ(back->CountInGroup("Typical"), 3);
	EXPECT_EQ(back->CountInGroup("Extras"), 1);
	EXPECT_STREQ(back->FindItemUnder(back->FileItemAt(1), "deinstallable")->Value(), "False");
	EXPECT_NE(reopened->Folders().Find("Tools"), nullptr);
	GroupContext* extras = reopened->Groups().Get(int32(1));
	ASSERT_NE(extras, nullptr);
	EXPECT_STREQ(extras->Name(), "Extras");
	EXPECT_STREQ(extras->Description(), "More files");
	reopened->Unlock();
	std::string second_ = Save(reopened, "second.vnprj");
	BMessage again;
	{
		BFile file(second_.c_str(), B_READ_ONLY);
		ASSERT_EQ(again.Unflatten(&file), B_OK);
	}
	// Files are compared through Stable because their times can change between saves; groups and
	// folders are compared whole below.
	EXPECT_EQ(Flat(Stable(saved)), Flat(Stable(again)));
	BMessage savedGroups, againGroups, againFolders;
	saved.FindMessage("groups", &savedGroups);
	again.FindMessage("groups", &againGroups);
	EXPECT_EQ(Flat(savedGroups), Flat(againGroups));
	again.FindMessage("custom_folder", &againFolders);
	EXPECT_EQ(Flat(folders), Flat(againFolders));
}

TEST_F(ProjectTest, StartUpTravelsWhenTheStartUpFolderIsAsked)
{
	std::string path = VarnookTest::WriteFile("s/file", "x");
	InstallDevWin* window = NewProject();
	window->Lock();
	BEntry entry(path.c_str());
	window->InstallList()->AddFile(entry);
	window->Unlock();

	// Builds a fresh configuration on each call and counts the records named StartUp. Without a
	// custom_folder message the loop ends at index 0 and the count is 0.
	auto startUps = [&](InstallDevWin* w) {
		BMessage config;
		w->Lock();
		w->GetConfiguration(config);
		w->Unlock();
		BMessage folders;
		config.FindMessage("custom_folder", &folders);
		int32 n = 0;
		BMessage record;
		for (int32 i = 0; folders.FindMessage("custom_folder", i, &record) == B_OK; i++)
			n += strcmp(record.GetString("custom_folder_name", ""), "StartUp") == 0 ? 1 : 0;
		return n;
	};
	EXPECT_EQ(startUps(window), 0);
	window->Lock();
	BCheckBox* box = dynamic_cast<BCheckBox*>(window->FindView("opt_create_startup"));
	ASSERT_NE(box, nullptr);
	// Setting the value does not invoke the control, so the count reaches 1 only if the
	// configuration takes the box's current state.
	box->SetValue(B_CONTROL_ON);
	window->Unlock();
	EXPECT_EQ(startUps(window), 1);
	// Used by the file as well: carried once for the use, not twice.
	window->Lock();
	window->InstallList()
	    ->FindItemUnder(window->InstallList()->FileItemAt(0), "destination")
	    ->SetValue("StartUp");
	window->Unlock();
	EXPECT_EQ(startUps(window), 1);
}
