// A nested run inside a handler holds back every looper that handler has
// locked, not only its own, as threads of their own would be held.

#include <Looper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <Message.h>

namespace {

using namespace std::chrono_literals;

class Hooked : public BLooper {
public:
	explicit Hooked(const char* name) :
	    BLooper(name)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (OnMessage)
			OnMessage(message);
	}
	std::function<void(BMessage*)> OnMessage;
};

bool
wait_for(const std::function<bool()>& condition)
{
	for (int i = 0; i < 500; i++) {
		if (condition())
			return true;
		std::this_thread::sleep_for(10ms);
	}
	return false;
}

} // namespace

TEST(NestedRun, HoldsBackTheLoopersTheHandlerLocked)
{
	auto* a = new Hooked("a");
	auto* b = new Hooked("b");
	auto* c = new Hooked("c");
	std::atomic<bool> release { false };
	std::atomic<bool> nesting { false };
	std::atomic<int> bDuringNest { 0 };
	std::atomic<int> bTotal { 0 };
	std::atomic<int> cTotal { 0 };

	a->OnMessage = [&](BMessage* message) {
		if (message->what != 'NEST')
			return;
		// The handler is in the middle of changing b.
		ASSERT_TRUE(b->Lock());
		nesting = true;
		EXPECT_EQ(BLooper::vn_RunNested([&] { return release.load(); }), B_OK);
		nesting = false;
		b->Unlock();
	};
	b->OnMessage = [&](BMessage*) {
		if (nesting)
			bDuringNest++;
		bTotal++;
	};
	c->OnMessage = [&](BMessage* message) {
		cTotal++;
		if (message->what == 'DONE')
			release = true;
	};
	a->Run();
	b->Run();
	c->Run();

	a->PostMessage('NEST');
	ASSERT_TRUE(wait_for([&] { return nesting.load(); }));
	b->PostMessage('TOUC');
	c->PostMessage('TICK');
	// c keeps running; b waits for the handler that holds it.
	ASSERT_TRUE(wait_for([&] { return cTotal.load() == 1; }));
	std::this_thread::sleep_for(50ms);
	EXPECT_EQ(bTotal.load(), 0);
	c->PostMessage('DONE');
	ASSERT_TRUE(wait_for([&] { return bTotal.load() == 1; }));
	EXPECT_EQ(bDuringNest.load(), 0);

	for (BLooper* looper : { (BLooper*)a, (BLooper*)b, (BLooper*)c }) {
		if (looper->Lock())
			looper->Quit();
	}
}
