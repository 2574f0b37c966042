#include "ScrollView.h"

#include <AppDefs.h>
#include <ControlLook.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

using vn_gui::ControlLook;

float
BScrollView::vn_BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		case B_NO_BORDER:
			break;
	}
	return 0;
}

BRect
BScrollView::_FrameFor(BView* target, bool horizontal, bool vertical, border_style border)
{
	BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
	float size = vn_BorderSize(border);
	frame.InsetBy(-size, -size);
	// A bar replaces the inner line of the border on its side; without a
	// border it needs its full width.
	float extra = size > 0 ? 0 : 1;
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH + extra;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT + extra;
	return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
    bool horizontal, bool vertical, border_style border) :
    BView(_FrameFor(target, horizontal, vertical, border), name, resizingMode,
        flags | B_WILL_DRAW | B_FRAME_EVENTS),
    fTarget(target),
    fHorizontalBar(nullptr),
    fVerticalBar(nullptr),
    fBorder(border),
    fHighlighted(false)
{
	if (fTarget != nullptr)
		AddChild(fTarget);
	if (horizontal) {
		fHorizontalBar = new BScrollBar(
		    BRect(0, 0, 14, B_H_SCROLL_BAR_HEIGHT), "_HSB_", fTarget, 0, 1000, B_HORIZONTAL);
		AddChild(fHorizontalBar);
	}
	if (vertical) {
		fVerticalBar = new BScrollBar(
		    BRect(0, 0, B_V_SCROLL_BAR_WIDTH, 14), "_VSB_", fTarget, 0, 1000, B_VERTICAL);
		AddChild(fVerticalBar);
	}
	_Layout();
	if (fTarget != nullptr) {
		// Tell the target once per bar, as the platform does.
		if (fHorizontalBar != nullptr)
			fTarget->TargetedByScrollView(fHorizontalBar);
		if (fVerticalBar != nullptr)
			fTarget->TargetedByScrollView(fVerticalBar);
		if (fHorizontalBar == nullptr && fVerticalBar == nullptr)
			fTarget->TargetedByScrollView(nullptr);
	}
}

BScrollView::~BScrollView()
{
	// The bars let go of the target before the children are deleted, so
	// that neither side is left pointing at the other.
	if (fHorizontalBar != nullptr)
		fHorizontalBar->SetTarget(static_cast<BView*>(nullptr));
	if (fVerticalBar != nullptr)
		fVerticalBar->SetTarget(static_cast<BView*>(nullptr));
}

void
BScrollView::_Layout()
{
	BRect bounds = Bounds();
	float size = vn_BorderSize(fBorder);
	// The bars sit inside the outer border line and replace the inner one.
	float barInset = size > 0 ? size - 1 : 0;
	BRect inside = bounds.InsetByCopy(size, size);
	if (fVerticalBar != nullptr)
		inside.right = bounds.right - barInset - B_V_SCROLL_BAR_WIDTH - 1;
	if (fHorizontalBar != nullptr)
		inside.bottom = bounds.bottom - barInset - B_H_SCROLL_BAR_HEIGHT - 1;
	if (BView* target = _LiveTarget()) {
		target->MoveTo(inside.left, inside.top);
		target->ResizeTo(inside.Width(), inside.Height());
	}
	if (fVerticalBar != nullptr) {
		float bottom = bounds.bottom - barInset;
		if (fHorizontalBar != nullptr)
			bottom -= B_H_SCROLL_BAR_HEIGHT + 1;
		fVerticalBar->MoveTo(bounds.right - barInset - B_V_SCROLL_BAR_WIDTH, barInset);
		fVerticalBar->ResizeTo(B_V_SCROLL_BAR_WIDTH, bottom - barInset);
	}
	if (fHorizontalBar != nullptr) {
		float right = bounds.right - barInset;
		if (fVerticalBar != nullptr)
			right -= B_V_SCROLL_BAR_WIDTH + 1;
		fHorizontalBar->MoveTo(barInset, bounds.bottom - barInset - B_H_SCROLL_BAR_HEIGHT);
		fHorizontalBar->ResizeTo(right - barInset, B_H_SCROLL_BAR_HEIGHT);
	}
}

