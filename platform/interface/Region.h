/*
 * Declares a pixel set whose editing methods rewrite one list of rectangles and whose queries scan
 * it.
 */
#pragma once

// BRegion: a set of pixels kept as disjoint rectangles (integer edges,
// both included, like BRect).

#include <vector>

#include <Rect.h>

class BRegion {
public:
	BRegion();
	BRegion(const BRegion& other);
	BRegion(BRect rect);
	~BRegion();
	BRegion& operator=(const BRegion& other);
	bool operator==(const BRegion& other) const;

	void Set(BRect rect);
	void MakeEmpty();
	BRect Frame() const;
	BRect RectAt(int32 index) const;
	int32 CountRects() const;
	bool Contains(BPoint point) const;
	bool Intersects(BRect rect) const;
	void OffsetBy(float dx, float dy);
	void Include(BRect rect);
	void Include(const BRegion* region);
	void Exclude(BRect rect);
	void Exclude(const BRegion* region);
	void IntersectWith(const BRegion* region);
	void PrintToStream() const;

private:
	static BRect _Round(BRect rect);
	// Holds valid rectangles in no promised order; their number depends on how the area was built
	// up, not only on its shape.
	std::vector<BRect> fRects;
};
