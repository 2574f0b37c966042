#pragma once

// BPoint: a position in the platform's coordinate space. Coordinates name
// pixel centres; y grows downwards. Header-only so that the non-GUI core
// (messages) can carry points.

#include <cstdio>

#include <SupportDefs.h>

class BRect;

class BPoint {
public:
	float x;
	float y;

	constexpr BPoint()
		:
		x(0),
		y(0)
	{
	}
	constexpr BPoint(float px, float py)
		:
		x(px),
		y(py)
	{
	}

	void Set(float px, float py)
	{
		x = px;
		y = py;
	}

	/// Clamps the point into the rectangle (defined in Rect.h).
	inline void ConstrainTo(BRect rect);

	void PrintToStream() const { printf("BPoint(x:%.1f, y:%.1f)\n", x, y); }

	constexpr BPoint operator+(const BPoint& p) const { return BPoint(x + p.x, y + p.y); }
	constexpr BPoint operator-(const BPoint& p) const { return BPoint(x - p.x, y - p.y); }
	constexpr BPoint operator-() const { return BPoint(-x, -y); }
	BPoint& operator+=(const BPoint& p)
	{
		x += p.x;
		y += p.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& p)
	{
		x -= p.x;
		y -= p.y;
		return *this;
	}
	constexpr bool operator==(const BPoint& p) const { return x == p.x && y == p.y; }
	constexpr bool operator!=(const BPoint& p) const { return !(*this == p); }
};

/// The origin (0, 0).
inline constexpr BPoint B_ORIGIN(0, 0);

#include "Rect.h"
