/*
 * Checks LibDate as a calendar date that is held both as day, month and year and as a running day
 * number. Most tests build a date, change or query it, and compare the fields through ExpectDate;
 * several also go through the day number and back, so the two forms can't drift apart. The
 * calendar under test is Julian up to 4 October 1582 and Gregorian from 15 October 1582, with no
 * year 0. The rest covers text entry, struct tm, BMessage archives and the system clock.
 */
#include <gtest/gtest.h>

#include <Message.h>

#include "LibDate.h"

namespace {

// The order is day, month, year, as in the LibDate constructor, so { 1, 3, 2001 } is 1 March. The
// fields are signed because years before the year 1 are negative.
struct Ymd {
	int32 day, month, year;
};

void
ExpectDate(const LibDate& date, const Ymd& expected)
{
	EXPECT_EQ(date.GetDay(), expected.day);
	EXPECT_EQ(date.GetMonth(), expected.month);
	EXPECT_EQ(date.GetYear(), expected.year);
}

} // namespace

// 4 and 15 October 1582 have neighbouring numbers, 2299159 and 2299160, since the ten dates
// between them never existed. The numbers are Julian days at midnight with the half dropped: 1
// January 2000 begins at 2451544.5.
TEST(LibDate, DayNumbersOfKnownDates)
{
	struct Case {
		Ymd date;
		int32 dayNumber;
	} cases[] = {
		{ { 1, 1, 2000 }, 2451544 },
		{ { 15, 10, 1582 }, 2299160 },
		{ { 4, 10, 1582 }, 2299159 },
		{ { 1, 1, 1 }, 1721423 },
		{ { 31, 12, 1999 }, 2451543 },
		{ { 1, 1, 1970 }, 2440587 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.dayNumber);
		LibDate date(uint32(c.date.day), uint32(c.date.month), uint32(c.date.year));
		EXPECT_EQ(date.GetDayNumber(), c.dayNumber);
		ExpectDate(LibDate(c.dayNumber), c.date);
	}
}

// Every day number from the year 1 to the year 3000 gives a valid date that
// converts back to the same day number, and consecutive day numbers are
// consecutive calendar days (the only gap is the Gregorian reform).
TEST(LibDate, DayNumbersRoundTripAndFollowTheCalendar)
{
	LibDate previous(static_cast<int32>(LibDate::kDayNumberYear1));
	// The bound is 1 January 3001, so the last day tried is 31 December 3000.
	for (int32 dayNumber = LibDate::kDayNumberYear1 + 1; dayNumber < 2817152; dayNumber++) {
		LibDate date(dayNumber);
		// ASSERT stops at the first bad day; with over a million days in the loop, EXPECT could
		// flood the output.
		ASSERT_TRUE(date.IsValidDate()) << dayNumber;
		LibDate back(uint32(date.GetDay()), uint32(date.GetMonth()), uint32(date.GetYear()));
		ASSERT_EQ(back.GetDayNumber(), dayNumber);

		// The day may be one past the end of the month, and the constructor has to carry it over:
		// 32 January becomes 1 February.
		LibDate expected(
		    uint32(previous.GetDay() + 1), uint32(previous.GetMonth()), uint32(previous.GetYear()));
		// The day before is 4 October 1582, so adding one would ask for 5 October, which lies in
		// the gap. The right answer is spelled out instead.
		if (dayNumber == LibDate::kFirstGregorianDay) {
			ExpectDate(date, { 15, 10, 1582 });
		} else {
			ASSERT_EQ(date.GetDay(), expected.GetDay()) << dayNumber;
			ASSERT_EQ(date.GetMonth(), expected.GetMonth()) << dayNumber;
			ASSERT_EQ(date.GetYear(), expected.GetYear()) << dayNumber;
		}
		previous = date;
	}
}

