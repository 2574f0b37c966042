/*
 * Builds bitmaps with known pixels and checks what LibBitmap makes of them: thumbnails, file
 * icons, archives and pictures. The gradient source writes each pixel's position into its colour,
 * so a scaled or cropped result shows which source pixels it came from. Thumbnails and pictures
 * are new objects owned by the caller, and a null result means that nothing could be made. The
 * icon tests need real files, which they first write to the test folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <Entry.h>
#include <LibBitmap.h>
#include <Message.h>
#include <Node.h>
#include <Picture.h>

#include "TestEnvironment.h"

namespace {

// A B_RGB32 source whose red encodes the column and green the row (modulo 256).
std::unique_ptr<BBitmap>
Gradient(int32 width, int32 height)
{
	// The edges of a BRect are inclusive, so a width of 64 needs a right edge of 63.
	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGB32);
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			// Rows are stepped by BytesPerRow because they can be padded. Within a pixel B_RGB32
			// stores blue, green, red and alpha, in that order.
			uint8* p = bits + y * bitmap->BytesPerRow() + x * 4;
			p[0] = 7;
			p[1] = uint8(y);
			p[2] = uint8(x);
			p[3] = 255;
		}
	}
	return bitmap;
}

// IntegerWidth is the distance between the inclusive edges, 63 for 64 pixels, hence the added one.
int32
Width(const BBitmap* b)
{
	return b->Bounds().IntegerWidth() + 1;
}

int32
Height(const BBitmap* b)
{
	return b->Bounds().IntegerHeight() + 1;
}

} // namespace

TEST(LibBitmapTest, ThumbnailSizes)
{
	// The longer side is brought down to the size and the other follows: 100 x 250 gives 100 x 64
	// / 250 = 25.6, rounded to 26. Very long sources are cropped around their centre first, so
	// 1000 x 100 becomes a square and 300 x 50 keeps its height of 50. Small sources such as 40 x
	// 30 are not enlarged.
	struct Case {
		int32 width, height, size;
		int32 outWidth, outHeight;
	} cases[] = {
		{ 200, 100, 64, 64, 32 },
		{ 100, 250, 64, 26, 64 },
		{ 1000, 100, 64, 64, 64 },
		{ 300, 50, 64, 64, 50 },
		{ 40, 30, 64, 40, 30 },
		{ 64, 64, 64, 64, 64 },
		{ 1, 1, 64, 1, 1 },
		{ 500, 2, 64, 64, 2 },
	};
	for (const Case& c : cases) {
		auto source = Gradient(c.width, c.height);
		// Dithering changes only the colour space of the result, to palette indices, and never its
		// size.
		for (bool dither : { false, true }) {
			std::unique_ptr<BBitmap> thumb(LibBitmap::Thumbnail(source.get(), c.size, dither));
			ASSERT_NE(thumb, nullptr) << c.width << "x" << c.height;
			EXPECT_EQ(Width(thumb.get()), c.outWidth) << c.width << "x" << c.height;
			EXPECT_EQ(Height(thumb.get()), c.outHeight) << c.width << "x" << c.height;
			EXPECT_EQ(thumb->ColorSpace(), dither ? B_CMAP8 : B_RGB32);
			EXPECT_EQ(thumb->Bounds().left, 0);
			EXPECT_EQ(thumb->Bounds().top, 0);
		}
	}
}

TEST(LibBitmapTest, ThumbnailsOfEmptySizesAreNull)
{
	auto source = Gradient(20, 10);
	EXPECT_EQ(LibBitmap::Thumbnail(source.get(), 0, false), nullptr);
	EXPECT_EQ(LibBitmap::Thumbnail(source.get(), -5, true), nullptr);
	EXPECT_EQ(LibBitmap::Thumbnail(nullptr, 64, false), nullptr);
	// The right edge lies left of the left edge, so this bitmap has no pixels and is refused like
	// a null source.
	BBitmap invalid(BRect(5, 5, 0, 0), B_RGB32);
	EXPECT_EQ(LibBitmap::Thumbnail(&invalid, 64, false), nullptr);
}

TEST(LibBitmapTest, ElongatedSourcesUseTheirCentre)
{
	// 300 x 50 into 64: the centred 64 x 50 strip, copied pixel for pixel.
	auto strip = Gradient(300, 50);
	std::unique_ptr<BBitmap> thumb(LibBitmap::Thumbnail(strip.get(), 64, false));
	ASSERT_NE(thumb, nullptr);
	// The strip starts at column 118. Nothing is scaled here, so red at output column 63 must be
	// exactly 118 + 63 = 181.
	const int32 start = (300 - 64) / 2;
	for (int32 x : { 0, 1, 31, 63 }) {
		for (int32 y : { 0, 25, 49 }) {
			rgb_color c = thumb->vn_ColorAt(x, y);
			EXPECT_EQ(c.red, uint8(start + x));
			EXPECT_EQ(c.green, uint8(y));
			EXPECT_EQ(c.blue, 7);
		}
	}

	// 1000 x 100 into 64: the centred 100 x 100 square, averaged. Its red
	// values run 450 .. 549 (modulo 256), so the first output column holds
	// the averages of the square's first columns.
	auto wide = Gradient(1000, 100);
	thumb.reset(LibBitmap::Thumbnail(wide.get(), 64, false));
	ASSERT_NE(thumb, nullptr);
	// Each output column covers 100 / 64, about 1.56, source columns. Column 0 therefore mixes 450
	// and 451, which are 194 and 195 modulo 256, and the range of 194 to 196 leaves room for
	// rounding.
	rgb_color first = thumb->vn_ColorAt(0, 0);
	EXPECT_GE(first.red, uint8(450 % 256));
	EXPECT_LE(first.red, uint8(450 % 256 + 2));
	EXPECT_EQ(first.blue, 7);
}

TEST(LibBitmapTest, ThumbnailAveragesAndDithers)
{
	// A flat palette colour stays exact with and without dither.
	const color_map* map = system_colors();
	BBitmap flat(BRect(0, 0, 99, 49), B_RGB32);
	// Taking the colour from the palette itself means that dithering has no error to spread, so
	// each output pixel must be this very entry.
	rgb_color panel = map->color_list[0x1b];
	for (int32 y = 0; y < 50; y++) {
		for (int32 x = 0; x < 100; x++)
			flat.vn_SetColorAt(x, y, panel);
	}
	std::unique_ptr<BBitmap> plain(LibBitmap::Thumbnail(&flat, 20, false));
	std::unique_ptr<BBitmap> dithered(LibBitmap::Thumbnail(&flat, 20, true));
	ASSERT_NE(plain, nullptr);
	ASSERT_NE(dithered, nullptr);
	const uint8* indices = static_cast<const uint8*>(dithered->Bits());
	// 100 x 50 brought down to 20 gives 20 x 10 pixels, the area checked here.
	for (int32 y = 0; y < 10; y++) {
		for (int32 x = 0; x < 20; x++) {
			EXPECT_TRUE(plain->vn_ColorAt(x, y) == panel);
			// A dithered thumbnail holds palette indices, so its bytes are compared with the
			// entry's index and not with a colour.
			EXPECT_EQ(indices[y * dithered->BytesPerRow() + x], 0x1b);
		}
	}

	// Two columns of black and white average to mid grey; dithering a mid
	// grey mixes palette colours that average close to it.
	BBitmap stripes(BRect(0, 0, 63, 63), B_RGB32);
	for (int32 y = 0; y < 64; y++) {
		for (int32 x = 0; x < 64; x++)
			stripes.vn_SetColorAt(x, y, (x % 2) ? make_color(255, 255, 255) : make_color(0, 0, 0));
	}
	plain.reset(LibBitmap::Thumbnail(&stripes, 32, false));
	ASSERT_NE(plain, nullptr);
	ASSERT_EQ(Width(plain.get()), 32);
	// Halving the width puts one black and one white column into each output pixel: (0 + 255) / 2
	// = 127.5, cut to 127.
	EXPECT_EQ(plain->vn_ColorAt(5, 5).red, 127);
	dithered.reset(LibBitmap::Thumbnail(&stripes, 32, true));
	ASSERT_NE(dithered, nullptr);
	double sum = 0;
	for (int32 y = 0; y < 32; y++) {
		for (int32 x = 0; x < 32; x++)
			sum += dithered->vn_ColorAt(x, y).red;
	}
	// A single dithered pixel can be far from the grey, since it has to be a palette colour. Only
	// the mean over all 1024 pixels has to come close to 127.
	EXPECT_NEAR(sum / (32 * 32), 127, 12);
}

TEST(LibBitmapTest, ThumbnailOfAnEightBitSource)
{
	BBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	memset(icon.Bits(), 0x1b, icon.BitsLength());
	std::unique_ptr<BBitmap> thumb(LibBitmap::Thumbnail(&icon, 8, false));
	ASSERT_NE(thumb, nullptr);
	EXPECT_EQ(Width(thumb.get()), 8);
	// The source bytes are palette indices and have to be looked up: index 0x1b stands for a grey
	// of 216, while a byte taken as a brightness would give 27.
	EXPECT_EQ(thumb->vn_ColorAt(3, 3).red, 216);
}

TEST(LibBitmapTest, IconDataConstructorReadsPaddedRows)
{
	// 11 x 11 pixels in rows of 12 bytes, the form of the table's latch images.
	uint8 data[132];
	// The last byte of each 12-byte row is padding and set to 0, while the other eleven hold the
	// row number. Reading the data as unpadded 11-byte rows would shift every row after the first
	// and fail the comparison.
	for (int i = 0; i < 132; i++)
		data[i] = uint8(i % 12 == 11 ? 0x00 : (i / 12));
	LibBitmap latch(BRect(0, 0, 10, 10), data, B_CMAP8);
	ASSERT_EQ(latch.InitCheck(), B_OK);
	ASSERT_EQ(latch.BytesPerRow(), 12);
	EXPECT_EQ(memcmp(latch.Bits(), data, 132), 0);

	uint8 mini[256];
	memset(mini, 0x3f, sizeof(mini));
	LibBitmap arrow(BRect(0, 0, 15, 15), mini, B_CMAP8);
	// The last of the 16 x 16 bytes shows that the data was copied to its end.
	EXPECT_EQ(static_cast<const uint8*>(arrow.Bits())[255], 0x3f);
}

TEST(LibBitmapTest, FileIconsAtBothSizes)
{
	std::string text = VarnookTest::WriteFile("readme.txt", "text\n");
	VarnookTest::WriteFile("folder/inside", "x");
	std::string folder = VarnookTest::TestDir() + "/folder";
	// The icon size constants equal the edge length in pixels, 16 and 32, so they also give the
	// bounds and the loop limits.
	for (icon_size which : { B_MINI_ICON, B_LARGE_ICON }) {
		BRect bounds(0, 0, which - 1, which - 1);
		LibBitmap fromPath(bounds, B_CMAP8);
		EXPECT_EQ(fromPath.SetTo(text.c_str(), which), B_OK);
		LibBitmap fromEntry(bounds, B_CMAP8);
		BEntry entry(folder.c_str());
		EXPECT_EQ(fromEntry.SetTo(entry, which), B_OK);
		// This icon goes into a 32-bit bitmap, so loading has to work for both colour spaces.
		LibBitmap fromNode(bounds, B_RGB32);
		BNode node(text.c_str());
		EXPECT_EQ(fromNode.SetTo(node, which), B_OK);
		int32 visible = 0;
		for (int32 y = 0; y < which; y++) {
			for (int32 x = 0; x < which; x++)
				visible += fromEntry.vn_ColorAt(x, y).alpha >= 128 ? 1 : 0;
		}
		// A result of B_OK alone could hide a blank icon. More than an eighth of the pixels must
		// be mostly opaque: over 32 for the small size and over 128 for the large one.
		EXPECT_GT(visible, which * which / 8);
	}

	// A missing file leaves a blank icon, not the previous one.
	LibBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	// A real icon is loaded first, so that pixels left over from it would be noticed after the
	// failed load.
	ASSERT_EQ(icon.SetTo(text.c_str(), B_MINI_ICON), B_OK);
	EXPECT_NE(icon.SetTo((VarnookTest::TestDir() + "/gone.txt").c_str(), B_MINI_ICON), B_OK);
	const uint8* bits = static_cast<const uint8*>(icon.Bits());
	for (int32 i = 0; i < icon.BitsLength(); i++)
		ASSERT_EQ(bits[i], B_TRANSPARENT_MAGIC_CMAP8);
}

TEST(LibBitmapTest, IconsSurviveArchiving)
{
	std::string text = VarnookTest::WriteFile("readme.txt", "text\n");
	LibBitmap icon(BRect(0, 0, 15, 15), B_CMAP8);
	ASSERT_EQ(icon.SetTo(text.c_str(), B_MINI_ICON), B_OK);
	BMessage archive;
	ASSERT_EQ(icon.Archive(&archive, true), B_OK);
	LibBitmap restored(&archive);
	ASSERT_EQ(restored.InitCheck(), B_OK);
	EXPECT_EQ(restored.ColorSpace(), B_CMAP8);
	// The restored bitmap is built from the message alone, so equal bytes show that the pixels
	// themselves were archived and not a reference to the file.
	EXPECT_EQ(memcmp(restored.Bits(), icon.Bits(), icon.BitsLength()), 0);
}

TEST(LibBitmapTest, BitmapsBecomePictures)
{
	uint8 data[24 * 24];
	memset(data, 0x1b, sizeof(data));
	// The rows are 24 bytes long, a multiple of four, so this data needs no padding. The picture
	// belongs to the caller, who deletes it.
	BPicture* picture = LibBitmapToPicture(BRect(0, 0, 23, 23), data, B_CMAP8);
	ASSERT_NE(picture, nullptr);
	EXPECT_GE(picture->vn_CountOperations(), 1);
	delete picture;
	// A right edge of -1 describes a rectangle without pixels, which gives null just like a
	// missing bitmap.
	EXPECT_EQ(LibBitmapToPicture(BRect(0, 0, -1, -1), data, B_CMAP8), nullptr);
	EXPECT_EQ(LibBitmapToPicture(nullptr), nullptr);
}
