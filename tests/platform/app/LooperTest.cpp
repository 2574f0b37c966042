/*
 * Checks how loopers dispatch, lock, reply, nest and quit when several threads use them at once. A
 * RecordingLooper writes message values into a Log from its dispatch, and the test thread blocks
 * on that Log until enough have arrived. Optional OnMessage callbacks replace the default
 * recording to act out slow, silent, replying or nesting handlers. Loopers are created on the heap
 * and destroy themselves when they quit, so a test must hold the lock to call Quit() and must not
 * use the pointer afterwards. The logs and flags they refer to live on the test's stack and have
 * to outlast them.
 */
#include <Looper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Handler.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>

namespace {

using namespace std::chrono_literals;

/// A thread-safe record of what a looper saw, with a wait for a count.
class Log {
public:
	void Add(int32 value)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fValues.push_back(value);
		fCond.notify_all();
	}
	// The predicate is checked under the lock before sleeping, so values added earlier count too.
	// Returns false if the timeout passes with too few values; more than count is also a success.
	bool WaitFor(size_t count, std::chrono::milliseconds timeout = 5000ms)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return fCond.wait_for(guard, timeout, [&] { return fValues.size() >= count; });
	}
	// Returns a copy, so the caller can walk the values without the lock while the looper goes on
	// adding.
	std::vector<int32> Values()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fValues;
	}
	size_t Size()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fValues.size();
	}

private:
	std::mutex fLock;
	std::condition_variable fCond;
	std::vector<int32> fValues;
};

/// Records the "value" of every message, and whether it ran locked.
class RecordingLooper : public BLooper {
public:
	RecordingLooper(Log* log, std::atomic<bool>* deleted = nullptr)
		:
		BLooper("recording"),
		fLog(log),
		fDeleted(deleted)
	{
	}
	// The flag is atomic because the destructor may run on the looper's thread while the test
	// thread polls it.
	~RecordingLooper() override
	{
		if (fDeleted)
			*fDeleted = true;
	}

	void MessageReceived(BMessage* message) override
	{
		// Dispatch is expected to hold the looper's lock; violations are counted here and compared
		// with zero by the test.
		if (!IsLocked())
			unlockedDispatches++;
		// A callback that returns true consumes the message, so it never reaches the log.
		// Otherwise the "value" field is logged, or the what code when that field is missing.
		if (OnMessage && OnMessage(message))
			return;
		fLog->Add(message->GetInt32("value", int32(message->what)));
	}

	std::function<bool(BMessage*)> OnMessage;
	std::atomic<int> unlockedDispatches { 0 };

private:
	Log* fLog;
	std::atomic<bool>* fDeleted;
};

// Quit() needs the lock and deletes the looper, so the caller's pointer is dead after this. A
// failed ASSERT leaves only this helper, not the test that called it.
void
quit(BLooper* looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

BMessage
valued(int32 value)
{
	BMessage message('VALU');
	message.AddInt32("value", value);
	return message;
}

} // namespace

TEST(Looper, DispatchesInOrderUnderItsLock)
{
	Log log;
	std::atomic<bool> deleted { false };
	auto* looper = new RecordingLooper(&log, &deleted);
	// A new looper is locked by its creator until it runs.
	EXPECT_TRUE(looper->IsLocked());
	// Run() gives up the creator's lock, which lets the loop begin dispatching.
	thread_id thread = looper->Run();
	EXPECT_GT(thread, 0);
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_EQ(looper->Thread(), thread);
	for (int32 i = 0; i < 200; i++) {
		// The message dies at the end of each pass, so what is dispatched later cannot depend on
		// this object.
		BMessage message = valued(i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	ASSERT_TRUE(log.WaitFor(200));
	std::vector<int32> values = log.Values();
	for (int32 i = 0; i < 200; i++)
		EXPECT_EQ(values[i], i);
	EXPECT_EQ(looper->unlockedDispatches, 0);

	// Made while the looper lives, the messenger has to notice its end: it turns invalid and
	// sending reports B_BAD_PORT_ID.
	BMessenger messenger(looper);
	EXPECT_TRUE(messenger.IsValid());
	quit(looper);
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('GONE'), B_BAD_PORT_ID);
}

TEST(Looper, PostMessageFromManyThreadsKeepsEachSendersOrder)
{
	Log log;
	auto* looper = new RecordingLooper(&log);
	looper->Run();
	constexpr int kThreads = 6;
	constexpr int kEach = 300;
	std::vector<std::thread> threads;
	BMessenger messenger(looper);
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([t, looper, &messenger] {
			for (int i = 0; i < kEach; i++) {
				// The value encodes sender and sequence: sender 2's message 5 is 20005, which
				// splits back into 2 and 5. This works while kEach stays at or below 10000.
				BMessage message = valued(t * 10000 + i);
				// Both ways of sending are safe from any thread.
				if (i % 2 == 0)
					looper->PostMessage(&message);
				else
					messenger.SendMessage(&message);
			}
		});
	}
	for (auto& thread : threads)
		thread.join();
	ASSERT_TRUE(log.WaitFor(kThreads * kEach));
	// Starting at -1 makes 0 the first value expected from each sender. Requiring exactly last + 1
	// catches losses, duplicates and reordering, while senders may interleave freely.
	std::vector<int32> last(kThreads, -1);
	for (int32 value : log.Values()) {
		int t = value / 10000;
		EXPECT_EQ(value % 10000, last[t] + 1);
		last[t] = value % 10000;
	}
	quit(looper);
}

