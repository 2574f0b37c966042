// BTextView: construction, settings, the text, undo and the clipboard.
// Styles live in TextViewStyles.cpp, line breaking and drawing in
// TextViewLayout.cpp, keys and the pointer in TextViewInput.cpp.

#include "TextView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <AppDefs.h>
#include <Clipboard.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TypeConstants.h>
#include <Window.h>

namespace {

// The data type name under which Copy() stores the text and Paste(), AcceptsPaste() and
// AcceptsDrop() look for it.
const char* kPlainText = "text/plain";
// Records kept for undo; older ones are forgotten.
const size_t kMaxUndoRecords = 100;
const float kDefaultTabWidth = 28.0f;

bool
IsContinuation(char c)
{
	// Every UTF-8 byte after the first of a character has the bit form 10xxxxxx, so the top two
	// bits alone tell.
	return (uint8(c) & 0xc0) == 0x80;
}

/// Decodes the UTF-8 character at s (at most length bytes); -1 when the
/// bytes are no valid character. *size receives the bytes it takes (at least 1).
int32
DecodeChar(const char* s, int32 length, int32* size)
{
	// The first byte is read unconditionally, so length must be at least 1. The size stays 1 on
	// every failure, which lets callers skip one bad byte and try again at the next.
	uint8 c = uint8(s[0]);
	*size = 1;
	if (c < 0x80)
		return c;
	int32 need;
	uint32 code;
	// The lead byte's high bits give the character's length, and its remaining bits start the
	// code. For C3 A9 need is 2 and code starts as 3; the loop makes it (3 << 6) | 0x29 = 0xE9.
	if ((c & 0xe0) == 0xc0) {
		need = 2;
		code = c & 0x1f;
	} else if ((c & 0xf0) == 0xe0) {
		need = 3;
		code = c & 0x0f;
	} else if ((c & 0xf8) == 0xf0) {
		need = 4;
		code = c & 0x07;
	} else
		return -1;
	// A character cut off by the end of the input counts as broken, and no byte past length is
	// read.
	if (need > length)
		return -1;
	for (int32 i = 1; i < need; i++) {
		if (!IsContinuation(s[i]))
			return -1;
		code = (code << 6) | (uint8(s[i]) & 0x3f);
	}
	// Overlong forms and surrogates are not characters.
	static const uint32 kMinimum[] = { 0, 0, 0x80, 0x800, 0x10000 };
	// The table is indexed by the length in bytes. C0 80 decodes to 0, below the 0x80 that two
	// bytes must reach, so it is refused and no NUL gets in that way.
	if (code < kMinimum[need] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
		return -1;
	*size = need;
	return int32(code);
}

} // namespace

// The added flags ask for the calls this class relies on: FrameResized() on a new size and Pulse()
// for the blinking caret.
BTextView::BTextView(
    BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags | B_FRAME_EVENTS | B_PULSE_NEEDED | B_INPUT_METHOD_AWARE)
{
	_Init(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
    const rgb_color* initialColor, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags | B_FRAME_EVENTS | B_PULSE_NEEDED | B_INPUT_METHOD_AWARE)
{
	_Init(textRect, initialFont, initialColor);
}

BTextView::~BTextView() { }

// Gives every plain field its first value, then builds the one style that an empty view needs. The
// palette must hold at least this entry, because InsertText() falls back to index 0 when there is
// no neighbouring byte to take a style from.
void
BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	fSelStart = fSelEnd = fAnchor = 0;
	// A negative goal means that no column is remembered; _HandleArrow() then takes the caret's
	// own x.
	fGoalX = -1;
	fStylable = false;
	fEditable = true;
	fSelectable = true;
	fWordWrap = true;
	fAutoindent = false;
	fHideTyping = false;
	fDoesUndo = true;
	fAlignment = B_ALIGN_LEFT;
	fTabWidth = kDefaultTabWidth;
	// In effect no limit, as offsets and lengths are int32 as well.
	fMaxBytes = INT32_MAX;
	fCaretOn = false;
	fHasFocus = false;
	fActive = false;
	fTracking = false;
	fDragPending = false;
	fTrackGranularity = 1;
	fTrackAnchorStart = fTrackAnchorEnd = 0;
	fHighlightStart = fHighlightEnd = -1;
	fOpenRecord = nullptr;
	fTypingOpen = false;
	fApplyingUndo = false;
	fUserActionDepth = 0;
	fHasPendingStyle = false;
	fPendingStyle = 0;

	Style style;
	if (font != nullptr)
		style.font = *font;
	else
		GetFont(&style.font);
	style.color = color != nullptr ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	style.font.GetHeight(&style.height);
	fStyles.push_back(style);
	// Named with its class because our own SetFont() would go on to restyle the text through
	// SetFontAndColor().
	BView::SetFont(&style.font);
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
	_LayoutAll();
}

// #pragma mark - Settings

void
BTextView::SetTextRect(BRect rect)
{
	if (rect == fTextRect)
		return;
	fTextRect = rect;
	_LayoutAll();
	Invalidate();
	_UpdateScrollBars();
}

BRect
BTextView::TextRect() const
{
	return fTextRect;
}

void
BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}

