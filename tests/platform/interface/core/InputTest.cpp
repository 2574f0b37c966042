/*
 * Sends synthetic mouse, keyboard, close, pulse and drop input to windows and checks which view or
 * window receives it, and in what form. Most tests follow one path: build the views, show the
 * window, inject input through vn_test, wait until the loop is idle, then compare the recorded
 * strings or messages. The wait matters because the records are filled by handlers running in that
 * loop. Local view classes add focus logging, pointer tracking, key swallowing or a drag source
 * where the plain recorder is not enough.
 */
#include "GuiFixture.h"

#include <thread>

#include <Entry.h>
#include <Path.h>

namespace {

const uint32 kSaveCommand = 'SAVE';
const uint32 kSaveAsCommand = 'SAVA';
const uint32 kFromWorker = 'WRKR';

class NavigableView : public RecordingView {
public:
	NavigableView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW | B_NAVIGABLE) :
	    RecordingView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, flags)
	{
	}
	void
	MakeFocus(bool focus) override
	{
		focusChanges.push_back(focus);
		BView::MakeFocus(focus);
	}
	std::vector<bool> focusChanges;
};

// A view that tracks the pointer in MouseDown until the button is released,
// as list and header views do.
class TrackingView : public RecordingView {
public:
	TrackingView(BRect frame) :
	    RecordingView(frame, "tracker")
	{
	}
	void
	MouseDown(BPoint where) override
	{
		RecordingView::MouseDown(where);
		uint32 buttons = 1;
		BPoint point = where;
		// The button count starts at 1 so that the loop is entered, and the limit of 1000 rounds
		// ends it even if no release is ever seen.
		for (int i = 0; i < 1000 && buttons != 0; i++) {
			// Passing true makes GetMouse look at the queued mouse messages, so intermediate moves
			// are seen instead of just the current position.
			GetMouse(&point, &buttons, true);
			track.push_back(point);
		}
		// The last point read is the one that came with the released button, unless the round
		// limit ended the loop.
		releasedAt = point;
	}
	std::vector<BPoint> track;
	BPoint releasedAt;
};

} // namespace

TEST_F(GuiTest, ClicksAndMovesReachTheViewUnderThePointer)
{
	RecordingWindow* window = new RecordingWindow(BRect(40, 40, 239, 139), "Mouse");
	RecordingView* left = new RecordingView(BRect(0, 0, 99, 99), "left");
	RecordingView* right = new RecordingView(BRect(100, 0, 199, 99), "right");
	window->AddChild(left);
	window->AddChild(right);
	ShowAndWait(window);

	ASSERT_TRUE(vn_test::Click(window, "right", BPoint(5, 6), 1, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::Click(window, "right", BPoint(5, 6), 2));
	ASSERT_TRUE(vn_test::Click(window, "left", BPoint(7, 8), 1, 0, B_SECONDARY_MOUSE_BUTTON));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Each click gives a down and an up, so two clicks make four events here and the single click
	// on the left view makes two.
	ASSERT_EQ(right->events.size(), 4u);
	EXPECT_EQ(right->events[0], "down 5,6 clicks 1 buttons 1 mods 1");
	EXPECT_EQ(right->events[1], "up 5,6");
	EXPECT_EQ(right->events[2], "down 5,6 clicks 2 buttons 1 mods 0");
	ASSERT_EQ(left->events.size(), 2u);
	EXPECT_EQ(left->events[0], "down 7,8 clicks 1 buttons 2 mods 0");
	EXPECT_FALSE(vn_test::Click(window, "missing", BPoint(1, 1)));

	// Moving from one view to the other: entered, inside, exited.
	ASSERT_TRUE(vn_test::MouseLeave(window));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The clicks have left transits of their own behind. With the pointer outside and the lists
	// empty, the next move has to count as an entry.
	left->transits.clear();
	right->transits.clear();
	ASSERT_TRUE(vn_test::MouseMove(window, "left", BPoint(50, 50)));
	ASSERT_TRUE(vn_test::MouseMove(window, "left", BPoint(60, 50)));
	ASSERT_TRUE(vn_test::MouseMove(window, "right", BPoint(10, 50)));
	ASSERT_TRUE(vn_test::MouseLeave(window));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// An exit is reported in the coordinates of the view being left: x 10 in the right view is 100
	// + 10 = 110 in the left one.
	std::vector<std::string> leftExpected
	    = { "moved entered 50,50", "moved inside 60,50", "moved exited 110,50" };
	std::vector<std::string> rightExpected = { "moved entered 10,50", "moved exited 10,50" };
	EXPECT_EQ(left->transits, leftExpected);
	EXPECT_EQ(right->transits, rightExpected);
}

TEST_F(GuiTest, TrackingLoopSeesMovesAndRelease)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99), "Tracking");
	TrackingView* view = new TrackingView(BRect(0, 0, 199, 99));
	window->AddChild(view);
	ShowAndWait(window);
	ASSERT_TRUE(vn_test::Drag(window, "tracker", BPoint(10, 10), BPoint(90, 50), 4));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_GE(view->track.size(), 4u);
	// Four steps from (10, 10) to (90, 50) advance by (20, 10) each, so the first move the loop
	// sees is at (30, 20).
	EXPECT_EQ(view->track[0], BPoint(30, 20));
	EXPECT_EQ(view->releasedAt, BPoint(90, 50));
	// The release still reaches MouseUp after the loop.
	ASSERT_FALSE(view->events.empty());
	EXPECT_EQ(view->events.back(), "up 90,50");
}

