/*
 * Drives the application object through launch, message delivery and shutdown, and compares what
 * its hooks recorded with the expected order. Tests that run the application set the launch
 * arguments first, then construct TestApp and block in Run() until a quit arrives from a hook, a
 * timer-driven pulse, a worker or another looper. Each of them therefore arranges its own way out
 * before calling Run(). The recorded events and the destruction flags are examined only after
 * Run() has returned.
 */
#include <Application.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Entry.h>
#include <EventLoop.h>
#include <Message.h>
#include <PlainEventLoop.h>

#include "TestEnvironment.h"

namespace {

using namespace std::chrono_literals;

/// Records the hooks in the order they ran.
class TestApp : public BApplication {
public:
	TestApp()
		:
		BApplication("application/x-vnd.Varnook-test")
	{
	}

	void ArgvReceived(int32 argc, char** argv) override
	{
		events.push_back("argv " + std::to_string(argc));
		BApplication::ArgvReceived(argc, argv);
	}
	void RefsReceived(BMessage* message) override
	{
		events.push_back(std::string("refs launching=") + (IsLaunching() ? "1" : "0"));
		entry_ref ref;
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
			refs.push_back(std::string(ref.directory_path()) + "/" + ref.name);
	}
	void ReadyToRun() override
	{
		events.push_back("ready");
		// An empty std::function throws when called, and some tests leave OnReady unset.
		if (OnReady)
			OnReady();
	}
	void Pulse() override
	{
		// Comparing with == posts the quit once, at the third pulse, even if more pulses run
		// before the loop handles it.
		if (++pulses == 3)
			PostMessage(B_QUIT_REQUESTED);
	}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'WORK') {
			events.push_back("work " + std::to_string(message->FindInt32("n")));
			return;
		}
		BApplication::MessageReceived(message);
	}

	std::vector<std::string> events;
	std::vector<std::string> refs;
	std::function<void()> OnReady;
	std::atomic<int> pulses { 0 };
};

/// A looper the application asks before it quits, like a window.
class WindowLike : public BLooper {
public:
	WindowLike(bool* deleted, int refusals)
		:
		fDeleted(deleted),
		fRefusals(refusals)
	{
	}
	~WindowLike() override { *fDeleted = true; }
	// Built with 1 refusal, the first call compares 1 with 0 and refuses, leaving 0; the second
	// call then agrees.
	bool QuitRequested() override { return fRefusals-- <= 0; }
	bool vn_QuitsWithApplication() const override { return true; }

private:
	bool* fDeleted;
	int fRefusals;
};

} // namespace

TEST(Application, LaunchDeliversArgumentsRefsThenReadyToRun)
{
	std::string first = VarnookTest::WriteFile("docs/first doc.vnk", "x");
	std::string second = VarnookTest::WriteFile("second.vnk", "y");
	const char* argv[] = { "varnook", "second.vnk", "--not-a-file", "file://" "/nowhere/missing",
		nullptr, nullptr, nullptr };
	std::string uri = "file://" + VarnookTest::TestDir() + "/docs/first%20doc.vnk";
	// uri and cut own the bytes argv points at, and both stay in scope until the test ends.
	argv[4] = uri.c_str();
	// An encoded NUL names no file; cut there, it named the first document.
	std::string cut = uri + "%00.other";
	argv[5] = cut.c_str();
	// Six arguments count for ArgvReceived, but only second.vnk and the decoded URI name existing
	// files, so two refs are expected, in argument order.
	vn_set_launch_arguments(6, argv);

	TestApp app;
	ASSERT_EQ(app.InitCheck(), B_OK);
	EXPECT_EQ(be_app, &app);
	EXPECT_TRUE(be_app_messenger.IsValid());
	EXPECT_TRUE(app.IsLaunching());
	app.OnReady = [&app] { app.PostMessage(B_QUIT_REQUESTED); };
	app.Run();
	EXPECT_EQ(app.events,
		(std::vector<std::string> { "argv 6", "refs launching=1", "ready" }));
	ASSERT_EQ(app.refs.size(), 2u);
	EXPECT_EQ(app.refs[0], second);
	EXPECT_EQ(app.refs[1], first);
	EXPECT_FALSE(app.IsLaunching());
}

