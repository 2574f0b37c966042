/*
 * Draws a frame around child views, with a text or a child view set into its top edge. The two
 * kinds of label exclude each other: both SetLabel forms first delete the label view, and the view
 * form also clears the text. Layout code tests fLabelView before fHasLabel, so the two must stay
 * in step.
 */
#include "Box.h"

#include <cmath>

#include <ControlLook.h>

using vn_gui::ControlLook;

namespace {

// Where the label starts, from the box's left edge.
const float kLabelLeft = 10;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border) :
    BView(frame, name, resizingMode, flags),
    fBorder(border),
    fHasLabel(false),
    fLabelView(nullptr)
{
	SetFont(be_bold_font);
}

BBox::~BBox()
{
	_DeleteLabelView();
}

void
BBox::AttachedToWindow()
{
	ControlLook::AdoptParentColors(this);
	BView::AttachedToWindow();
}

// Rounds ascent and descent up as Draw does, so the edge meets the text's middle: 11 and 3 give an
// inset of 7.
float
BBox::_TopInset() const
{
	if (fLabelView != nullptr)
		return std::floor(fLabelView->Bounds().Height() / 2);
	if (fHasLabel) {
		font_height fh;
		GetFontHeight(&fh);
		return std::floor((std::ceil(fh.ascent) + std::ceil(fh.descent)) / 2);
	}
	return 0;
}

BRect
BBox::vn_BorderFrame() const
{
	BRect frame = Bounds();
	frame.top += _TopInset();
	return frame;
}

void
BBox::Draw(BRect)
{
	BRect frame = vn_BorderFrame();
	switch (fBorder) {
		case B_FANCY_BORDER:
			ControlLook::DrawGroove(this, frame);
			break;
		case B_PLAIN_BORDER:
			ControlLook::DrawEdge(this, frame, ControlLook::Light(), ControlLook::Shadow());
			break;
		case B_NO_BORDER:
			break;
	}

	if (!fHasLabel || fLabelView != nullptr)
		return;
	// The label sits in a gap of the top edge.
	font_height fh;
	GetFontHeight(&fh);
	float ascent = std::ceil(fh.ascent);
	float descent = std::ceil(fh.descent);
	float width = StringWidth(fLabel.c_str());
	// Painted after the border to erase the edge behind the text: a label 40 wide in a box
	// starting at 0 clears x from 8 to 51, two pixels beyond the text on each side.
	BRect gap(Bounds().left + kLabelLeft - 2, Bounds().top, Bounds().left + kLabelLeft + width + 1,
	    Bounds().top + ascent + descent);
	SetHighColor(ViewColor());
	FillRect(gap);
	SetHighColor(ControlLook::Text(true));
	DrawString(fLabel.c_str(), BPoint(Bounds().left + kLabelLeft, Bounds().top + ascent));
}

void
BBox::FrameResized(float, float)
{
	// The right and bottom edges moved: redraw the whole border.
	Invalidate();
}

void
BBox::GetPreferredSize(float* width, float* height)
{
	float w = 0;
	float h = 0;
	// Covers the label only, not the children: a text 40 wide gives 40 + 10 * 2 = 60, and no label
	// gives 0 by 4.
	if (fLabelView != nullptr) {
		w = fLabelView->Bounds().Width() + kLabelLeft * 2;
		h = fLabelView->Bounds().Height();
	} else if (fHasLabel) {
		w = std::ceil(StringWidth(fLabel.c_str())) + kLabelLeft * 2;
		h = ControlLook::LineHeight(this);
	}
	if (width != nullptr)
		*width = w;
	if (height != nullptr)
		*height = h + 4;
}

void
BBox::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate();
}

border_style
BBox::Border() const
{
	return fBorder;
}

void
BBox::SetLabel(const char* label)
{
	_DeleteLabelView();
	fHasLabel = label != nullptr;
	fLabel = label != nullptr ? label : "";
	Invalidate();
}

status_t
BBox::SetLabel(BView* viewLabel)
{
	// Without this return, setting the current label view again would delete it and then add the
	// dead pointer.
	if (viewLabel == fLabelView)
		return B_OK;
	_DeleteLabelView();
	fHasLabel = false;
	fLabel.clear();
	if (viewLabel != nullptr) {
		fLabelView = viewLabel;
		fLabelView->MoveTo(kLabelLeft, 0);
		AddChild(fLabelView, ChildAt(0));
	}
	Invalidate();
	return B_OK;
}

const char*
BBox::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}

BView*
BBox::LabelView() const
{
	return fLabelView;
}

void
BBox::_DeleteLabelView()
{
	if (fLabelView == nullptr)
		return;
	// Detached before deletion so that the box's child list keeps no pointer to it.
	fLabelView->RemoveSelf();
	delete fLabelView;
	fLabelView = nullptr;
}
