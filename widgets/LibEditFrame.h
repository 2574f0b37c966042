#pragma once

// LibEditFrame: the view around one LibEditEntry. It owns the entry as its
// child, draws a sunken border with a focus ring around it, and shows the
// field's label in bold followed by a colon at its left. Panes add the frame
// (not the entry) to themselves.

#include <InterfaceDefs.h>
#include <View.h>

class BStringView;
class LibEditEntry;

class LibEditFrame : public BView {
public:
	/// Wraps entry (already at its final frame): the frame is the entry's
	/// frame grown by 2 and by labelWidth on the left. The border style has
	/// no effect.
	LibEditFrame(LibEditEntry* entry, const char* name, const char* label,
	    const float& labelWidth, border_style border = B_FANCY_BORDER);
	virtual ~LibEditFrame();

	void Draw(BRect updateRect) override;
	void FrameResized(float width, float height) override;

	/// Draws the focus ring in the navigation colour (focused) or dark grey.
	void FocusChange(const bool& focused);
	void DrawFocus();
	/// Label and colon in black (editable) or dark grey.
	void SetEditable(const bool& editable);

	/// The label's text ("" without a label).
	const char* Label() const;
	LibEditEntry*
	Entry() const
	{
		return fEntry;
	}
	BRect
	BorderRect() const
	{
		return fBorder;
	}
	float
	LabelWidth() const
	{
		return fLabelWidth;
	}

protected:
	/// Room kept free right of the border (the units frame shows its unit there).
	void SetRightReserve(const float& reserve);

private:
	LibEditEntry* fEntry;
	BStringView* fLabel;
	BStringView* fColon;
	rgb_color fShadow;
	rgb_color fLight;
	rgb_color fFocus;
	BRect fBorder;
	float fLabelWidth;
	float fRightReserve;
};
