/*
 * Writes small PNG files and reads them back as bitmaps, by path and by ref. WritePicture supplies
 * the good files, and cut or unrelated contents supply the bad ones, for which the reader must
 * return null. Bitmaps that are returned belong to the caller.
 */
#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Entry.h>
#include <TranslationUtils.h>

#include "TestEnvironment.h"

namespace {

// A 3 x 2 picture with distinct pixels, written as a PNG through the platform.
std::string
WritePicture(const char* name)
{
	BBitmap bitmap(BRect(0, 0, 2, 1), B_RGB32);
	for (int32 y = 0; y < 2; y++) {
		for (int32 x = 0; x < 3; x++)
			bitmap.vn_SetColorAt(x, y, make_color(uint8(80 * x), uint8(200 * y), 40));
	}
	std::string path = VarnookTest::TestDir() + "/" + name;
	// A failed write is recorded but does not stop the test; the path is returned either way.
	EXPECT_EQ(BTranslationUtils::vn_WriteBitmapFile(&bitmap, path.c_str()), B_OK);
	return path;
}

} // namespace

TEST(TranslationTest, ReadsAPictureFile)
{
	std::string path = WritePicture("picture.png");
	BBitmap* bitmap = BTranslationUtils::GetBitmap(path.c_str());
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 2, 1));
	// The pixel at (2, 1) was written as 80 * 2, 200 * 1 and 40. Three different values reveal
	// swapped channels.
	rgb_color c = bitmap->vn_ColorAt(2, 1);
	EXPECT_EQ(c.red, 160);
	EXPECT_EQ(c.green, 200);
	EXPECT_EQ(c.blue, 40);
	EXPECT_EQ(c.alpha, 255);
	delete bitmap;

	// The same through a ref, and by content whatever the name says.
	std::string renamed = WritePicture("picture.txt");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(renamed.c_str(), &ref), B_OK);
	bitmap = BTranslationUtils::GetBitmap(&ref);
	ASSERT_NE(bitmap, nullptr);
	delete bitmap;
}

TEST(TranslationTest, FilesThatAreNoPicturesGiveNull)
{
	std::string png = VarnookTest::ReadFile(WritePicture("whole.png"));
	// Ensures that half the file is at least 20 bytes, so the truncated case reaches beyond the
	// 8-byte PNG signature that the header-only case consists of.
	ASSERT_GT(png.size(), 40u);
	struct Case {
		const char* name;
		std::string contents;
	} cases[] = {
		{ "notes.txt", "just some text\n" },
		{ "empty.png", "" },
		{ "truncated.png", png.substr(0, png.size() / 2) },
		{ "header-only.png", png.substr(0, 8) },
	};
	for (const Case& c : cases) {
		std::string path = VarnookTest::WriteFile(c.name, c.contents);
		BBitmap* bitmap = BTranslationUtils::GetBitmap(path.c_str());
		EXPECT_EQ(bitmap, nullptr) << c.name;
		// Does nothing for the expected null and frees the bitmap if one was returned after all.
		delete bitmap;
	}
	EXPECT_EQ(BTranslationUtils::GetBitmap("/no/such/picture.png"), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmapFile(VarnookTest::TestDir().c_str()), nullptr);
	// The cast picks the path overload; a bare nullptr would fit the entry_ref one as well.
	EXPECT_EQ(BTranslationUtils::GetBitmap(static_cast<const char*>(nullptr)), nullptr);
}
