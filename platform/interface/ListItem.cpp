/*
 * Holds a row's size, flags and outline level, and passes on to the owning list what depends on
 * its place there. Update() measures the row, and SetHeight() tells a live owner to move the rows
 * below. The owner pointer is followed after vn_IsLive() has confirmed it, since the list may be
 * gone.
 */
#include "ListItem.h"

#include <cmath>

#include <Font.h>
#include <ListView.h>

BListItem::BListItem(uint32 outlineLevel, bool expanded) :
    fWidth(0),
    fHeight(0),
    fLevel(outlineLevel),
    fSelected(false),
    fEnabled(true),
    fExpanded(expanded),
    fOwner(nullptr),
    fIndexHint(-1),
    fFullIndexHint(-1)
{
}

BListItem::~BListItem() { }

void
BListItem::Select()
{
	fSelected = true;
}

void
BListItem::Deselect()
{
	fSelected = false;
}

void
BListItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}

void
BListItem::SetHeight(float height)
{
	// An unchanged height stops here, which spares the list a new layout and redraw.
	if (height == fHeight)
		return;
	fHeight = height;
	// The rows below a shown row move with it.
	if (fOwner != nullptr && BListView::vn_IsLive(fOwner))
		fOwner->_ItemHeightChanged(this);
}

void
BListItem::SetWidth(float width)
{
	fWidth = width;
}

void
BListItem::Update(BView* owner, const BFont* font)
{
	if (owner != nullptr)
		SetWidth(owner->Bounds().Width());
	font_height fh;
	font->GetHeight(&fh);
	// Rounded up to whole pixels: 9.5 + 2.25 + 0 = 11.75 gives 12.
	SetHeight(ceilf(fh.ascent + fh.descent + fh.leading));
}

void
BListItem::SetExpanded(bool expanded)
{
	fExpanded = expanded;
}

void
BListItem::SetOutlineLevel(uint32 level)
{
	fLevel = level;
}

bool
BListItem::HasSubitems() const
{
	return fOwner != nullptr && BListView::vn_IsLive(fOwner) && fOwner->vn_ItemHasSubitems(this);
}

bool
BListItem::IsItemVisible() const
{
	return fOwner != nullptr && BListView::vn_IsLive(fOwner) && fOwner->IndexOf(this) >= 0;
}
