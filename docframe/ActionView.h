#pragma once

// ActionView: the strip of buttons of a dialog, along its right edge
// (vertical) or its bottom (horizontal). It draws a dark and a light line
// along the edge that faces the dialog's content and lays its buttons out
// by index: a column 35 pixels apart, or a row spaced evenly.

#include <InterfaceDefs.h>
#include <View.h>

class BButton;

class ActionView : public BView {
public:
	/// Button height, font size and the layout's distances.
	static constexpr float kButtonHeight = 20;
	static constexpr float kButtonFontSize = 12;
	static constexpr float kButtonInset = 10;
	static constexpr float kButtonPitch = 35;

	ActionView(
	    BRect frame, const short& buttons, const orientation& direction, const short& buttonWidth);
	virtual ~ActionView();

	void Draw(BRect updateRect) override;

	/// Adds button index (named name, showing label) that posts command to the window.
	BButton* CreateButton(
	    const short& index, const char* name, const char* label, const unsigned long& command);
	void SetLabel(const char* name, const char* label);
	void SetEnabled(const char* name, const bool& enabled);
	/// Makes the last button the window's default button.
	void MakeDefault();
	/// The button (child view) at index, or NULL.
	BView* ButtonAt(const int& index) const;

	short
	Buttons() const
	{
		return fButtons;
	}
	orientation
	Orientation() const
	{
		return fOrientation;
	}
	short
	ButtonWidth() const
	{
		return fButtonWidth;
	}

private:
	BButton* _Button(const char* name) const;

	short fButtons;
	orientation fOrientation;
	short fButtonWidth;
};
