#pragma once

// MetaTextWindow: the small floating window in which the install list edits
// a free-text attribute. The user can neither close it nor change its width;
// the install list opens it over the row's value and closes it when the
// selection moves on. While the user types, the change message goes to the
// project window, so the project knows it has unsaved changes.

#include <Messenger.h>
#include <Window.h>

#include "LibString.h"

class BTextView;

class MetaTextWindow : public BWindow {
public:
	explicit MetaTextWindow(BRect frame);
	~MetaTextWindow() override;

	/// After a message changed the text, sends command to target (0: nothing).
	void DispatchMessage(BMessage* message, BHandler* target) override;

	/// Sets the text under the window's lock (sends no change message).
	void SetText(const char* text);
	/// The text as it stands now.
	const char* Text();
	/// Where typing is reported.
	void SetChangeMessage(const BMessenger& target, const uint32& command);

	BTextView*
	TextView() const
	{
		return fTextView;
	}

private:
	BTextView* fTextView;
	BMessenger fTarget;
	uint32 fCommand;
	LibString fLastText;
};
