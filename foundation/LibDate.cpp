/*
 * Converts between day, month and year fields and one running day number, and does date arithmetic
 * on top of both. Field setters such as SetMonth store raw values and call CorrectDate, which
 * carries surplus days and months and ends in DateToJulian to refresh the day number. The
 * operators and Restore go the other way: they change the day number, and JulianToDate rebuilds
 * the fields. Code that writes one side must finish with the matching conversion, because
 * comparisons read the day number while weekday and month length read the fields.
 */
#include "LibDate.h"

#include <cstdio>
#include <cstring>

#include <Message.h>

namespace {

const char* const kMonthNames[12] = { "January", "February", "March", "April", "May", "June",
	"July", "August", "September", "October", "November", "December" };

// The Gregorian calendar starts on 15 October 1582, written as yyyymmdd.
const int32 kGregorianStart = 15821015;
// Texts longer than this are not dates.
const size_t kMaxUnformattedDate = 49;

// Floor division for a negative numerator (the C operator truncates).
int64
FloorDiv(int64 value, int64 divisor)
{
	int64 quotient = value / divisor;
	// With -1 / 12 the operator gives 0 and remainder -1, so one more is taken off and the result
	// is -1.
	if ((value % divisor) != 0 && ((value < 0) != (divisor < 0)))
		quotient--;
	return quotient;
}

// Years step over the missing year 0: one before 1 is -1.
int32
StepYear(int32 year, int32 delta)
{
	// The sum is formed in 64 bits so that it cannot overflow before it is clamped below.
	int64 result = int64(year) + delta;
	// 1 - 1 lands on 0 and becomes -1; -1 + 1 lands on 0 and becomes 1.
	if (year > 0 && result <= 0)
		result--;
	else if (year < 0 && result >= 0)
		result++;
	if (result > INT32_MAX)
		result = INT32_MAX;
	if (result < INT32_MIN + 1)
		result = INT32_MIN + 1;
	return int32(result);
}

} // namespace

LibDate::LibDate(const unsigned int& day, const unsigned int& month, const unsigned int& year) :
    fDayNumber(0),
    fDay(0),
    fMonth(0),
    fYear(0)
{
	// The zeros above matter: for year 0 DateToJulian returns early, and the day number keeps the
	// value it had.
	SetDate(day, month, year);
}

LibDate::LibDate(const int32& dayNumber) :
    fDayNumber(0),
    fDay(0),
    fMonth(0),
    fYear(0)
{
	SetDate(dayNumber);
}

LibDate::LibDate(const LibDate& other) :
    fDayNumber(other.fDayNumber),
    fDay(other.fDay),
    fMonth(other.fMonth),
    fYear(other.fYear)
{
}

LibDate::LibDate() :
    fDayNumber(0),
    fDay(0),
    fMonth(0),
    fYear(0)
{
}

LibDate::LibDate(const bool& today, const bool& local) :
    fDayNumber(0),
    fDay(0),
    fMonth(0),
    fYear(0)
{
	if (today)
		SetToday(local);
}

LibDate::~LibDate() { }

LibDate&
LibDate::operator=(const LibDate& other)
{
	fDayNumber = other.fDayNumber;
	fDay = other.fDay;
	fMonth = other.fMonth;
	fYear = other.fYear;
	return *this;
}

void
LibDate::SetDate(const unsigned int& day, const unsigned int& month, const unsigned int& year)
{
	fDay = int32(day);
	fMonth = int32(month);
	fYear = int32(year);
	CorrectDate();
}

void
LibDate::SetDate(const int32& dayNumber)
{
	fDayNumber = dayNumber;
	JulianToDate();
}

bool
LibDate::SetDate(const char* text)
{
	// "MM/DD/YYYY": two digits, a separator, two digits, a separator, then the year.
	if (text == NULL || strlen(text) < 7)
		return false;
	// Positions 2 and 5 are not examined, so whatever character stands there counts as the
	// separator.
	auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
	if (!isDigit(text[0]) || !isDigit(text[1]) || !isDigit(text[3]) || !isDigit(text[4]))
		return false;
	int64 year = 0;
	int digits = 0;
	// Nine digits at most keep the year within int32. The length check above guarantees that
	// text[6] exists.
	for (const char* c = text + 6; isDigit(*c) && digits < 9; c++, digits++)
		year = year * 10 + (*c - '0');
	if (digits == 0)
		return false;
	fMonth = (text[0] - '0') * 10 + (text[1] - '0');
	fDay = (text[3] - '0') * 10 + (text[4] - '0');
	fYear = int32(year);
	CorrectDate();
	return true;
}

