// A program's own icons kept as resources of its file.

#include <gtest/gtest.h>

#include <AppFileInfo.h>
#include <Bitmap.h>
#include <File.h>

#include "TestEnvironment.h"

TEST(AppIcon, StoredIconsComeBackAndMissingOnesAreReported)
{
	std::string program = VarnookTest::WriteFile("program", std::string(64, 'x'));
	BFile file(program.c_str(), B_READ_WRITE);
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);

	BBitmap large(BRect(0, 0, 31, 31), B_RGBA32);
	BBitmap mini(BRect(0, 0, 15, 15), B_RGBA32);
	EXPECT_EQ(info.GetIcon(&large, B_LARGE_ICON), B_NAME_NOT_FOUND);
	EXPECT_EQ(info.GetIcon(&mini, B_LARGE_ICON), B_BAD_VALUE);

	// A red square on the large icon, stored and read back into an RGBA bitmap.
	BBitmap drawn(BRect(0, 0, 31, 31), B_RGBA32);
	for (int32 y = 0; y < 32; y++) {
		for (int32 x = 0; x < 32; x++) {
			rgb_color color = (x >= 8 && x < 24 && y >= 8 && y < 24)
			    ? rgb_color { 255, 0, 0, 255 }
			    : rgb_color { 255, 255, 255, 255 };
			drawn.vn_SetColorAt(x, y, color);
		}
	}
	ASSERT_EQ(info.SetIcon(&drawn, B_LARGE_ICON), B_OK);
	ASSERT_EQ(info.GetIcon(&large, B_LARGE_ICON), B_OK);
	rgb_color inside = large.vn_ColorAt(16, 16);
	rgb_color outside = large.vn_ColorAt(2, 2);
	EXPECT_GT(inside.red, 200);
	EXPECT_LT(inside.green, 60);
	EXPECT_GT(outside.green, 200);
	EXPECT_EQ(info.GetIcon(&mini, B_MINI_ICON), B_NAME_NOT_FOUND);

	// The icon stays with the file, and removing it leaves none.
	BFile again(program.c_str(), B_READ_WRITE);
	BAppFileInfo reopened(&again);
	ASSERT_EQ(reopened.GetIcon(&large, B_LARGE_ICON), B_OK);
	EXPECT_GT(large.vn_ColorAt(16, 16).red, 200);
	ASSERT_EQ(reopened.SetIcon(nullptr, B_LARGE_ICON), B_OK);
	EXPECT_EQ(reopened.GetIcon(&large, B_LARGE_ICON), B_NAME_NOT_FOUND);
}
