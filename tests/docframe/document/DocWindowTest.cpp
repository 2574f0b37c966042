// The document window: Save and Save As, the safe write, following the
// document file, the menus it builds.

#include "DocFixture.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include <Menu.h>
#include <MenuItem.h>

#include "DocFileWriter.h"
#include "LibEditEntry.h"
#include "LibFilePanel.h"

using namespace doctest;

namespace {

// Exercises how a document window writes its file and stays tied to it. The tests change a window
// with Edit() or typed text, save by shortcut, menu or save panel, and then compare the file on
// disk with the window's title, dirty flag and panel. Failures are forced through a file size
// limit and a removed folder, and must leave both the old file and the unsaved changes in place.
// Renaming and removing the file from outside are covered too, and so are the labels of the menus.
bool
SaveEnabled(DocWindow* window)
{
	// A menu bar without a Save item counts as disabled.
	BMenuItem* item = window->MenuBar()->FindItem(DocWindow::kSaveDocument);
	return item != nullptr && item->IsEnabled();
}

} // namespace

TEST_F(DocTest, SaveOfANewDocumentAsksForANameFirst)
{
	fApp->ReadyToRun();
	TestDocWindow* window = Window(0);
	EXPECT_FALSE(SaveEnabled(window));
	window->Edit("VNDOC\nfresh\n");
	EXPECT_TRUE(SaveEnabled(window));

	// An untitled document has no file to write to, so Save opens the save panel and the window
	// stays dirty until a name is chosen.
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	ASSERT_NE(window->SavePanel(), nullptr);
	EXPECT_TRUE(window->IsDirty());
	// Asking again keeps one panel.
	LibFilePanel* panel = window->SavePanel();
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Save As..." }));
	vn_test::WaitForIdle();
	EXPECT_EQ(window->SavePanel(), panel);

	ASSERT_TRUE(vn_test::ChooseInSavePanel(VarnookTest::TestDir(), "Fresh Doc"));
	vn_test::WaitForIdle();
	std::string path = VarnookTest::TestDir() + "/Fresh Doc";
	EXPECT_EQ(VarnookTest::ReadFile(path), "VNDOC\nfresh\n");
	EXPECT_STREQ(window->Title(), "Fresh Doc");
	EXPECT_FALSE(window->IsDirty());
	EXPECT_FALSE(SaveEnabled(window));
	// The type is read back from the file itself; it is the one SaveDoc() passes to
	// WriteDocument().
	char type[B_MIME_TYPE_LENGTH] = "";
	BNode node(path.c_str());
	BNodeInfo(&node).GetType(type);
	EXPECT_STREQ(type, kDocType);
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	// There was no earlier file whose permissions could be kept, so the new one gets 0644. The
	// test for saving over a file uses 0640 to tell the two cases apart.
	EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(DocTest, SaveAsRefusesAFileShownByAnotherWindow)
{
	std::string a = MakeDoc("Alpha");
	std::string b = MakeDoc("Beta");
	Hand({ a, b });
	ASSERT_EQ(fApp->CountWindows(), 2);
	// Looked up by file, as the order of the windows is not fixed.
	TestDocWindow* alpha = dynamic_cast<TestDocWindow*>(fApp->FileAlreadyOpen(Ref(a)));
	ASSERT_NE(alpha, nullptr);

	ASSERT_TRUE(vn_test::ChooseMenuItem(alpha, { "File", "Save As..." }));
	vn_test::WaitForIdle();
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::ChooseInSavePanel(VarnookTest::TestDir(), "Beta"));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(),
	    (std::vector<std::string> { "You may not replace a document that is open. Please close "
	                                "the document prior to replacing it." }));
	// The refusal leaves the panel open, so another name can be chosen below without asking for
	// Save As again. A save count of 0 shows that it came before SaveDoc() was called.
	EXPECT_NE(alpha->SavePanel(), nullptr);
	EXPECT_TRUE(alpha->IsSame(Ref(a)));
	EXPECT_EQ(alpha->saves, 0);

	// Its own file is fine.
	ASSERT_TRUE(vn_test::ChooseInSavePanel(VarnookTest::TestDir(), "Alpha"));
	vn_test::WaitForIdle();
	EXPECT_EQ(alpha->saves, 1);
	EXPECT_EQ(alpha->SavePanel(), nullptr);
}

