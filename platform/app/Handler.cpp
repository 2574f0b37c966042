/*
 * Ties a handler to a registry token, its looper and the next handler in its chain. The token
 * lasts from construction to destruction, while the looper's code sets fLooper. Unhandled messages
 * walk the chain, whose last handler answers a waiting sender.
 */
#include "Handler.h"

#include "AppDefs.h"
#include "AppKitPrivate.h"
#include "Looper.h"
#include "Message.h"

BHandler::BHandler(const char* name)
	:
	fName(name ? name : ""),
	fHasName(name != nullptr),
	fLooper(nullptr),
	fNextHandler(nullptr),
	fToken(vn_app::RegisterHandler(this))
{
}

BHandler::~BHandler()
{
	// A handler still in a looper leaves it (the looper itself does not).
	BLooper* looper = Looper();
	if (looper != nullptr && looper != this)
		looper->RemoveHandler(this);
	vn_app::UnregisterHandler(fToken);
}

void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message != nullptr && message->IsSourceWaiting()) {
		BMessage reply(B_MESSAGE_NOT_UNDERSTOOD);
		// Nothing more can be done when the sender has gone.
		(void)message->SendReply(&reply);
	}
}

BLooper*
BHandler::Looper() const
{
	return fLooper;
}

void
BHandler::SetName(const char* name)
{
	fName = name ? name : "";
	fHasName = name != nullptr;
}

const char*
BHandler::Name() const
{
	// fName is empty for both a null and an empty name; fHasName tells them apart.
	return fHasName ? fName.c_str() : nullptr;
}

void
BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}

BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}

bool
BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t
BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = Looper();
	if (looper == nullptr)
		return B_BAD_VALUE;
	// The shared core keeps the lock alive while this thread waits, even if the looper is deleted
	// meanwhile.
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForToken(looper->vn_Token());
	if (!core)
		return B_BAD_VALUE;
	status_t status = core->lock.Lock(timeout);
	if (status != B_OK)
		return status;
	// The handler may have moved while we waited.
	if (Looper() != core->looper) {
		// This lock belongs to the former looper, but UnlockLooper() would unlock the present one,
		// so release it here.
		core->lock.Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}

void
BHandler::UnlockLooper()
{
	BLooper* looper = Looper();
	if (looper != nullptr)
		looper->Unlock();
}
