/*
 * Turns tip messages into a delayed show and a timed hide of one reused LibTipWin. HandleTip
 * stores text and position and starts the show timer; _Show passes them to the window and starts
 * the hide timer; Hide undoes either stage. The window is held through a messenger and locked
 * around each call, because it runs its own looper.
 */
#include "LibTipManager.h"

#include <EventLoop.h>
#include <Message.h>

#include "LibTipWin.h"

LibTipManager::LibTipManager(const uint32& command)
    : fCommand(command)
    , fDelay(kDefaultDelay)
    , fLifetime(kDefaultLifetime)
    , fShowTimer(-1)
    , fHideTimer(-1)
{
}

LibTipManager::~LibTipManager()
{
	// The timer callbacks capture this, so none may be left pending. Quit below needs the looper
	// locked.
	_CancelTimers();
	BLooper* looper = nullptr;
	if (fWindow.Target(&looper) != nullptr || looper != nullptr) {
		if (looper != nullptr && looper->Lock())
			looper->Quit();
	}
}

void
LibTipManager::SetDelay(const bigtime_t& delay)
{
	fDelay = delay < 0 ? 0 : delay;
}

void
LibTipManager::SetLifetime(const bigtime_t& lifetime)
{
	// Zero or less means no hide timer: the tip stays until Hide is called.
	fLifetime = lifetime;
}

void
LibTipManager::_CancelTimers()
{
	if (fShowTimer >= 0)
		EventLoop::RemoveTimer(fShowTimer);
	if (fHideTimer >= 0)
		EventLoop::RemoveTimer(fHideTimer);
	fShowTimer = -1;
	fHideTimer = -1;
}

bool
LibTipManager::HandleTip(BMessage* message)
{
	if (message == nullptr || message->what != fCommand)
		return false;
	bool show = false;
	const char* text = nullptr;
	BPoint where;
	// True even without "show": the command matched, so the message counts as handled.
	if (message->FindBool("show", &show) != B_OK)
		return true;
	if (!show || message->FindString("tip", &text) != B_OK || text == nullptr || text[0] == '\0'
	    || message->FindPoint("loc", &where) != B_OK) {
		Hide();
		return true;
	}
	// A new tip replaces one still waiting and also stops the previous tip's hide timer, which
	// could otherwise cut the new one short.
	_CancelTimers();
	fPendingText = text;
	fPendingWhere = where;
	fShowTimer = EventLoop::AddTimer(fDelay, false, [this]() {
		// A one-shot timer is finished once it fires; clearing the id keeps _CancelTimers from
		// removing it again.
		fShowTimer = -1;
		_Show();
	});
	return true;
}

bool
LibTipManager::_EnsureWindow()
{
	// The messenger turns invalid when the window is gone, and the next tip then creates another.
	if (fWindow.IsValid())
		return true;
	LibTipWin* window = new LibTipWin();
	fWindow = BMessenger(window);
	// The window runs hidden until the first tip shows: the first Show()
	// starts its looper and gives up the lock its constructor took.
	window->Hide();
	window->Show();
	return fWindow.IsValid();
}

void
LibTipManager::_Show()
{
	if (!_EnsureWindow())
		return;
	BLooper* looper = nullptr;
	fWindow.Target(&looper);
	LibTipWin* window = dynamic_cast<LibTipWin*>(looper);
	if (window == nullptr || !window->Lock())
		return;
	window->ShowTip(fPendingText.c_str(), fPendingWhere);
	window->Unlock();
	if (fLifetime > 0) {
		fHideTimer = EventLoop::AddTimer(fLifetime, false, [this]() {
			fHideTimer = -1;
			Hide();
		});
	}
}

void
LibTipManager::Hide()
{
	_CancelTimers();
	fPendingText.clear();
	BLooper* looper = nullptr;
	fWindow.Target(&looper);
	LibTipWin* window = dynamic_cast<LibTipWin*>(looper);
	if (window != nullptr && fWindow.IsValid() && window->Lock()) {
		window->HideTip();
		window->Unlock();
	}
}

std::string
LibTipManager::ShownTip() const
{
	BLooper* looper = nullptr;
	fWindow.Target(&looper);
	LibTipWin* window = dynamic_cast<LibTipWin*>(looper);
	if (window == nullptr || !fWindow.IsValid() || !window->Lock())
		return std::string();
	// Copied while locked, so the result does not depend on the window afterwards.
	std::string text = window->TipText();
	window->Unlock();
	return text;
}
