/*
 * Derives both scroll bars from the stored data rectangle and the target's visible bounds. The
 * constructor shortens the bars once to make room for the add-on areas; afterwards SetDataRect and
 * FrameResized both lead to UpdateScrollBars, which may scroll the target first and then sets
 * ranges and proportions. Bars and areas that were not requested stay NULL, so their users check
 * before touching them.
 */
#include "LibScrollView.h"

#include <algorithm>

#include <InterfaceDefs.h>
#include <ScrollBar.h>

#include "AddOnView.h"

LibScrollView::LibScrollView(const char* name, BView* target, uint32 resizingMode,
    uint32 flags, bool horizontal, bool vertical, bool corner, int horizontalAddOn,
    int verticalAddOn, border_style border)
    : BScrollView(name, target, resizingMode, flags, horizontal, vertical, border)
    , fDataRect(-1, -1, -1, -1)
    , fHorizontal(ScrollBar(B_HORIZONTAL))
    , fVertical(ScrollBar(B_VERTICAL))
    , fCorner(nullptr)
    , fHorizontalAddOn(nullptr)
    , fVerticalAddOn(nullptr)
    , fHorizontalSize(float(std::max(horizontalAddOn, 0)))
    , fVerticalSize(float(std::max(verticalAddOn, 0)))
{
	float inset = border == B_FANCY_BORDER ? 2 : 0;
	BRect bounds = Bounds();
	// Runs before the areas are added, so each one fills the strip its bar has just given up.
	_PlaceBars();
	if (fHorizontalSize != 0) {
		// Both edges count, so bottom - 15 to bottom - 1 is 15 pixels high. The frame ends at
		// fHorizontalSize, where the shifted bar begins.
		BRect frame(inset, bounds.bottom - 15, fHorizontalSize, bounds.bottom - 15 + 14);
		fHorizontalAddOn = new AddOnView(frame, "horiz_addon", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, true);
		AddChild(fHorizontalAddOn);
	}
	if (fVerticalSize != 0) {
		BRect frame(bounds.right - 15, inset, bounds.right - 15 + 14, fVerticalSize);
		fVerticalAddOn = new AddOnView(frame, "vert_addon", B_FOLLOW_RIGHT | B_FOLLOW_TOP, true);
		AddChild(fVerticalAddOn);
	}
	if (corner) {
		BRect frame(bounds.right - 14, bounds.bottom - 14, bounds.right, bounds.bottom);
		fCorner = new AddOnView(frame, "corner_addon", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, false);
		AddChild(fCorner);
	}
}

LibScrollView::~LibScrollView() { }

void
LibScrollView::_PlaceBars()
{
	// The scroll view lays its bars out over the whole side; the add-on
	// areas take their share back.
	if (fHorizontal != nullptr && fHorizontalSize != 0) {
		// Moving and shrinking by the same amount keeps the far end in place: with size 40 the
		// left edge goes 40 to the right and the right edge stays.
		fHorizontal->MoveBy(fHorizontalSize, 0);
		fHorizontal->ResizeBy(-fHorizontalSize, 0);
	}
	if (fVertical != nullptr && fVerticalSize != 0) {
		fVertical->MoveBy(0, fVerticalSize);
		fVertical->ResizeBy(0, -fVerticalSize);
	}
}

void
LibScrollView::FrameResized(float width, float height)
{
	// The bars follow the scroll view by their resizing modes and keep the
	// room the add-on areas took at construction.
	BScrollView::FrameResized(width, height);
	UpdateScrollBars(true);
}

void
LibScrollView::SetDataRect(BRect rect, bool keepInside)
{
	fDataRect = rect;
	UpdateScrollBars(keepInside);
}

// With keepInside the target is first scrolled back over the data; without it the scrollable area
// grows to cover both the data and what is visible now. For data 0 to 500 and visible 350 to 550,
// the first way scrolls to 300 and gives range 0 to 300, the second stays at 350 and gives range 0
// to 350.
void
LibScrollView::UpdateScrollBars(bool keepInside)
{
	BView* target = Target();
	if (target == nullptr)
		return;
	BRect visible = target->Bounds();
	const BRect& data = fDataRect;
	float contentWidth;
	float contentHeight;
	if (keepInside) {
		// Content is never narrower than the view, so short data is aligned to its left edge
		// instead of its right.
		contentWidth = std::max(data.Width(), visible.Width());
		contentHeight = std::max(data.Height(), visible.Height());
		float dx = 0;
		float dy = 0;
		// An axis without a bar keeps its position. The left edge is tested first and wins over
		// the right one.
		if (fHorizontal != nullptr) {
			if (data.left > visible.left)
				dx = data.left - visible.left;
			else if (visible.right > data.left + contentWidth)
				dx = data.left + contentWidth - visible.right;
		}
		if (fVertical != nullptr) {
			if (data.top > visible.top)
				dy = data.top - visible.top;
			else if (visible.bottom > data.top + contentHeight)
				dy = data.top + contentHeight - visible.bottom;
		}
		if (dx != 0 || dy != 0) {
			target->ScrollTo(visible.left + dx, visible.top + dy);
			// Read again because the ranges below must be based on the position after scrolling.
			visible = target->Bounds();
		}
	} else {
		contentWidth = std::max(data.right, visible.right) - std::min(data.left, visible.left);
		contentHeight = std::max(data.bottom, visible.bottom) - std::min(data.top, visible.top);
	}

	// An empty content shows everything there is: proportion 1, no range.
	if (fHorizontal != nullptr) {
		float proportion = contentWidth > 0 ? visible.Width() / contentWidth : 1;
		if (proportion < 1) {
			// The current position is kept within both limits, since a bar clamps its value to its
			// range and would otherwise scroll the target. The upper limit is the position at
			// which the last part of the content is visible.
			fHorizontal->SetRange(std::min(data.left, visible.left),
			    std::max(visible.left, contentWidth + data.left - visible.Width()));
		} else {
			fHorizontal->SetRange(0, 0);
		}
		fHorizontal->SetProportion(std::min(proportion, 1.0f));
	}
	if (fVertical != nullptr) {
		float proportion = contentHeight > 0 ? visible.Height() / contentHeight : 1;
		if (proportion < 1) {
			fVertical->SetRange(std::min(data.top, visible.top),
			    std::max(visible.top, contentHeight + data.top - visible.Height()));
		} else {
			fVertical->SetRange(0, 0);
		}
		fVertical->SetProportion(std::min(proportion, 1.0f));
	}
}

// NULL for an area not reserved at construction, as well as for a value outside the enum.
AddOnView*
LibScrollView::AddOn(const AddOnSite& site) const
{
	switch (site) {
		case kHorizontalSite:
			return fHorizontalAddOn;
		case kVerticalSite:
			return fVerticalAddOn;
		case kCornerSite:
			return fCorner;
	}
	return nullptr;
}

void
LibScrollView::AddOnProxy(AddOnViewProxy* proxy, const AddOnSite& site)
{
	AddOnView* view = AddOn(site);
	// Without the area the proxy stays the caller's.
	if (view != nullptr)
		view->AddProxy(proxy);
}

void
LibScrollView::InvalidateAddOn(const AddOnSite& site)
{
	if (AddOnView* view = AddOn(site))
		view->Invalidate();
}

// Any posture other than B_HORIZONTAL selects the vertical bar.
void
LibScrollView::AdjustScrollStep(const orientation& posture, const int& small, const int& large)
{
	BScrollBar* bar = posture == B_HORIZONTAL ? fHorizontal : fVertical;
	if (bar != nullptr)
		bar->SetSteps(float(small), float(large));
}
