#pragma once

// LibDateTime: a date and a time of day in one value. Adding to the time
// carries whole days into the date (forward and backward), and the value
// reads and writes the compact ISO 8601 basic form "D20010203T040506".
//
// The date part comes first, then the time part; the time part's virtual
// adding operations are overridden so that every change of the time that
// leaves the day moves the date.

#include <ctime>

#include "LibDate.h"
#include "LibTime.h"

class LibString;

class LibDateTime : public LibDate, public LibTime {
public:
	/// That date at 00:00:00.
	LibDateTime(const unsigned int& day, const unsigned int& month, const unsigned int& year);
	/// Now, local or universal.
	explicit LibDateTime(const bool& local);
	LibDateTime(const LibDateTime& other);
	virtual ~LibDateTime();

	/// Date and time of a time stamp, local or universal.
	void SetDateTime(const time_t& stamp, const bool& local);
	void SetNow(const bool& local = true) override;
	/// Free-form text (see LibDateParser) relative to now; false, and
	/// unchanged, when the text is not a date and time.
	bool Set(const LibString& text);

	void AddSeconds(const int32& seconds) override;
	void AddMinutes(const int32& minutes) override;
	void AddHours(const int32& hours) override;

	LibDateTime& operator=(const LibDate& date);
	LibDateTime& operator=(const LibTime& time);
	LibDateTime& operator=(const LibDateTime& other);

	using LibDate::operator-;
	/// The difference as a time of day; whole days are dropped.
	LibTime operator-(const LibDateTime& other) const;

	bool
	operator==(const LibDateTime& other) const
	{
		return Compare(other) == 0;
	}
	bool
	operator!=(const LibDateTime& other) const
	{
		return Compare(other) != 0;
	}
	bool
	operator<(const LibDateTime& other) const
	{
		return Compare(other) < 0;
	}
	bool
	operator<=(const LibDateTime& other) const
	{
		return Compare(other) <= 0;
	}
	bool
	operator>(const LibDateTime& other) const
	{
		return Compare(other) > 0;
	}
	bool
	operator>=(const LibDateTime& other) const
	{
		return Compare(other) >= 0;
	}

	/// "D%d%2.2d%2.2dT%2.2d%2.2d%2.2d"; with an offset, the moment moved by
	/// offsetHours (date included) followed by "Z".
	void GetIso8601(LibString& text, const short& offsetHours = 0) const;
	/// Reads the form GetIso8601 writes; a trailing "Z" adds offsetHours.
	/// False, and unchanged, for any other text.
	bool SetIso8601(const LibString& text, const short& offsetHours = 0);

	status_t Archive(BMessage& archive) const override;
	status_t Restore(const BMessage& archive) override;
	void PrintToStream() const;

private:
	/// Adds seconds to the time and carries whole days into the date.
	void AddWideSeconds(const int64& seconds);
	int Compare(const LibDateTime& other) const;
};
