#pragma once

// BRadioButton: one choice of a group: the radio buttons with the same
// parent. Turning one on (by a click, Space/Enter or SetValue) turns its
// on siblings off; a click on a button that is already on keeps it on and
// sends the message again.

#include <Control.h>

class BRadioButton : public BControl {
public:
	BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BRadioButton();

	void Draw(BRect updateRect) override;
	void SetValue(int32 value) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;

protected:
	void vn_Activate() override;
};
