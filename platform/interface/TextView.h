#pragma once

// BTextView: an editable, selectable, optionally styled text of our own.
// The text is UTF-8 and every offset of the API is a byte offset that never
// falls inside a character. Each byte carries the index of its style (font
// and colour) in a small palette, so runs can be split and merged cheaply;
// a view that is not stylable has one style for the whole text. Lines are
// broken in the text rectangle (at words when word wrap is on) and only the
// lines an edit touches are broken again. The view belongs to its window's
// looper like every view. All changes of the text go through the virtual
// InsertText and DeleteText, so a subclass sees typing, pasting, dropping,
// undoing and the program's own Insert and Delete calls alike.

#include <set>
#include <string>
#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <View.h>

class BClipboard;
class BMessage;
class BRegion;

/// One style run: from offset on, text is drawn in font and color.
struct text_run {
	int32 offset;
	BFont font;
	rgb_color color;
};

/// A counted array of runs (allocate with BTextView::AllocRunArray).
struct text_run_array {
	int32 count;
	text_run runs[1];
};

/// What Undo() would undo (or redo).
enum undo_state {
	B_UNDO_UNAVAILABLE,
	B_UNDO_TYPING,
	B_UNDO_CUT,
	B_UNDO_PASTE,
	B_UNDO_CLEAR,
	B_UNDO_DROP,
};

