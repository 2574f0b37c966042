#pragma once

// LibLabelControl: a plain view that shows a bold label (and a colon) at its
// left and hosts a control to the right of it; LibMenuButton is one.

#include <View.h>

class BStringView;

class LibLabelControl : public BView {
public:
	/// The label ends labelWidth - 12 from the left with a colon text, -2
	/// without; both stop bottomInset above the bottom.
	LibLabelControl(BRect frame, const float& labelWidth, const char* name, const char* label,
	    const float& bottomInset = 3, const char* colonText = ":",
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	virtual ~LibLabelControl();

	/// The label's text, or "".
	const char* LabelText() const;
	/// Label and colon in black (enabled) or dark grey.
	virtual void SetEnabled(bool enabled);

protected:
	BStringView* fLabel;
	BStringView* fColon;
	float fLabelWidth;
};
