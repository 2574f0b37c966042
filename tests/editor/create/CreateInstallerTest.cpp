// Create Installer from the File menu of a real project window, end to end,
// and every refusal of the command with its exact text.

#include "CreateFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include <FindDirectory.h>
#include <Path.h>
#include <StatusBar.h>

#include "../../foundation/zip/ZipMembers.h"
#include "CreateInstallerCommand.h"
#include "CreateStatusWin.h"
#include "InsertApplications.h"
#include "InstallAboutPane.h"
#include "InstallLicensePane.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "LibAppResource.h"
#include "LibEditEntry.h"
#include "MetaListItem.h"
#include "TypesWindow.h"
#include "WavWriter.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// The last argument of find_directory() creates the folder if it is missing, so a sound can be
// copied into it straight away.
std::string
SoundsFolder()
{
	BPath sounds;
	EXPECT_EQ(find_directory(B_COMMON_SOUNDS_DIRECTORY, &sounds, true), B_OK);
	return sounds.Path();
}

// A 150 x 200 BMP picture.
std::string
MakeBmp(int width, int height)
{
	std::string out;
	// BMP numbers are little-endian: 54 is written as the bytes 36 00 00 00 in hexadecimal.
	auto u32 = [&out](uint32_t v) {
		for (int i = 0; i < 4; i++)
			out.push_back(char((v >> (8 * i)) & 0xff));
	};
	auto u16 = [&out](uint16_t v) {
		out.push_back(char(v & 0xff));
		out.push_back(char(v >> 8));
	};
	uint32_t row = uint32_t(width) * 3;
	// BMP rows are padded to a multiple of 4 bytes. A width of 150 needs 450 bytes and takes 452.
	row = (row + 3) & ~3u;
	out += "BM";
	// The pixels follow a file header of 14 bytes and an info header of 40, hence the 54. A
	// picture of 150 x 200 comes to 54 + 452 * 200 = 90454 bytes.
	u32(54 + row * height);
	u32(0);
	u32(54);
	u32(40);
	u32(width);
	u32(height);
	u16(1);
	u16(24);
	u32(0);
	u32(row * height);
	u32(2835);
	u32(2835);
	u32(0);
	u32(0);
	for (int y = 0; y < height; y++) {
		// Runs over the padding as well, so the data is as long as the header says.
		for (uint32_t x = 0; x < row; x++)
			out.push_back(char((x * 7 + y) & 0xff));
	}
	return out;
}

std::string
UnzipTest(const std::string& archive)
{
	std::string path = TestDir() + "/check.zip";
	fs::remove(path);
	WriteFile("check.zip", archive);
	std::string output;
	// With -t unzip checks the members without extracting them. Its output is returned on failure
	// so that the failed comparison shows the reason.
	int status = RunProgram({ "/usr/bin/unzip", "-tq", path }, &output);
	return status == 0 ? "ok" : output;
}

} // namespace

