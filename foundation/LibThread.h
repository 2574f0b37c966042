#pragma once

// LibThread: the base of work that runs in a thread of its own. A subclass
// puts the work into Action(); the owner starts it with Go(). When Action()
// returns, the thread sends the end report 'LThC' with "name" (the thread's
// name) and "status" (Action()'s result) to the target messenger, if one
// was given; subclasses send their own progress messages through Target().
//
// Action() runs in the new thread, everything else in the owner's thread;
// the object holds no lock around the subclass's data, so the owner must not
// change what Action() reads while it runs. One object runs one thread at a
// time and may be started again once that thread has ended.
//
// Destroying the object stops a running thread: it is killed (so that its
// snooze() calls return B_INTERRUPTED and no end report is sent) and the
// destructor waits until Action() has returned, so that the thread never
// uses a destroyed object. A subclass whose Action() uses members of its
// own calls Stop() in its destructor for the same reason.

#include <condition_variable>
#include <mutex>

#include <OS.h>
#include <SupportDefs.h>

class BMessenger;

class LibThread {
public:
	/// The end (and progress) report.
	static constexpr uint32 kThreadChange = 'LThC';

	LibThread();
	/// The thread's work; the result becomes "status" of the end report.
	virtual int32 Action();
	virtual ~LibThread();

	virtual status_t Suspend();
	virtual status_t Resume();
	/// Kills the running thread (cooperatively: Action() ends at its next
	/// snooze() or when it returns); no end report is sent.
	virtual status_t Kill();
	/// Starts Action() in a new thread; the target (may be NULL) now belongs
	/// to this object. With wait true, returns when the thread has ended and
	/// its report has been sent. B_BUSY (and the target deleted) while a
	/// thread of this object still runs.
	virtual status_t Go(const char* name, BMessenger* target,
	    const int32& priority = B_NORMAL_PRIORITY, const bool& wait = false);
	/// Writes the thread's state ("Running\n", ... "Unknown\n") to standard error.
	virtual void PrintToStream() const;

	/// The thread's state code (thread_state), or an error when it does not run.
	int32 Status() const;
	status_t SetPriority(const int32& priority);
	/// The thread last started, or -1.
	thread_id
	Thread() const
	{
		return fThread;
	}
	/// Whether Action() is running (or about to).
	bool IsRunning() const;

protected:
	/// Where reports go; NULL without a target.
	BMessenger*
	Target() const
	{
		return fTarget;
	}
	/// Kills a running thread and waits until Action() has returned.
	void Stop();
	/// For Action(): whether the thread was killed and should end now.
	bool StopRequested() const;

private:
	static int32 Entry(void* data);
	/// Joins a thread that has ended but was never waited for.
	void Reap();

	thread_id fThread;
	BMessenger* fTarget;

	mutable std::mutex fLock;
	std::condition_variable fEnded;
	bool fRunning;
	bool fKilled;
	bool fJoined;
};
