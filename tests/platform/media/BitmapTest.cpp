/*
 * Checks bitmaps from the outside: row padding, unusable geometry, the blank starting state, pixel
 * conversion, archiving and locking. The tests build their own bitmaps, so none depends on another
 * having run. Pixels go in through SetBits or vn_SetColorAt and are read back through vn_ColorAt
 * or straight from Bits. Expected palette colours come from the table that system_colors returns,
 * so the conversion tests rest on the palette test further down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <GraphicsDefs.h>
#include <Message.h>
#include <TypeConstants.h>

namespace {

// Alpha counts too, so the right colour with the wrong opacity is a mismatch.
bool
SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

} // namespace

TEST(BitmapTest, GeometryAndRowPadding)
{
	struct Case {
		color_space space;
		BRect bounds;
		// Pixels per row times bytes per pixel, rounded up to a multiple of four. Bounds are
		// inclusive, so 0 to 10 is 11 pixels: 11 bytes pad to 12 in B_CMAP8. Five B_RGB24 pixels
		// take 15 bytes and pad to 16.
		int32 bytesPerRow;
	} cases[] = {
		{ B_CMAP8, BRect(0, 0, 10, 10), 12 },
		{ B_CMAP8, BRect(0, 0, 15, 15), 16 },
		{ B_RGB32, BRect(0, 0, 10, 10), 44 },
		{ B_RGBA32, BRect(5, 5, 14, 6), 40 },
		{ B_GRAY8, BRect(0, 0, 2, 0), 4 },
		{ B_RGB24, BRect(0, 0, 4, 1), 16 },
	};
	for (const Case& c : cases) {
		BBitmap bitmap(c.bounds, c.space);
		ASSERT_EQ(bitmap.InitCheck(), B_OK);
		EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow);
		// The row count is the height plus one. BRect(5, 5, 14, 6) has a height of 1 but two rows,
		// so its length is 80 bytes.
		EXPECT_EQ(bitmap.BitsLength(), c.bytesPerRow * (c.bounds.IntegerHeight() + 1));
		EXPECT_EQ(bitmap.ColorSpace(), c.space);
		EXPECT_EQ(bitmap.Bounds(), c.bounds);
	}
}

TEST(BitmapTest, BadBoundsAndSpacesFailCleanly)
{
	BBitmap inverted(BRect(10, 10, 0, 0), B_RGB32);
	EXPECT_NE(inverted.InitCheck(), B_OK);
	EXPECT_EQ(inverted.Bits(), nullptr);
	// About 100001 * 100001 * 4 bytes, some 40 billion, which is more than a 32-bit length can
	// count.
	BBitmap huge(BRect(0, 0, 100000, 100000), B_RGB32);
	EXPECT_NE(huge.InitCheck(), B_OK);
	BBitmap unknown(BRect(0, 0, 9, 9), color_space(0x7777));
	EXPECT_NE(unknown.InitCheck(), B_OK);
	// Setting bits on a failed bitmap is harmless.
	uint8 bytes[16] = {};
	inverted.SetBits(bytes, sizeof(bytes), 0, B_RGB32);
}

TEST(BitmapTest, NewBitmapsAreBlank)
{
	BBitmap cmap(BRect(0, 0, 15, 15), B_CMAP8);
	const uint8* bits = static_cast<const uint8*>(cmap.Bits());
	// A row of 16 one-byte pixels needs no padding, so these 256 bytes are pixels throughout.
	for (int32 i = 0; i < cmap.BitsLength(); i++)
		ASSERT_EQ(bits[i], B_TRANSPARENT_MAGIC_CMAP8);
	BBitmap rgb(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_EQ(rgb.vn_ColorAt(2, 2).alpha, 0);
}

TEST(BitmapTest, SetBitsConvertsBetweenColourSpaces)
{
	const color_map* map = system_colors();
	// Icon data: 3 x 2 pixels, rows padded to four bytes.
	const uint8 icon[8] = { 0, 0x1b, B_TRANSPARENT_MAGIC_CMAP8, 0x55, 0x3f, 0x66, 0x10, 0x55 };
	struct Case {
		color_space space;
	} cases[] = { { B_CMAP8 }, { B_RGB32 }, { B_RGBA32 } };
	for (const Case& c : cases) {
		BBitmap bitmap(BRect(0, 0, 2, 1), c.space);
		bitmap.SetBits(icon, sizeof(icon), 0, B_CMAP8);
		// The icon's pixels without the 0x55 that pads each source row. If the source stride were
		// taken as three bytes, 0x55 would turn up as the first pixel of the second row.
		const uint8 indices[6] = { 0, 0x1b, B_TRANSPARENT_MAGIC_CMAP8, 0x3f, 0x66, 0x10 };
		for (int i = 0; i < 6; i++) {
			rgb_color expected = map->color_list[indices[i]];
			// The index runs along the rows: i = 4 is column 1 of row 1, where 0x66 is expected.
			rgb_color got = bitmap.vn_ColorAt(i % 3, i / 3);
			// For the transparent index only the alpha is fixed; the other channels may differ
			// between colour spaces.
			if (indices[i] == B_TRANSPARENT_MAGIC_CMAP8) {
				EXPECT_EQ(got.alpha, 0) << "space " << c.space;
				continue;
			}
			EXPECT_TRUE(SameColor(got, expected)) << "space " << c.space << " pixel " << i;
		}
	}

	// 32-bit pixels (blue, green, red, alpha) into 8 bits pick the nearest palette entry.
	const uint8 rgba[8] = { 0, 0, 255, 255, 216, 216, 216, 255 };
	BBitmap cmap(BRect(0, 0, 1, 0), B_CMAP8);
	cmap.SetBits(rgba, sizeof(rgba), 0, B_RGBA32);
	EXPECT_TRUE(SameColor(cmap.vn_ColorAt(0, 0), make_color(255, 0, 0)));
	// The second byte is the pixel at x = 1. Grey 216 is palette entry 0x1b, so the match is exact
	// here.
	EXPECT_EQ(static_cast<const uint8*>(cmap.Bits())[1], 0x1b);

	// A short buffer converts only what it holds.
	BBitmap partial(BRect(0, 0, 3, 0), B_RGB32);
	const uint8 two[2] = { 0, 0x1b };
	partial.SetBits(two, 2, 0, B_CMAP8);
	EXPECT_TRUE(SameColor(partial.vn_ColorAt(1, 0), map->color_list[0x1b]));
	// Two source bytes reach pixels 0 and 1 of the four; pixel 2 keeps the transparent state it
	// was created with.
	EXPECT_EQ(partial.vn_ColorAt(2, 0).alpha, 0);
}

TEST(BitmapTest, SystemPaletteEntriesConvertToThemselves)
{
	const color_map* map = system_colors();
	ASSERT_NE(map, nullptr);
	EXPECT_EQ(map->color_list[0x1b].red, 216);
	EXPECT_EQ(map->color_list[B_TRANSPARENT_MAGIC_CMAP8].alpha, 0);
	BBitmap cmap(BRect(0, 0, 0, 0), B_CMAP8);
	for (int i = 0; i < 255; i++) {
		rgb_color c = map->color_list[i];
		// Storing a colour in an 8-bit pixel reduces it to an index, so it survives only if the
		// search finds an entry with exactly that colour.
		cmap.vn_SetColorAt(0, 0, c);
		EXPECT_TRUE(SameColor(cmap.vn_ColorAt(0, 0), c)) << "entry " << i;
		// The 15-bit table keeps a colour within its cell.
		uint8 index = map->index_map[((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3)];
		// The table key keeps the top five bits of a channel, so 216 to 223 share the value 27.
		// The entry found may differ from entry i but must lie in the same cell.
		rgb_color cell = map->color_list[index];
		EXPECT_EQ(cell.red >> 3, c.red >> 3) << "entry " << i;
		EXPECT_EQ(cell.green >> 3, c.green >> 3) << "entry " << i;
		EXPECT_EQ(cell.blue >> 3, c.blue >> 3) << "entry " << i;
	}
	// Greys the look depends on are palette colours.
	for (uint8 grey : { 72, 160, 216, 240 }) {
		// For 216 the three parts are 27, which makes the key 27 * 1024 + 27 * 32 + 27 = 28539.
		uint8 index = map->index_map[((grey >> 3) << 10) | ((grey >> 3) << 5) | (grey >> 3)];
		EXPECT_EQ(map->color_list[index].red, grey);
	}
}

TEST(BitmapTest, ArchiveRoundTrip)
{
	for (color_space space : { B_CMAP8, B_RGB32, B_RGBA32 }) {
		BBitmap original(BRect(0, 0, 6, 4), space);
		for (int32 y = 0; y < 5; y++) {
			// At x = 6 the red value 306 wraps to 50 in the cast, still different from the 51 at x
			// = 1.
			for (int32 x = 0; x < 7; x++)
				original.vn_SetColorAt(x, y, make_color(uint8(x * 51), uint8(y * 51), 102));
		}
		BMessage archive;
		ASSERT_EQ(original.Archive(&archive, true), B_OK);
		// Through the flattened form, as documents keep it.
		std::string flat;
		ASSERT_EQ(archive.Flatten(&flat), B_OK);
		BMessage restored;
		ASSERT_EQ(restored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
		BBitmap* copy = BBitmap::Instantiate(&restored);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->Bounds(), original.Bounds());
		EXPECT_EQ(copy->ColorSpace(), space);
		// The lengths must agree before the memcmp, which reads that many bytes from both bitmaps,
		// row padding included.
		ASSERT_EQ(copy->BitsLength(), original.BitsLength());
		EXPECT_EQ(memcmp(copy->Bits(), original.Bits(), original.BitsLength()), 0);
		delete copy;
	}

	// A shallow archive keeps the geometry only.
	BBitmap source(BRect(0, 0, 3, 3), B_RGB32);
	BMessage shallow;
	ASSERT_EQ(source.Archive(&shallow, false), B_OK);
	BBitmap fromShallow(&shallow);
	EXPECT_EQ(fromShallow.InitCheck(), B_OK);
	EXPECT_EQ(fromShallow.Bounds(), source.Bounds());
}

TEST(BitmapTest, DamagedArchivesAreRefused)
{
	BBitmap source(BRect(0, 0, 3, 3), B_RGB32);
	BMessage good;
	ASSERT_EQ(source.Archive(&good), B_OK);

	BMessage empty;
	EXPECT_EQ(BBitmap::Instantiate(&empty), nullptr);
	EXPECT_EQ(BBitmap::Instantiate(nullptr), nullptr);

	// The damaged archives are copies of the good one with a single field changed, so a refusal
	// can be traced to that field.
	BMessage shortData(good);
	uint8 few[10] = {};
	ASSERT_EQ(shortData.RemoveName("_data"), B_OK);
	// A 4 x 4 bitmap with four bytes per pixel needs 64 bytes; ten cannot fill it.
	ASSERT_EQ(shortData.AddData("_data", B_RAW_TYPE, few, sizeof(few)), B_OK);
	EXPECT_EQ(BBitmap::Instantiate(&shortData), nullptr);

	BMessage hugeFrame(good);
	ASSERT_EQ(hugeFrame.ReplaceRect("_frame", BRect(0, 0, 1e9, 1e9)), B_OK);
	EXPECT_EQ(BBitmap::Instantiate(&hugeFrame), nullptr);

	BMessage badSpace(good);
	ASSERT_EQ(badSpace.ReplaceInt32("_cspace", 0x4321), B_OK);
	EXPECT_EQ(BBitmap::Instantiate(&badSpace), nullptr);
}

TEST(BitmapTest, ViewsWithoutDisplayAreHeldAndLocked)
{
	BBitmap plain(BRect(0, 0, 9, 9), B_RGB32);
	EXPECT_FALSE(plain.Lock());
	// The third argument makes the bitmap one that can hold views; without it Lock fails, as for
	// the plain bitmap above.
	BBitmap offscreen(BRect(0, 0, 9, 9), B_RGB32, true);
	ASSERT_TRUE(offscreen.Lock());
	EXPECT_TRUE(offscreen.IsLocked());
	offscreen.Unlock();
	EXPECT_FALSE(offscreen.IsLocked());
}
