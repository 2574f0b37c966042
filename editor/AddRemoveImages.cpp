/*
 * Paints five button faces pixel by pixel into one static block and hands out pointers into it.
 * The first call of any accessor draws all five under a once-flag, so threads arriving meanwhile
 * wait for finished pictures. The block belongs to this code, and callers must not free the
 * pointers.
 */
#include "AddRemoveImages.h"

#include <mutex>

#include <GraphicsDefs.h>
#include <Screen.h>

namespace {

enum Sign { kPlus, kMinus };
enum Look { kUp, kDown, kDisabled };

struct Images {
	uint8 pixels[5][AddRemoveImages::kSize * AddRemoveImages::kSize];
};

void
Draw(uint8* pixels, Sign sign, Look look)
{
	const int32 n = AddRemoveImages::kSize;
	BScreen screen;
	// Indices come from the screen's colour map at first use and are not looked up again.
	uint8 panel = screen.IndexForColor(216, 216, 216);
	uint8 pressed = screen.IndexForColor(184, 184, 184);
	uint8 white = screen.IndexForColor(255, 255, 255);
	uint8 shadow = screen.IndexForColor(152, 152, 152);
	uint8 dark = screen.IndexForColor(96, 96, 96);
	uint8 ink
	    = look == kDisabled ? screen.IndexForColor(128, 128, 128) : screen.IndexForColor(0, 0, 0);
	for (int32 y = 0; y < n; y++) {
		for (int32 x = 0; x < n; x++) {
			uint8 c = look == kDown ? pressed : panel;
			// The order of the tests below settles the corners: (23, 0) and (0, 23) belong to both
			// edges and take the bottom right colour.
			bool topLeft = x == 0 || y == 0;
			bool bottomRight = x == n - 1 || y == n - 1;
			bool innerBottomRight = x == n - 2 || y == n - 2;
			if (bottomRight)
				c = look == kDown ? white : dark;
			else if (topLeft)
				c = look == kDown ? dark : white;
			else if (innerBottomRight && look != kDown)
				c = shadow;
			pixels[y * n + x] = c;
		}
	}
	// The sign: a bar 3 pixels thick, 12 long, centred; the plus adds the upright.
	int32 offset = look == kDown ? 1 : 0;
	// The pressed look shifts the sign one pixel right and down, so the highest index reached is
	// 17 + 1 = 18, inside the 24.
	for (int32 i = 6; i < 18; i++) {
		for (int32 t = 10; t < 13; t++) {
			pixels[(t + offset) * n + i + offset] = ink;
			if (sign == kPlus)
				pixels[(i + offset) * n + t + offset] = ink;
		}
	}
}

const Images&
TheImages()
{
	static Images images;
	static std::once_flag drawn;
	std::call_once(drawn, [] {
		Draw(images.pixels[0], kPlus, kUp);
		Draw(images.pixels[1], kPlus, kDown);
		Draw(images.pixels[2], kMinus, kUp);
		Draw(images.pixels[3], kMinus, kDown);
		Draw(images.pixels[4], kMinus, kDisabled);
	});
	return images;
}

} // namespace

const uint8*
AddRemoveImages::PlusUp()
{
	return TheImages().pixels[0];
}

const uint8*
AddRemoveImages::PlusDown()
{
	return TheImages().pixels[1];
}

const uint8*
AddRemoveImages::MinusUp()
{
	return TheImages().pixels[2];
}

const uint8*
AddRemoveImages::MinusDown()
{
	return TheImages().pixels[3];
}

const uint8*
AddRemoveImages::MinusDisabled()
{
	return TheImages().pixels[4];
}
