#pragma once

// A fixture for the install list and its windows: an application, a host
// window in the project window's size that records the commands it is sent
// and holds the Installation pane, files with unusual names, and
// screenshots that also go to $VARNOOK_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <DataIO.h>
#include <Entry.h>
#include <Message.h>
#include <TestHooks.h>
#include <Window.h>

#include "InstallInstallationPane.h"
#include "InstallListView.h"
#include "TestEnvironment.h"

class HostWindow : public BWindow {
public:
	HostWindow() :
	    BWindow(BRect(100, 100, 680, 365), "Host", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
	        B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		BView* view = new BView(Bounds(), "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(view);
		pane = new InstallInstallationPane(BRect(110, 10, 570, 255));
		view->AddChild(pane);
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
		if (message->what == InstallInstallationPane::kItemSelected)
			pane->ItemSelected();
		else if (message->what == InstallInstallationPane::kAddFiles)
			pane->AddFile();
		else if (message->what == InstallInstallationPane::kFilesChosen)
			pane->AddedFiles(message);
		BWindow::MessageReceived(message);
	}
	int32
	Count(uint32 what) const
	{
		int32 n = 0;
		for (uint32 w : received)
			n += w == what ? 1 : 0;
		return n;
	}
	InstallInstallationPane* pane;
	std::vector<uint32> received;
};

class InstallListTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new BApplication("application/x-vnd.Varnook-installlist-test");
		if (vn_test::RegisteredHooks().clearAlerts)
			vn_test::RegisteredHooks().clearAlerts();
		fHost = new HostWindow();
		fHost->Show();
		fList = fHost->pane->InstallList();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	void
	TearDown() override
	{
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}

	/// A file below the test folder (parents made), with contents.
	std::string
	File(const std::string& relative, const std::string& contents = "data")
	{
		return VarnookTest::WriteFile(relative, contents);
	}
	std::string
	Folder(const std::string& relative)
	{
		std::string path = VarnookTest::TestDir() + "/" + relative;
		std::string partial;
		for (size_t i = 0; i <= path.size(); i++) {
			if (i == path.size() || path[i] == '/') {
				partial = path.substr(0, i);
				if (!partial.empty())
					mkdir(partial.c_str(), 0755);
			}
		}
		return path;
	}
	/// A copy of an ELF program (an application row).
	std::string
	Program(const std::string& relative)
	{
		std::string bytes = VarnookTest::ReadFile("/bin/true");
		std::string path = File(relative, bytes);
		chmod(path.c_str(), 0755);
		return path;
	}

	bool
	Add(const std::string& path)
	{
		BEntry entry(path.c_str());
		fHost->Lock();
		bool added = fList->AddFile(entry);
		fHost->Unlock();
		return added;
	}

	void
	Screenshot(BWindow* window, const std::string& name)
	{
		std::vector<std::string> paths { VarnookTest::TestDir() + "/" + name + ".png" };
		if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
			paths.push_back(std::string(dir) + "/" + name + ".png");
		for (const std::string& path : paths)
			EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
	}

	BApplication* fApp = nullptr;
	HostWindow* fHost = nullptr;
	InstallListView* fList = nullptr;
};
