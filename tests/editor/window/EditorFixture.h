#pragma once

// A project window in a real application for the editor's tests. The
// application records its quits instead of ending the test's loop; the
// helpers drive the window through the test hooks as a person would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Message.h>
#include <TestHooks.h>
#include <Window.h>

#include "InstallDevApp.h"
#include "InstallDevWin.h"
#include "TestEnvironment.h"

class TestEditorApp : public InstallDevApp {
public:
	TestEditorApp() :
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

class EditorTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	/// A new project window, shown.
	InstallDevWin* NewWindow();
	/// Clicks the topic in the window's topic list.
	void ClickTopic(InstallDevWin* window, const char* topic);
	/// Types into a named edit field and leaves it with Tab.
	void TypeInto(InstallDevWin* window, const char* view, const char* text);
	/// Saves the window as editor-<name>.png (also to $VARNOOK_SCREENSHOT_DIR).
	void Screenshot(BWindow* window, const std::string& name);
	/// The window's configuration.
	BMessage Configuration(InstallDevWin* window);
	/// Writes a configuration as a document file below the test folder.
	std::string WriteDocument(const std::string& name, const BMessage& config);
	/// Loads a document into the window as the File menu would.
	status_t Load(InstallDevWin* window, const std::string& path);
	/// The texts of the alerts shown since the last call.
	std::vector<std::string> AlertTexts();

	TestEditorApp* fApp = nullptr;
};
