/*
 * Keeps a colour as four separate bytes and converts it to and from rgb_color and a packed 32-bit
 * number. Both assignment operators go through SetTo, and the two brightness methods pass red,
 * green and blue through Scaled while leaving alpha alone. The palette lookup at the end is
 * independent of the class and asks the main screen for the index.
 */
#include "GColor.h"

#include <cmath>
#include <cstdio>

#include <Screen.h>

namespace {

// One component scaled and kept modulo 256; unchanged when the result is no
// number (a zero or infinite factor).
unsigned char
Scaled(unsigned char component, double value)
{
	// The size check has to come before the cast below, because converting a double outside the
	// int64 range is undefined.
	if (!std::isfinite(value) || std::fabs(value) > 1e15)
		return component;
	int64 whole = int64(std::trunc(value));
	// Wraps instead of clamping, so 256 becomes 0 and 510 becomes 254.
	return (unsigned char)(uint64(whole) & 0xff);
}

} // namespace

// Constant-initialised, so usable from other files' static initialisers.
const rgb_color grey_color = { 216, 216, 216, 255 };
const rgb_color dark_grey_color = { 128, 128, 128, 255 };
const rgb_color light_grey_color = { 240, 240, 240, 255 };
const rgb_color black_color = { 0, 0, 0, 255 };
const rgb_color white_color = { 255, 255, 255, 255 };

GColor::GColor() :
    red(255),
    green(255),
    blue(255),
    alpha(255)
{
}

GColor::GColor(const int32& packed)
{
	UnPack(packed);
}

GColor::GColor(const unsigned char& r, const unsigned char& g, const unsigned char& b,
    const unsigned char& a) :
    red(r),
    green(g),
    blue(b),
    alpha(a)
{
}

GColor::GColor(const rgb_color& color) :
    red(color.red),
    green(color.green),
    blue(color.blue),
    alpha(color.alpha)
{
}

GColor::GColor(const GColor& other) :
    red(other.red),
    green(other.green),
    blue(other.blue),
    alpha(other.alpha)
{
}

GColor::~GColor() { }

void
GColor::SetTo(
    const unsigned char& r, const unsigned char& g, const unsigned char& b, const unsigned char& a)
{
	red = r;
	green = g;
	blue = b;
	alpha = a;
}

GColor&
GColor::operator=(const rgb_color& color)
{
	SetTo(color.red, color.green, color.blue, color.alpha);
	return *this;
}

GColor&
GColor::operator=(const GColor& other)
{
	SetTo(other.red, other.green, other.blue, other.alpha);
	return *this;
}

int32
GColor::Pack() const
{
	// Widened to uint32 before shifting, since a red of 128 or more moved up 24 bits would not fit
	// a signed int.
	return int32((uint32(red) << 24) | (uint32(green) << 16) | (uint32(blue) << 8) | uint32(alpha));
}

void
GColor::UnPack(const int32& packed)
{
	uint32 value = uint32(packed);
	red = (unsigned char)(value >> 24);
	green = (unsigned char)(value >> 16);
	blue = (unsigned char)(value >> 8);
	alpha = (unsigned char)value;
}

void
GColor::Brighten(const float& factor)
{
	// A factor below 1 raises the values: with 0.5, 100 becomes 200, but 200 becomes 400 and wraps
	// to 144. A factor of 0 changes nothing.
	red = Scaled(red, double(red) / factor);
	green = Scaled(green, double(green) / factor);
	blue = Scaled(blue, double(blue) / factor);
}

void
GColor::Lighten(const float& factor)
{
	// Here a factor above 1 raises the values: 100 times 1.5 gives 150.
	red = Scaled(red, double(red) * factor);
	green = Scaled(green, double(green) * factor);
	blue = Scaled(blue, double(blue) * factor);
}

bool
GColor::operator==(const GColor& other) const
{
	return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

bool
GColor::operator==(const rgb_color& color) const
{
	return red == color.red && green == color.green && blue == color.blue && alpha == color.alpha;
}

bool
GColor::operator!=(const rgb_color& color) const
{
	return !(*this == color);
}

GColor::operator rgb_color() const
{
	return Color();
}

rgb_color
GColor::Color() const
{
	return make_color(red, green, blue, alpha);
}

void
GColor::PrintToStream()
{
	fprintf(stderr, "GColor: r: %d, g: %d, b: %d, a: %d\n", red, green, blue, alpha);
}

rgb_color
lib_nearest_system_color(const rgb_color& color)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	// The list entry is returned whole, so alpha comes from the list and not from the colour
	// passed in.
	return vn_system_color_list()[screen.IndexForColor(color)];
}

rgb_color
lib_nearest_system_color(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
	return lib_nearest_system_color(make_color(r, g, b, a));
}
