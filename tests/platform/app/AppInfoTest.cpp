// BApplication::GetAppInfo describes the running program.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <Application.h>
#include <OS.h>
#include <Path.h>
#include <Roster.h>

TEST(AppInfo, DescribesTheRunningProgram)
{
	BApplication app("application/x-vnd.Varnook-tests");
	app_info info;
	ASSERT_EQ(app.GetAppInfo(&info), B_OK);
	EXPECT_STREQ(info.signature, "application/x-vnd.Varnook-tests");
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.thread, find_thread(nullptr));
	// A program without launch flags in its resources launches once.
	EXPECT_EQ(info.flags, uint32(B_SINGLE_LAUNCH));
	char* real = realpath("/proc/self/exe", nullptr);
	ASSERT_NE(real, nullptr);
	EXPECT_STREQ(BPath(&info.ref).Path(), real);
	free(real);

	EXPECT_EQ(app.GetAppInfo(nullptr), B_BAD_VALUE);
}
