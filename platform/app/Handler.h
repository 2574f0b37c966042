#pragma once

// BHandler: something that receives messages in a looper. A handler belongs
// to at most one looper (AddHandler), whose thread calls MessageReceived;
// messages it does not handle pass to the next handler in its chain.

#include <atomic>
#include <string>

#include <SupportDefs.h>

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	/// Default: passes the message to the next handler; at the end of the
	/// chain, a waiting sender gets B_MESSAGE_NOT_UNDERSTOOD.
	virtual void MessageReceived(BMessage* message);

	/// The looper the handler belongs to, or NULL.
	BLooper* Looper() const;

	void SetName(const char* name);
	const char* Name() const;

	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	/// Locks the handler's looper, checking it is still the handler's after the wait.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

	/// The token messengers name this handler by.
	int32 vn_Token() const { return fToken; }

private:
	friend class BLooper;

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	std::string fName;
	bool fHasName;
	/// Read without a lock (messengers check it under the registry's lock).
	std::atomic<BLooper*> fLooper;
	BHandler* fNextHandler;
	int32 fToken;
};
