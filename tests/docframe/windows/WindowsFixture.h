#pragma once

// A fixture for the window helpers: an application that records what it is
// sent (help requests), windows shown offscreen, and screenshots that also
// go to $VARNOOK_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <TestHooks.h>
#include <Window.h>

#include "TestEnvironment.h"

class RecordingApp : public BApplication {
public:
	RecordingApp() :
	    BApplication("application/x-vnd.Varnook-windows-test")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(*message);
		BApplication::MessageReceived(message);
	}
	std::vector<BMessage>
	Received(uint32 what) const
	{
		std::vector<BMessage> result;
		for (const BMessage& m : received) {
			if (m.what == what)
				result.push_back(m);
		}
		return result;
	}
	std::vector<BMessage> received;
};

class WindowsTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new RecordingApp();
		if (vn_test::RegisteredHooks().clearAlerts)
			vn_test::RegisteredHooks().clearAlerts();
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

	/// Saves the window (or, with panel, the showing file panel) as
	/// panels-<name>.png.
	void
	Screenshot(BWindow* window, const std::string& name, bool panel = false)
	{
		std::vector<std::string> paths { VarnookTest::TestDir() + "/panels-" + name + ".png" };
		if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
			paths.push_back(std::string(dir) + "/panels-" + name + ".png");
		for (const std::string& path : paths) {
			bool saved = panel ? vn_test::SavePanelImage(path.c_str())
			                   : vn_test::SaveWindowImage(window, path.c_str());
			EXPECT_TRUE(saved) << path;
		}
	}

	std::string
	PixelAt(BWindow* window, BPoint p)
	{
		uint8 r = 0, g = 0, b = 0;
		if (!vn_test::GetPixel(window, p, &r, &g, &b))
			return "none";
		return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
	}

	RecordingApp* fApp = nullptr;
};
