/*
 * Draws the alert icons from filled and outlined shapes, placed relative to the top left corner
 * the caller gives. DrawAlertIcon saves the view's state, picks one helper by type and restores
 * the state. The helpers work from back to front, and they tint their shadow from the view's low
 * colour, so the caller must set that to the background beneath the icon.
 */
#include "AlertIcons.h"

#include <GraphicsDefs.h>
#include <View.h>

namespace vn_gui {

namespace {

	void
	DrawStop(BView* view, BPoint o)
	{
		// A red octagon with a white bar across, on a soft shadow.
		BPoint shape[8] = {
			BPoint(9, 0),
			BPoint(22, 0),
			BPoint(31, 9),
			BPoint(31, 22),
			BPoint(22, 31),
			BPoint(9, 31),
			BPoint(0, 22),
			BPoint(0, 9),
		};
		BPoint shadow[8];
		BPoint points[8];
		for (int i = 0; i < 8; i++) {
			// Shrinks the 0 to 31 outline to 0 to 29, so the shadow, moved by two, still ends at
			// 31.
			points[i] = BPoint(o.x + shape[i].x * 29 / 31, o.y + shape[i].y * 29 / 31);
			shadow[i] = points[i] + BPoint(2, 2);
		}
		// The shadow goes first; the red shape then covers all but its lower right rim.
		view->SetHighColor(tint_color(view->LowColor(), B_DARKEN_2_TINT));
		view->FillPolygon(shadow, 8);
		view->SetHighColor(212, 24, 24);
		view->FillPolygon(points, 8);
		view->SetHighColor(120, 0, 0);
		view->StrokePolygon(points, 8);
		view->SetHighColor(255, 255, 255);
		view->FillRect(BRect(o.x + 6, o.y + 12, o.x + 23, o.y + 17));
	}

	void
	DrawWarning(BView* view, BPoint o)
	{
		// A yellow triangle with a black exclamation mark.
		BPoint top(o.x + 15, o.y + 1);
		BPoint left(o.x + 0, o.y + 29);
		BPoint right(o.x + 30, o.y + 29);
		view->SetHighColor(tint_color(view->LowColor(), B_DARKEN_2_TINT));
		view->FillTriangle(top + BPoint(2, 2), left + BPoint(2, 2), right + BPoint(2, 2));
		view->SetHighColor(255, 203, 0);
		view->FillTriangle(top, left, right);
		view->SetHighColor(0, 0, 0);
		view->StrokeTriangle(top, left, right);
		// The mark's bar and dot are three pixels wide and centred on 15, below the triangle's
		// tip.
		view->FillRect(BRect(o.x + 14, o.y + 9, o.x + 16, o.y + 20));
		view->FillRect(BRect(o.x + 14, o.y + 23, o.x + 16, o.y + 25));
	}

	void
	DrawInfo(BView* view, BPoint o)
	{
		// A blue disc with a white "i".
		BRect disc(o.x, o.y, o.x + 29, o.y + 29);
		// The disc ends at 29, which leaves room for the shadow to reach 31.
		view->SetHighColor(tint_color(view->LowColor(), B_DARKEN_2_TINT));
		view->FillEllipse(disc.OffsetByCopy(2, 2));
		view->SetHighColor(40, 96, 200);
		view->FillEllipse(disc);
		view->SetHighColor(0, 40, 120);
		view->StrokeEllipse(disc);
		view->SetHighColor(255, 255, 255);
		view->FillEllipse(BRect(o.x + 13, o.y + 5, o.x + 17, o.y + 9));
		view->FillRect(BRect(o.x + 13, o.y + 12, o.x + 17, o.y + 23));
		// These two bars are the serifs: the upper one sticks out to the left only, the lower one
		// to both sides of the stem.
		view->FillRect(BRect(o.x + 11, o.y + 12, o.x + 13, o.y + 13));
		view->FillRect(BRect(o.x + 11, o.y + 22, o.x + 19, o.y + 23));
	}

	void
	DrawIdea(BView* view, BPoint o)
	{
		// A light bulb: a yellow globe on a grey screw base, with rays.
		BRect globe(o.x + 7, o.y + 2, o.x + 24, o.y + 19);
		view->SetHighColor(tint_color(view->LowColor(), B_DARKEN_2_TINT));
		view->FillEllipse(globe.OffsetByCopy(2, 2));
		view->SetHighColor(255, 230, 60);
		view->FillEllipse(globe);
		view->SetHighColor(150, 110, 0);
		view->StrokeEllipse(globe);
		view->SetHighColor(255, 250, 200);
		// A pale spot near the upper left makes the globe look round.
		view->FillEllipse(BRect(o.x + 11, o.y + 6, o.x + 15, o.y + 10));
		view->SetHighColor(150, 150, 150);
		view->FillRect(BRect(o.x + 11, o.y + 19, o.x + 20, o.y + 26));
		view->SetHighColor(90, 90, 90);
		view->StrokeRect(BRect(o.x + 11, o.y + 19, o.x + 20, o.y + 26));
		view->StrokeLine(BPoint(o.x + 11, o.y + 22), BPoint(o.x + 20, o.y + 22));
		view->FillRect(BRect(o.x + 13, o.y + 27, o.x + 18, o.y + 29));
		view->SetHighColor(200, 150, 0);
		view->StrokeLine(BPoint(o.x + 1, o.y + 10), BPoint(o.x + 4, o.y + 10));
		view->StrokeLine(BPoint(o.x + 27, o.y + 10), BPoint(o.x + 30, o.y + 10));
		view->StrokeLine(BPoint(o.x + 3, o.y + 2), BPoint(o.x + 5, o.y + 4));
		view->StrokeLine(BPoint(o.x + 28, o.y + 2), BPoint(o.x + 26, o.y + 4));
	}

} // namespace

void
DrawAlertIcon(BView* view, alert_type type, BPoint where)
{
	// The helpers change the high colour; saving the state keeps that from reaching the caller's
	// later drawing.
	view->PushState();
	switch (type) {
		case B_STOP_ALERT:
			DrawStop(view, where);
			break;
		case B_WARNING_ALERT:
			DrawWarning(view, where);
			break;
		case B_INFO_ALERT:
			DrawInfo(view, where);
			break;
		case B_IDEA_ALERT:
			DrawIdea(view, where);
			break;
		case B_EMPTY_ALERT:
			break;
	}
	view->PopState();
}

} // namespace vn_gui
