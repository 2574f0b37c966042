/*
 * Turns mouse and key input into value changes and messages for the controls derived from it. A
 * primary press starts tracking, moves keep fPressedInside current, and a release inside calls
 * vn_Activate; Space and Enter call it directly. By default that toggles the value and then
 * invokes, and a derived class can override it.
 */
#include "Control.h"

#include <ControlLook.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

using vn_gui::ControlLook;

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags),
    BInvoker(message, nullptr),
    fLabel(label != nullptr ? label : ""),
    fHasLabel(label != nullptr),
    fValue(B_CONTROL_OFF),
    fEnabled(true),
    fTracking(false),
    fPressedInside(false),
    fWasNavigable((flags & B_NAVIGABLE) != 0)
{
}

BControl::~BControl() { }

void
BControl::AttachedToWindow()
{
	ControlLook::AdoptParentColors(this);
	// Without a target of its own a control talks to its window.
	if (!Messenger().IsValid() && Window() != nullptr)
		SetTarget(Window());
	BView::AttachedToWindow();
}

void
BControl::MouseDown(BPoint where)
{
	if (!fEnabled || Window() == nullptr)
		return;
	// With no current message, or one without "buttons", the press counts as a primary one.
	BMessage* current = Window()->CurrentMessage();
	int32 buttons = current != nullptr ? current->GetInt32("buttons", B_PRIMARY_MOUSE_BUTTON)
	                                   : B_PRIMARY_MOUSE_BUTTON;
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		return;
	fPressedInside = Bounds().Contains(where);
	SetTracking(true);
	// Keeps pointer events coming while the pointer is outside the view; otherwise a release there
	// would be missed and tracking would never end.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	Invalidate();
}

void
BControl::MouseUp(BPoint where)
{
	if (!fTracking)
		return;
	// Tracking is ended and the redraw requested before vn_Activate runs, so code reached from
	// there finds the control released.
	SetTracking(false);
	bool inside = Bounds().Contains(where);
	fPressedInside = false;
	Invalidate();
	if (inside && fEnabled)
		vn_Activate();
}

void
BControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BView::MouseMoved(where, transit, dragMessage);
		return;
	}
	bool inside = Bounds().Contains(where) && transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW;
	// Redraws only when the pointer crosses the edge, not on each move.
	if (inside != fPressedInside) {
		fPressedInside = inside;
		Invalidate();
	}
}

void
BControl::KeyDown(const char* bytes, int32 numBytes)
{
	// A disabled control swallows these two keys as well; other keys go on to BView.
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		if (fEnabled)
			vn_Activate();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void
BControl::MakeFocus(bool focus)
{
	// The window may already have recorded the change when it tells the
	// view that lost the focus, so redraw either way.
	BView::MakeFocus(focus);
	Invalidate();
}

void
BControl::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void
BControl::SetLabel(const char* label)
{
	bool hasLabel = label != nullptr;
	std::string text = hasLabel ? label : "";
	// Both parts are compared because NULL and "" store the same text, yet Label() returns NULL
	// only for the first.
	if (hasLabel == fHasLabel && text == fLabel)
		return;
	fLabel = text;
	fHasLabel = hasLabel;
	Invalidate();
}

const char*
BControl::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}

void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

int32
BControl::Value() const
{
	return fValue;
}

void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// A disabled control leaves the keyboard navigation and takes it back
	// when it is enabled again.
	if (!enabled) {
		// Remembered so that enabling gives the flag back only to a control that had it.
		fWasNavigable = (Flags() & B_NAVIGABLE) != 0;
		if (fWasNavigable)
			SetFlags(Flags() & ~B_NAVIGABLE);
		// Ends a press in progress, so the coming MouseUp returns early and sends nothing.
		if (fTracking) {
			SetTracking(false);
			fPressedInside = false;
		}
	} else if (fWasNavigable)
		SetFlags(Flags() | B_NAVIGABLE);
	Invalidate();
}

bool
BControl::IsEnabled() const
{
	return fEnabled;
}

status_t
BControl::Invoke(BMessage* message)
{
	BMessage* source = message != nullptr ? message : Message();
	if (source == nullptr)
		return B_BAD_VALUE;
	// The fields go into a copy because those already present are kept: added to the control's own
	// message, the first "when" and "be:value" would be sent again every time.
	BMessage copy(*source);
	if (!copy.HasInt64("when"))
		copy.AddInt64("when", system_time());
	if (!copy.HasPointer("source"))
		copy.AddPointer("source", this);
	if (!copy.HasInt32("be:value"))
		copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}

bool
BControl::IsTracking() const
{
	return fTracking;
}

void
BControl::SetTracking(bool state)
{
	fTracking = state;
}

// Stores the value without a redraw; the caller has to invalidate if the change should show.
void
BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}

void
BControl::vn_Activate()
{
	// The value changes before Invoke, so "be:value" carries the new state. Any value other than
	// B_CONTROL_OFF turns to off.
	SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
	Invoke();
}

// False while the pointer is dragged outside, although tracking goes on, so the control looks
// released until the pointer returns.
bool
BControl::vn_IsPressed() const
{
	return fTracking && fPressedInside;
}

void
BControl::vn_DrawFocusUnderline(float left, float right, float baseline)
{
	if (!vn_ShowsFocus() || !fEnabled)
		return;
	// The line lies two pixels below the baseline: a baseline of 14 puts it at y = 16.
	ControlLook::DrawFocusLine(this, left, right, baseline + 2);
}
