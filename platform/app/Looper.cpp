#include "Looper.h"

#include <algorithm>

#include "AppKitPrivate.h"
#include "Application.h"
#include "EventLoop.h"
#include "Message.h"
#include "MessageQueue.h"
#include "Messenger.h"

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fCore(std::make_shared<vn_app::LooperCore>()),
	fPreferred(nullptr),
	fCurrentMessage(nullptr),
	fRunCalled(false)
{
	(void)priority; // One thread dispatches every looper.
	(void)portCapacity; // Queues grow as needed.
	fCore->looper = this;
	fCore->token = vn_Token();
	// A new looper is locked by its creator until Run().
	fCore->lock.Lock();
	{
		std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
		fLooper = this;
	}
	vn_app::RegisterCore(fCore);
}

BLooper::~BLooper()
{
	vn_app::UnregisterCore(fCore->token);
	vn_app::Detach(fCore.get());
	{
		// Take the queue's lock so that a sender sees the looper either alive
		// (its message is then deleted below) or gone.
		fCore->queue.Lock();
		fCore->alive = false;
		fCore->queue.Unlock();
	}
	{
		std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
		for (BHandler* handler : fHandlers)
			handler->fLooper = nullptr;
		fLooper = nullptr;
	}
	fHandlers.clear();
	// Waiting senders get B_NO_REPLY as their messages go.
	while (BMessage* message = fCore->queue.NextMessage())
		delete message;
	fCore->looper = nullptr;
	fCore->lock.Kill();
}

// #pragma mark - Messages

status_t
BLooper::_Post(const BMessage& message, BHandler* handler, BHandler* replyTo)
{
	// A looper that quit may still be posted to through a kept pointer: it
	// is found gone by its address before anything of it is read.
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForLooper(this);
	if (!core)
		return B_BAD_PORT_ID;
	int32 handlerToken = -1;
	if (handler != nullptr) {
		if (handler->Looper() != this)
			return B_MISMATCHED_VALUES;
		handlerToken = handler->vn_Token();
	}
	int32 replyLooper = -1;
	int32 replyHandler = -1;
	if (replyTo != nullptr) {
		BLooper* looper = replyTo->Looper();
		if (looper != nullptr) {
			replyLooper = looper->vn_Token();
			replyHandler = replyTo == looper ? -1 : replyTo->vn_Token();
		}
	} else if (be_app != nullptr) {
		replyLooper = be_app->vn_Token();
	}
	return vn_app::SendTo(core->token, handlerToken, message, replyLooper, replyHandler, nullptr);
}

status_t
BLooper::PostMessage(uint32 command)
{
	return _Post(BMessage(command), nullptr, nullptr);
}

status_t
BLooper::PostMessage(BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return _Post(*message, nullptr, nullptr);
}

status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	return _Post(BMessage(command), handler, replyTo);
}

status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return _Post(*message, handler, replyTo);
}

void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || handler == nullptr)
		return;
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

void
BLooper::vn_DispatchQueued(BMessage* message)
{
	BHandler* handler = nullptr;
	int32 target = message->fDelivery ? message->fDelivery->targetHandler : -1;
	if (target < 0) {
		handler = fPreferred != nullptr ? fPreferred : this;
	} else {
		std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
		BHandler* found = vn_app::HandlerForToken(target);
		if (found != nullptr && found->fLooper == this)
			handler = found;
	}
	if (handler == nullptr) {
		// Its handler left the looper after the message was sent.
		delete message;
		return;
	}
	BMessage* previous = fCurrentMessage;
	fCurrentMessage = message;
	DispatchMessage(message, handler);
	// The handler may have detached the message, or quit the looper (whose
	// deletion waits until this frame ends).
	if (fCurrentMessage == message)
		delete message;
	fCurrentMessage = previous;
}

BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}

BMessage*
BLooper::DetachCurrentMessage()
{
	BMessage* message = fCurrentMessage;
	fCurrentMessage = nullptr;
	return message;
}

BMessageQueue*
BLooper::MessageQueue() const
{
	return &fCore->queue;
}

bool
BLooper::IsMessageWaiting() const
{
	return !fCore->queue.IsEmpty();
}

// #pragma mark - Handlers

void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this)
		return;
	std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
	if (handler->fLooper != nullptr)
		return;
	handler->fLooper = this;
	fHandlers.push_back(handler);
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this)
		return false;
	std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
	auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (it == fHandlers.end())
		return false;
	fHandlers.erase(it);
	handler->fLooper = nullptr;
	if (fPreferred == handler)
		fPreferred = nullptr;
	return true;
}

int32
BLooper::CountHandlers() const
{
	return int32(fHandlers.size()) + 1;
}

BHandler*
BLooper::HandlerAt(int32 index) const
{
	if (index == 0)
		return const_cast<BLooper*>(this);
	if (index < 0 || size_t(index) > fHandlers.size())
		return nullptr;
	return fHandlers[index - 1];
}

int32
BLooper::IndexOf(BHandler* handler) const
{
	if (handler == this)
		return 0;
	auto it = std::find(fHandlers.begin(), fHandlers.end(), handler);
	return it == fHandlers.end() ? -1 : int32(it - fHandlers.begin()) + 1;
}

BHandler*
BLooper::PreferredHandler() const
{
	return fPreferred;
}

void
BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != nullptr && handler->Looper() != this)
		return;
	fPreferred = handler;
}

// #pragma mark - Life cycle

thread_id
BLooper::Run()
{
	if (fRunCalled)
		return B_ALREADY_RUNNING;
	fRunCalled = true;
	vn_app::Attach(fCore);
	thread_id thread = vn_app::EnsureLoop();
	// Give up the lock the constructor took.
	if (fCore->lock.IsLockedByCaller())
		Unlock();
	return thread;
}

void
BLooper::Quit()
{
	if (!fCore->lock.IsLockedByCaller()) {
		// Quitting requires the lock; take it as a caller that forgot would expect.
		if (!Lock())
			return;
	}
	vn_app::Detach(fCore.get());
	if (vn_app::IsDispatchThread() && fCore->dispatching > 0) {
		// Our own handler is running: delete once it has returned.
		fCore->quitting = true;
		return;
	}
	delete this;
}

bool
BLooper::QuitRequested()
{
	return true;
}

bool
BLooper::vn_QuitsWithApplication() const
{
	return false;
}

// #pragma mark - Locking

bool
BLooper::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

void
BLooper::Unlock()
{
	if (fCore->lock.Unlock() && !vn_app::IsDispatchThread() && !fCore->queue.IsEmpty()) {
		// The dispatcher skipped this looper while another thread held it.
		vn_app::WakeLoop();
	}
}

status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	// A looper that quit may still be known by its address to whoever kept
	// the pointer: it is looked up before anything of it is touched, and its
	// killed lock fails a caller that waited while it went.
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForLooper(this);
	if (!core)
		return B_BAD_VALUE;
	return core->lock.Lock(timeout);
}

bool
BLooper::IsLocked() const
{
	return fCore->lock.IsLockedByCaller();
}

thread_id
BLooper::LockingThread() const
{
	return fCore->lock.Owner();
}

int32
BLooper::CountLocks() const
{
	return fCore->lock.Count();
}

thread_id
BLooper::Thread() const
{
	return fRunCalled ? vn_app::DispatchThread() : -1;
}
