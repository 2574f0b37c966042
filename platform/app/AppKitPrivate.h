#pragma once

// Internals shared by the application kit's sources: the delivery record a
// queued message carries, the reply slot a synchronous sender waits on, the
// shared core of a looper (lock and queue, outliving the BLooper object so
// that senders holding it never touch freed memory), the token registry that
// messengers resolve through, and the dispatcher's entry points.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <OS.h>
#include <SupportDefs.h>

#include "Message.h"
#include "MessageQueue.h"
#include "Point.h"

class BHandler;
class BLooper;

namespace vn_app {

/// The calling thread's id (Linux thread id, as find_thread(NULL)).
thread_id CurrentThread();
/// Microseconds on a monotonic clock.
bigtime_t Now();

/// Where a synchronous sender waits for its reply.
struct ReplySlot {
	std::mutex lock;
	std::condition_variable cond;
	bool done = false;
	BMessage reply;

	/// Stores the reply (first one wins) and wakes the waiter.
	bool Complete(BMessage&& message);
};

/// What a message carries on its way through a looper's queue.
struct Delivery {
	/// Target handler token; -1 for the looper's preferred handler.
	int32 targetHandler = -1;
	int32 replyLooper = -1;
	int32 replyHandler = -1;
	std::shared_ptr<ReplySlot> slot;
	bool replied = false;
	bool isReply = false;
	bool wasDropped = false;
	BPoint dropPoint;
	BPoint dropOffset;
	std::unique_ptr<BMessage> previous;
};

/// A recursive lock whose owner can be asked for and that can be killed
/// (waiters then fail) when its looper goes.
class RecursiveLock {
public:
	/// B_OK, B_TIMED_OUT, or B_BAD_VALUE once killed.
	status_t Lock(bigtime_t timeout = B_INFINITE_TIMEOUT);
	bool TryLock();
	/// Returns true when the lock became free.
	bool Unlock();
	bool IsLockedByCaller() const;
	/// Whether the caller holds it and took it inside a handler (a dispatch
	/// further up its stack), not before any dispatch began.
	bool IsHeldByCallerHandler() const;
	thread_id Owner() const;
	int32 Count() const;
	/// Releases the lock for good: every waiter and later Lock fails.
	void Kill();

private:
	mutable std::mutex fMutex;
	std::condition_variable fCond;
	thread_id fOwner = -1;
	int32 fCount = 0;
	/// How many dispatches were running on the owner when it took the lock.
	int32 fDispatchDepth = 0;
	bool fDead = false;
};

/// The part of a looper that senders and the dispatcher share.
struct LooperCore {
	BLooper* looper = nullptr;
	int32 token = -1;
	RecursiveLock lock;
	BMessageQueue queue;
	std::atomic<bool> alive { true };
	/// Dispatch frames of this looper now running (dispatching thread only).
	int32 dispatching = 0;
	/// Quit() was called while a frame was running: delete when it ends.
	bool quitting = false;
};

// Token registry (handlers and looper cores).

std::mutex& RegistryMutex();
int32 RegisterHandler(BHandler* handler);
void UnregisterHandler(int32 token);
/// Needs RegistryMutex held.
BHandler* HandlerForToken(int32 token);
void RegisterCore(const std::shared_ptr<LooperCore>& core);
void UnregisterCore(int32 token);
std::shared_ptr<LooperCore> CoreForToken(int32 token);
/// The core of a living looper, found by its address (NULL once it is gone).
std::shared_ptr<LooperCore> CoreForLooper(const BLooper* looper);
/// Cores of every living looper, in creation order.
std::vector<std::shared_ptr<LooperCore>> AllCores();

// Delivery and dispatching.

/// Queues an owned message to a core and wakes the loop; deletes the message
/// and fails with B_BAD_PORT_ID when the looper is gone.
status_t Deliver(const std::shared_ptr<LooperCore>& core, BMessage* message);
/// Queues a copy of message to a handler (token, or -1 for the preferred
/// handler) of the looper with looperToken.
status_t SendTo(int32 looperToken, int32 handlerToken, const BMessage& message,
	int32 replyLooper, int32 replyHandler, std::shared_ptr<ReplySlot> slot);

/// Makes the loop look at its queues soon (any thread).
void WakeLoop();
/// Whether the calling thread is the one dispatching the loopers.
bool IsDispatchThread();
/// Whether a loop is running (on any thread).
bool LoopRunning();
/// Adds a looper to the loopers the loop dispatches.
void Attach(const std::shared_ptr<LooperCore>& core);
void Detach(LooperCore* core);
/// Starts the plain loop on a background thread when no loop runs and no
/// application will run one; returns the dispatching thread or -1.
thread_id EnsureLoop();
/// The dispatching thread, or -1.
thread_id DispatchThread();

/// Stops the plain loop running on a background thread (an application
/// takes over); false when called on that thread.
bool StopBackgroundLoop();
/// Runs the application's loop on the calling thread until it quits.
void RunApplicationLoop();
void QuitApplicationLoop();

} // namespace vn_app
