#pragma once

// LibPictureButton: a picture button made from raw 8-bit image data that
// can announce a tip: when the pointer enters it (in an active window) it
// posts a tip message with "show" true, the "tip" text and the screen point
// "loc" beside the button to the application, and one with "show" false when
// the pointer leaves or the button is pressed. LibTipManager shows them.

#include <PictureButton.h>

#include "LibString.h"

class LibPictureButton : public BPictureButton {
public:
	/// The tip message of the program's buttons.
	static constexpr uint32 kTipMessage = 'stip';

	/// A button of width x height pixels at where; the pictures come from
	/// B_CMAP8 pixel data of that size (disabledBits may be NULL).
	LibPictureButton(BPoint where, const signed char& width, const signed char& height,
	    const char* name, const void* offBits, const void* onBits, const uint32& command,
	    const void* disabledBits = nullptr, uint32 behavior = B_ONE_STATE_BUTTON,
	    uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP);
	virtual ~LibPictureButton();

	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseDown(BPoint where) override;
	void MakeFocus(bool focused = true) override;
	/// A tip still showing goes away with the button.
	void DetachedFromWindow() override;

	/// The tip's message code (0: none) and text.
	void AddTip(const uint32& command, const char* text);
	const char*
	TipText() const
	{
		return fTipText;
	}
	bool
	HasFocus() const
	{
		return fFocus;
	}

private:
	bool _Announces() const;
	void _PostTip(bool show);

	bool fFocus;
	// A tip was announced and not withdrawn yet.
	bool fAnnounced;
	uint32 fTipCommand;
	LibString fTipText;
};
