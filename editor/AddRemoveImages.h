#pragma once

// AddRemoveImages: the 24 x 24 button images of the panes and windows that
// add and remove entries (a plus and a minus sign, with pressed variants and
// a greyed minus), as raw B_CMAP8 pixels of the system palette, drawn once
// on first use.

#include <SupportDefs.h>

class AddRemoveImages {
public:
	/// Width and height of every image.
	static constexpr int32 kSize = 24;

	static const uint8* PlusUp();
	static const uint8* PlusDown();
	static const uint8* MinusUp();
	static const uint8* MinusDown();
	static const uint8* MinusDisabled();

private:
	AddRemoveImages() = delete;
};
