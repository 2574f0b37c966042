#pragma once

// GColor: a colour of four 8-bit components that packs into one 32-bit
// number 0xRRGGBBAA (red in the most significant byte), the form in which
// table colours are stored. Also the nearest colour of the system palette.

#include <GraphicsDefs.h>
#include <SupportDefs.h>

class GColor {
public:
	/// Opaque white.
	GColor();
	/// From the packed form.
	GColor(const int32& packed);
	GColor(const unsigned char& r, const unsigned char& g, const unsigned char& b,
	    const unsigned char& a);
	GColor(const rgb_color& color);
	GColor(const GColor& other);
	virtual ~GColor();

	void SetTo(const unsigned char& r, const unsigned char& g, const unsigned char& b,
	    const unsigned char& a);
	GColor& operator=(const rgb_color& color);
	GColor& operator=(const GColor& other);

	/// 0xRRGGBBAA.
	int32 Pack() const;
	void UnPack(const int32& packed);

	/// Red, green and blue each divided by factor (truncated, modulo 256).
	void Brighten(const float& factor);
	/// Red, green and blue each multiplied by factor (truncated, modulo 256).
	void Lighten(const float& factor);

	bool operator==(const GColor& other) const;
	bool operator==(const rgb_color& color) const;
	bool operator!=(const rgb_color& color) const;
	/// The colour as the interface kit takes it.
	operator rgb_color() const;
	rgb_color Color() const;

	/// "GColor: r: %d, g: %d, b: %d, a: %d\n" to standard error.
	virtual void PrintToStream();

	unsigned char red;
	unsigned char green;
	unsigned char blue;
	unsigned char alpha;
};

/// The system palette's colour nearest to color (draws without dithering on 8-bit screens).
rgb_color lib_nearest_system_color(const rgb_color& color);
rgb_color lib_nearest_system_color(
    unsigned char r, unsigned char g, unsigned char b, unsigned char a);

// Named colours (opaque), for code that draws in the classic look.

/// The panel grey (216, 216, 216).
extern const rgb_color grey_color;
/// (128, 128, 128).
extern const rgb_color dark_grey_color;
/// (240, 240, 240).
extern const rgb_color light_grey_color;
extern const rgb_color black_color;
extern const rgb_color white_color;
