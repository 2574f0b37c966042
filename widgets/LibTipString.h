#pragma once

// LibTipString: the text of a tip: a read-only text view on the classic
// pale yellow with a thin dark border.

#include <TextView.h>

class LibTipString : public BTextView {
public:
	LibTipString(BRect frame, const char* name);
	virtual ~LibTipString();

	void Draw(BRect updateRect) override;

	/// Shows text and returns the size the view needs for it.
	BPoint SetTip(const char* text);
};
