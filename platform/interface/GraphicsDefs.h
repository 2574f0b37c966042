#pragma once

// Colours, colour spaces, drawing modes and patterns of the interface kit.

#include <SupportDefs.h>

/// A colour with 8-bit red, green, blue and alpha (255 = opaque).
struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	rgb_color&
	set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r;
		green = g;
		blue = b;
		alpha = a;
		return *this;
	}
	bool
	operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue
		    && alpha == other.alpha;
	}
	bool
	operator!=(const rgb_color& other) const
	{
		return !(*this == other);
	}
};

/// Builds an rgb_color.
inline rgb_color
make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	rgb_color c;
	c.set_to(red, green, blue, alpha);
	return c;
}

/// The 256 colours of an 8-bit screen and the inverse table that maps a
/// 15-bit colour (5 bits per component, red highest) to the nearest index.
struct color_map {
	int32 id;
	rgb_color color_list[256];
	uint8 inversion_map[256];
	uint8 index_map[32768];
};

/// The view colour that means "do not erase": views with it draw on what lies below.
inline constexpr rgb_color B_TRANSPARENT_COLOR = { 0x77, 0x74, 0x77, 0x00 };
inline constexpr rgb_color B_TRANSPARENT_32_BIT = { 0x77, 0x74, 0x77, 0x00 };
/// The palette index that means "transparent" in B_CMAP8 data.
inline constexpr uint8 B_TRANSPARENT_MAGIC_CMAP8 = 0xff;
inline constexpr uint8 B_TRANSPARENT_8_BIT = 0xff;
/// The 16- and 15-bit values that mean "transparent".
inline constexpr uint16 B_TRANSPARENT_MAGIC_RGBA15 = 0x39ce;
inline constexpr uint32 B_TRANSPARENT_MAGIC_RGBA32 = 0x00777477;

/// Pixel layouts. 32-bit forms are stored little-endian: blue, green, red, alpha.
/// The type is fixed, so that any number read from an archive is a value (refused when unknown).
enum color_space : uint32 {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_RGB24 = 0x0003,
	B_RGB16 = 0x0005,
	B_RGB15 = 0x0010,
	B_RGBA15 = 0x2010,
	B_CMAP8 = 0x0004,
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,

	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008,
	B_RGB24_BIG = 0x1003,
	B_RGB16_BIG = 0x1005,
	B_RGB15_BIG = 0x1010,
	B_RGBA15_BIG = 0x3010,

	B_RGB32_LITTLE = B_RGB32,
	B_RGBA32_LITTLE = B_RGBA32,
	B_RGB24_LITTLE = B_RGB24,
	B_RGB16_LITTLE = B_RGB16,
	B_RGB15_LITTLE = B_RGB15,
	B_RGBA15_LITTLE = B_RGBA15,
};

/// How drawn pixels combine with what is already there.
enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA,
};

/// Where B_OP_ALPHA takes its alpha from, and how it composes.
enum source_alpha {
	B_PIXEL_ALPHA = 0,
	B_CONSTANT_ALPHA,
};

enum alpha_function {
	B_ALPHA_OVERLAY = 0,
	B_ALPHA_COMPOSITE,
};

/// An 8 x 8 pattern: a set bit draws the high colour, a clear bit the low colour.
struct pattern {
	uint8 data[8];
	bool
	operator==(const pattern& other) const
	{
		for (int i = 0; i < 8; i++) {
			if (data[i] != other.data[i])
				return false;
		}
		return true;
	}
	bool
	operator!=(const pattern& other) const
	{
		return !(*this == other);
	}
};

inline constexpr pattern B_SOLID_HIGH = { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } };
inline constexpr pattern B_SOLID_LOW = { { 0, 0, 0, 0, 0, 0, 0, 0 } };
inline constexpr pattern B_MIXED_COLORS = { { 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55 } };

/// Main screen identifier for BScreen.
struct screen_id {
	int32 id;
};
inline constexpr screen_id B_MAIN_SCREEN_ID = { 0 };

/// Bytes per pixel of a colour space (0 for B_GRAY1 and unknown spaces).
size_t bytes_per_pixel_for(color_space space);

/// Bytes per row (padded to 4 bytes) for a row of width pixels.
int32 bytes_per_row_for(color_space space, int32 width);

/// The colour of a palette index of the system colour map.
const color_map* system_colors();
/// The 256 colours of the system colour map alone (system_colors()->color_list),
/// without building its inverse tables: for reading 8-bit pixels.
const rgb_color* vn_system_color_list();
/// The index of the system colour map nearest to a colour
/// (system_colors()->index_map of its 15-bit cell), without building the table.
uint8 vn_system_color_index(uint8 red, uint8 green, uint8 blue);

/// Information about a colour space, as the platform reports it.
bool bitmaps_support_space(color_space space, uint32* supportFlags);
