#pragma once

// LibEditInt: an integer field (format "%d"). Digits are typed; the minus
// sign only when the minimum is negative.

#include "LibEditNumber.h"

class LibEditInt : public LibEditNumber<int> {
public:
	LibEditInt(BPoint where, const char* name, const int& digits,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	virtual ~LibEditInt();
};
