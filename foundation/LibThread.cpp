/*
 * Runs a virtual Action() in a thread of its own and reports its result to an optional messenger.
 * Go() spawns the thread on Entry(), which calls Action(), sends the report and clears fRunning as
 * its last use of the object. fLock guards the flags that both threads use, and fEnded wakes a
 * Stop() that waits for fRunning to clear. A thread that has ended must still be joined or
 * detached, which fJoined records and Reap() carries out.
 */
#include "LibThread.h"

#include <cstdio>

#include <Message.h>
#include <Messenger.h>

LibThread::LibThread() :
    fThread(-1),
    fTarget(NULL),
    fRunning(false),
    fKilled(false),
    fJoined(true)
{
}

int32
LibThread::Action()
{
	return 0;
}

// The target goes last, because Entry() may still be using it until Stop() has returned.
LibThread::~LibThread()
{
	Stop();
	Reap();
	delete fTarget;
}

status_t
LibThread::Suspend()
{
	if (!IsRunning())
		return B_BAD_THREAD_ID;
	return suspend_thread(fThread);
}

status_t
LibThread::Resume()
{
	if (!IsRunning())
		return B_BAD_THREAD_ID;
	return resume_thread(fThread);
}

status_t
LibThread::Kill()
{
	std::lock_guard<std::mutex> lock(fLock);
	// Only our own running thread: an id that has ended may name another thread by now.
	if (!fRunning)
		return B_BAD_THREAD_ID;
	fKilled = true;
	status_t status = kill_thread(fThread);
	// A killed thread is detached: there is nothing left to join.
	fJoined = true;
	return status;
}

status_t
LibThread::Go(const char* name, BMessenger* target, const int32& priority, const bool& wait)
{
	if (IsRunning()) {
		delete target;
		return B_BUSY;
	}
	// Joins the previous thread while fThread still holds its id.
	Reap();
	delete fTarget;
	fTarget = target;

	// A spawned thread does not run until it is resumed, so the flags below are set before Entry()
	// can clear them.
	thread_id thread = spawn_thread(Entry, name != NULL ? name : "LibThread", priority, this);
	if (thread < 0)
		return thread;
	{
		std::lock_guard<std::mutex> lock(fLock);
		fThread = thread;
		fRunning = true;
		fKilled = false;
		fJoined = false;
	}

	if (wait) {
		status_t exitValue;
		// Waiting also sets the freshly spawned thread going, so this path needs no
		// resume_thread().
		status_t status = wait_for_thread(thread, &exitValue);
		fJoined = true;
		return status;
	}
	status_t status = resume_thread(thread);
	if (status != B_OK) {
		// The thread never started; kill_thread ends it without running Action().
		kill_thread(thread);
		std::lock_guard<std::mutex> lock(fLock);
		fRunning = false;
		fJoined = true;
	}
	return status;
}

void
LibThread::PrintToStream() const
{
	static const char* const kStates[]
	    = { "Running\n", "Ready\n", "Receiving\n", "Asleep\n", "Suspended\n", "Waiting\n" };
	int32 state = Status();
	// The names follow the order of thread_state. The error codes from Status() are negative, fall
	// outside the range and print as unknown.
	if (state >= B_THREAD_RUNNING && state <= B_THREAD_WAITING)
		fputs(kStates[state - B_THREAD_RUNNING], stderr);
	else
		fputs("Unknown\n", stderr);
}

int32
LibThread::Status() const
{
	if (!IsRunning())
		return B_BAD_THREAD_ID;
	thread_info info;
	status_t status = get_thread_info(fThread, &info);
	if (status != B_OK)
		return status;
	return info.state;
}

status_t
LibThread::SetPriority(const int32& priority)
{
	if (!IsRunning())
		return B_BAD_THREAD_ID;
	return set_thread_priority(fThread, priority);
}

bool
LibThread::IsRunning() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fRunning;
}

bool
LibThread::StopRequested() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fKilled;
}

// Must not be called from Action(): fRunning is cleared after Action() returns, so the wait would
// never end.
void
LibThread::Stop()
{
	std::unique_lock<std::mutex> lock(fLock);
	if (!fRunning)
		return;
	if (!fKilled) {
		fKilled = true;
		// The result does not matter: the wait below is on our own flag.
		kill_thread(fThread);
		fJoined = true;
	}
	// The wait releases fLock, which Entry() needs to clear fRunning. After an earlier Kill() this
	// wait is all that is done.
	fEnded.wait(lock, [this] { return !fRunning; });
}

void
LibThread::Reap()
{
	if (fJoined || fThread < 0)
		return;
	status_t exitValue;
	// The thread has ended (or is ending); joining releases it.
	wait_for_thread(fThread, &exitValue);
	fJoined = true;
}

int32
LibThread::Entry(void* data)
{
	LibThread* self = static_cast<LibThread*>(data);
	int32 result = self->Action();

	bool report;
	{
		std::lock_guard<std::mutex> lock(self->fLock);
		report = self->fTarget != NULL && !self->fKilled;
	}
	// Sent without holding fLock, so a slow delivery does not block IsRunning() or Kill(). The
	// receiver may still find IsRunning() true for a moment.
	if (report) {
		thread_info info;
		BMessage message(kThreadChange);
		if (get_thread_info(find_thread(NULL), &info) == B_OK)
			message.AddString("name", info.name);
		else
			message.AddString("name", "");
		message.AddInt32("status", result);
		if (self->fTarget->SendMessage(&message) != B_OK)
			fprintf(stderr, "LibThread: end report not delivered\n");
	}

	// From here on the owner may destroy the object.
	{
		std::lock_guard<std::mutex> lock(self->fLock);
		self->fRunning = false;
		// Notified under the lock, so that a waiting destructor cannot go on and destroy fEnded
		// during the call.
		self->fEnded.notify_all();
	}
	return result;
}