// Goes the whole way from typed fields to the finished file. The order matters: the sound is in
// place before the window opens, the project is saved after the last change, and the slow zip
// enters PATH only just before the build.
TEST_F(CreateTest, AFilledProjectBecomesAnInstaller)
{
	// Files and folders with hostile names, a sound, a picture.
	WriteFile("dev/it's \"quoted\" $PATH.txt", std::string(5000, 'q'));
	// A leading dash can be taken for an option by a command line tool, and a newline splits the
	// name in any list kept by lines.
	WriteFile("dev/-leading dash", "dash");
	WriteFile("dev/new\nline", "newline");
	WriteFile("dev/Ünïcode Földer/inner/deep.txt", "deep");
	WriteFile("dev/Ünïcode Földer/top.txt", "top");
	std::string wav = MediaTest::MakeWav(22050, 1, 4000);
	WriteFile("Chime.wav", wav);
	fs::copy_file(Path("Chime.wav"), SoundsFolder() + "/Chime.wav");
	std::string picture = WriteFile("picture.bmp", MakeBmp(150, 200));
	// A zip slow enough to see the progress window at work.
	std::string fake = WriteFile("fake/zip", "#!/bin/sh\nsleep 0.3\nexec /usr/bin/zip \"$@\"\n");
	// The script needs the execute bit to be found through PATH. It hands its arguments on as
	// "$@", so the odd names reach the real zip unaltered.
	chmod(fake.c_str(), 0755);

	InstallDevWin* window = NewWindow();
	fApp->Pulse();
	vn_test::WaitForIdle();
	Type(window, "appname", "Tool");
	Type(window, "version", "2.1");
	Type(window, "release_date", "2026-12-21");
	Type(window, "company", "Quendel & Co");
	Type(window, "support_email", "help@example.com");
	ASSERT_TRUE(vn_test::DropFiles(window, "InstallImage", BPoint(50, 50), { picture }));
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::ChooseInMenuField(window, "menu", { "Chime.wav" }));
	vn_test::WaitForIdle();
	window->Lock();
	ASSERT_STREQ(window->AboutPane()->Sound(), "Chime.wav");
	window->Unlock();

	TypeCreatedFolder(window, "Tool");
	window->Lock();
	window->ChangeTopic("License");
	window->Unlock();
	vn_test::WaitForIdle();
	// The placeholders are typed as they are; the text stored in the installer is checked further
	// down with the field values filled in.
	ASSERT_TRUE(vn_test::TypeText(window,
	    "<<APPLICATION>> <<VERSION>> of <<RELEASE_DATE>> by <<COMPANY>> (<<SUPPORT_EMAIL>>)",
	    "license_text"));
	vn_test::WaitForIdle();

	// The order of this list fixes the indexes used from here on: entry 3 is the folder, and the
	// archive of entry i is resource 2100 + i.
	std::vector<std::string> files = { Path("dev/it's \"quoted\" $PATH.txt"),
		Path("dev/-leading dash"), Path("dev/new\nline"), Path("dev/Ünïcode Földer") };
	DropFiles(window, files);
	window->Lock();
	InstallListView* list = window->InstallList();
	ASSERT_EQ(list->CountFileItems(), 4);
	// Three groups: every file is Typical, some are Extras or Docs too.
	window->Groups().Add("Extras");
	window->Groups().Add("Docs");
	for (int32 i = 0; i < 4; i++)
		list->FileItemAt(i)->AddGroup("Typical");
	list->FileItemAt(1)->AddGroup("Extras");
	list->FileItemAt(3)->AddGroup("Extras");
	list->FileItemAt(2)->AddGroup("Docs");
	window->Unlock();
	// A custom destination, as the destination dialog asks for it, used by two files.
	BMessage request(CustomFolders::kAddRequest);
	request.AddBool("add", true);
	request.AddString("name", "Tool Data");
	request.AddString("orig_name", "");
	request.AddInt32("parent", B_USER_DIRECTORY);
	request.AddString("sub", "tool data");
	request.AddBool("replace", true);
	request.AddBool("special", false);
	// The custom folder has to exist before the files below refer to it by name, hence the wait
	// after posting.
	window->PostMessage(&request);
	vn_test::WaitForIdle();
	window->Lock();
	// A file keeps its target under "destination", the dropped folder under "link"; the check of
	// the stored instructions makes the same distinction.
	list->FindItemUnder(list->FileItemAt(0), "destination")->SetValue("Tool Data");
	list->FindItemUnder(list->FileItemAt(3), "link")->SetValue("Tool Data");
	// The items were changed directly and not through the interface, so the window is marked as
	// changed by hand.
	window->Dirty(true);
	window->Unlock();
	SaveAs(window, "Tool Project");
	EXPECT_TRUE(AlertTexts().empty());

	setenv("PATH", ("/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin").c_str(), 1);
	ChooseCreate(window);
	CreateStatusWin* status = window->InstallerCommand()->StatusWindow();
	ASSERT_NE(status, nullptr);
	// Waits until the bar is past the middle but the build is still at work, so both the window
	// and its picture show real progress. The bar belongs to the status window's thread and is
	// read under that window's lock.
	ASSERT_TRUE(vn_test::WaitUntil([status] {
		status->Lock();
		bool far = status->Bar()->CurrentValue() >= 4;
		status->Unlock();
		return far;
	}));
	EXPECT_FALSE(status->IsHidden());
	status->Lock();
	// There are 7 steps for 4 dropped entries, so the bar counts more than the files.
	EXPECT_EQ(status->Bar()->MaxValue(), 7);
	status->Unlock();
	Screenshot(status, "progress");
	Screenshot(window, "window-during-build");
	ASSERT_TRUE(WaitForBuild(window));
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_TRUE(status->IsHidden());
	EXPECT_EQ(Opened(), std::vector<std::string> { "open " + Path("project") });

	// The installer next to the document, checked from outside.
	std::string output = Path("project/Tool Installer");
	std::string ran;
	// If the installer is missing, the listing of the project folder is printed with the failure.
	ASSERT_TRUE(fs::exists(output))
	    << RunProgram({ "/bin/ls", "-la", Path("project") }, &ran) << ran;
	// The installer is a program itself; with --contents it prints what it carries and exits with
	// 0.
	ASSERT_EQ(RunProgram({ output, "--contents" }, &ran), 0) << ran;
	EXPECT_NE(ran.find("Ostrel: the installer runtime"), std::string::npos) << ran;
	EXPECT_NE(ran.find("4 file archives."), std::string::npos) << ran;
	// No builder path is set in this test, and the payload is compared with the one carried by
	// this test program: the runtime has to be copied without a change.
	std::string self = BinDir() + "/test_editor_create";
	EXPECT_EQ(Resource(output, "RAWT", 2001), Resource(self, "RAWT", 2001));

	std::string flat = Resource(output, "CSTR", 2002);
	BMessage stored;
	// The configuration is a flattened BMessage kept as a resource. An empty string from a failed
	// extraction does not unflatten, so the test stops here in that case.
	ASSERT_EQ(stored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	EXPECT_STREQ(stored.GetString("license", ""),
	    "Tool 2.1 of 2026-12-21 by Quendel & Co (help@example.com)");
	EXPECT_STREQ(stored.GetString("audio_file", ""), "Chime.wav");
	BMessage audio;
	EXPECT_EQ(stored.FindMessage("audio_data", &audio), B_OK);
	std::string size = Resource(self, "ULNG", 2003);
	ASSERT_EQ(size.size(), 4u);
	// The size is put together from 4 bytes, lowest first: 10 27 00 00 in hexadecimal gives 10000.
	// The cast to uint8 comes first because a plain char may be negative and would set the upper
	// bits.
	EXPECT_EQ(uint32(stored.GetInt32("VNK:deinstaller_size", -1)),
	    uint32(uint8(size[0])) | uint32(uint8(size[1])) << 8 | uint32(uint8(size[2])) << 16
	        | uint32(uint8(size[3])) << 24);
	BMessage image;
	EXPECT_EQ(stored.FindMessage("about_image", &image), B_OK);
	EXPECT_FALSE(image.IsEmpty());
	BMessage groups;
	ASSERT_EQ(stored.FindMessage("groups", &groups), B_OK);
	// Preset to empty strings so that the comparisons below have valid pointers even if a lookup
	// fails.
	const char* second = "";
	const char* third = "";
	EXPECT_EQ(groups.FindString("group_name", 1, &second), B_OK);
	EXPECT_EQ(groups.FindString("group_name", 2, &third), B_OK);
	EXPECT_STREQ(second, "Extras");
	EXPECT_STREQ(third, "Docs");

	BMessage folders;
	ASSERT_EQ(stored.FindMessage("custom_folder", &folders), B_OK);
	BMessage folder;
	// Index 1 because the folder added by the request is the second entry.
	ASSERT_EQ(folders.FindMessage("custom_folder", 1, &folder), B_OK);
	EXPECT_STREQ(folder.GetString("custom_folder_name", ""), "Tool Data");
	EXPECT_STREQ(folder.GetString("custom_sub_dir", ""), "tool data");

	BMessage instructions;
	ASSERT_EQ(stored.FindMessage("install_instructions", &instructions), B_OK);
	for (int32 i = 0; i < 4; i++) {
		BMessage file;
		ASSERT_EQ(instructions.FindMessage("install_file", i, &file), B_OK);
		std::string path = file.GetString("file_name", "");
		std::string leaf = fs::path(path).filename().string();
		SCOPED_TRACE(leaf);
		std::string archive = Resource(output, "RAWT", 2100 + i);
		EXPECT_EQ(UnzipTest(archive), "ok");
		std::vector<std::string> members = ZipMembers::MemberNames(archive);
		ASSERT_FALSE(members.empty());
		// For the folder the first member is longer than its name, as in "name/", so only the
		// beginning is compared.
		EXPECT_EQ(members[0].substr(0, leaf.size()), leaf);
		BMessage meta;
		ASSERT_EQ(file.FindMessage("install_meta", &meta), B_OK);
		// Entries 0 and 3 were pointed at "Tool Data" above. Entries 1 and 2 were left alone and
		// keep "User Selected".
		EXPECT_STREQ(meta.GetString(i == 3 ? "link" : "destination", ""),
		    i == 0 || i == 3 ? "Tool Data" : (i == 1 || i == 2 ? "User Selected" : ""));
	}

	// The project document holds none of the installer's own fields.
	BMessage document;
	std::string saved = ReadFile(Path("project/Tool Project"));
	ASSERT_EQ(document.Unflatten(saved.data(), ssize_t(saved.size())), B_OK);
	// The sound data and the uninstaller's size go into the installer's configuration alone;
	// building must not write them back to the document.
	EXPECT_FALSE(document.HasMessage("audio_data"));
	EXPECT_FALSE(document.HasInt32("VNK:deinstaller_size"));
}

