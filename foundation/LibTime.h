#pragma once

// LibTime: a time of day in hours, minutes and seconds. Every change is
// corrected into 00:00:00-23:59:59: seconds and minutes carry (floor
// division, so -1 second is 23:59:59) and whole days are dropped. The
// adding operations are virtual so that LibDateTime can carry those days
// into its date.
//
// A plain value class: no locking, copy freely.

#include <ctime>

#include <SupportDefs.h>

class BMessage;

class LibTime {
public:
	static constexpr int32 kSecondsPerDay = 86400;

	/// Units of TimeZone().
	enum { kZoneSeconds = 1, kZoneMinutes = 2, kZoneHours = 3 };

	LibTime(const int32& hours, const int32& minutes, const int32& seconds);
	/// 00:00:00.
	LibTime();
	/// With now true, the current time (local or universal); otherwise 00:00:00.
	LibTime(const bool& now, const bool& local);
	LibTime(const LibTime& other);
	virtual ~LibTime();

	LibTime& operator=(const LibTime& other);

	void SetTime(const int32& hours, const int32& minutes, const int32& seconds);
	void SetHours(const int32& hours);
	void SetMinutes(const int32& minutes);
	void SetSeconds(const int32& seconds);
	void SetTime(const tm* time);
	void GetTime(tm& time) const;
	/// Fixed form "HH:MM:SS"; false (time unchanged) when the text is not in that form.
	bool SetTime(const char* text);
	/// Hours with a fraction: 1.5 gives 01:30:00.
	void SetTime(const float& hours);
	/// The local time of a time stamp; with local false, universal time.
	void SetTime(const time_t& stamp, const bool& local);
	/// Free entry "H", "H:M" or "HH:MM" (seconds become 0); false on malformed text.
	bool SetUnformattedTime(const char* text);

	int32
	GetHours() const
	{
		return fHours;
	}
	int32
	GetMinutes() const
	{
		return fMinutes;
	}

	virtual status_t Archive(BMessage& archive) const;
	virtual status_t Restore(const BMessage& archive);
	virtual void SetNow(const bool& local = true);
	virtual void AddHours(const int32& hours);
	virtual void AddMinutes(const int32& minutes);
	virtual void AddSeconds(const int32& seconds);
	virtual int32 GetSeconds() const;

	/// hours * 3600 + minutes * 60 + seconds.
	int32 NumberOfSeconds() const;
	double NumberOfMinutes() const;
	/// The local offset from universal time now, in seconds, minutes (kZoneMinutes) or hours
	/// (kZoneHours).
	static double TimeZone(const int& unit);

	/// The difference in seconds, wrapped into one day (01:00 - 23:00 is 02:00:00).
	LibTime operator-(const LibTime& other) const;

	bool
	operator==(const LibTime& other) const
	{
		return Compare(other) == 0;
	}
	bool
	operator!=(const LibTime& other) const
	{
		return Compare(other) != 0;
	}
	bool
	operator<(const LibTime& other) const
	{
		return Compare(other) < 0;
	}
	bool
	operator<=(const LibTime& other) const
	{
		return Compare(other) <= 0;
	}
	bool
	operator>(const LibTime& other) const
	{
		return Compare(other) > 0;
	}
	bool
	operator>=(const LibTime& other) const
	{
		return Compare(other) >= 0;
	}

	void PrintToStream() const;

protected:
	/// Brings the fields into range; returns the whole days that were dropped.
	int32 CorrectTime();
	int Compare(const LibTime& other) const;

	int32 fHours;
	int32 fMinutes;
	int32 fSeconds;
};
