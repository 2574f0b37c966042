#pragma once

// BAlert: a small modal window with an icon, a text and up to three buttons,
// centred on the screen and sized to its text (wrapped, never clipped).
// Go() shows it and runs the event loop nested until a button is pressed,
// returning its index: the looper that called Go() receives no messages
// meanwhile, every other window keeps working. Go(invoker) returns at once
// and later sends the invoker's message with "which" (the button's index).
// Either way the alert deletes itself. A key that is a button's shortcut
// presses that button; Escape presses the button whose shortcut is
// B_ESCAPE; Enter presses the default button (the last one).

#include <atomic>

#include <Window.h>

class BButton;
class BInvoker;
class BTextView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

enum button_spacing {
	B_EVEN_SPACING = 0,
	B_OFFSET_SPACING,
};

class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
	    const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
	    alert_type type = B_INFO_ALERT);
	BAlert(const char* title, const char* text, const char* button0, const char* button1,
	    const char* button2, button_width width, button_spacing spacing,
	    alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	/// Makes key press button index (B_ESCAPE for the Escape key; 0 for none).
	void SetShortcut(int32 index, char key);
	char Shortcut(int32 index) const;

	/// Shows the alert and waits for a button; returns its index (the alert is deleted).
	int32 Go();
	/// Shows the alert and returns; the button's index goes to invoker as
	/// "which" (the alert deletes itself and the invoker).
	status_t Go(BInvoker* invoker);

	BButton* ButtonAt(int32 index) const;
	BTextView* TextView() const;
	alert_type
	Type() const
	{
		return fType;
	}

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	/// Presses button index as a click does (for the test hooks); false for a bad index.
	bool vn_Answer(int32 index);
	/// Whether a synchronous Go() or an asynchronous one is waiting for a button.
	bool
	vn_IsWaiting() const
	{
		return fWaiting;
	}

	/// The alert's message: a button was pressed ("which").
	static const uint32 kMsgButton = '_ALB';

private:
	void _Init(const char* text, const char* button0, const char* button1, const char* button2,
	    button_width width, button_spacing spacing, alert_type type);
	void _Layout();
	void _Finish(int32 which);
	void _Record();

	BButton* fButtons[3];
	char fShortcuts[3];
	int32 fButtonCount;
	BTextView* fTextView;
	BView* fBackground;
	button_width fButtonWidth;
	button_spacing fSpacing;
	alert_type fType;
	BInvoker* fInvoker;
	int32 fRecord;
	int32 fResult;
	bool fWaiting;
	bool fAsync;
	// Set by the GUI thread, read by a Go() that may wait on another thread.
	std::atomic<bool> fDone;
};