void
BScrollView::AttachedToWindow()
{
	ControlLook::AdoptParentColors(this);
	BView::AttachedToWindow();
}

void
BScrollView::Draw(BRect)
{
	BRect bounds = Bounds();
	// The highlight marks the focus, which an inactive window does not show.
	bool highlighted = fHighlighted && Window() != nullptr && Window()->IsActive();
	if (fBorder == B_PLAIN_BORDER) {
		SetHighColor(highlighted ? keyboard_navigation_color() : ControlLook::Shadow());
		StrokeRect(bounds);
	} else if (fBorder == B_FANCY_BORDER) {
		ControlLook::DrawEdge(this, bounds, ControlLook::Shadow(), ControlLook::Light());
		BRect inner = bounds.InsetByCopy(1, 1);
		if (highlighted) {
			SetHighColor(keyboard_navigation_color());
			StrokeRect(inner);
		} else
			ControlLook::DrawEdge(this, inner, ControlLook::DarkShadow(), ControlLook::Panel());
	}
	// The corner square between two bars.
	if (fHorizontalBar != nullptr && fVerticalBar != nullptr) {
		BRect corner(fVerticalBar->Frame().left, fHorizontalBar->Frame().top,
		    fVerticalBar->Frame().right, fHorizontalBar->Frame().bottom);
		SetHighColor(ControlLook::Panel());
		FillRect(corner);
		ControlLook::DrawEdge(this, corner, ControlLook::Light(), ControlLook::Shadow());
	}
}

void
BScrollView::FrameResized(float, float)
{
	// Children follow by their resizing modes; the border is redrawn whole.
	Invalidate();
}

void
BScrollView::MessageReceived(BMessage* message)
{
	if (message->what == B_MOUSE_WHEEL_CHANGED) {
		// The wheel over the frame (or passed on by the target) scrolls.
		float dy = message->GetFloat("be:wheel_delta_y", 0);
		float dx = message->GetFloat("be:wheel_delta_x", 0);
		if (dy != 0 && fVerticalBar != nullptr)
			fVerticalBar->MessageReceived(message);
		else if ((dx != 0 || dy != 0) && fHorizontalBar != nullptr)
			fHorizontalBar->MessageReceived(message);
		return;
	}
	BView::MessageReceived(message);
}

BScrollBar*
BScrollView::ScrollBar(orientation posture) const
{
	return posture == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

void
BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	_Layout();
	Invalidate();
}

border_style
BScrollView::Border() const
{
	return fBorder;
}

status_t
BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (fBorder == B_NO_BORDER)
		return B_ERROR;
	if (highlighted != fHighlighted) {
		fHighlighted = highlighted;
		Invalidate();
	}
	return B_OK;
}

bool
BScrollView::IsBorderHighlighted() const
{
	return fHighlighted;
}

void
BScrollView::SetTarget(BView* target)
{
	if (target == _LiveTarget() && target != nullptr)
		return;
	fTarget = target;
	if (fTarget != nullptr && fTarget->Parent() != this)
		AddChild(fTarget, ChildAt(0));
	if (fHorizontalBar != nullptr)
		fHorizontalBar->SetTarget(fTarget);
	if (fVerticalBar != nullptr)
		fVerticalBar->SetTarget(fTarget);
	_Layout();
	if (fTarget != nullptr) {
		if (fHorizontalBar != nullptr)
			fTarget->TargetedByScrollView(fHorizontalBar);
		if (fVerticalBar != nullptr)
			fTarget->TargetedByScrollView(fVerticalBar);
	}
}

BView*
BScrollView::Target() const
{
	return _LiveTarget();
}

// The target, or NULL once it has left this view (removed or deleted). The
// pointer is only compared with the children, never followed, until it is
// known to be one of them.
BView*
BScrollView::_LiveTarget() const
{
	if (fTarget == nullptr)
		return nullptr;
	for (int32 i = 0; i < CountChildren(); i++) {
		if (ChildAt(i) == fTarget)
			return fTarget;
	}
	return nullptr;
}
