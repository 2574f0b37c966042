// The dispatcher behind every event loop variant: which loopers it runs,
// timers, nested runs, the token registry and message delivery.

#include "EventLoop.h"

#include <chrono>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "AppKitPrivate.h"
#include "Application.h"
#include "Handler.h"
#include "Looper.h"
#include "PlainEventLoop.h"

namespace {

// How long one ProcessPending() dispatches before it lets the variant
// handle its own events (input, painting) and calls again.
constexpr bigtime_t kDispatchSlice = 10000;
// How often a thread that does not dispatch re-checks a nested run's condition.
constexpr bigtime_t kForeignWaitStep = 20000;

struct Timer {
	bigtime_t due;
	bigtime_t interval;
	bool repeat;
	std::function<void()> callback;
};

/// Everything the dispatcher shares. Never destroyed: a background loop may
/// still run while the program's static objects go away.
struct DispatchState {
	std::mutex lock;
	std::condition_variable changed;
	std::vector<std::shared_ptr<vn_app::LooperCore>> attached;
	EventLoop* current = nullptr;
	std::atomic<thread_id> thread { -1 };
	bool background = false;
	EventLoop::Factory factory = nullptr;
	std::map<int32, Timer> timers;
	int32 nextTimer = 1;
};

DispatchState&
state()
{
	static DispatchState* sState = new DispatchState();
	return *sState;
}

struct Registry {
	std::mutex lock;
	std::unordered_map<int32, BHandler*> handlers;
	std::map<int32, std::shared_ptr<vn_app::LooperCore>> cores;
	// The living loopers by address, so that a pointer kept past Quit() is
	// recognised without touching the freed object.
	std::unordered_map<const BLooper*, std::shared_ptr<vn_app::LooperCore>> byLooper;
	int32 nextToken = 1;
};

Registry&
registry()
{
	static Registry* sRegistry = new Registry();
	return *sRegistry;
}

/// How many dispatches run on this thread (handlers further up its stack).
thread_local int32 sDispatchDepth = 0;

/// Dispatches one message of a core when it can; true when it did.
bool
dispatch_one(const std::shared_ptr<vn_app::LooperCore>& core)
{
	// A looper whose handler runs further up this thread's stack (a nested
	// run) receives nothing until that handler returns.
	if (!core->alive || core->dispatching > 0 || core->queue.IsEmpty())
		return false;
	// Nor does a looper that such a handler has locked: with a thread of its
	// own it would be blocked on that lock, so no handler of a window runs
	// while another handler is in the middle of changing it.
	if (core->lock.IsHeldByCallerHandler())
		return false;
	// A looper held by another thread is skipped; its Unlock() wakes us.
	if (!core->lock.TryLock())
		return false;
	BLooper* looper = core->looper;
	if (!core->alive || looper == nullptr) {
		core->lock.Unlock();
		return false;
	}
	BMessage* message = core->queue.NextMessage();
	if (message == nullptr) {
		core->lock.Unlock();
		return false;
	}
	core->dispatching++;
	sDispatchDepth++;
	looper->vn_DispatchQueued(message);
	sDispatchDepth--;
	core->dispatching--;
	if (core->quitting && core->dispatching == 0) {
		core->quitting = false;
		delete looper;
	} else {
		core->lock.Unlock();
	}
	return true;
}

} // namespace

// #pragma mark - vn_app

namespace vn_app {

thread_id
CurrentThread()
{
	return thread_id(gettid());
}

bigtime_t
Now()
{
	using namespace std::chrono;
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool
ReplySlot::Complete(BMessage&& message)
{
	{
		std::lock_guard<std::mutex> guard(lock);
		if (done)
			return false;
		reply = std::move(message);
		done = true;
	}
	cond.notify_all();
	WakeLoop();
	return true;
}

status_t
RecursiveLock::Lock(bigtime_t timeout)
{
	thread_id self = CurrentThread();
	std::unique_lock<std::mutex> guard(fMutex);
	if (fDead)
		return B_BAD_VALUE;
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto free = [this] { return fDead || fCount == 0; };
	if (timeout == B_INFINITE_TIMEOUT)
		fCond.wait(guard, free);
	else if (!fCond.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout), free))
		return B_TIMED_OUT;
	if (fDead)
		return B_BAD_VALUE;
	fOwner = self;
	fCount = 1;
	fDispatchDepth = sDispatchDepth;
	return B_OK;
}

