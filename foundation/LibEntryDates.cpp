/*
 * Turns the creation or modification time stamp of an entry into a LibDate. The stamp is broken
 * down in local or universal time by DateOf, and each failure on the way ends in Epoch(), so a
 * caller cannot tell it from a real date of 1 January 1970.
 */
#include "LibEntryDates.h"

#include <cstdio>

namespace {

LibDate
Epoch()
{
	return LibDate(1, 1, 1970);
}

LibDate
DateOf(const time_t& stamp, const bool& local)
{
	tm broken;
	// The zone can change the day: 23:30 in universal time is already the next date two hours
	// further east.
	if ((local ? localtime_r(&stamp, &broken) : gmtime_r(&stamp, &broken)) == NULL)
		return Epoch();
	LibDate date;
	date.SetDate(&broken);
	return date;
}

LibDate
CreationDate(const BEntry& entry, const bool& local)
{
	time_t stamp;
	if (entry.GetCreationTime(&stamp) != B_OK)
		return Epoch();
	return DateOf(stamp, local);
}

} // namespace

LibDate
LibCreationDate(const entry_ref& ref, const bool& local)
{
	BEntry entry(&ref);
	if (entry.InitCheck() != B_OK) {
		fprintf(stderr, "LibCreationDate: Unable to set entry\n");
		return Epoch();
	}
	return CreationDate(entry, local);
}

LibDate
LibCreationDate(const char* path, const bool& local)
{
	BEntry entry(path);
	if (entry.InitCheck() != B_OK) {
		fprintf(stderr, "LibCreationDate: Unable to set entry <%s>\n", path != NULL ? path : "");
		return Epoch();
	}
	return CreationDate(entry, local);
}

LibDate
LibLastModifiedDate(const BEntry& entry, const bool& local)
{
	time_t stamp;
	// This check also serves the path overload, which passes its entry on unchecked.
	if (entry.InitCheck() != B_OK || entry.GetModificationTime(&stamp) != B_OK)
		return Epoch();
	return DateOf(stamp, local);
}

LibDate
LibLastModifiedDate(const char* path, const bool& local)
{
	BEntry entry(path);
	return LibLastModifiedDate(entry, local);
}

LibDate
LibAccessedDate(const BEntry& entry, const bool& local)
{
	return LibLastModifiedDate(entry, local);
}