TEST_F(GuiTest, KeysGoToTheFocusViewAndTabMovesTheFocus)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99), "Keys");
	NavigableView* first = new NavigableView(BRect(0, 0, 49, 19), "first");
	// The group itself is not navigable, so Tab has to go down into it to find "second" and
	// "third".
	RecordingView* group = new RecordingView(BRect(0, 20, 199, 99), "group");
	NavigableView* plain = new NavigableView(BRect(0, 0, 49, 19), "plain", B_WILL_DRAW);
	NavigableView* second = new NavigableView(BRect(50, 0, 99, 19), "second");
	NavigableView* hidden = new NavigableView(BRect(100, 0, 149, 19), "hidden");
	NavigableView* third = new NavigableView(BRect(150, 0, 199, 19), "third");
	group->AddChild(plain);
	group->AddChild(second);
	group->AddChild(hidden);
	group->AddChild(third);
	window->AddChild(first);
	window->AddChild(group);
	hidden->Hide();
	ShowAndWait(window);

	ASSERT_TRUE(vn_test::TypeText(window, "a\xC3\xA9", "first"));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_LEFT));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The accented letter is two bytes but one KeyDown, so it makes one entry, not two.
	std::vector<std::string> expected = { "a", "\xC3\xA9", std::string(1, B_LEFT_ARROW) };
	EXPECT_EQ(first->keys, expected);

	// The focus is read under the window lock, and the name is copied out before the unlock so
	// that no view pointer is used afterwards.
	auto focusName = [window] {
		window->Lock();
		BView* focus = window->CurrentFocus();
		std::string name = focus != nullptr ? focus->Name() : "none";
		window->Unlock();
		return name;
	};
	// Tab in tree order skips views that are not navigable or hidden, wraps,
	// and Shift+Tab goes back.
	std::vector<std::string> order;
	// Waiting in each round lets one Tab take effect before the focus is read and the next Tab is
	// sent.
	for (int i = 0; i < 4; i++) {
		ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB));
		ASSERT_TRUE(vn_test::WaitForIdle());
		order.push_back(focusName());
	}
	// Typing began in "first", so the third Tab is the one that wraps and the fourth starts the
	// round again.
	std::vector<std::string> expectedOrder = { "second", "third", "first", "second" };
	EXPECT_EQ(order, expectedOrder);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(focusName(), "first");
	EXPECT_FALSE(second->focusChanges.empty());
	EXPECT_EQ(second->focusChanges.back(), false);
}