bool
BTextView::IsStylable() const
{
	return fStylable;
}

void
BTextView::SetTabWidth(float width)
{
	if (width <= 0 || width == fTabWidth)
		return;
	fTabWidth = width;
	_LayoutAll();
	Invalidate();
}

float
BTextView::TabWidth() const
{
	return fTabWidth;
}

// Turning selection off collapses a range to its start, so a view that is not selectable keeps
// only a caret.
void
BTextView::MakeSelectable(bool selectable)
{
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	if (!selectable && fSelStart != fSelEnd)
		_ChangeSelection(fSelStart, fSelStart);
	Invalidate();
}

bool
BTextView::IsSelectable() const
{
	return fSelectable;
}

void
BTextView::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	// Ends the current run of typing, so that keys typed after a change of mode start a new undo
	// record.
	fTypingOpen = false;
	Invalidate(_CaretRect());
}

bool
BTextView::IsEditable() const
{
	return fEditable;
}

void
BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fWordWrap)
		return;
	fWordWrap = wrap;
	_LayoutAll();
	Invalidate();
	_UpdateScrollBars();
}

bool
BTextView::DoesWordWrap() const
{
	return fWordWrap;
}

// The limit is consulted only by _FilterInput(). Text already in the view is not cut, and Insert()
// and SetText() may go past it. A negative limit becomes 0, which refuses all input.
void
BTextView::SetMaxBytes(int32 max)
{
	fMaxBytes = max < 0 ? 0 : max;
}

int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}

// Affects later input only: characters already in the text stay, and the program's own Insert() is
// not checked against this set.
void
BTextView::DisallowChar(uint32 character)
{
	fDisallowed.insert(character);
}

void
BTextView::AllowChar(uint32 character)
{
	fDisallowed.erase(character);
}

void
BTextView::SetAlignment(alignment align)
{
	if (align == fAlignment)
		return;
	fAlignment = align;
	// Alignment moves lines sideways without changing where they break, so a redraw is enough
	// here.
	Invalidate();
}

alignment
BTextView::Alignment() const
{
	return fAlignment;
}

void
BTextView::SetAutoindent(bool state)
{
	fAutoindent = state;
}

bool
BTextView::DoesAutoindent() const
{
	return fAutoindent;
}

void
BTextView::HideTyping(bool enabled)
{
	if (enabled == fHideTyping)
		return;
	fHideTyping = enabled;
	// Bullets and the real characters differ in width, so the lines have to be measured again.
	_LayoutAll();
	Invalidate();
}

bool
BTextView::IsTypingHidden() const
{
	return fHideTyping;
}

// Switching undo off also drops the records kept so far, for both undo and redo.
void
BTextView::SetDoesUndo(bool undo)
{
	fDoesUndo = undo;
	if (!undo)
		_ForgetUndo();
}

