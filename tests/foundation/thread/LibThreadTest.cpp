/*
 * Runs small LibThread subclasses on real threads and checks what they report, when they end and
 * how they are stopped. The fixture owns a running looper that stores each message it gets, and
 * Go() is handed a messenger to it. A run that ends by itself sends one report with its name and
 * the result of Action(), after any progress message sent from inside Action(); a run that is
 * killed or destroyed sends none. The looper and the test share the stored messages under a lock,
 * while the counters and flags set by one thread and read by another are atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "LibThread.h"

namespace {

// Collects the messages it receives, for the test thread to wait on.
class Recorder : public BLooper {
public:
	Recorder() :
	    BLooper("recorder")
	{
	}

	void
	MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		// This runs in the looper's thread, and the looper deletes the message after dispatching
		// it, so a copy is kept.
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	/// Waits (up to ten seconds) until count messages have arrived.
	bool
	WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The condition is tested before the first wait, so messages that came earlier count too.
		// More than count also passes; tests that need an exact number check the size afterwards.
		return fChanged.wait_for(
		    lock, std::chrono::seconds(10), [&] { return fMessages.size() >= count; });
	}

	std::vector<BMessage>
	Messages()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

class Work : public LibThread {
public:
	explicit Work(int32 result, bool progress = false) :
	    fResult(result),
	    fProgress(progress)
	{
	}
	// Stop() belongs in this destructor: by the time the base destructor runs, the fields and the
	// Action() that the thread uses are gone.
	~Work() override { Stop(); }

	int32
	Action() override
	{
		if (fProgress) {
			BMessage item(kThreadChange);
			item.AddInt32("item", 1);
			// Target() is used unchecked, so a Work with progress must be started with a target.
			Target()->SendMessage(&item);
		}
		fRuns++;
		return fResult;
	}

	std::atomic<int32> fRuns { 0 };

private:
	int32 fResult;
	bool fProgress;
};

// Sleeps in small steps until killed or released.
class Sleeper : public LibThread {
public:
	~Sleeper() override { Stop(); }
	int32
	Action() override
	{
		while (!fRelease) {
			// The short step lets fRelease be noticed after about a millisecond, and a kill ends
			// the sleep at once with B_INTERRUPTED.
			if (snooze(1000) == B_INTERRUPTED) {
				fInterrupted = true;
				return -1;
			}
		}
		return 3;
	}
	std::atomic<bool> fRelease { false };
	std::atomic<bool> fInterrupted { false };
};

class ThreadTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fRecorder = new Recorder;
		fRecorder->Run();
	}
	void
	TearDown() override
	{
		// Quit() must be called with the looper locked and deletes it, so there is no delete here.
		fRecorder->Lock();
		fRecorder->Quit();
	}
	BMessenger*
	NewTarget()
	{
		return new BMessenger(fRecorder);
	}

	Recorder* fRecorder;
};

} // namespace

TEST_F(ThreadTest, EndReportCarriesNameAndStatus)
{
	Work work(7);
	ASSERT_EQ(work.Go("builder work", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
	ASSERT_TRUE(fRecorder->WaitFor(1));
	std::vector<BMessage> messages = fRecorder->Messages();
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_EQ(messages[0].what, uint32('LThC'));
	EXPECT_EQ(messages[0].FindInt32("status"), 7);
	EXPECT_STREQ(messages[0].FindString("name"), "builder work");
}

TEST_F(ThreadTest, WaitingReturnsAfterTheReportWasDelivered)
{
	Work work(0, true);
	ASSERT_EQ(work.Go("waited", NewTarget(), B_NORMAL_PRIORITY, true), B_OK);
	EXPECT_EQ(work.fRuns, 1);
	EXPECT_FALSE(work.IsRunning());
	// Progress first, then the end report, both already queued.
	ASSERT_TRUE(fRecorder->WaitFor(2));
	std::vector<BMessage> messages = fRecorder->Messages();
	EXPECT_TRUE(messages[0].HasInt32("item"));
	EXPECT_EQ(messages[1].FindInt32("status"), 0);
	EXPECT_STREQ(messages[1].FindString("name"), "waited");
}

TEST_F(ThreadTest, WithoutATargetNothingIsSent)
{
	Work work(5);
	ASSERT_EQ(work.Go("silent", NULL, B_NORMAL_PRIORITY, true), B_OK);
	EXPECT_EQ(work.fRuns, 1);
	// A later run with a target reports; the silent run sent nothing before it.
	ASSERT_EQ(work.Go("loud", NewTarget(), B_NORMAL_PRIORITY, true), B_OK);
	ASSERT_TRUE(fRecorder->WaitFor(1));
	std::vector<BMessage> messages = fRecorder->Messages();
	ASSERT_EQ(messages.size(), 1u);
	EXPECT_STREQ(messages[0].FindString("name"), "loud");
	EXPECT_EQ(work.fRuns, 2);
}

TEST_F(ThreadTest, OneObjectRunsAgainAfterItsThreadEnded)
{
	Work work(1);
	for (int run = 0; run < 3; run++) {
		ASSERT_EQ(work.Go("again", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
		ASSERT_TRUE(fRecorder->WaitFor(size_t(run + 1)));
		// The report can arrive while its thread is still ending, and Go() on a running thread
		// returns B_BUSY.
		while (work.IsRunning())
			snooze(1000);
	}
	EXPECT_EQ(work.fRuns, 3);
}

TEST_F(ThreadTest, StartingWhileRunningIsRefused)
{
	Sleeper sleeper;
	ASSERT_EQ(sleeper.Go("sleeper", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
	EXPECT_TRUE(sleeper.IsRunning());
	EXPECT_EQ(sleeper.Go("second", NewTarget(), B_NORMAL_PRIORITY, false), B_BUSY);
	// Without the release Action() would loop on and the wait below would time out. Name and
	// status then show that the refused start left the first run untouched.
	sleeper.fRelease = true;
	ASSERT_TRUE(fRecorder->WaitFor(1));
	std::vector<BMessage> messages = fRecorder->Messages();
	EXPECT_STREQ(messages[0].FindString("name"), "sleeper");
	EXPECT_EQ(messages[0].FindInt32("status"), 3);
}

TEST_F(ThreadTest, DestroyingStopsARunningThreadWithoutAReport)
{
	Sleeper* sleeper = new Sleeper;
	ASSERT_EQ(sleeper->Go("doomed", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
	snooze(5000);
	EXPECT_GE(sleeper->Status(), B_THREAD_RUNNING);
	delete sleeper;
	// Give a stray report time to arrive, then make sure none did.
	snooze(50000);
	EXPECT_TRUE(fRecorder->Messages().empty());
}

// Stopped before the new thread had a chance to run: destroying or killing
// must not wait for an Action() that would never come.
TEST_F(ThreadTest, StoppingRightAfterGoNeitherHangsNorReports)
{
	// Which thread gets ahead differs from run to run, so the race is tried many times.
	for (int round = 0; round < 50; round++) {
		Sleeper* sleeper = new Sleeper;
		ASSERT_EQ(sleeper->Go("short-lived", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
		delete sleeper;

		Sleeper killed;
		ASSERT_EQ(killed.Go("killed at once", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
		EXPECT_EQ(killed.Kill(), B_OK);
		// At most 5000 sleeps of a millisecond, so a thread that never ends fails the test instead
		// of hanging it.
		for (int wait = 0; wait < 5000 && killed.IsRunning(); wait++)
			snooze(1000);
		ASSERT_FALSE(killed.IsRunning()) << "round " << round;
	}
	snooze(20000);
	EXPECT_TRUE(fRecorder->Messages().empty());
}

TEST_F(ThreadTest, KillInterruptsSnoozeAndSuppressesTheReport)
{
	Sleeper sleeper;
	ASSERT_EQ(sleeper.Go("killed", NewTarget(), B_NORMAL_PRIORITY, false), B_OK);
	snooze(5000);
	EXPECT_EQ(sleeper.Kill(), B_OK);
	while (sleeper.IsRunning())
		snooze(1000);
	// Shows that Action() was left through the interrupted snooze(), as fRelease was never set.
	EXPECT_TRUE(sleeper.fInterrupted);
	snooze(20000);
	EXPECT_TRUE(fRecorder->Messages().empty());
	EXPECT_EQ(sleeper.Kill(), B_BAD_THREAD_ID);
}

TEST(LibThread, WithoutAThreadEverythingFailsCleanly)
{
	LibThread idle;
	EXPECT_FALSE(idle.IsRunning());
	EXPECT_EQ(idle.Kill(), B_BAD_THREAD_ID);
	EXPECT_EQ(idle.Suspend(), B_BAD_THREAD_ID);
	EXPECT_EQ(idle.Resume(), B_BAD_THREAD_ID);
	EXPECT_EQ(idle.SetPriority(B_LOW_PRIORITY), B_BAD_THREAD_ID);
	EXPECT_LT(idle.Status(), 0);
	testing::internal::CaptureStderr();
	idle.PrintToStream();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown\n");
}
