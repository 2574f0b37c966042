#pragma once

// ToolbarView: the strip of picture buttons under a document window's menu
// bar. It draws a light top and left edge and a dark bottom edge on the
// panel colour. Buttons are 24 x 24, placed left to right from (3, 3), 25
// pixels apart (4 more after a gap), and post their command to the window.

#include <View.h>

class LibPictureButton;
class BControl;

class ToolbarView : public BView {
public:
	static constexpr const char* kViewName = "Toolbar";
	static constexpr float kButtonSize = 24;
	static constexpr float kButtonPitch = 25;
	static constexpr float kGap = 4;
	static constexpr float kFirstButton = 3;

	explicit ToolbarView(BRect frame);
	virtual ~ToolbarView();

	void Draw(BRect updateRect) override;

	/// A 24 x 24 button named label posting command, its pictures made from
	/// 24 x 24 8-bit colour-mapped bitmaps: offBits normal, onBits pressed,
	/// disabledBits (when given) for both disabled states.
	BControl* AddButton(const char* label, const void* offBits, const void* onBits,
	    const unsigned long& command, bool gap = false, const void* disabledBits = nullptr);
	/// Gives the button labelled label the tip tip for command.
	void SetTip(const char* label, const unsigned long& command, const char* tip);
	void Enable(const unsigned long& command);
	void Disable(const unsigned long& command);
	/// The first button whose message has command, or NULL.
	BControl* ButtonFor(const unsigned long& command) const;

private:
	void _SetEnabled(const unsigned long& command, bool enabled);
};
