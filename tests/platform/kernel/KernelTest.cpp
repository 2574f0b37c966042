/*
 * Exercises the kernel kit's calls for threads, teams, system information and clocks against the
 * running process. The thread tests hand a Probe on the test's stack to a spawned function, which
 * records its progress in atomics that the test reads or polls through Eventually. Because the
 * thread writes into that stack object, a test that lets a thread run ends by waiting for it, or,
 * once it is killed and can't be waited for, by polling finished. Delays are in microseconds, and
 * the polling allows for a busy machine.
 */
#include <OS.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Shared by a test and its thread without a lock, hence the atomics. It must outlive the thread's
// last access.
struct Probe {
	std::atomic<int> runs { 0 };
	std::atomic<int> ticks { 0 };
	std::atomic<bool> stop { false };
	std::atomic<status_t> lastSnooze { B_OK };
	std::atomic<bool> finished { false };
};

// Seven differs from the zero the tests put in exitValue beforehand, so a wait that stores nothing
// is noticed.
int32 CountAndReturnSeven(void* data)
{
	static_cast<Probe*>(data)->runs++;
	return 7;
}

// Ticks every millisecond until told to stop or killed.
int32 Ticker(void* data)
{
	Probe* probe = static_cast<Probe*>(data);
	probe->runs++;
	while (!probe->stop) {
		status_t status = snooze(1000);
		// Stored before the status is checked, so the error that ends the loop is kept for the
		// test.
		probe->lastSnooze = status;
		if (status != B_OK)
			break;
		probe->ticks++;
	}
	// The last access to the probe: once a test sees this flag, the probe may go out of scope.
	probe->finished = true;
	return 0;
}

// Gives 0 when the thread can't be looked up, which callers use to tell that it has ended.
thread_state StateOf(thread_id thread)
{
	thread_info info;
	if (get_thread_info(thread, &info) != B_OK)
		return thread_state(0);
	return info.state;
}

// Polls until the condition holds or about five seconds pass.
template <typename Condition> bool Eventually(Condition condition)
{
	// 5000 rounds of 1000 microseconds make the five seconds; slow wakeups can stretch it.
	for (int i = 0; i < 5000; i++) {
		if (condition())
			return true;
		snooze(1000);
	}
	// One more look, so a condition that came true during the last sleep still counts.
	return condition();
}

// Its destructor leaves a trace that the stack was unwound and not just dropped.
struct Unwound {
	std::atomic<bool>* flag;
	~Unwound() { *flag = true; }
};

std::atomic<bool> sUnwound { false };

int32 ExitsEarly(void*)
{
	Unwound guard { &sUnwound };
	// The 1 below is returned only if this call comes back, so 42 as the exit value shows that it
	// ended the thread.
	exit_thread(42);
	return 1;
}

} // namespace

TEST(Threads, SpawnedThreadWaitsUntilResumedAndGivesItsExitValue)
{
	Probe probe;
	thread_id thread = spawn_thread(CountAndReturnSeven, "seven", B_NORMAL_PRIORITY, &probe);
	ASSERT_GT(thread, 0);
	// Gives a thread that wrongly started on its own 30 ms to show up in runs.
	snooze(30000);
	EXPECT_EQ(probe.runs, 0);
	EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);

	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 7);
	EXPECT_EQ(probe.runs, 1);
	// Gone after the wait.
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

// There is no resume_thread here: the wait itself has to start the suspended thread, or it would
// never return.
TEST(Threads, WaitingForANewThreadStartsIt)
{
	Probe probe;
	thread_id thread = spawn_thread(CountAndReturnSeven, "seven", B_LOW_PRIORITY, &probe);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 7);
	EXPECT_EQ(probe.runs, 1);
}

TEST(Threads, ExitValueIsKeptForAWaitAfterTheEnd)
{
	Probe probe;
	thread_id thread = spawn_thread(CountAndReturnSeven, "seven", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(resume_thread(thread), B_OK);
	// Ended: no longer reported, but its exit value waits for a waiter.
	ASSERT_TRUE(Eventually([&] { return StateOf(thread) == 0; }));
	status_t exitValue = 0;
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 7);
}

TEST(Threads, ExitThreadUnwindsAndSetsTheExitValue)
{
	// The flag is global, so a repeated run of the test would otherwise find it already true.
	sUnwound = false;
	thread_id thread = spawn_thread(ExitsEarly, "early", B_NORMAL_PRIORITY, NULL);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 42);
	EXPECT_TRUE(sUnwound);
}

