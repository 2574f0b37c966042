#pragma once

// EventLoop: the seam between the application kit and whatever pumps
// events on the dispatching thread. One loop runs every looper (the
// application and every window); each looper keeps its own queue and lock,
// and the kit decides what to dispatch. A variant only has to pump:
//
//  - Run() blocks on the calling thread until Quit();
//  - Wake() (any thread) makes the loop call ProcessPending() soon;
//  - ProcessPending() (the loop's thread) dispatches what is due and returns
//    the microseconds after which it wants to be called again even without a
//    Wake() (B_INFINITE_TIMEOUT: no timer pending; 0: more work waits);
//  - RunNested(done) runs the loop inside a handler until done() is true or
//    the loop quits, calling ProcessPending() like Run().
//
// PlainEventLoop (condition variable) is the variant of the non-GUI kit; the
// GUI library installs its Qt variant with SetFactory() before the
// application runs. The variant is chosen when a loop is first needed:
// BApplication::Run(), a nested run before it, or (without an application)
// the first BLooper::Run(), which runs the plain variant on a background
// thread whatever the factory says.

#include <functional>

#include <SupportDefs.h>

class EventLoop {
public:
	typedef EventLoop* (*Factory)();

	EventLoop();
	virtual ~EventLoop();

	/// Pumps on the calling thread until Quit().
	virtual void Run() = 0;
	/// Makes Run() (and any nested run) return; any thread.
	virtual void Quit() = 0;
	/// Makes the loop call ProcessPending() soon; any thread, cheap, may coalesce.
	virtual void Wake() = 0;
	/// Pumps until done() is true (checked after every ProcessPending()) or Quit().
	virtual void RunNested(const std::function<bool()>& done) = 0;

	/// Dispatches due timers and waiting messages; returns the delay until it
	/// wants to be called again (see above). Only on the loop's thread.
	static bigtime_t ProcessPending();

	/// Chooses the variant for loops made from now on (NULL: the plain one).
	static void SetFactory(Factory factory);
	static Factory CurrentFactory();
	/// The loop now running (on any thread), or NULL.
	static EventLoop* Current();
	/// Wakes the running loop, if any (any thread): call it after making a
	/// nested run's condition true from outside a message handler.
	static void WakeCurrent();

	/// Calls callback on the loop's thread after interval microseconds (and
	/// every interval when repeating); returns an id for RemoveTimer.
	static int32 AddTimer(bigtime_t interval, bool repeat, std::function<void()> callback);
	static void RemoveTimer(int32 id);
};
