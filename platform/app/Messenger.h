#pragma once

// BMessenger: an address of a handler in a looper, safe to copy and to use
// from any thread. It names its target by tokens, not pointers, so a
// messenger whose looper or handler has gone simply becomes invalid.

#include <OS.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BMessenger {
public:
	/// An invalid messenger.
	BMessenger();
	/// A messenger to a handler (in its looper), or to a looper's preferred
	/// handler when handler is NULL. *result gets B_OK or B_BAD_HANDLER / B_BAD_VALUE.
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr, status_t* result = nullptr);
	/// A messenger to the application with that signature: the running
	/// program itself, or a stand-in registered for it (SignatureProxy.h).
	/// team, when not -1, must be this program's. *result gets B_OK,
	/// B_BAD_VALUE for no signature, B_BAD_TEAM_ID for another team, or
	/// B_ERROR when no such application runs here.
	BMessenger(const char* signature, team_id team = -1, status_t* result = nullptr);
	BMessenger(const BMessenger& other);
	~BMessenger();

	BMessenger& operator=(const BMessenger& other);
	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const;

	/// Whether the target still exists.
	bool IsValid() const;
	/// Whether the target is the looper's preferred handler.
	bool IsTargetLocal() const;
	/// The target handler (NULL for the preferred handler); *looper gets the looper.
	/// The pointers may be stale as soon as another thread quits the looper.
	BHandler* Target(BLooper** looper) const;
	/// Locks the target's looper (waits); false when the target is gone.
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;
	team_id Team() const;

	/// Queues a message to the target; replies go to replyTo (or to the application).
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	/// Sends and waits for the reply. From the thread that dispatches the
	/// loopers, the wait runs a nested loop (blocking only the caller's
	/// looper); a target that cannot be served then (the caller's own looper,
	/// or one held by a nested run) gives B_WOULD_BLOCK. A reply that never
	/// comes gives B_TIMED_OUT after replyTimeout, or a B_NO_REPLY reply when
	/// the target dropped the message unanswered.
	status_t SendMessage(uint32 command, BMessage* reply) const;
	status_t SendMessage(BMessage* message, BMessage* reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	/// The tokens naming the target (for flattening); -1 when unset.
	int32 vn_LooperToken() const { return fLooperToken; }
	int32 vn_HandlerToken() const { return fHandlerToken; }
	/// Rebuilds a messenger from its tokens.
	static BMessenger vn_FromTokens(int32 looperToken, int32 handlerToken, team_id team);

private:
	int32 fLooperToken;
	/// -1: the looper's preferred handler.
	int32 fHandlerToken;
	team_id fTeam;
};
