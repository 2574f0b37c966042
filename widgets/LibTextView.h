#pragma once

// LibTextView: a multi-line text view that reports the user's edits (the
// change command) and its focus changes (the focus command, with the bool
// "focus") to its window, accepts a dropped plain-text file in place of its
// text, and renders a small tag tree (SetXml).

#include <string>

#include <TextView.h>

class BMessage;
class xmlTag;

class LibTextView : public BTextView {
public:
	/// Text rectangle: the frame moved to the origin and inset by 3.
	LibTextView(BRect frame, const char* name, const uint32& changeCommand = 0,
	    const uint32& focusCommand = 0);
	virtual ~LibTextView();

	void MessageReceived(BMessage* message) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MakeFocus(bool focused = true) override;
	void FrameResized(float width, float height) override;
	void Cut(BClipboard* clipboard) override;
	void Paste(BClipboard* clipboard) override;
	void Undo(BClipboard* clipboard) override;

	/// The size of the whole text.
	void SetFontSize(const float& size);
	/// True when the first of the message's "refs" is a "text/plain" file.
	bool SupportedDropFile(BMessage* message);
	/// Shows the tag's text with its children rendered: BR a line break,
	/// P two, B its own text (its position is recorded in the child).
	void SetXml(xmlTag& tag);
	/// Replaces the text with a file's contents; false when it cannot be
	/// read. A large file goes in piece by piece, between the window's other
	/// messages, so that the window keeps answering; the view is read-only
	/// meanwhile and posts its change message when the whole text is in.
	bool LoadFile(const char* path);
	/// Whether a file is still going in.
	bool
	IsLoading() const
	{
		return !fPending.empty();
	}

	void SetChangeCommand(const uint32& command);
	void SetFocusCommand(const uint32& command);

private:
	void _PostChange();
	void _LoadNextPiece();
	void _DrawOutline(bool shown);

	uint32 fChangeCommand;
	uint32 fFocusCommand;
	bool fOutlined;
	bool fFocused;
	std::string fPending;
	size_t fPendingOffset;
	bool fEditableBeforeLoad;
};
