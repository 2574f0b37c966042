#pragma once

// BPolygon: an ordered list of points (closed when stroked or filled).

#include <vector>

#include <Rect.h>

class BPolygon {
public:
	BPolygon();
	BPolygon(const BPoint* points, int32 count);
	BPolygon(const BPolygon& other);
	BPolygon(const BPolygon* other);
	~BPolygon();
	BPolygon& operator=(const BPolygon& other);

	void AddPoints(const BPoint* points, int32 count);
	int32 CountPoints() const;
	BRect Frame() const;
	/// Scales and moves the points so that Frame() becomes rect.
	void MapTo(BRect source, BRect destination);
	const BPoint*
	Points() const
	{
		return fPoints.data();
	}
	void PrintToStream() const;

private:
	std::vector<BPoint> fPoints;
};