TEST(Looper, LockFromAnotherThreadWaitsForTheDispatch)
{
	Log log;
	auto* looper = new RecordingLooper(&log);
	std::atomic<bool> inHandler { false };
	std::atomic<bool> handlerDone { false };
	looper->OnMessage = [&](BMessage* message) {
		if (message->what != 'SLOW')
			return false;
		// Set before the sleep, so the test thread knows that the dispatch has begun and the lock
		// is taken.
		inHandler = true;
		std::this_thread::sleep_for(200ms);
		handlerDone = true;
		return true;
	};
	looper->Run();
	looper->PostMessage('SLOW');
	while (!inHandler)
		std::this_thread::sleep_for(1ms);
	// This timeout is far shorter than the handler's 200 ms sleep, so it expires while the
	// dispatch still holds the lock.
	EXPECT_EQ(looper->LockWithTimeout(10000), B_TIMED_OUT);
	// Without a timeout, Lock() waits until the dispatch ends, by which time handlerDone has been
	// set.
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(handlerDone);
	EXPECT_TRUE(looper->IsLocked());
	// Recursive.
	ASSERT_TRUE(looper->Lock());
	// Two holds are outstanding; the Unlock() below drops one and the looper stays locked.
	EXPECT_EQ(looper->CountLocks(), 2);
	looper->Unlock();

	// While we hold the lock nothing is dispatched; unlocking lets it through.
	BMessage message = valued(5);
	looper->PostMessage(&message);
	std::this_thread::sleep_for(100ms);
	// 'SLOW' was consumed by the callback, so an empty log means that the value 5 is still held
	// back.
	EXPECT_EQ(log.Size(), 0u);
	looper->Unlock();
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_EQ(log.Values()[0], 5);
	quit(looper);
}

TEST(Looper, HandlersTargetsAndCurrentMessage)
{
	Log looperLog, handlerLog;
	auto* looper = new RecordingLooper(&looperLog);
	class Recorder : public BHandler {
	public:
		Recorder(Log* log)
			:
			BHandler("recorder"),
			fLog(log)
		{
		}
		void MessageReceived(BMessage* message) override
		{
			// Detaching hands the message to the handler, so it outlives the dispatch and the test
			// has to delete it. It is stored before the log entry is added, so a test that has
			// waited for the entry can read the pointer.
			if (message->what == 'DTCH')
				detached = Looper()->DetachCurrentMessage();
			fLog->Add(message->GetInt32("value", 0));
		}
		BMessage* detached = nullptr;

	private:
		Log* fLog;
	} handler(&handlerLog);

	looper->AddHandler(&handler);
	EXPECT_EQ(handler.Looper(), looper);
	// The looper is a handler too and occupies index 0, so adding one handler gives a count of 2.
	EXPECT_EQ(looper->CountHandlers(), 2);
	EXPECT_EQ(looper->HandlerAt(0), looper);
	EXPECT_EQ(looper->HandlerAt(1), &handler);
	EXPECT_EQ(looper->IndexOf(&handler), 1);
	looper->Run();

	BMessage toHandler = valued(1);
	ASSERT_EQ(looper->PostMessage(&toHandler, &handler), B_OK);
	BMessage viaMessenger = valued(2);
	ASSERT_EQ(BMessenger(&handler).SendMessage(&viaMessenger), B_OK);
	BMessage toLooper = valued(3);
	ASSERT_EQ(looper->PostMessage(&toLooper), B_OK);
	BMessage detach('DTCH');
	detach.AddInt32("value", 4);
	ASSERT_EQ(looper->PostMessage(&detach, &handler), B_OK);
	// Handler and looper write separate logs, so each needs its own wait; order is checked only
	// within each log.
	ASSERT_TRUE(handlerLog.WaitFor(3));
	ASSERT_TRUE(looperLog.WaitFor(1));
	EXPECT_EQ(handlerLog.Values(), (std::vector<int32> { 1, 2, 4 }));
	EXPECT_EQ(looperLog.Values(), (std::vector<int32> { 3 }));
	ASSERT_NE(handler.detached, nullptr);
	EXPECT_EQ(handler.detached->FindInt32("value"), 4);
	delete handler.detached;

	// A handler not in the looper is refused.
	BHandler stranger;
	EXPECT_NE(looper->PostMessage('NOPE', &stranger), B_OK);

	// The handler list is changed under the lock, and the same hold then serves Quit().
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->RemoveHandler(&handler));
	EXPECT_EQ(handler.Looper(), nullptr);
	EXPECT_FALSE(BMessenger(&handler).IsValid());
	looper->Quit();
}

