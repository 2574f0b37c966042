#pragma once

// BBox: a frame that groups views, with an optional label (a text in the
// bold font, or a view of its own) set into its top edge. The border is
// B_FANCY_BORDER (an etched groove), B_PLAIN_BORDER (a one-pixel raised
// edge) or B_NO_BORDER. With a label the top edge runs through the middle of
// the label's height.

#include <string>

#include <View.h>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = nullptr,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
	    border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;
	void GetPreferredSize(float* width, float* height) override;

	virtual void SetBorder(border_style border);
	border_style Border() const;
	/// A text label (NULL removes the label).
	void SetLabel(const char* label);
	/// A view as the label, placed at the top left (the box owns it; NULL removes it).
	status_t SetLabel(BView* viewLabel);
	/// The text label, or NULL.
	const char* Label() const;
	BView* LabelView() const;

	/// The rectangle the border draws (the top moved down by half the label).
	BRect vn_BorderFrame() const;

private:
	float _TopInset() const;
	void _DeleteLabelView();

	border_style fBorder;
	std::string fLabel;
	bool fHasLabel;
	BView* fLabelView;
};