void
LibDate::SetDate(const tm* time)
{
	if (time == NULL)
		return;
	fDay = time->tm_mday;
	fMonth = time->tm_mon + 1;
	// tm_year counts from 1900 for every year; two-digit years are resolved
	// by whoever fills the structure (the date parser does).
	fYear = time->tm_year + 1900;
	// CorrectDate is not called here, so the structure must already hold a normalised day and
	// month; out-of-range values would stay in the fields.
	DateToJulian();
}

void
LibDate::SetToday(const bool& local)
{
	time_t now = ::time(NULL);
	tm broken;
	if (local)
		localtime_r(&now, &broken);
	else
		gmtime_r(&now, &broken);
	fDay = broken.tm_mday;
	fMonth = broken.tm_mon + 1;
	fYear = broken.tm_year + 1900;
	DateToJulian();
}

bool
LibDate::SetUnformattedDate(const char* text)
{
	if (text == NULL || strlen(text) > kMaxUnformattedDate)
		return false;

	// Room for the longest accepted text, the added slash and the terminator.
	char buffer[kMaxUnformattedDate + 2];
	// The added slash closes the last field, so the loop stores it like the others: "12/25" is
	// read as "12/25/".
	snprintf(buffer, sizeof(buffer), "%s/", text);

	// Fields: month, day, year. Each is the run of digits up to the next
	// non-digit character.
	int32 values[3] = { 1, 1, fYear };
	// The defaults above stand for fields that are not given: "12" alone means 1 December of the
	// object's year.
	int field = 0;
	int digits = 0;
	int32 value = 0;
	for (const char* c = buffer; *c != '\0'; c++) {
		if (*c >= '0' && *c <= '9') {
			digits++;
			if (field < 2 && digits > 2)
				return false;
			if (digits > 4)
				return false;
			value = value * 10 + (*c - '0');
			continue;
		}
		if (field < 2) {
			if (digits == 0)
				return false;
			values[field] = value;
		} else if (field == 2) {
			// Two digits take the century of the object's present year: with fYear 1998, "1-2-03"
			// gives 1903.
			if (digits == 2) {
				int32 century = fYear / 100;
				values[2] = century * 100 + (fYear < 0 ? -value : value);
			} else if (digits == 4) {
				values[2] = value;
			} else if (digits != 0) {
				// One or three digits are refused, while an empty year field passes and keeps
				// fYear.
				return false;
			}
		}
		field++;
		digits = 0;
		value = 0;
	}

	fMonth = values[0];
	fDay = values[1];
	fYear = values[2];
	CorrectDate();
	return true;
}

void
LibDate::SetYear(const unsigned int& year)
{
	fYear = int32(year);
	// 29 February moved to a common year becomes 1 March, because CorrectDate carries the surplus
	// day.
	CorrectDate();
}

void
LibDate::SetMonth(const unsigned int& month)
{
	fMonth = int32(month);
	// A day too large for the new month carries over: day 31 with month 4 becomes 1 May. The order
	// therefore matters when fields are set one at a time.
	CorrectDate();
}

void
LibDate::SetMonth(const char* name)
{
	if (name == NULL)
		return;
	size_t length = strlen(name);
	for (int32 i = 0; i < 12; i++) {
		// The earliest match wins for a short prefix: "Ma" gives March and "Ju" gives June.
		if (strncmp(kMonthNames[i], name, length) == 0) {
			fMonth = i + 1;
			CorrectDate();
			return;
		}
	}
}

void
LibDate::SetDay(const unsigned int& day)
{
	fDay = int32(day);
	CorrectDate();
}

void
LibDate::GetDate(tm& time) const
{
	// The remaining members of the structure are left as the caller had them.
	time.tm_mday = fDay;
	time.tm_mon = fMonth - 1;
	time.tm_year = fYear - 1900;
	time.tm_wday = DayOfWeek();
}

void
LibDate::AddYears(const int& years)
{
	fYear = StepYear(fYear, years);
	CorrectDate();
}

void
LibDate::AddMonths(const int& months)
{
	int64 month = int64(fMonth) + months;
	// Bring the month into 1-12 in one step; the years move with it.
	int64 yearDelta = FloorDiv(month - 1, 12);
	// One month before January: month is 0, FloorDiv(-1, 12) is -1, so the month becomes 12 and
	// the year steps back.
	fMonth = int32(month - yearDelta * 12);
	fYear = StepYear(fYear, int32(yearDelta));
	// The day is not cut to the new month's length: 31 January plus one month gives 3 March in a
	// common year.
	CorrectDate();
}

void
LibDate::AddDays(const int& days)
{
	int64 day = int64(fDay) + days;
	if (day > INT32_MAX || day < INT32_MIN) {
		// Too far for the field: move by day number instead.
		MoveDayNumber(days);
		return;
	}
	fDay = int32(day);
	// CorrectDate walks one month at a time, so the cost grows with the distance; the operators
	// convert directly.
	CorrectDate();
}