TEST(Looper, SynchronousSendGetsTheReply)
{
	Log log;
	auto* looper = new RecordingLooper(&log);
	looper->OnMessage = [](BMessage* message) {
		switch (message->what) {
			case 'ECHO': {
				EXPECT_TRUE(message->IsSourceWaiting());
				BMessage reply('RPLY');
				reply.AddInt32("value", message->FindInt32("value") * 2);
				EXPECT_EQ(message->SendReply(&reply), B_OK);
				// The first reply uses up the request, so a second one is refused.
				EXPECT_EQ(message->SendReply(&reply), B_DUPLICATE_REPLY);
				return true;
			}
			case 'SLOW':
				std::this_thread::sleep_for(300ms);
				return true;
			case 'SILN':
				return true;
		}
		return false;
	};
	looper->Run();
	BMessenger messenger(looper);

	BMessage request('ECHO');
	request.AddInt32("value", 21);
	BMessage reply;
	ASSERT_EQ(messenger.SendMessage(&request, &reply), B_OK);
	EXPECT_EQ(reply.what, uint32('RPLY'));
	EXPECT_EQ(reply.FindInt32("value"), 42);
	EXPECT_TRUE(reply.IsReply());
	// The reply carries the request it answers, so the sender can look back at it.
	ASSERT_NE(reply.Previous(), nullptr);
	EXPECT_EQ(reply.Previous()->what, uint32('ECHO'));

	// A message dropped unanswered gives B_NO_REPLY.
	ASSERT_EQ(messenger.SendMessage('SILN', &reply), B_OK);
	EXPECT_EQ(reply.what, uint32(B_NO_REPLY));

	// An unknown message at the end of the handler chain is "not understood".
	class Plain : public BLooper {
	} *plain = new Plain();
	plain->Run();
	ASSERT_EQ(BMessenger(plain).SendMessage('WHAT', &reply), B_OK);
	EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));
	quit(plain);

	BMessage slow('SLOW');
	// Delivery may wait forever, but the wait for the reply is short against the handler's 300 ms
	// sleep. The quit below has to wait for that handler to finish, since it needs the lock.
	EXPECT_EQ(messenger.SendMessage(&slow, &reply, B_INFINITE_TIMEOUT, 20000), B_TIMED_OUT);
	quit(looper);
}

