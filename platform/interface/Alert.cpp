/*
 * Builds a modal alert, sizes it to its content and reports which button ended it. Both
 * constructors go through _Init, which creates the views and then has _Layout measure them. Each
 * Go records the alert, sets fWaiting and shows the window; clicks, shortcut keys and prepared
 * answers then meet in _Finish. That method stores fResult before fDone, because the synchronous
 * Go watches fDone from a nested loop and reads the result afterwards. In synchronous use Go quits
 * the window, in asynchronous use _Finish does, so the alert must not be touched after either.
 */
#include "Alert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <Button.h>
#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <TextView.h>

#include "AlertIcons.h"
#include "MenuHooks.h"

namespace {

// The classic proportions: a darker stripe holds the icon, the text starts
// right of it, the buttons sit along the bottom right.
const float kDefaultWidth = 310;
const float kStripeWidth = 30;
// The icon straddles the stripe's edge at 30: it covers 18 to 50, which leaves five pixels before
// the text at 55.
const float kIconLeft = 18;
const float kIconTop = 6;
const float kIconSize = 32;
const float kTextLeft = 55;
const float kTextTop = 6;
const float kMargin = 10;
const float kButtonSpacing = 10;
const float kUsualButtonWidth = 75;
const float kButtonPadding = 20;

class AlertBackground : public BView {
public:
	AlertBackground(BRect frame, alert_type type) :
	    BView(frame, "alert_background", B_FOLLOW_ALL, B_WILL_DRAW),
	    fType(type)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

