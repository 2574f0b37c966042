/*
 * Checks how the message loop behaves when it is run from inside a handler, when a window is
 * shown, and when the application runs and quits. In the nested case two windows share an atomic
 * flag: one waits for it inside its handler while the other sets it from its own message. The
 * tests post messages first and then let the loop run, so the order in each window's queue decides
 * what is seen.
 */
#include "GuiFixture.h"

#include <atomic>

namespace {

const uint32 kWaitInHandler = 'WAIT';
const uint32 kRelease = 'RELS';
const uint32 kLater = 'LATR';

// A window whose handler waits in a nested loop, as an alert's Go() does.
class WaitingWindow : public RecordingWindow {
public:
	WaitingWindow(std::atomic<bool>* released) :
	    RecordingWindow(BRect(0, 0, 99, 99), "Waiting"),
	    fReleased(released)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == kWaitInHandler) {
			status_t status = BLooper::vn_RunNested([this] { return fReleased->load(); }, 5000000);
			nestedStatus = status;
			// Messages sent meanwhile waited in the queue.
			laterSeenDuringWait = HasReceived(kLater);
		}
		// Recording comes after the wait, so the waiting message joins the received list only when
		// the nested run has ended.
		RecordingWindow::MessageReceived(message);
	}
	std::atomic<bool>* fReleased;
	// Both results start at the failing value, so a handler that never ran can't pass the test.
	status_t nestedStatus = B_ERROR;
	bool laterSeenDuringWait = true;
};

class ReleasingWindow : public RecordingWindow {
public:
	ReleasingWindow(std::atomic<bool>* released) :
	    RecordingWindow(BRect(120, 0, 219, 99), "Releasing"),
	    fReleased(released)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == kRelease)
			*fReleased = true;
		RecordingWindow::MessageReceived(message);
	}
	std::atomic<bool>* fReleased;
};

} // namespace

TEST_F(GuiTest, NestedRunInAHandlerKeepsOtherWindowsGoing)
{
	std::atomic<bool> released(false);
	WaitingWindow* waiting = new WaitingWindow(&released);
	ReleasingWindow* releasing = new ReleasingWindow(&released);
	ShowAndWait(waiting);
	ShowAndWait(releasing);
	waiting->PostMessage(kWaitInHandler);
	waiting->PostMessage(kLater);
	releasing->PostMessage(kRelease);
	// The later message is queued behind the waiting one, so once it is recorded the handler has
	// returned and both results are final.
	ASSERT_TRUE(vn_test::WaitUntil([waiting] { return waiting->HasReceived(kLater); }));
	EXPECT_EQ(waiting->nestedStatus, B_OK);
	EXPECT_FALSE(waiting->laterSeenDuringWait);
}

TEST_F(GuiTest, ShownWindowBecomesActive)
{
	class ActivationView : public RecordingView {
	public:
		ActivationView() :
		    RecordingView(BRect(0, 0, 9, 9), "activation")
		{
		}
		void
		WindowActivated(bool active) override
		{
			changes.push_back(active);
		}
		std::vector<bool> changes;
	};
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 99, 99), "Active");
	ActivationView* view = new ActivationView();
	window->AddChild(view);
	ShowAndWait(window);
	EXPECT_TRUE(vn_test::WaitUntil([window] { return window->IsActive(); }, 2000000));
	ASSERT_FALSE(view->changes.empty());
	EXPECT_TRUE(view->changes.back());
}

TEST_F(GuiTest, ApplicationRunsOnTheDisplayLoopAndQuitsItsWindows)
{
	class QuittingWindow : public RecordingWindow {
	public:
		QuittingWindow() :
		    RecordingWindow(BRect(0, 0, 99, 99), "Quitting")
		{
		}
		void
		MessageReceived(BMessage* message) override
		{
			if (message->what == kLater)
				be_app->PostMessage(B_QUIT_REQUESTED);
			RecordingWindow::MessageReceived(message);
		}
	};
	QuittingWindow* window = new QuittingWindow();
	window->Show();
	window->PostMessage(kLater);
	// Run returns only after the quit request that the window posts while handling the message
	// queued above.
	be_app->Run();
	EXPECT_EQ(vn_test::FindWindow("Quitting"), nullptr);
}

TEST_F(GuiTest, ANestedRunEndsOnceItsConditionHasComeTrue)
{
	// A condition that counts its calls (as "idle twice in a row" does) is
	// not asked again once it has come true.
	int calls = 0;
	// The condition is true on its first call alone; asking again would give false, and the run
	// would not end with B_OK after one call.
	EXPECT_EQ(BLooper::vn_RunNested([&] { return ++calls == 1; }, 2000000), B_OK);
	EXPECT_EQ(calls, 1);
}