namespace {

// A builder program that carries only the given payload programs.
std::string
Builder(const std::string& name, const std::vector<std::string>& programs)
{
	std::string path = TestDir() + "/" + name;
	// Another program serves as the host, and the payload programs are then added to the copy. A
	// builder made this way lacks whatever is not in the list.
	fs::copy_file(BinDir() + "/mimeset", path);
	chmod(path.c_str(), 0755);
	for (const std::string& program : programs) {
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path((BinDir() + "/" + program).c_str(), &ref), B_OK);
		LibString report;
		EXPECT_TRUE(InsertApplications::Add(ref, report, path.c_str())) << (const char*)report;
	}
	return path;
}

std::vector<std::string>
ProjectFolder()
{
	std::vector<std::string> names;
	for (const auto& entry : fs::directory_iterator(TestDir() + "/project"))
		names.push_back(entry.path().filename().string());
	// The order of a directory_iterator is unspecified, so the names are sorted before two
	// listings are compared.
	std::sort(names.begin(), names.end());
	return names;
}

} // namespace

// Each refusal is one alert with its text; nothing is built or changed.
TEST_F(CreateTest, EveryRefusalSaysWhyAndChangesNothing)
{
	WriteFile("dev/a.txt", "a");
	WriteFile("dev/b.txt", "b");
	InstallDevWin* window = SavedProject({ "dev/a.txt", "dev/b.txt" });
	// Taken after the save, so it lists the document; the folder has to look the same after each
	// refusal.
	const std::vector<std::string> saved = ProjectFolder();
	// Each builder lacks one half of the payload: Ostrel is the runtime and Delvane the
	// uninstaller.
	std::string noRuntime = Builder("no-runtime", { "Delvane" });
	std::string noUninstaller = Builder("no-uninstaller", { "Ostrel" });

	// Each case breaks one condition in prepare and restores it in undo, so the cases do not
	// affect each other. The alerts are listed in the order they are shown.
	struct Case {
		const char* name;
		std::function<void()> prepare;
		std::vector<std::string> alerts;
		std::function<void()> undo;
	};
	// Returns a function, so the same helper serves as prepare and as undo. It keeps only the
	// pointer to the name, which has to outlive the table; string literals do.
	auto setName = [window](const char* name) {
		return [window, name] {
			window->Lock();
			window->ChangeTopic("About");
			window->AboutPane()->AppNameEntry()->SetText(name);
			// Without this the new name would count as an unsaved change, and that refusal could
			// appear in place of the one under test.
			window->Dirty(false);
			window->Unlock();
		};
	};
	const std::vector<Case> cases = {
		{ "zip missing", [] { setenv("PATH", "/nonexistent-first:/nothing/here", 1); },
		    { CreateInstallerCommand::kZipMissing }, [] { setenv("PATH", kToolPath, 1); } },
		{ "no runtime", [&] { CreateInstallerCommand::SetBuilderPath(noRuntime.c_str()); },
		    { CreateInstallerCommand::kRuntimeMissing },
		    [] { CreateInstallerCommand::SetBuilderPath(nullptr); } },
		{ "no uninstaller", [&] { CreateInstallerCommand::SetBuilderPath(noUninstaller.c_str()); },
		    { CreateInstallerCommand::kUninstallerMissing },
		    [] { CreateInstallerCommand::SetBuilderPath(nullptr); } },
		{ "a name with a slash", setName("Tools/Extra"),
		    { "The installer cannot be named after the application name 'Tools/Extra'. The "
		      "installer is created in the project's folder, so the name must not contain '/' "
		      "and must not be '.' or '..'." },
		    setName("Tool") },
		{ "the name ..", setName(".."),
		    { "The installer cannot be named after the application name '..'. The installer is "
		      "created in the project's folder, so the name must not contain '/' and must not "
		      "be '.' or '..'." },
		    setName("Tool") },
		{ "unsaved changes",
		    [window] {
		        window->Lock();
		        window->Dirty(true);
		        window->Unlock();
		    },
		    { CreateInstallerCommand::kUnsaved },
		    [window] {
		        window->Lock();
		        window->Dirty(false);
		        window->Unlock();
		    } },
		{ "the first group has no file",
		    [window] {
		        window->Lock();
		        // "Extras" is added first so that a group is left once the original first one is
		        // removed. It then moves to the front with no file in it.
		        window->Groups().Add("Extras");
		        window->Groups().First();
		        window->Groups().RemoveContext(window->Groups().First()->Uid());
		        window->Unlock();
		    },
		    { "The first group needs to have at least one file selected. The first group is the "
		      "default group to be selected in the installer. Please select a file for the first "
		      "group or re-order the groups." },
		    [window] {
		        window->Lock();
		        window->Groups().SetDefault();
		        window->Unlock();
		    } },
		{ "no group",
		    [window] {
		        window->Lock();
		        window->Groups().Clear();
		        window->Unlock();
		    },
		    { "At least one group needs to be defined. Please do so before creating installer." },
		    [window] {
		        window->Lock();
		        window->Groups().SetDefault();
		        // The groups window runs its own thread and needs its own lock, taken here while
		        // the project window is held.
		        if (window->GroupsWindow() != nullptr && window->GroupsWindow()->Lock()) {
			        window->GroupsWindow()->Hide();
			        window->GroupsWindow()->Unlock();
		        }
		        window->Unlock();
		    } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		c.prepare();
		// Drops alerts left over from the previous case.
		AlertTexts();
		// The answers are queued before the command runs, because an alert waits for its button.
		// Button 0 is the first one.
		for (size_t i = 0; i < c.alerts.size(); i++)
			vn_test::AnswerNextAlert(0);
		ChooseCreate(window);
		EXPECT_EQ(AlertTexts(), c.alerts);
		EXPECT_FALSE(CreateInstallThread::BuildRunning());
		EXPECT_EQ(ProjectFolder(), saved);
		c.undo();
	}
	// The groups window came up for the group errors.
	ASSERT_NE(window->GroupsWindow(), nullptr);

	// No application name: the About topic with the name field focused, no alert.
	window->Lock();
	// Starts from another topic, so that the switch to "About" can be seen.
	window->ChangeTopic("Options");
	window->AboutPane()->AppNameEntry()->SetText("");
	window->Dirty(false);
	window->Unlock();
	ChooseCreate(window);
	// The empty name is handled by moving the focus, so no answer is queued.
	EXPECT_EQ(AlertTexts(), std::vector<std::string> {});
	EXPECT_STREQ(window->CurrentTopic(), "About");
	EXPECT_TRUE(window->AboutPane()->AppNameEntry()->IsFocus());
	setName("Tool")();

	// A file that went missing: the list asks, and nothing is built.
	fs::remove(Path("dev/b.txt"));
	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	std::vector<std::string> texts = AlertTexts();
	ASSERT_EQ(texts.size(), 1u);
	// rfind() with position 0 tests for a beginning; the rest of the text is left open.
	EXPECT_EQ(texts[0].rfind(InstallListView::kMissingFilesText, 0), 0u) << texts[0];
	EXPECT_EQ(ProjectFolder(), saved);
	// Nothing clears the launcher's log during a test, so this covers all the refusals above.
	EXPECT_TRUE(Opened().empty());
}

TEST_F(CreateTest, NeverSavedAndTheProjectItselfAreRefused)
{
	// The typed name leaves this window changed as well as never saved; the message about the
	// missing document is the one that has to win.
	InstallDevWin* fresh = NewWindow();
	Type(fresh, "appname", "Tool");
	vn_test::AnswerNextAlert(0);
	ChooseCreate(fresh);
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { CreateInstallerCommand::kNotSaved });

	// A document named like the installer is never replaced by it.
	WriteFile("dev/a.txt", "a");
	// With the application name "Tool" the installer would also be called "Tool Installer", in the
	// same folder as this document.
	InstallDevWin* window = SavedProject({ "dev/a.txt" }, "Tool Installer");
	std::string before = ReadFile(Path("project/Tool Installer"));
	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	EXPECT_EQ(AlertTexts(),
	    std::vector<std::string> { "The installer 'Tool Installer' would replace the project "
	                               "document itself. Please change the application name or save "
	                               "the project under another name." });
	EXPECT_EQ(ReadFile(Path("project/Tool Installer")), before);
	EXPECT_FALSE(CreateInstallThread::BuildRunning());
}

