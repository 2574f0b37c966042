#pragma once

// ControlLook: the drawing shared by the standard controls, so that buttons,
// boxes, scroll bars, tabs and status bars show one classic look: panel grey
// surfaces, a white edge where light falls (top, left) and grey edges in the
// shadow (bottom, right), greyed text when disabled and focus marks in the
// keyboard navigation colour. Stateless; call from the view's window thread.

#include <GraphicsDefs.h>
#include <Rect.h>

class BView;

namespace vn_gui {

class ControlLook {
public:
	static rgb_color Panel();
	/// The lit edge (white).
	static rgb_color Light();
	/// The mid shadow edge.
	static rgb_color Shadow();
	/// The deep shadow edge (outer rims of buttons, sunken frames).
	static rgb_color DarkShadow();
	/// The label colour, greyed when disabled.
	static rgb_color Text(bool enabled);
	/// Face colour of a pressed control.
	static rgb_color Pressed();

	/// One-pixel edge: topLeft along the top and left, bottomRight along the others.
	static void DrawEdge(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight);
	/// A two-pixel raised (or sunken) bevel; returns the rectangle inside it.
	static BRect DrawBevel(BView* view, BRect rect, bool sunken);
	/// The etched groove of a fancy box border (dark line, light line inside).
	static void DrawGroove(BView* view, BRect rect);
	/// A one-pixel rectangle in the keyboard navigation colour.
	static void DrawFocusRect(BView* view, BRect rect);
	/// A focus underline from left to right at y (with a white line below it).
	static void DrawFocusLine(BView* view, float left, float right, float y);
	/// The baseline that centres one line of the view's font vertically in rect.
	static float CenteredBaseline(BView* view, BRect rect);
	/// Draws text with its baseline's left end at where, in the label colour.
	static void DrawLabel(BView* view, const char* text, BPoint where, bool enabled);
	/// Takes the parent's view colour (panel grey at the top level) unless
	/// the view's colour was set to something other than the default white;
	/// the low colour follows the view colour.
	static void AdoptParentColors(BView* view);
	/// The height of one line of the view's font (ascent + descent, rounded up).
	static float LineHeight(BView* view);
};

} // namespace vn_gui