TEST(LibDate, LeapYearsFollowJulianThenGregorianRules)
{
	// 1500 is a leap year under the Julian rule, while 1900 and 2100 are not, being Gregorian
	// centuries that 400 does not divide. 1582 still counts 365 days, although the reform dropped
	// ten of them.
	struct Case {
		unsigned int year;
		bool leap;
	} cases[] = { { 2000, true }, { 1600, true }, { 1900, false }, { 1500, true }, { 2001, false },
		{ 2004, true }, { 1582, false }, { 1584, true }, { 2100, false } };
	LibDate date(1, 1, 2001);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.year);
		EXPECT_EQ(date.IsLeapYear(c.year), c.leap);
		EXPECT_EQ(date.DaysInYear(c.year), c.leap ? 366 : 365);
		EXPECT_EQ(date.DaysInMonth(2, c.year), c.leap ? 29 : 28);
		// 29 February exists only in leap years; otherwise it is corrected to 1 March.
		LibDate leapDay(29, 2, c.year);
		EXPECT_EQ(leapDay.GetMonth(), c.leap ? 2 : 3);
	}
	// Year 0 stands for the object's own year: 2001 gives false here, and 2000 gives 366 days
	// below.
	EXPECT_EQ(date.IsLeapYear(0), false);
	EXPECT_EQ(LibDate(1, 1, 2000).DaysInYear(0), 366);
}