TEST_F(CreateTest, AnExistingInstallerIsReplacedOnlyWhenAsked)
{
	WriteFile("dev/a.txt", "a");
	InstallDevWin* window = SavedProject({ "dev/a.txt" });
	// Written after the project was saved, with a known text, so any change to it shows.
	std::string old = WriteFile("project/Tool Installer", "the old installer");

	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	// Read directly because AlertTexts() keeps only the texts, and the title and buttons are
	// checked here too.
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(
	    alerts[0].text, "The file 'Tool Installer' already exists. Do you wish to replace it?");
	EXPECT_EQ(alerts[0].title, "");
	EXPECT_EQ(alerts[0].buttons, (std::vector<std::string> { "Cancel", "Replace" }));
	AlertTexts();
	EXPECT_EQ(ReadFile(old), "the old installer");
	EXPECT_FALSE(CreateInstallThread::BuildRunning());

	// A Trash that cannot take it: nothing is replaced.
	std::string trash = HomeDir() + "/.local/share/Trash";
	fs::create_directories(HomeDir() + "/.local/share");
	// A plain file where the Trash folder belongs keeps the folder from being created. WriteFile()
	// takes a path relative to the test folder, so that prefix and its slash are cut off.
	WriteFile(trash.substr(TestDir().size() + 1), "not a folder");
	// Two answers are queued: 1 chooses "Replace", and 0 closes the alert about the Trash that
	// follows.
	vn_test::AnswerNextAlert(1);
	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	std::vector<std::string> texts = AlertTexts();
	ASSERT_EQ(texts.size(), 2u);
	EXPECT_EQ(texts[1],
	    "The file 'Tool Installer' could not be moved to the Trash, so no installer was created.");
	EXPECT_EQ(ReadFile(old), "the old installer");
	EXPECT_FALSE(CreateInstallThread::BuildRunning());
	// With the obstacle gone, the same choice has to succeed below.
	fs::remove(trash);

	vn_test::AnswerNextAlert(1);
	ChooseCreate(window);
	ASSERT_TRUE(WaitForBuild(window));
	AlertTexts();
	// The old installer is moved and not deleted: its text is found in the Trash, while its former
	// path now runs as the new installer.
	EXPECT_EQ(
	    ReadFile(HomeDir() + "/.local/share/Trash/files/Tool Installer"), "the old installer");
	std::string ran;
	EXPECT_EQ(RunProgram({ old, "--contents" }, &ran), 0) << ran;
	EXPECT_NE(ran.find("1 file archive."), std::string::npos) << ran;
}

