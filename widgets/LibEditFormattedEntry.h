#pragma once

// LibEditFormattedEntry: an edit field that carries a printf-style format
// for its value; the numeric fields derive from it. It accepts every
// character (the disallowed set still filters them).

#include "LibEditEntry.h"
#include "LibString.h"

class LibEditFormattedEntry : public LibEditEntry {
public:
	/// As LibEditEntry with a right margin of 2.
	LibEditFormattedEntry(BRect frame, const char* name, uint32 resizingMode);
	LibEditFormattedEntry(BPoint where, const float& width, const char* name, uint32 resizingMode);
	virtual ~LibEditFormattedEntry();

	bool CheckChar(char& c) override;

	void SetFormat(const char* format);
	const char*
	Format() const
	{
		return fFormat;
	}

protected:
	LibString fFormat;
};
