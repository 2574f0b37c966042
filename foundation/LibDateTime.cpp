/*
 * Combines a calendar date and a time of day so that changing the time moves the date with it. The
 * three adding operations widen their argument to 64-bit seconds and meet in AddWideSeconds, which
 * splits the sum into whole days and a remainder. Setting from a stamp or from free text goes
 * through one broken-down tm that feeds both base parts. SetIso8601 and Restore check everything
 * before they store anything, so a failure leaves the old value.
 */
#include "LibDateTime.h"

#include <cstdio>
#include <cstring>

#include <Message.h>

#include "LibDateParser.h"
#include "LibString.h"

namespace {

// Rounds towards negative infinity, where C++ division rounds towards zero. For -1 second, -1 /
// 86400 is 0 with remainder -1, so the quotient drops to -1 and the caller is left with 86399
// seconds, or 23:59:59 of the day before.
int64
FloorDiv(int64 value, int64 divisor)
{
	int64 quotient = value / divisor;
	if ((value % divisor) != 0 && ((value < 0) != (divisor < 0)))
		quotient--;
	return quotient;
}

// Reads count digits at position; false when one of them is not a digit.
bool
ReadField(const char* text, int position, int count, int32& value)
{
	value = 0;
	for (int i = 0; i < count; i++) {
		char c = text[position + i];
		if (c < '0' || c > '9')
			return false;
		value = value * 10 + (c - '0');
	}
	return true;
}

// Positions in "D20010203T040506Z".
const int32 kIsoMinLength = 15;
const int32 kIsoZoneLength = 17;
const int32 kIsoZonePosition = 16;

} // namespace

LibDateTime::LibDateTime(
    const unsigned int& day, const unsigned int& month, const unsigned int& year) :
    LibDate(day, month, year),
    LibTime(0, 0, 0)
{
}

LibDateTime::LibDateTime(const bool& local) :
    LibDate(false, local),
    LibTime(false, local)
{
	// One clock reading replaces both parts, so date and time belong to the same moment even
	// around midnight.
	LibDateTime::SetNow(local);
}

LibDateTime::LibDateTime(const LibDateTime& other) :
    LibDate(other),
    LibTime(other)
{
}

LibDateTime::~LibDateTime() { }

void
LibDateTime::SetDateTime(const time_t& stamp, const bool& local)
{
	tm broken;
	// A stamp whose year does not fit a tm gives NULL, and the old value stays.
	if ((local ? localtime_r(&stamp, &broken) : gmtime_r(&stamp, &broken)) == NULL)
		return;
	LibDate::SetDate(&broken);
	LibTime::SetTime(&broken);
}

void
LibDateTime::SetNow(const bool& local)
{
	SetDateTime(time(NULL), local);
}

bool
LibDateTime::Set(const LibString& text)
{
	tm broken;
	if (!LibDateParser::Parse(text, time(NULL), broken)) {
		fprintf(stderr, "Error with date time value\n");
		return false;
	}
	LibDate::SetDate(&broken);
	LibTime::SetTime(&broken);
	return true;
}

void
LibDateTime::AddWideSeconds(const int64& seconds)
{
	// 23:59:50 plus 20 seconds is 86410, which gives 1 day and 10 seconds.
	int64 total = int64(NumberOfSeconds()) + seconds;
	int64 days = FloorDiv(total, kSecondsPerDay);
	LibTime::SetTime(0, 0, int32(total - days * kSecondsPerDay));
	if (days != 0) {
		// A time moves a date by at most a few thousand years; AddDays takes an int.
		AddDays(int(days));
	}
}

void
LibDateTime::AddSeconds(const int32& seconds)
{
	AddWideSeconds(seconds);
}

void
LibDateTime::AddMinutes(const int32& minutes)
{
	// Widened before multiplying: from 35791395 minutes on, the product no longer fits 32 bits.
	AddWideSeconds(int64(minutes) * 60);
}

void
LibDateTime::AddHours(const int32& hours)
{
	AddWideSeconds(int64(hours) * 3600);
}

