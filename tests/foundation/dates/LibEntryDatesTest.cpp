#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <utime.h>

#include <Entry.h>

#include "LibEntryDates.h"
#include "TestEnvironment.h"

TEST(LibEntryDates, DatesOfFiles)
{
	setenv("TZ", "XYZ-2", 1);
	tzset();
	std::string path = VarnookTest::WriteFile("dated.txt", "x");
	// 2001-02-03 23:30 UTC: 4 February in the zone two hours east.
	utimbuf times = { 981243000, 981243000 };
	ASSERT_EQ(utime(path.c_str(), &times), 0);

	LibDate local = LibLastModifiedDate(path.c_str(), true);
	EXPECT_EQ(local.GetDay(), 4);
	LibDate universal = LibLastModifiedDate(path.c_str(), false);
	EXPECT_EQ(universal.GetDay(), 3);
	EXPECT_EQ(universal.GetMonth(), 2);
	EXPECT_EQ(universal.GetYear(), 2001);
	BEntry entry(path.c_str());
	EXPECT_EQ(LibAccessedDate(entry, false), universal);

	// The creation date of a file made just now is today (or, near
	// midnight, yesterday in the clock of the check).
	LibDate today(true, true);
	LibDate created = LibCreationDate(path.c_str(), true);
	EXPECT_LE(today - created, 1);
	EXPECT_GE(today - created, 0);
}

TEST(LibEntryDates, MissingEntriesGiveTheEpoch)
{
	LibDate epoch(1, 1, 1970);
	EXPECT_EQ(LibLastModifiedDate("/no/such/file", true), epoch);
	EXPECT_EQ(LibLastModifiedDate(BEntry(), true), epoch);
	EXPECT_EQ(LibCreationDate("/no/such/file", false), epoch);
	testing::internal::CaptureStderr();
	EXPECT_EQ(LibCreationDate((const char*)NULL, false), epoch);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "LibCreationDate: Unable to set entry <>\n");
}