bool
BTextView::DoesUndo() const
{
	return fDoesUndo;
}

void
BTextView::SetFont(const BFont* font, uint32 properties)
{
	// The view's font is the text's font: the whole text takes it.
	BView::SetFont(font, properties);
	if (font != nullptr)
		SetFontAndColor(0, TextLength(), font, properties, nullptr);
}

// #pragma mark - The text

void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != nullptr ? int32(strlen(text)) : 0, runs);
}

// Replaces everything through DeleteText() and InsertText(), so overrides see it, and leaves no
// undo history. A null text or a length of 0 just empties the view. The byte limit and the
// disallowed characters are not applied.
void
BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	_ForgetUndo();
	fHasPendingStyle = false;
	if (!fText.empty())
		DeleteText(0, TextLength());
	if (text != nullptr && length > 0)
		InsertText(text, length, 0, runs);
	_ForgetUndo();
	// InsertText() pushed the caret behind the new text: setting "abc" in an empty view leaves it
	// at 3. It is put back to the start here.
	_ChangeSelection(0, 0);
	fAnchor = 0;
	ScrollTo(BPoint(0, 0));
	Invalidate();
}

const char*
BTextView::Text() const
{
	return fText.c_str();
}

int32
BTextView::TextLength() const
{
	return int32(fText.size());
}

// The buffer needs room for length + 1 bytes because of the closing NUL. The range is clamped to
// the text: with 10 bytes of text, offset 8 and length 5 copy 2 bytes and put the NUL at
// buffer[2]. Offsets are not moved to character starts, so a copy may begin or end inside a
// character.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == nullptr)
		return;
	offset = std::clamp(offset, int32(0), TextLength());
	length = std::clamp(length, int32(0), TextLength() - offset);
	memcpy(buffer, fText.data() + offset, length);
	buffer[length] = '\0';
}

uchar
BTextView::ByteAt(int32 offset) const
{
	// The text holds no NUL byte, so 0 can only mean an offset outside it.
	if (offset < 0 || offset >= TextLength())
		return 0;
	return uchar(fText[offset]);
}

void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(fSelStart, text, text != nullptr ? int32(strlen(text)) : 0, runs);
}

void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	Insert(fSelStart, text, length, runs);
}

// Opens no undo record, so unless one is open already InsertText() treats this as an edit by the
// program and forgets the history.
void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	if (text == nullptr || length <= 0)
		return;
	InsertText(text, length, _CharStart(offset), runs);
}

void
BTextView::Delete()
{
	Delete(fSelStart, fSelEnd);
}

void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	// Both ends are moved to character starts before they are ordered. The swap matters because
	// DeleteText() ignores a range whose start is not below its end.
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	if (startOffset == endOffset)
		return;
	DeleteText(startOffset, endOffset);
}

