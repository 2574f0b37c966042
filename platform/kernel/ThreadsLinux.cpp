// Threads of the kernel kit over POSIX threads.
//
// Every thread made by spawn_thread has a record in one table, guarded by
// one mutex; the thread itself and every caller share the record. The
// thread waits at its start, in a suspension and in snooze() on the record's
// condition, which is how resume, suspend and kill reach it without ever
// interrupting its code. Threads the kit did not make (the main thread,
// threads of libraries) can be looked at but not controlled.

#include "OS.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "ProcFiles.h"

namespace {

// Records of ended threads nobody waited for are kept for wait_for_thread,
// but only so many of them.
const size_t kMaxEndedRecords = 256;

// Longer sleeps are cut to this (ten years), so that deadlines cannot overflow.
const bigtime_t kLongestSleep = bigtime_t(10) * 365 * 24 * 3600 * 1000000;

enum ThreadPhase {
	kStarting, // pthread created, id not known yet
	kWaitingToStart, // spawned, waiting for resume_thread
	kRunning,
	kEnded
};

struct ThreadRecord {
	thread_id id = -1;
	std::string name;
	int32 priority = B_NORMAL_PRIORITY;
	thread_func func = NULL;
	void* data = NULL;

	ThreadPhase phase = kStarting;
	bool startAllowed = false;
	bool suspendRequested = false;
	bool parked = false; // waiting in a suspension
	bool sleeping = false; // in snooze()
	bool killed = false;
	status_t exitValue = B_OK;

