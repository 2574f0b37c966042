#pragma once

// BInvoker: a message and a target to send it to. Controls, list views and
// menu items inherit it; Invoke() sends a copy of the message (or of the one
// given) to the target, stamped with "when" and "source". The target is held
// as a messenger, so a target that has gone makes Invoke fail instead of
// crashing. Used from the thread that owns the invoker (its window's).

#include <AppDefs.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
	BInvoker();
	/// The invoker owns message; the target is handler (in its looper) or looper's preferred
	/// handler.
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	BInvoker(BMessage* message, BMessenger target);
	virtual ~BInvoker();

	/// Replaces (and deletes) the message; NULL leaves none.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	/// The message's what, or 0 without a message.
	uint32 Command() const;

	/// Targets handler (which must belong to a looper), or looper's preferred
	/// handler when handler is NULL; both NULL clear the target.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	virtual status_t SetTarget(BMessenger messenger);
	bool IsTargetLocal() const;
	/// The target handler (NULL for a looper's preferred handler or no target).
	BHandler* Target(BLooper** looper = nullptr) const;
	BMessenger Messenger() const;

	/// Where replies to the sent messages go (NULL: the application).
	virtual status_t SetHandlerForReply(BHandler* handler);
	BHandler* HandlerForReply() const;

	/// Sends a copy of message (or of Message() when NULL) with "when" and
	/// "source" added (unless present). B_BAD_VALUE without a message,
	/// B_BAD_PORT_ID without a valid target.
	virtual status_t Invoke(BMessage* message = nullptr);
	/// Invoke, recording kind for InvokeKind() while it runs.
	status_t InvokeNotify(BMessage* message, uint32 kind = B_CONTROL_INVOKED);
	/// The kind given to InvokeNotify (B_CONTROL_INVOKED outside of it).
	uint32 InvokeKind(bool* notify = nullptr);

	status_t SetTimeout(bigtime_t timeout);
	bigtime_t Timeout() const;

protected:
	/// Sends message as given, without adding fields.
	status_t vn_Send(BMessage* message);

private:
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	BMessage* fMessage;
	BMessenger fMessenger;
	BHandler* fReplyTo;
	bigtime_t fTimeout;
	uint32 fNotifyKind;
	bool fNotifying;
	/// Whether the target was given as a looper itself (see Target()).
	bool fTargetIsLooper;
};
