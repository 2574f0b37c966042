/*
 * Writes dates as text in five languages and reads English date text. Format walks the format
 * string and sends the letters D, M, W and Y to the Add methods, which pick a number, an
 * abbreviation or a full name from the tables. GetDate leaves the reading to LibDateParser and
 * ignores the settings; text in another language has to pass through ConvertToEnglish first, which
 * swaps names by whole-word search. Read and Write carry the settings in a message under matching
 * field names.
 */
#include "LibLocaleDate.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <Message.h>

#include "LibDateParser.h"
#include "LibStringList.h"

namespace {

const char* const kLanguageNames[LibLocaleDate::kLanguageCount]
    = { "English", "French", "German", "Spanish", "Japanese" };

// Rows are indexed by LanguageType and so must keep its order, the same as in kLanguageNames; the
// column is month - 1.
const char* const kMonths[LibLocaleDate::kLanguageCount][12] = {
	{ "January", "February", "March", "April", "May", "June", "July", "August", "September",
	    "October", "November", "December" },
	{ "Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
	    "Octobre", "Novembre", "Décembre" },
	{ "Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
	    "November", "Dezember" },
	{ "Enero", "Febrero", "Marcha", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
	    "Octubre", "Noviembre", "Diciembre" },
	{ "１月", "２月", "３月", "４月", "５月", "６月", "７月", "８月", "９月", "１０月", "１１月",
	    "１２月" },
};

// Column 0 is Sunday, the numbering that AddWeekDay takes from LibWeekDay.
const char* const kWeekDays[LibLocaleDate::kLanguageCount][7] = {
	{ "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" },
	{ "Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi" },
	{ "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag" },
	{ "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado" },
	{ "日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日" },
};

// Characters kept by the abbreviations.
const int32 kShortMonthCharacters = 3;
const int32 kShortWeekDayCharacters = 2;
const int32 kMediumWeekDayCharacters = 3;
const int32 kJapaneseWeekDayCharacters = 1;

// The first count characters of a UTF-8 name: accented letters are kept
// whole ("Aoû" for "Août"), so an abbreviation is always valid text.
LibString
Abbreviate(const char* name, int32 count)
{
	int32 length = int32(strlen(name));
	int32 end = 0;
	for (int32 kept = 0; kept < count && end < length; kept++) {
		end++;
		// Bytes of the form 10xxxxxx continue a character. In "Août" the third character takes
		// bytes 2 and 3, so end becomes 4 and the text is cut after index 3.
		while (end < length && (uchar(name[end]) & 0xC0) == 0x80)
			end++;
	}
	LibString result(name);
	result.ToIndex(end - 1);
	return result;
}

LibString
Number(int value, bool pad)
{
	LibString text;
	// Only 0 to 9 get a leading zero: 5 becomes "05", 12 stays "12".
	text.Formatted(pad && value >= 0 && value < 10 ? "0%d" : "%d", value);
	return text;
}

bool
IsAsciiLetter(uchar c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A full-width digit "０" to "９" is EF BC 90 to EF BC 99 in UTF-8.
bool
EndsWithFullWidthDigit(const char* text, int32 end)
{
	return end >= 3 && uchar(text[end - 3]) == 0xEF && uchar(text[end - 2]) == 0xBC
	    && uchar(text[end - 1]) >= 0x90 && uchar(text[end - 1]) <= 0x99;
}

// The first place where name stands as a name of its own in text: a Latin
// name not inside a longer word ("JUNI" is not in "JUNIO"), a Japanese month
// not after another digit ("１月" is not in "１１月"). -1 when there is none.
int32
FindName(const char* text, const char* name)
{
	size_t nameLength = strlen(name);
	if (nameLength == 0)
		return -1;
	bool latin = IsAsciiLetter(uchar(name[0]));
	// A rejected match must not hide a later one: in "JUNIO JUNI" the match for "JUNI" at 0 fails
	// because of the O, and the search goes on to 6.
	for (const char* found = strstr(text, name); found != NULL; found = strstr(found + 1, name)) {
		int32 index = int32(found - text);
		bool alone;
		if (latin) {
			// Bytes from 0x80 up belong to accented letters and count as part of a word; either
			// end of the text is a boundary.
			uchar before = index > 0 ? uchar(text[index - 1]) : ' ';
			uchar after = uchar(found[nameLength]);
			alone
			    = !IsAsciiLetter(before) && before < 0x80 && !IsAsciiLetter(after) && after < 0x80;
		} else {
			alone = !EndsWithFullWidthDigit(text, index);
		}
		if (alone)
			return index;
	}
	return -1;
}

void
ReplaceName(LibString& text, const char* foreign, const char* english)
{
	// The caller has upper-cased text the same way, so the exact search ignores case. Only the
	// first occurrence is replaced.
	LibString upper(foreign);
	upper.ToUpperCase();
	int32 index = FindName(text, upper);
	if (index < 0)
		return;
	int32 length = upper.Length();
	// Remove includes its last index, and Insert puts the text after the given one: in "5 MAI
	// 2001" bytes 2 to 4 go and "May" follows index 1. For a name at the very start that index is
	// -1.
	text.Remove(index, index + length - 1);
	text.Insert(index - 1, english);
}

} // namespace

// The defaults write 5 January 2001 as "5 Jan 2001".
LibLocaleDate::LibLocaleDate() :
    fWeekdayFormat(kFormat1),
    fMonthFormat(kFormat1),
    fDayFormat(kFormat0),
    fYearFormat(kFormat2),
    fPad(false),
    fFormat("D M Y"),
    fLanguage(kEnglish)
{
}

LibLocaleDate::LibLocaleDate(const LibLocaleDate& other) :
    fWeekdayFormat(other.fWeekdayFormat),
    fMonthFormat(other.fMonthFormat),
    fDayFormat(other.fDayFormat),
    fYearFormat(other.fYearFormat),
    fPad(other.fPad),
    fFormat(other.fFormat),
    fLanguage(other.fLanguage)
{
}

LibLocaleDate::~LibLocaleDate() { }

LibLocaleDate&
LibLocaleDate::operator=(const LibLocaleDate& other)
{
	fWeekdayFormat = other.fWeekdayFormat;
	fMonthFormat = other.fMonthFormat;
	fDayFormat = other.fDayFormat;
	fYearFormat = other.fYearFormat;
	fPad = other.fPad;
	fFormat = other.fFormat;
	fLanguage = other.fLanguage;
	return *this;
}

void
LibLocaleDate::SetFormat(const char* format)
{
	// NULL counts as an empty format, for which Format returns empty text.
	fFormat = format != NULL ? format : "";
}

void
LibLocaleDate::SetLanguage(const LanguageType& language)
{
	// An unknown language leaves the old one in place, which keeps fLanguage a valid table index
	// even when Read passes on a number from a message.
	if (int32(language) >= 0 && int32(language) < kLanguageCount)
		fLanguage = language;
}

void
LibLocaleDate::AvailableLanguages(LibStringList& list)
{
	// Added in LanguageType order, so the place of a name among them is its language value.
	for (int32 i = 0; i < kLanguageCount; i++)
		list.Add(kLanguageNames[i]);
}

const char*
LibLocaleDate::MonthName(const LanguageType& language, const int& month)
{
	if (int32(language) < 0 || int32(language) >= kLanguageCount || month < 1 || month > 12)
		return "";
	return kMonths[language][month - 1];
}

const char*
LibLocaleDate::WeekDayName(const LanguageType& language, const int& day)
{
	if (int32(language) < 0 || int32(language) >= kLanguageCount || day < 0 || day > 6)
		return "";
	return kWeekDays[language][day];
}

// Each letter is replaced once; a repeat is dropped while the text around it stays, so "D/D" gives
// "5/" for the fifth. Other bytes are copied one by one, which carries UTF-8 text through
// unchanged.
LibString
LibLocaleDate::Format(const LibDate& date) const
{
	LibString text;
	bool day = false, month = false, weekDay = false, year = false;
	for (const char* c = fFormat; *c != '\0'; c++) {
		switch (*c) {
			case 'D':
				if (!day)
					text += AddDay(date.GetDay());
				day = true;
				break;
			case 'M':
				if (!month)
					text += AddMonth(date.GetMonth());
				month = true;
				break;
			case 'W':
				if (!weekDay)
					text += AddWeekDay(date);
				weekDay = true;
				break;
			case 'Y':
				if (!year)
					text += AddYear(date.GetYear());
				year = true;
				break;
			default:
				text += *c;
				break;
		}
	}
	return text;
}

LibString
LibLocaleDate::AddDay(const int& day) const
{
	return Number(day, fPad);
}

LibString
LibLocaleDate::AddMonth(const int& month) const
{
	if (fMonthFormat == kFormat0)
		return Number(month, fPad);
	const char* name = MonthName(fLanguage, month);
	if (fMonthFormat == kFormat1 && fLanguage != kJapanese)
		return Abbreviate(name, kShortMonthCharacters);
	return LibString(name);
}

LibString
LibLocaleDate::AddYear(const int& year) const
{
	// Without kFormat2 only the last two digits remain, and padding is on whatever fPad says: 2001
	// gives 1, written "01".
	int value = fYearFormat == kFormat2 ? year : year % 100;
	return Number(value, true);
}

// kFormat0 is the shortest form, "Mo" in English and one character in Japanese. kFormat1 gives
// "Mon", but the full name in Japanese.
void
LibLocaleDate::AddWeekDay(const LibWeekDay& day, LibString& text) const
{
	const char* name = WeekDayName(fLanguage, int(day));
	if (fLanguage == kJapanese) {
		if (fWeekdayFormat == kFormat0)
			text += Abbreviate(name, kJapaneseWeekDayCharacters);
		else
			text += name;
		return;
	}
	if (fWeekdayFormat == kFormat0)
		text += Abbreviate(name, kShortWeekDayCharacters);
	else if (fWeekdayFormat == kFormat1)
		text += Abbreviate(name, kMediumWeekDayCharacters);
	else
		text += name;
}

LibString
LibLocaleDate::AddWeekDay(const LibWeekDay& day) const
{
	LibString text;
	AddWeekDay(day, text);
	return text;
}

LibString
LibLocaleDate::AddWeekDay(const LibDate& date) const
{
	return AddWeekDay(date.DayOfWeek());
}

// Text the parser refuses yields today's date, so the caller cannot tell a failure from the text
// "today".
LibDate
LibLocaleDate::GetDate(const char* text) const
{
	LibDate date;
	tm broken;
	if (!LibDateParser::Parse(text, time(NULL), broken)) {
		fprintf(stderr, "LibLocaleDate::GetDate: parsedate failed\n");
		date.SetToday(true);
		return date;
	}
	date.SetDate(&broken);
	return date;
}

LibString
LibLocaleDate::ConvertToEnglish(const char* text)
{
	LibString result(text);
	result.ToUpperCase();
	// English is left out: its names stay in capitals, which the parser reads as well.
	// Replacements are in mixed case, so later passes cannot match them again: "5 mai" becomes "5
	// MAI" and then "5 May", where the German "MAI" finds nothing.
	for (int32 language = kFrench; language <= kJapanese; language++) {
		for (int month = 0; month < 12; month++)
			ReplaceName(result, kMonths[language][month], kMonths[kEnglish][month]);
	}
	for (int32 language = kFrench; language <= kJapanese; language++) {
		for (int day = 0; day < 7; day++)
			ReplaceName(result, kWeekDays[language][day], kWeekDays[kEnglish][day]);
	}
	return result;
}

void
LibLocaleDate::Read(const BMessage& message)
{
	// A field missing from the message keeps its present setting.
	int32 value;
	if (message.FindInt32("weekday", 0, &value) == B_OK)
		fWeekdayFormat = ElementFormat(value);
	if (message.FindInt32("month", 0, &value) == B_OK)
		fMonthFormat = ElementFormat(value);
	if (message.FindInt32("day", 0, &value) == B_OK)
		fDayFormat = ElementFormat(value);
	if (message.FindInt32("year", 0, &value) == B_OK)
		fYearFormat = ElementFormat(value);
	bool pad;
	if (message.FindBool("pad", 0, &pad) == B_OK)
		fPad = pad;
	const char* format;
	if (message.FindString("format", 0, &format) == B_OK)
		fFormat = format;
	if (message.FindInt32("language", 0, &value) == B_OK)
		SetLanguage(LanguageType(value));
}

status_t
LibLocaleDate::Write(BMessage& message) const
{
	// Stops at the first failure, leaving the fields added so far in the message.
	status_t status = message.AddInt32("weekday", fWeekdayFormat);
	if (status == B_OK)
		status = message.AddInt32("month", fMonthFormat);
	if (status == B_OK)
		status = message.AddInt32("day", fDayFormat);
	if (status == B_OK)
		status = message.AddInt32("year", fYearFormat);
	if (status == B_OK)
		status = message.AddBool("pad", fPad);
	if (status == B_OK)
		status = message.AddString("format", (const char*)fFormat);
	if (status == B_OK)
		status = message.AddInt32("language", fLanguage);
	return status;
}

void
LibLocaleDate::PrintToStream() const
{
	// Nothing to print: the settings are visible in the formatted text.
}