	std::condition_variable condition;
};

typedef std::shared_ptr<ThreadRecord> RecordRef;

// The tables are never destroyed: detached threads may still use them while
// the process runs its exit handlers.
std::mutex& sLock = *new std::mutex;
std::map<thread_id, RecordRef>& sThreads = *new std::map<thread_id, RecordRef>;
// Killed threads that still run: their ids are invalid for every call.
std::map<thread_id, RecordRef>& sKilled = *new std::map<thread_id, RecordRef>;
// Ids of threads of the kit that ended lately: such a thread is still seen by
// the system for a moment after its end, and must not pass for a foreign one.
std::deque<thread_id>& sGoneIds = *new std::deque<thread_id>;
const size_t kMaxGoneIds = 64;
std::deque<RecordRef>& sEnded = *new std::deque<RecordRef>;
thread_local RecordRef tSelf;

thread_id CurrentThreadId()
{
	return thread_id(gettid());
}

// The record of a live or ended thread of the table, under sLock.
RecordRef FindRecord(thread_id id)
{
	auto found = sThreads.find(id);
	return found != sThreads.end() ? found->second : RecordRef();
}

// Whether id is a thread of this process that the kit did not make.
bool IsForeignThreadOfTeam(thread_id id)
{
	return id > 0 && vn_proc::TeamOfThread(id) == getpid();
}

// Under sLock: whether id is a killed thread that still runs, or a thread
// of the kit that ended lately.
bool IsKilled(thread_id id)
{
	return sKilled.find(id) != sKilled.end()
		|| std::find(sGoneIds.begin(), sGoneIds.end(), id) != sGoneIds.end();
}

// Under sLock.
void RememberGone(thread_id id)
{
	sGoneIds.push_back(id);
	if (sGoneIds.size() > kMaxGoneIds)
		sGoneIds.pop_front();
}

// Under sLock.
status_t ErrorForUnknown(thread_id id)
{
	if (IsKilled(id))
		return B_BAD_THREAD_ID;
	return IsForeignThreadOfTeam(id) ? B_NOT_ALLOWED : B_BAD_THREAD_ID;
}

// Waits, under lock, while the calling thread is asked to be suspended.
void WaitWhileSuspended(std::unique_lock<std::mutex>& lock, ThreadRecord& self)
{
	if (!self.suspendRequested || self.killed)
		return;
	self.parked = true;
	self.condition.wait(lock, [&] { return !self.suspendRequested || self.killed; });
	self.parked = false;
}

// Records the end of the calling thread of the table, under lock.
void EndThread(std::unique_lock<std::mutex>&, const RecordRef& self, status_t exitValue)
{
	self->exitValue = exitValue;
	self->phase = kEnded;
	self->condition.notify_all();
	// A killed thread was detached from its id already.
	if (self->killed) {
		auto found = sKilled.find(self->id);
		if (found != sKilled.end() && found->second == self) {
			sKilled.erase(found);
			RememberGone(self->id);
		}
		return;
	}
	sEnded.push_back(self);
	while (sEnded.size() > kMaxEndedRecords) {
		RecordRef oldest = sEnded.front();
		sEnded.pop_front();
		RecordRef current = FindRecord(oldest->id);
		if (current == oldest)
			sThreads.erase(oldest->id);
	}
}

void Forget(const RecordRef& record)
{
	RecordRef current = FindRecord(record->id);
	if (current == record)
		sThreads.erase(record->id);
	RememberGone(record->id);
	sEnded.erase(std::remove(sEnded.begin(), sEnded.end(), record), sEnded.end());
}

void SetSystemName(thread_id id, const char* name)
{
	// The system keeps 15 bytes of a thread's name; writing the task's comm
	// file works for any thread of the process and fails harmlessly for one
	// that has ended.
	char shortName[16];
	strncpy(shortName, name, sizeof(shortName) - 1);
	shortName[sizeof(shortName) - 1] = '\0';
	std::string path = "/proc/self/task/" + std::to_string(id) + "/comm";
	FILE* file = fopen(path.c_str(), "we");
	if (file == NULL)
		return;
	fputs(shortName, file);
	fclose(file);
}

// Records the end of the thread when ThreadEntry is left: by returning, or
// by exit_thread unwinding the stack (after every destructor of the
// thread's own code has run).
struct EndOfThread {
	RecordRef self;
	~EndOfThread()
	{
		std::unique_lock<std::mutex> lock(sLock);
		EndThread(lock, self, self->exitValue);
	}
};

void* ThreadEntry(void* argument)
{
	RecordRef* handedOver = static_cast<RecordRef*>(argument);
	RecordRef self = *handedOver;
	delete handedOver;
	tSelf = self;
	EndOfThread end { self };

	std::unique_lock<std::mutex> lock(sLock);
	self->id = CurrentThreadId();
	// A new thread may reuse the id of an ended one that nobody waited for.
	RecordRef previous = FindRecord(self->id);
	if (previous)
		Forget(previous);
	sGoneIds.erase(std::remove(sGoneIds.begin(), sGoneIds.end(), self->id), sGoneIds.end());
	sThreads[self->id] = self;
	self->phase = kWaitingToStart;
	self->condition.notify_all();
	self->condition.wait(lock, [&] { return self->startAllowed || self->killed; });
	// A thread counts as started once resume_thread let it go, whether or
	// not it had reached this point when it was killed: it then runs, and
	// its snooze() calls return B_INTERRUPTED. Otherwise whether a resumed
	// thread runs at all would depend on the scheduler.
	if (self->killed && !self->startAllowed) {
		self->exitValue = B_INTERRUPTED;
		return NULL;
	}
	self->phase = kRunning;
	std::string name = self->name;
	lock.unlock();

	SetSystemName(self->id, name.c_str());
	self->exitValue = self->func(self->data);
	return NULL;
}

std::string LimitName(const char* name)
{
	std::string limited = name != NULL ? name : "";
	if (limited.size() > B_OS_NAME_LENGTH - 1)
		limited.resize(B_OS_NAME_LENGTH - 1);
	return limited;
}

} // namespace

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	if (func == NULL)
		return B_BAD_VALUE;
	RecordRef record = std::make_shared<ThreadRecord>();
	record->name = LimitName(name != NULL ? name : "unnamed thread");
	record->priority = std::clamp<int32>(priority, B_IDLE_PRIORITY, B_MAX_PRIORITY);
	record->func = func;
	record->data = data;

	pthread_attr_t attributes;
	if (pthread_attr_init(&attributes) != 0)
		return B_NO_MORE_THREADS;
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t handle;
	RecordRef* handedOver = new RecordRef(record);
	int error = pthread_create(&handle, &attributes, ThreadEntry, handedOver);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		delete handedOver;
		return error == ENOMEM ? B_NO_MEMORY : B_NO_MORE_THREADS;
	}

	std::unique_lock<std::mutex> lock(sLock);
	record->condition.wait(lock, [&] { return record->phase != kStarting; });
	return record->id;
}

