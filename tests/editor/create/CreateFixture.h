#pragma once

// Create Installer through a real project window: a project filled and saved
// as a person does it, the command chosen from the File menu, the installer
// checked from outside with varnook-res and unzip. The desktop's "open" is
// recorded by a stand-in launcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <TestHooks.h>

#include "InstallDevApp.h"
#include "InstallDevWin.h"
#include "TestEnvironment.h"

class CreateTestApp : public InstallDevApp {
public:
	CreateTestApp() :
	    InstallDevApp(false)
	{
	}
	void
	Quit() override
	{
		quits++;
	}
	int quits = 0;
};

class CreateTest : public testing::Test {
protected:
	static constexpr const char* kToolPath = "/nonexistent-first:/usr/bin:/bin";

	void SetUp() override;
	void TearDown() override;

	InstallDevWin* NewWindow();
	/// A saved project "Tool" in folder project/ with the files (relative
	/// to the test folder), all in the first group.
	InstallDevWin* SavedProject(const std::vector<std::string>& files,
	    const std::string& document = "Tool Project", const std::string& name = "Tool");
	/// Types text into a named field and leaves it with Tab.
	void Type(InstallDevWin* window, const char* view, const std::string& text);
	/// Types the name of the folder the installer creates (Options).
	void TypeCreatedFolder(InstallDevWin* window, const std::string& name);
	/// Adds files to the window's list by dropping them on it.
	void DropFiles(InstallDevWin* window, const std::vector<std::string>& paths);
	/// Saves with File > Save As... into project/ under name.
	void SaveAs(InstallDevWin* window, const std::string& name);
	/// File > Create Installer.
	void ChooseCreate(InstallDevWin* window);
	/// Waits until the window's build ended (its progress window hidden).
	bool WaitForBuild(InstallDevWin* window);
	/// The texts of the alerts shown since the last call.
	std::vector<std::string> AlertTexts();
	/// What the desktop was asked to open, one line each.
	std::vector<std::string> Opened();
	void Screenshot(BWindow* window, const std::string& name);
	static std::string Resource(const std::string& file, const std::string& type, int id);
	static std::string Path(const std::string& relative);

	CreateTestApp* fApp = nullptr;
};