	void
	Draw(BRect) override
	{
		if (fType == B_EMPTY_ALERT)
			return;
		BRect stripe = Bounds();
		// Rectangles include their right edge, so 29 gives a stripe 30 pixels wide.
		stripe.right = kStripeWidth - 1;
		SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
		FillRect(stripe);
		// The icon's shadow is tinted from the low colour, so that must be the stripe's colour
		// while the icon is drawn.
		SetLowColor(HighColor());
		vn_gui::DrawAlertIcon(this, fType, BPoint(kIconLeft, kIconTop));
		SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}

private:
	alert_type fType;
};

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
    const char* button2, button_width width, alert_type type) :
    BWindow(BRect(0, 0, kDefaultWidth - 1, 99), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
{
	_Init(text, button0, button1, button2, width, B_EVEN_SPACING, type);
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
    const char* button2, button_width width, button_spacing spacing, alert_type type) :
    BWindow(BRect(0, 0, kDefaultWidth - 1, 99), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
{
	_Init(text, button0, button1, button2, width, spacing, type);
}

void
BAlert::_Init(const char* text, const char* button0, const char* button1, const char* button2,
    button_width width, button_spacing spacing, alert_type type)
{
	fButtonWidth = width;
	fSpacing = spacing;
	fType = type;
	// The defaults matter before any Go: without fWaiting a press is ignored, and -1 stands for no
	// record and no result.
	fInvoker = nullptr;
	fRecord = -1;
	fResult = -1;
	fWaiting = false;
	fAsync = false;
	fDone = false;
	fButtonCount = 0;
	for (int32 i = 0; i < 3; i++) {
		fButtons[i] = nullptr;
		fShortcuts[i] = 0;
	}

	fBackground = new AlertBackground(Bounds(), type);
	AddChild(fBackground);

	const char* labels[3] = { button0, button1, button2 };
	for (int32 i = 0; i < 3; i++) {
		// Buttons follow one another: a missing one ends the row.
		if (labels[i] == nullptr)
			break;
		BMessage* message = new BMessage(kMsgButton);
		message->AddInt32("which", i);
		std::string name = "_b" + std::to_string(i) + "_";
		fButtons[i] = new BButton(BRect(0, 0, kUsualButtonWidth - 1, 23), name.c_str(), labels[i],
		    message, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		fBackground->AddChild(fButtons[i]);
		fButtonCount++;
	}

	float left = type == B_EMPTY_ALERT ? kMargin : kTextLeft;
	BRect textFrame(left, kTextTop, Bounds().right - kMargin, kTextTop + 20);
	// The text rectangle is in the text view's own coordinates: a frame from 55 to 299 becomes 0
	// to 244.
	BRect textRect = textFrame.OffsetToCopy(0, 0);
	fTextView
	    = new BTextView(textFrame, "_tv_", textRect, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fTextView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fTextView->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fTextView->SetWordWrap(true);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetText(text != nullptr ? text : "");
	fBackground->AddChild(fTextView);

	if (fButtonCount > 0)
		fButtons[fButtonCount - 1]->MakeDefault(true);
	// Layout comes last because it measures the finished text and button labels.
	_Layout();
}

// Frees the invoker given to the asynchronous Go, so the caller must not delete it or keep using
// it.
BAlert::~BAlert()
{
	vn_gui::AlertGone(this);
	delete fInvoker;
}

// Works in a fixed order: button widths give the window width, that gives the text wrapping, and
// the wrapped text gives the height and the button row.
void
BAlert::_Layout()
{
	// Button widths.
	float widths[3] = { 0, 0, 0 };
	float widest = 0;
	float buttonHeight = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		float w = 0;
		float h = 0;
		fButtons[i]->GetPreferredSize(&w, &h);
		float labelWidth
		    = std::ceil(fButtons[i]->StringWidth(fButtons[i]->Label())) + kButtonPadding;
		widths[i] = std::max(labelWidth, w);
		widest = std::max(widest, widths[i]);
		buttonHeight = std::max(buttonHeight, h);
	}
	for (int32 i = 0; i < fButtonCount; i++) {
		// With measured widths of 60 and 90, the widest rule gives 90 and 90, the usual rule 75
		// and 90, and the label rule leaves 60 and 90.
		switch (fButtonWidth) {
			case B_WIDTH_FROM_WIDEST:
				widths[i] = std::max(widest, kUsualButtonWidth);
				break;
			case B_WIDTH_FROM_LABEL:
				break;
			case B_WIDTH_AS_USUAL:
			default:
				widths[i] = std::max(widths[i], kUsualButtonWidth);
				break;
		}
	}
	float buttonsWidth = 0;
	for (int32 i = 0; i < fButtonCount; i++)
		buttonsWidth += widths[i];
	buttonsWidth += kButtonSpacing * std::max(0, int(fButtonCount) - 1);
	// Reserves 20 more pixels, so even in the tightest window the first button stands 30 from the
	// second instead of 10.
	if (fSpacing == B_OFFSET_SPACING && fButtonCount > 1)
		buttonsWidth += 2 * kButtonSpacing;

	float textLeft = fType == B_EMPTY_ALERT ? kMargin : kTextLeft;
	// Only the buttons can widen the window. Three of 120 need 55 + 380 + 9 = 444, while a small
	// row keeps the default 309, which is 310 pixels.
	float width = std::max(kDefaultWidth - 1, textLeft + buttonsWidth + kMargin - 1);

	// The text wraps at the window's width; the height follows it.
	float textWidth = width - kMargin - textLeft;
	fTextView->MoveTo(textLeft, kTextTop);
	fTextView->ResizeTo(textWidth, 20);
	// The final width must be set before the lines are counted; the height of 20 is provisional.
	fTextView->SetTextRect(BRect(0, 0, textWidth, 20));
	// An empty text still gets the height of one line, and the last line's index cannot become
	// negative.
	int32 lines = std::max(int32(1), fTextView->CountLines());
	float textHeight = std::ceil(fTextView->TextHeight(0, lines - 1));
	fTextView->ResizeTo(textWidth, textHeight);
	fTextView->SetTextRect(BRect(0, 0, textWidth, textHeight));

	float contentBottom = kTextTop + textHeight;
	if (fType != B_EMPTY_ALERT)
		contentBottom = std::max(contentBottom, kIconTop + kIconSize + 2);
	// With content down to 40 and buttons 24 high this is 40 + 10 + 24 + 10 - 1 = 83, which puts
	// the buttons at 50.
	float height = contentBottom + kMargin + buttonHeight + kMargin - 1;
	ResizeTo(width, height);
	fBackground->ResizeTo(width, height);

	// Buttons from the right edge leftwards; with offset spacing the first
	// one stands apart at the left.
	float x = width - kMargin + 1;
	float y = height - kMargin - buttonHeight + 1;
	for (int32 i = fButtonCount - 1; i >= 0; i--) {
		x -= widths[i];
		float bx = x;
		if (fSpacing == B_OFFSET_SPACING && i == 0 && fButtonCount > 1)
			bx = textLeft;
		fButtons[i]->MoveTo(bx, y);
		fButtons[i]->ResizeTo(widths[i] - 1, buttonHeight - 1);
		x -= kButtonSpacing;
	}
	CenterOnScreen();
}

// An index without a button is ignored. Key 0 switches the shortcut off, since DispatchMessage
// skips such entries.
void
BAlert::SetShortcut(int32 index, char key)
{
	if (index >= 0 && index < fButtonCount)
		fShortcuts[index] = key;
}

char
BAlert::Shortcut(int32 index) const
{
	if (index >= 0 && index < fButtonCount)
		return fShortcuts[index];
	return 0;
}

BButton*
BAlert::ButtonAt(int32 index) const
{
	if (index >= 0 && index < fButtonCount)
		return fButtons[index];
	return nullptr;
}

BTextView*
BAlert::TextView() const
{
	return fTextView;
}

void
BAlert::_Record()
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < fButtonCount; i++)
		labels.push_back(fButtons[i]->Label() != nullptr ? fButtons[i]->Label() : "");
	fRecord
	    = vn_gui::RecordAlert(fType, Title() != nullptr ? Title() : "", fTextView->Text(), labels);
}

// Returns the pressed index, or -1 when the wait ends without a press or a prepared answer names
// no button.
int32
BAlert::Go()
{
	_Record();
	int32 answer = -1;
	if (vn_gui::TakeAlertAnswer(&answer)) {
		// Answered beforehand by a test: the alert need not show.
		if (answer < 0 || answer >= fButtonCount) {
			fprintf(stderr, "vn_test: alert \"%s\": no button %d to answer with\n",
			    fTextView->Text(), int(answer));
			answer = -1;
		}
		vn_gui::RecordAlertAnswer(fRecord, answer);
		Quit();
		return answer;
	}

	// Must be set before the window shows, because _Finish drops presses while it is false.
	fWaiting = true;
	vn_SetOwner(vn_gui::CallingWindow());
	Show();
	vn_gui::AlertShown(this);
	std::string text = fTextView->Text();
	vn_gui::NotifyAlertShown(this);
	status_t status
	    = BLooper::vn_RunNested([this] { return fDone.load(); }, vn_gui::UnansweredTimeout());
	if (status == B_TIMED_OUT)
		vn_gui::FailUnanswered("alert", text);
	// The result goes into a local because Quit deletes the alert.
	int32 result = fDone ? fResult : -1;
	if (Lock())
		Quit();
	return result;
}

status_t
BAlert::Go(BInvoker* invoker)
{
	fInvoker = invoker;
	// Set before Show so that a press handled at once already takes the asynchronous path in
	// _Finish.
	fAsync = true;
	_Record();
	fWaiting = true;
	vn_SetOwner(vn_gui::CallingWindow());
	Show();
	vn_gui::AlertShown(this);
	int32 answer = -1;
	if (vn_gui::TakeAlertAnswer(&answer)) {
		// Answered beforehand: press the button once the caller has gone on.
		BMessage pressed(kMsgButton);
		pressed.AddInt32("which", answer);
		PostMessage(&pressed);
	} else {
		vn_gui::NotifyAlertShown(this);
	}
	return B_OK;
}

// Posts the press instead of finishing here, so true means only that the message was queued.
bool
BAlert::vn_Answer(int32 index)
{
	if (index < 0 || index >= fButtonCount || fDone)
		return false;
	BMessage pressed(kMsgButton);
	pressed.AddInt32("which", index);
	return PostMessage(&pressed) == B_OK;
}

void
BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN && fWaiting && !fDone) {
		const char* bytes = message->GetString("bytes", "");
		uint32 mods = uint32(message->GetInt32("modifiers", 0));
		// Takes single-byte keys without Command; longer UTF-8 characters and Command combinations
		// go on to the window.
		if (bytes[0] != '\0' && bytes[1] == '\0' && (mods & B_COMMAND_KEY) == 0) {
			for (int32 i = 0; i < fButtonCount; i++) {
				// Case does not matter, so 'd' matches 'D', and the lowest matching button wins.
				// The cast keeps tolower's argument from being negative.
				if (fShortcuts[i] != 0
				    && tolower(uint8(fShortcuts[i])) == tolower(uint8(bytes[0]))) {
					_Finish(i);
					return;
				}
			}
			if (bytes[0] == B_ESCAPE) {
				// Escape is the Cancel button, or the only button there is.
				int32 cancel = fButtonCount == 1 ? 0 : -1;
				for (int32 i = 0; i < fButtonCount; i++) {
					const char* label = fButtons[i]->Label();
					// Accepts "Cancel" alone or followed by a dot or a character starting with
					// 0xE2, as the UTF-8 ellipsis does; "Cancelled" does not match.
					if (label != nullptr && strncasecmp(label, "Cancel", 6) == 0
					    && (label[6] == '\0' || label[6] == '.' || uint8(label[6]) == 0xE2))
						cancel = i;
				}
				if (cancel >= 0) {
					_Finish(cancel);
					return;
				}
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}

void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kMsgButton) {
		int32 which = message->GetInt32("which", -1);
		if (which >= 0 && which < fButtonCount)
			_Finish(which);
		return;
	}
	BWindow::MessageReceived(message);
}

// Ends the alert once; a second click or key finds fDone set and changes nothing.
void
BAlert::_Finish(int32 which)
{
	if (fDone || !fWaiting)
		return;
	fResult = which;
	fDone = true;
	vn_gui::RecordAlertAnswer(fRecord, which);
	vn_gui::AlertGone(this);
	Hide();
	if (fAsync) {
		// Asynchronous: tell the invoker (if any) and go.
		BMessage* message = fInvoker != nullptr ? fInvoker->Message() : nullptr;
		if (message != nullptr) {
			// Works on a copy so the invoker's message stays unchanged. An old "which" is removed
			// first, as adding another would leave the old value in front.
			BMessage copy(*message);
			copy.RemoveName("which");
			copy.AddInt32("which", which);
			// A gone target is the caller's business; the alert closes either way.
			(void)fInvoker->Invoke(&copy);
		}
		Quit();
	}
}

// Refuses ordinary quit requests; the class calls Quit directly, which does not ask here.
bool
BAlert::QuitRequested()
{
	// The alert closes through its buttons only.
	return false;
}
