#pragma once

// BRect: a rectangle given by its edges. Coordinates name pixel centres and
// both edges are included, so BRect(0, 0, 9, 9) covers 10 x 10 pixels: its
// Width() is 9, its IntegerWidth() 9, and it is valid while right >= left and
// bottom >= top. Header-only so that the non-GUI core can carry rectangles.

#include <cmath>
#include <cstdio>

#include <SupportDefs.h>

#include "Point.h"

class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	/// An invalid rectangle (right < left).
	constexpr BRect()
		:
		left(0),
		top(0),
		right(-1),
		bottom(-1)
	{
	}
	constexpr BRect(float l, float t, float r, float b)
		:
		left(l),
		top(t),
		right(r),
		bottom(b)
	{
	}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		:
		left(leftTop.x),
		top(leftTop.y),
		right(rightBottom.x),
		bottom(rightBottom.y)
	{
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
	constexpr BPoint LeftBottom() const { return BPoint(left, bottom); }
	constexpr BPoint RightTop() const { return BPoint(right, top); }
	void SetLeftTop(BPoint p)
	{
		left = p.x;
		top = p.y;
	}
	void SetRightBottom(BPoint p)
	{
		right = p.x;
		bottom = p.y;
	}
	void SetLeftBottom(BPoint p)
	{
		left = p.x;
		bottom = p.y;
	}
	void SetRightTop(BPoint p)
	{
		right = p.x;
		top = p.y;
	}

	/// Distance between the edges (one less than the pixels covered).
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	int32 IntegerWidth() const { return int32(std::ceil(right - left)); }
	int32 IntegerHeight() const { return int32(std::ceil(bottom - top)); }

	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	BRect& InsetBy(float dx, float dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	BRect& InsetBy(BPoint d) { return InsetBy(d.x, d.y); }
	BRect& OffsetBy(float dx, float dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	BRect& OffsetBy(BPoint d) { return OffsetBy(d.x, d.y); }
	/// Moves the rectangle so that its left-top corner is at (x, y).
	BRect& OffsetTo(float x, float y)
	{
		right += x - left;
		bottom += y - top;
		left = x;
		top = y;
		return *this;
	}
	BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }

	BRect InsetByCopy(float dx, float dy) const { return BRect(*this).InsetBy(dx, dy); }
	BRect InsetByCopy(BPoint d) const { return BRect(*this).InsetBy(d); }
	BRect OffsetByCopy(float dx, float dy) const { return BRect(*this).OffsetBy(dx, dy); }
	BRect OffsetByCopy(BPoint d) const { return BRect(*this).OffsetBy(d); }
	BRect OffsetToCopy(float x, float y) const { return BRect(*this).OffsetTo(x, y); }
	BRect OffsetToCopy(BPoint p) const { return BRect(*this).OffsetTo(p); }

	/// Whether the point lies inside or on an edge.
	constexpr bool Contains(BPoint p) const
	{
		return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
	}
	/// Whether the rectangle lies wholly inside this one.
	constexpr bool Contains(BRect r) const
	{
		return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
	}
	/// Whether the two share at least one pixel.
	constexpr bool Intersects(BRect r) const
	{
		return IsValid() && r.IsValid() && r.left <= right && r.right >= left && r.top <= bottom
			&& r.bottom >= top;
	}

	/// The intersection (invalid when the two do not intersect).
	constexpr BRect operator&(BRect r) const
	{
		return BRect(left > r.left ? left : r.left, top > r.top ? top : r.top,
			right < r.right ? right : r.right, bottom < r.bottom ? bottom : r.bottom);
	}
	/// The smallest rectangle holding both.
	constexpr BRect operator|(BRect r) const
	{
		return BRect(left < r.left ? left : r.left, top < r.top ? top : r.top,
			right > r.right ? right : r.right, bottom > r.bottom ? bottom : r.bottom);
	}

	constexpr bool operator==(BRect r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	constexpr bool operator!=(BRect r) const { return !(*this == r); }

	void PrintToStream() const
	{
		printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
	}
};

inline void
BPoint::ConstrainTo(BRect rect)
{
	x = x < rect.left ? rect.left : (x > rect.right ? rect.right : x);
	y = y < rect.top ? rect.top : (y > rect.bottom ? rect.bottom : y);
}
