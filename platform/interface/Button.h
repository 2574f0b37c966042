#pragma once

// BButton: a push button that sends its message when clicked (released
// inside) or, with the focus, on Space or Enter. The window's default button
// (MakeDefault) is drawn with a thicker frame and is pressed by Enter
// wherever the focus is. A button shorter than its font needs grows
// downwards at construction so that its label always shows whole.

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BButton();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;
	void ResizeToPreferred() override;

	/// Makes this button the window's default (or stops it being the
	/// default). Before the button is in a window, the wish is kept for then.
	virtual void MakeDefault(bool flag);
	bool IsDefault() const;

protected:
	void vn_Activate() override;

private:
	static void _InstallWindowHooks();

	bool fDefault;
};
