/*
 * Shows a single string and repaints when its text or alignment really changes. Draw() measures
 * and places the text anew each time, so no position is stored. Parent colours are adopted on
 * attaching to the window.
 */
#include "StringView.h"

#include <cmath>

#include <ControlLook.h>

using vn_gui::ControlLook;

BStringView::BStringView(
    BRect frame, const char* name, const char* text, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags),
    fText(text != nullptr ? text : ""),
    fAlignment(B_ALIGN_LEFT)
{
}

BStringView::~BStringView() { }

void
BStringView::AttachedToWindow()
{
	ControlLook::AdoptParentColors(this);
	BView::AttachedToWindow();
}

void
BStringView::Draw(BRect)
{
	if (fText.empty())
		return;
	BRect bounds = Bounds();
	// In bounds from 0 to 99, a text 40 pixels wide starts at 0, at 60 when right-aligned and at
	// 30 when centred.
	float x = bounds.left;
	// Only a text that is not left-aligned needs measuring.
	if (fAlignment == B_ALIGN_RIGHT)
		x = bounds.right + 1 - StringWidth(fText.c_str());
	else if (fAlignment == B_ALIGN_CENTER)
		x = bounds.left + std::floor((bounds.Width() + 1 - StringWidth(fText.c_str())) / 2);
	DrawString(fText.c_str(), BPoint(x, ControlLook::CenteredBaseline(this, bounds)));
}

void
BStringView::GetPreferredSize(float* width, float* height)
{
	// A view of width w covers w + 1 pixel columns, so this leaves about one spare column.
	if (width != nullptr)
		*width = std::ceil(StringWidth(fText.c_str()));
	if (height != nullptr)
		*height = ControlLook::LineHeight(this) + 1;
}

void
BStringView::ResizeToPreferred()
{
	float width;
	float height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void
BStringView::SetText(const char* text)
{
	std::string newText = text != nullptr ? text : "";
	// Setting the same text again costs no redraw; null counts as the empty string.
	if (newText == fText)
		return;
	fText = newText;
	Invalidate();
}

const char*
BStringView::Text() const
{
	return fText.c_str();
}

void
BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlignment)
		return;
	fAlignment = flag;
	Invalidate();
}

alignment
BStringView::Alignment() const
{
	return fAlignment;
}
