/*
 * Turns short English date and time text into a tm or a time_t, filling gaps from the local date
 * of a given moment. Parse cuts the text at blanks and commas, and ReadToken sorts each piece into
 * a Reading through ReadWord or ReadNumericToken. Plain numbers wait there until the whole text is
 * read, when ResolveNumbers gives them a meaning. Parse then checks the ranges, lets LibDate work
 * out the day and fills the result. Each refusal returns false before the result is written, so
 * the caller's value survives a failure.
 */
#include "LibDateParser.h"

#include <cstring>
#include <string>
#include <vector>

#include "LibDate.h"

namespace {

const char* const kMonths[12] = { "january", "february", "march", "april", "may", "june", "july",
	"august", "september", "october", "november", "december" };
const char* const kWeekDays[7]
    = { "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday" };

// Shortest abbreviation of a month or weekday name.
const size_t kMinAbbreviation = 3;

enum Meridiem { kNoMeridiem, kAM, kPM };
enum Relative { kNoRelative, kToday, kYesterday, kTomorrow, kNow };

struct Number {
	int32 value;
	// Kept beside the value because "3" and "03" are equal as numbers, but only the second can be
	// a year.
	int digits;
	// Set by a suffix as in "5th"; such a number is not accepted as an hour or a year.
	bool ordinal;
};

// Everything read from the text, before it is checked and combined.
struct Reading {
	// SetNumericDate sets hasMonth and hasDay along with this, so hasMonth alone tells whether a
	// date was given.
	bool hasDate = false; // numeric date
	int32 year = 0;
	bool hasYear = false;
	int32 month = 0;
	bool hasMonth = false;
	int32 day = 0;
	bool hasDay = false;
	// Plain numbers count as day and year only beside a month name.
	bool monthByName = false;

	bool hasTime = false;
	int32 hours = 0;
	int32 minutes = 0;
	int32 seconds = 0;
	Meridiem meridiem = kNoMeridiem;
	// A bare number followed by am/pm is an hour; see ReadToken.
	bool timeWantsMeridiem = false;

