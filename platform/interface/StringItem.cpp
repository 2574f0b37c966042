/*
 * Measures and paints a single-line list row. Update() stores the row's size and baseline from the
 * list's font, and DrawItem() uses that baseline to place the text.
 */
#include "StringItem.h"

#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded) :
    BListItem(outlineLevel, expanded),
    fText(text != nullptr ? text : ""),
    fBaselineOffset(0)
{
}

BStringItem::~BStringItem() { }

void
BStringItem::SetText(const char* text)
{
	// Only the string changes here; the row's width stays as measured until the next Update().
	fText = text != nullptr ? text : "";
}

void
BStringItem::Update(BView* owner, const BFont* font)
{
	font_height fh;
	font->GetHeight(&fh);
	// One pixel of air above the ascent and below the descent; the row's
	// frame adds one more pixel at the bottom.
	fBaselineOffset = 1 + ceilf(fh.ascent);
	SetWidth(font->StringWidth(fText.c_str()) + 2 * kTextInset);
	(void)owner;
	SetHeight(ceilf(fh.ascent) + ceilf(fh.descent) + ceilf(fh.leading) + 2);
}

void
BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background = owner->ViewColor();
	// An unselected row is erased only when complete is set, so a row that has just lost its
	// selection needs complete to remove the old highlight.
	if (IsSelected() || complete) {
		rgb_color fill
		    = IsSelected() ? tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT) : background;
		owner->SetHighColor(fill);
		owner->FillRect(frame);
	}
	owner->SetLowColor(
	    IsSelected() ? tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT) : background);
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	if (!IsEnabled())
		text = tint_color(background, B_DISABLED_LABEL_TINT);
	owner->SetHighColor(text);
	float baseline = fBaselineOffset;
	// Update() stores at least 1 for a normal font, so 0 means it has not run yet.
	if (baseline == 0) {
		// Drawn before Update(): take the owner's font.
		font_height fh;
		owner->GetFontHeight(&fh);
		baseline = 1 + ceilf(fh.ascent);
	}
	owner->DrawString(fText.c_str(), BPoint(frame.left + kTextInset, frame.top + baseline));
}