// The one place where text enters fText. It cleans the bytes, notes the edit for undo, picks a
// style, inserts text and style indexes together, moves the selection and finally has the lines
// broken again. An override that does not call this leaves the text unchanged.
void
BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	if (text == nullptr || length <= 0)
		return;
	// The text never holds a NUL byte, nor a broken UTF-8 character.
	std::string clean;
	clean.reserve(length);
	// Stops at the first NUL and drops broken bytes one at a time: 'a', C3, '(' becomes "a(",
	// because C3 lacks its second byte.
	for (int32 i = 0; i < length && text[i] != '\0';) {
		int32 size;
		if (DecodeChar(text + i, length - i, &size) >= 0)
			clean.append(text + i, size);
		i += size;
	}
	if (clean.empty())
		return;
	offset = _CharStart(offset);
	int32 count = int32(clean.size());

	// The cleaned text is recorded, so its size is exactly what Undo() must delete. An edit
	// outside any record and outside undoing would make the offsets in older records wrong, so the
	// history goes instead.
	if (fOpenRecord != nullptr)
		fOpenRecord->edits.push_back(Edit { offset, std::string(), clean });
	else if (!fApplyingUndo)
		_ForgetUndo();

	// Must come before any style index is picked below, since rebuilding the palette may renumber
	// the styles. The limit keeps the indexes within the uint16 stored for each byte.
	if (runs != nullptr && fStyles.size() > kMaxStyles)
		_CompactStyles();
	uint16 style;
	// A pending style wins when the insertion is at the selection start. Otherwise text continues
	// the style of the byte before it, or at offset 0 that of the first byte. The pending style
	// serves one insertion and is then cleared.
	if (fHasPendingStyle && offset == fSelStart)
		style = fPendingStyle;
	else if (offset > 0)
		style = fStyleOfByte[offset - 1];
	else if (!fStyleOfByte.empty())
		style = fStyleOfByte[0];
	else
		style = 0;
	fHasPendingStyle = false;

	// fText and fStyleOfByte must keep the same length; a byte without a style index would break
	// every lookup by offset.
	fText.insert(size_t(offset), clean);
	fStyleOfByte.insert(fStyleOfByte.begin() + offset, size_t(count), style);
	if (runs != nullptr && runs->count > 0) {
		if (fStylable) {
			// Run offsets count from the start of the inserted text, and each run ends where the
			// next begins. For 10 bytes inserted at 5 with runs at 0 and 4, the first fills 5 to 9
			// and the second 9 to 15. Bytes before the first run keep the inherited style, and the
			// clamping keeps bad offsets inside the new bytes.
			for (int32 i = 0; i < runs->count; i++) {
				int32 from = offset + std::max(runs->runs[i].offset, int32(0));
				int32 to = i + 1 < runs->count ? offset + runs->runs[i + 1].offset : offset + count;
				from = std::min(from, offset + count);
				to = std::clamp(to, from, offset + count);
				uint16 index = _StyleIndex(runs->runs[i].font, runs->runs[i].color);
				std::fill(fStyleOfByte.begin() + from, fStyleOfByte.begin() + to, index);
			}
		} else if (fText.size() == size_t(count)) {
			// A view of one style takes the first run's style for its text.
			Style& only = fStyles[0];
			only.font = runs->runs[0].font;
			only.color = runs->runs[0].color;
			only.font.GetHeight(&only.height);
		}
	}

	// A caret at the insertion point moves behind the new text, but an anchor there stays:
	// inserting 3 bytes at 5 takes a caret from 5 to 8 and leaves the anchor at 5.
	// _ReplaceSelection() sets the anchor itself afterwards.
	if (fSelStart >= offset)
		fSelStart += count;
	if (fSelEnd >= offset)
		fSelEnd += count;
	if (fAnchor > offset)
		fAnchor += count;
	_TextChanged(offset, offset, count);
}

// The counterpart of InsertText(), with the same order of work. Ends inside a character are moved
// back to its start, and an empty or reversed range does nothing.
void
BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
	fromOffset = _CharStart(fromOffset);
	toOffset = _CharStart(toOffset);
	if (fromOffset >= toOffset)
		return;
	int32 count = toOffset - fromOffset;

	// The removed bytes have to be saved before the erase below, as Undo() inserts them again from
	// here.
	if (fOpenRecord != nullptr)
		fOpenRecord->edits.push_back(Edit { fromOffset, fText.substr(fromOffset, count), "" });
	else if (!fApplyingUndo)
		_ForgetUndo();

	fText.erase(size_t(fromOffset), size_t(count));
	fStyleOfByte.erase(fStyleOfByte.begin() + fromOffset, fStyleOfByte.begin() + toOffset);
	// Positions behind the gap move left and those inside it fall to its start. Deleting 4 to 7
	// turns 9 into 6 and 5 into 4, while 2 stays.
	auto shift = [&](int32& p) {
		if (p >= toOffset)
			p -= count;
		else if (p > fromOffset)
			p = fromOffset;
	};
	shift(fSelStart);
	shift(fSelEnd);
	shift(fAnchor);
	fHasPendingStyle = false;
	_TextChanged(fromOffset, toOffset, -count);
}

