#pragma once

// LibEditUnits: one unit of measure of a unit field: a type code, the number
// of base units in one of it, and the name shown.

#include <SupportDefs.h>

#include "LibString.h"

class LibEditUnits {
public:
	LibEditUnits();
	LibEditUnits(const uint32& type, const float& factor, const char* name);
	LibEditUnits(const LibEditUnits& other);
	virtual ~LibEditUnits();

	LibEditUnits& operator=(const LibEditUnits& other);
	/// Same type code.
	bool operator==(const LibEditUnits& other) const;

	uint32 type;
	float factor;
	LibString name;
};
