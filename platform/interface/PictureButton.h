#pragma once

// BPictureButton: a control drawn with pictures instead of a label: the
// "off" picture normally, the "on" picture while pressed (one-state
// behaviour) or while its value is on (two-state behaviour, where each
// click toggles the value). Disabled, it draws the disabled pictures (or,
// without them, the enabled ones). The button keeps its own copies of the
// pictures. The focus is marked by a rectangle in the navigation colour.

#include <Control.h>

class BPicture;

/// Behaviours.
enum {
	B_ONE_STATE_BUTTON,
	B_TWO_STATE_BUTTON,
};

class BPictureButton : public BControl {
public:
	BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
	    uint32 behavior = B_ONE_STATE_BUTTON, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BPictureButton();

	void Draw(BRect updateRect) override;

	virtual void SetEnabledOn(BPicture* picture);
	virtual void SetEnabledOff(BPicture* picture);
	virtual void SetDisabledOn(BPicture* picture);
	virtual void SetDisabledOff(BPicture* picture);
	BPicture* EnabledOn() const;
	BPicture* EnabledOff() const;
	BPicture* DisabledOn() const;
	BPicture* DisabledOff() const;

	virtual void SetBehavior(uint32 behavior);
	uint32 Behavior() const;

protected:
	void vn_Activate() override;

private:
	static void _Replace(BPicture** slot, BPicture* picture);

	BPicture* fEnabledOff;
	BPicture* fEnabledOn;
	BPicture* fDisabledOff;
	BPicture* fDisabledOn;
	uint32 fBehavior;
};
