#pragma once

// LibTipWin: the small borderless window that shows one tip. It floats over
// every window and never takes the activation, so the window under it keeps
// its keys and pointer transits.

#include <Window.h>

class LibTipString;

class LibTipWin : public BWindow {
public:
	LibTipWin();
	virtual ~LibTipWin();

	/// Shows text with its top left at where (screen), kept on the screen.
	void ShowTip(const char* text, BPoint where);
	void HideTip();
	/// The text shown now ("" when hidden).
	const char* TipText() const;

private:
	LibTipString* fString;
};