TEST_F(GuiTest, ShortcutsAndShiftF1ReachTheWindow)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Shortcuts");
	// A focus view that swallows every key.
	class Swallower : public BView {
	public:
		// KeyDown here never calls the base class, so a key that reaches this view goes no
		// further.
		Swallower() :
		    BView(BRect(0, 0, 49, 49), "swallower", B_FOLLOW_NONE, B_NAVIGABLE)
		{
		}
		void
		KeyDown(const char* bytes, int32) override
		{
			keys += bytes;
		}
		std::string keys;
	};
	Swallower* view = new Swallower();
	window->AddChild(view);
	// Registered with a capital S but pressed below as a small one, so the match must ignore case;
	// only the Shift modifier tells the two commands apart.
	window->AddShortcut('S', 0, new BMessage(kSaveCommand));
	window->AddShortcut('S', B_SHIFT_KEY, new BMessage(kSaveAsCommand));
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	view->MakeFocus(true);
	window->Unlock();

	ASSERT_TRUE(vn_test::PressShortcut(window, 's'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(window->HasReceived(kSaveCommand));
	EXPECT_FALSE(window->HasReceived(kSaveAsCommand));
	ASSERT_TRUE(vn_test::PressShortcut(window, 's', B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_F1, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(window->HasReceived(kSaveAsCommand));
	bool sawHelpKey = false;
	// Shift+F1 is not a registered shortcut, so it must show up in the window as an ordinary key
	// message, even though the focus view would swallow it.
	for (const BMessage& m : window->received) {
		if (m.what == B_KEY_DOWN && m.GetInt32("key", 0) == B_F1_KEY
		    && (m.GetInt32("modifiers", 0) & B_SHIFT_KEY) != 0)
			sawHelpKey = true;
	}
	EXPECT_TRUE(sawHelpKey);
	EXPECT_TRUE(view->keys.empty());
}

TEST_F(GuiTest, ClosingAsksQuitRequested)
{
	RecordingWindow* stays = new RecordingWindow(BRect(0, 0, 99, 99), "Stays");
	stays->allowQuit = false;
	ShowAndWait(stays);
	ASSERT_TRUE(vn_test::CloseWindow(stays));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(stays->quitAsked, 1);
	// Refusing in QuitRequested must leave the window open and still findable by its title.
	EXPECT_EQ(vn_test::FindWindow("Stays"), stays);

	RecordingWindow* goes = new RecordingWindow(BRect(0, 0, 99, 99), "Goes");
	ShowAndWait(goes);
	ASSERT_TRUE(vn_test::CloseWindow(goes));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The closed window may no longer be touched, so the check looks for its title instead of
	// using the pointer.
	EXPECT_EQ(vn_test::FindWindow("Goes"), nullptr);
	EXPECT_EQ(vn_test::FindWindow(nullptr), nullptr);
}

TEST_F(GuiTest, MessagesFromAWorkerThreadWakeTheLoop)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Worker");
	ShowAndWait(window);
	// The messenger is made on this thread and captured by value, so the worker never uses the
	// window pointer itself.
	BMessenger target(window);
	std::thread worker([target] {
		BMessage message(kFromWorker);
		message.AddInt32("value", 7);
		target.SendMessage(&message);
	});
	// Joining blocks this thread before it starts to wait for the message, so the send has to
	// finish without the message being handled first.
	worker.join();
	EXPECT_TRUE(vn_test::WaitUntil([window] { return window->HasReceived(kFromWorker); }));
}

TEST_F(GuiTest, DragAndDropDeliversTheMessage)
{
	class Source : public RecordingView {
	public:
		Source(BRect frame) :
		    RecordingView(frame, "source")
		{
		}
		void
		MouseDown(BPoint) override
		{
			BMessage drag('DRAG');
			drag.AddString("what", "row 3");
			DragMessage(&drag, BRect(0, 0, 9, 9));
		}
	};
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 199, 99), "Drops");
	Source* source = new Source(BRect(0, 0, 99, 99));
	RecordingView* target = new RecordingView(BRect(100, 0, 199, 99), "target");
	window->AddChild(source);
	window->AddChild(target);
	ShowAndWait(window);
	// With no view name the points are in window coordinates: x 150 lies 50 pixels inside the
	// target, which starts at 100.
	ASSERT_TRUE(vn_test::Drag(window, nullptr, BPoint(20, 20), BPoint(150, 30), 5));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(target->drops.size(), 1u);
	EXPECT_EQ(target->drops[0].what, uint32('DRAG'));
	EXPECT_STREQ(target->drops[0].GetString("what", ""), "row 3");
	// The drop point is in screen coordinates; it equals the window point here because the
	// window's frame starts at (0, 0).
	EXPECT_EQ(target->drops[0].DropPoint(), BPoint(150, 30));
	bool sawDragging = false;
	// The target must have been told of the drag while the pointer moved over it, not just given
	// the drop at the end.
	for (const std::string& t : target->transits)
		sawDragging = sawDragging || t.find("dragging") != std::string::npos;
	EXPECT_TRUE(sawDragging);

	// Files dropped from another program arrive as "refs"; a file that is gone is skipped.
	std::string file = VarnookTest::WriteFile("drop/one.txt", "x");
	std::string gone = VarnookTest::TestDir() + "/drop/gone.txt";
	ASSERT_TRUE(vn_test::DropFiles(window, "target", BPoint(5, 5), { file, gone }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The earlier drop is still in the list, so the files are the second entry.
	ASSERT_EQ(target->drops.size(), 2u);
	EXPECT_EQ(target->drops[1].what, uint32(B_SIMPLE_DATA));
	entry_ref ref;
	ASSERT_EQ(target->drops[1].FindRef("refs", 0, &ref), B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), file.c_str());
	// The missing file leaves no empty slot, so index 1 has nothing to find.
	EXPECT_NE(target->drops[1].FindRef("refs", 1, &ref), B_OK);
}

TEST_F(GuiTest, PulseReachesViewsThatNeedIt)
{
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Pulse");
	RecordingView* view = new RecordingView(
	    BRect(0, 0, 9, 9), "pulsing", B_FOLLOW_NONE, B_WILL_DRAW | B_PULSE_NEEDED);
	RecordingView* quiet = new RecordingView(BRect(10, 0, 19, 9), "quiet");
	window->AddChild(view);
	window->AddChild(quiet);
	// The rate is in microseconds: one pulse every 20 milliseconds, which keeps the wait for two
	// of them short.
	window->SetPulseRate(20000);
	ShowAndWait(window);
	EXPECT_TRUE(vn_test::WaitUntil([view] { return view->pulses >= 2; }));
	// This view differs in lacking B_PULSE_NEEDED; the pulses already counted on its neighbour
	// show that it had its chance.
	EXPECT_EQ(quiet->pulses, 0);
}
