/*
 * Keeps a progress value, its maximum and four strings, and paints them as a text line over a
 * bevelled bar. Changes come through direct calls or through messages, which MessageReceived()
 * unpacks into Update() or Reset(). Setters only store the new state and invalidate; Draw() works
 * out the whole picture from the fields each time. Update() keeps the value within range, while
 * SetMaxValue() may leave it above the maximum, so Draw() limits the share again.
 */
#include "StatusBar.h"

#include <algorithm>
#include <cmath>

#include <ControlLook.h>
#include <Message.h>

using vn_gui::ControlLook;

namespace {

const float kDefaultBarHeight = 16;
// Pixels between the text line and the bar.
const float kTextGap = 2;

} // namespace

BStatusBar::BStatusBar(
    BRect frame, const char* name, const char* label, const char* trailingLabel) :
    BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS),
    fLabel(label != nullptr ? label : ""),
    fTrailingLabel(trailingLabel != nullptr ? trailingLabel : ""),
    fValue(0),
    fMax(100),
    fBarHeight(kDefaultBarHeight),
    fBarColor(make_color(50, 150, 255))
{
}

BStatusBar::~BStatusBar() { }

void
BStatusBar::AttachedToWindow()
{
	vn_gui::ControlLook::AdoptParentColors(this);
	BView::AttachedToWindow();
}

BRect
BStatusBar::_BarFrame() const
{
	BRect bounds = Bounds();
	// With a line height of 15 and a bar of 16, the bar covers rows 17 to 32. If the bounds end at
	// row 24, it moves up to rows 9 to 24 and overlaps the text line.
	float top = bounds.top + ControlLook::LineHeight(const_cast<BStatusBar*>(this)) + kTextGap;
	// A view too short for text and bar keeps the bar whole at its bottom.
	if (top + fBarHeight - 1 > bounds.bottom)
		top = std::max(bounds.top, bounds.bottom - fBarHeight + 1);
	return BRect(bounds.left, top, bounds.right, std::min(bounds.bottom, top + fBarHeight - 1));
}

void
BStatusBar::Draw(BRect)
{
	BRect bounds = Bounds();
	font_height fh;
	GetFontHeight(&fh);
	float baseline = bounds.top + std::ceil(fh.ascent);
	SetLowColor(ViewColor());

	// Left: the label, then the text; right: the trailing text, then the
	// trailing label at the edge.
	float x = bounds.left;
	SetHighColor(ControlLook::Text(true));
	if (!fLabel.empty()) {
		DrawString(fLabel.c_str(), BPoint(x, baseline));
		x += StringWidth(fLabel.c_str());
	}
	if (!fText.empty())
		DrawString(fText.c_str(), BPoint(x, baseline));
	// Bounds include their last pixel, so text that ends at the edge starts at right + 1 minus its
	// width. The trailing label is placed first and the trailing text goes to its left.
	float right = bounds.right + 1;
	if (!fTrailingLabel.empty()) {
		right -= StringWidth(fTrailingLabel.c_str());
		DrawString(fTrailingLabel.c_str(), BPoint(right, baseline));
	}
	if (!fTrailingText.empty()) {
		right -= StringWidth(fTrailingText.c_str());
		DrawString(fTrailingText.c_str(), BPoint(right, baseline));
	}

	BRect bar = _BarFrame();
	BRect inside = ControlLook::DrawBevel(this, bar, true);
	if (!inside.IsValid())
		return;
	// A maximum of 0 gives an empty bar instead of a division by zero.
	float share = fMax > 0 ? std::clamp(fValue / fMax, 0.0f, 1.0f) : 0;
	// Whole pixels are shared out so that the two parts meet without a gap. For an inside from 0
	// to 99 and a share of 0.25, filled is 25: done covers 0 to 24 and rest 25 to 99. At a share
	// of 0 or 1 one of the rectangles is invalid and is skipped.
	float filled = std::floor((inside.Width() + 1) * share);
	BRect done = inside;
	done.right = inside.left + filled - 1;
	BRect rest = inside;
	rest.left = done.right + 1;
	if (done.IsValid()) {
		SetHighColor(fBarColor);
		FillRect(done);
	}
	if (rest.IsValid()) {
		SetHighColor(ControlLook::Light());
		FillRect(rest);
	}
}

