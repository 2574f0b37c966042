#pragma once

// BTextControl: a label, a divider and a one-line text view child that holds
// the text. The control itself takes no focus: the text view does (and is
// the navigable one), Tab moves on from it. Every change of the text sends
// the modification message; Enter, and leaving the field after a change,
// send the control's message. Belongs to its window's looper.

#include <Control.h>

class BTextView;

namespace vn_gui {
class TextControlInput;
}

class BTextControl : public BControl {
public:
	/// The control owns message; flags' B_NAVIGABLE goes to the text view.
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
	    BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BTextControl();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	/// Gives the focus to (or takes it from) the text view.
	void MakeFocus(bool focus = true) override;
	void FrameResized(float width, float height) override;
	void GetPreferredSize(float* width, float* height) override;
	void SetEnabled(bool enabled) override;
	void SetLabel(const char* label) override;
	void SetFont(const BFont* font, uint32 properties = B_FONT_ALL) override;

	/// Sets the text without sending the modification message.
	virtual void SetText(const char* text);
	const char* Text() const;
	/// The message sent on every change of the text (owned; NULL for none).
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;
	void SetAlignment(alignment label, alignment text);
	void GetAlignment(alignment* label, alignment* text) const;
	/// The x coordinate where the text field begins.
	void SetDivider(float position);
	float Divider() const;
	BTextView* TextView() const;

	// For the text view child.
	void vn_TextModified();
	void vn_EnterPressed();
	void vn_FocusChanged(bool focused);

private:
	void _LayoutTextView();
	BRect _FieldFrame() const;

	vn_gui::TextControlInput* fText;
	BMessage* fModificationMessage;
	alignment fLabelAlignment;
	float fDivider;
	bool fChanged;
	bool fSettingText;
};