status_t resume_thread(thread_id thread)
{
	std::unique_lock<std::mutex> lock(sLock);
	RecordRef record = FindRecord(thread);
	if (!record || record->phase == kEnded) {
		return record ? B_BAD_THREAD_ID : ErrorForUnknown(thread);
	}
	if (record->phase == kWaitingToStart && !record->startAllowed) {
		record->startAllowed = true;
		record->suspendRequested = false;
		record->condition.notify_all();
		return B_OK;
	}
	if (record->suspendRequested) {
		record->suspendRequested = false;
		record->condition.notify_all();
		return B_OK;
	}
	return B_BAD_THREAD_STATE;
}

status_t suspend_thread(thread_id thread)
{
	std::unique_lock<std::mutex> lock(sLock);
	RecordRef record = FindRecord(thread);
	if (!record || record->phase == kEnded) {
		return record ? B_BAD_THREAD_ID : ErrorForUnknown(thread);
	}
	if (record->phase == kWaitingToStart && !record->startAllowed)
		return B_OK; // it has not started: it stays where it is
	record->suspendRequested = true;
	if (record == tSelf)
		WaitWhileSuspended(lock, *record);
	return B_OK;
}

status_t kill_thread(thread_id thread)
{
	std::unique_lock<std::mutex> lock(sLock);
	RecordRef record = FindRecord(thread);
	if (!record || record->phase == kEnded) {
		return record ? B_BAD_THREAD_ID : ErrorForUnknown(thread);
	}
	if (record == tSelf) {
		lock.unlock();
		exit_thread(B_INTERRUPTED);
	}
	record->killed = true;
	record->suspendRequested = false;
	Forget(record);
	sKilled[record->id] = record;
	record->condition.notify_all();
	return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
	std::unique_lock<std::mutex> lock(sLock);
	RecordRef record = FindRecord(thread);
	if (!record) {
		return ErrorForUnknown(thread);
	}
	if (record == tSelf)
		return B_DONT_DO_THAT;
	// Waiting for a thread that was never started starts it, or the wait
	// could never end.
	if (record->phase == kWaitingToStart && !record->startAllowed) {
		record->startAllowed = true;
		record->condition.notify_all();
	}
	record->condition.wait(lock, [&] { return record->phase == kEnded || record->killed; });
	if (record->killed)
		return B_INTERRUPTED;
	if (exitValue != NULL)
		*exitValue = record->exitValue;
	Forget(record);
	return B_OK;
}

void exit_thread(status_t status)
{
	RecordRef self = tSelf;
	if (self) {
		std::lock_guard<std::mutex> lock(sLock);
		self->exitValue = status;
	}
	self.reset();
	// glibc ends the thread by unwinding its stack, so destructors run and
	// the thread's entry records the end on its way out.
	pthread_exit(NULL);
}

