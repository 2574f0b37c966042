#pragma once

// BMessageQueue: the ordered queue of a looper's waiting messages. It owns
// the messages in it. Safe from any thread; Lock() holds it across several
// calls (for example to look through it).

#include <atomic>
#include <deque>
#include <mutex>

#include <SupportDefs.h>

class BMessage;

class BMessageQueue {
public:
	BMessageQueue();
	/// Deletes the messages still queued.
	virtual ~BMessageQueue();

	/// Appends a message; the queue takes ownership.
	void AddMessage(BMessage* message);
	/// Takes a message out (the caller owns it again).
	void RemoveMessage(BMessage* message);
	/// Takes the first message out, or returns NULL.
	BMessage* NextMessage();

	int32 CountMessages() const;
	bool IsEmpty() const;
	/// The message at a position, or NULL; it stays in the queue.
	BMessage* FindMessage(int32 index) const;
	/// The index-th message with the command, or NULL.
	BMessage* FindMessage(uint32 what, int32 index = 0) const;

	bool Lock();
	void Unlock();
	bool IsLocked() const;

private:
	BMessageQueue(const BMessageQueue&) = delete;
	BMessageQueue& operator=(const BMessageQueue&) = delete;

	mutable std::recursive_mutex fLock;
	std::atomic<int32> fOwner;
	int32 fLockCount;
	std::deque<BMessage*> fMessages;
};
