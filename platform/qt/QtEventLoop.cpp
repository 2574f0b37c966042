/*
 * Runs the kit's message dispatching inside Qt's event loop. Wake() and Quit() only post events to
 * a receiver object, whose handlers then do the work on the receiver's thread. Each running loop,
 * outer or nested, has a frame on a stack, and the top frame's condition is tested after every
 * dispatch. A single-shot timer brings the next dispatch when the kit has something due later.
 */
#include "QtEventLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <GuiPrivate.h>

namespace vn_gui {

namespace {

	const QEvent::Type kWakeEvent = QEvent::Type(QEvent::User + 0x5601);
	const QEvent::Type kQuitEvent = QEvent::Type(QEvent::User + 0x5602);

	// How often a nested run looks at its condition when nothing wakes it.
	const int kNestedCheckMs = 20;

	class WakeReceiver : public QObject {
	public:
		explicit WakeReceiver(QtEventLoop* loop) :
		    fLoop(loop)
		{
		}

		bool
		event(QEvent* event) override
		{
			if (event->type() == kWakeEvent) {
				fLoop->vn_HandleWake();
				return true;
			}
			if (event->type() == kQuitEvent) {
				fLoop->vn_HandleQuit();
				return true;
			}
			return QObject::event(event);
		}

	private:
		QtEventLoop* fLoop;
	};

} // namespace

QtEventLoop::QtEventLoop() :
    fReceiver(nullptr),
    fTimer(nullptr),
    fWakePending(false),
    fQuit(false)
{
	EnsureDisplay();
	fReceiver = new WakeReceiver(this);
	// As a child of the receiver, the timer is freed with it in the destructor.
	fTimer = new QTimer(fReceiver);
	fTimer->setSingleShot(true);
	fTimer->setTimerType(Qt::PreciseTimer);
	QObject::connect(fTimer, &QTimer::timeout, fReceiver, [this] { vn_HandleWake(); });
}

QtEventLoop::~QtEventLoop()
{
	delete fReceiver;
}

EventLoop*
QtEventLoop::Create()
{
	return new QtEventLoop();
}

void
QtEventLoop::Run()
{
	fQuit = false;
	QEventLoop loop;
	fFrames.push_back({ &loop, nullptr });
	// Posted before exec(), so that messages already waiting are dispatched as soon as the loop
	// starts.
	Wake();
	loop.exec();
	fFrames.pop_back();
}

void
QtEventLoop::Quit()
{
	fQuit = true;
	QCoreApplication::postEvent(fReceiver, new QEvent(kQuitEvent));
}

void
QtEventLoop::Wake()
{
	// Many calls before the event is handled post just one event: only the call that turns the
	// flag from false to true posts.
	if (!fWakePending.exchange(true))
		QCoreApplication::postEvent(fReceiver, new QEvent(kWakeEvent));
}

void
QtEventLoop::RunNested(const std::function<bool()>& done)
{
	if (fQuit)
		return;
	QEventLoop loop;
	fFrames.push_back({ &loop, done });
	Wake();
	loop.exec();
	fFrames.pop_back();
	// The frame below may be waiting for the same condition.
	Wake();
}

void
QtEventLoop::vn_HandleWake()
{
	// Cleared before dispatching, so a Wake() made by a handler posts a fresh event instead of
	// being lost.
	fWakePending = false;
	bigtime_t delay = EventLoop::ProcessPending();
	if (!fFrames.empty()) {
		// Taken only after ProcessPending(): a handler may call RunNested(), which grows fFrames
		// and could leave an earlier reference dangling.
		Frame& top = fFrames.back();
		if (fQuit || (top.done && top.done())) {
			top.loop->exit(0);
			return;
		}
		// The condition may come true without a wake, so the wait is cut to 20 ms (20000
		// microseconds) at most.
		if (top.done && (delay == B_INFINITE_TIMEOUT || delay > kNestedCheckMs * 1000))
			delay = kNestedCheckMs * 1000;
	}
	if (delay <= 0) {
		Wake();
	} else if (delay != B_INFINITE_TIMEOUT) {
		// Rounded up, so 1500 microseconds wait 2 ms and 1 waits 1 ms; rounding down would fire
		// early and spin. Longer waits stop at 1000000 ms, after which the delay is worked out
		// anew.
		bigtime_t ms = (delay + 999) / 1000;
		fTimer->start(int(ms > 1000000 ? 1000000 : ms));
	}
}

void
QtEventLoop::vn_HandleQuit()
{
	for (Frame& frame : fFrames)
		frame.loop->exit(0);
}

} // namespace vn_gui