thread_id find_thread(const char* name)
{
	if (name == NULL)
		return CurrentThreadId();
	{
		std::lock_guard<std::mutex> lock(sLock);
		for (const auto& [id, record] : sThreads) {
			if (record->phase != kEnded && record->name == name)
				return id;
		}
	}
	// Threads the kit did not make go by their system name.
	std::vector<int32> threads;
	if (vn_proc::ListThreads(getpid(), threads)) {
		for (int32 id : threads) {
			vn_proc::ThreadStat stat;
			if (vn_proc::ReadThreadStat(getpid(), id, stat) && stat.name == name) {
				std::lock_guard<std::mutex> lock(sLock);
				if (!FindRecord(id) && !IsKilled(id))
					return id;
			}
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t rename_thread(thread_id thread, const char* newName)
{
	if (newName == NULL)
		return B_BAD_VALUE;
	std::string name = LimitName(newName);
	{
		std::lock_guard<std::mutex> lock(sLock);
		RecordRef record = FindRecord(thread);
		if (record) {
			if (record->phase == kEnded)
				return B_BAD_THREAD_ID;
			record->name = name;
		} else if (ErrorForUnknown(thread) != B_NOT_ALLOWED) {
			return B_BAD_THREAD_ID;
		}
	}
	SetSystemName(thread, name.c_str());
	return B_OK;
}

status_t set_thread_priority(thread_id thread, int32 newPriority)
{
	if (newPriority < B_IDLE_PRIORITY)
		return B_BAD_VALUE;
	newPriority = std::min<int32>(newPriority, B_MAX_PRIORITY);
	std::lock_guard<std::mutex> lock(sLock);
	RecordRef record = FindRecord(thread);
	if (!record || record->phase == kEnded)
		return record ? B_BAD_THREAD_ID : ErrorForUnknown(thread);
	int32 old = record->priority;
	record->priority = newPriority;
	return old;
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	team_id team = vn_proc::TeamOfThread(thread);
	if (team < 0)
		return B_BAD_THREAD_ID;

	vn_proc::ThreadStat stat;
	if (!vn_proc::ReadThreadStat(team, thread, stat))
		return B_BAD_THREAD_ID;

	memset(info, 0, sizeof(*info));
	info->thread = thread;
	info->team = team;
	info->priority = B_NORMAL_PRIORITY;
	info->sem = -1;
	info->user_time = stat.userTime;
	info->kernel_time = stat.kernelTime;
	std::string name = stat.name;
	switch (stat.state) {
	case 'R':
		info->state = B_THREAD_RUNNING;
		break;
	case 'T':
	case 't':
		info->state = B_THREAD_SUSPENDED;
		break;
	default:
		info->state = B_THREAD_WAITING;
		break;
	}

	if (team == getpid()) {
		std::lock_guard<std::mutex> lock(sLock);
		if (IsKilled(thread))
			return B_BAD_THREAD_ID;
		RecordRef record = FindRecord(thread);
		if (record) {
			if (record->phase == kEnded)
				return B_BAD_THREAD_ID;
			name = record->name;
			info->priority = record->priority;
			if (record->phase == kWaitingToStart)
				info->state = record->startAllowed ? B_THREAD_READY : B_THREAD_SUSPENDED;
			else if (record->parked)
				info->state = B_THREAD_SUSPENDED;
			else if (record->sleeping)
				info->state = B_THREAD_ASLEEP;
		}
	}
	strncpy(info->name, name.c_str(), B_OS_NAME_LENGTH - 1);
	return B_OK;
}

status_t get_next_thread_info(team_id team, int32* cookie, thread_info* info)
{
	if (cookie == NULL || info == NULL)
		return B_BAD_VALUE;
	if (team == B_CURRENT_TEAM)
		team = getpid();
	std::vector<int32> threads;
	if (!vn_proc::ListThreads(team, threads))
		return B_BAD_TEAM_ID;
	// The cookie is the last thread id handed out, so threads that end in
	// between do not make the walk skip or repeat others.
	for (int32 id : threads) {
		if (id <= *cookie)
			continue;
		if (get_thread_info(id, info) == B_OK) {
			*cookie = id;
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}

status_t snooze(bigtime_t microseconds)
{
	microseconds = std::min(microseconds, kLongestSleep);
	RecordRef self = tSelf;
	if (!self) {
		if (microseconds > 0)
			std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
		return B_OK;
	}
	std::unique_lock<std::mutex> lock(sLock);
	WaitWhileSuspended(lock, *self);
	if (self->killed)
		return B_INTERRUPTED;
	if (microseconds > 0) {
		auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
		self->sleeping = true;
		self->condition.wait_until(lock, until, [&] { return self->killed; });
		self->sleeping = false;
	}
	// A suspension asked for while asleep takes effect before the thread goes on.
	WaitWhileSuspended(lock, *self);
	return self->killed ? B_INTERRUPTED : B_OK;
}

status_t snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	bigtime_t now = system_time();
	return snooze(time > now ? time - now : 0);
}
