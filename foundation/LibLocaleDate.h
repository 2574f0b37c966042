#pragma once

// LibLocaleDate: turns a LibDate into display text by a small pattern and
// per-element settings, with month and weekday names in English, French,
// German, Spanish and Japanese (UTF-8). In the pattern 'D' is the day, 'M'
// the month, 'W' the weekday and 'Y' the year, each at its first occurrence
// only; every other character is copied. It also rewrites foreign month and
// weekday names into English for the date parser, and keeps its settings in
// a BMessage.

#include <SupportDefs.h>

#include "LibDate.h"
#include "LibString.h"

class BMessage;
class LibStringList;

class LibLocaleDate {
public:
	/// Meaning depends on the element: a month 0 number, 1 short name, 2 full
	/// name; a year 2 full, else two digits; a weekday 0 two letters, 1
	/// three, 2 full.
	enum ElementFormat : int32 { kFormat0 = 0, kFormat1 = 1, kFormat2 = 2 };
	enum LanguageType : int32 {
		kEnglish = 0,
		kFrench = 1,
		kGerman = 2,
		kSpanish = 3,
		kJapanese = 4
	};
	static constexpr int32 kLanguageCount = 5;

	LibLocaleDate();
	LibLocaleDate(const LibLocaleDate& other);
	virtual ~LibLocaleDate();
	LibLocaleDate& operator=(const LibLocaleDate& other);

	void
	SetWeekdayFormat(const ElementFormat& format)
	{
		fWeekdayFormat = format;
	}
	void
	SetMonthFormat(const ElementFormat& format)
	{
		fMonthFormat = format;
	}
	void
	SetDayFormat(const ElementFormat& format)
	{
		fDayFormat = format;
	}
	void
	SetYearFormat(const ElementFormat& format)
	{
		fYearFormat = format;
	}
	/// Day and numeric month below 10 get a leading 0.
	void
	PadWithZeros(const bool& pad)
	{
		fPad = pad;
	}
	void SetFormat(const char* format);
	/// A value outside the five languages is ignored.
	void SetLanguage(const LanguageType& language);

	ElementFormat
	WeekdayFormat() const
	{
		return fWeekdayFormat;
	}
	ElementFormat
	MonthFormat() const
	{
		return fMonthFormat;
	}
	ElementFormat
	DayFormat() const
	{
		return fDayFormat;
	}
	ElementFormat
	YearFormat() const
	{
		return fYearFormat;
	}
	bool
	IsPadded() const
	{
		return fPad;
	}
	const LibString&
	GetFormat() const
	{
		return fFormat;
	}
	LanguageType
	Language() const
	{
		return fLanguage;
	}
	/// True for Japanese.
	bool
	KanjiLaunguage() const
	{
		return fLanguage == kJapanese;
	}

	/// Adds the language names in the order of LanguageType.
	static void AvailableLanguages(LibStringList& list);

	/// The display text of the date.
	LibString Format(const LibDate& date) const;
	LibString AddDay(const int& day) const;
	LibString AddMonth(const int& month) const;
	LibString AddYear(const int& year) const;
	void AddWeekDay(const LibWeekDay& day, LibString& text) const;
	LibString AddWeekDay(const LibWeekDay& day) const;
	LibString AddWeekDay(const LibDate& date) const;

	/// The date the (English) text names, in local time; today when it names none.
	LibDate GetDate(const char* text) const;
	/// The text in upper case with foreign month and weekday names replaced by English ones.
	static LibString ConvertToEnglish(const char* text);

	/// Replaces the settings that are present in the message.
	void Read(const BMessage& message);
	status_t Write(BMessage& message) const;

	virtual void PrintToStream() const;

	/// The full month name (1-12) or weekday name (0-6); "" outside those.
	static const char* MonthName(const LanguageType& language, const int& month);
	static const char* WeekDayName(const LanguageType& language, const int& day);

private:
	ElementFormat fWeekdayFormat;
	ElementFormat fMonthFormat;
	ElementFormat fDayFormat;
	ElementFormat fYearFormat;
	bool fPad;
	LibString fFormat;
	LanguageType fLanguage;
};
