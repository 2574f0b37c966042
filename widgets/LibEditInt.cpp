/*
 * Gives the number field the format %d, matching the int that FormatValue passes to snprintf.
 */
#include "LibEditInt.h"

LibEditInt::LibEditInt(BPoint where, const char* name, const int& digits, uint32 resizingMode)
    : LibEditNumber<int>(where, name, digits, resizingMode)
{
	SetFormat("%d");
}

LibEditInt::~LibEditInt() { }