void
BTextView::GetSelection(int32* startOffset, int32* endOffset) const
{
	if (startOffset != nullptr)
		*startOffset = fSelStart;
	if (endOffset != nullptr)
		*endOffset = fSelEnd;
}

void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	if (!fSelectable && startOffset != endOffset)
		endOffset = startOffset;
	startOffset = _CharStart(startOffset);
	endOffset = _CharStart(endOffset);
	if (startOffset > endOffset)
		std::swap(startOffset, endOffset);
	// The lower end becomes the anchor, so extending with Shift and an arrow key moves the upper
	// end.
	fAnchor = startOffset;
	fTypingOpen = false;
	_ChangeSelection(startOffset, endOffset);
}

void
BTextView::SelectAll()
{
	Select(0, TextLength());
}

// Expects start not above end and both at character starts. The anchor is left to the caller. Even
// when the range is unchanged, the pending style and, unless keepGoalX is set, the remembered
// column are dropped.
void
BTextView::_ChangeSelection(int32 start, int32 end, bool keepGoalX)
{
	if (!keepGoalX)
		fGoalX = -1;
	fHasPendingStyle = false;
	if (start == fSelStart && end == fSelEnd)
		return;
	int32 oldStart = fSelStart;
	int32 oldEnd = fSelEnd;
	bool wasRange = oldStart != oldEnd;
	// Must run while the fields still hold the old selection, so that the caret is wiped where it
	// was; the second call below draws it at its new place.
	Invalidate(_CaretRect());
	fSelStart = start;
	fSelEnd = end;
	// Only what changed needs drawing again: the old and new ranges' lines.
	if (wasRange || start != end)
		_InvalidateRange(std::min(oldStart, start), std::max(oldEnd, end));
	fCaretOn = true;
	Invalidate(_CaretRect());
	// What is selected becomes the primary selection, as on every X desktop
	// (never the text of a password field).
	if (fSelStart != fSelEnd && fSelectable && !fHideTyping && IsFocus())
		vn_gui::SetPrimarySelection(fText.substr(size_t(fSelStart), size_t(fSelEnd - fSelStart)));
}

void
BTextView::_TextChanged(int32 from, int32 oldTo, int32 delta)
{
	_Relayout(from, oldTo, delta);
	// The caret is shown right after an edit instead of staying in the dark half of its blinking.
	fCaretOn = true;
	_UpdateScrollBars();
}

// #pragma mark - UTF-8 positions

int32
BTextView::_CharStart(int32 offset) const
{
	int32 length = TextLength();
	offset = std::clamp(offset, int32(0), length);
	while (offset > 0 && offset < length && IsContinuation(fText[offset]))
		offset--;
	return offset;
}

int32
BTextView::_NextChar(int32 offset) const
{
	int32 length = TextLength();
	if (offset >= length)
		return length;
	offset++;
	while (offset < length && IsContinuation(fText[offset]))
		offset++;
	return offset;
}

int32
BTextView::_PreviousChar(int32 offset) const
{
	if (offset <= 0)
		return 0;
	// Steps back at least one byte, then over continuation bytes: in "aé", three bytes long, 3
	// becomes 2 and then 1.
	offset = std::min(offset, TextLength()) - 1;
	while (offset > 0 && IsContinuation(fText[offset]))
		offset--;
	return offset;
}

// #pragma mark - Undo

void
BTextView::_BeginUndo(undo_state type)
{
	if (fUserActionDepth++ > 0 || !fDoesUndo || fApplyingUndo)
		return;
	// A new edit changes the text that the redo records were made for, so their offsets no longer
	// fit.
	fRedo.clear();
	// Consecutive typing extends the last record, so one Undo() takes back the whole run. Moving
	// the caret, changing the focus or any other kind of edit ends the run.
	if (type == B_UNDO_TYPING && fTypingOpen && !fUndo.empty()
	    && fUndo.back().type == B_UNDO_TYPING) {
		fOpenRecord = &fUndo.back();
		return;
	}
	if (fUndo.size() >= kMaxUndoRecords)
		fUndo.erase(fUndo.begin());
	// The pointer to the new record is taken last because adding or erasing elements may move the
	// others. fUndo must not change while a record is open.
	fUndo.push_back(UndoRecord { type, {}, fSelStart, fSelEnd, fSelStart, fSelEnd });
	fOpenRecord = &fUndo.back();
}

