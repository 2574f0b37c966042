#pragma once

// LibTipManager: shows the tips that picture buttons announce. The
// application hands it every message it receives (HandleTip); for a tip
// message with "show" true it waits a short delay and then shows the "tip"
// text at "loc" in its LibTipWin; "show" false (the pointer left or the
// button was pressed) hides the tip or cancels the one still waiting. A tip
// also goes away by itself after a while. It runs on the GUI thread: the
// application's handlers and the delay timer both run there.

#include <string>

#include <Messenger.h>
#include <Point.h>
#include <SupportDefs.h>

class BMessage;

class LibTipManager {
public:
	/// Delays in microseconds.
	static constexpr bigtime_t kDefaultDelay = 600000;
	static constexpr bigtime_t kDefaultLifetime = 8000000;

	explicit LibTipManager(const uint32& command = 'stip');
	virtual ~LibTipManager();

	/// Handles a tip message of the manager's command; false for any other message.
	bool HandleTip(BMessage* message);
	/// Hides the tip now and forgets a waiting one.
	void Hide();

	void SetDelay(const bigtime_t& delay);
	void SetLifetime(const bigtime_t& lifetime);
	/// The text shown now ("" when no tip shows).
	std::string ShownTip() const;

private:
	void _Show();
	void _CancelTimers();
	bool _EnsureWindow();

	uint32 fCommand;
	bigtime_t fDelay;
	bigtime_t fLifetime;
	int32 fShowTimer;
	int32 fHideTimer;
	std::string fPendingText;
	BPoint fPendingWhere;
	BMessenger fWindow;
};