TEST_F(DocTest, SavingKeepsPermissionsAttributesAndTheWindow)
{
	std::string path = MakeDoc("Kept");
	// Differs from the 0644 of a new file, so finding 0640 after the save proves that the mode was
	// carried over.
	chmod(path.c_str(), 0640);
	{
		BNode node(path.c_str());
		// The 8 bytes are the seven letters and spaces of "keep me" and the ending zero, so the
		// read below also returns 8 and gives a finished string.
		node.WriteAttr("note", B_STRING_TYPE, 0, "keep me", 8);
		// A long attribute must arrive with its full 5000 bytes, not just its first part.
		std::string big(5000, 'x');
		node.WriteAttr("big", B_RAW_TYPE, 0, big.data(), big.size());
	}
	Hand({ path });
	TestDocWindow* window = Window(0);
	ASSERT_STREQ(window->Title(), "Kept");
	window->Edit("VNDOC\nsecond version\n");
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	EXPECT_FALSE(window->IsDirty());
	EXPECT_EQ(VarnookTest::ReadFile(path), "VNDOC\nsecond version\n");
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0640u);
	BNode node(path.c_str());
	char note[16] = "";
	EXPECT_EQ(node.ReadAttr("note", B_STRING_TYPE, 0, note, sizeof(note)), 8);
	EXPECT_STREQ(note, "keep me");
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("big", &info), B_OK);
	EXPECT_EQ(info.size, 5000);
	// The replaced file's removal is not the document's: the window stays.
	snooze(200000);
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->CountWindows(), 1);
	// No temporary file is left beside it.
	std::string listing;
	// The -A option lists names that start with a dot as well, so a hidden temporary file would
	// show up.
	VarnookTest::RunProgram({ "ls", "-A", VarnookTest::TestDir() }, &listing);
	EXPECT_EQ(listing.find(DocFileWriter::kTempSuffix), std::string::npos) << listing;
}

TEST_F(DocTest, AFailedSaveKeepsTheOldDocumentAndTheChanges)
{
	std::string path = MakeDoc("Small", "VNDOC\nold\n");
	Hand({ path });
	TestDocWindow* window = Window(0);
	// Makes 6 + 4096 = 4102 bytes, well over the limit of 1024 set below, so the write cannot
	// finish.
	window->Edit("VNDOC\n" + std::string(4096, 'n'));
	// A file size limit stands in for a full disk.
	struct rlimit saved;
	getrlimit(RLIMIT_FSIZE, &saved);
	// By default this signal ends the process. Ignored, it lets the write return an error that the
	// window can report.
	signal(SIGXFSZ, SIG_IGN);
	// Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
	// again afterwards.
	struct rlimit small = { 1024, saved.rlim_max };
	setrlimit(RLIMIT_FSIZE, &small);
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	// The limit holds for the whole process, so it is lifted only after the window has finished
	// its save, and before the checks go on.
	setrlimit(RLIMIT_FSIZE, &saved);
	EXPECT_EQ(VarnookTest::ReadFile(path), "VNDOC\nold\n");
	EXPECT_TRUE(window->IsDirty());
	ASSERT_EQ(vn_test::Alerts().size(), 1u);
	// Searching backwards from position 0 can match only at the start, so this compares the
	// beginning and leaves the reason after the colon open.
	EXPECT_EQ(vn_test::Alerts()[0].text.rfind("'Small' could not be saved: ", 0), 0u)
	    << vn_test::Alerts()[0].text;
	std::string listing;
	VarnookTest::RunProgram({ "ls", "-A", VarnookTest::TestDir() }, &listing);
	EXPECT_EQ(listing.find(DocFileWriter::kTempSuffix), std::string::npos) << listing;
}

