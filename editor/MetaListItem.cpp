#include "MetaListItem.h"

#include <cmath>

#include <View.h>

#include "GColor.h"

MetaListItem::MetaListItem(const char* key, const char* label, const char* value) :
    BListItem(1, true),
    fKey(key),
    fLabel(label),
    fValue(value),
    fBeingEdited(false)
{
	SetHeight(kRowHeight);
}

MetaListItem::~MetaListItem() { }

void
MetaListItem::Update(BView* owner, const BFont* font)
{
	(void)owner;
	(void)font;
	SetHeight(kRowHeight);
}

void
MetaListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	(void)complete;
	// The columns are fixed, whatever indent the list gives the row.
	BRect labelFrame = frame;
	labelFrame.left = 146;
	labelFrame.right = 275;
	rgb_color low = IsSelected() ? grey_color : owner->ViewColor();
	owner->SetHighColor(low);
	owner->FillRect(labelFrame);
	owner->SetLowColor(low);
	owner->SetHighColor(make_color(0, 0, 0));
	float baseline = Baseline(owner, frame);
	owner->DrawString(fLabel, BPoint(150, baseline));
	if (fBeingEdited)
		return;
	owner->SetLowColor(owner->ViewColor());
	owner->DrawString(ShownValue(), BPoint(kValueLeft + 2, baseline));
}

float
MetaListItem::Baseline(BView* owner, BRect frame)
{
	// The line sits in the middle of the row, as the in-place menu shows
	// its choice, so that no letter reaches into the next row.
	font_height height;
	owner->GetFontHeight(&height);
	float line = ceilf(height.ascent) + ceilf(height.descent);
	return frame.top + floorf((frame.Height() + 1 - line) / 2) + ceilf(height.ascent);
}

LibString
MetaListItem::ShownValue() const
{
	LibString shown(fValue);
	if (shown.Length() > kShownValueLength) {
		// Cut on a character boundary, so a non-ASCII value is never drawn
		// with half a letter.
		int32 end = kShownValueLength + 1;
		const char* text = fValue;
		while (end > 0 && (uchar(text[end]) & 0xC0) == 0x80)
			end--;
		shown.ToIndex(end - 1);
		shown += "...";
	}
	return shown;
}

void
MetaListItem::SetValue(const char* value)
{
	fValue = value != nullptr ? value : "";
}

void
MetaListItem::SetBeingEdited(const bool& edited)
{
	fBeingEdited = edited;
}