TEST(Threads, InfoNameRenameFindAndPriority)
{
	Probe probe;
	// The name has 33 characters; with a B_OS_NAME_LENGTH of 32, 31 of them stay and the final
	// "e!" is cut.
	thread_id thread
	    = spawn_thread(Ticker, "a rather long worker thread name!", B_DISPLAY_PRIORITY, &probe);
	ASSERT_GT(thread, 0);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.thread, thread);
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
	EXPECT_STREQ(info.name,
	    std::string("a rather long worker thread name!").substr(0, B_OS_NAME_LENGTH - 1).c_str());

	ASSERT_EQ(rename_thread(thread, "worker"), B_OK);
	EXPECT_EQ(find_thread("worker"), thread);
	EXPECT_EQ(find_thread("no such thread"), B_NAME_NOT_FOUND);
	// Success returns the previous priority, not B_OK; the info read next shows the new one.
	EXPECT_EQ(set_thread_priority(thread, B_URGENT_DISPLAY_PRIORITY), B_DISPLAY_PRIORITY);
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, "worker");
	EXPECT_EQ(info.priority, B_URGENT_DISPLAY_PRIORITY);

	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return probe.ticks > 0; }));
	probe.stop = true;
	ASSERT_EQ(wait_for_thread(thread, NULL), B_OK);
}

TEST(Threads, CallerIsFoundAndTheMainThreadIsOnlyLookedAt)
{
	thread_id self = find_thread(NULL);
	thread_info info;
	ASSERT_EQ(get_thread_info(self, &info), B_OK);
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.state, B_THREAD_RUNNING);
	EXPECT_EQ(wait_for_thread(self, NULL), B_NOT_ALLOWED);
	EXPECT_EQ(kill_thread(self), B_NOT_ALLOWED);
	EXPECT_EQ(suspend_thread(self), B_NOT_ALLOWED);
}

TEST(Threads, BadArgumentsAreRefused)
{
	EXPECT_EQ(spawn_thread(NULL, "none", B_NORMAL_PRIORITY, NULL), B_BAD_VALUE);
	for (thread_id bad : { -5, 0, INT32_MAX }) {
		SCOPED_TRACE(bad);
		EXPECT_EQ(resume_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(suspend_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(kill_thread(bad), B_BAD_THREAD_ID);
		EXPECT_EQ(wait_for_thread(bad, NULL), B_BAD_THREAD_ID);
		thread_info info;
		EXPECT_EQ(get_thread_info(bad, &info), B_BAD_THREAD_ID);
	}
	// The thread is valid here, so only the null name can cause the refusal.
	EXPECT_EQ(rename_thread(find_thread(NULL), NULL), B_BAD_VALUE);
}

TEST(Threads, SuspensionTakesEffectAtTheNextSnooze)
{
	Probe probe;
	thread_id thread = spawn_thread(Ticker, "ticker", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return probe.ticks > 2; }));

	ASSERT_EQ(suspend_thread(thread), B_OK);
	// suspend_thread returns before the thread has stopped, so the count is taken only once the
	// state shows it.
	ASSERT_TRUE(Eventually([&] { return StateOf(thread) == B_THREAD_SUSPENDED; }));
	int ticks = probe.ticks;
	// A thread still ticking every millisecond would add up to about 30 ticks in this time.
	snooze(30000);
	EXPECT_EQ(probe.ticks, ticks);

	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return probe.ticks > ticks; }));
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	probe.stop = true;
	ASSERT_EQ(wait_for_thread(thread, NULL), B_OK);
}

TEST(Threads, KillingANewThreadEndsItWithoutRunningIt)
{
	Probe probe;
	thread_id thread = spawn_thread(CountAndReturnSeven, "never", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(kill_thread(thread), B_OK);
	EXPECT_EQ(wait_for_thread(thread, NULL), B_BAD_THREAD_ID);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
	snooze(20000);
	EXPECT_EQ(probe.runs, 0);
}

TEST(Threads, KillingARunningThreadDetachesItAndInterruptsItsSleep)
{
	Probe probe;
	thread_id thread = spawn_thread(Ticker, "ticker", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return probe.ticks > 0; }));
	ASSERT_EQ(kill_thread(thread), B_OK);
	thread_info info;
	EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
	EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
	// The id is gone as soon as the kill returns, while the function may still be running, so
	// finished takes the place of wait_for_thread.
	ASSERT_TRUE(Eventually([&] { return probe.finished.load(); }));
	EXPECT_EQ(probe.lastSnooze, B_INTERRUPTED);
}

// Killed right after resume_thread, before it can have been scheduled: a
// resumed thread always runs its function (its sleeps are cut short), so the
// outcome does not depend on the scheduler.
// Sleeps once, far longer than any test waits, unless woken by a kill.
int32 SleepOnce(void* data)
{
	Probe* probe = static_cast<Probe*>(data);
	probe->runs++;
	// This is 60 seconds against the five or so that Eventually polls, so finished can be seen in
	// time only if the sleep was cut short.
	status_t status = snooze(60000000);
	probe->lastSnooze = status;
	if (status == B_OK)
		probe->ticks++;
	probe->finished = true;
	return 0;
}

TEST(Threads, KillingAResumedThreadStillRunsItsFunction)
{
	// Whether the kill comes before the thread's first snooze or during it,
	// the snooze ends interrupted (a busy machine may run either way).
	for (int round = 0; round < 50; round++) {
		Probe probe;
		thread_id thread = spawn_thread(SleepOnce, "resumed", B_NORMAL_PRIORITY, &probe);
		ASSERT_EQ(resume_thread(thread), B_OK);
		ASSERT_EQ(kill_thread(thread), B_OK);
		ASSERT_TRUE(Eventually([&] { return probe.finished.load(); })) << "round " << round;
		EXPECT_EQ(probe.runs, 1);
		EXPECT_EQ(probe.ticks, 0);
		EXPECT_EQ(probe.lastSnooze, B_INTERRUPTED);
	}
}