TEST_F(DocTest, SaveAsThatFailsKeepsTheOldEntry)
{
	std::string path = MakeDoc("Original");
	Hand({ path });
	TestDocWindow* window = Window(0);
	window->Edit("VNDOC\nnew\n");
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Save As..." }));
	vn_test::WaitForIdle();
	// The chosen folder vanishes before the save.
	std::string gone = VarnookTest::TestDir() + "/Gone";
	// The folder exists while it is chosen, so the failure belongs to the save and not to the
	// panel.
	mkdir(gone.c_str(), 0755);
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::ChooseInSavePanel(gone, "Copy"));
	rmdir(gone.c_str());
	vn_test::WaitForIdle();
	EXPECT_STREQ(window->Title(), "Original");
	// The window must not take over the new name before the save has worked; otherwise it would
	// point to a file that does not exist.
	EXPECT_TRUE(window->IsSame(Ref(path)));
	EXPECT_TRUE(window->IsDirty());
}

TEST_F(DocTest, TheWindowFollowsItsRenamedDocument)
{
	std::string path = MakeDoc("Before");
	Hand({ path });
	TestDocWindow* window = Window(0);
	std::string renamed = VarnookTest::TestDir() + "/After";
	ASSERT_EQ(rename(path.c_str(), renamed.c_str()), 0);
	// The rename happens outside the application and reaches the window as a later notice, so the
	// test polls for the new title.
	EXPECT_TRUE(vn_test::WaitUntil([&] { return std::string(window->Title()) == "After"; }));
	EXPECT_TRUE(window->IsSame(Ref(renamed)));

	// Removing a clean document closes its window.
	unlink(renamed.c_str());
	EXPECT_TRUE(vn_test::WaitUntil([&] { return fApp->CountWindows() == 0; }));
}

TEST_F(DocTest, TheFileMenuAndTheApplicationMenu)
{
	fApp->ReadyToRun();
	DocWindow* window = Window(0);
	MainMenuBar* bar = window->MenuBar();
	ASSERT_NE(bar->AppIconMenu(), nullptr);
	std::vector<std::string> app, file;
	for (int32 i = 0; i < bar->AppIconMenu()->CountItems(); i++)
		app.push_back(bar->AppIconMenu()->ItemAt(i)->Label());
	BMenu* menu = bar->SubmenuAt(1);
	ASSERT_NE(menu, nullptr);
	for (int32 i = 0; i < menu->CountItems(); i++)
		file.push_back(menu->ItemAt(i)->Label());
	// The empty strings are the separators, which have no label of their own.
	EXPECT_EQ(app, (std::vector<std::string> { "About Doctest...", "Help...", "System...", "", "Quit" }));
	EXPECT_EQ(file, (std::vector<std::string> { "New", "Open...", "Close", "", "Save", "Save As..." }));
}

namespace {

const uint32 kNameChanged = 2200;

/// A document window with one edit field whose change updates the document.
class FieldWindow : public TestDocWindow {
public:
	explicit FieldWindow(long index) :
	    TestDocWindow(index)
	{
		field = new LibEditEntry(BPoint(10, 40), 200, "name", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
		field->Init();
		// The field sends this command when its text changes, and MessageReceived() below turns it
		// into document content.
		field->SetEditCommand(kNameChanged);
		AddChild(field);
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == kNameChanged) {
			// Starts with kMagic so that the saved file is a valid document for LoadDoc(). Typing
			// "Quill" gives "VNDOC\nQuill\n".
			content = std::string(kMagic) + "\n" + field->Text() + "\n";
			Dirty(true);
			return;
		}
		TestDocWindow::MessageReceived(message);
	}
	LibEditEntry* field;
};

} // namespace

TEST_F(DocTest, TextStillBeingTypedIsSaved)
{
	std::string path = MakeDoc("Typed");
	// A window of the field kind, loaded with the document.
	FieldWindow* window = new FieldWindow(fApp->NextWindowIndex());
	fApp->AddWindow(window);
	window->Run();
	window->Show();
	ASSERT_EQ(window->Load(Ref(path)), B_OK);
	ASSERT_TRUE(vn_test::Click(window, "name", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::TypeText(window, "Quill", "name"));
	vn_test::WaitForIdle();
	// No Enter, no focus change: the save itself takes the text along.
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	// The typed name can be in the file only if the field's change was handled before SaveDoc()
	// wrote the content.
	EXPECT_EQ(VarnookTest::ReadFile(path), "VNDOC\nQuill\n");
	EXPECT_FALSE(window->IsDirty());
}
