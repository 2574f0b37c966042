#pragma once

// LibEditNumber<T>: an edit field that holds a number (int or double). It
// keeps the last known value, a minimum and a maximum, and converts between
// the value and the text with the entry's format. A value set by the program
// keeps its full precision as long as the user leaves the text alone; what
// the user types is read back when the value is asked for.

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "LibEditFormattedEntry.h"

template <typename T> class LibEditNumber : public LibEditFormattedEntry {
public:
	/// A field ceil(digits x 8.5) wide at where.
	LibEditNumber(BPoint where, const char* name, const int& digits, uint32 resizingMode)
	    : LibEditFormattedEntry(where, std::ceil(float(digits) * 8.5f), name, resizingMode)
	{
		_Setup(digits);
	}
	LibEditNumber(BRect frame, const char* name, const int& digits, uint32 resizingMode)
	    : LibEditFormattedEntry(frame, name, resizingMode)
	{
		_Setup(digits);
	}
	virtual ~LibEditNumber() { }

	/// Stores the limits; a negative minimum allows the minus sign.
	void
	SetMinMax(const T& min, const T& max)
	{
		fMin = min;
		fMax = max;
		if (min < 0)
			AllowChar('-');
	}
	T
	Minimum() const
	{
		return fMin;
	}
	T
	Maximum() const
	{
		return fMax;
	}

	/// Shows v through the format (a non-finite v is ignored).
	void
	SetValue(const T& v)
	{
		if constexpr (std::is_floating_point_v<T>) {
			if (!std::isfinite(v))
				return;
		}
		fValue = v;
		SetText(FormatValue(v).c_str());
		if (!IsFocus())
			Invalidate();
	}

	/// The number: the text when the user changed it, else the stored value.
	virtual T
	Value()
	{
		return ReadNumber();
	}

	/// Reads the number, shows it through the format and says whether it
	/// lies within the limits (an out-of-range value stays stored).
	bool
	Validate() override
	{
		T value = ReadNumber();
		SetText(FormatValue(value).c_str());
		if (!IsFocus())
			Invalidate();
		return fMin <= value && value <= fMax;
	}

	/// The text the format makes of v (bounded; "" without a format).
	std::string
	FormatValue(const T& v) const
	{
		const char* format = Format();
		if (format == nullptr || format[0] == '\0')
			return std::string();
		char buffer[512];
		int written = snprintf(buffer, sizeof(buffer), format, v);
		if (written < 0)
			return std::string();
		return std::string(buffer);
	}

protected:
	/// The number shown, read as the template reads it (no unit applied).
	T
	ReadNumber()
	{
		if (FormatValue(fValue) != std::string(Text(), size_t(TextLength())))
			fValue = Convert(strtod(Text(), nullptr));
		return fValue;
	}

	/// A parsed number as T: non-finite gives 0, an integer is truncated
	/// toward zero after being clamped into the range of int.
	static T
	Convert(double number)
	{
		if (!std::isfinite(number))
			return T(0);
		if constexpr (std::is_integral_v<T>) {
			if (number >= double(INT_MAX))
				return T(INT_MAX);
			if (number <= double(INT_MIN))
				return T(INT_MIN);
			return T(std::trunc(number));
		} else {
			return T(number);
		}
	}

	T fValue;
	T fMin;
	T fMax;

private:
	void
	_Setup(const int& digits)
	{
		fValue = 0;
		fMin = 0;
		fMax = 100;
		SetMaxChars(digits, '8');
		DisallowCharacters();
		DisallowAllSymbols();
		SetAlignment(B_ALIGN_RIGHT);
		SetText(FormatValue(fValue).c_str());
	}
};

extern template class LibEditNumber<int>;
extern template class LibEditNumber<double>;
