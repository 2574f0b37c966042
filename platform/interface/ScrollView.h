#pragma once

// BScrollView: a frame around a target view with scroll bars along its
// right and bottom edges. The scroll view's frame is the target's frame
// grown by the border (2 pixels fancy, 1 plain, 0 none) and by the bars; the
// target moves inside, inset by the border. The bars target the view and
// follow the scroll view's size; the target keeps its own resizing mode
// (B_FOLLOW_ALL_SIDES makes it grow with the scroll view). A highlighted
// border (SetBorderHighlighted, called by a target that takes the focus)
// is drawn in the keyboard navigation colour.

#include <View.h>

class BScrollBar;

class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = 0, bool horizontal = false, bool vertical = false,
	    border_style border = B_FANCY_BORDER);
	virtual ~BScrollView();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;
	void MessageReceived(BMessage* message) override;

	/// The bar of that orientation, or NULL.
	BScrollBar* ScrollBar(orientation posture) const;
	/// Changes the border, keeping the scroll view's frame (the target and bars move).
	virtual void SetBorder(border_style border);
	border_style Border() const;
	/// Draws the border in the focus colour (targets call it as they gain or lose the focus).
	virtual status_t SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const;
	/// Replaces the target (the old one stays a child; NULL leaves none).
	void SetTarget(BView* target);
	BView* Target() const;

	/// The border's width for a style.
	static float vn_BorderSize(border_style border);

private:
	static BRect _FrameFor(BView* target, bool horizontal, bool vertical, border_style border);
	void _Layout();
	BView* _LiveTarget() const;

	BView* fTarget;
	BScrollBar* fHorizontalBar;
	BScrollBar* fVerticalBar;
	border_style fBorder;
	bool fHighlighted;
};