LibDateTime&
LibDateTime::operator=(const LibDate& date)
{
	LibDate::operator=(date);
	return *this;
}

LibDateTime&
LibDateTime::operator=(const LibTime& time)
{
	LibTime::operator=(time);
	return *this;
}

LibDateTime&
LibDateTime::operator=(const LibDateTime& other)
{
	LibDate::operator=(other);
	LibTime::operator=(other);
	return *this;
}

LibTime
LibDateTime::operator-(const LibDateTime& other) const
{
	// The result is the remainder within a day and is not negative: 01:00 minus 03:00 on one day
	// is -7200 seconds, floored to -1 day and 79200 seconds, so 22:00.
	int64 seconds = int64(fDayNumber - other.fDayNumber) * kSecondsPerDay + NumberOfSeconds()
	    - other.NumberOfSeconds();
	int64 days = FloorDiv(seconds, kSecondsPerDay);
	return LibTime(0, 0, int32(seconds - days * kSecondsPerDay));
}

int
LibDateTime::Compare(const LibDateTime& other) const
{
	if (fDayNumber != other.fDayNumber)
		return fDayNumber < other.fDayNumber ? -1 : 1;
	return LibTime::Compare(other);
}

void
LibDateTime::GetIso8601(LibString& text, const short& offsetHours) const
{
	// The offset moves the whole moment, so that a time that crosses
	// midnight is written with its own date.
	LibDateTime moment(*this);
	if (offsetHours != 0)
		moment.AddHours(offsetHours);
	text.Formatted("D%d%2.2d%2.2dT%2.2ld%2.2ld%2.2ld%s", int(moment.fYear), int(moment.fMonth),
	    int(moment.fDay), long(moment.fHours), long(moment.fMinutes), long(moment.fSeconds),
	    offsetHours != 0 ? "Z" : "");
}

bool
LibDateTime::SetIso8601(const LibString& text, const short& offsetHours)
{
	const char* chars = text;
	int32 length = int32(strlen(chars));
	if (length < kIsoMinLength)
		return false;
	int32 year, month, day, hours, minutes, seconds;
	// The seconds may have a single digit, when the text ends at 15 characters or position 15
	// holds no digit.
	int secondDigits = (length >= 16 && chars[15] >= '0' && chars[15] <= '9') ? 2 : 1;
	if (!ReadField(chars, 1, 4, year) || !ReadField(chars, 5, 2, month)
	    || !ReadField(chars, 7, 2, day) || !ReadField(chars, 10, 2, hours)
	    || !ReadField(chars, 12, 2, minutes) || !ReadField(chars, 14, secondDigits, seconds))
		return false;
	// The month is tested before MonthLength is asked, so that call gets only 1 to 12.
	if (year == 0 || month < 1 || month > 12 || day < 1 || day > MonthLength(month, year)
	    || hours > 23 || minutes > 59 || seconds > 59)
		return false;

	// All fields at once: setting them one by one would correct an
	// intermediate date such as 31 February.
	LibDate::SetDate(uint32(day), uint32(month), uint32(year));
	LibTime::SetTime(hours, minutes, seconds);
	// The offset is added here just as in GetIso8601, so text written with offset 2 returns to its
	// original moment when read with -2.
	if (length == kIsoZoneLength && chars[kIsoZonePosition] == 'Z')
		AddHours(offsetHours);
	return true;
}

status_t
LibDateTime::Archive(BMessage& archive) const
{
	// Stops at the first failure, so the message may then hold date fields without the time
	// fields.
	status_t status = LibDate::Archive(archive);
	if (status == B_OK)
		status = LibTime::Archive(archive);
	return status;
}

status_t
LibDateTime::Restore(const BMessage& archive)
{
	// Both parts are read first, so that a message missing a field changes nothing.
	LibDateTime restored(*this);
	status_t status = restored.LibDate::Restore(archive);
	if (status == B_OK)
		status = restored.LibTime::Restore(archive);
	if (status != B_OK)
		return status;
	*this = restored;
	return B_OK;
}

void
LibDateTime::PrintToStream() const
{
	LibDate::PrintToStream();
	LibTime::PrintToStream();
}
