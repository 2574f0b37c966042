#pragma once

// The frame of the disk space amount: a unit frame that also reports a
// change of unit to the window (the amount's edit command), since a new
// unit changes what the project asks for.

#include "LibEditFrameUnits.h"

class DiskSpaceFrame : public LibEditFrameUnits {
public:
	DiskSpaceFrame(LibEditNumUnits* entry, const char* name, const float& unitsWidth);

	void MouseDown(BPoint where) override;

private:
	LibEditNumUnits* fAmount;
};
