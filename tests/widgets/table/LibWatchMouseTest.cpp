// The mouse watcher: it reports the pointer the window kit publishes to its
// view as messages, and ends on its stop condition or when the window hides.

#include <gtest/gtest.h>

#include <View.h>

#include "LibWatchMouse.h"
#include "TableFixture.h"

namespace {

class WatchedView : public BView {
public:
	WatchedView()
	    : BView(BRect(20, 20, 219, 119), "watched", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == LibWatchMouse::kMouseDown || message->what == LibWatchMouse::kMouseMoved
		    || message->what == LibWatchMouse::kMouseUp)
			seen.push_back(*message);
		else if (message->what == LibThread::kThreadChange)
			ended++;
		else
			BView::MessageReceived(message);
	}
	std::vector<BMessage> seen;
	int ended = 0;
};

} // namespace

TEST_F(TableTest, TheWatcherReportsTheReleaseAndStops)
{
	WatchedView* view = new WatchedView;
	fWindow->AddChild(view);
	ShowWindow();
	LibWatchMouse watcher(LibWatchMouse::kStopOnUp);
	ASSERT_TRUE(vn_test::MouseDown(fWindow, "watched", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	watcher.SetSerial(5);
	ASSERT_EQ(watcher.Go("watch_mouse_drag", new BMessenger(view), 10, false), B_OK);
	// The first reading only remembers the pointer; give a busy machine time for it.
	bigtime_t until = system_time() + 400000;
	vn_test::WaitUntil([until] { return system_time() >= until; }, 1000000);
	ASSERT_TRUE(vn_test::MouseUp(fWindow, "watched", BPoint(30, 40), B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitUntil([&] { return view->ended > 0; }));
	ASSERT_FALSE(view->seen.empty());
	const BMessage& up = view->seen.back();
	EXPECT_EQ(up.what, LibWatchMouse::kMouseUp);
	EXPECT_EQ(up.FindPoint("where"), BPoint(30, 40));
	EXPECT_EQ(up.GetInt32("buttons", -1), 0);
	EXPECT_EQ(up.GetInt32("serial", -1), 5);
	// The thread ends right after it sent the release.
	EXPECT_TRUE(vn_test::WaitUntil([&] { return !watcher.IsRunning(); }));
}

TEST_F(TableTest, TheWatcherEndsWhenItsWindowHides)
{
	WatchedView* view = new WatchedView;
	fWindow->AddChild(view);
	ShowWindow();
	LibWatchMouse watcher(LibWatchMouse::kStopOnUp);
	ASSERT_TRUE(vn_test::MouseDown(fWindow, "watched", BPoint(10, 10)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(watcher.Go("watch_mouse_drag", new BMessenger(view), 10, false), B_OK);
	LetWatcherSee();
	EXPECT_TRUE(watcher.IsRunning());
	ASSERT_TRUE(fWindow->Lock());
	fWindow->Hide();
	fWindow->Unlock();
	EXPECT_TRUE(vn_test::WaitUntil([&] { return !watcher.IsRunning(); }));
	ASSERT_TRUE(vn_test::MouseUp(fWindow, "watched", BPoint(10, 10)));
}
