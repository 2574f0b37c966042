#pragma once

// LibEditReal: a decimal field with a fixed number of decimal places (format
// "%.<decimals>f"). One decimal point and one leading minus sign may be typed.

#include "LibEditNumber.h"

class LibEditReal : public LibEditNumber<double> {
public:
	LibEditReal(BPoint where, const char* name, const int& digits, const int& decimals,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	LibEditReal(BRect frame, const char* name, const int& digits, const int& decimals,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	virtual ~LibEditReal();

	/// The format for that many decimals; with at least one the point may be typed.
	void Init(const int& decimals);
	bool CheckChar(char& c) override;

	int
	Decimals() const
	{
		return fDecimals;
	}

private:
	int fDecimals;
};
