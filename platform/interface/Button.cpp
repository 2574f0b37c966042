/*
 * Draws a push button and ties it to its window's choice of default button. With a window,
 * MakeDefault goes through SetDefaultButton, and the setDefault hook updates fDefault and redraws.
 * Without one, fDefault itself holds the wish until AttachedToWindow passes it on. Clicks and keys
 * are handled in BControl, which ends in vn_Activate.
 */
#include "Button.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <ControlLook.h>
#include <Window.h>

using vn_gui::ControlLook;

namespace {

// Pixels a button needs around its label: rim, bevel, the default frame and
// some air above and below the text.
const float kVerticalPadding = 12;

// The 1 is taken off because a BRect's height is one less than the rows it covers: a line height
// of 15 gives 26, which is 27 rows.
float
MinimumHeight(BView* view)
{
	return ControlLook::LineHeight(view) + kVerticalPadding - 1;
}

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags) :
    BControl(frame, name, label, message, resizingMode, flags),
    fDefault(false)
{
	_InstallWindowHooks();
	float minimum = MinimumHeight(this);
	if (Bounds().Height() < minimum)
		ResizeTo(Bounds().Width(), minimum);
}

BButton::~BButton() { }

void
BButton::_InstallWindowHooks()
{
	static std::once_flag once;
	// The hooks serve every button, so they are registered once, even if buttons are built in
	// several threads.
	std::call_once(once, [] {
		BWindow::DefaultButtonHooks hooks;
		hooks.asView = [](BButton* button) -> BView* { return button; };
		hooks.setDefault = [](BButton* button, bool isDefault) {
			if (button->fDefault != isDefault) {
				button->fDefault = isDefault;
				button->Invalidate();
			}
		};
		BWindow::vn_SetDefaultButtonHooks(hooks);
	});
}

void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// The flag is cleared before the window is asked, because the setDefault hook redraws only
	// when the value changes.
	if (fDefault && Window()->DefaultButton() != this) {
		// Asked for before the button was in a window.
		fDefault = false;
		Window()->SetDefaultButton(this);
	}
}

void
BButton::MakeDefault(bool flag)
{
	BWindow* window = Window();
	if (window == nullptr) {
		fDefault = flag;
		return;
	}
	// Passing false clears the window's default only if it is this button, so another button's
	// default status survives.
	if (flag)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(nullptr);
}

bool
BButton::IsDefault() const
{
	return fDefault;
}

// Replaces the toggle in BControl: a button sends its message and leaves its value alone.
void
BButton::vn_Activate()
{
	Invoke();
}

void
BButton::Draw(BRect)
{
	BRect rect = Bounds();
	bool enabled = IsEnabled();
	bool pressed = vn_IsPressed();
	rgb_color rim = enabled ? tint_color(ControlLook::Panel(), 1.75f) : ControlLook::Shadow();

	// The default button wears a second, heavier frame around the usual one.
	if (fDefault) {
		// The extra frame takes two pixels on each side, so the face of a default button starts 4
		// pixels in instead of 2.
		SetHighColor(rim);
		StrokeRect(rect);
		rect.InsetBy(1, 1);
		SetHighColor(ControlLook::Panel());
		StrokeRect(rect);
		rect.InsetBy(1, 1);
	}

	SetHighColor(rim);
	StrokeRect(rect);
	rect.InsetBy(1, 1);

	rgb_color face
	    = enabled ? tint_color(ControlLook::Panel(), B_LIGHTEN_1_TINT) : ControlLook::Panel();
	if (pressed) {
		face = ControlLook::Pressed();
		ControlLook::DrawEdge(this, rect, ControlLook::Shadow(), face);
	} else
		ControlLook::DrawEdge(this, rect, ControlLook::Light(), ControlLook::Shadow());
	rect.InsetBy(1, 1);
	SetHighColor(face);
	FillRect(rect);

	const char* label = Label();
	if (label == nullptr)
		return;
	// The return for a missing label comes before this change, so only this path has to put the
	// low colour back.
	SetLowColor(face);
	float width = StringWidth(label);
	// Width() + 1 is the pixel count: in 80 pixels a label 40 wide starts at 20. The floor keeps
	// the text on whole pixels.
	float x = std::floor(Bounds().left + (Bounds().Width() + 1 - width) / 2);
	float baseline = ControlLook::CenteredBaseline(this, Bounds());
	if (pressed) {
		x += 1;
		baseline += 1;
	}
	ControlLook::DrawLabel(this, label, BPoint(x, baseline), enabled);
	vn_DrawFocusUnderline(x, x + width - 1, baseline);
	SetLowColor(ViewColor());
}

void
BButton::GetPreferredSize(float* width, float* height)
{
	const char* label = Label();
	float labelWidth = label != nullptr ? StringWidth(label) : 0;
	// A label 30 wide would give 50 and is raised to 60; one 70 wide gives 90.
	if (width != nullptr)
		*width = std::max(std::ceil(labelWidth) + 20, 60.0f);
	if (height != nullptr)
		*height = MinimumHeight(this);
}

void
BButton::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}
