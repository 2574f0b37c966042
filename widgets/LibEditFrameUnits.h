#pragma once

// LibEditFrameUnits: the frame of a unit field. Right of the sunken border
// it shows the current unit's name and a small arrow; a click on the arrow
// opens the "units" pop-up menu, and the unit picked there becomes current
// (the quantity stays, the number shown changes).

#include "LibEditFrame.h"

class BBitmap;
class LibEditNumUnits;

/// The arrow images (16 x 16 pixels of the system palette), raised and pressed.
extern const unsigned char UpMenuDownArrow[256];
extern const unsigned char DownMenuDownArrow[256];

class LibEditFrameUnits : public LibEditFrame {
public:
	/// A LibEditFrame widened on the right by unitsWidth for the unit's name and the arrow.
	LibEditFrameUnits(LibEditNumUnits* entry, const char* name, const char* label,
	    const float& labelWidth, const float& unitsWidth, border_style border = B_FANCY_BORDER);
	virtual ~LibEditFrameUnits();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	/// The unit picked in the units menu.
	void MessageReceived(BMessage* message) override;
	void FrameResized(float width, float height) override;

	/// The rightmost 16 pixels of the bounds, full height.
	BRect
	ArrowRect() const
	{
		return fArrowRect;
	}

private:
	void _SetArrow(const unsigned char* image);

	BRect fArrowRect;
	BBitmap* fArrow;
	LibEditNumUnits* fUnitsEntry;
};
