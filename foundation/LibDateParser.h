#pragma once

// LibDateParser: the free-form date and time reader behind LibDateTime::Set
// and LibLocaleDate::GetDate. It reads English text relative to a given
// moment and either gives one exact local date and time or fails; it never
// guesses a date from text it does not understand.
//
// Accepted, words in any case, separated by spaces or commas, in any order:
//  - numeric dates, month first: "M/D", "M/D/Y", "M-D", "M-D-Y" (month and
//    day of one or two digits), and "YYYY-MM-DD" (four-digit year first);
//  - month names, full or abbreviated to at least three letters, with an
//    optional period ("January", "Jan", "Jan.", "Sept"), with a day number
//    (optionally "1st", "2nd", "3rd", "4th" ...) and a year in either order:
//    "January 5, 2001", "5 Jan 2001", "Jan 5" (a day number may end in a
//    period: "3. March"); a month and a year alone mean the first of that
//    month;
//  - weekday names, full or abbreviated to at least three letters ("Mon",
//    "Tues"): alone, the next date with that weekday (today if it is one);
//    beside a date, it must be that date's weekday;
//  - times "H:MM" and "H:MM:SS" (24-hour), and with "am"/"pm" ("a.m.",
//    "p.m."), written apart or joined: "3:30 pm", "3:30pm", "11am", "12 am";
//  - the words "today", "yesterday", "tomorrow" (dates) and "now" (the
//    current date and time).
// Years have four digits, or two: 00-50 are 2000-2050, 51-99 are 1951-1999.
// A missing year is the current one, a missing date today, a missing time
// 00:00:00.
//
// Rejected: empty text, texts longer than kMaxLength bytes, unknown words,
// bare numbers without a month name or "am"/"pm", two dates or two times,
// a date that does not exist (31 April, 29 February 2001), hours, minutes or
// seconds out of range, "am"/"pm" with an hour outside 1-12, a weekday that
// contradicts the date, a relative word together with a date, time zones.

#include <ctime>

#include <SupportDefs.h>

class LibDateParser {
public:
	/// Longest text the parser reads.
	static constexpr size_t kMaxLength = 256;

	/// The local date and time the text names, relative to now. tm_wday and
	/// tm_yday are set and tm_isdst is -1. False for text it does not accept.
	static bool Parse(const char* text, const time_t& now, tm& result);
	/// The same as a time stamp (local time converted by mktime).
	static bool Parse(const char* text, const time_t& now, time_t& result);
};
