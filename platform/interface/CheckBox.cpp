/*
 * Draws a square box, a cross when the value is not B_CONTROL_OFF, and a label beside it, and
 * computes the size they need. Tracking, toggling and sending the message are inherited from
 * BControl; Draw only reads the resulting state.
 */
#include "CheckBox.h"

#include <algorithm>
#include <cmath>

#include <ControlLook.h>

using vn_gui::ControlLook;

namespace {

// The box is kBoxSize pixels square, one pixel in from the left; the label
// starts kLabelLeft pixels from the left edge.
const float kBoxSize = 13;
// The box covers x from 1 to 13, which leaves five free pixels before the label.
const float kLabelLeft = 19;

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags) :
    BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() { }

void
BCheckBox::Draw(BRect)
{
	BRect bounds = Bounds();
	bool enabled = IsEnabled();
	// Centres the box on whole pixels: a height of 18 is 19 rows, so top is (19 - 13) / 2 = 3 and
	// the box ends at row 15.
	float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
	BRect box(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
	BRect inside = ControlLook::DrawBevel(this, box, true);
	rgb_color fill = ControlLook::Light();
	if (!enabled)
		fill = ControlLook::Panel();
	else if (vn_IsPressed())
		fill = ControlLook::Pressed();
	SetHighColor(fill);
	FillRect(inside);

	if (Value() != B_CONTROL_OFF) {
		// A cross two pixels thick, one pixel in from the box's inside.
		BRect mark = inside.InsetByCopy(1, 1);
		rgb_color color = enabled ? make_color(0, 0, 0) : ControlLook::Shadow();
		// Each diagonal is drawn twice, the second time one pixel to the right and one step
		// shorter, so that it stays inside mark. The count given here must cover the AddLine calls
		// below.
		BeginLineArray(4);
		AddLine(mark.LeftTop(), mark.RightBottom(), color);
		AddLine(BPoint(mark.left + 1, mark.top), BPoint(mark.right, mark.bottom - 1), color);
		AddLine(mark.LeftBottom(), mark.RightTop(), color);
		AddLine(BPoint(mark.left + 1, mark.bottom), BPoint(mark.right, mark.top + 1), color);
		EndLineArray();
	}

	const char* label = Label();
	if (label == nullptr || label[0] == '\0') {
		// Without a label the focus mark rings the box.
		if (vn_ShowsFocus() && enabled)
			ControlLook::DrawFocusRect(this, box.InsetByCopy(-1, -1));
		return;
	}
	float baseline = ControlLook::CenteredBaseline(this, bounds);
	ControlLook::DrawLabel(this, label, BPoint(bounds.left + kLabelLeft, baseline), enabled);
	vn_DrawFocusUnderline(
	    bounds.left + kLabelLeft, bounds.left + kLabelLeft + StringWidth(label) - 1, baseline);
}

void
BCheckBox::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	if (width != nullptr)
		*width = kLabelLeft + (label != nullptr ? std::ceil(StringWidth(label)) : 0) + 2;
	// The minimum of 14 is 15 rows, one above and one below the box, even with a tiny font.
	if (height != nullptr)
		*height = std::max(ControlLook::LineHeight(this) + 3, kBoxSize + 1);
}

void
BCheckBox::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}