TEST_F(CreateTest, AFailedBuildSaysSoAndLeavesNothing)
{
	std::string file = WriteFile("dev/a.txt", "a");
	InstallDevWin* window = SavedProject({ "dev/a.txt" });
	// Stands in for a zip that starts but fails, unlike the missing zip among the refusals; here
	// the build is already under way.
	std::string fake = WriteFile("fake/zip", "#!/bin/sh\necho 'zip: no luck' >&2\nexit 15\n");
	chmod(fake.c_str(), 0755);
	setenv("PATH", ("/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin").c_str(), 1);

	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	ASSERT_TRUE(WaitForBuild(window));
	// The end of the build and the alert about it are separate events, so the alert is waited for
	// on its own.
	ASSERT_TRUE(vn_test::WaitUntil([] { return !vn_test::Alerts().empty(); }));
	EXPECT_EQ(AlertTexts(),
	    std::vector<std::string> { "The installer 'Tool Installer' could not be created. The step "
	                               "\"a.txt\" failed for '"
	        + file
	        + "': The file could not be compressed with 'zip'. The incomplete file was "
	          "removed." });
	// The partial output has to be gone, or it could be mistaken for a usable installer.
	EXPECT_FALSE(fs::exists(Path("project/Tool Installer")));
	EXPECT_TRUE(window->InstallerCommand()->StatusWindow()->IsHidden());
	EXPECT_TRUE(Opened().empty());
}

