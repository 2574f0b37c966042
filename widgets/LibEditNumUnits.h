#pragma once

// LibEditNumUnits: a decimal field with a choice of units (such as Bytes,
// KB, MB, GB). The text shows the quantity in the current unit; Value() is
// the quantity in base units. Picking another unit keeps the quantity and
// changes only the number shown. Its LibEditFrameUnits shows the unit and
// the arrow that opens the units menu.

#include "LibEditReal.h"
#include "LibEditUnits.h"
#include "LinkList.h"

class BMenu;
class BMessage;

class LibEditNumUnits : public LibEditReal {
public:
	LibEditNumUnits(BPoint where, const char* name, const int& digits, const int& decimals,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	virtual ~LibEditNumUnits();

	/// Appends a unit; a factor that is not a positive number is ignored.
	void AddUnits(const uint32& type, const float& factor, const char* name);
	/// The i-th unit becomes current (i clamped into the list).
	void SetCurrentUnitsIndex(const long& i);
	/// The first unit with that type code becomes current (none when there is none).
	void SetCurrentUnits(const uint32& type);
	/// The user picked a unit by name: the quantity stays, the number shown changes.
	void SetCurrentUnits(const char* name);
	LibEditUnits*
	CurrentUnits() const
	{
		return fCurrent;
	}
	int32
	CountUnits() const
	{
		return fUnits.Size();
	}

	/// One item per unit (no messages), the current one marked.
	void BuildMenu(BMenu* menu);
	/// Restores unit and quantity from "value_type", "value_conversion" and "value".
	void Read(BMessage& message);
	/// Stores "value_type", "value_conversion" and "value" (in base units).
	void Write(BMessage& message);
	/// The quantity in base units.
	double Value() override;

private:
	/// The current unit's factor, 1 without one.
	double _Factor() const;

	LinkList<LibEditUnits> fUnits;
	LibEditUnits* fCurrent;
};
