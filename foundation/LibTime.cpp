/*
 * Keeps a time of day as hours, minutes and seconds and converts it from and to text, tm, time
 * stamps and message fields. The setters and the Add functions store raw values and then rely on
 * CorrectTime(), which carries overflow upwards and wraps at midnight. The fields therefore rest
 * within 0..23, 0..59 and 0..59, which Compare() and NumberOfSeconds() build on. Whole days are
 * dropped, so a result past midnight looks like any other time. Text that cannot be parsed leaves
 * the time unchanged.
 */
#include "LibTime.h"

#include <cstdio>
#include <cstring>

#include <Message.h>

namespace {

// Texts longer than this are not times.
const size_t kMaxUnformattedTime = 9;

// Division rounding down, where C++ rounds towards zero: -1 by 60 gives -1 here, so one second
// below zero borrows a whole minute and leaves 59.
int64
FloorDiv(int64 value, int64 divisor)
{
	int64 quotient = value / divisor;
	if ((value % divisor) != 0 && ((value < 0) != (divisor < 0)))
		quotient--;
	return quotient;
}

bool
IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

} // namespace

LibTime::LibTime(const int32& hours, const int32& minutes, const int32& seconds) :
    fHours(0),
    fMinutes(0),
    fSeconds(0)
{
	SetTime(hours, minutes, seconds);
}

LibTime::LibTime() :
    fHours(0),
    fMinutes(0),
    fSeconds(0)
{
}

LibTime::LibTime(const bool& now, const bool& local) :
    fHours(0),
    fMinutes(0),
    fSeconds(0)
{
	if (now) {
		// Not the virtual SetNow: a derived part is not built yet.
		LibTime::SetTime(time(NULL), local);
	}
}

LibTime::LibTime(const LibTime& other) :
    fHours(other.fHours),
    fMinutes(other.fMinutes),
    fSeconds(other.fSeconds)
{
}

LibTime::~LibTime() { }

LibTime&
LibTime::operator=(const LibTime& other)
{
	fHours = other.fHours;
	fMinutes = other.fMinutes;
	fSeconds = other.fSeconds;
	return *this;
}

void
LibTime::SetTime(const int32& hours, const int32& minutes, const int32& seconds)
{
	fHours = hours;
	fMinutes = minutes;
	fSeconds = seconds;
	CorrectTime();
}

// 25 hours become 1. In the same way SetMinutes(75) gives 15 minutes and moves the hour on by one.
void
LibTime::SetHours(const int32& hours)
{
	fHours = hours;
	CorrectTime();
}

void
LibTime::SetMinutes(const int32& minutes)
{
	fMinutes = minutes;
	CorrectTime();
}

void
LibTime::SetSeconds(const int32& seconds)
{
	fSeconds = seconds;
	CorrectTime();
}

void
LibTime::SetTime(const tm* time)
{
	if (time == NULL)
		return;
	SetTime(time->tm_hour, time->tm_min, time->tm_sec);
}

void
LibTime::GetTime(tm& time) const
{
	time.tm_hour = fHours;
	time.tm_min = fMinutes;
	time.tm_sec = fSeconds;
}

bool
LibTime::SetTime(const char* text)
{
	// "HH:MM:SS": digits at 0-1, 3-4 and 6-7.
	if (text == NULL || strlen(text) < 8)
		return false;
	static const int kPositions[3] = { 0, 3, 6 };
	int32 values[3];
	for (int i = 0; i < 3; i++) {
		// The separators at 2 and 5 and anything after the eighth character are not looked at.
		// Values are not range-checked either: "25:61:00" carries over to 02:01:00.
		const char* field = text + kPositions[i];
		if (!IsDigit(field[0]) || !IsDigit(field[1]))
			return false;
		values[i] = (field[0] - '0') * 10 + (field[1] - '0');
	}
	SetTime(values[0], values[1], values[2]);
	return true;
}

void
LibTime::SetTime(const float& hours)
{
	// 13.75 gives 13 hours and 45 minutes. Each part is cut towards zero and keeps the sign, so
	// -1.5 becomes -1 hour and -30 minutes, which wraps to 22:30:00.
	int32 whole = int32(hours);
	float minutes = (hours - float(whole)) * 60.0f;
	int32 wholeMinutes = int32(minutes);
	int32 seconds = int32((minutes - float(wholeMinutes)) * 60.0f);
	SetTime(whole, wholeMinutes, seconds);
}

void
LibTime::SetTime(const time_t& stamp, const bool& local)
{
	tm broken;
	if (localtime_r(&stamp, &broken) == NULL)
		return;
	SetTime(broken.tm_hour, broken.tm_min, broken.tm_sec);
	// UTC is reached by taking the zone's offset off the local time: 01:30 at an offset of 7200
	// seconds becomes 23:30.
	if (!local)
		AddSeconds(int32(-broken.tm_gmtoff));
}