void
BStatusBar::FrameResized(float, float)
{
	Invalidate();
}

void
BStatusBar::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case B_UPDATE_STATUS_BAR: {
			// A text absent from the message stays null, which Update() takes as keeping the shown
			// one.
			const char* text = nullptr;
			const char* trailing = nullptr;
			message->FindString("text", &text);
			message->FindString("trailing_text", &trailing);
			Update(message->GetFloat("delta", 0), text, trailing);
			break;
		}
		case B_RESET_STATUS_BAR: {
			// Here an absent label stays null too, but Reset() then empties it.
			const char* label = nullptr;
			const char* trailing = nullptr;
			message->FindString("label", &label);
			message->FindString("trailing_label", &trailing);
			Reset(label, trailing);
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}

void
BStatusBar::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr) {
		// The current width is the lower limit, so fitting to the preferred size doesn't make the
		// view narrower.
		float w = StringWidth(fLabel.c_str()) + StringWidth(fText.c_str())
		    + StringWidth(fTrailingText.c_str()) + StringWidth(fTrailingLabel.c_str()) + 10;
		*width = std::ceil(std::max(w, Bounds().Width()));
	}
	// A view's height is one less than its number of pixel rows, hence the - 1.
	if (height != nullptr)
		*height = ControlLook::LineHeight(this) + kTextGap + fBarHeight - 1;
}

void
BStatusBar::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void
BStatusBar::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}

rgb_color
BStatusBar::BarColor() const
{
	return fBarColor;
}

void
BStatusBar::SetBarHeight(float height)
{
	// NaN fails every ordered comparison, so it needs its own test to end up at the minimum of 3.
	if (std::isnan(height) || height < 3)
		height = 3;
	fBarHeight = std::round(height);
	Invalidate();
}

float
BStatusBar::BarHeight() const
{
	return fBarHeight;
}

void
BStatusBar::SetText(const char* text)
{
	fText = text != nullptr ? text : "";
	Invalidate();
}

void
BStatusBar::SetTrailingText(const char* text)
{
	fTrailingText = text != nullptr ? text : "";
	Invalidate();
}

void
BStatusBar::SetMaxValue(float max)
{
	if (std::isnan(max) || max < 0)
		max = 0;
	// A value of 80 stays 80 when the maximum drops to 50, until the next Update(), even with a
	// delta of 0, brings it down to 50.
	fMax = max;
	Invalidate();
}

void
BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
	// A NaN delta leaves the value alone, but the texts below are still applied.
	if (!std::isnan(delta))
		fValue = std::clamp(fValue + delta, 0.0f, std::max(fMax, 0.0f));
	if (text != nullptr)
		fText = text;
	if (trailingText != nullptr)
		fTrailingText = trailingText;
	Invalidate();
}

void
BStatusBar::Reset(const char* label, const char* trailingLabel)
{
	fValue = 0;
	fMax = 100;
	fText.clear();
	fTrailingText.clear();
	fLabel = label != nullptr ? label : "";
	fTrailingLabel = trailingLabel != nullptr ? trailingLabel : "";
	Invalidate();
}

float
BStatusBar::CurrentValue() const
{
	return fValue;
}

float
BStatusBar::MaxValue() const
{
	return fMax;
}

const char*
BStatusBar::Text() const
{
	return fText.c_str();
}

const char*
BStatusBar::TrailingText() const
{
	return fTrailingText.c_str();
}

const char*
BStatusBar::Label() const
{
	return fLabel.c_str();
}

const char*
BStatusBar::TrailingLabel() const
{
	return fTrailingLabel.c_str();
}
