#pragma once

// Windows for the menu and alert tests: an application whose loop runs
// nested while a test waits, windows that record the messages they get, and
// screenshots saved under /tmp/varnook-shots.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <TestHooks.h>
#include <View.h>
#include <Window.h>

#include "TestEnvironment.h"

/// A window that records what its MessageReceived sees and its menu hooks.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, const char* title) :
	    BWindow(frame, title, B_TITLED_WINDOW, 0)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(*message);
		BWindow::MessageReceived(message);
	}
	void
	MenusBeginning() override
	{
		menusBeginning++;
	}
	void
	MenusEnded() override
	{
		menusEnded++;
	}
	bool
	QuitRequested() override
	{
		quitAsked++;
		return true;
	}
	int
	Count(uint32 what) const
	{
		int count = 0;
		for (const BMessage& m : received)
			count += m.what == what ? 1 : 0;
		return count;
	}
	const BMessage*
	Last(uint32 what) const
	{
		for (auto it = received.rbegin(); it != received.rend(); ++it) {
			if (it->what == what)
				return &*it;
		}
		return nullptr;
	}

	std::vector<BMessage> received;
	int menusBeginning = 0;
	int menusEnded = 0;
	int quitAsked = 0;
};

class PlatformMenuTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		if (be_app == nullptr)
			fApp = new BApplication("application/x-vnd.Varnook-menu-test");
	}
	void
	TearDown() override
	{
		BMenu::vn_CloseSession();
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
		fApp = nullptr;
	}

	void
	ShowAndWait(BWindow* window)
	{
		window->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	/// Saves the window as /tmp/varnook-shots/<name>.png once everything is drawn.
	void
	Shot(BWindow* window, const std::string& name)
	{
		ASSERT_TRUE(vn_test::WaitForIdle());
		ShotNow(window, name);
	}
	/// Saves the window as it is now (while a window waits in a nested loop,
	/// the program never becomes idle).
	void
	ShotNow(BWindow* window, const std::string& name)
	{
		mkdir("/tmp/varnook-shots", 0755);
		std::string path = "/tmp/varnook-shots/" + name + ".png";
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
	}

	BApplication* fApp = nullptr;
};
