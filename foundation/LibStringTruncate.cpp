// Truncating a text to a width in a font. The font metrics belong to the
// interface kit; the measuring itself is LibString::Truncate over a width
// function.

#include "LibString.h"

#if __has_include(<Font.h>)
#include <Font.h>
#include <Rect.h>

int32 LibString::Truncate(const BFont& font, const int& width, BRect& kept)
{
	// keptWidth stays negative when the text fits and nothing changes.
	float keptWidth = -1;
	int32 dropped
	    = Truncate([&font](const char* text) { return font.StringWidth(text); }, width, keptWidth);
	if (keptWidth >= 0) {
		kept.left = 0;
		kept.right = keptWidth;
	}
	return dropped;
}
#endif
