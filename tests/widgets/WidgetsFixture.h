#pragma once

// A fixture for the widget kit: an application that records what it is sent
// (tips), a window that records every message its views post, windows shown
// offscreen, and screenshots that also go to $VARNOOK_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <TestHooks.h>
#include <Window.h>

#include "TestEnvironment.h"

class WidgetsApp : public BApplication {
public:
	WidgetsApp()
	    : BApplication("application/x-vnd.Varnook-widgets-test")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(*message);
		BApplication::MessageReceived(message);
	}
	std::vector<BMessage> received;
};

// Records every message that reaches it and is not a platform message.
class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(BRect frame, const char* title = "Widgets Test")
	    : BWindow(frame, title, B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what < 0x10000 || message->what == 'chng' || message->what == 'focu')
			received.push_back(*message);
		BWindow::MessageReceived(message);
	}
	int
	Count(uint32 what) const
	{
		int n = 0;
		for (const BMessage& m : received)
			n += m.what == what ? 1 : 0;
		return n;
	}
	std::vector<BMessage> received;
};

class WidgetsTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new WidgetsApp();
		if (vn_test::RegisteredHooks().clearAlerts)
			vn_test::RegisteredHooks().clearAlerts();
		fWindow = new RecordingWindow(BRect(100, 100, 499, 399));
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

	/// Shows the window (its views added already) and waits until it has drawn.
	void
	ShowWindow()
	{
		fWindow->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	/// Saves the window as widgets-<name>.png.
	void
	Screenshot(BWindow* window, const std::string& name)
	{
		std::vector<std::string> paths { VarnookTest::TestDir() + "/widgets-" + name + ".png" };
		if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
			paths.push_back(std::string(dir) + "/widgets-" + name + ".png");
		for (const std::string& path : paths)
			EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
	}

	/// Runs a call on the window's views under its lock.
	template <typename F>
	void
	Locked(F f)
	{
		ASSERT_TRUE(fWindow->Lock());
		f();
		fWindow->Unlock();
	}

	WidgetsApp* fApp = nullptr;
	RecordingWindow* fWindow = nullptr;
};