class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
	    const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	// Hooks of the view.
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	/// Editing and navigation keys; Tab inserts a tab only when the view is
	/// editable and allows the tab character, otherwise it moves the focus.
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void Pulse() override;
	void FrameResized(float width, float height) override;
	void WindowActivated(bool active) override;
	/// Handles B_CUT, B_COPY, B_PASTE, B_SELECT_ALL, B_UNDO, B_REDO and dropped text.
	void MessageReceived(BMessage* message) override;
	void GetPreferredSize(float* width, float* height) override;
	void SetFont(const BFont* font, uint32 properties = B_FONT_ALL) override;

	// Editing commands (also reached by the command keys).
	virtual void Cut(BClipboard* clipboard);
	virtual void Copy(BClipboard* clipboard);
	virtual void Paste(BClipboard* clipboard);
	/// Deletes the selection (an undoable user action).
	virtual void Clear();
	virtual bool AcceptsPaste(BClipboard* clipboard);
	virtual bool AcceptsDrop(const BMessage* message);
	virtual void SelectAll();
	/// Selects the bytes from start to end (moved out of any UTF-8 character).
	virtual void Select(int32 startOffset, int32 endOffset);
	/// Undoes the last user edit; when nothing is left to undo, redoes it.
	virtual void Undo(BClipboard* clipboard);
	void Redo();
	undo_state UndoState(bool* isRedo) const;
	void SetDoesUndo(bool undo);
	bool DoesUndo() const;

	// The text.
	void SetText(const char* text, const text_run_array* runs = nullptr);
	void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
	const char* Text() const;
	int32 TextLength() const;
	void GetText(int32 offset, int32 length, char* buffer) const;
	uchar ByteAt(int32 offset) const;
	/// Inserts at the selection start (through InsertText).
	void Insert(const char* text, const text_run_array* runs = nullptr);
	void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
	void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
	/// Deletes the selection, or the bytes from start to end (through DeleteText).
	void Delete();
	void Delete(int32 startOffset, int32 endOffset);
	void GetSelection(int32* startOffset, int32* endOffset) const;

	// Styles.
	/// Sets the font (the properties named by mode) and colour of the
	/// selection when stylable, of the whole text otherwise.
	void SetFontAndColor(
	    const BFont* font, uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
	void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
	    uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
	/// The style of the selection start; sameProperties and sameColor say
	/// whether the whole selection shares it (B_FONT_ALL or 0).
	void GetFontAndColor(BFont* font, uint32* sameProperties, rgb_color* color = nullptr,
	    bool* sameColor = nullptr) const;
	void SetRunArray(int32 startOffset, int32 endOffset, const text_run_array* runs);
	/// The runs of a range, allocated with AllocRunArray (free with FreeRunArray).
	text_run_array* RunArray(int32 startOffset, int32 endOffset, int32* length = nullptr) const;
	static text_run_array* AllocRunArray(int32 entryCount, int32* outSize = nullptr);
	static text_run_array* CopyRunArray(const text_run_array* orig, int32 countDelta = 0);
	static void FreeRunArray(text_run_array* array);

	// Geometry of the text.
	int32 CountLines() const;
	int32 CurrentLine() const;
	void GoToLine(int32 lineIndex);
	int32 LineAt(int32 offset) const;
	int32 LineAt(BPoint point) const;
	/// The top left of the character at offset, and the line's height.
	BPoint PointAt(int32 offset, float* height = nullptr) const;
	int32 OffsetAt(BPoint point) const;
	/// The first offset of a line (TextLength() past the last line).
	int32 OffsetAt(int32 line) const;
	void FindWord(int32 offset, int32* fromOffset, int32* toOffset);
	bool CanEndLine(int32 offset);
	float LineWidth(int32 lineIndex = 0) const;
	float LineHeight(int32 lineIndex = 0) const;
	/// The height of the lines from startLine to endLine, both included.
	float TextHeight(int32 startLine, int32 endLine) const;
	void GetTextRegion(int32 startOffset, int32 endOffset, BRegion* outRegion) const;
	virtual void ScrollToOffset(int32 offset);
	void ScrollToSelection();
	/// Redraws the range as selected, or as normal text when it was so shown.
	void Highlight(int32 startOffset, int32 endOffset);

	// Settings.
	void SetTextRect(BRect rect);
	BRect TextRect() const;
	void SetStylable(bool stylable);
	bool IsStylable() const;
	void SetTabWidth(float width);
	float TabWidth() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const;
	/// Input (keys, paste, drops) past this many bytes is refused or cut.
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;
	/// Characters (Unicode code points) that typing, pasting and dropping refuse.
	void DisallowChar(uint32 character);
	void AllowChar(uint32 character);
	void SetAlignment(alignment align);
	alignment Alignment() const;
	void SetAutoindent(bool state);
	bool DoesAutoindent() const;
	/// Draws every character as a bullet (password fields).
	void HideTyping(bool enabled);
	bool IsTypingHidden() const;

protected:
	/// Inserts length bytes at offset; runs (or the style at offset) style them.
	virtual void InsertText(
	    const char* text, int32 length, int32 offset, const text_run_array* runs);
	/// Deletes the bytes from fromOffset to toOffset.
	virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
	/// The palette is rebuilt from the styles in use when it grows this large.
	static constexpr size_t kMaxStyles = 60000;

	struct Style {
		BFont font;
		rgb_color color;
		font_height height;
	};
	struct Line {
		int32 offset;
		float top;
		float height;
		float ascent;
		float width;
	};
	struct Edit {
		int32 offset;
		std::string removed;
		std::string inserted;
	};
	struct UndoRecord {
		undo_state type;
		std::vector<Edit> edits;
		int32 selStartBefore;
		int32 selEndBefore;
		int32 selStartAfter;
		int32 selEndAfter;
	};

	void _Init(BRect textRect, const BFont* font, const rgb_color* color);

	// Styles (TextViewStyles.cpp).
	uint16 _StyleIndex(const BFont& font, const rgb_color& color);
	const Style& _StyleAt(int32 offset) const;
	void _ApplyStyle(
	    int32 start, int32 end, const BFont* font, uint32 mode, const rgb_color* color);
	void _CompactStyles();

	// The text, undo and input rules (TextView.cpp).
	int32 _CharStart(int32 offset) const;
	int32 _NextChar(int32 offset) const;
	int32 _PreviousChar(int32 offset) const;
	void _ChangeSelection(int32 start, int32 end, bool keepGoalX = false);
	void _ReplaceSelection(
	    const char* text, int32 length, undo_state type, const text_run_array* runs = nullptr);
	std::string _FilterInput(const char* text, int32 length, int32 replacedBytes) const;
	bool _IsAllowed(uint32 codePoint) const;
	void _BeginUndo(undo_state type);
	void _EndUndo();
	void _ForgetUndo();
	void _TextChanged(int32 from, int32 oldTo, int32 delta);

	// Layout and drawing (TextViewLayout.cpp).
	void _LayoutAll();
	void _Relayout(int32 from, int32 oldTo, int32 delta);
	int32 _NextLineStart(int32 lineStart, float* measured = nullptr) const;
	void _MeasureLine(Line& line, int32 end, float measured = -1) const;
	void _UpdateTops(int32 fromLine);
	float _Advance(int32 from, int32 to, float x) const;
	float _LineLeft(int32 line) const;
	int32 _LineEnd(int32 line) const;
	float _MaxWidth() const;
	void _DrawLine(int32 line, BRect update);
	BRect _CaretRect() const;
	float _CaretX(float x) const;
	void _PastePrimary(int32 offset, const std::string& text);
	void _InvalidateLines(int32 fromLine, int32 toLine);
	void _InvalidateRange(int32 start, int32 end);
	void _SetCaretVisible(bool visible);
	void _UpdateScrollBars();
	bool _SelectionShown() const;
	float _TotalHeight() const;

	// Input (TextViewInput.cpp).
	void _MoveCaret(int32 offset, bool extend);
	void _HandleArrow(char key, uint32 mods);
	void _HandleBackspace(uint32 mods);
	void _HandleDelete(uint32 mods);
	void _HandleEnter();
	void _TypeBytes(const char* bytes, int32 numBytes);
	void _TrackTo(BPoint where);
	void _HandleDrop(BMessage* message);
	void _StartDrag();
	int32 _WordBoundary(int32 offset, int32 direction) const;
	uint32 _CurrentModifiers() const;

	std::string fText;
	std::vector<uint16> fStyleOfByte;
	std::vector<Style> fStyles;
	bool fHasPendingStyle;
	uint16 fPendingStyle;
	std::vector<Line> fLines;
	BRect fTextRect;
	int32 fSelStart;
	int32 fSelEnd;
	int32 fAnchor;
	float fGoalX;
	bool fStylable;
	bool fEditable;
	bool fSelectable;
	bool fWordWrap;
	bool fAutoindent;
	bool fHideTyping;
	bool fDoesUndo;
	alignment fAlignment;
	float fTabWidth;
	int32 fMaxBytes;
	std::set<uint32> fDisallowed;
	bool fCaretOn;
	bool fHasFocus;
	bool fActive;
	bool fTracking;
	bool fDragPending;
	BPoint fDragFrom;
	int32 fTrackGranularity;
	int32 fTrackAnchorStart;
	int32 fTrackAnchorEnd;
	int32 fHighlightStart;
	int32 fHighlightEnd;
	std::vector<UndoRecord> fUndo;
	std::vector<UndoRecord> fRedo;
	UndoRecord* fOpenRecord;
	bool fTypingOpen;
	bool fApplyingUndo;
	int32 fUserActionDepth;
};
