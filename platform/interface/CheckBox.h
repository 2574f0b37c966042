#pragma once

// BCheckBox: an on/off box with a label to its right. A click (released
// inside) or Space/Enter with the focus toggles the value and sends the
// message, whose "be:value" is the new value.

#include <Control.h>

class BCheckBox : public BControl {
public:
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BCheckBox();

	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;
};
