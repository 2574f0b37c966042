#pragma once

// The licence pane's text view: every key press, cut and paste reports a
// change to the window (the edit command), so the project is marked dirty.

#include <string>

#include <TextView.h>

struct entry_ref;

class LicenseTextView : public BTextView {
public:
	LicenseTextView(BRect frame, BRect textRect);

	void SetEditCommand(const uint32& command);
	/// Posts the edit command to the window (nothing when it is 0).
	void PostChange();

	void KeyDown(const char* bytes, int32 numBytes) override;
	void Cut(BClipboard* clipboard) override;
	void Paste(BClipboard* clipboard) override;
	/// A dropped plain-text file puts its text in at the drop point; any
	/// other dropped file changes nothing. Dropped text goes in as in every
	/// text view.
	void MessageReceived(BMessage* message) override;

	/// The text of a plain-text file (NULs left out) into text; false for
	/// a file that is not plain text, cannot be read or is too large.
	static bool ReadTextFile(const entry_ref& ref, std::string& text);

private:
	uint32 fEditCommand;
};
