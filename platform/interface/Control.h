#pragma once

// BControl: a view with a label, an integer value and an enabled state that
// sends its message (BInvoker) when the user operates it. The base class
// does the behaviour shared by the standard controls: a press is tracked
// until the release and counts only when released inside the view (a press
// dragged out and released outside does nothing); Space or Enter operate a
// focused control; a disabled control ignores both and leaves the Tab order.
// What "operating" means is the subclass's vn_Activate().

#include <string>

#include <Invoker.h>
#include <View.h>

/// Control values.
enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

class BControl : public BView, public BInvoker {
public:
	/// The control owns message (may be NULL).
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
	    uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	void AttachedToWindow() override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	/// Space and Enter operate the control; other keys go to BView.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void MessageReceived(BMessage* message) override;

	virtual void SetLabel(const char* label);
	/// The label, or NULL without one.
	const char* Label() const;
	/// Sets the value and redraws when it changed.
	virtual void SetValue(int32 value);
	int32 Value() const;
	/// A disabled control draws greyed and ignores the mouse and keys.
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	/// Sends the message with "when", "source" (this control) and "be:value".
	status_t Invoke(BMessage* message = nullptr) override;

protected:
	/// Whether a press is being tracked (the mouse is held after a press inside).
	bool IsTracking() const;
	void SetTracking(bool state);
	/// Sets the value without redrawing.
	void SetValueNoUpdate(int32 value);

	/// What a click released inside or Space/Enter does. Default: toggles the
	/// value and invokes.
	virtual void vn_Activate();
	/// Whether the control is to be drawn pressed (tracking, pointer inside).
	bool vn_IsPressed() const;
	/// The left, right and baseline of the label as drawn, for the focus mark.
	void vn_DrawFocusUnderline(float left, float right, float baseline);

private:
	std::string fLabel;
	bool fHasLabel;
	int32 fValue;
	bool fEnabled;
	bool fTracking;
	bool fPressedInside;
	/// Whether the view was navigable before it was disabled.
	bool fWasNavigable;
};