// While a build runs no other build starts, the payload stays, and closing
// the window asks whether to stop it.
TEST_F(CreateTest, ABuildRunsAloneAndClosingAsksToStopIt)
{
	std::vector<std::string> files;
	// Eight files leave steps to be done after f5, so stopping there really cuts the build short.
	for (int i = 0; i < 8; i++)
		files.push_back("dev/f" + std::to_string(i));
	for (const std::string& file : files)
		WriteFile(file, "data");
	InstallDevWin* first = SavedProject(files);
	InstallDevWin* second = SavedProject({ "dev/f0" }, "Other Project", "Other");
	// f5 is compressed only once the file "go" exists.
	std::string go = Path("go");
	// The empty loop leaves the last argument in $last, which is the file being packed. The script
	// holds back f5 until "go" exists and passes the other files straight on.
	std::string fake = WriteFile("fake/zip",
	    "#!/bin/sh\nfor last; do :; done\nif [ \"$last\" = ./f5 ]; then\n"
	    "  while [ ! -e '"
	        + go + "' ]; do sleep 0.05; done\nfi\nexec /usr/bin/zip \"$@\"\n");
	chmod(fake.c_str(), 0755);
	setenv("PATH", ("/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin").c_str(), 1);

	ChooseCreate(first);
	ASSERT_TRUE(first->InstallerCommand()->Building());
	CreateStatusWin* status = first->InstallerCommand()->StatusWindow();
	// Once the bar shows "f5" the build is held there, and the checks below cannot race with its
	// end.
	ASSERT_TRUE(vn_test::WaitUntil([status] {
		status->Lock();
		std::string text = status->Bar()->Text();
		status->Unlock();
		return text == "f5";
	}));
	// Both windows are refused with the same text: the limit is one build for the whole program,
	// not one for each window.
	for (InstallDevWin* window : { first, second }) {
		vn_test::AnswerNextAlert(0);
		ChooseCreate(window);
	}
	vn_test::AnswerNextAlert(0);
	// Dropping a payload program would change what the running build reads from, so it is refused
	// too.
	ASSERT_TRUE(vn_test::DropFiles(second, "items", BPoint(20, 20), { BinDir() + "/Ostrel" }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(),
	    (std::vector<std::string> { CreateInstallerCommand::kBuildRunning,
	        CreateInstallerCommand::kBuildRunning, CreateInstallerCommand::kPayloadBusy }));
	EXPECT_FALSE(fs::exists(Path("project/Other Installer")));

	// "Continue" keeps the window and its build.
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::ChooseMenuItem(first, { "File", "Close" }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { CreateInstallerCommand::kStopPrompt });
	// Still held at f5, so the build can only have ended here if the alert's answer stopped it.
	EXPECT_TRUE(first->InstallerCommand()->Building());

	// "Stop" ends it between two steps (the running zip is let finish),
	// removes the partial installer and closes.
	std::thread release([] {
		snooze(1000000);
		WriteFile("go", "");
	});
	vn_test::AnswerNextAlert(1);
	ASSERT_TRUE(vn_test::ChooseMenuItem(first, { "File", "Close" }));
	// WaitForBuild() would read the command of a window that is being closed, so the program-wide
	// state is polled instead.
	ASSERT_TRUE(vn_test::WaitUntil([] { return !CreateInstallThread::BuildRunning(); }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { CreateInstallerCommand::kStopPrompt });
	release.join();
	EXPECT_FALSE(fs::exists(Path("project/Tool Installer")));
	EXPECT_TRUE(Opened().empty());
	std::vector<BWindow*> windows = vn_test::Windows();
	// The pointer is only looked up in the list and not followed, as the window should be deleted
	// by now.
	EXPECT_EQ(std::find(windows.begin(), windows.end(), first), windows.end());

	// The other window builds now.
	setenv("PATH", kToolPath, 1);
	// A stopped build must not leave the program-wide limit in force, or this one would be
	// refused.
	ChooseCreate(second);
	ASSERT_TRUE(WaitForBuild(second));
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_TRUE(fs::exists(Path("project/Other Installer")));
	EXPECT_EQ(Opened(), std::vector<std::string> { "open " + Path("project") });
}

// Sizes from 2 GiB up cannot be recorded in the configuration: refused,
// never stored wrapped. The files are sparse, so they take no disk space.
TEST_F(CreateTest, FilesOf2GiBAndMoreAreRefused)
{
	WriteFile("dev/small.txt", "small");
	WriteFile("dev/big.bin", "");
	WriteFile("dev/folder/half1.bin", "");
	WriteFile("dev/folder/half2.bin", "");
	// Two halves of 2^30 bytes add up to 2147483648, one more than a signed 32-bit number can
	// hold. Neither half is too large alone, so the sum has to be checked.
	fs::resize_file(Path("dev/folder/half1.bin"), uint64_t(1) << 30);
	fs::resize_file(Path("dev/folder/half2.bin"), uint64_t(1) << 30);
	InstallDevWin* window = SavedProject({ "dev/small.txt", "dev/folder", "dev/big.bin" });

	// The folder's content adds up to 2 GiB.
	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	EXPECT_EQ(AlertTexts(),
	    std::vector<std::string> { "The installer cannot be created: '" + Path("dev/folder")
	        + "' is 2 GiB or larger, and the installer records the size of each file or folder "
	          "below 2 GiB only." });
	EXPECT_FALSE(fs::exists(Path("project/Tool Installer")));

	// A single file of exactly 2 GiB.
	fs::resize_file(Path("dev/folder/half2.bin"), 0);
	fs::resize_file(Path("dev/big.bin"), uint64_t(1) << 31);
	vn_test::AnswerNextAlert(0);
	ChooseCreate(window);
	EXPECT_EQ(AlertTexts(),
	    std::vector<std::string> { "The installer cannot be created: '" + Path("dev/big.bin")
	        + "' is 2 GiB or larger, and the installer records the size of each file or folder "
	          "below 2 GiB only." });
	EXPECT_FALSE(fs::exists(Path("project/Tool Installer")));
	EXPECT_FALSE(CreateInstallThread::BuildRunning());
}

TEST_F(CreateTest, QuittingDuringABuildAsksToStopIt)
{
	std::vector<std::string> files;
	for (int i = 0; i < 8; i++)
		files.push_back("dev/f" + std::to_string(i));
	for (const std::string& file : files)
		WriteFile(file, "data");
	InstallDevWin* window = SavedProject(files);
	// f3 is compressed only once the file "go" exists.
	std::string go = Path("go");
	// The same gate as in the closing test, here on f3: the loop leaves the last argument in
	// $last, and that file waits for "go".
	std::string fake = WriteFile("fake/zip",
	    "#!/bin/sh\nfor last; do :; done\nif [ \"$last\" = ./f3 ]; then\n"
	    "  while [ ! -e '"
	        + go + "' ]; do sleep 0.05; done\nfi\nexec /usr/bin/zip \"$@\"\n");
	chmod(fake.c_str(), 0755);
	setenv("PATH", ("/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin").c_str(), 1);
	ChooseCreate(window);
	ASSERT_TRUE(window->InstallerCommand()->Building());

	// "Continue": the program keeps running, and so does the build.
	vn_test::AnswerNextAlert(0);
	// Goes through the application's message loop, as a real request to quit does, and so reaches
	// the question about the running build.
	fApp->PostMessage(B_QUIT_REQUESTED);
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { CreateInstallerCommand::kStopPrompt });
	// CreateTestApp counts calls of Quit() and does not pass them on, so the application object
	// stays usable until TearDown.
	EXPECT_EQ(fApp->quits, 0);
	EXPECT_TRUE(window->InstallerCommand()->Building());

	// "Stop": the build ends, the partial installer goes, the program quits.
	std::thread release([] {
		snooze(500000);
		WriteFile("go", "");
	});
	vn_test::AnswerNextAlert(1);
	fApp->PostMessage(B_QUIT_REQUESTED);
	// The count rises only once the stop is through, so the build and its partial file can be
	// checked right after.
	ASSERT_TRUE(vn_test::WaitUntil([this] { return fApp->quits > 0; }));
	release.join();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { CreateInstallerCommand::kStopPrompt });
	EXPECT_FALSE(CreateInstallThread::BuildRunning());
	EXPECT_FALSE(fs::exists(Path("project/Tool Installer")));
	EXPECT_TRUE(Opened().empty());
}