bool
LibTime::SetUnformattedTime(const char* text)
{
	if (text == NULL || strlen(text) > kMaxUnformattedTime)
		return false;
	char buffer[kMaxUnformattedTime + 2];
	// The added colon closes the last field, so the loop stores values in one place. Nine
	// characters, the colon and the terminator fill the buffer exactly.
	snprintf(buffer, sizeof(buffer), "%s:", text);

	// Fields: hours, minutes; anything after them is ignored.
	int32 values[2] = { 0, 0 };
	int field = 0;
	int digits = 0;
	int32 value = 0;
	for (const char* c = buffer; *c != '\0' && field < 2; c++) {
		// Any character that is not a digit ends a field. "9:5" gives 09:05 and "12" gives 12:00,
		// while "1230" fails at its third digit.
		if (IsDigit(*c)) {
			if (++digits > 2)
				return false;
			value = value * 10 + (*c - '0');
			continue;
		}
		// An empty field is refused, which also covers an empty text and "7:".
		if (digits == 0)
			return false;
		values[field++] = value;
		digits = 0;
		value = 0;
	}
	SetTime(values[0], values[1], 0);
	return true;
}

status_t
LibTime::Archive(BMessage& archive) const
{
	status_t status = archive.AddInt32("hours", fHours);
	if (status == B_OK)
		status = archive.AddInt32("minutes", fMinutes);
	if (status == B_OK)
		status = archive.AddInt32("seconds", fSeconds);
	return status;
}

status_t
LibTime::Restore(const BMessage& archive)
{
	// Read into locals first, so that an archive lacking a field does not leave a half-restored
	// time.
	int32 hours, minutes, seconds;
	status_t status = archive.FindInt32("hours", 0, &hours);
	if (status == B_OK)
		status = archive.FindInt32("minutes", 0, &minutes);
	if (status == B_OK)
		status = archive.FindInt32("seconds", 0, &seconds);
	if (status != B_OK)
		return status;
	LibTime::SetTime(hours, minutes, seconds);
	return B_OK;
}

void
LibTime::SetNow(const bool& local)
{
	SetTime(time(NULL), local);
}

void
LibTime::AddHours(const int32& hours)
{
	// The sum is made in 64 bits so that it cannot overflow. The remainder may be negative, which
	// CorrectTime() puts right.
	fHours = int32((int64(fHours) + hours) % 24);
	CorrectTime();
}

void
LibTime::AddMinutes(const int32& minutes)
{
	// Whole days can go before the carry, as they do not alter the time of day. Taking 30 minutes
	// from 00:10 leaves -20, which becomes 23:40.
	fMinutes = int32((int64(fMinutes) + minutes) % (24 * 60));
	CorrectTime();
}

void
LibTime::AddSeconds(const int32& seconds)
{
	fSeconds = int32((int64(fSeconds) + seconds) % kSecondsPerDay);
	CorrectTime();
}

int32
LibTime::GetSeconds() const
{
	return fSeconds;
}

int32
LibTime::NumberOfSeconds() const
{
	// Between 0 and 86399, given corrected fields.
	return fHours * 3600 + fMinutes * 60 + fSeconds;
}

double
LibTime::NumberOfMinutes() const
{
	return NumberOfSeconds() / 60.0;
}

double
LibTime::TimeZone(const int& unit)
{
	time_t now = time(NULL);
	tm broken;
	if (localtime_r(&now, &broken) == NULL)
		return 0;
	// The offset in force now, daylight saving included, and positive east of Greenwich. A unit
	// that is neither minutes nor hours gives seconds.
	double offset = double(broken.tm_gmtoff);
	if (unit == kZoneMinutes)
		return offset / 60.0;
	if (unit == kZoneHours)
		return offset / 3600.0;
	return offset;
}

LibTime
LibTime::operator-(const LibTime& other) const
{
	// A negative difference wraps into the day before: 01:00 minus 02:30 is -5400 seconds, which
	// gives 22:30:00.
	return LibTime(0, 0, NumberOfSeconds() - other.NumberOfSeconds());
}

void
LibTime::PrintToStream() const
{
	fprintf(stderr, "Time: %2.2ld:%2.2ld:%2.2ld\n", long(fHours), long(fMinutes), long(fSeconds));
}

// Returns the days carried out, negative when the time went below midnight: 00:00 with -1 seconds
// becomes 23:59:59 and returns -1. The carries are held in 64 bits, since fields near the int32
// limits would overflow when added to.
int32
LibTime::CorrectTime()
{
	int64 carry = FloorDiv(fSeconds, 60);
	fSeconds = int32(fSeconds - carry * 60);
	int64 minutes = int64(fMinutes) + carry;
	carry = FloorDiv(minutes, 60);
	fMinutes = int32(minutes - carry * 60);
	int64 hours = int64(fHours) + carry;
	int64 days = FloorDiv(hours, 24);
	fHours = int32(hours - days * 24);
	return int32(days);
}

int
LibTime::Compare(const LibTime& other) const
{
	// The largest unit decides first, which gives the order of the times because the fields are
	// kept in range.
	if (fHours != other.fHours)
		return fHours < other.fHours ? -1 : 1;
	if (fMinutes != other.fMinutes)
		return fMinutes < other.fMinutes ? -1 : 1;
	if (fSeconds != other.fSeconds)
		return fSeconds < other.fSeconds ? -1 : 1;
	return 0;
}
