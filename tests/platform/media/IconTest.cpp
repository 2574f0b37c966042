/*
 * Asks for the icons of folders, files and a MIME type and checks that something visible was
 * drawn. ExpectIconsFor runs a path through both icon sizes and three colour spaces, and
 * VisiblePixels judges the result. The tests differ in their surroundings: as started, with a
 * display, and with no icon theme to be found.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <Bitmap.h>
#include <GuiPrivate.h>
#include <TrackerIcon.h>

#include "TestEnvironment.h"

namespace {

// Takes the icon to be square, using its width for the rows as well. A pixel counts from half
// opacity upwards.
int32
VisiblePixels(const BBitmap& icon)
{
	int32 size = icon.Bounds().IntegerWidth() + 1;
	int32 count = 0;
	for (int32 y = 0; y < size; y++) {
		for (int32 x = 0; x < size; x++)
			count += icon.vn_ColorAt(x, y).alpha >= 128 ? 1 : 0;
	}
	return count;
}

void
ExpectIconsFor(const std::string& path)
{
	for (icon_size which : { B_MINI_ICON, B_LARGE_ICON }) {
		for (color_space space : { B_CMAP8, B_RGB32, B_RGBA32 }) {
			BBitmap icon(BRect(0, 0, which - 1, which - 1), space);
			// A failed ASSERT leaves this helper only: the remaining sizes and spaces are skipped,
			// but the calling test goes on.
			ASSERT_EQ(vn_get_tracker_icon(path.c_str(), &icon, which), B_OK) << path;
			// More than an eighth of the area: over 32 pixels of 256 for the mini icon, over 128
			// of 1024 for the large one.
			EXPECT_GT(VisiblePixels(icon), which * which / 8) << path << " size " << which;
		}
	}
}

} // namespace

TEST(IconTest, EveryKindOfEntryHasIconsAtBothSizes)
{
	std::string folder = VarnookTest::TestDir() + "/folder";
	VarnookTest::WriteFile("folder/inside", "x");
	ExpectIconsFor(folder);
	ExpectIconsFor(VarnookTest::WriteFile("readme.txt", "plain text\n"));
	// The explicit length keeps the zero byte and the one after it; without it the string would
	// end after four bytes.
	ExpectIconsFor(VarnookTest::WriteFile("blob.qqq", std::string("\x01\x02\xfe\xff\x00\x13", 6)));
}

TEST(IconTest, InsideADesktopProgramTheDesktopThemeAnswers)
{
	ASSERT_TRUE(vn_gui::EnsureDisplay());
	VarnookTest::WriteFile("folder/inside", "x");
	ExpectIconsFor(VarnookTest::TestDir() + "/folder");
	ExpectIconsFor(VarnookTest::WriteFile("readme.txt", "plain text\n"));
}

TEST(IconTest, WithoutAnIconThemeTheBuiltInIconsDraw)
{
	// Points the theme search at a directory that is not created, before the first icon is
	// requested.
	setenv("XDG_DATA_DIRS", (VarnookTest::TestDir() + "/no-share").c_str(), 1);
	VarnookTest::WriteFile("folder/inside", "x");
	ExpectIconsFor(VarnookTest::TestDir() + "/folder");
	ExpectIconsFor(VarnookTest::WriteFile("readme.txt", "plain text\n"));

	BBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	ASSERT_EQ(vn_get_mime_icon("application/x-unknown-thing", &icon, B_MINI_ICON), B_OK);
	EXPECT_GT(VisiblePixels(icon), 32);
}

TEST(IconTest, WrongSizesAndMissingEntriesFail)
{
	std::string file = VarnookTest::WriteFile("readme.txt", "plain text\n");
	BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(vn_get_tracker_icon(file.c_str(), &large, B_MINI_ICON), B_BAD_VALUE);
	EXPECT_EQ(
	    vn_get_tracker_icon((VarnookTest::TestDir() + "/missing").c_str(), &large, B_LARGE_ICON),
	    B_ENTRY_NOT_FOUND);
	EXPECT_EQ(vn_get_tracker_icon(file.c_str(), nullptr, B_LARGE_ICON), B_BAD_VALUE);
}