TEST(Looper, SynchronousSendFromAHandlerNeverDeadlocks)
{
	Log logA, logB;
	auto* a = new RecordingLooper(&logA);
	auto* b = new RecordingLooper(&logB);
	b->OnMessage = [](BMessage* message) {
		if (message->what != 'ASKB')
			return false;
		BMessage reply('ANSB');
		message->SendReply(&reply);
		return true;
	};
	// The starting values differ from the expected results, so the checks cannot pass if the
	// handler never stored anything.
	std::atomic<status_t> selfStatus { B_OK };
	std::atomic<status_t> otherStatus { B_ERROR };
	std::atomic<uint32> otherReply { 0 };
	a->OnMessage = [&](BMessage* message) {
		if (message->what != 'GO__')
			return false;
		BMessage reply;
		// To itself: it cannot be served while this handler runs.
		selfStatus = BMessenger(a).SendMessage('SELF', &reply);
		// To another looper on the same thread: served by a nested run.
		otherStatus = BMessenger(b).SendMessage('ASKB', &reply);
		otherReply = reply.what;
		// Added after all three results are stored; the test thread reads them only once this
		// entry has arrived.
		logA.Add(1);
		return true;
	};
	a->Run();
	b->Run();
	a->PostMessage('GO__');
	ASSERT_TRUE(logA.WaitFor(1));
	EXPECT_EQ(selfStatus, B_WOULD_BLOCK);
	EXPECT_EQ(otherStatus, B_OK);
	EXPECT_EQ(otherReply, uint32('ANSB'));
	quit(a);
	quit(b);
}

TEST(Looper, NestedRunHoldsBackOnlyItsOwnLooper)
{
	Log logA, logB;
	auto* a = new RecordingLooper(&logA);
	auto* b = new RecordingLooper(&logB);
	std::atomic<bool> release { false };
	std::atomic<bool> aGotMessageDuringNest { false };
	std::atomic<bool> nesting { false };
	a->OnMessage = [&](BMessage* message) {
		if (message->what == 'NEST') {
			nesting = true;
			// Blocks inside the handler of a while other loopers are dispatched, until the
			// callback of b sets release.
			status_t status = BLooper::vn_RunNested([&] { return release.load(); });
			EXPECT_EQ(status, B_OK);
			nesting = false;
			logA.Add(-1);
			return true;
		}
		// Any message that reaches a before the nested run ends is a violation, recorded here and
		// checked later.
		if (nesting)
			aGotMessageDuringNest = true;
		return false;
	};
	b->OnMessage = [&](BMessage* message) {
		if (message->what == 'DONE') {
			release = true;
			return true;
		}
		return false;
	};
	a->Run();
	b->Run();
	a->PostMessage('NEST');
	// Messages are posted only once a is inside its handler, so they arrive during the nested run.
	while (!nesting)
		std::this_thread::sleep_for(1ms);
	BMessage forA = valued(10);
	a->PostMessage(&forA);
	for (int32 i = 0; i < 5; i++) {
		BMessage forB = valued(i);
		b->PostMessage(&forB);
	}
	// B keeps being dispatched while A waits inside its handler.
	ASSERT_TRUE(logB.WaitFor(5));
	EXPECT_EQ(logA.Size(), 0u);
	b->PostMessage('DONE');
	ASSERT_TRUE(logA.WaitFor(2));
	EXPECT_FALSE(aGotMessageDuringNest);
	// The -1 is logged as the handler finishes and the held-back 10 follows, so the message was
	// delayed and not lost.
	EXPECT_EQ(logA.Values(), (std::vector<int32> { -1, 10 }));

	// A timeout ends a nested run that never finishes.
	std::atomic<status_t> timedOut { B_OK };
	a->OnMessage = [&](BMessage* message) {
		if (message->what != 'WAIT')
			return false;
		timedOut = BLooper::vn_RunNested([] { return false; }, 30000);
		logA.Add(-2);
		return true;
	};
	a->PostMessage('WAIT');
	// The log still holds -1 and 10 from the first part, so the new entry is the third.
	ASSERT_TRUE(logA.WaitFor(3));
	EXPECT_EQ(timedOut, B_TIMED_OUT);
	quit(a);
	quit(b);
}

TEST(Looper, QuitFromItsOwnHandlerAndQuitRequested)
{
	Log log;
	std::atomic<bool> deleted { false };
	class Refusing : public RecordingLooper {
	public:
		using RecordingLooper::RecordingLooper;
		// The first request makes asked 1 and is refused; the second makes it 2 and is accepted.
		bool QuitRequested() override { return ++asked > 1; }
		std::atomic<int> asked { 0 };
	};
	auto* looper = new Refusing(&log, &deleted);
	BMessenger messenger(looper);
	looper->Run();
	messenger.SendMessage(B_QUIT_REQUESTED);
	BMessage after = valued(1);
	messenger.SendMessage(&after);
	// Messages are handled in order, so seeing the value 1 proves that the quit request before it
	// was already refused.
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_FALSE(deleted);
	messenger.SendMessage(B_QUIT_REQUESTED);
	// The looper now deletes itself on its own time, so only the flag may be examined. The loop
	// gives up after about 5 seconds.
	for (int i = 0; i < 500 && !deleted; i++)
		std::this_thread::sleep_for(10ms);
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(messenger.IsValid());
}