LibDate&
LibDate::operator++()
{
	MoveDayNumber(1);
	return *this;
}

LibDate&
LibDate::operator--()
{
	MoveDayNumber(-1);
	return *this;
}

LibDate&
LibDate::operator+=(const int32& days)
{
	MoveDayNumber(days);
	return *this;
}

LibDate&
LibDate::operator-=(const int32& days)
{
	// Negated in 64 bits, because the opposite of INT32_MIN does not fit in 32.
	MoveDayNumber(-int64(days));
	return *this;
}

LibDate
LibDate::operator+(const int32& days) const
{
	LibDate result(*this);
	result += days;
	return result;
}

LibDate
LibDate::operator-(const int32& days) const
{
	LibDate result(*this);
	result -= days;
	return result;
}

int32
LibDate::operator-(const LibDate& other) const
{
	return fDayNumber - other.fDayNumber;
}

int32
LibDate::DaysSince(const LibDate& other) const
{
	return fDayNumber - other.fDayNumber;
}

bool
LibDate::IsValidDate() const
{
	return fMonth >= 1 && fMonth <= 12 && fDay >= 1 && fDay <= MonthLength(fMonth, fYear);
}

bool
LibDate::LeapYear(const int32& year)
{
	// 1500 is a leap year here, while 1700 below is not.
	if (year <= 1581)
		return year % 4 == 0;
	return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int32
LibDate::MonthLength(const int32& month, const int32& year)
{
	switch (month) {
		case 4:
		case 6:
		case 9:
		case 11:
			return 30;
		case 2:
			return LeapYear(year) ? 29 : 28;
		default:
			return 31;
	}
}

bool
LibDate::IsLeapYear(unsigned int year) const
{
	return LeapYear(year == 0 ? fYear : int32(year));
}

int32
LibDate::DaysInYear(unsigned int year) const
{
	return IsLeapYear(year) ? 366 : 365;
}

int32
LibDate::DaysInMonth() const
{
	return MonthLength(fMonth, fYear);
}

int32
LibDate::DaysInMonth(const unsigned int& month, const unsigned int& year) const
{
	return MonthLength(int32(month), int32(year));
}

int32
LibDate::GetDayOfYear() const
{
	// For 1 March 2000 this adds 1 + 31 + 29 = 61.
	int32 days = fDay;
	for (int32 month = 1; month < fMonth && month <= 12; month++)
		days += MonthLength(month, fYear);
	return days;
}

LibWeekDay
LibDate::DayOfWeek(const unsigned int& day) const
{
	int32 d = day == 0 ? fDay : int32(day);
	// The year is counted from March, so January and February become months 11 and 12 of the year
	// before and the leap day falls at its end.
	int32 year = fMonth <= 2 ? fYear - 1 : fYear;
	int32 month = fMonth >= 3 ? fMonth - 2 : fMonth + 10;
	int32 century = year / 100;
	int32 y = year - 100 * century;
	// For 1 January 2000 the year is 1999 and the month 11: 1 + 28 + 99 + 24 + 4 - 38 = 118, and
	// 118 % 7 = 6, Saturday.
	int32 w = (d + (26 * month - 2) / 10 + y + y / 4 + century / 4 - 2 * century) % 7;
	// The century term can pull the sum below zero: 1 March 1900 gives -31, remainder -3,
	// corrected to 4, Thursday.
	if (w < 0)
		w += 7;
	return LibWeekDay(w);
}

LibWeekDay
LibDate::DayOfWeek(const char* name) const
{
	if (name == NULL)
		return LIB_SUNDAY;
	auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
	char first = upper(name[0]);
	// The second character is read only when the first is not the terminator.
	char second = first != '\0' ? upper(name[1]) : '\0';
	switch (first) {
		case 'F':
			return LIB_FRIDAY;
		case 'M':
			return LIB_MONDAY;
		case 'S':
			// A lone "S" gives Saturday, and a lone "T" below gives Thursday.
			return second == 'U' ? LIB_SUNDAY : LIB_SATURDAY;
		case 'T':
			return second == 'U' ? LIB_TUESDAY : LIB_THURSDAY;
		case 'W':
			return LIB_WEDNESDAY;
		default:
			return LIB_SUNDAY;
	}
}

bool
LibDate::IsWeekEnd(unsigned int day) const
{
	LibWeekDay weekDay = DayOfWeek(day);
	return weekDay == LIB_SATURDAY || weekDay == LIB_SUNDAY;
}

void
LibDate::SetToNext(const LibWeekDay& day)
{
	// From Wednesday to Monday: (1 - 3 + 7) % 7 = 5 days. A result of 0 means the same weekday and
	// is turned into a full week.
	int32 delta = (int32(day) - int32(DayOfWeek()) + 7) % 7;
	*this += delta == 0 ? 7 : delta;
}

void
LibDate::SetToPrev(const LibWeekDay& day)
{
	int32 delta = (int32(DayOfWeek()) - int32(day) + 7) % 7;
	*this -= delta == 0 ? 7 : delta;
}

status_t
LibDate::Archive(BMessage& archive) const
{
	// The day number alone is enough, since Restore rebuilds the other fields from it.
	return archive.AddInt32("date", fDayNumber);
}

status_t
LibDate::Restore(const BMessage& archive)
{
	int32 dayNumber;
	status_t status = archive.FindInt32("date", 0, &dayNumber);
	if (status != B_OK)
		return status;
	SetDate(dayNumber);
	return B_OK;
}

void
LibDate::PrintToStream() const
{
	fprintf(
	    stderr, "LibDate: %d/%d/%d (%ld)\n", int(fMonth), int(fDay), int(fYear), long(fDayNumber));
}

void
LibDate::MoveDayNumber(const int64& days)
{
	// Day numbers stay within what the field holds.
	int64 dayNumber = int64(fDayNumber) + days;
	if (dayNumber > INT32_MAX)
		dayNumber = INT32_MAX;
	if (dayNumber < INT32_MIN)
		dayNumber = INT32_MIN;
	fDayNumber = int32(dayNumber);
	JulianToDate();
}

void
LibDate::CorrectDate()
{
	// The month is brought into range first, because MonthLength in the loops below needs a real
	// month.
	if (fMonth < 1 || fMonth > 12) {
		int64 yearDelta = FloorDiv(int64(fMonth) - 1, 12);
		fMonth = int32(fMonth - yearDelta * 12);
		fYear = StepYear(fYear, int32(yearDelta));
	}
	while (fDay > MonthLength(fMonth, fYear)) {
		fDay -= MonthLength(fMonth, fYear);
		if (++fMonth > 12) {
			fMonth = 1;
			fYear = StepYear(fYear, 1);
		}
	}
	// Day 0 is the last day of the month before: 0 March 2001 becomes 28 February.
	while (fDay <= 0) {
		if (--fMonth < 1) {
			fMonth = 12;
			fYear = StepYear(fYear, -1);
		}
		fDay += MonthLength(fMonth, fYear);
	}
	DateToJulian();
}

void
LibDate::DateToJulian()
{
	// Year 0 does not exist: the day number stays as it was.
	if (fYear == 0)
		return;
	// Closes the gap at the missing year, so that -1 counts as 0 and the formula sees consecutive
	// years.
	int64 y = fYear < 0 ? fYear + 1 : fYear;
	int64 m = fMonth;
	// January and February count as months 13 and 14 of the previous year, which puts the leap day
	// last.
	if (m <= 2) {
		y--;
		m += 12;
	}
	int64 g = 0;
	// The yyyymmdd value is built in floating point, as a large year times 10000 would overflow
	// int32.
	if (10000.0 * fYear + 100.0 * fMonth + fDay >= kGregorianStart) {
		int64 a = y / 100;
		g = 2 - a + a / 4;
	}
	// For 1 January 2000, y is 1999, m is 13 and g is -13: 730134 + 428 + 1 + 1720994 - 13 =
	// 2451544.
	int64 dayNumber
	    = int64(365.25 * double(y)) + int64(30.6001 * double(m + 1)) + fDay + 1720994 + g;
	fDayNumber = int32(dayNumber);
}

void
LibDate::JulianToDate()
{
	// The stored number is one less than the Julian Day Number that the formula expects.
	double z = double(fDayNumber) + 1;
	double a = z;
	// z is already one higher than the stored number, so the strict comparison first holds for 15
	// October 1582 itself.
	if (z > kFirstGregorianDay) {
		double alpha = double(int64((z - 1867216.25) / 36524.25));
		a = z + 1 + alpha - double(int64(alpha / 4));
	}
	// The smaller offset moves earlier dates back by 366 days, so the day before 1 January of year
	// 1 comes out as 31 December of year -1.
	double b = a > kDayNumberYear1 ? a + 1524 : a + 1158;
	// For day number 2451544, a is 2451558 and b is 2453082; then c = 6715, d = 2452653 and e =
	// 14, which gives day 1, month 1, year 2000.
	double c = double(int64((b - 122.1) / 365.25));
	double d = double(int64(365.25 * c));
	double e = double(int64((b - d) / 30.6001));
	fDay = int32(b - d - double(int64(30.6001 * e)));
	fMonth = int32(e < 13.5 ? e - 1 : e - 13);
	fYear = int32(fMonth > 2 ? c - 4716 : c - 4715);
}
