/*
 * Wraps an entry in a slightly larger view and paints the sunken edge and focus ring around it.
 * The constructor derives the geometry from the entry's frame and keeps the border rectangle in
 * fBorder, which drawing, resizing and focus changes share. Focus and editable changes set colours
 * and request a redraw.
 */
#include "LibEditFrame.h"

#include <Font.h>
#include <StringView.h>

#include "GColor.h"
#include "LibEditEntry.h"

namespace {

// The label's size: the classic bold font's, as the labelled controls use it.
const float kLabelFontSize = 12;

BFont
LabelFont()
{
	BFont font(be_bold_font);
	font.SetSize(kLabelFontSize);
	return font;
}

rgb_color
UnfocusedColor()
{
	return lib_nearest_system_color(72, 72, 72, 255);
}

} // namespace

LibEditFrame::LibEditFrame(LibEditEntry* entry, const char* name, const char* label,
    const float& labelWidth, border_style)
    : BView(BRect(0, 0, 10, 10), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS)
    , fEntry(entry)
    , fLabel(nullptr)
    , fColon(nullptr)
    , fShadow(lib_nearest_system_color(160, 160, 160, 255))
    , fLight(lib_nearest_system_color(240, 240, 240, 255))
    , fFocus(UnfocusedColor())
    , fLabelWidth(labelWidth)
    , fRightReserve(0)
{
	// The entry keeps its place on screen. With an entry at (100, 50, 180, 66) and labelWidth 60,
	// this view goes to (38, 48) with size 144 x 20, the entry moves to (62, 2) inside it, and
	// fBorder becomes (60, 0, 144, 20).
	BRect frame = entry != nullptr ? entry->Frame() : BRect(0, 0, 10, 10);
	frame.InsetBy(-2, -2);
	frame.left -= labelWidth;
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
	if (entry != nullptr) {
		SetResizingMode(entry->ResizingMode());
		AddChild(entry);
		entry->MoveTo(labelWidth + 2, 2);
		entry->SetParent(this);
	}
	fBorder = Bounds();
	fBorder.left += labelWidth;

	if (label != nullptr) {
		fLabel = new BStringView(BRect(0, 4, labelWidth - 8, 19), "prefix", label,
		    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
		BFont font = LabelFont();
		fLabel->SetFont(&font);
		fLabel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(fLabel);
		fColon = new BStringView(BRect(labelWidth - 8, 4, labelWidth - 4, 19), "colon", ":",
		    B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
		fColon->SetFont(&font);
		fColon->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(fColon);
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}
}

LibEditFrame::~LibEditFrame() { }

const char*
LibEditFrame::Label() const
{
	return fLabel != nullptr ? fLabel->Text() : "";
}

void
LibEditFrame::DrawFocus()
{
	// One pixel inside the edge, so the ring fits between the edge and the entry, which starts two
	// pixels in.
	BRect ring = fBorder.InsetByCopy(1, 1);
	PushState();
	SetHighColor(fFocus);
	StrokeLine(ring.LeftTop(), ring.RightTop());
	StrokeLine(ring.RightTop(), ring.RightBottom());
	StrokeLine(ring.RightBottom(), ring.LeftBottom());
	StrokeLine(ring.LeftBottom(), ring.LeftTop());
	PopState();
}

void
LibEditFrame::Draw(BRect updateRect)
{
	DrawFocus();
	PushState();
	SetHighColor(fLight);
	StrokeLine(fBorder.RightTop(), fBorder.RightBottom());
	StrokeLine(fBorder.RightBottom(), fBorder.LeftBottom());
	// Shadow comes after light, so it wins at the two corners where the colours meet, top right
	// and bottom left.
	SetHighColor(fShadow);
	StrokeLine(fBorder.LeftBottom(), fBorder.LeftTop());
	StrokeLine(fBorder.LeftTop(), fBorder.RightTop());
	PopState();
	BView::Draw(updateRect);
}

void
LibEditFrame::FrameResized(float width, float height)
{
	BView::FrameResized(width, height);
	// The left side stays at the label width; only right and bottom follow the new size.
	fBorder.right = width - fRightReserve;
	fBorder.bottom = height;
	Invalidate();
}

void
LibEditFrame::FocusChange(const bool& focused)
{
	fFocus = focused ? keyboard_navigation_color() : UnfocusedColor();
	if (Window() != nullptr)
		Invalidate(fBorder);
}

void
LibEditFrame::SetEditable(const bool& editable)
{
	// Label and colon are created together, so this test covers fColon too.
	if (fLabel == nullptr)
		return;
	rgb_color color = editable ? black_color : dark_grey_color;
	fLabel->SetHighColor(color);
	fColon->SetHighColor(color);
	fLabel->Invalidate();
	fColon->Invalidate();
}

void
LibEditFrame::SetRightReserve(const float& reserve)
{
	fRightReserve = reserve;
	// Setting the reserve does not resize the view, so the border is corrected here rather than in
	// FrameResized.
	fBorder.right = Bounds().right - reserve;
	Invalidate();
}
