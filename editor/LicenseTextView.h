#pragma once

// The licence pane's text view: every key press, cut and paste reports a
// change to the window (the edit command), so the project is marked dirty.

#include <TextView.h>

class LicenseTextView : public BTextView {
public:
	LicenseTextView(BRect frame, BRect textRect);

	void SetEditCommand(const uint32& command);
	/// Posts the edit command to the window (nothing when it is 0).
	void PostChange();

	void KeyDown(const char* bytes, int32 numBytes) override;
	void Cut(BClipboard* clipboard) override;
	void Paste(BClipboard* clipboard) override;

private:
	uint32 fEditCommand;
};
