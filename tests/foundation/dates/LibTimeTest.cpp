/*
 * Tests clock times and date-times: wrapping of out-of-range values, text entry, zone conversion,
 * comparison, ISO 8601 text and archives. Results go through ExpectTime for the time of day, while
 * day, month and year are compared on their own. A plain time wraps within one day, whereas a
 * date-time carries the excess into its date. Refused input has to leave the value as it was. The
 * zone test sets the process time zone before it converts a time stamp, because the results depend
 * on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <Message.h>

#include "LibDateTime.h"
#include "LibString.h"

namespace {

// Compares field by field, so a failure shows which part is off. A LibDateTime can be passed too,
// but just its time of day is looked at, so callers check the date themselves.
void
ExpectTime(const LibTime& time, int32 hours, int32 minutes, int32 seconds)
{
	EXPECT_EQ(time.GetHours(), hours);
	EXPECT_EQ(time.GetMinutes(), minutes);
	EXPECT_EQ(time.GetSeconds(), seconds);
}

// A fixed zone without daylight saving time, two hours east of UTC.
void
UseZonePlusTwo()
{
	// POSIX counts the offset in TZ westward, so -2 means two hours east. tzset() makes the C
	// library take up the new value, which then holds for the whole process.
	setenv("TZ", "XYZ-2", 1);
	tzset();
}

// 2001-02-03 04:05:06 UTC.
const time_t kStamp = 981173106;

} // namespace

TEST(LibTime, Correction)
{
	// The first three numbers go to the constructor, the e-fields are the time expected after
	// wrapping. Minus 25 hours gains two days: -25 + 48 = 23. 3661 seconds split into 1 hour, 1
	// minute and 1 second.
	struct Case {
		int32 h, m, s;
		int32 eh, em, es;
	} cases[] = {
		{ 25, 0, 0, 1, 0, 0 },
		{ 0, 0, -1, 23, 59, 59 },
		{ 0, 0, -60, 23, 59, 0 },
		{ 0, 0, 3661, 1, 1, 1 },
		{ 0, -1, 0, 23, 59, 0 },
		{ 23, 59, 60, 0, 0, 0 },
		{ -25, 0, 0, 23, 0, 0 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
		ExpectTime(LibTime(c.h, c.m, c.s), c.eh, c.em, c.es);
	}
	LibTime time(23, 0, 0);
	time.AddHours(2);
	ExpectTime(time, 1, 0, 0);
	// 1:00 less 61 minutes is one minute before midnight, so the hour wraps backwards.
	time.AddMinutes(-61);
	ExpectTime(time, 23, 59, 0);
	// 23:59:00 is already 86340 seconds, so the sum no longer fits 32 bits. The hour merely has to
	// stay within 0 to 23.
	time.AddSeconds(INT32_MAX);
	EXPECT_GE(time.GetHours(), 0);
	EXPECT_LE(time.GetHours(), 23);
}

TEST(LibTime, TextEntry)
{
	// h and m are the expected result. Missing minutes count as 0 and hour 25 wraps to 1, but an
	// empty part, a part of three digits or too many parts is refused.
	struct Case {
		const char* text;
		bool accepted;
		int32 h, m;
	} cases[] = {
		{ "7:5", true, 7, 5 },
		{ "7", true, 7, 0 },
		{ "07:05", true, 7, 5 },
		{ "23:59", true, 23, 59 },
		{ "25:00", true, 1, 0 },
		{ "7:5:30", true, 7, 5 },
		{ "7:", false, 12, 34 },
		{ ":5", false, 12, 34 },
		{ "", false, 12, 34 },
		{ "123:00", false, 12, 34 },
		{ "1:234", false, 12, 34 },
		{ "12:00:00:00:00", false, 12, 34 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		LibTime time(12, 34, 56);
		EXPECT_EQ(time.SetUnformattedTime(c.text), c.accepted);
		// Accepted text sets the seconds to 0, even for "7:5:30"; refused text keeps the 56 of the
		// starting time.
		ExpectTime(time, c.h, c.m, c.accepted ? 0 : 56);
	}

	LibTime time;
	EXPECT_TRUE(time.SetTime("04:05:06"));
	ExpectTime(time, 4, 5, 6);
	// Unlike SetUnformattedTime, SetTime refuses a one-digit hour and missing seconds, and the
	// earlier 04:05:06 stays.
	EXPECT_FALSE(time.SetTime("4:05:06"));
	EXPECT_FALSE(time.SetTime("04:05"));
	ExpectTime(time, 4, 5, 6);
	// A float is a count of hours: 1.5 gives 1:30 and 2.75 gives 2:45.
	time.SetTime(1.5f);
	ExpectTime(time, 1, 30, 0);
	time.SetTime(2.75f);
	ExpectTime(time, 2, 45, 0);
}

TEST(LibTime, DifferenceWrapsWithinOneDay)
{
	// 3600 - 82800 is -79200 seconds; adding one day of 86400 gives 7200, which is two hours.
	ExpectTime(LibTime(1, 0, 0) - LibTime(23, 0, 0), 2, 0, 0);
	ExpectTime(LibTime(12, 30, 0) - LibTime(10, 0, 30), 2, 29, 30);
	EXPECT_TRUE(LibTime(1, 2, 3) < LibTime(1, 2, 4));
	EXPECT_TRUE(LibTime(2, 0, 0) > LibTime(1, 59, 59));
	EXPECT_TRUE(LibTime(1, 2, 3) == LibTime(1, 2, 3));
	EXPECT_EQ(LibTime(1, 2, 3).NumberOfSeconds(), 3723);
	EXPECT_DOUBLE_EQ(LibTime(0, 1, 30).NumberOfMinutes(), 1.5);
}

TEST(LibTime, TimeStampsAndZones)
{
	UseZonePlusTwo();
	// Here east of UTC is positive, opposite to the sign inside TZ: 2 * 3600 = 7200.
	EXPECT_DOUBLE_EQ(LibTime::TimeZone(LibTime::kZoneSeconds), 7200);
	EXPECT_DOUBLE_EQ(LibTime::TimeZone(LibTime::kZoneMinutes), 120);
	EXPECT_DOUBLE_EQ(LibTime::TimeZone(LibTime::kZoneHours), 2);

	LibTime time;
	// With true the zone offset is added, 04:05:06 UTC becoming 06:05:06; with false the stamp is
	// read as UTC.
	time.SetTime(kStamp, true);
	ExpectTime(time, 6, 5, 6);
	time.SetTime(kStamp, false);
	ExpectTime(time, 4, 5, 6);

	// Through a date and time the zone offset moves the date as well.
	LibDateTime moment(1, 1, 2000);
	// 1999-12-31 23:00 UTC is 01:00 local: back to universal time crosses midnight.
	moment.SetTime(time_t(946684800 - 3600), false);
	ExpectTime(moment, 23, 0, 0);
	EXPECT_EQ(moment.GetDay(), 31);
	EXPECT_EQ(moment.GetYear(), 1999);

	moment.SetDateTime(kStamp, true);
	ExpectTime(moment, 6, 5, 6);
	EXPECT_EQ(moment.GetDay(), 3);
	moment.SetDateTime(kStamp, false);
	ExpectTime(moment, 4, 5, 6);
	EXPECT_EQ(moment.GetMonth(), 2);
	EXPECT_EQ(moment.GetYear(), 2001);
}

TEST(LibTime, ArchiveRoundTrip)
{
	BMessage archive;
	ASSERT_EQ(LibTime(4, 5, 6).Archive(archive), B_OK);
	LibTime restored;
	ASSERT_EQ(restored.Restore(archive), B_OK);
	ExpectTime(restored, 4, 5, 6);
	BMessage partial;
	// Minutes and seconds are absent, so Restore must fail without taking over the 9 hours.
	partial.AddInt32("hours", 9);
	EXPECT_NE(restored.Restore(partial), B_OK);
	ExpectTime(restored, 4, 5, 6);
}

TEST(LibDateTime, AddingCarriesIntoTheDate)
{
	// Each row gives a start, the seconds to add and the expected date and time. 2000 is a leap
	// year, so two days back from 1 March passes the 29th and ends on 28 February.
	struct Case {
		const char* what;
		int32 startHours, startMinutes;
		int32 day, month, year;
		int32 seconds;
		int32 eh, em;
		int32 eday, emonth, eyear;
	} cases[] = {
		{ "an hour past midnight of the year's end", 23, 30, 31, 12, 2000, 3600, 0, 30, 1, 1,
		    2001 },
		{ "an hour back over midnight", 0, 30, 1, 1, 2001, -3600, 23, 30, 31, 12, 2000 },
		{ "two days back", 12, 0, 1, 3, 2000, -2 * 86400, 12, 0, 28, 2, 2000 },
		{ "a leap day forward", 12, 0, 28, 2, 2000, 86400, 12, 0, 29, 2, 2000 },
		{ "a year of seconds", 0, 0, 1, 1, 2001, 365 * 86400, 0, 0, 1, 1, 2002 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		LibDateTime moment(uint32(c.day), uint32(c.month), uint32(c.year));
		moment.SetTime(c.startHours, c.startMinutes, 0);
		moment.AddSeconds(c.seconds);
		ExpectTime(moment, c.eh, c.em, 0);
		EXPECT_EQ(moment.GetDay(), c.eday);
		EXPECT_EQ(moment.GetMonth(), c.emonth);
		EXPECT_EQ(moment.GetYear(), c.eyear);
	}

	// From midnight on 31 December, 48 hours back is the 29th at 0:00 and one more hour is the
	// 28th at 23:00. Four days and an hour forward then end at midnight on 2 January 2001.
	LibDateTime moment(31, 12, 2000);
	moment.AddHours(-49);
	ExpectTime(moment, 23, 0, 0);
	EXPECT_EQ(moment.GetDay(), 28);
	moment.AddMinutes(24 * 60 * 4 + 60);
	ExpectTime(moment, 0, 0, 0);
	EXPECT_EQ(moment.GetDay(), 2);
	EXPECT_EQ(moment.GetYear(), 2001);
}

TEST(LibDateTime, ComparisonAndDifference)
{
	LibDateTime a(1, 1, 2001);
	LibDateTime b(1, 1, 2001);
	a.SetTime(23, 0, 0);
	b.SetTime(1, 0, 0);
	// On equal dates the time of day decides; against c, whose clock time is earlier than a's, the
	// later date decides.
	EXPECT_TRUE(b < a);
	LibDateTime c(2, 1, 2001);
	c.SetTime(1, 0, 0);
	EXPECT_TRUE(a < c);
	EXPECT_TRUE(c > a);
	EXPECT_FALSE(a == c);
	ExpectTime(c - a, 2, 0, 0);

	LibDateTime d(b);
	EXPECT_TRUE(d == b);
	// Assigning a LibDate replaces the date and keeps the time of day; assigning a LibTime does
	// the reverse.
	d = LibDate(5, 5, 2005);
	ExpectTime(d, 1, 0, 0);
	EXPECT_EQ(d.GetYear(), 2005);
	d = LibTime(7, 8, 9);
	ExpectTime(d, 7, 8, 9);
	EXPECT_EQ(d.GetYear(), 2005);
}

TEST(LibDateTime, Iso8601)
{
	LibDateTime moment(1, 1, 2000);
	ASSERT_TRUE(moment.SetIso8601(LibString("D20010203T040506")));
	EXPECT_EQ(moment.GetYear(), 2001);
	EXPECT_EQ(moment.GetMonth(), 2);
	EXPECT_EQ(moment.GetDay(), 3);
	ExpectTime(moment, 4, 5, 6);

	LibString text;
	moment.GetIso8601(text);
	EXPECT_STREQ(text, "D20010203T040506");

	// A start date late in a month must not bend the date being read.
	LibDateTime late(31, 1, 2003);
	ASSERT_TRUE(late.SetIso8601(LibString("D20010203T040506")));
	EXPECT_EQ(late.GetMonth(), 2);
	EXPECT_EQ(late.GetDay(), 3);

	// The offset moves the whole moment, across midnight too.
	LibDateTime evening(31, 12, 2000);
	evening.SetTime(23, 30, 0);
	// 23:30 plus 2 hours is 01:30 on the next day, and text written with an offset ends in Z.
	// Reading it back with -2 cancels the shift.
	evening.GetIso8601(text, 2);
	EXPECT_STREQ(text, "D20010101T013000Z");
	LibDateTime back(1, 1, 1990);
	ASSERT_TRUE(back.SetIso8601(text, -2));
	EXPECT_TRUE(back == evening);
	// Without the zone letter the offset is not applied.
	ASSERT_TRUE(back.SetIso8601(LibString("D20010101T013000"), -2));
	ExpectTime(back, 1, 30, 0);

	// Out-of-range parts such as month 13, 30 February, hour 25 or minute 60 are refused here, not
	// wrapped as in the LibTime constructor. Short text, non-digits and year 0 fail as well.
	struct Reject {
		const char* text;
	} rejects[] = { { "D20010203T0405" }, { "" }, { "D2001x203T040506" }, { "D20011303T040506" },
		{ "D20010230T040506" }, { "D20010203T250506" }, { "D20010203T046006" },
		{ "DxxxxxxxxxxxxxxY" }, { "D00000203T040506" } };
	// Fifteen characters still read: the seconds field runs to the end.
	ASSERT_TRUE(back.SetIso8601(LibString("D20010203T04057")));
	ExpectTime(back, 4, 5, 7);
	for (const Reject& r : rejects) {
		SCOPED_TRACE(r.text);
		LibDateTime unchanged(9, 9, 1999);
		EXPECT_FALSE(unchanged.SetIso8601(LibString(r.text)));
		EXPECT_EQ(unchanged.GetDay(), 9);
		ExpectTime(unchanged, 0, 0, 0);
	}
}

TEST(LibDateTime, ArchiveRoundTrip)
{
	LibDateTime moment(3, 2, 2001);
	moment.SetTime(4, 5, 6);
	BMessage archive;
	ASSERT_EQ(moment.Archive(archive), B_OK);
	EXPECT_TRUE(archive.HasInt32("date"));
	EXPECT_TRUE(archive.HasInt32("seconds"));
	LibDateTime restored(1, 1, 1990);
	ASSERT_EQ(restored.Restore(archive), B_OK);
	EXPECT_TRUE(restored == moment);

	// A plain date's archive carries no seconds, so restoring a date-time from it fails and the
	// earlier moment is kept.
	BMessage dateOnly;
	LibDate(5, 5, 2005).Archive(dateOnly);
	EXPECT_NE(restored.Restore(dateOnly), B_OK);
	EXPECT_TRUE(restored == moment);
}

TEST(LibDateTime, FreeFormTextUsesTheParser)
{
	LibDateTime moment(1, 1, 1990);
	ASSERT_TRUE(moment.Set(LibString("February 3, 2001 3:04 pm")));
	EXPECT_EQ(moment.GetYear(), 2001);
	EXPECT_EQ(moment.GetMonth(), 2);
	EXPECT_EQ(moment.GetDay(), 3);
	// Afternoon hours are taken as written.
	ExpectTime(moment, 15, 4, 0);

	// Text the parser can't read must leave both the date and the time untouched.
	EXPECT_FALSE(moment.Set(LibString("the thirty-first of Smarch")));
	EXPECT_EQ(moment.GetDay(), 3);
	ExpectTime(moment, 15, 4, 0);
}
