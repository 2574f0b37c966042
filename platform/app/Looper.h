#pragma once

// BLooper: a message loop with its own queue, handlers and recursive lock.
//
// Every looper of the program is dispatched by one thread (the
// application's, later the GUI thread; without an application a background
// thread started by the first Run()). A message is dispatched with its
// looper locked; Lock() from another thread waits until the dispatch ends.
// PostMessage is safe from any thread. A looper is created locked by its
// creator; Run() unlocks it. Quit() (with the lock held) deletes it: at once
// from another thread, or after the current message from its own handler.
// Lock() and PostMessage() on a looper that is gone fail without touching
// the object, so a pointer kept past Quit() is safe to lock or post to (and
// nothing else).

#include <functional>
#include <memory>
#include <vector>

#include <OS.h>
#include <SupportDefs.h>

#include "AppDefs.h"
#include "Handler.h"

class BMessage;
class BMessageQueue;

namespace vn_app {
struct LooperCore;
}

class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual ~BLooper();

	// Messages.

	/// Queues a message (a copy) for the preferred handler (or handler).
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

	/// Hands a message to its handler; B_QUIT_REQUESTED for the looper itself
	/// asks QuitRequested() and quits.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;

	/// The message being dispatched (owned by the looper), or NULL.
	BMessage* CurrentMessage() const;
	/// Takes the message being dispatched; the caller then deletes it.
	BMessage* DetachCurrentMessage();
	BMessageQueue* MessageQueue() const;
	bool IsMessageWaiting() const;

	// Handlers.

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	/// The looper itself counts as its first handler.
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;
	/// Where messages without a handler go (NULL: the looper itself).
	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	// Life cycle.

	/// Starts dispatching; returns the dispatching thread.
	virtual thread_id Run();
	virtual void Quit();
	virtual bool QuitRequested();

	// Locking.

	bool Lock();
	void Unlock();
	status_t LockWithTimeout(bigtime_t timeout);
	/// Whether the calling thread holds the lock.
	bool IsLocked() const;
	thread_id LockingThread() const;
	int32 CountLocks() const;
	thread_id Thread() const;

	/// Runs the event loop nested until done() is true, for a synchronous
	/// call inside a handler (an alert's or a pop-up menu's Go()). The
	/// looper(s) whose handlers are running on the calling thread receive
	/// nothing meanwhile (their messages wait); every other looper keeps being
	/// dispatched. From a thread that does not dispatch, it simply waits.
	/// B_OK when done, B_TIMED_OUT, or B_CANCELED when the loop quit first.
	static status_t vn_RunNested(const std::function<bool()>& done,
		bigtime_t timeout = B_INFINITE_TIMEOUT);

	/// Dispatches one message taken from the queue and deletes it (the
	/// dispatcher's entry; dispatching thread only, looper locked).
	void vn_DispatchQueued(BMessage* message);

	/// Whether the application asks this looper to quit when it quits (windows do).
	virtual bool vn_QuitsWithApplication() const;

protected:
	/// Whether Run() has been called.
	bool vn_IsRunning() const { return fRunCalled; }

private:
	friend class BApplication;
	friend class BHandler;

	status_t _Post(const BMessage& message, BHandler* handler, BHandler* replyTo);

	std::shared_ptr<vn_app::LooperCore> fCore;
	std::vector<BHandler*> fHandlers;
	BHandler* fPreferred;
	BMessage* fCurrentMessage;
	bool fRunCalled;
};
