/*
 * Turns the input and messages that reach views and windows into strings, counters and copies that
 * a test can compare. A test builds its window from the recording classes, shows it through
 * GuiTest, sends input with the vn_test helpers and reads the records once the loop is idle.
 * GuiTest closes the remaining windows before it deletes its application.
 */
#pragma once

// A small fixture for window tests: an application (the GUI loop runs
// nested while a test waits), a window shown offscreen, and helpers to read
// its pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Application.h>
#include <Message.h>
#include <TestHooks.h>
#include <View.h>
#include <Window.h>

#include "TestEnvironment.h"

/// A view that records what reaches it.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW) :
	    BView(frame, name, mode, flags)
	{
	}

	void
	Draw(BRect update) override
	{
		draws++;
		lastUpdate = update;
	}
	void
	MouseDown(BPoint where) override
	{
		// Clicks, buttons and modifiers are not arguments of MouseDown, so they come from the
		// message being dispatched; a missing field reads as 0.
		BMessage* m = Window()->CurrentMessage();
		events.push_back("down " + Point(where) + " clicks "
		    + std::to_string(m->GetInt32("clicks", 0)) + " buttons "
		    + std::to_string(m->GetInt32("buttons", 0)) + " mods "
		    + std::to_string(m->GetInt32("modifiers", 0) & 0xff));
	}
	void
	MouseUp(BPoint where) override
	{
		events.push_back("up " + Point(where));
	}
	void
	MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override
	{
		static const char* kTransits[] = { "entered", "inside", "exited", "outside" };
		std::string e = std::string("moved ") + kTransits[transit] + " " + Point(where);
		if (drag != nullptr)
			e += " dragging";
		transits.push_back(e);
	}
	void
	KeyDown(const char* bytes, int32 numBytes) override
	{
		// The explicit length keeps a multi-byte character together as one entry.
		keys.push_back(std::string(bytes, numBytes));
		BView::KeyDown(bytes, numBytes);
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->WasDropped()) {
			// Stores a copy for use after this call, and returns so that BView does not see the
			// drop.
			drops.push_back(*message);
			return;
		}
		BView::MessageReceived(message);
	}
	void
	FrameResized(float w, float h) override
	{
		resized.push_back(std::to_string(int(w)) + "x" + std::to_string(int(h)));
	}
	void
	Pulse() override
	{
		pulses++;
	}

	static std::string
	Point(BPoint p)
	{
		return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
	}

	int draws = 0;
	int pulses = 0;
	BRect lastUpdate;
	std::vector<std::string> events;
	std::vector<std::string> transits;
	std::vector<std::string> keys;
	std::vector<std::string> resized;
	std::vector<BMessage> drops;
};

/// A window that records the messages its MessageReceived sees.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(BRect frame, const char* title, uint32 flags = 0) :
	    BWindow(frame, title, B_TITLED_WINDOW, flags)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		received.push_back(*message);
		BWindow::MessageReceived(message);
	}
	bool
	QuitRequested() override
	{
		quitAsked++;
		return allowQuit;
	}
	bool
	HasReceived(uint32 what) const
	{
		for (const BMessage& m : received) {
			if (m.what == what)
				return true;
		}
		return false;
	}

	std::vector<BMessage> received;
	int quitAsked = 0;
	bool allowQuit = true;
};

class GuiTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		// With an application already present, fApp stays null, and the delete in TearDown leaves
		// that application alone.
		if (be_app == nullptr)
			fApp = new BApplication("application/x-vnd.Varnook-gui-test");
	}
	void
	TearDown() override
	{
		for (BWindow* w : vn_test::Windows()) {
			// Quit needs the window locked and destroys it, so no Unlock follows.
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
		fApp = nullptr;
	}

	/// Shows the window and waits until it has drawn.
	void
	ShowAndWait(BWindow* window)
	{
		window->Show();
		// A failed assertion returns only from this helper; the calling test goes on.
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	std::string
	PixelAt(BWindow* window, BPoint p)
	{
		uint8 r = 0, g = 0, b = 0;
		// "none" can't equal a colour triple, so a failed read does not match an expected colour.
		if (!vn_test::GetPixel(window, p, &r, &g, &b))
			return "none";
		return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
	}

	BApplication* fApp = nullptr;
};
