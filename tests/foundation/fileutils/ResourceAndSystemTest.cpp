// Typed values from a file's resources, the login name and team times.

#include "FileUtilsFixture.h"

#include <ctime>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <File.h>
#include <OS.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "LibResourceUtils.h"
#include "LibSystemUtils.h"
#include "TestEnvironment.h"

// Ids 1 to 6 hold values of the size their finder expects, 7 and 8 hold values of the wrong size,
// and 9 and 42 are never added, so lookups of those two take the not-found path.
TEST_F(FileUtilsTest, ResourcesOfExactSize)
{
	std::string path = VarnookTest::WriteFile("program", "body");
	BFile file(path.c_str(), B_READ_WRITE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);

	const uint8 color[4] = {10, 20, 30, 255};
	// BRect keeps its edges in the order left, top, right, bottom, so the first float comes back
	// as left 1 and the last as bottom 40.
	const float edges[4] = {1, 2, 30, 40};
	const int32 number = -123456;
	const int8 byte = -7;
	const uint8 flag = 1;
	ASSERT_EQ(resources.AddResource(B_RGB_COLOR_TYPE, 1, color, sizeof(color)), B_OK);
	ASSERT_EQ(resources.AddResource(B_RECT_TYPE, 2, edges, sizeof(edges)), B_OK);
	ASSERT_EQ(resources.AddResource(B_INT32_TYPE, 3, &number, sizeof(number)), B_OK);
	ASSERT_EQ(resources.AddResource(B_INT8_TYPE, 4, &byte, sizeof(byte)), B_OK);
	ASSERT_EQ(resources.AddResource(B_BOOL_TYPE, 5, &flag, sizeof(flag)), B_OK);
	// The length of 7 covers just the letters of "a title", so the string is stored without its
	// terminating zero.
	ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 6, "a title", 7), B_OK);
	// Values of the wrong size are refused.
	ASSERT_EQ(resources.AddResource(B_INT32_TYPE, 7, &byte, sizeof(byte)), B_OK);
	ASSERT_EQ(resources.AddResource(B_BOOL_TYPE, 8, &number, sizeof(number)), B_OK);

	rgb_color c;
	ASSERT_TRUE(LibFindRGBResource(resources, 1, c));
	EXPECT_EQ(c, make_color(10, 20, 30, 255));
	BRect rect;
	ASSERT_TRUE(LibFindRectResource(resources, 2, rect));
	EXPECT_EQ(rect.left, 1);
	EXPECT_EQ(rect.bottom, 40);
	int32 value = 0;
	ASSERT_TRUE(LibFindLongResource(resources, 3, value));
	EXPECT_EQ(value, number);
	signed char small = 0;
	ASSERT_TRUE(LibFindShortResource(resources, 4, small));
	EXPECT_EQ(small, -7);
	bool boolean = false;
	ASSERT_TRUE(LibFindBoolResource(resources, 5, boolean));
	EXPECT_TRUE(boolean);

	// 99 is a marker: a refused lookup has to leave the caller's value as it was.
	value = 99;
	EXPECT_FALSE(LibFindLongResource(resources, 7, value));
	EXPECT_EQ(value, 99);
	EXPECT_FALSE(LibFindBoolResource(resources, 8, boolean));
	EXPECT_FALSE(LibFindLongResource(resources, 42, value));

	char text[B_PATH_NAME_LENGTH] = "old";
	ASSERT_TRUE(LibFindStringResource(resources, 6, text));
	EXPECT_STREQ(text, "a title");
	char tiny[4];
	// Four bytes leave room for three characters and the terminator, so the title is cut to "a t"
	// and the call still succeeds.
	ASSERT_TRUE(LibFindStringResource(resources, 6, tiny, sizeof(tiny)));
	EXPECT_STREQ(tiny, "a t");
	strcpy(text, "old");
	// Unlike the number lookup above, a missing string empties the buffer: "old" must not survive.
	EXPECT_FALSE(LibFindStringResource(resources, 9, text));
	EXPECT_STREQ(text, "");
}

TEST_F(FileUtilsTest, LoginName)
{
	LibString login = LibGetLogin();
	// getlogin() can fail when no terminal is attached, so the expected name then comes from the
	// password entry of the real user id.
	const char* expected = getlogin();
	if (expected == NULL || expected[0] == '\0') {
		struct passwd* entry = getpwuid(getuid());
		expected = entry != NULL ? entry->pw_name : "";
	}
	EXPECT_STREQ(login, expected);
}

TEST_F(FileUtilsTest, TeamCpuTimeCountsUserTime)
{
	// Spend some user time (checked now and then: asking costs system time),
	// then find it in the team's sum.
	auto userSeconds = [] {
		struct rusage usage;
		getrusage(RUSAGE_SELF, &usage);
		return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
	};
	double start = userSeconds();
	// volatile keeps the compiler from dropping the loop, which would leave no user time to find.
	volatile uint64 sink = 0;
	while (userSeconds() - start < 0.1) {
		for (int i = 0; i < 10000000; i++)
			sink = sink + 1;
	}
	EXPECT_GT(lib_team_cpu_time(getpid()), 0.0);
	// -5 names no team, so the time is zero and both control calls must report an error.
	EXPECT_EQ(lib_team_cpu_time(-5), 0.0);
	EXPECT_NE(lib_suspend_team(-5), B_OK);
	EXPECT_NE(lib_resume_team(-5), B_OK);
}
