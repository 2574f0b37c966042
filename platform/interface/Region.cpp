/*
 * Does set arithmetic on areas of pixels held as a list of rectangles that do not overlap. Include
 * and Exclude round their rectangle outwards to whole pixels, then cut overlaps away by splitting
 * a rectangle into up to four strips around the other. The overloads that take a region feed its
 * rectangles through these one at a time, while IntersectWith compares both lists pairwise.
 * Neighbours are not merged, so the same area can be held as different lists.
 */
#include "Region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

BRegion::BRegion() = default;

BRegion::BRegion(const BRegion& other) = default;

BRegion::BRegion(BRect rect)
{
	Set(rect);
}

BRegion::~BRegion() = default;

BRegion& BRegion::operator=(const BRegion& other) = default;

bool
BRegion::operator==(const BRegion& other) const
{
	// Same pixels: each contains the other.
	BRegion a(*this);
	// The lists may split the same area differently, so comparing them entry by entry would not
	// do.
	a.Exclude(&other);
	BRegion b(other);
	b.Exclude(this);
	return a.CountRects() == 0 && b.CountRects() == 0;
}

BRect
BRegion::_Round(BRect rect)
{
	// Whole edges let the cuts at edge - 1 and edge + 1 meet without a gap: (0.5, 0.5, 3.2, 3.2)
	// becomes (0, 0, 4, 4).
	return BRect(
	    std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right), std::ceil(rect.bottom));
}

void
BRegion::Set(BRect rect)
{
	// Include ignores an invalid rectangle, so setting one leaves the region empty.
	fRects.clear();
	Include(rect);
}

void
BRegion::MakeEmpty()
{
	fRects.clear();
}

BRect
BRegion::Frame() const
{
	if (fRects.empty())
		return BRect();
	// Starting from BRect() instead would pull its 0 and -1 edges into the union.
	BRect frame = fRects[0];
	for (const BRect& r : fRects)
		frame = frame | r;
	return frame;
}

BRect
BRegion::RectAt(int32 index) const
{
	if (index < 0 || index >= int32(fRects.size()))
		return BRect();
	return fRects[index];
}

int32
BRegion::CountRects() const
{
	return int32(fRects.size());
}

bool
BRegion::Contains(BPoint point) const
{
	for (const BRect& r : fRects) {
		if (r.Contains(point))
			return true;
	}
	return false;
}

bool
BRegion::Intersects(BRect rect) const
{
	for (const BRect& r : fRects) {
		if (r.Intersects(rect))
			return true;
	}
	return false;
}

void
BRegion::OffsetBy(float dx, float dy)
{
	for (BRect& r : fRects)
		r.OffsetBy(dx, dy);
}

void
BRegion::Include(BRect rect)
{
	if (!rect.IsValid())
		return;
	rect = _Round(rect);
	// Keep the rectangles disjoint: add only the parts not yet covered.
	std::vector<BRect> pieces { rect };
	for (const BRect& have : fRects) {
		std::vector<BRect> next;
		for (const BRect& p : pieces) {
			if (!p.Intersects(have)) {
				next.push_back(p);
				continue;
			}
			// The strips above and below take the full width of p, the side strips only the shared
			// rows, so they never overlap. With (0, 0, 9, 9) held, adding (5, 5, 14, 14) gives (5,
			// 10, 14, 14) and (10, 5, 14, 9).
			if (p.top < have.top)
				next.push_back(BRect(p.left, p.top, p.right, have.top - 1));
			if (p.bottom > have.bottom)
				next.push_back(BRect(p.left, have.bottom + 1, p.right, p.bottom));
			float top = std::max(p.top, have.top);
			float bottom = std::min(p.bottom, have.bottom);
			if (p.left < have.left)
				next.push_back(BRect(p.left, top, have.left - 1, bottom));
			if (p.right > have.right)
				next.push_back(BRect(have.right + 1, top, p.right, bottom));
		}
		pieces.swap(next);
		if (pieces.empty())
			return;
	}
	fRects.insert(fRects.end(), pieces.begin(), pieces.end());
}

void
BRegion::Include(const BRegion* region)
{
	if (region == nullptr || region == this)
		return;
	for (const BRect& r : region->fRects)
		Include(r);
}

void
BRegion::Exclude(BRect rect)
{
	if (!rect.IsValid())
		return;
	rect = _Round(rect);
	std::vector<BRect> next;
	for (const BRect& p : fRects) {
		if (!p.Intersects(rect)) {
			next.push_back(p);
			continue;
		}
		if (p.top < rect.top)
			next.push_back(BRect(p.left, p.top, p.right, rect.top - 1));
		if (p.bottom > rect.bottom)
			next.push_back(BRect(p.left, rect.bottom + 1, p.right, p.bottom));
		float top = std::max(p.top, rect.top);
		float bottom = std::min(p.bottom, rect.bottom);
		if (p.left < rect.left)
			next.push_back(BRect(p.left, top, rect.left - 1, bottom));
		if (p.right > rect.right)
			next.push_back(BRect(rect.right + 1, top, p.right, bottom));
	}
	fRects.swap(next);
}

void
BRegion::Exclude(const BRegion* region)
{
	if (region == nullptr)
		return;
	// The loop below cannot run on the region's own list, since Exclude(BRect) replaces that list
	// on each call.
	if (region == this) {
		fRects.clear();
		return;
	}
	for (const BRect& r : region->fRects)
		Exclude(r);
}

void
BRegion::IntersectWith(const BRegion* region)
{
	if (region == nullptr || region == this)
		return;
	std::vector<BRect> next;
	for (const BRect& a : fRects) {
		for (const BRect& b : region->fRects) {
			// Overlaps of two disjoint lists are disjoint too, so no splitting is needed.
			BRect i = a & b;
			if (i.IsValid())
				next.push_back(i);
		}
	}
	fRects.swap(next);
}

void
BRegion::PrintToStream() const
{
	printf("BRegion(%d rects)\n", int(fRects.size()));
	for (const BRect& r : fRects)
		r.PrintToStream();
}
