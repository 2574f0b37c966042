/*
 * Drives a project window by simulated typing, drops and menu choices, then reads back what came
 * of it from alert records and files. SetUp prepares the environment and the launcher script
 * before the application exists. SavedProject runs the helpers in the order a build needs: fill
 * the fields, drop the files, assign the group, save last. ChooseCreate only starts a build, so
 * WaitForBuild has to come before the output is read. AlertTexts empties the alert record at each
 * call, while Opened returns the launcher's whole log again.
 */
#include "CreateFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <Entry.h>

#include "CreateInstallerCommand.h"
#include "CreateStatusWin.h"
#include "InstallListItem.h"
#include "InstallListView.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

void
CreateTest::SetUp()
{
	setenv("PATH", kToolPath, 1);
	// Each call appends one line such as "open /path/project", which Opened() reads back.
	std::string launcher = WriteFile("launcher",
	    "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" >> \"" + TestDir() + "/opened.txt\"\n");
	chmod(launcher.c_str(), 0755);
	setenv("VARNOOK_DESKTOP_LAUNCHER", launcher.c_str(), 1);
	fs::create_directories(Path("project"));
	fApp = new CreateTestApp();
	vn_test::ClearAlerts();
}

void
CreateTest::TearDown()
{
	// The builder path is static and outlives the fixture, so it is reset here even when a test
	// stopped halfway.
	CreateInstallerCommand::SetBuilderPath(nullptr);
	for (BWindow* w : vn_test::Windows()) {
		// Quit() must be called with the window locked; it also deletes the window.
		if (w->Lock())
			w->Quit();
	}
	vn_test::WaitForIdle(1000000);
	delete fApp;
}

std::string
CreateTest::Path(const std::string& relative)
{
	return TestDir() + "/" + relative;
}

InstallDevWin*
CreateTest::NewWindow()
{
	InstallDevWin* window = static_cast<InstallDevWin*>(fApp->NewWindow(true));
	vn_test::WaitForIdle();
	return window;
}

void
CreateTest::TypeCreatedFolder(InstallDevWin* window, const std::string& name)
{
	window->Lock();
	window->ChangeTopic("Options");
	window->Unlock();
	vn_test::WaitForIdle();
	Type(window, "opt_install_folder_name", name);
}

void
CreateTest::Type(InstallDevWin* window, const char* view, const std::string& text)
{
	EXPECT_TRUE(vn_test::TypeText(window, text.c_str(), view)) << view;
	vn_test::WaitForIdle();
	EXPECT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, 0, view)) << view;
	vn_test::WaitForIdle();
}

void
CreateTest::DropFiles(InstallDevWin* window, const std::vector<std::string>& paths)
{
	window->Lock();
	window->ChangeTopic("Installation");
	window->Unlock();
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::DropFiles(window, "InstallListView", BPoint(100, 10), paths));
	vn_test::WaitForIdle();
}

void
CreateTest::SaveAs(InstallDevWin* window, const std::string& name)
{
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Save As..." }));
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::ChooseInSavePanel(Path("project"), name));
	// Being clean as well as having a document shows that the save has finished.
	ASSERT_TRUE(
	    vn_test::WaitUntil([window] { return window->HasDocument() && !window->IsDirty(); }));
}

InstallDevWin*
CreateTest::SavedProject(
    const std::vector<std::string>& files, const std::string& document, const std::string& name)
{
	InstallDevWin* window = NewWindow();
	Type(window, "appname", name);
	Type(window, "version", "1.0");
	TypeCreatedFolder(window, name);
	vn_test::WaitForIdle();
	std::vector<std::string> paths;
	for (const std::string& file : files)
		paths.push_back(Path(file));
	DropFiles(window, paths);
	window->Lock();
	InstallListView* list = window->InstallList();
	// The command refuses a project whose first group has no file, so each entry joins "Typical".
	for (int32 i = 0; i < list->CountFileItems(); i++)
		list->FileItemAt(i)->AddGroup("Typical");
	window->Unlock();
	SaveAs(window, document);
	return window;
}

void
CreateTest::ChooseCreate(InstallDevWin* window)
{
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Create Installer" }));
	vn_test::WaitForIdle();
}

bool
CreateTest::WaitForBuild(InstallDevWin* window)
{
	CreateInstallerCommand* command = window->InstallerCommand();
	return vn_test::WaitUntil(
	    [command] {
		    // A missing status window counts as hidden, so a refused command does not make this
		    // wait until the timeout.
		    return !command->Building() && !CreateInstallThread::BuildRunning()
		        && (command->StatusWindow() == nullptr || command->StatusWindow()->IsHidden());
	    },
	    120000000);
}

std::vector<std::string>
CreateTest::AlertTexts()
{
	std::vector<std::string> texts;
	for (const vn_test::AlertRecord& alert : vn_test::Alerts())
		texts.push_back(alert.text);
	// Cleared after copying, so the next call returns later alerts only.
	vn_test::ClearAlerts();
	return texts;
}

std::vector<std::string>
CreateTest::Opened()
{
	std::vector<std::string> lines;
	std::istringstream in(ReadFile(Path("opened.txt")));
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

void
CreateTest::Screenshot(BWindow* window, const std::string& name)
{
	std::vector<std::string> paths { TestDir() + "/create-" + name + ".png" };
	if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
		paths.push_back(std::string(dir) + "/create-" + name + ".png");
	for (const std::string& path : paths)
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
}

std::string
CreateTest::Resource(const std::string& file, const std::string& type, int id)
{
	std::string out = Path("extracted-" + type + "-" + std::to_string(id));
	// The output name holds the type and id but not the source file. Without the removal, a failed
	// extraction could leave the bytes of another file's resource behind.
	fs::remove(out);
	if (RunProgram({ BinDir() + "/varnook-res", "extract", file, type, std::to_string(id), out })
	    != 0)
		return std::string();
	return ReadFile(out);
}
