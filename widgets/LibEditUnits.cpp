/*
 * Builds, copies and compares unit records; the default factor of 1 leaves a number unchanged.
 */
#include "LibEditUnits.h"

LibEditUnits::LibEditUnits()
    : type(0)
    , factor(1)
{
}

// The factor is stored as given, since AddUnits filters it beforehand; a null name becomes an
// empty string.
LibEditUnits::LibEditUnits(const uint32& type, const float& factor, const char* name)
    : type(type)
    , factor(factor)
    , name(name != nullptr ? name : "")
{
}

LibEditUnits::LibEditUnits(const LibEditUnits& other)
    : type(other.type)
    , factor(other.factor)
    , name(other.name)
{
}

LibEditUnits::~LibEditUnits() { }

LibEditUnits&
LibEditUnits::operator=(const LibEditUnits& other)
{
	if (this != &other) {
		type = other.type;
		factor = other.factor;
		name = other.name;
	}
	return *this;
}

bool
LibEditUnits::operator==(const LibEditUnits& other) const
{
	return type == other.type;
}