TEST_F(CreateTest, VarnookBuildMakesTheWindowsInstallerWithTheSameChecks)
{
	WriteFile("dev/it's \"quoted\" $PATH.txt", "quoted");
	WriteFile("dev/Ünïcode Földer/inner/deep.txt", "deep");
	InstallDevWin* saved
	    = SavedProject({ "dev/it's \"quoted\" $PATH.txt", "dev/Ünïcode Földer" }, "Tool Project");
	std::string document = Path("project/Tool Project");
	ASSERT_TRUE(saved->Lock());
	// Closed so that the project is read from disk again; the window and the command line tool
	// then start from the same document.
	saved->Quit();
	vn_test::WaitForIdle();

	// The window that opens the document makes the installer...
	InstallDevWin* window = NewWindow();
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(document.c_str(), &ref), B_OK);
	ASSERT_EQ(window->Load(ref), B_OK);
	vn_test::WaitForIdle();
	ChooseCreate(window);
	ASSERT_TRUE(WaitForBuild(window));
	EXPECT_TRUE(AlertTexts().empty());
	std::string installer = ReadFile(Path("project/Tool Installer"));
	ASSERT_FALSE(installer.empty());

	// ... and the command line makes the same bytes, twice.
	std::string tool = BinDir() + "/varnook-build";
	std::string out;
	// The window's build has already logged one folder, so the count is compared and not expected
	// to be zero.
	size_t opened = Opened().size();
	ASSERT_EQ(RunProgram({ tool, document, "--output", Path("one") }, &out), 0) << out;
	ASSERT_EQ(RunProgram({ tool, document, "--output", Path("two") }, &out), 0) << out;
	// Compared inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on a failure.
	EXPECT_TRUE(ReadFile(Path("one")) == installer) << "the window's installer, byte for byte";
	// Equal bytes from two runs mean that nothing specific to a run, such as a clock time, gets
	// into the output.
	EXPECT_TRUE(ReadFile(Path("one")) == ReadFile(Path("two")));
	EXPECT_EQ(Opened().size(), opened) << "no folder is opened";

	// Refusals come with the window's texts, and exit status 1.
	struct Case {
		std::vector<std::string> args;
		std::string text;
	} cases[] = {
		{ { tool, document, "--output", Path("one") },
		    "The file '" + Path("one") + "' already exists; give --replace to replace it." },
		{ { tool, Path("dev/it's \"quoted\" $PATH.txt") },
		    "could not be opened." },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(RunProgram(c.args, &out), 1) << out;
		// The tool may print more around the message, so the text is searched for and not compared
		// as a whole.
		EXPECT_NE(out.find(c.text), std::string::npos) << out;
	}
	EXPECT_EQ(RunProgram({ tool, document, "--output", Path("one"), "--replace" }, &out), 0) << out;

	// The saved document still lists this file, so the tool has to notice the loss when it builds.
	fs::remove(Path("dev/it's \"quoted\" $PATH.txt"));
	EXPECT_EQ(RunProgram({ tool, document, "--output", Path("three") }, &out), 1);
	EXPECT_NE(out.find("Some files have been deleted or moved and can no longer be found:\n"
	                   + Path("dev/it's \"quoted\" $PATH.txt") + "\n"),
	    std::string::npos)
	    << out;
	// A refusal must come before the output is created, or be followed by its removal.
	EXPECT_FALSE(fs::exists(Path("three")));
}
