/*
 * Compares GColor and the palette lookup with values worked out by hand. Packing is followed in
 * both directions, through the constructor and through UnPack, because the packed form is a signed
 * number while the channels are unsigned. Scaling and lookup run from tables of input and expected
 * colour, and each scaling row works on a fresh copy. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <GColor.h>
#include <GraphicsDefs.h>

TEST(GColorTest, PacksRedHighestAndAlphaLowest)
{
	GColor color(1, 2, 3, 4);
	// Red takes the top eight bits, then green, blue and alpha, so 1, 2, 3, 4 gives 0x01020304.
	// The cast allows the comparison with an unsigned constant.
	EXPECT_EQ(uint32(color.Pack()), 0x01020304u);
	GColor back(color.Pack());
	EXPECT_TRUE(back == color);

	// The top bit set (red above 127) survives the signed 32-bit form.
	GColor strong(250, 0, 128, 255);
	GColor unpacked;
	unpacked.UnPack(strong.Pack());
	EXPECT_TRUE(unpacked == strong);
	// Red 250 is 0xfa, which makes the signed value negative. Unpacking must not let that sign
	// spill into the other channels.
	EXPECT_EQ(uint32(strong.Pack()), 0xfa0080ffu);
}

TEST(GColorTest, DefaultsCopiesAndComparisons)
{
	GColor white;
	EXPECT_TRUE(white == make_color(255, 255, 255, 255));
	rgb_color grey = make_color(152, 152, 152, 255);
	GColor copy(grey);
	EXPECT_TRUE(copy == grey);
	EXPECT_FALSE(copy != grey);
	// The two colours differ only in alpha, so alpha counts in comparisons.
	EXPECT_TRUE(copy != make_color(152, 152, 152, 0));
	copy = make_color(1, 2, 3, 4);
	GColor other(copy);
	EXPECT_TRUE(other == copy);
	other.SetTo(9, 8, 7, 6);
	rgb_color asColor = other;
	EXPECT_EQ(asColor.red, 9);
	EXPECT_EQ(asColor.alpha, 6);
}

TEST(GColorTest, BrightenAndLightenTruncateAndWrap)
{
	// Brighten divides by the factor and Lighten multiplies by it; both drop the fraction and
	// leave alpha alone. 51 / 2 = 25.5 becomes 25, and 51 x 1.5 = 76.5 becomes 76. In the wrapping
	// row 128 x 2 = 256 becomes 0.
	struct Case {
		bool lighten;
		float factor;
		GColor start;
		GColor expected;
	} cases[] = {
		{ false, 2.0f, GColor(100, 51, 7, 9), GColor(50, 25, 3, 9) },
		{ true, 1.5f, GColor(100, 51, 7, 9), GColor(150, 76, 10, 9) },
		// Kept modulo 256, not clamped: 200 x 2 = 400 -> 144.
		{ true, 2.0f, GColor(200, 128, 0, 1), GColor(144, 0, 0, 1) },
		// A zero factor leaves the colour as it is.
		{ false, 0.0f, GColor(10, 20, 30, 40), GColor(10, 20, 30, 40) },
	};
	for (const Case& c : cases) {
		GColor color(c.start);
		if (c.lighten)
			color.Lighten(c.factor);
		else
			color.Brighten(c.factor);
		EXPECT_TRUE(color == c.expected) << int(color.red) << "," << int(color.green) << ","
		                                 << int(color.blue) << "," << int(color.alpha);
	}
}

TEST(GColorTest, NearestSystemColours)
{
	// Colours that are in the palette must come back unchanged; the last two rows are slightly off
	// and have to snap to the closest entry.
	struct Case {
		rgb_color in;
		rgb_color out;
	} cases[] = {
		{ make_color(160, 160, 160), make_color(160, 160, 160) },
		{ make_color(240, 240, 240), make_color(240, 240, 240) },
		{ make_color(72, 72, 72), make_color(72, 72, 72) },
		{ make_color(216, 216, 216), make_color(216, 216, 216) },
		{ make_color(0, 0, 0), make_color(0, 0, 0) },
		{ make_color(255, 255, 255), make_color(255, 255, 255) },
		{ make_color(255, 0, 0), make_color(255, 0, 0) },
		{ make_color(162, 158, 161), make_color(160, 160, 160) },
		{ make_color(250, 5, 3), make_color(255, 0, 0) },
	};
	for (const Case& c : cases) {
		rgb_color got = lib_nearest_system_color(c.in);
		EXPECT_EQ(got.red, c.out.red);
		EXPECT_EQ(got.green, c.out.green);
		EXPECT_EQ(got.blue, c.out.blue);
		// The overload taking separate channels has to agree with the one taking a colour.
		rgb_color same = lib_nearest_system_color(c.in.red, c.in.green, c.in.blue, 255);
		EXPECT_TRUE(same == got);
	}
	// Whatever the colour, the answer is an entry of the system palette.
	const color_map* map = system_colors();
	// Steps of 17 reach both 0 and 255, since 15 x 17 = 255. Red rises while green falls, so the
	// samples cross the colour space instead of staying on the greys.
	for (int v = 0; v < 256; v += 17) {
		rgb_color got = lib_nearest_system_color(uint8(v), uint8(255 - v), uint8(v / 2), 255);
		bool found = false;
		for (int i = 0; i < 256 && !found; i++)
			found = map->color_list[i] == got;
		EXPECT_TRUE(found) << v;
	}
}

// The platform's named colours, as the foundation's colour header gives them.
TEST(NamedColors, HaveTheirClassicValues)
{
	struct Case {
		const rgb_color& color;
		uint8 value;
	} cases[] = {
		{ grey_color, 216 },
		{ dark_grey_color, 128 },
		{ light_grey_color, 240 },
		{ black_color, 0 },
		{ white_color, 255 },
	};
	// Each named colour is a grey, so one number stands for red, green and blue, with full alpha.
	for (const Case& c : cases)
		EXPECT_EQ(c.color, make_color(c.value, c.value, c.value, 255)) << int(c.value);
}
