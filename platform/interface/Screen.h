#pragma once

// BScreen: the display the windows are shown on (the primary screen, or the
// screen a window is on). Usable from any thread; the values come from the
// display when called on the GUI thread and from the last known state
// otherwise.

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

class BScreen {
public:
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	BScreen(BWindow* window);
	~BScreen();

	status_t InitCheck() const;
	bool IsValid() const;
	status_t SetToNext();
	/// The screen in screen coordinates (left-top 0, 0 for the main screen).
	BRect Frame() const;
	color_space ColorSpace() const;
	screen_id ID() const;
	/// The colour map of an 8-bit screen (the system palette).
	const color_map* ColorMap() const;
	/// The palette index nearest to the colour.
	uint8 IndexForColor(rgb_color color) const;
	uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) const;
	rgb_color ColorForIndex(uint8 index) const;
	uint8 InvertIndex(uint8 index) const;
	rgb_color DesktopColor(uint32 workspace = B_CURRENT_WORKSPACE_INDEX) const;
	/// Device pixels per platform pixel.
	float vn_ScaleFactor() const;

	static constexpr uint32 B_CURRENT_WORKSPACE_INDEX = 0xffffffffu;

private:
	BRect fFrame;
	float fScale;
	bool fValid;
};
