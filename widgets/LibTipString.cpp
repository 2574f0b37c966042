/*
 * Lays out the text of a tip and works out how large its view must be. SetTip does not resize the
 * view; it returns the size for the caller to apply.
 */
#include "LibTipString.h"

#include <algorithm>

#include <Font.h>

namespace {

const rgb_color kTipBackground = { 255, 255, 208, 255 };
const rgb_color kTipBorder = { 96, 96, 96, 255 };
const float kMargin = 4;
// A long tip is broken into lines this wide.
const float kMaxWidth = 320;

} // namespace

LibTipString::LibTipString(BRect frame, const char* name)
    : BTextView(frame, name,
          BRect(kMargin, kMargin - 2, frame.Width() - kMargin, frame.Height() - kMargin),
          B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	MakeEditable(false);
	MakeSelectable(false);
	SetWordWrap(true);
	SetViewColor(kTipBackground);
	SetLowColor(kTipBackground);
	SetFont(be_plain_font);
}

LibTipString::~LibTipString() { }

BPoint
LibTipString::SetTip(const char* text)
{
	const char* shown = text != nullptr ? text : "";
	float width = std::min(StringWidth(shown), kMaxWidth);
	// Set before the text, so that the lines break at the new width; the bottom of 1000 leaves
	// room for wrapped lines.
	SetTextRect(BRect(kMargin, kMargin - 2, kMargin + width + 2, 1000));
	SetText(shown);
	float height = TextHeight(0, CountLines() - 1);
	// One line of text 100 wide needs a view 111 wide: 100 + 2 * 4 + 3.
	return BPoint(width + 2 * kMargin + 3, height + 2 * kMargin - 2);
}

void
LibTipString::Draw(BRect updateRect)
{
	BTextView::Draw(updateRect);
	SetHighColor(kTipBorder);
	StrokeRect(Bounds());
}
