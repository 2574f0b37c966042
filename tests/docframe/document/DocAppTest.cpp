// The document application: which window a document goes to, one window
// per document, the open panel, closing and quitting.

#include "DocFixture.h"

#include <AppDefs.h>

using namespace doctest;

// Runs the application the way a user and the file manager do: documents arrive as messages, menu
// choices or open panel picks, and the tests then look at the windows and at the alerts that were
// recorded. Each test starts with a fresh application, and most first call ReadyToRun() for an
// empty window or Hand() over documents. Posted messages are handled later, so a wait comes before
// the checks. Answers for alerts are set before the step that raises them and are used in the
// order given.
TEST_F(DocTest, DocumentsNeverReplaceAWindowThatHoldsOne)
{
	std::string a = MakeDoc("Alpha");
	std::string b = MakeDoc("Beta");
	// At launch: the first window takes one, the other gets a window of its own.
	Hand({ a, b });
	ASSERT_EQ(fApp->CountWindows(), 2);
	EXPECT_TRUE(fApp->Started());
	// Sorted, so that the check does not depend on which document went into which window.
	std::vector<std::string> titles { Window(0)->Title(), Window(1)->Title() };
	std::sort(titles.begin(), titles.end());
	EXPECT_EQ(titles, (std::vector<std::string> { "Alpha", "Beta" }));

	// Given again, however it arrives: no second copy.
	Hand({ a });
	// A drop on the application carries the same "refs" field as B_REFS_RECEIVED, under another
	// command.
	BMessage drop(B_SIMPLE_DATA);
	entry_ref ref = Ref(b);
	drop.AddRef("refs", &ref);
	fApp->PostMessage(&drop);
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->CountWindows(), 2);
	EXPECT_NE(fApp->FileAlreadyOpen(Ref(a)), nullptr);
}

TEST_F(DocTest, AnEmptyWindowTakesTheDocumentAndADirtyOneDoesNot)
{
	fApp->ReadyToRun();
	ASSERT_EQ(fApp->CountWindows(), 1);
	TestDocWindow* first = Window(0);
	// Edit() marks the window dirty without giving it a file. That is enough for it to count as
	// taken, so Gamma below must get a second window.
	first->Edit("VNDOC\nunsaved work\n");
	EXPECT_FALSE(first->IsEmpty());

	Hand({ MakeDoc("Gamma") });
	ASSERT_EQ(fApp->CountWindows(), 2);
	EXPECT_STREQ(first->Title(), "Untitled");
	EXPECT_EQ(first->content, "VNDOC\nunsaved work\n");
	EXPECT_TRUE(first->IsDirty());
	EXPECT_STREQ(Window(1)->Title(), "Gamma");
}

TEST_F(DocTest, AFailedLoadGivesThePreviousStateBack)
{
	fApp->ReadyToRun();
	TestDocWindow* window = Window(0);
	std::string bad = VarnookTest::WriteFile("Notes", "not a document");
	BNode node(bad.c_str());
	// With the document type set, the file passes the application's type filter, and the failure
	// comes from LoadDoc(), which finds no "VNDOC" at the start.
	BNodeInfo(&node).SetType(kDocType);

	vn_test::AnswerNextAlert(0);
	Hand({ bad });
	EXPECT_EQ(fApp->CountWindows(), 1);
	EXPECT_STREQ(window->Title(), "Untitled");
	EXPECT_FALSE(window->HasDocument());
	EXPECT_FALSE(window->IsDirty());
	EXPECT_EQ(AlertTexts(), (std::vector<std::string> { "'Notes' could not be opened." }));

	// A window that holds a document keeps it when a later load fails.
	std::string good = MakeDoc("Good");
	// Load() is called here from the test's own thread, so the window is locked around it. Edit()
	// locks again inside; a looper's lock nests for the thread that holds it.
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Load(Ref(good)), B_OK);
	window->Edit("VNDOC\nchanged\n");
	vn_test::AnswerNextAlert(0);
	EXPECT_NE(window->Load(Ref(bad)), B_OK);
	// Title, file and dirty flag must all survive the failed load. Losing the dirty flag alone
	// would let the unsaved "changed" text go without a question.
	EXPECT_STREQ(window->Title(), "Good");
	EXPECT_TRUE(window->IsSame(Ref(good)));
	EXPECT_TRUE(window->IsDirty());
	window->Unlock();

	// A new window made for a document that fails goes away again.
	vn_test::AnswerNextAlert(0);
	// The only window holds "Good", so the bad file needs a window of its own; a count of 1 means
	// that this one was removed.
	Hand({ bad });
	EXPECT_EQ(fApp->CountWindows(), 1);
}

TEST_F(DocTest, FilesOfOtherTypesAndFoldersAreIgnored)
{
	fApp->ReadyToRun();
	// Unlike MakeDoc(), this sets no document type, and the filter lists only kDocType.
	std::string text = VarnookTest::WriteFile("readme.txt", "plain\n");
	mkdir((VarnookTest::TestDir() + "/Folder").c_str(), 0755);
	vn_test::ClearAlerts();
	Hand({ text, VarnookTest::TestDir() + "/Folder" });
	EXPECT_EQ(fApp->CountWindows(), 1);
	EXPECT_FALSE(Window(0)->HasDocument());
	// Skipped files raise no alert, unlike a file of the right type that fails to load.
	EXPECT_TRUE(vn_test::Alerts().empty());
}

