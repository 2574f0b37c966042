#include "LibEditReal.h"

#include <algorithm>
#include <string>

namespace {

// More places than a double holds would only show noise.
const int kMaxDecimals = 17;

} // namespace

LibEditReal::LibEditReal(BPoint where, const char* name, const int& digits, const int& decimals,
    uint32 resizingMode)
    : LibEditNumber<double>(where, name, digits, resizingMode)
    , fDecimals(0)
{
	Init(decimals);
}

LibEditReal::LibEditReal(BRect frame, const char* name, const int& digits, const int& decimals,
    uint32 resizingMode)
    : LibEditNumber<double>(frame, name, digits, resizingMode)
    , fDecimals(0)
{
	Init(decimals);
}

LibEditReal::~LibEditReal() { }

void
LibEditReal::Init(const int& decimals)
{
	fDecimals = std::clamp(decimals, 0, kMaxDecimals);
	SetFormat(("%." + std::to_string(fDecimals) + "f").c_str());
	if (fDecimals >= 1)
		AllowChar('.');
}

bool
LibEditReal::CheckChar(char& c)
{
	if (c != '-' && c != '.')
		return true;
	// The character replaces the selection, so only the text around it counts.
	int32 start = 0, end = 0;
	GetSelection(&start, &end);
	std::string kept(Text(), size_t(start));
	kept.append(Text() + end, size_t(TextLength() - end));
	if (c == '-')
		return kept.find('-') == std::string::npos && start == 0;
	return kept.find('.') == std::string::npos;
}
