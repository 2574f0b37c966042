// Projects whose files lost their type (copied with cp, checked out, sent
// by scp, downloaded) open from the command line and the open panel by
// their content; files named on the command line that cannot be opened say
// so; the file panels start in the home folder, then in the folder used last.

#include "EditorFixture.h"

#include <sys/stat.h>

#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>

#include <algorithm>

#include "InstallListView.h"

namespace {

/// A project's bytes copied to a new file without any attributes, as cp does.
std::string
PlainCopy(const std::string& from, const std::string& name)
{
	return VarnookTest::WriteFile(name, VarnookTest::ReadFile(from));
}

std::string
TypeOf(const std::string& path)
{
	BNode node(path.c_str());
	char type[B_MIME_TYPE_LENGTH] = "";
	BNodeInfo(&node).GetType(type);
	return type;
}

/// Hands the program its command line, as the launch does.
void
CommandLine(BApplication* app, const std::vector<std::string>& arguments)
{
	BMessage argv(B_ARGV_RECEIVED);
	argv.AddInt32("argc", int32(arguments.size() + 1));
	argv.AddString("argv", "varnook");
	for (const std::string& argument : arguments)
		argv.AddString("argv", argument.c_str());
	app->PostMessage(&argv);
	vn_test::WaitForIdle();
}

bool
Lists(const std::vector<std::string>& entries, const std::string& name)
{
	return std::find(entries.begin(), entries.end(), name) != entries.end();
}

BMessage
Project(const char* name)
{
	BMessage config('conf');
	config.AddString("app_name", name);
	config.AddString("install_folder_name", name);
	return config;
}

} // namespace

namespace {

class UntypedTest : public EditorTest {
protected:
	/// Fills in what a project needs before it can be saved, as a person does.
	void
	MakeSaveable(InstallDevWin* window)
	{
		TypeInto(window, "appname", "Tarn");
		TypeInto(window, "version", "2.4");
		TypeInto(window, "company", "Fenwick");
		ClickTopic(window, "Options");
		TypeInto(window, "opt_install_folder_name", "Tarn");
		entry_ref ref;
		ASSERT_EQ(
		    get_ref_for_path(VarnookTest::WriteFile("payload/tarn.txt", "tarn").c_str(), &ref),
		    B_OK);
		window->Lock();
		window->InstallList()->AddFile(ref);
		window->Unlock();
		ClickTopic(window, "About");
	}
};

} // namespace

TEST_F(UntypedTest, AProjectWithoutItsTypeOpensFromTheCommandLineAndTheOpenPanel)
{
	std::string typed = WriteDocument("typed/Tarn project", Project("Tarn"));
	std::string plain = PlainCopy(typed, "plaincopy.vnprj");
	ASSERT_NE(TypeOf(plain), "text/x-vnprj");
	VarnookTest::WriteFile("notes.txt", "VNMg but no message\n");

	CommandLine(fApp, { plain });
	EXPECT_TRUE(AlertTexts().empty());
	ASSERT_EQ(fApp->CountWindows(), 1);
	InstallDevWin* window = static_cast<InstallDevWin*>(fApp->WindowAtPosition(0));
	EXPECT_STREQ(window->Title(), "plaincopy.vnprj");
	EXPECT_STREQ(Configuration(window).GetString("app_name", ""), "Tarn");

	// Saving it again gives the file its type back.
	MakeSaveable(window);
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_EQ(TypeOf(plain), "text/x-vnprj");

	// The open panel lists an untyped copy, not other files, and opens it.
	std::string second = PlainCopy(typed, "second copy");
	InstallDevWin* other = NewWindow();
	ASSERT_TRUE(vn_test::ChooseMenuItem(other, { "File", "Open..." }));
	vn_test::WaitForIdle();
	std::vector<std::string> entries = vn_test::PanelEntries();
	EXPECT_TRUE(Lists(entries, "second copy"));
	EXPECT_TRUE(Lists(entries, "plaincopy.vnprj"));
	EXPECT_TRUE(Lists(entries, "typed"));
	EXPECT_FALSE(Lists(entries, "notes.txt"));
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ second })) << vn_test::PanelRefusal();
	vn_test::WaitForIdle();
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_STREQ(other->Title(), "second copy");
	EXPECT_STREQ(Configuration(other).GetString("app_name", ""), "Tarn");
}

TEST_F(UntypedTest, FilesOnTheCommandLineThatCannotBeOpenedSaySo)
{
	std::string missing = VarnookTest::TestDir() + "/nonexistent.vnprj";
	std::string random = VarnookTest::WriteFile("random.vnprj", std::string("\x13\xf0\x07zq\x80\x01", 7));
	// Starts like a message, but its header is cut.
	std::string cut = VarnookTest::WriteFile("cut.vnprj", "VNMg\x01");
	std::string good = WriteDocument("good.vnprj", Project("Tarn"));
	for (int i = 0; i < 3; i++)
		vn_test::AnswerNextAlert(0);
	CommandLine(fApp, { missing, random, cut, good });
	EXPECT_EQ(AlertTexts(), (std::vector<std::string> { "'nonexistent.vnprj' could not be opened.",
	                            "'random.vnprj' could not be opened.",
	                            "'cut.vnprj' could not be opened." }));
	ASSERT_EQ(fApp->CountWindows(), 1);
	EXPECT_STREQ(fApp->WindowAtPosition(0)->Title(), "good.vnprj");

	// Nothing to open at all: one empty window, and the message.
	TearDown();
	SetUp();
	vn_test::AnswerNextAlert(0);
	CommandLine(fApp, { missing });
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { "'nonexistent.vnprj' could not be opened." });
	EXPECT_EQ(fApp->CountWindows(), 1);
}

TEST_F(UntypedTest, FilePanelsStartInTheHomeFolderThenInTheFolderUsedLast)
{
	mkdir((VarnookTest::HomeDir() + "/In home").c_str(), 0755);
	mkdir((VarnookTest::TestDir() + "/saved").c_str(), 0755);
	mkdir((VarnookTest::TestDir() + "/saved/Beside").c_str(), 0755);
	InstallDevWin* window = NewWindow();
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Open..." }));
	vn_test::WaitForIdle();
	EXPECT_TRUE(Lists(vn_test::PanelEntries(), "In home"));
	ASSERT_TRUE(vn_test::CancelPanel());
	vn_test::WaitForIdle();

	TearDown();
	SetUp();
	window = NewWindow();
	MakeSaveable(window);
	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	vn_test::WaitForIdle();
	EXPECT_TRUE(Lists(vn_test::PanelEntries(), "In home"));
	ASSERT_TRUE(vn_test::ChooseInSavePanel(VarnookTest::TestDir() + "/saved", "Tarn"));
	vn_test::WaitForIdle();
	EXPECT_TRUE(AlertTexts().empty());

	InstallDevWin* next = NewWindow();
	MakeSaveable(next);
	ASSERT_TRUE(vn_test::PressShortcut(next, 's'));
	vn_test::WaitForIdle();
	EXPECT_TRUE(Lists(vn_test::PanelEntries(), "Beside"));
	ASSERT_TRUE(vn_test::CancelPanel());
	vn_test::WaitForIdle();
}