TEST(Threads, KillingASuspendedThreadReleasesIt)
{
	Probe probe;
	thread_id thread = spawn_thread(Ticker, "ticker", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return probe.ticks > 0; }));
	ASSERT_EQ(suspend_thread(thread), B_OK);
	ASSERT_TRUE(Eventually([&] { return StateOf(thread) == B_THREAD_SUSPENDED; }));
	ASSERT_EQ(kill_thread(thread), B_OK);
	// No resume follows the kill, so the kill alone must get the thread out of its suspended
	// snooze.
	ASSERT_TRUE(Eventually([&] { return probe.finished.load(); }));
}

TEST(Teams, CurrentTeamAndItsThreads)
{
	team_info team;
	ASSERT_EQ(get_team_info(B_CURRENT_TEAM, &team), B_OK);
	EXPECT_EQ(team.team, getpid());
	EXPECT_GE(team.thread_count, 1);
	EXPECT_GE(team.argc, 1);
	EXPECT_NE(team.args[0], '\0');
	EXPECT_EQ(team.uid, getuid());
	EXPECT_GT(team.area_count, 0);

	Probe probe;
	// Never resumed before the listing, so this also checks that a suspended thread is listed.
	thread_id worker = spawn_thread(Ticker, "listed", B_NORMAL_PRIORITY, &probe);
	bool sawSelf = false;
	bool sawWorker = false;
	int32 cookie = 0;
	thread_info info;
	while (get_next_thread_info(getpid(), &cookie, &info) == B_OK) {
		EXPECT_EQ(info.team, getpid());
		sawSelf = sawSelf || info.thread == find_thread(NULL);
		sawWorker = sawWorker || (info.thread == worker && strcmp(info.name, "listed") == 0);
	}
	EXPECT_TRUE(sawSelf);
	EXPECT_TRUE(sawWorker);
	// Set before the wait starts the worker, so Ticker skips its loop and returns at once.
	probe.stop = true;
	ASSERT_EQ(wait_for_thread(worker, NULL), B_OK);

	EXPECT_EQ(get_team_info(-3, &team), B_BAD_TEAM_ID);
	// A thread's id is not accepted as a team's.
	EXPECT_EQ(get_team_info(worker, &team), B_BAD_TEAM_ID);
	cookie = 0;
	EXPECT_EQ(get_next_thread_info(INT32_MAX, &cookie, &info), B_BAD_TEAM_ID);
}

TEST(SystemInfo, DescribesThisMachine)
{
	system_info info;
	ASSERT_EQ(get_system_info(&info), B_OK);
	EXPECT_EQ(info.cpu_count, int32(sysconf(_SC_NPROCESSORS_ONLN)));
	EXPECT_GT(info.max_pages, 0);
	EXPECT_GE(info.used_pages, 0);
	EXPECT_LE(info.used_pages, info.max_pages);
	// At least 16 MB of memory, at most 64 TB.
	EXPECT_GT(info.max_pages * B_PAGE_SIZE, int64(16) << 20);
	// The cast comes before the shift, since 64 << 40 does not fit in an int.
	EXPECT_LT(info.max_pages * B_PAGE_SIZE, int64(64) << 40);
	EXPECT_EQ(strncmp(info.kernel_name, "Linux ", 6), 0) << info.kernel_name;
	EXPECT_NE(info.kernel_build_date[0], '\0');
	EXPECT_GT(info.kernel_version, 2000000);
	EXPECT_LT(info.boot_time, real_time_clock_usecs());
	// 946684800 is the start of 2000 in Unix seconds, scaled to the microseconds of boot_time.
	EXPECT_GT(info.boot_time, bigtime_t(946684800) * 1000000); // after 2000
	EXPECT_GE(info.used_teams, 1);
	EXPECT_EQ(get_system_info(NULL), B_BAD_VALUE);
}

TEST(Clocks, SystemTimeIsMonotonicMicrosecondsAndRealTimeIsTheCalendar)
{
	bigtime_t before = system_time();
	snooze(20000);
	bigtime_t elapsed = system_time() - before;
	EXPECT_GE(elapsed, 20000);
	// The two bounds also pin the unit: 20 ms would read as about 20 in milliseconds and as at
	// least 20000000 in nanoseconds.
	EXPECT_LT(elapsed, 20000000);
	// The second may change between the two calls, so a difference of one is accepted.
	EXPECT_LE(std::abs(int64(real_time_clock()) - int64(time(NULL))), 1);
	bigtime_t until = system_time() + 5000;
	EXPECT_EQ(snooze_until(until, B_SYSTEM_TIMEBASE), B_OK);
	EXPECT_GE(system_time(), until);
}
