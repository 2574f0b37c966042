#pragma once

// PlainEventLoop: the event loop of programs without a GUI (tests, tools,
// the installer's non-GUI parts): it sleeps on a condition variable until
// woken or until the next timer is due.

#include <condition_variable>
#include <mutex>

#include "EventLoop.h"

class PlainEventLoop : public EventLoop {
public:
	PlainEventLoop();
	~PlainEventLoop() override;

	void Run() override;
	void Quit() override;
	void Wake() override;
	void RunNested(const std::function<bool()>& done) override;

	static EventLoop* Create();

private:
	/// Pumps until done() or Quit(); done may be empty.
	void _Pump(const std::function<bool()>& done);

	std::mutex fLock;
	std::condition_variable fCond;
	bool fWoken;
	bool fQuit;
};
