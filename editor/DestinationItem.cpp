/*
 * Draws one list row as two texts, name and path, on a background that shows the selection. The
 * setters only store values, so a change appears at the next drawing.
 */
#include "DestinationItem.h"

#include <View.h>

#include "GColor.h"

DestinationItem::DestinationItem() :
    fCustom(kStandard)
{
}

DestinationItem::~DestinationItem() { }

void
DestinationItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	(void)complete;
	rgb_color low = IsSelected() ? grey_color : owner->ViewColor();
	owner->SetHighColor(low);
	owner->FillRect(frame);
	owner->SetLowColor(low);
	if (fCustom == kCustom)
		owner->SetHighColor(make_color(255, 0, 0));
	else if (fCustom == kCommonCustom)
		owner->SetHighColor(make_color(0, 0, 255));
	else
		owner->SetHighColor(make_color(0, 0, 0));
	owner->DrawString(fName, BPoint(frame.left + 5, frame.bottom - 2));
	// With the list at x 10, offsets 5 and 150 fall under the window's headings at 15 and 160.
	owner->DrawString(fPath, BPoint(frame.left + 150, frame.bottom - 2));
}

void
DestinationItem::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}

void
DestinationItem::SetPath(const char* path)
{
	fPath = path != nullptr ? path : "";
}

void
DestinationItem::SetCustom(const CustomType& type)
{
	fCustom = type;
}