bool
RecursiveLock::TryLock()
{
	return Lock(0) == B_OK;
}

bool
RecursiveLock::Unlock()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fDead || fOwner != CurrentThread() || fCount == 0)
		return false;
	if (--fCount > 0)
		return false;
	fOwner = -1;
	fCond.notify_one();
	return true;
}

bool
RecursiveLock::IsLockedByCaller() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return !fDead && fOwner == CurrentThread();
}

bool
RecursiveLock::IsHeldByCallerHandler() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return !fDead && fOwner == CurrentThread() && fDispatchDepth > 0;
}

thread_id
RecursiveLock::Owner() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}

int32
RecursiveLock::Count() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}

void
RecursiveLock::Kill()
{
	std::lock_guard<std::mutex> guard(fMutex);
	fDead = true;
	fOwner = -1;
	fCount = 0;
	fCond.notify_all();
}

std::mutex&
RegistryMutex()
{
	return registry().lock;
}

int32
RegisterHandler(BHandler* handler)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	int32 token = r.nextToken++;
	r.handlers[token] = handler;
	return token;
}

void
UnregisterHandler(int32 token)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	r.handlers.erase(token);
}

BHandler*
HandlerForToken(int32 token)
{
	Registry& r = registry();
	auto it = r.handlers.find(token);
	return it == r.handlers.end() ? nullptr : it->second;
}

void
RegisterCore(const std::shared_ptr<LooperCore>& core)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	r.cores[core->token] = core;
	r.byLooper[core->looper] = core;
}

void
UnregisterCore(int32 token)
{
	std::shared_ptr<LooperCore> core;
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	auto it = r.cores.find(token);
	if (it == r.cores.end())
		return;
	auto byLooper = r.byLooper.find(it->second->looper);
	if (byLooper != r.byLooper.end() && byLooper->second == it->second)
		r.byLooper.erase(byLooper);
	r.cores.erase(it);
}

std::shared_ptr<LooperCore>
CoreForLooper(const BLooper* looper)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	auto it = r.byLooper.find(looper);
	return it == r.byLooper.end() ? nullptr : it->second;
}

std::shared_ptr<LooperCore>
CoreForToken(int32 token)
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	auto it = r.cores.find(token);
	return it == r.cores.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<LooperCore>>
AllCores()
{
	Registry& r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	std::vector<std::shared_ptr<LooperCore>> cores;
	cores.reserve(r.cores.size());
	for (auto& entry : r.cores)
		cores.push_back(entry.second);
	return cores;
}

status_t
Deliver(const std::shared_ptr<LooperCore>& core, BMessage* message)
{
	core->queue.Lock();
	if (!core->alive) {
		core->queue.Unlock();
		delete message;
		return B_BAD_PORT_ID;
	}
	core->queue.AddMessage(message);
	core->queue.Unlock();
	WakeLoop();
	return B_OK;
}

status_t
SendTo(int32 looperToken, int32 handlerToken, const BMessage& message, int32 replyLooper,
	int32 replyHandler, std::shared_ptr<ReplySlot> slot)
{
	std::shared_ptr<LooperCore> core = CoreForToken(looperToken);
	if (!core || !core->alive)
		return B_BAD_PORT_ID;
	if (handlerToken >= 0) {
		std::lock_guard<std::mutex> guard(RegistryMutex());
		BHandler* handler = HandlerForToken(handlerToken);
		if (handler == nullptr || handler->Looper() != core->looper)
			return B_BAD_HANDLER;
	}
	BMessage* copy = new BMessage(message);
	Delivery& delivery = copy->vn_Delivery();
	delivery.targetHandler = handlerToken;
	delivery.replyLooper = replyLooper;
	delivery.replyHandler = replyHandler;
	delivery.slot = std::move(slot);
	delivery.replied = false;
	return Deliver(core, copy);
}

void
WakeLoop()
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	if (s.current != nullptr)
		s.current->Wake();
	s.changed.notify_all();
}

