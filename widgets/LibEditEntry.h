#pragma once

// LibEditEntry: the single-line edit field of every pane and dialog. It is a
// one-line BTextView with input rules of its own (disallowed character
// classes, a byte limit, case conversion of typed letters, a per-character
// veto hook), Tab and Shift-Tab navigation through the view tree, a check for
// required fields, and one change message (the edit command) posted to the
// window when the user leaves a field he edited. The entry lives in its
// window's looper; its LibEditFrame (if any) is its parent and draws the
// border, the focus ring and the label.

#include <TextView.h>

class BWindow;
class LibEditFrame;

/// How typed letters are converted.
enum FormattedCase {
	CASE_AS_TYPED = 0,
	CASE_UPPER = 1,
	CASE_FIRST_UPPER = 2,
	CASE_WORDS_UPPER = 3,
	CASE_LOWER = 4,
};

class LibEditEntry : public BTextView {
public:
	/// Text rectangle (1, -2, width - rightMargin, height - 4).
	LibEditEntry(BRect frame, const char* name, uint32 resizingMode, const float& rightMargin);
	/// Frame (x, y, x + width, y + 16), text rectangle (1, 1, width - rightMargin, 14).
	LibEditEntry(BPoint where, const float& width, const char* name, uint32 resizingMode,
	    const float& rightMargin);
	virtual ~LibEditEntry();

	/// Applies the entry's settings (no word wrap, DEL and line breaks
	/// disallowed, font size 12) and resets its fields.
	void Init();

	// Hooks of the text view.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void FrameResized(float width, float height) override;
	void MakeFocus(bool focused = true) override;
	void Show() override;
	void Hide() override;
	/// Cut, paste, drops, undo and redo count as edits by the user.
	void MessageReceived(BMessage* message) override;
	void Cut(BClipboard* clipboard) override;
	void Paste(BClipboard* clipboard) override;
	void Undo(BClipboard* clipboard) override;

	// Hooks of the entry.
	/// May veto (false) or change the first byte of a typed key; accepts all.
	virtual bool CheckChar(char& c);
	/// Called after every accepted key.
	virtual void ValueChanged();
	/// Makes the text editable and selectable, or neither.
	virtual void SetEditable(const bool& editable);
	/// Whether the text is acceptable; Tab and focus loss ask it. True here.
	virtual bool Validate();

	// Input rules.
	/// Disallows the printable ASCII characters that are neither letters nor digits.
	void DisallowAllSymbols();
	/// Disallows the digits.
	void DisallowNumbers();
	/// Disallows the ASCII letters.
	void DisallowCharacters();
	/// At most n bytes; widens the text rectangle to n copies of pad when the view is narrower.
	void SetMaxChars(const long& n, const char& pad);
	void SetCase(const FormattedCase& mode);
	FormattedCase
	Case() const
	{
		return fCase;
	}

	// Settings.
	/// The what of the change message (0: none).
	void SetEditCommand(const uint32& command);
	uint32
	EditCommand() const
	{
		return fEditCommand;
	}
	void SetSelectAllOnFocus(const bool& selectAll);
	void SetTabToParent(const bool& tabToParent);
	/// The frame that wraps this entry (set by the frame itself).
	void SetParent(LibEditFrame* frame);
	LibEditFrame*
	EditFrame() const
	{
		return fFrame;
	}
	/// The font size of the whole text.
	void SetFontSize(const float& size);

	// Operations.
	/// True when the text (leading spaces ignored) is not empty; with alert,
	/// an empty field says "<label> is required." and takes the focus.
	bool CheckEmpty(bool alert);
	/// Moves the focus to the next navigable control (backwards with Shift).
	bool TabToNextControl(BView* from);
	/// The first visible navigable view in view (itself included), searched
	/// from the last child when direction is negative.
	BView* FindControl(BView* view, const int& direction);
	/// Hands Escape to the parent view.
	void EscapeFromEdit();
	/// Posts the change message now (when the command is not 0).
	void PostEditChange();
	/// Posts the change message when the user edited the field since it got
	/// the focus and the text validates; the field then counts as unedited
	/// again. Delivered at once (deliverNow) or queued. True when posted.
	bool CommitPendingEdit(bool deliverNow = true);
	/// Invalidates the frame, if any.
	void RefreshFrame();

	bool
	IsModified() const
	{
		return fModified;
	}
	bool
	IsShown() const
	{
		return fShown;
	}

protected:
	/// The user changed the text by other means than a key (paste, drop, undo).
	void UserEdited();

private:
	void _Setup();
	void _CenterLine();
	uint32 _Modifiers() const;
	void _SendChange(bool deliverNow);

	LibEditFrame* fFrame;
	bool fShown;
	uint32 fEditCommand;
	bool fModified;
	bool fTabToParent;
	bool fSelectAllOnFocus;
	FormattedCase fCase;
};

/// Makes the focused edit field of window report its pending change at once:
/// a Save, Close, Quit or build chosen from the keyboard calls it first so
/// that the text still being typed is not lost. Call it from the window's
/// thread with the window locked (as its MessageReceived runs). True when a
/// change message was delivered.
bool LibCommitPendingEdit(BWindow* window);
