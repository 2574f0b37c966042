/*
 * Alternates between ProcessPending and a sleep that ends with Wake, Quit or the delay it
 * returned, with Run going on until Quit and RunNested also stopping once done() holds.
 */
#include "PlainEventLoop.h"

#include <chrono>

PlainEventLoop::PlainEventLoop()
	:
	fWoken(false),
	fQuit(false)
{
}

PlainEventLoop::~PlainEventLoop()
{
}

EventLoop*
PlainEventLoop::Create()
{
	return new PlainEventLoop();
}

void
PlainEventLoop::Run()
{
	_Pump(std::function<bool()>());
}

void
PlainEventLoop::RunNested(const std::function<bool()>& done)
{
	_Pump(done);
}

void
PlainEventLoop::_Pump(const std::function<bool()>& done)
{
	for (;;) {
		bigtime_t delay = ProcessPending();
		if (done && done())
			return;
		std::unique_lock<std::mutex> guard(fLock);
		if (fQuit)
			return;
		// fWoken keeps a Wake that came between ProcessPending and this lock; without it that call
		// would be slept through.
		if (!fWoken && delay > 0) {
			if (delay == B_INFINITE_TIMEOUT)
				fCond.wait(guard, [this] { return fWoken || fQuit; });
			else
				fCond.wait_for(guard, std::chrono::microseconds(delay),
					[this] { return fWoken || fQuit; });
		}
		fWoken = false;
		if (fQuit)
			return;
	}
}

void
PlainEventLoop::Quit()
{
	std::lock_guard<std::mutex> guard(fLock);
	fQuit = true;
	fCond.notify_all();
}

void
PlainEventLoop::Wake()
{
	std::lock_guard<std::mutex> guard(fLock);
	fWoken = true;
	fCond.notify_all();
}
