#pragma once

// QtEventLoop: the event loop of programs with windows. It pumps the
// display's events on the GUI thread and runs the kit's dispatching from a
// queued display event: Wake() posts one (safe from any thread), the
// dispatcher's next due time becomes a timer, and nested runs are local
// display loops, so the display keeps drawing and taking input while a
// handler waits for an alert or a menu.

#include <atomic>
#include <functional>
#include <vector>

#include <EventLoop.h>

class QEventLoop;
class QObject;
class QTimer;

namespace vn_gui {

class QtEventLoop : public EventLoop {
public:
	QtEventLoop();
	~QtEventLoop() override;

	void Run() override;
	void Quit() override;
	void Wake() override;
	void RunNested(const std::function<bool()>& done) override;

	static EventLoop* Create();

	/// Called by the loop's display object when a wake event arrives.
	void vn_HandleWake();
	void vn_HandleQuit();

private:
	struct Frame {
		QEventLoop* loop;
		std::function<bool()> done;
	};

	QObject* fReceiver;
	QTimer* fTimer;
	std::atomic<bool> fWakePending;
	std::atomic<bool> fQuit;
	std::vector<Frame> fFrames;
};

} // namespace vn_gui
