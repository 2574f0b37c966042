/*
 * Resolves a target named by a looper token, a handler token and a team, and delivers messages to
 * it. The constructors turn pointers or a signature into tokens; on failure the three fields stay
 * at -1, so the later comparisons with getpid() turn such a messenger away. The target is looked
 * up anew on each use, since no pointer to it is kept. Sending ends in vn_app::SendTo, and the
 * overloads with a reply also pass a ReplySlot and wait until it is filled.
 */
#include "Messenger.h"

#include <strings.h>
#include <unistd.h>

#include "AppKitPrivate.h"
#include "Application.h"
#include "Handler.h"
#include "Looper.h"
#include "Message.h"
#include "SignatureProxy.h"

BMessenger::BMessenger()
	:
	fLooperToken(-1),
	fHandlerToken(-1),
	fTeam(-1)
{
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
	:
	fLooperToken(-1),
	fHandlerToken(-1),
	fTeam(-1)
{
	status_t status = B_OK;
	if (handler == nullptr && looper == nullptr) {
		status = B_BAD_VALUE;
	} else if (handler != nullptr) {
		BLooper* owner = handler->Looper();
		// A handler must be attached to a looper, and to the given one if both are passed.
		if (owner == nullptr || (looper != nullptr && owner != looper)) {
			status = B_MISMATCHED_VALUES;
		} else {
			fLooperToken = owner->vn_Token();
			// A looper addressed as its own handler gets -1, the same as when just the looper is
			// passed, so the two messengers compare equal.
			fHandlerToken = handler == owner ? -1 : handler->vn_Token();
		}
	} else {
		fLooperToken = looper->vn_Token();
	}
	if (status == B_OK)
		fTeam = getpid();
	if (result)
		*result = status;
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
	:
	fLooperToken(-1),
	fHandlerToken(-1),
	fTeam(-1)
{
	status_t status = B_OK;
	if (signature == nullptr || signature[0] == '\0')
		status = B_BAD_VALUE;
	else if (team != -1 && team != getpid())
		status = B_BAD_TEAM_ID;
	else if (be_app != nullptr && be_app->Signature() != nullptr
		&& strcasecmp(be_app->Signature(), signature) == 0)
		*this = BMessenger(be_app);
	else {
		BMessenger proxy;
		if (vn_find_signature_proxy(signature, &proxy) == B_OK)
			*this = proxy;
		else
			status = B_ERROR;
	}
	if (result)
		*result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger::~BMessenger()
{
}

BMessenger&
BMessenger::operator=(const BMessenger& other) = default;

bool
BMessenger::operator==(const BMessenger& other) const
{
	return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken
		&& fTeam == other.fTeam;
}

bool
BMessenger::operator!=(const BMessenger& other) const
{
	return !(*this == other);
}

BMessenger
BMessenger::vn_FromTokens(int32 looperToken, int32 handlerToken, team_id team)
{
	BMessenger messenger;
	messenger.fLooperToken = looperToken;
	messenger.fHandlerToken = handlerToken;
	messenger.fTeam = team;
	return messenger;
}

bool
BMessenger::IsValid() const
{
	if (fLooperToken < 0 || fTeam != getpid())
		return false;
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForToken(fLooperToken);
	if (!core || !core->alive)
		return false;
	if (fHandlerToken < 0)
		return true;
	// The registry mutex covers both the lookup and the use of the pointer. A handler since moved
	// to another looper makes the messenger invalid.
	std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
	BHandler* handler = vn_app::HandlerForToken(fHandlerToken);
	return handler != nullptr && handler->Looper() == core->looper;
}

// Compares the team alone, so it stays true after the looper has gone.
bool
BMessenger::IsTargetLocal() const
{
	return fTeam == getpid();
}

BHandler*
BMessenger::Target(BLooper** looper) const
{
	if (looper)
		*looper = nullptr;
	if (fTeam != getpid())
		return nullptr;
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForToken(fLooperToken);
	if (!core || !core->alive)
		return nullptr;
	if (looper)
		*looper = core->looper;
	// A null result with *looper set stands for the preferred handler; with *looper null, no live
	// looper was found.
	if (fHandlerToken < 0)
		return nullptr;
	std::lock_guard<std::mutex> guard(vn_app::RegistryMutex());
	return vn_app::HandlerForToken(fHandlerToken);
}

bool
BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t
BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (fTeam != getpid())
		return B_BAD_VALUE;
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForToken(fLooperToken);
	if (!core)
		return B_BAD_VALUE;
	// A killed lock fails, so a looper that goes while we wait is caught here.
	return core->lock.Lock(timeout);
}

team_id
BMessenger::Team() const
{
	return fTeam;
}

status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t
BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	// Without a replyTo the application gets the replies; without an application the reply tokens
	// stay -1.
	BMessenger replyMessenger;
	if (replyTo != nullptr)
		replyMessenger = BMessenger(replyTo);
	else if (be_app != nullptr)
		replyMessenger = be_app_messenger;
	return SendMessage(message, replyMessenger, timeout);
}

status_t
BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
	(void)timeout; // Queues never fill up, so delivery never waits.
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fTeam != getpid())
		return B_BAD_PORT_ID;
	return vn_app::SendTo(fLooperToken, fHandlerToken, *message, replyTo.fLooperToken,
		replyTo.fHandlerToken, nullptr);
}

status_t
BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}

status_t
BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
	bigtime_t replyTimeout) const
{
	(void)deliveryTimeout; // Queues never fill up, so delivery never waits.
	if (message == nullptr || reply == nullptr)
		return B_BAD_VALUE;
	if (fTeam != getpid())
		return B_BAD_PORT_ID;
	std::shared_ptr<vn_app::LooperCore> core = vn_app::CoreForToken(fLooperToken);
	if (!core || !core->alive)
		return B_BAD_PORT_ID;
	bool dispatching = vn_app::IsDispatchThread();
	if (dispatching && core->dispatching > 0) {
		// Its messages wait until the caller's own handler returns: waiting
		// here would never end.
		return B_WOULD_BLOCK;
	}
	// Shared, so the slot can outlive this call when the wait times out before the reply comes.
	auto slot = std::make_shared<vn_app::ReplySlot>();
	status_t status = vn_app::SendTo(fLooperToken, fHandlerToken, *message, -1, -1, slot);
	if (status != B_OK)
		return status;
	// A dispatch thread that slept here would stall the loopers it serves, and with no loop
	// running the message would wait for one, so both cases run a nested loop until the slot is
	// done.
	if (dispatching || !vn_app::LoopRunning()) {
		auto done = [&slot] {
			std::lock_guard<std::mutex> guard(slot->lock);
			return slot->done;
		};
		status = BLooper::vn_RunNested(done, replyTimeout);
		// A reply that arrives just as the nested run gives up still counts.
		if (status != B_OK && !done())
			return status;
	} else {
		std::unique_lock<std::mutex> guard(slot->lock);
		auto ready = [&slot] { return slot->done; };
		if (replyTimeout == B_INFINITE_TIMEOUT)
			slot->cond.wait(guard, ready);
		else if (!slot->cond.wait_for(guard, std::chrono::microseconds(replyTimeout), ready))
			return B_TIMED_OUT;
	}
	// The branch above released its lock at its closing brace, which matters because one thread
	// can't take a std::mutex twice.
	std::lock_guard<std::mutex> guard(slot->lock);
	*reply = std::move(slot->reply);
	return B_OK;
}
