/*
 * Runs LibDateParser over tables of texts and checks the date and time each one gives, or that it
 * is refused. FixedNow pins the clock and the zone, so words such as tomorrow and dates without a
 * year have one right answer. Text turns a result into a string the tables can spell out. The last
 * test goes on to time stamps and to foreign text that LibLocaleDate turns into English before
 * parsing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LibDateParser.h"
#include "LibLocaleDate.h"

namespace {

// Wednesday, 16 December 2026, 10:20:30 in a zone that is UTC.
time_t
FixedNow()
{
	// The zone is set for the whole process, and tzset makes the C library take it up. The stamp
	// 981173106 below is right only in UTC.
	setenv("TZ", "UTC0", 1);
	tzset();
	tm now = {};
	now.tm_year = 2026 - 1900;
	now.tm_mon = 11;
	now.tm_mday = 16;
	now.tm_hour = 10;
	now.tm_min = 20;
	now.tm_sec = 30;
	return timegm(&now);
}

std::string
Text(const tm& t)
{
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
	    t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
	return buffer;
}

} // namespace

TEST(LibDateParser, AcceptedForms)
{
	// A date alone gives midnight, and a time alone keeps the day of now. Two-digit years fall in
	// two centuries: 30 is 2030, 75 is 1975. Wed, the weekday of now, stays on the 16th, while
	// tues moves on to the 22nd.
	struct Case {
		const char* text;
		const char* expected;
	} cases[] = {
		{ "12/25/2001", "2001-12-25 00:00:00" },
		{ "12/25", "2026-12-25 00:00:00" },
		{ "1-2-03", "2003-01-02 00:00:00" },
		{ "2001-02-03", "2001-02-03 00:00:00" },
		{ "1/1/30", "2030-01-01 00:00:00" },
		{ "1/1/75", "1975-01-01 00:00:00" },
		{ "1/1/1930", "1930-01-01 00:00:00" },
		{ "2/29/2000", "2000-02-29 00:00:00" },
		{ "February 3, 2001", "2001-02-03 00:00:00" },
		{ "3 Feb 2001", "2001-02-03 00:00:00" },
		{ "Feb. 3 2001", "2001-02-03 00:00:00" },
		{ "5th January 2001", "2001-01-05 00:00:00" },
		{ "Sept 5", "2026-09-05 00:00:00" },
		{ "  MARCH 9  ", "2026-03-09 00:00:00" },
		{ "January 2001", "2001-01-01 00:00:00" },
		{ "Jan 5 01", "2001-01-05 00:00:00" },
		{ "Saturday, February 3, 2001", "2001-02-03 00:00:00" },
		{ "friday", "2026-12-18 00:00:00" },
		{ "Wed", "2026-12-16 00:00:00" },
		{ "tues", "2026-12-22 00:00:00" },
		{ "today", "2026-12-16 00:00:00" },
		{ "Yesterday", "2026-12-15 00:00:00" },
		{ "tomorrow 9:15", "2026-12-17 09:15:00" },
		{ "now", "2026-12-16 10:20:30" },
		{ "3:30 pm", "2026-12-16 15:30:00" },
		{ "3:30pm", "2026-12-16 15:30:00" },
		{ "11am", "2026-12-16 11:00:00" },
		{ "12 am", "2026-12-16 00:00:00" },
		{ "12pm", "2026-12-16 12:00:00" },
		{ "12:00 p.m.", "2026-12-16 12:00:00" },
		{ "7:05", "2026-12-16 07:05:00" },
		{ "2001-02-03 04:05:06", "2001-02-03 04:05:06" },
		{ "12/31/1999 23:59:59", "1999-12-31 23:59:59" },
		{ "Jan 5 3 pm", "2026-01-05 15:00:00" },
		{ "4:05:06 AM 2/3/2001", "2001-02-03 04:05:06" },
	};
	time_t now = FixedNow();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		tm result;
		// A refused text ends the test here, because the checks below read result.
		ASSERT_TRUE(LibDateParser::Parse(c.text, now, result));
		EXPECT_EQ(Text(result), c.expected);
		EXPECT_EQ(result.tm_isdst, -1);
		// The weekday is filled in and agrees with the date.
		tm copy = result;
		copy.tm_isdst = 0;
		// timegm works out tm_wday from the date and ignores the value passed in, so copy gives an
		// independent answer.
		timegm(&copy);
		EXPECT_EQ(result.tm_wday, copy.tm_wday);
	}
}

TEST(LibDateParser, RejectedForms)
{
	// Some are near misses: 3 February 2001 was a Saturday, not a Monday, and Ju fits both June
	// and July.
	const char* rejected[] = {
		"",
		"   ",
		"hello",
		"13/1/2001",
		"2/30/2001",
		"Feb 29 2001",
		"4/31",
		"0/5",
		"Jan 32",
		"25:00",
		"10:60",
		"10:30:61",
		"10:5",
		"13pm",
		"0am",
		"pm",
		"3:30 pm pm",
		"12/25/201",
		"1/2/3/4",
		"12/25 12/26",
		"3:30 4:30",
		"Monday 2/3/2001",
		"today 12/25",
		"now 3pm",
		"5",
		"2001",
		"Ju 5",
		"1.2.2003",
		"12/25/2001 GMT",
		"Feb 3 2001 2002",
		"2001-2-3-4",
		"-5",
		"5:",
		"January February",
		"Tuesday Wednesday",
		"today tomorrow",
	};
	time_t now = FixedNow();
	for (const char* text : rejected) {
		SCOPED_TRACE(text);
		tm result;
		EXPECT_FALSE(LibDateParser::Parse(text, now, result));
	}
	tm result;
	EXPECT_FALSE(LibDateParser::Parse(NULL, now, result));
	// Trailing spaces are accepted in the MARCH 9 case, so it is the length, one over the limit,
	// that must get this text refused.
	std::string overlong(LibDateParser::kMaxLength + 1, ' ');
	overlong.replace(0, 10, "12/25/2001");
	EXPECT_FALSE(LibDateParser::Parse(overlong.c_str(), now, result));
}

TEST(LibDateParser, TimeStampsAndForeignNames)
{
	time_t now = FixedNow();
	time_t stamp = 0;
	ASSERT_TRUE(LibDateParser::Parse("2/3/2001 4:05:06", now, stamp));
	EXPECT_EQ(stamp, time_t(981173106));
	ASSERT_TRUE(LibDateParser::Parse("now", now, stamp));
	EXPECT_EQ(stamp, now);

	// Foreign names become English first, then the parser reads them.
	tm result;
	LibString english = LibLocaleDate::ConvertToEnglish("12 janvier 2001");
	ASSERT_TRUE(LibDateParser::Parse(english, now, result));
	EXPECT_EQ(Text(result), "2001-01-12 00:00:00");
	english = LibLocaleDate::ConvertToEnglish("Dienstag, 3. März 2026");
	ASSERT_TRUE(LibDateParser::Parse(english, now, result));
	EXPECT_EQ(Text(result), "2026-03-03 00:00:00");
	english = LibLocaleDate::ConvertToEnglish("martes 3 marcha 2026");
	ASSERT_TRUE(LibDateParser::Parse(english, now, result));
	EXPECT_EQ(Text(result), "2026-03-03 00:00:00");
}