void
BTextView::_EndUndo()
{
	if (--fUserActionDepth > 0)
		return;
	if (fOpenRecord == nullptr)
		return;
	undo_state type = fOpenRecord->type;
	// A user action that changed nothing leaves no record, or Undo() would appear to do nothing.
	if (fOpenRecord->edits.empty()) {
		fUndo.pop_back();
		fTypingOpen = false;
	} else {
		fOpenRecord->selStartAfter = fSelStart;
		fOpenRecord->selEndAfter = fSelEnd;
		fTypingOpen = type == B_UNDO_TYPING;
	}
	fOpenRecord = nullptr;
}

void
BTextView::_ForgetUndo()
{
	fUndo.clear();
	fRedo.clear();
	fTypingOpen = false;
}

// Takes the last record back and moves it to fRedo. With nothing to undo it redoes, so repeated
// calls switch between the last two states when there is a single record.
void
BTextView::Undo(BClipboard*)
{
	if (!fEditable)
		return;
	if (fUndo.empty()) {
		Redo();
		return;
	}
	UndoRecord record = fUndo.back();
	fUndo.pop_back();
	// Keeps InsertText() and DeleteText() from treating these changes as program edits, which
	// would forget the history.
	fApplyingUndo = true;
	// Each offset fits the text as it was at that edit, so the edits go backwards. After "x" at 3
	// and "y" at 4, "y" is removed first.
	for (auto it = record.edits.rbegin(); it != record.edits.rend(); ++it) {
		if (!it->inserted.empty())
			DeleteText(it->offset, it->offset + int32(it->inserted.size()));
		if (!it->removed.empty())
			InsertText(it->removed.c_str(), int32(it->removed.size()), it->offset, nullptr);
	}
	fApplyingUndo = false;
	fTypingOpen = false;
	// The edits above shifted the selection along the way; the one saved before the action
	// replaces it.
	fAnchor = record.selStartBefore;
	_ChangeSelection(record.selStartBefore, record.selEndBefore);
	fRedo.push_back(record);
	ScrollToSelection();
}

void
BTextView::Redo()
{
	if (!fEditable || fRedo.empty())
		return;
	UndoRecord record = fRedo.back();
	fRedo.pop_back();
	fApplyingUndo = true;
	// Applied in their first order, the mirror of Undo(), because each offset counts on the edits
	// before it.
	for (const Edit& edit : record.edits) {
		if (!edit.removed.empty())
			DeleteText(edit.offset, edit.offset + int32(edit.removed.size()));
		if (!edit.inserted.empty())
			InsertText(edit.inserted.c_str(), int32(edit.inserted.size()), edit.offset, nullptr);
	}
	fApplyingUndo = false;
	fTypingOpen = false;
	fAnchor = record.selStartAfter;
	_ChangeSelection(record.selStartAfter, record.selEndAfter);
	fUndo.push_back(record);
	ScrollToSelection();
}

// Looks in the same order as Undo(): undo records first, then redo records. isRedo may be null.
undo_state
BTextView::UndoState(bool* isRedo) const
{
	if (!fUndo.empty()) {
		if (isRedo != nullptr)
			*isRedo = false;
		return fUndo.back().type;
	}
	if (!fRedo.empty()) {
		if (isRedo != nullptr)
			*isRedo = true;
		return fRedo.back().type;
	}
	if (isRedo != nullptr)
		*isRedo = false;
	return B_UNDO_UNAVAILABLE;
}

// #pragma mark - Input rules and the clipboard

bool
BTextView::_IsAllowed(uint32 codePoint) const
{
	return fDisallowed.find(codePoint) == fDisallowed.end();
}

