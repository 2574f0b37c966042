#pragma once

// LibDate: a calendar date kept as a day number (the Julian Day Number minus
// one: 1 January 2000 is 2451544). All arithmetic and comparison works on
// the day number; day, month and year are derived from it and always agree
// with it. Dates up to 4 October 1582 follow the Julian calendar, dates from
// 15 October 1582 on the Gregorian one. Negative years count before the year
// 1; there is no year 0.
//
// A plain value class: no locking, copy freely.

#include <ctime>

#include <SupportDefs.h>

class BMessage;

enum LibWeekDay : int32 {
	LIB_SUNDAY = 0,
	LIB_MONDAY = 1,
	LIB_TUESDAY = 2,
	LIB_WEDNESDAY = 3,
	LIB_THURSDAY = 4,
	LIB_FRIDAY = 5,
	LIB_SATURDAY = 6
};

class LibDate {
public:
	/// Day number of 1 January 2000.
	static constexpr int32 kDayNumber2000 = 2451544;
	/// Day number of 15 October 1582, the first Gregorian day.
	static constexpr int32 kFirstGregorianDay = 2299160;
	/// Day number of 1 January of the year 1.
	static constexpr int32 kDayNumberYear1 = 1721423;

	LibDate(const unsigned int& day, const unsigned int& month, const unsigned int& year);
	explicit LibDate(const int32& dayNumber);
	LibDate(const LibDate& other);
	/// Every field 0.
	LibDate();
	/// With today true, today's date (local or universal); otherwise every field is 0.
	LibDate(const bool& today, const bool& local);
	virtual ~LibDate();

	LibDate& operator=(const LibDate& other);

	void SetDate(const unsigned int& day, const unsigned int& month, const unsigned int& year);
	void SetDate(const int32& dayNumber);
	/// Fixed form "MM/DD/YYYY"; false (date unchanged) when the text is not in that form.
	bool SetDate(const char* text);
	/// Day, month and year from a broken-down time (tm_year counts from 1900).
	void SetDate(const tm* time);
	void SetToday(const bool& local = true);
	/// Month-first free entry such as "12/25", "1-2-03" or "3/4/2001"; false
	/// (date unchanged) on malformed text.
	bool SetUnformattedDate(const char* text);

	void SetYear(const unsigned int& year);
	void SetMonth(const unsigned int& month);
	/// The first English month name that begins with name (exact case); unchanged when none does.
	void SetMonth(const char* name);
	void SetDay(const unsigned int& day);

	int32
	GetYear() const
	{
		return fYear;
	}
	int32
	GetMonth() const
	{
		return fMonth;
	}
	int32
	GetDay() const
	{
		return fDay;
	}
	int32
	GetDayNumber() const
	{
		return fDayNumber;
	}
	/// Fills tm_mday, tm_mon, tm_year and tm_wday.
	void GetDate(tm& time) const;

	void AddYears(const int& years);
	void AddMonths(const int& months);
	void AddDays(const int& days);

	LibDate& operator++();
	LibDate& operator--();
	LibDate& operator+=(const int32& days);
	LibDate& operator-=(const int32& days);
	LibDate operator+(const int32& days) const;
	LibDate operator-(const int32& days) const;
	/// Difference of the day numbers.
	int32 operator-(const LibDate& other) const;
	int32 DaysSince(const LibDate& other) const;

	bool
	operator==(const LibDate& other) const
	{
		return fDayNumber == other.fDayNumber;
	}
	bool
	operator!=(const LibDate& other) const
	{
		return fDayNumber != other.fDayNumber;
	}
	bool
	operator<(const LibDate& other) const
	{
		return fDayNumber < other.fDayNumber;
	}
	bool
	operator<=(const LibDate& other) const
	{
		return fDayNumber <= other.fDayNumber;
	}
	bool
	operator>(const LibDate& other) const
	{
		return fDayNumber > other.fDayNumber;
	}
	bool
	operator>=(const LibDate& other) const
	{
		return fDayNumber >= other.fDayNumber;
	}

	/// Month 1-12 and day within the month's length (the year is not examined).
	bool IsValidDate() const;
	/// Julian rule up to 1581, Gregorian from 1582 on; year 0 means the object's year.
	bool IsLeapYear(unsigned int year = 0) const;
	int32 DaysInYear(unsigned int year = 0) const;
	int32 DaysInMonth() const;
	int32 DaysInMonth(const unsigned int& month, const unsigned int& year) const;
	int32 GetDayOfYear() const;
	/// Weekday of the given day in the object's month and year; day 0 means the object's day.
	LibWeekDay DayOfWeek(const unsigned int& day = 0) const;
	/// Weekday from the first letters of a day name, either case (unknown names give Sunday).
	LibWeekDay DayOfWeek(const char* name) const;
	bool IsWeekEnd(unsigned int day = 0) const;
	/// Moves to the next date with that weekday, strictly after the current date.
	void SetToNext(const LibWeekDay& day);
	/// Moves to the previous date with that weekday, strictly before the current date.
	void SetToPrev(const LibWeekDay& day);

	virtual status_t Archive(BMessage& archive) const;
	virtual status_t Restore(const BMessage& archive);
	void PrintToStream() const;

	/// Length of a month of a year (Julian leap rule up to 1581).
	static int32 MonthLength(const int32& month, const int32& year);
	static bool LeapYear(const int32& year);

protected:
	void MoveDayNumber(const int64& days);
	void CorrectDate();
	void DateToJulian();
	void JulianToDate();

	int32 fDayNumber;
	int32 fDay;
	int32 fMonth;
	int32 fYear;
};
