/*
 * Checks how LibLocaleDate writes dates by a pattern in five languages and how it turns foreign
 * month and weekday names into English. Make builds a formatter from a row of Settings, and the
 * tables compare its output with finished strings. Other tests store the settings in a BMessage
 * and read them back, list the languages and read dates from text.
 */
#include <gtest/gtest.h>

#include <Message.h>

#include "LibLocaleDate.h"
#include "LibStringList.h"

namespace {

typedef LibLocaleDate::ElementFormat Format;

// The element formats are plain ints so that table rows stay short; Make casts them. The day
// format is left out and keeps its default of 0.
struct Settings {
	const char* pattern;
	LibLocaleDate::LanguageType language;
	int month, year, weekday;
	bool pad;
};

LibLocaleDate
Make(const Settings& s)
{
	LibLocaleDate locale;
	locale.SetFormat(s.pattern);
	locale.SetLanguage(s.language);
	locale.SetMonthFormat(Format(s.month));
	locale.SetYearFormat(Format(s.year));
	locale.SetWeekdayFormat(Format(s.weekday));
	locale.PadWithZeros(s.pad);
	return locale;
}

} // namespace

TEST(LibLocaleDate, Defaults)
{
	LibLocaleDate locale;
	EXPECT_EQ(locale.WeekdayFormat(), 1);
	EXPECT_EQ(locale.MonthFormat(), 1);
	EXPECT_EQ(locale.DayFormat(), 0);
	EXPECT_EQ(locale.YearFormat(), 2);
	EXPECT_FALSE(locale.IsPadded());
	EXPECT_STREQ(locale.GetFormat(), "D M Y");
	EXPECT_EQ(locale.Language(), LibLocaleDate::kEnglish);
	// By default the month is a short name, the year has four digits and the day is not padded.
	EXPECT_STREQ(locale.Format(LibDate(5, 1, 2001)), "5 Jan 2001");
}

TEST(LibLocaleDate, FormatsInFiveLanguages)
{
	using L = LibLocaleDate;
	// For months, 0 is the number, 1 the short name and 2 the full name; for years, 0 is two
	// digits and 2 is four. Each pattern letter counts once: D D gives the day and the space, and
	// WWMMDDYY gives SatJan12000. Short names are cut by characters, not bytes, so Aoû keeps its
	// two-byte last letter whole. Padding affects the day and the month number, while a two-digit
	// year is 05 either way.
	struct Case {
		Settings settings;
		LibDate date;
		const char* expected;
	} cases[] = {
		{ { "Y-M-D", L::kEnglish, 1, 2, 1, false }, LibDate(9, 3, 2002), "2002-Mar-9" },
		{ { "D D", L::kEnglish, 1, 2, 1, false }, LibDate(9, 3, 2002), "9 " },
		{ { "D M Y", L::kEnglish, 0, 0, 1, true }, LibDate(5, 1, 2001), "05 01 01" },
		{ { "D M Y", L::kEnglish, 0, 0, 1, false }, LibDate(5, 1, 2005), "5 1 05" },
		{ { "D/M/Y", L::kEnglish, 0, 2, 1, true }, LibDate(25, 12, 2026), "25/12/2026" },
		{ { "W, D M Y", L::kEnglish, 2, 2, 2, false }, LibDate(21, 12, 2026),
		    "Monday, 21 December 2026" },
		{ { "W D M", L::kEnglish, 1, 2, 0, false }, LibDate(21, 12, 2026), "Mo 21 Dec" },
		{ { "W D M Y", L::kFrench, 2, 2, 2, false }, LibDate(15, 8, 2001),
		    "Mercredi 15 Août 2001" },
		{ { "D M", L::kFrench, 1, 2, 1, false }, LibDate(15, 8, 2001), "15 Aoû" },
		{ { "D M", L::kFrench, 1, 2, 1, false }, LibDate(1, 2, 2001), "1 Fév" },
		{ { "W D M Y", L::kGerman, 2, 2, 2, false }, LibDate(3, 3, 2026), "Dienstag 3 März 2026" },
		{ { "W D M", L::kGerman, 1, 2, 1, false }, LibDate(3, 3, 2026), "Die 3 Mär" },
		{ { "W D M Y", L::kSpanish, 2, 2, 2, false }, LibDate(16, 12, 2026),
		    "Miércoles 16 Diciembre 2026" },
		{ { "W D M", L::kSpanish, 1, 2, 1, false }, LibDate(16, 12, 2026), "Mié 16 Dic" },
		{ { "W", L::kSpanish, 1, 2, 0, false }, LibDate(16, 12, 2026), "Mi" },
		{ { "W", L::kSpanish, 1, 2, 1, false }, LibDate(19, 12, 2026), "Sáb" },
		{ { "Y M D W", L::kJapanese, 1, 2, 2, false }, LibDate(3, 3, 2026), "2026 ３月 3 火曜日" },
		{ { "M W", L::kJapanese, 2, 2, 0, false }, LibDate(12, 11, 2026), "１１月 木" },
		{ { "WWMMDDYY", L::kEnglish, 1, 2, 1, false }, LibDate(1, 1, 2000), "SatJan12000" },
		{ { "", L::kEnglish, 1, 2, 1, false }, LibDate(1, 1, 2000), "" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.expected);
		EXPECT_STREQ(Make(c.settings).Format(c.date), c.expected);
	}
}

