/*
 * Sends a stored or given message to a target through a messenger. Invoke() stamps a copy and
 * hands it to vn_Send(), which checks the messenger and sends with the reply handler and timeout
 * set beforehand. InvokeNotify() wraps Invoke() and keeps its kind in two fields that InvokeKind()
 * reads while the call runs.
 */
#include "Invoker.h"

#include <Errors.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

BInvoker::BInvoker() :
    fMessage(nullptr),
    fReplyTo(nullptr),
    fTimeout(B_INFINITE_TIMEOUT),
    fNotifyKind(B_CONTROL_INVOKED),
    fNotifying(false),
    fTargetIsLooper(false)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper) :
    BInvoker()
{
	fMessage = message;
	// The status is dropped here: a target that can't be reached leaves an empty messenger, and
	// the failure shows later as B_BAD_PORT_ID from Invoke().
	SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) :
    BInvoker()
{
	fMessage = message;
	fMessenger = target;
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t
BInvoker::SetMessage(BMessage* message)
{
	// Setting the current message again must not reach the delete, which would leave fMessage
	// pointing at freed memory.
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}

BMessage*
BInvoker::Message() const
{
	return fMessage;
}

uint32
BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// Cleared first, so that both early returns leave it false along with the empty messenger.
	fTargetIsLooper = false;
	if (handler == nullptr && looper == nullptr) {
		fMessenger = BMessenger();
		return B_OK;
	}
	status_t result = B_OK;
	BMessenger messenger(handler, looper, &result);
	if (result != B_OK) {
		fMessenger = BMessenger();
		return result;
	}
	fMessenger = messenger;
	// A messenger names a looper targeted as a handler like its preferred
	// handler; Target() still reports the looper itself.
	fTargetIsLooper = handler != nullptr && handler == handler->Looper();
	return B_OK;
}

status_t
BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	fTargetIsLooper = false;
	return B_OK;
}

bool
BInvoker::IsTargetLocal() const
{
	return fMessenger.IsTargetLocal();
}

BHandler*
BInvoker::Target(BLooper** looper) const
{
	BLooper* targetLooper = nullptr;
	BHandler* handler = fMessenger.IsValid() ? fMessenger.Target(&targetLooper) : nullptr;
	if (looper != nullptr)
		*looper = targetLooper;
	if (handler == nullptr && fTargetIsLooper)
		handler = targetLooper;
	return handler;
}

BMessenger
BInvoker::Messenger() const
{
	return fMessenger;
}

status_t
BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}

BHandler*
BInvoker::HandlerForReply() const
{
	return fReplyTo;
}

status_t
BInvoker::Invoke(BMessage* message)
{
	BMessage* source = message != nullptr ? message : fMessage;
	if (source == nullptr)
		return B_BAD_VALUE;
	// Stamping a copy keeps the stored message free of "when"; otherwise the next Invoke() would
	// find the old time present and send it again.
	BMessage copy(*source);
	if (!copy.HasInt64("when"))
		copy.AddInt64("when", system_time());
	if (!copy.HasPointer("source"))
		copy.AddPointer("source", this);
	return vn_Send(&copy);
}

status_t
BInvoker::InvokeNotify(BMessage* message, uint32 kind)
{
	// Set before Invoke() and reset after it, so an override of Invoke() can ask InvokeKind() why
	// it was called.
	fNotifyKind = kind;
	fNotifying = true;
	status_t result = Invoke(message);
	fNotifying = false;
	fNotifyKind = B_CONTROL_INVOKED;
	return result;
}

uint32
BInvoker::InvokeKind(bool* notify)
{
	if (notify != nullptr)
		*notify = fNotifying;
	return fNotifyKind;
}

status_t
BInvoker::SetTimeout(bigtime_t timeout)
{
	fTimeout = timeout;
	return B_OK;
}

bigtime_t
BInvoker::Timeout() const
{
	return fTimeout;
}

status_t
BInvoker::vn_Send(BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (!fMessenger.IsValid())
		return B_BAD_PORT_ID;
	return fMessenger.SendMessage(message, fReplyTo, fTimeout);
}