TEST(LibDate, CorrectionAndArithmetic)
{
	// Lambdas without captures convert to plain function pointers, so each row can carry its own
	// change. Dates that don't exist carry forward: a month after 31 January 2001 is 31 February,
	// three days past the 28th, hence 3 March. Day 0 is the last day of the month before.
	struct Case {
		const char* what;
		Ymd start;
		void (*change)(LibDate&);
		Ymd expected;
	} cases[] = {
		{ "add a month to 31 January", { 31, 1, 2001 }, [](LibDate& d) { d.AddMonths(1); },
		    { 3, 3, 2001 } },
		{ "the same in a leap year", { 31, 1, 2000 }, [](LibDate& d) { d.AddMonths(1); },
		    { 2, 3, 2000 } },
		{ "back one day from 1 March", { 1, 3, 2001 }, [](LibDate& d) { d.AddDays(-1); },
		    { 28, 2, 2001 } },
		{ "back one day across a year", { 1, 1, 2001 }, [](LibDate& d) { d.AddDays(-1); },
		    { 31, 12, 2000 } },
		{ "month 13", { 1, 1, 2001 }, [](LibDate& d) { d.SetMonth(13u); }, { 1, 1, 2002 } },
		{ "13 months back", { 15, 2, 2001 }, [](LibDate& d) { d.AddMonths(-13); },
		    { 15, 1, 2000 } },
		{ "a year after 29 February", { 29, 2, 2000 }, [](LibDate& d) { d.AddYears(1); },
		    { 1, 3, 2001 } },
		{ "400 days on", { 1, 1, 2000 }, [](LibDate& d) { d.AddDays(400); }, { 4, 2, 2001 } },
		{ "day 0", { 10, 3, 2001 }, [](LibDate& d) { d.SetDay(0u); }, { 28, 2, 2001 } },
		{ "operator+= across years", { 30, 12, 1999 }, [](LibDate& d) { d += 3; }, { 2, 1, 2000 } },
		{ "operator-- across years", { 1, 1, 2000 }, [](LibDate& d) { --d; }, { 31, 12, 1999 } },
		{ "the day before the year 1 is in the year -1", { 1, 1, 1 },
		    [](LibDate& d) { d.AddDays(-1); }, { 31, 12, -1 } },
		{ "a month before the year 1", { 15, 1, 1 }, [](LibDate& d) { d.AddMonths(-1); },
		    { 15, 12, -1 } },
		{ "a year after the year -1", { 15, 6, -1 }, [](LibDate& d) { d.AddYears(1); },
		    { 15, 6, 1 } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		// A start year of -1 wraps to a huge unsigned value here, and LibDate has to read it as -1
		// again for the last case to reach the year 1.
		LibDate date(uint32(c.start.day), uint32(c.start.month), uint32(c.start.year));
		c.change(date);
		ExpectDate(date, c.expected);
		// Fields and day number agree after every change.
		ExpectDate(LibDate(date.GetDayNumber()), c.expected);
	}
}

TEST(LibDate, DifferencesAndComparisons)
{
	// The span is 365 days although 2000 is a leap year, because 29 February 2000 lies before the
	// start.
	LibDate a(1, 3, 2000);
	LibDate b(1, 3, 2001);
	EXPECT_EQ(b - a, 365);
	EXPECT_EQ(a.DaysSince(b), -365);
	EXPECT_TRUE(a < b);
	EXPECT_TRUE(b >= a);
	EXPECT_TRUE(a != b);
	EXPECT_EQ(a + 365, b);
	EXPECT_EQ(b - 365, a);
	EXPECT_EQ(LibDate(1, 1, 2001).GetDayOfYear(), 1);
	EXPECT_EQ(LibDate(31, 12, 2000).GetDayOfYear(), 366);
	// Days of the year count from 1: 31 in January, 28 in February and one more make 60.
	EXPECT_EQ(LibDate(1, 3, 2001).GetDayOfYear(), 60);
}

TEST(LibDate, WeekDays)
{
	EXPECT_EQ(LibDate(1, 1, 2000).DayOfWeek(), LIB_SATURDAY);
	EXPECT_EQ(LibDate(21, 12, 2026).DayOfWeek(), LIB_MONDAY);
	EXPECT_EQ(LibDate(1, 1, 2001).DayOfWeek(), LIB_MONDAY);
	// The argument is a day of the object's own month, so this asks about 25 December 2026.
	EXPECT_EQ(LibDate(1, 12, 2026).DayOfWeek(25u), LIB_FRIDAY);
	EXPECT_TRUE(LibDate(1, 1, 2000).IsWeekEnd());
	EXPECT_FALSE(LibDate(1, 1, 2001).IsWeekEnd());

	LibDate monday(21, 12, 2026);
	// A date already on the wanted weekday moves a full week, from the 21st to the 28th; it never
	// stays where it is.
	monday.SetToNext(LIB_MONDAY);
	ExpectDate(monday, { 28, 12, 2026 });
	monday.SetToPrev(LIB_MONDAY);
	monday.SetToPrev(LIB_MONDAY);
	ExpectDate(monday, { 14, 12, 2026 });
	monday.SetToNext(LIB_WEDNESDAY);
	ExpectDate(monday, { 16, 12, 2026 });
	monday.SetToPrev(LIB_SATURDAY);
	ExpectDate(monday, { 12, 12, 2026 });

	// Names match by their beginning in either letter case, and a lone S means Saturday. Unknown
	// text such as xyz gives Sunday, so a caller can't tell it from a real Sunday.
	struct Case {
		const char* name;
		LibWeekDay day;
	} names[] = { { "Friday", LIB_FRIDAY }, { "mon", LIB_MONDAY }, { "SUN", LIB_SUNDAY },
		{ "sat", LIB_SATURDAY }, { "S", LIB_SATURDAY }, { "tu", LIB_TUESDAY },
		{ "Thu", LIB_THURSDAY }, { "w", LIB_WEDNESDAY }, { "xyz", LIB_SUNDAY },
		{ "", LIB_SUNDAY } };
	for (const Case& c : names)
		EXPECT_EQ(monday.DayOfWeek(c.name), c.day) << c.name;
}

TEST(LibDate, UnformattedDateEntry)
{
	// The month comes first. A missing year is taken from the date being changed and a missing day
	// becomes 1, so 7 gives 1 July 2026. A month of 13 is not refused but carries into January of
	// the next year. Years need two or four digits.
	struct Case {
		const char* text;
		bool accepted;
		Ymd expected; // for rejected texts: unchanged
	} cases[] = {
		{ "12/25", true, { 25, 12, 2026 } },
		{ "1-2-03", true, { 2, 1, 2003 } },
		{ "13/1/2001", true, { 1, 1, 2002 } },
		{ "1/2", true, { 2, 1, 2026 } },
		{ "3/4/1999", true, { 4, 3, 1999 } },
		{ "7", true, { 1, 7, 2026 } },
		{ "12.25.2001", true, { 25, 12, 2001 } },
		{ "123/1/2000", false, { 15, 6, 2026 } },
		{ "1/123/2000", false, { 15, 6, 2026 } },
		{ "", false, { 15, 6, 2026 } },
		{ "/5", false, { 15, 6, 2026 } },
		{ "1//2000", false, { 15, 6, 2026 } },
		{ "1/2/200", false, { 15, 6, 2026 } },
		{ "1/2/3", false, { 15, 6, 2026 } },
		{ "1/2/20001", false, { 15, 6, 2026 } },
		{ "abc", false, { 15, 6, 2026 } },
		{ "1/2/2003/123456", false, { 15, 6, 2026 } },
		{ "01/02/2003                                               ", false, { 15, 6, 2026 } },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		// Each case starts from a fresh date, so a refused text must leave exactly 15 June 2026
		// behind.
		LibDate date(15, 6, 2026);
		EXPECT_EQ(date.SetUnformattedDate(c.text), c.accepted);
		ExpectDate(date, c.expected);
	}
	LibDate date(15, 6, 2026);
	EXPECT_FALSE(date.SetUnformattedDate(NULL));
}

TEST(LibDate, FixedFormTextAndMonthNames)
{
	LibDate date(15, 6, 2026);
	EXPECT_TRUE(date.SetDate("02/03/2001"));
	ExpectDate(date, { 3, 2, 2001 });
	// The form is right even though the day doesn't exist, so the text is accepted and 30 February
	// becomes 2 March.
	EXPECT_TRUE(date.SetDate("02/30/2001"));
	ExpectDate(date, { 2, 3, 2001 });
	// Short or malformed texts leave the date alone.
	EXPECT_FALSE(date.SetDate("2/3/2001"));
	EXPECT_FALSE(date.SetDate("02/03"));
	// SetDate also takes a tm pointer, so the cast is needed to choose the text overload.
	EXPECT_FALSE(date.SetDate((const char*)NULL));
	ExpectDate(date, { 2, 3, 2001 });

	// Ma begins both March and May, and the earlier month wins. The day is 2, which every month
	// has, so setting the month can't carry over.
	date.SetMonth("Ma");
	EXPECT_EQ(date.GetMonth(), 3);
	date.SetMonth("May");
	EXPECT_EQ(date.GetMonth(), 5);
	date.SetMonth("may");
	EXPECT_EQ(date.GetMonth(), 5);
	date.SetMonth("Decembers");
	EXPECT_EQ(date.GetMonth(), 5);
	date.SetMonth("");
	EXPECT_EQ(date.GetMonth(), 1);
}

TEST(LibDate, BrokenDownTime)
{
	tm broken = {};
	broken.tm_mday = 3;
	broken.tm_mon = 1;
	// tm counts years from 1900 and months from 0, so 101 and 1 mean February 2001.
	broken.tm_year = 101;
	LibDate date;
	date.SetDate(&broken);
	ExpectDate(date, { 3, 2, 2001 });
	// Years of the early twentieth century and before stay where they are.
	broken.tm_year = 30;
	date.SetDate(&broken);
	EXPECT_EQ(date.GetYear(), 1930);
	broken.tm_year = -50;
	date.SetDate(&broken);
	EXPECT_EQ(date.GetYear(), 1850);

	tm out = {};
	LibDate(3, 2, 2001).GetDate(out);
	EXPECT_EQ(out.tm_mday, 3);
	EXPECT_EQ(out.tm_mon, 1);
	EXPECT_EQ(out.tm_year, 101);
	EXPECT_EQ(out.tm_wday, 6);
}

TEST(LibDate, ArchiveRoundTrip)
{
	BMessage archive;
	ASSERT_EQ(LibDate(29, 2, 2000).Archive(archive), B_OK);
	// Pins the field name and its content, which archives already written depend on.
	EXPECT_EQ(archive.FindInt32("date"), LibDate(29, 2, 2000).GetDayNumber());
	LibDate restored;
	ASSERT_EQ(restored.Restore(archive), B_OK);
	ExpectDate(restored, { 29, 2, 2000 });

	BMessage empty;
	// A failed restore reports an error and keeps the date it had.
	EXPECT_NE(restored.Restore(empty), B_OK);
	ExpectDate(restored, { 29, 2, 2000 });
}

TEST(LibDate, TodayMatchesTheClock)
{
	// Midnight may pass between the two clock readings, so the day of either one is accepted.
	time_t before = time(NULL);
	LibDate local(true, true);
	LibDate universal(true, false);
	time_t after = time(NULL);
	tm localBefore, localAfter, gmBefore, gmAfter;
	localtime_r(&before, &localBefore);
	localtime_r(&after, &localAfter);
	gmtime_r(&before, &gmBefore);
	gmtime_r(&after, &gmAfter);
	EXPECT_TRUE(local.GetDay() == localBefore.tm_mday || local.GetDay() == localAfter.tm_mday);
	EXPECT_TRUE(universal.GetDay() == gmBefore.tm_mday || universal.GetDay() == gmAfter.tm_mday);
	// With false as the first argument the clock is not used and the day number is 0.
	EXPECT_EQ(LibDate(false, true).GetDayNumber(), 0);
}