TEST(Looper, LockTargetWaitsAndFailsForAGoneLooper)
{
	Log log;
	auto* looper = new RecordingLooper(&log);
	looper->Run();
	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.LockTarget());
	std::atomic<status_t> other { B_OK };
	// Lock holds belong to a thread, so a second thread must time out although this one could lock
	// again. Joining at once makes the result ready to read.
	std::thread([&] { other = messenger.LockTargetWithTimeout(20000); }).join();
	EXPECT_EQ(other, B_TIMED_OUT);
	BLooper* target = nullptr;
	messenger.Target(&target);
	EXPECT_EQ(target, looper);
	// LockTarget() took the looper's own lock, which is the one Quit() requires.
	looper->Quit();
	EXPECT_FALSE(messenger.LockTarget());
}

TEST(MessageQueue, KeepsOrderAndFinds)
{
	BMessageQueue queue;
	EXPECT_TRUE(queue.IsEmpty());
	BMessage* a = new BMessage('AAAA');
	BMessage* b = new BMessage('BBBB');
	BMessage* c = new BMessage('AAAA');
	// The queue owns a message from here on. RemoveMessage() and NextMessage() give it back, and
	// then the caller must delete it.
	queue.AddMessage(a);
	queue.AddMessage(b);
	queue.AddMessage(c);
	EXPECT_EQ(queue.CountMessages(), 3);
	EXPECT_EQ(queue.FindMessage(1), b);
	// With a what code, the index counts only matching messages: a is match 0 and c is match 1,
	// although c is third in the queue.
	EXPECT_EQ(queue.FindMessage('AAAA', 1), c);
	EXPECT_EQ(queue.FindMessage('CCCC'), nullptr);
	queue.RemoveMessage(b);
	delete b;
	ASSERT_TRUE(queue.Lock());
	EXPECT_TRUE(queue.IsLocked());
	queue.Unlock();
	BMessage* next = queue.NextMessage();
	EXPECT_EQ(next, a);
	delete next;
	EXPECT_EQ(queue.CountMessages(), 1);
	// The queue deletes what is left.
}

TEST(Looper, AsynchronousRepliesReachTheReplyHandler)
{
	Log logA, logB;
	auto* a = new RecordingLooper(&logA);
	auto* b = new RecordingLooper(&logB);
	std::atomic<bool> wasReply { false };
	std::atomic<uint32> previous { 0 };
	a->OnMessage = [&](BMessage* message) {
		if (message->what != 'ANSW')
			return false;
		wasReply = message->IsReply();
		// Previous() may be null; storing 0 then makes the comparison with 'QUES' fail without a
		// crash.
		previous = message->Previous() ? message->Previous()->what : 0;
		logA.Add(1);
		return true;
	};
	b->OnMessage = [&](BMessage* message) {
		if (message->what != 'QUES')
			return false;
		EXPECT_FALSE(message->IsSourceWaiting());
		EXPECT_TRUE(message->ReturnAddress().IsValid());
		message->SendReply('ANSW');
		return true;
	};
	a->Run();
	b->Run();
	// Passing a as the reply handler makes the send asynchronous: no thread waits, and the answer
	// is dispatched by a as an ordinary message.
	ASSERT_EQ(BMessenger(b).SendMessage('QUES', a), B_OK);
	ASSERT_TRUE(logA.WaitFor(1));
	EXPECT_TRUE(wasReply);
	EXPECT_EQ(previous, uint32('QUES'));

	// Dropped messages keep their drop point through the queue.
	std::atomic<bool> dropped { false };
	b->OnMessage = [&](BMessage* message) {
		if (message->what != B_SIMPLE_DATA)
			return false;
		dropped = message->WasDropped() && message->DropPoint() == BPoint(12, 34);
		logB.Add(2);
		return true;
	};
	BMessage drop(B_SIMPLE_DATA);
	drop.vn_SetDropped(BPoint(12, 34));
	b->PostMessage(&drop);
	ASSERT_TRUE(logB.WaitFor(1));
	EXPECT_TRUE(dropped);
	quit(a);
	quit(b);
}