	// 0 is Sunday, matching LibWeekDay; -1 means that no weekday was named.
	int32 weekDay = -1;
	Relative relative = kNoRelative;
	// In text order. They are held back because a later word can decide what they are, as in "5
	// Jan".
	std::vector<Number> numbers;
};

bool
IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool
IsAlpha(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The index of the name that word is, or abbreviates, in the table; -1.
int
FindName(const std::string& word, const char* const* names, int count)
{
	// Three letters are enough to tell all the names in either table apart.
	if (word.size() < kMinAbbreviation)
		return -1;
	for (int i = 0; i < count; i++) {
		size_t length = strlen(names[i]);
		// The word has to be lower case already, as ReadToken makes it. "sept" matches
		// "september", but "septem1" never gets here.
		if (word.size() <= length && word.compare(0, word.size(), names[i], word.size()) == 0)
			return i;
	}
	return -1;
}

// Reads a run of digits of 1 to maxDigits digits; false otherwise.
bool
ReadDigits(const std::string& text, size_t& position, int maxDigits, int32& value, int& digits)
{
	value = 0;
	digits = 0;
	while (position < text.size() && IsDigit(text[position])) {
		// The limit also keeps the value small: with four digits it cannot pass 9999.
		if (++digits > maxDigits)
			return false;
		value = value * 10 + (text[position] - '0');
		position++;
	}
	return digits > 0;
}

// Splits at the separator into digit fields; false for an empty or overlong field.
bool
SplitFields(const std::string& core, char separator, std::vector<Number>& fields)
{
	size_t position = 0;
	while (true) {
		Number field = { 0, 0, false };
		// A trailing separator fails here: after "5/" no digits are left to read.
		if (!ReadDigits(core, position, 4, field.value, field.digits))
			return false;
		fields.push_back(field);
		if (position == core.size())
			return true;
		// Mixed separators are refused: "1/2-3" is split at the slash and stops at the dash.
		if (core[position] != separator)
			return false;
		position++;
	}
}

// A two-digit year: 00-50 lie in the 2000s, 51-99 in the 1900s.
int32
FullYear(const Number& year)
{
	if (year.digits == 4)
		return year.value;
	if (year.digits == 2)
		return year.value <= 50 ? 2000 + year.value : 1900 + year.value;
	// One or three digits do not make a year; the caller must test for this value or check the
	// digit count first.
	return -1;
}

bool
SetMeridiem(Reading& reading, Meridiem meridiem)
{
	// A second am or pm is refused, even when it repeats the first.
	if (reading.meridiem != kNoMeridiem)
		return false;
	reading.meridiem = meridiem;
	return true;
}

bool
SetNumericDate(Reading& reading, int32 year, bool hasYear, int32 month, int32 day)
{
	// Checking hasMonth also refuses a numeric date after a month name; ReadWord covers the
	// opposite order.
	if (reading.hasDate || reading.hasMonth)
		return false;
	reading.hasDate = true;
	reading.hasMonth = reading.hasDay = true;
	reading.month = month;
	reading.day = day;
	reading.hasYear = hasYear;
	reading.year = year;
	return true;
}

bool
ReadNumericToken(Reading& reading, const std::string& core, Meridiem suffixMeridiem, bool ordinal)
{
	std::vector<Number> fields;
	if (core.find(':') != std::string::npos) {
		if (ordinal || reading.hasTime || !SplitFields(core, ':', fields))
			return false;
		// Minutes and seconds need two digits, so "3:5" fails while "3:05" passes. Ranges are
		// checked later in Parse, once am or pm is known.
		if (fields.size() < 2 || fields.size() > 3 || fields[0].digits > 2 || fields[1].digits != 2
		    || (fields.size() == 3 && fields[2].digits != 2))
			return false;
		reading.hasTime = true;
		reading.hours = fields[0].value;
		reading.minutes = fields[1].value;
		reading.seconds = fields.size() == 3 ? fields[2].value : 0;
		return suffixMeridiem == kNoMeridiem || SetMeridiem(reading, suffixMeridiem);
	}
	if (suffixMeridiem != kNoMeridiem) {
		// "11am": an hour alone.
		if (ordinal || reading.hasTime || core.find_first_not_of("0123456789") != std::string::npos
		    || core.size() > 2)
			return false;
		reading.hasTime = true;
		// The checks above leave one or two digits, so the conversion cannot fail or overflow.
		reading.hours = std::stoi(core);
		return SetMeridiem(reading, suffixMeridiem);
	}
	char separator = '\0';
	if (core.find('/') != std::string::npos)
		separator = '/';
	else if (core.find('-') != std::string::npos)
		separator = '-';
	if (separator != '\0') {
		if (ordinal || !SplitFields(core, separator, fields) || fields.size() < 2
		    || fields.size() > 3)
			return false;
		// Only a dash allows the year in front: "2001-3-4" is 4 March 2001, while "2001/3/4" fails
		// the digit check below.
		if (separator == '-' && fields[0].digits == 4) {
			// Year first: YYYY-MM-DD.
			if (fields.size() != 3 || fields[1].digits > 2 || fields[2].digits > 2)
				return false;
			return SetNumericDate(reading, fields[0].value, true, fields[1].value, fields[2].value);
		}
		if (fields[0].digits > 2 || fields[1].digits > 2)
			return false;
		int32 year = 0;
		// Without a third field hasYear stays false, and Parse supplies the current year.
		if (fields.size() == 3) {
			year = FullYear(fields[2]);
			if (year < 0)
				return false;
		}
		return SetNumericDate(reading, year, fields.size() == 3, fields[0].value, fields[1].value);
	}
	// A plain number; what it is depends on the rest of the text.
	size_t position = 0;
	Number number = { 0, 0, ordinal };
	if (!ReadDigits(core, position, 4, number.value, number.digits) || position != core.size())
		return false;
	reading.numbers.push_back(number);
	return true;
}

bool
ReadWord(Reading& reading, const std::string& word)
{
	// Periods are already gone, so "p.m." arrives here as "pm".
	if (word == "am" || word == "pm")
		return SetMeridiem(reading, word == "am" ? kAM : kPM);

	Relative relative = kNoRelative;
	if (word == "today")
		relative = kToday;
	else if (word == "yesterday")
		relative = kYesterday;
	else if (word == "tomorrow")
		relative = kTomorrow;
	else if (word == "now")
		relative = kNow;
	if (relative != kNoRelative) {
		// Two relative words contradict or repeat each other, so the text is refused.
		if (reading.relative != kNoRelative)
			return false;
		reading.relative = relative;
		return true;
	}

	int month = FindName(word, kMonths, 12);
	if (month >= 0) {
		if (reading.hasMonth)
			return false;
		reading.hasMonth = true;
		reading.monthByName = true;
		reading.month = month + 1;
		return true;
	}
	int weekDay = FindName(word, kWeekDays, 7);
	if (weekDay >= 0) {
		if (reading.weekDay >= 0)
			return false;
		reading.weekDay = weekDay;
		return true;
	}
	return false;
}

bool
ReadToken(Reading& reading, const std::string& token)
{
	// Reading token[0] relies on Parse passing only tokens that are not empty.
	if (IsAlpha(token[0])) {
		// A word, possibly with periods ("Jan.", "p.m.").
		std::string word;
		for (char c : token) {
			if (c == '.')
				continue;
			if (!IsAlpha(c))
				return false;
			word += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
		}
		return !word.empty() && ReadWord(reading, word);
	}
	if (!IsDigit(token[0]))
		return false;

	// Digits and separators, then an optional suffix of letters.
	size_t split = token.find_first_not_of("0123456789:/-");
	// When no other character follows, split is npos and the core is the whole token. "11p.m."
	// gives core "11" and suffix "pm".
	std::string core = token.substr(0, split);
	std::string suffix;
	if (split != std::string::npos) {
		for (size_t i = split; i < token.size(); i++) {
			char c = token[i];
			if (c == '.')
				continue;
			if (!IsAlpha(c))
				return false;
			suffix += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
		}
	}
	Meridiem meridiem = kNoMeridiem;
	bool ordinal = false;
	if (suffix == "am")
		meridiem = kAM;
	else if (suffix == "pm")
		meridiem = kPM;
	else if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th")
		ordinal = true;
	else if (!suffix.empty())
		return false;
	return ReadNumericToken(reading, core, meridiem, ordinal);
}

// Gives the plain numbers their meaning: with a month name, a day and a
// year; before "am"/"pm", an hour.
bool
ResolveNumbers(Reading& reading)
{
	if (reading.numbers.empty())
		return true;
	// "Jan 5 3 pm": the last number before a lone am/pm is the hour.
	if (reading.meridiem != kNoMeridiem && !reading.hasTime && !reading.numbers.back().ordinal
	    && reading.numbers.back().digits <= 2) {
		// In "Jan 5 3 pm" the 3 becomes the hour and is removed, leaving 5 for the day.
		reading.hasTime = true;
		reading.hours = reading.numbers.back().value;
		reading.numbers.pop_back();
		if (reading.numbers.empty())
			return true;
	}
	// A plain number without a month name has no meaning, so "5" alone is refused.
	if (!reading.monthByName || reading.hasDate)
		return false;
	for (const Number& number : reading.numbers) {
		// The first short number is the day and the next one the year: "Jan 5 03" is 5 January
		// 2003, and "2001 Jan 5" works too. "Jan 03" is therefore the third, not a year.
		if (number.digits <= 2 && !reading.hasDay) {
			reading.hasDay = true;
			reading.day = number.value;
		} else if (!number.ordinal && !reading.hasYear
		    && (number.digits == 4 || number.digits == 2)) {
			reading.hasYear = true;
			reading.year = FullYear(number);
		} else {
			// Reached by numbers that fit neither place, such as a third number or a three-digit
			// one.
			return false;
		}
	}
	return true;
}

} // namespace

bool
LibDateParser::Parse(const char* text, const time_t& now, tm& result)
{
	if (text == NULL || strlen(text) > kMaxLength)
		return false;

	Reading reading;
	std::string token;
	bool any = false;
	for (const char* c = text;; c++) {
		// The terminator counts as a separator, so the last token is handled before the loop ends.
		bool separator
		    = *c == '\0' || *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == ',';
		if (!separator) {
			token += *c;
			continue;
		}
		if (!token.empty()) {
			if (!ReadToken(reading, token))
				return false;
			any = true;
			token.clear();
		}
		if (*c == '\0')
			break;
	}
	if (!any || !ResolveNumbers(reading))
		return false;

	// The time of day.
	if (reading.meridiem != kNoMeridiem) {
		// With am or pm the hour must be on the 12-hour clock; "15 pm" is refused, and so is "pm"
		// with no hour.
		if (!reading.hasTime || reading.hours < 1 || reading.hours > 12)
			return false;
		// 12 becomes 0 before the afternoon is added: 12 am is 0, 12 pm is 12 and 3 pm is 15.
		if (reading.hours == 12)
			reading.hours = 0;
		if (reading.meridiem == kPM)
			reading.hours += 12;
	}
	if (reading.hasTime && (reading.hours > 23 || reading.minutes > 59 || reading.seconds > 59))
		return false;

	tm current;
	if (localtime_r(&now, &current) == NULL)
		return false;

	// The date: given, relative to today, or today.
	LibDate date(
	    uint32(current.tm_mday), uint32(current.tm_mon + 1), uint32(current.tm_year + 1900));
	bool explicitDate = reading.hasMonth;
	if (reading.relative != kNoRelative && explicitDate)
		return false;
	// "now" brings its own time of day, so a second one would contradict it.
	if (reading.relative == kNow && reading.hasTime)
		return false;
	if (explicitDate) {
		int32 year = reading.hasYear ? reading.year : current.tm_year + 1900;
		int32 day = reading.hasDay ? reading.day : 1;
		// The day must be checked before SetDate, which would otherwise carry 31 February into
		// March instead of refusing it. Year 0 is refused because LibDate has no such year.
		if (year < 1 || reading.month < 1 || reading.month > 12 || day < 1
		    || day > LibDate::MonthLength(reading.month, year))
			return false;
		date.SetDate(uint32(day), uint32(reading.month), uint32(year));
	} else if (reading.relative == kYesterday) {
		date -= 1;
	} else if (reading.relative == kTomorrow) {
		date += 1;
	}

	if (reading.weekDay >= 0) {
		// Beside a date or a relative word the weekday is only a check and does not move the date.
		if (explicitDate || reading.relative != kNoRelative) {
			if (int32(date.DayOfWeek()) != reading.weekDay)
				return false;
		} else {
			// A weekday alone means its next occurrence, today included: on a Wednesday, "monday"
			// gives (1 - 3 + 7) % 7 = 5 days ahead and "wednesday" gives 0.
			int32 delta = (reading.weekDay - int32(date.DayOfWeek()) + 7) % 7;
			date += delta;
		}
	}

	// Clearing first also makes the time midnight when the text names none.
	memset(&result, 0, sizeof(result));
	result.tm_year = date.GetYear() - 1900;
	result.tm_mon = date.GetMonth() - 1;
	result.tm_mday = date.GetDay();
	result.tm_wday = int(date.DayOfWeek());
	result.tm_yday = date.GetDayOfYear() - 1;
	if (reading.relative == kNow) {
		result.tm_hour = current.tm_hour;
		result.tm_min = current.tm_min;
		result.tm_sec = current.tm_sec;
	} else if (reading.hasTime) {
		result.tm_hour = reading.hours;
		result.tm_min = reading.minutes;
		result.tm_sec = reading.seconds;
	}
	// A negative value leaves it to mktime to find out whether daylight saving time applies.
	result.tm_isdst = -1;
	return true;
}

bool
LibDateParser::Parse(const char* text, const time_t& now, time_t& result)
{
	tm broken;
	if (!Parse(text, now, broken))
		return false;
	time_t stamp = mktime(&broken);
	// mktime reports a time that it cannot represent as -1.
	if (stamp == time_t(-1))
		return false;
	result = stamp;
	return true;
}