TEST(LibLocaleDate, ElementsOutOfRangeGiveEmptyNames)
{
	LibLocaleDate locale;
	// Months count from 1, so 0 and 13 both lie outside, and weekday 7 is one past the last. Each
	// gives an empty text instead of reading beyond the names.
	locale.SetMonthFormat(LibLocaleDate::kFormat2);
	EXPECT_STREQ(locale.AddMonth(13), "");
	EXPECT_STREQ(locale.AddMonth(0), "");
	EXPECT_STREQ(locale.AddWeekDay(LibWeekDay(7)), "");
	// This overload appends to the text it is given, so the x must survive.
	LibString text("x");
	locale.AddWeekDay(LIB_FRIDAY, text);
	EXPECT_STREQ(text, "xFri");
	// An unknown language is ignored.
	locale.SetLanguage(LibLocaleDate::LanguageType(9));
	EXPECT_EQ(locale.Language(), LibLocaleDate::kEnglish);
	EXPECT_FALSE(locale.KanjiLaunguage());
	locale.SetLanguage(LibLocaleDate::kJapanese);
	EXPECT_TRUE(locale.KanjiLaunguage());
}

TEST(LibLocaleDate, ConvertToEnglish)
{
	// Only the names are replaced; digits, points and the Japanese day count stay. １２月 also
	// contains ２月, so the longer name has to win or December would turn into February. Text
	// without a foreign name may come back in capitals, as next tuesday does; LibDateParser reads
	// names in either case.
	struct Case {
		const char* text;
		const char* expected;
	} cases[] = {
		{ "12 janvier 2001", "12 January 2001" },
		{ "3 März 2001", "3 March 2001" },
		{ "lundi 5 mai", "Monday 5 May" },
		{ "5 junio 2001", "5 June 2001" },
		{ "5 julio", "5 July" },
		{ "Dienstag, 3. August", "Tuesday, 3. August" },
		{ "１１月５日", "November５日" },
		{ "１２月", "December" },
		{ "２月", "February" },
		{ "１０月 土曜日", "October Saturday" },
		{ "sábado 7 febrero", "Saturday 7 February" },
		{ "3/4/2001", "3/4/2001" },
		{ "next tuesday", "NEXT TUESDAY" },
		{ "", "" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_STREQ(LibLocaleDate::ConvertToEnglish(c.text), c.expected);
	}
}

TEST(LibLocaleDate, SettingsRoundTripThroughAMessage)
{
	// Every setting here differs from its default, so a field that Write or Read skips shows up as
	// a mismatch below.
	LibLocaleDate locale = Make({ "W Y", LibLocaleDate::kGerman, 0, 0, 2, true });
	locale.SetDayFormat(LibLocaleDate::kFormat2);
	BMessage message;
	ASSERT_EQ(locale.Write(message), B_OK);
	LibLocaleDate restored;
	restored.Read(message);
	EXPECT_EQ(restored.WeekdayFormat(), 2);
	EXPECT_EQ(restored.MonthFormat(), 0);
	EXPECT_EQ(restored.DayFormat(), 2);
	EXPECT_EQ(restored.YearFormat(), 0);
	EXPECT_TRUE(restored.IsPadded());
	EXPECT_STREQ(restored.GetFormat(), "W Y");
	EXPECT_EQ(restored.Language(), LibLocaleDate::kGerman);

	// Fields that are missing keep their values; a bad language is ignored.
	BMessage partial;
	partial.AddString("format", "D");
	// 77 is no language, so German must stay, while the valid pattern in the same message still
	// takes effect.
	partial.AddInt32("language", 77);
	restored.Read(partial);
	EXPECT_STREQ(restored.GetFormat(), "D");
	EXPECT_EQ(restored.Language(), LibLocaleDate::kGerman);
	EXPECT_TRUE(restored.IsPadded());

	LibLocaleDate copy;
	// Assigning to an existing object tests operator=, which an initialisation would not.
	copy = restored;
	EXPECT_STREQ(copy.GetFormat(), "D");
	EXPECT_EQ(copy.Language(), LibLocaleDate::kGerman);
}

TEST(LibLocaleDate, LanguagesAndDateText)
{
	LibStringList list;
	LibLocaleDate::AvailableLanguages(list);
	const char* expected[] = { "English", "French", "German", "Spanish", "Japanese" };
	// The size has to be right before the loop, which uses i as an index into the five expected
	// names.
	ASSERT_EQ(list.Size(), 5);
	int i = 0;
	// The list keeps its own position: First resets it, and Next moves it on and returns NULL
	// after the last name.
	for (LibString* name = list.First(); name != NULL; name = list.Next(), i++)
		EXPECT_STREQ(*name, expected[i]);

	LibLocaleDate locale;
	LibDate date = locale.GetDate("2/3/2001");
	EXPECT_EQ(date.GetDay(), 3);
	EXPECT_EQ(date.GetMonth(), 2);
	EXPECT_EQ(date.GetYear(), 2001);
	// Text that names no date gives today.
	LibDate today(true, true);
	// Unreadable text raises no error, so a caller can't tell it from text that names the current
	// day.
	EXPECT_EQ(locale.GetDate("not a date").GetDayNumber(), today.GetDayNumber());
}
