#include "RadioButton.h"

#include <algorithm>
#include <cmath>

#include <ControlLook.h>

using vn_gui::ControlLook;

namespace {

// The circle is kMarkSize pixels across, one pixel in from the left; the
// label starts kLabelLeft pixels from the left edge (as the check box's).
const float kMarkSize = 13;
const float kLabelLeft = 19;

} // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags) :
    BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::~BRadioButton() { }

void
BRadioButton::SetValue(int32 value)
{
	if (value != B_CONTROL_OFF)
		value = B_CONTROL_ON;
	if (value == Value())
		return;
	BControl::SetValue(value);
	if (value != B_CONTROL_ON)
		return;
	// The siblings in the same parent form the group. Views at a window's
	// top level are siblings too (NextSibling/PreviousSibling walk them).
	for (BView* v = PreviousSibling(); v != nullptr; v = v->PreviousSibling()) {
		if (BRadioButton* other = dynamic_cast<BRadioButton*>(v))
			other->BControl::SetValue(B_CONTROL_OFF);
	}
	for (BView* v = NextSibling(); v != nullptr; v = v->NextSibling()) {
		if (BRadioButton* other = dynamic_cast<BRadioButton*>(v))
			other->BControl::SetValue(B_CONTROL_OFF);
	}
}

void
BRadioButton::vn_Activate()
{
	SetValue(B_CONTROL_ON);
	Invoke();
}

void
BRadioButton::Draw(BRect)
{
	BRect bounds = Bounds();
	bool enabled = IsEnabled();
	float top = std::floor(bounds.top + (bounds.Height() + 1 - kMarkSize) / 2);
	BRect circle(bounds.left + 1, top, bounds.left + kMarkSize, top + kMarkSize - 1);

	rgb_color fill = ControlLook::Light();
	if (!enabled)
		fill = ControlLook::Panel();
	else if (vn_IsPressed())
		fill = ControlLook::Pressed();
	SetHighColor(fill);
	FillEllipse(circle);
	// Sunken rim: shadow on the upper left half, light on the lower right.
	SetHighColor(ControlLook::Shadow());
	StrokeArc(circle, 45, 180);
	SetHighColor(ControlLook::Light());
	StrokeArc(circle, 225, 180);
	SetHighColor(ControlLook::DarkShadow());
	StrokeArc(circle.InsetByCopy(1, 1), 45, 180);

	if (Value() == B_CONTROL_ON) {
		SetHighColor(enabled ? make_color(0, 0, 0) : ControlLook::Shadow());
		FillEllipse(circle.InsetByCopy(4, 4));
	}

	const char* label = Label();
	if (label == nullptr || label[0] == '\0') {
		if (vn_ShowsFocus() && enabled)
			ControlLook::DrawFocusRect(this, circle.InsetByCopy(-1, -1));
		return;
	}
	float baseline = ControlLook::CenteredBaseline(this, bounds);
	ControlLook::DrawLabel(this, label, BPoint(bounds.left + kLabelLeft, baseline), enabled);
	vn_DrawFocusUnderline(
	    bounds.left + kLabelLeft, bounds.left + kLabelLeft + StringWidth(label) - 1, baseline);
}

void
BRadioButton::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	if (width != nullptr)
		*width = kLabelLeft + (label != nullptr ? std::ceil(StringWidth(label)) : 0) + 2;
	if (height != nullptr)
		*height = std::max(ControlLook::LineHeight(this) + 3, kMarkSize + 1);
}

void
BRadioButton::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}
