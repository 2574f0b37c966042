/*
 * Keeps message pointers in arrival order in a deque, appending at the back and taking from the
 * front. The methods that touch the deque take the recursive fLock themselves, so a thread that
 * holds Lock() can go on calling them. fOwner records which thread that is, for Unlock and
 * IsLocked.
 */
#include "MessageQueue.h"

#include <algorithm>

#include "AppKitPrivate.h"
#include "Message.h"

BMessageQueue::BMessageQueue()
	:
	fOwner(-1),
	fLockCount(0)
{
}

BMessageQueue::~BMessageQueue()
{
	std::deque<BMessage*> left;
	{
		std::lock_guard<std::recursive_mutex> guard(fLock);
		left.swap(fMessages);
	}
	// Deleting may answer waiting senders; do it outside the lock.
	for (BMessage* message : left)
		delete message;
}

void
BMessageQueue::AddMessage(BMessage* message)
{
	if (message == nullptr)
		return;
	std::lock_guard<std::recursive_mutex> guard(fLock);
	fMessages.push_back(message);
}

// Compares pointers, not contents; a message that is not queued is left alone, and nothing is
// deleted.
void
BMessageQueue::RemoveMessage(BMessage* message)
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	auto it = std::find(fMessages.begin(), fMessages.end(), message);
	if (it != fMessages.end())
		fMessages.erase(it);
}

BMessage*
BMessageQueue::NextMessage()
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	if (fMessages.empty())
		return nullptr;
	BMessage* message = fMessages.front();
	fMessages.pop_front();
	return message;
}

int32
BMessageQueue::CountMessages() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return int32(fMessages.size());
}

bool
BMessageQueue::IsEmpty() const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	return fMessages.empty();
}

BMessage*
BMessageQueue::FindMessage(int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	if (index < 0 || size_t(index) >= fMessages.size())
		return nullptr;
	return fMessages[index];
}

BMessage*
BMessageQueue::FindMessage(uint32 what, int32 index) const
{
	std::lock_guard<std::recursive_mutex> guard(fLock);
	if (index < 0)
		return nullptr;
	for (BMessage* message : fMessages) {
		// index drops on matching messages only: with commands A, B, A and index 1, the first A
		// lowers it to 0 and the second A is returned.
		if (message->what == what && index-- == 0)
			return message;
	}
	return nullptr;
}

bool
BMessageQueue::Lock()
{
	fLock.lock();
	fOwner = vn_app::CurrentThread();
	fLockCount++;
	return true;
}

void
BMessageQueue::Unlock()
{
	if (fOwner != vn_app::CurrentThread())
		return;
	// fOwner is cleared while fLock is still held; done afterwards, it could wipe out the next
	// owner's mark.
	if (--fLockCount == 0)
		fOwner = -1;
	fLock.unlock();
}

bool
BMessageQueue::IsLocked() const
{
	return fOwner == vn_app::CurrentThread();
}