bool
IsDispatchThread()
{
	return state().thread == CurrentThread();
}

bool
LoopRunning()
{
	return state().thread != -1;
}

thread_id
DispatchThread()
{
	thread_id thread = state().thread;
	if (thread == -1 && be_app != nullptr)
		thread = be_app->vn_AppThread();
	return thread;
}

void
Attach(const std::shared_ptr<LooperCore>& core)
{
	DispatchState& s = state();
	{
		std::lock_guard<std::mutex> guard(s.lock);
		for (auto& attached : s.attached) {
			if (attached == core)
				return;
		}
		s.attached.push_back(core);
	}
	WakeLoop();
}

void
Detach(LooperCore* core)
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	for (auto it = s.attached.begin(); it != s.attached.end(); ++it) {
		if (it->get() == core) {
			s.attached.erase(it);
			return;
		}
	}
}

thread_id
EnsureLoop()
{
	DispatchState& s = state();
	std::unique_lock<std::mutex> guard(s.lock);
	if (s.current != nullptr)
		return s.thread;
	// An application runs its own loop once its Run() is called.
	if (be_app != nullptr)
		return be_app->vn_AppThread();
	EventLoop* loop = PlainEventLoop::Create();
	s.current = loop;
	s.background = true;
	std::thread([loop] {
		DispatchState& s = state();
		s.thread = CurrentThread();
		{
			std::lock_guard<std::mutex> guard(s.lock);
			s.changed.notify_all();
		}
		loop->Run();
		{
			std::lock_guard<std::mutex> guard(s.lock);
			if (s.current == loop) {
				s.current = nullptr;
				s.thread = -1;
			}
			s.background = false;
			s.changed.notify_all();
		}
		delete loop;
	}).detach();
	s.changed.wait(guard, [&s] { return s.thread != -1; });
	return s.thread;
}

bool
StopBackgroundLoop()
{
	DispatchState& s = state();
	std::unique_lock<std::mutex> guard(s.lock);
	if (!s.background)
		return true;
	if (s.thread == CurrentThread())
		return false;
	if (s.current != nullptr)
		s.current->Quit();
	s.changed.wait(guard, [&s] { return !s.background; });
	return true;
}

void
RunApplicationLoop()
{
	if (!StopBackgroundLoop())
		return;
	DispatchState& s = state();
	EventLoop* loop;
	{
		std::lock_guard<std::mutex> guard(s.lock);
		if (s.current != nullptr)
			return;
		loop = s.factory != nullptr ? s.factory() : PlainEventLoop::Create();
		s.current = loop;
		s.thread = CurrentThread();
	}
	loop->Run();
	{
		std::lock_guard<std::mutex> guard(s.lock);
		s.current = nullptr;
		s.thread = -1;
		s.changed.notify_all();
	}
	delete loop;
}

void
QuitApplicationLoop()
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	if (s.current != nullptr && !s.background)
		s.current->Quit();
}

} // namespace vn_app

// #pragma mark - EventLoop

EventLoop::EventLoop()
{
}

EventLoop::~EventLoop()
{
}

void
EventLoop::SetFactory(Factory factory)
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	s.factory = factory;
}

EventLoop::Factory
EventLoop::CurrentFactory()
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	return s.factory != nullptr ? s.factory : &PlainEventLoop::Create;
}

EventLoop*
EventLoop::Current()
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	return s.current;
}

void
EventLoop::WakeCurrent()
{
	vn_app::WakeLoop();
}

int32
EventLoop::AddTimer(bigtime_t interval, bool repeat, std::function<void()> callback)
{
	DispatchState& s = state();
	int32 id;
	{
		std::lock_guard<std::mutex> guard(s.lock);
		id = s.nextTimer++;
		if (interval < 0)
			interval = 0;
		s.timers[id] = Timer { vn_app::Now() + interval, interval, repeat, std::move(callback) };
	}
	// The loop recomputes how long it may sleep.
	vn_app::WakeLoop();
	return id;
}

void
EventLoop::RemoveTimer(int32 id)
{
	DispatchState& s = state();
	std::lock_guard<std::mutex> guard(s.lock);
	s.timers.erase(id);
}