TEST(Application, WorkersReportThroughTheMessengerAndPulseRuns)
{
	vn_set_launch_arguments(0, nullptr);
	TestApp app;
	app.SetPulseRate(10000);
	std::vector<std::thread> workers;
	app.OnReady = [&workers] {
		for (int t = 0; t < 3; t++) {
			// t is captured by value because the loop variable changes and ends before the worker
			// may read it.
			workers.emplace_back([t] {
				BMessage message('WORK');
				message.AddInt32("n", t);
				be_app_messenger.SendMessage(&message);
			});
		}
	};
	app.Run();
	for (auto& worker : workers)
		worker.join();
	EXPECT_GE(app.pulses, 3);
	int work = 0;
	// rfind with position 0 can match only at the start, so this adds 1 for each event with the
	// "work " prefix.
	for (const std::string& event : app.events)
		work += event.rfind("work ", 0) == 0;
	EXPECT_EQ(work, 3);
}

TEST(Application, QuitRequestedAsksWindowLikeLoopersFirst)
{
	vn_set_launch_arguments(0, nullptr);
	TestApp app;
	app.SetPulseRate(0);
	bool windowDeleted = false;
	bool plainDeleted = false;
	auto* window = new WindowLike(&windowDeleted, 1);
	window->Run();
	class Plain : public BLooper {
	public:
		Plain(bool* deleted)
			:
			fDeleted(deleted)
		{
		}
		~Plain() override { *fDeleted = true; }
		bool* fDeleted;
	}* plain = new Plain(&plainDeleted);
	plain->Run();

	int attempts = 0;
	std::thread asker;
	// The first request is refused by the window; ask again from a worker.
	app.OnReady = [&] {
		attempts++;
		app.PostMessage(B_QUIT_REQUESTED);
		// The delay lets the window refuse the first request before the second one is sent.
		asker = std::thread([] {
			std::this_thread::sleep_for(50ms);
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
	};
	app.Run();
	asker.join();
	// ReadyToRun ran once, so a refused quit does not repeat the launch sequence.
	EXPECT_EQ(attempts, 1);
	EXPECT_TRUE(windowDeleted);
	// Plain loopers are not the application's to quit.
	EXPECT_FALSE(plainDeleted);
	ASSERT_TRUE(plain->Lock());
	plain->Quit();
	EXPECT_TRUE(plainDeleted);
}

TEST(Application, LoopersMadeBeforeRunWaitForIt)
{
	vn_set_launch_arguments(0, nullptr);
	TestApp app;
	// A looper that runs before the application is dispatched by its loop.
	class Counter : public BLooper {
	public:
		void MessageReceived(BMessage* message) override
		{
			if (message->what == 'CNT_') {
				received++;
				be_app->PostMessage(B_QUIT_REQUESTED);
				return;
			}
			BLooper::MessageReceived(message);
		}
		std::atomic<int> received { 0 };
	}* counter = new Counter();
	counter->Run();
	counter->PostMessage('CNT_');
	std::this_thread::sleep_for(50ms);
	// The counter is already running and has a message queued, yet nothing is dispatched until
	// app.Run() starts the loop.
	EXPECT_EQ(counter->received, 0);
	app.Run();
	EXPECT_EQ(counter->received, 1);
	ASSERT_TRUE(counter->Lock());
	counter->Quit();
}

TEST(Application, NestedRunBeforeRunAndVariantChoice)
{
	vn_set_launch_arguments(0, nullptr);
	static std::atomic<int> made;
	// The static keeps its value if the test is repeated in one process, so it starts from zero
	// here.
	made = 0;
	EventLoop::SetFactory([]() -> EventLoop* {
		made++;
		return new PlainEventLoop();
	});
	{
		TestApp app;
		bool done = false;
		// Before Run() the application's thread pumps for a nested run.
		EventLoop::AddTimer(10000, false, [&done] { done = true; });
		EXPECT_EQ(BLooper::vn_RunNested([&done] { return done; }, 5000000), B_OK);
		EXPECT_EQ(made, 1);
		app.OnReady = [&app] {
			EXPECT_NE(EventLoop::Current(), nullptr);
			app.Quit();
		};
		app.Run();
		// The nested run and Run() each made one loop, hence 2 in total.
		EXPECT_EQ(made, 2);
		EXPECT_EQ(EventLoop::Current(), nullptr);
	}
	// Dropping the counting factory keeps it from serving later tests.
	EventLoop::SetFactory(nullptr);
	EXPECT_EQ(be_app, nullptr);
}

TEST(Application, BadSignatureFailsInitCheck)
{
	status_t status = B_OK;
	BApplication app("not-a-signature", &status);
	// The failure shows both through the status pointer, which started as B_OK, and through
	// InitCheck().
	EXPECT_EQ(status, B_BAD_VALUE);
	EXPECT_EQ(app.InitCheck(), B_BAD_VALUE);
}
