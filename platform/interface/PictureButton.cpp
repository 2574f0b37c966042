/*
 * Draws a control by replaying one of four recorded pictures, chosen from the enabled state, the
 * behaviour, the value and the press. The setters pass through _Replace(), which stores a private
 * copy, then invalidate so that Draw() chooses again. Activation changes the value only in
 * two-state behaviour, and invokes in both.
 */
#include "PictureButton.h"

#include <ControlLook.h>
#include <Picture.h>

using vn_gui::ControlLook;

BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
    BMessage* message, uint32 behavior, uint32 resizingMode, uint32 flags) :
    BControl(frame, name, name, message, resizingMode, flags),
    fEnabledOff(nullptr),
    fEnabledOn(nullptr),
    fDisabledOff(nullptr),
    fDisabledOn(nullptr),
    fBehavior(behavior)
{
	_Replace(&fEnabledOff, off);
	_Replace(&fEnabledOn, on);
}

BPictureButton::~BPictureButton()
{
	delete fEnabledOff;
	delete fEnabledOn;
	delete fDisabledOff;
	delete fDisabledOn;
}

// Owns what the slot holds: the caller keeps its picture, and later recording into that one leaves
// the copy unchanged. NULL empties the slot. A pointer got earlier from the matching getter
// dangles once its slot is replaced.
void
BPictureButton::_Replace(BPicture** slot, BPicture* picture)
{
	// Passing back the slot's own picture keeps it, so pointers to it stay valid.
	if (*slot == picture)
		return;
	BPicture* copy = picture != nullptr ? new BPicture(*picture) : nullptr;
	delete *slot;
	*slot = copy;
}

void
BPictureButton::Draw(BRect)
{
	// Pressed (one state) or on (two states) shows the "on" picture.
	bool on = fBehavior == B_TWO_STATE_BUTTON ? Value() == B_CONTROL_ON : vn_IsPressed();
	// A press previews the toggle: value on and pressed gives on = false, the state vn_Activate()
	// would set.
	if (fBehavior == B_TWO_STATE_BUTTON && vn_IsPressed())
		on = !on;
	BPicture* picture;
	if (IsEnabled())
		picture = on ? fEnabledOn : fEnabledOff;
	else {
		picture = on ? fDisabledOn : fDisabledOff;
		if (picture == nullptr)
			picture = on ? fEnabledOn : fEnabledOff;
	}
	if (picture != nullptr)
		DrawPicture(picture, BPoint(0, 0));
	if (vn_ShowsFocus() && IsEnabled())
		ControlLook::DrawFocusRect(this, Bounds());
}

void
BPictureButton::vn_Activate()
{
	// The value changes before Invoke(), so whoever handles the invocation reads the new state.
	if (fBehavior == B_TWO_STATE_BUTTON)
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}

void
BPictureButton::SetEnabledOn(BPicture* picture)
{
	_Replace(&fEnabledOn, picture);
	Invalidate();
}

void
BPictureButton::SetEnabledOff(BPicture* picture)
{
	_Replace(&fEnabledOff, picture);
	Invalidate();
}

void
BPictureButton::SetDisabledOn(BPicture* picture)
{
	_Replace(&fDisabledOn, picture);
	Invalidate();
}

void
BPictureButton::SetDisabledOff(BPicture* picture)
{
	_Replace(&fDisabledOff, picture);
	Invalidate();
}

BPicture*
BPictureButton::EnabledOn() const
{
	return fEnabledOn;
}

BPicture*
BPictureButton::EnabledOff() const
{
	return fEnabledOff;
}

BPicture*
BPictureButton::DisabledOn() const
{
	return fDisabledOn;
}

BPicture*
BPictureButton::DisabledOff() const
{
	return fDisabledOff;
}

void
BPictureButton::SetBehavior(uint32 behavior)
{
	fBehavior = behavior;
	Invalidate();
}

uint32
BPictureButton::Behavior() const
{
	return fBehavior;
}
