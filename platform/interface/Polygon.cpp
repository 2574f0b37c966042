/*
 * Keeps points in the order they were added and computes their bounding box or maps them between
 * rectangles. The box is computed afresh on each Frame() call, so no cached value needs updating
 * when points change.
 */
#include "Polygon.h"

#include <cstdio>

BPolygon::BPolygon() = default;

BPolygon::BPolygon(const BPoint* points, int32 count)
{
	AddPoints(points, count);
}

BPolygon::BPolygon(const BPolygon& other) = default;

BPolygon::BPolygon(const BPolygon* other)
{
	if (other != nullptr)
		fPoints = other->fPoints;
}

BPolygon::~BPolygon() = default;

BPolygon& BPolygon::operator=(const BPolygon& other) = default;

void
BPolygon::AddPoints(const BPoint* points, int32 count)
{
	if (points == nullptr || count <= 0)
		return;
	fPoints.insert(fPoints.end(), points, points + count);
}

int32
BPolygon::CountPoints() const
{
	return int32(fPoints.size());
}

BRect
BPolygon::Frame() const
{
	if (fPoints.empty())
		return BRect();
	// Starting from the first point keeps the origin out of the box unless a point lies there.
	BRect frame(fPoints[0], fPoints[0]);
	for (const BPoint& p : fPoints)
		frame = frame | BRect(p, p);
	return frame;
}

void
BPolygon::MapTo(BRect source, BRect destination)
{
	// A source without width or height gives scale 1, avoiding a division by zero. With source x 0
	// to 10 and destination 20 to 40, sx is 2 and x = 5 maps to 30.
	float sx = source.Width() != 0 ? destination.Width() / source.Width() : 1;
	float sy = source.Height() != 0 ? destination.Height() / source.Height() : 1;
	for (BPoint& p : fPoints) {
		p.x = destination.left + (p.x - source.left) * sx;
		p.y = destination.top + (p.y - source.top) * sy;
	}
}

void
BPolygon::PrintToStream() const
{
	for (const BPoint& p : fPoints)
		p.PrintToStream();
}