TEST_F(DocTest, OpenLoadsIntoTheAskingWindowOnlyWhenItIsEmpty)
{
	fApp->ReadyToRun();
	TestDocWindow* window = Window(0);
	std::string a = MakeDoc("Alpha");
	std::string b = MakeDoc("Beta");

	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Open..." }));
	vn_test::WaitForIdle();
	ASSERT_NE(fApp->OpenPanelWindow(), nullptr);
	// Asking again keeps the one panel.
	LibFilePanel* panel = fApp->OpenPanelWindow();
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Open..." }));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->OpenPanelWindow(), panel);
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ a }));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->CountWindows(), 1);
	EXPECT_STREQ(window->Title(), "Alpha");
	// The panel goes away once a choice is made, so the next Open... has to make a new one.
	EXPECT_EQ(fApp->OpenPanelWindow(), nullptr);

	// The same window asks again, but it now holds Alpha, so Beta opens in a second window.
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Open..." }));
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ b }));
	vn_test::WaitForIdle();
	ASSERT_EQ(fApp->CountWindows(), 2);
	EXPECT_STREQ(window->Title(), "Alpha");
	EXPECT_STREQ(Window(1)->Title(), "Beta");
}

TEST_F(DocTest, ClosingAsksAboutChangesAndTheLastWindowQuits)
{
	fApp->ReadyToRun();
	TestDocWindow* window = Window(0);
	window->Edit("VNDOC\nwork\n");

	vn_test::AnswerNextAlert(DocWindow::kCancelSave);
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Close" }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(),
	    (std::vector<std::string> { "Do you want to save changes to 'Untitled' before closing?" }));
	EXPECT_EQ(vn_test::Alerts()[0].buttons,
	    (std::vector<std::string> { "Don't Save", "Cancel", "Save" }));
	EXPECT_EQ(fApp->CountWindows(), 1);
	// TestDocApp::Quit() only counts, so 0 here means that the cancelled close never reached the
	// application's quit.
	EXPECT_EQ(fApp->quits, 0);

	vn_test::AnswerNextAlert(DocWindow::kDontSave);
	ASSERT_TRUE(vn_test::PressShortcut(window, 'w'));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->CountWindows(), 0);
	EXPECT_EQ(fApp->quits, 1);
}

TEST_F(DocTest, QuitAsksEveryChangedWindowAndCancelStopsIt)
{
	Hand({ MakeDoc("Alpha"), MakeDoc("Beta") });
	ASSERT_EQ(fApp->CountWindows(), 2);
	TestDocWindow* first = Window(0);
	TestDocWindow* second = Window(1);
	first->Edit("VNDOC\none\n");
	second->Edit("VNDOC\ntwo\n");
	// Either document may be in either window, so the expected texts are built from the titles
	// found. They are copied before the quit, which may change the windows.
	std::string firstTitle = first->Title();
	std::string secondTitle = second->Title();

	// Save in the first, Cancel in the second: nothing quits, the first is saved.
	vn_test::AnswerNextAlert(DocWindow::kSave);
	vn_test::AnswerNextAlert(DocWindow::kCancelSave);
	fApp->PostMessage(B_QUIT_REQUESTED);
	vn_test::WaitForIdle();
	ASSERT_EQ(vn_test::Alerts().size(), 2u);
	EXPECT_EQ(vn_test::Alerts()[0].text,
	    "Do you want to save changes to '" + firstTitle + "' before closing?");
	EXPECT_EQ(vn_test::Alerts()[1].text,
	    "Do you want to save changes to '" + secondTitle + "' before closing?");
	EXPECT_EQ(fApp->quits, 0);
	EXPECT_EQ(fApp->CountWindows(), 2);
	EXPECT_FALSE(first->IsDirty());
	EXPECT_TRUE(second->IsDirty());
	// The title is also the file's name in the test folder. The save made before the Cancel is
	// kept, not undone.
	EXPECT_EQ(VarnookTest::ReadFile(VarnookTest::TestDir() + "/" + firstTitle), "VNDOC\none\n");

	// Asked again, the clean window is not asked; Don't Save lets the quit go on.
	vn_test::ClearAlerts();
	vn_test::AnswerNextAlert(DocWindow::kDontSave);
	fApp->PostMessage(B_QUIT_REQUESTED);
	vn_test::WaitForIdle();
	EXPECT_EQ(vn_test::Alerts().size(), 1u);
	EXPECT_EQ(fApp->quits, 1);
	EXPECT_EQ(fApp->CountWindows(), 0);
}

TEST_F(DocTest, FileAlreadyOpenSkipsTheAskingWindow)
{
	std::string a = MakeDoc("Alpha");
	Hand({ a });
	DocWindow* window = Window(0);
	BPath path(a.c_str());
	// The index names the window that asks. With its own index the window is passed over and
	// nothing is found; with an index that no window has, the same path finds it.
	EXPECT_EQ(fApp->FileAlreadyOpen(path, window->Index()), nullptr);
	EXPECT_EQ(fApp->FileAlreadyOpen(path, window->Index() + 100), window);
	EXPECT_EQ(fApp->WindowAt(window->Index()), window);
	EXPECT_EQ(fApp->WindowAt(window->Index() + 100), nullptr);
}
