/*
 * Answers the interface kit's queries about system colours, tints, click speed, workspaces and
 * pixel layouts. Colours come from a fixed table, and tints are computed from the colour passed
 * in. The layout functions build on one another: row sizes and the support test both start from
 * the bytes per pixel. The click speed is the only state kept here, so calls need no set order.
 */
#include "InterfaceDefs.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// In microseconds. Atomic, so threads can read and set it without a lock.
std::atomic<bigtime_t> sClickSpeed { 500000 };

uint8
Clamp(float value)
{
	// Adding 0.5 before the cast rounds to nearest, since the cast alone would truncate.
	return uint8(value < 0 ? 0 : (value > 255 ? 255 : value + 0.5f));
}

} // namespace

rgb_color
ui_color(color_which which)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
			return make_color(216, 216, 216);
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_TOOLTIP_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
			return make_color(0, 0, 0);
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
			return make_color(255, 255, 255);
		case B_CONTROL_BORDER_COLOR:
			return make_color(96, 96, 96);
		case B_CONTROL_HIGHLIGHT_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
			return make_color(102, 152, 203);
		case B_KEYBOARD_NAVIGATION_COLOR:
			return make_color(0, 0, 229);
		case B_SHADOW_COLOR:
			return make_color(0, 0, 0);
		case B_MENU_BACKGROUND_COLOR:
			return make_color(219, 219, 219);
		case B_MENU_SELECTED_BACKGROUND_COLOR:
			return make_color(115, 120, 184);
		case B_MENU_SELECTED_BORDER_COLOR:
			return make_color(0, 0, 0);
		case B_TOOLTIP_BACKGROUND_COLOR:
			return make_color(255, 255, 208);
		case B_SUCCESS_COLOR:
			return make_color(0, 255, 0);
		case B_FAILURE_COLOR:
			return make_color(255, 0, 0);
		case B_WINDOW_TAB_COLOR:
			return make_color(255, 203, 0);
		case B_WINDOW_INACTIVE_TAB_COLOR:
			return make_color(232, 232, 232);
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			return make_color(80, 80, 80);
	}
	// Reached only by values outside the enumeration; they get the panel grey.
	return make_color(216, 216, 216);
}

rgb_color
tint_color(rgb_color color, float tint)
{
	rgb_color result;
	if (tint < 1) {
		// Lighten: move towards white.
		float f = 1 - tint;
		result.red = Clamp(color.red + (255 - color.red) * f);
		result.green = Clamp(color.green + (255 - color.green) * f);
		result.blue = Clamp(color.blue + (255 - color.blue) * f);
	} else {
		// Darken: move towards black (tint 2 is black).
		float f = 2 - tint;
		// A panel's 216 at tint 1.147 gives 216 * 0.853 = 184.2, so 184. A tint above 2 makes f
		// negative, which Clamp turns into black.
		result.red = Clamp(color.red * f);
		result.green = Clamp(color.green * f);
		result.blue = Clamp(color.blue * f);
	}
	result.alpha = color.alpha;
	return result;
}

rgb_color
keyboard_navigation_color()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

status_t
get_click_speed(bigtime_t* interval)
{
	if (interval == nullptr)
		return B_BAD_VALUE;
	*interval = sClickSpeed;
	return B_OK;
}

status_t
set_click_speed(bigtime_t interval)
{
	// Intervals under a millisecond are refused and the old speed stays in force.
	if (interval < 1000)
		return B_BAD_VALUE;
	sClickSpeed = interval;
	return B_OK;
}

status_t
get_key_info(key_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	memset(info, 0, sizeof(*info));
	info->modifiers = modifiers();
	return B_OK;
}

int32
count_workspaces()
{
	return 1;
}

int32
current_workspace()
{
	return 0;
}

void
activate_workspace(int32)
{
}

size_t
bytes_per_pixel_for(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16_BIG:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
			return 2;
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		// B_GRAY1 lands here too, as its pixels are smaller than a byte; callers must handle it
		// apart from unknown spaces.
		default:
			return 0;
	}
}

int32
bytes_per_row_for(color_space space, int32 width)
{
	if (width <= 0)
		return 0;
	// One bit per pixel, rounded up to whole 32-bit words: 33 pixels take 2 words, 8 bytes.
	if (space == B_GRAY1)
		return ((width + 31) / 32) * 4;
	int32 bytes = int32(bytes_per_pixel_for(space)) * width;
	// Rounds up to a multiple of 4: five B_RGB24 pixels are 15 bytes, padded to 16.
	return (bytes + 3) & ~3;
}

bool
bitmaps_support_space(color_space space, uint32* supportFlags)
{
	bool supported = bytes_per_pixel_for(space) > 0 || space == B_GRAY1;
	if (supportFlags != nullptr)
		*supportFlags = supported ? 1 : 0;
	return supported;
}