bigtime_t
EventLoop::ProcessPending()
{
	DispatchState& s = state();

	// Timers first: their callbacks run without the state's lock.
	std::vector<std::function<void()>> due;
	{
		std::lock_guard<std::mutex> guard(s.lock);
		bigtime_t now = vn_app::Now();
		for (auto it = s.timers.begin(); it != s.timers.end();) {
			Timer& timer = it->second;
			if (timer.due > now) {
				++it;
				continue;
			}
			due.push_back(timer.callback);
			if (timer.repeat && timer.interval > 0) {
				// Missed periods are skipped, not made up in a burst.
				timer.due += timer.interval;
				if (timer.due <= now)
					timer.due = now + timer.interval;
				++it;
			} else {
				it = s.timers.erase(it);
			}
		}
	}
	for (auto& callback : due) {
		if (callback)
			callback();
	}

	// Then messages: one per looper per round, for fairness, until every
	// queue is idle or the slice is used up.
	bigtime_t end = vn_app::Now() + kDispatchSlice;
	bool more = false;
	std::vector<std::shared_ptr<vn_app::LooperCore>> cores;
	for (;;) {
		{
			std::lock_guard<std::mutex> guard(s.lock);
			cores = s.attached;
		}
		bool progress = false;
		for (auto& core : cores)
			progress = dispatch_one(core) || progress;
		if (!progress)
			break;
		if (vn_app::Now() >= end) {
			more = true;
			break;
		}
	}

	std::lock_guard<std::mutex> guard(s.lock);
	s.changed.notify_all();
	if (more)
		return 0;
	bigtime_t next = B_INFINITE_TIMEOUT;
	bigtime_t now = vn_app::Now();
	for (auto& entry : s.timers) {
		bigtime_t delay = entry.second.due - now;
		if (delay < next)
			next = delay < 0 ? 0 : delay;
	}
	return next;
}

// #pragma mark - Nested runs

status_t
BLooper::vn_RunNested(const std::function<bool()>& done, bigtime_t timeout)
{
	if (!done)
		return B_BAD_VALUE;
	bigtime_t deadline
		= timeout == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : vn_app::Now() + (timeout < 0 ? 0 : timeout);
	auto expired = [deadline] { return deadline != B_INFINITE_TIMEOUT && vn_app::Now() >= deadline; };
	DispatchState& s = state();

	EventLoop* loop = nullptr;
	bool temporary = false;
	if (vn_app::IsDispatchThread()) {
		loop = EventLoop::Current();
	} else if (!vn_app::LoopRunning()) {
		if (be_app != nullptr && be_app->vn_AppThread() == vn_app::CurrentThread()) {
			// Before the application runs, its thread pumps for the nested run.
			std::lock_guard<std::mutex> guard(s.lock);
			if (s.current == nullptr) {
				loop = s.factory != nullptr ? s.factory() : PlainEventLoop::Create();
				s.current = loop;
				s.thread = vn_app::CurrentThread();
				temporary = true;
			}
		} else if (be_app == nullptr) {
			vn_app::EnsureLoop();
		}
	}

	if (loop == nullptr) {
		// Another thread dispatches: wait for the condition to come true.
		std::unique_lock<std::mutex> guard(s.lock);
		for (;;) {
			guard.unlock();
			if (done())
				return B_OK;
			if (expired())
				return B_TIMED_OUT;
			guard.lock();
			s.changed.wait_for(guard, std::chrono::microseconds(kForeignWaitStep));
		}
	}

	int32 timer = -1;
	if (deadline != B_INFINITE_TIMEOUT)
		timer = EventLoop::AddTimer(deadline - vn_app::Now(), false, nullptr);
	// A condition may count its calls (idle twice in a row): once it has
	// come true, it is not asked again.
	bool finished = false;
	loop->RunNested([&] {
		if (!finished)
			finished = done();
		return finished || expired();
	});
	if (timer >= 0)
		EventLoop::RemoveTimer(timer);
	if (temporary) {
		{
			std::lock_guard<std::mutex> guard(s.lock);
			s.current = nullptr;
			s.thread = -1;
		}
		delete loop;
	}
	if (finished || done())
		return B_OK;
	return expired() ? B_TIMED_OUT : B_CANCELED;
}