std::string
BTextView::_FilterInput(const char* text, int32 length, int32 replacedBytes) const
{
	// Disallowed and broken characters are dropped; what is left is cut at a
	// character boundary so that the text stays within the byte limit.
	int64 room = int64(fMaxBytes) - (int64(TextLength()) - replacedBytes);
	std::string result;
	for (int32 i = 0; i < length && text[i] != '\0';) {
		int32 size;
		int32 code = DecodeChar(text + i, length - i, &size);
		if (code >= 0 && _IsAllowed(uint32(code))) {
			// Stops at the first character that does not fit, so a shorter one after it cannot
			// slip in and the result has no gap from the limit.
			if (int64(result.size()) + size > room)
				break;
			result.append(text + i, size);
		}
		i += size;
	}
	return result;
}

// Puts the deletion and the insertion in one record, so a single Undo() restores the old
// selection. A null text only deletes. The text is not checked here; callers with outside input
// run it through _FilterInput() first.
void
BTextView::_ReplaceSelection(
    const char* text, int32 length, undo_state type, const text_run_array* runs)
{
	_BeginUndo(type);
	if (fSelStart != fSelEnd)
		DeleteText(fSelStart, fSelEnd);
	if (text != nullptr && length > 0) {
		// Read after the deletion, which has moved the caret to the start of the gap.
		int32 at = fSelStart;
		InsertText(text, length, at, runs);
	}
	_EndUndo();
	fAnchor = fSelStart;
	fGoalX = -1;
	ScrollToSelection();
}

void
BTextView::Copy(BClipboard* clipboard)
{
	// A hidden (password) text never leaves the view.
	if (clipboard == nullptr || fSelStart == fSelEnd || fHideTyping)
		return;
	if (!clipboard->Lock())
		return;
	// Clearing first removes other data formats of the previous owner, which would otherwise sit
	// beside the new text.
	clipboard->Clear();
	BMessage* data = clipboard->Data();
	if (data != nullptr) {
		data->AddData(kPlainText, B_MIME_TYPE, fText.data() + fSelStart, fSelEnd - fSelStart);
		clipboard->Commit();
	}
	clipboard->Unlock();
}

void
BTextView::Cut(BClipboard* clipboard)
{
	if (!fEditable || fSelStart == fSelEnd)
		return;
	Copy(clipboard);
	_ReplaceSelection(nullptr, 0, B_UNDO_CUT);
}

void
BTextView::Clear()
{
	if (!fEditable || fSelStart == fSelEnd)
		return;
	_ReplaceSelection(nullptr, 0, B_UNDO_CLEAR);
}

// The selection is replaced only if some allowed text remains after filtering; otherwise it stays
// as it is.
void
BTextView::Paste(BClipboard* clipboard)
{
	if (clipboard == nullptr || !fEditable)
		return;
	if (!clipboard->Lock())
		return;
	// The found data belongs to the clipboard's message, so it is copied while the lock is held
	// and the view is edited only after unlocking.
	std::string text;
	const void* data = nullptr;
	ssize_t size = 0;
	BMessage* message = clipboard->Data();
	if (message != nullptr && message->FindData(kPlainText, B_MIME_TYPE, &data, &size) == B_OK
	    && size > 0)
		text.assign(static_cast<const char*>(data), size_t(size));
	clipboard->Unlock();
	if (text.empty())
		return;
	std::string allowed = _FilterInput(text.data(), int32(text.size()), fSelEnd - fSelStart);
	if (allowed.empty())
		return;
	_ReplaceSelection(allowed.data(), int32(allowed.size()), B_UNDO_PASTE);
}

bool
BTextView::AcceptsPaste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == nullptr || !clipboard->Lock())
		return false;
	BMessage* data = clipboard->Data();
	bool result = data != nullptr && data->HasData(kPlainText, B_MIME_TYPE);
	clipboard->Unlock();
	return result;
}

bool
BTextView::AcceptsDrop(const BMessage* message)
{
	return fEditable && message != nullptr && message->HasData(kPlainText, B_MIME_TYPE);
}
