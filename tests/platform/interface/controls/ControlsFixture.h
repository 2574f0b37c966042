#pragma once

// The fixture of the control tests: an application whose GUI loop runs
// while a test waits, a window that records the messages it receives, and
// helpers to read pixels and find the messages a control sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <TestHooks.h>
#include <View.h>
#include <Window.h>

#include "TestEnvironment.h"

/// A window that keeps a copy of every message its MessageReceived sees.
class MessageWindow : public BWindow {
public:
	MessageWindow(BRect frame, const char* title) :
	    BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(*message);
		BWindow::MessageReceived(message);
	}
	/// The messages with that what, in the order they came.
	std::vector<BMessage>
	With(uint32 what) const
	{
		std::vector<BMessage> found;
		for (const BMessage& m : received) {
			if (m.what == what)
				found.push_back(m);
		}
		return found;
	}

	std::vector<BMessage> received;
};

/// A plain view in the panel colour (the window's background in the tests).
class PanelView : public BView {
public:
	PanelView(BRect frame, const char* name) :
	    BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
		SetViewColor(216, 216, 216);
	}
};

class ControlsTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		if (be_app == nullptr)
			fApp = new BApplication("application/x-vnd.Varnook-controls-test");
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
		fApp = nullptr;
	}

	/// A window with a panel-coloured view "panel" filling it.
	MessageWindow*
	NewWindow(float width, float height, const char* title = "Controls")
	{
		MessageWindow* window
		    = new MessageWindow(BRect(40, 40, 40 + width - 1, 40 + height - 1), title);
		fPanel = new PanelView(window->Bounds(), "panel");
		window->AddChild(fPanel);
		return window;
	}
	void
	ShowAndWait(BWindow* window)
	{
		window->Show();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	rgb_color
	PixelAt(BWindow* window, BPoint p)
	{
		rgb_color c = { 0, 0, 0, 0 };
		if (vn_test::GetPixel(window, p, &c.red, &c.green, &c.blue))
			c.alpha = 255;
		return c;
	}
	static std::string
	Str(rgb_color c)
	{
		return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
	}
	/// Saves the window in the test folder (and where VARNOOK_KEEP_SCREENSHOTS points).
	void
	SaveShot(BWindow* window, const char* name)
	{
		std::string path = VarnookTest::TestDir() + "/" + name;
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str()));
		if (const char* keep = getenv("VARNOOK_KEEP_SCREENSHOTS"))
			vn_test::SaveWindowImage(window, (std::string(keep) + "/" + name).c_str());
	}

	BApplication* fApp = nullptr;
	BView* fPanel = nullptr;
};
