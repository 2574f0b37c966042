// BTextView: keys, the pointer, focus, the caret's blinking, editing
// commands and dropped text.

#include "TextView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <AppDefs.h>
#include <Clipboard.h>
#include <GuiPrivate.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Region.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TypeConstants.h>
#include <Window.h>

namespace {

const char* kPlainText = "text/plain";
// The field naming the view a text drag left.
const char* kDragSource = "vn:text_view";

// Classes that decide where word movement and double-click selection stop.
enum CharClass {
	kWordChar,
	kBlankChar,
	kNewlineChar,
	kOtherChar,
};

CharClass
ClassOf(char c)
{
	uint8 byte = uint8(c);
	// Every byte of a non-ASCII character counts as a word character, so looking at a character's
	// first byte is enough. The cast to uint8 matters, as isalnum() is undefined for negative
	// values.
	if (byte >= 0x80 || isalnum(byte) || c == '_')
		return kWordChar;
	if (c == ' ' || c == '\t')
		return kBlankChar;
	if (c == '\n')
		return kNewlineChar;
	return kOtherChar;
}

// Selection granularity while the pointer drags.
enum {
	// _Init() sets fTrackGranularity to the plain number 1, which has to stay the value of this
	// entry.
	kByChar = 1,
	kByWord = 2,
	kByLine = 3,
};

} // namespace

void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	fActive = Window()->IsActive();
	fCaretOn = true;
	_UpdateScrollBars();
}

void
BTextView::DetachedFromWindow()
{
	// A selection drag cannot go on without a window to deliver the pointer's moves and release.
	fTracking = false;
	BView::DetachedFromWindow();
}

void
BTextView::WindowActivated(bool active)
{
	BView::WindowActivated(active);
	fActive = active;
	fCaretOn = true;
	if (IsFocus())
		Invalidate();
}

void
BTextView::MakeFocus(bool focus)
{
	// The window records a new focus before the old one hears of it, so
	// the view keeps its own note of whether it had the focus.
	BView::MakeFocus(focus);
	// Stops here when nothing changed, so a repeated call neither ends the run of typing nor
	// redraws.
	if (IsFocus() == fHasFocus)
		return;
	fHasFocus = IsFocus();
	fCaretOn = true;
	fTypingOpen = false;
	if (Window() != nullptr)
		fActive = Window()->IsActive();
	if (BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent()))
		scrollView->SetBorderHighlighted(IsFocus());
	// The selection shows only while the view has the focus.
	if (fSelStart != fSelEnd)
		_InvalidateRange(fSelStart, fSelEnd);
	Invalidate(_CaretRect());
}

// Blinks only where typing would go in: an editable, focused view in the active window, with a
// caret and no range.
void
BTextView::Pulse()
{
	if (IsFocus() && fEditable && fSelStart == fSelEnd && fActive)
		_SetCaretVisible(!fCaretOn);
}

// Prefers the modifiers stored in the event being handled, which hold for the moment of the key
// press or click even if the key has been let go since. modifiers() gives the current state and
// serves when there is no such message.
uint32
BTextView::_CurrentModifiers() const
{
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	if (current != nullptr && current->HasInt32("modifiers"))
		return uint32(current->GetInt32("modifiers", 0));
	return modifiers();
}

// #pragma mark - Keys

void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	uint32 mods = _CurrentModifiers();
	uint8 key = uint8(bytes[0]);
	bool navigates = fEditable || fSelectable;

	switch (key) {
		case B_LEFT_ARROW:
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		case B_HOME:
		case B_END:
		case B_PAGE_UP:
		case B_PAGE_DOWN:
			if (navigates)
				_HandleArrow(char(key), mods);
			else
				BView::KeyDown(bytes, numBytes);
			return;
		case B_BACKSPACE:
			if (fEditable)
				_HandleBackspace(mods);
			else
				BView::KeyDown(bytes, numBytes);
			return;
		case B_DELETE:
			if (fEditable)
				_HandleDelete(mods);
			else
				BView::KeyDown(bytes, numBytes);
			return;
		case B_ENTER:
			if (fEditable)
				_HandleEnter();
			else
				BView::KeyDown(bytes, numBytes);
			return;
		case B_TAB:
			// A view that takes tab characters keeps Tab; others pass it on
			// for keyboard navigation.
			if (fEditable && _IsAllowed('\t') && (mods & B_COMMAND_KEY) == 0)
				_TypeBytes("\t", 1);
			else
				BView::KeyDown(bytes, numBytes);
			return;
		default:
			break;
	}
	// Other control keys (Escape, function keys, Insert) and command-key
	// combinations are not text.
	if (key < 0x20 || !fEditable || (mods & B_COMMAND_KEY) != 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	_TypeBytes(bytes, numBytes);
}

void
BTextView::_TypeBytes(const char* bytes, int32 numBytes)
{
	// A key with a disallowed character is refused whole.
	std::string allowed = _FilterInput(bytes, numBytes, INT32_MAX / 2);
	if (int32(allowed.size()) != int32(strnlen(bytes, size_t(numBytes))))
		return;
	// The second pass applies the real limit and may keep just the front part: a newline with 4
	// blanks of indentation in a room of 3 gives the newline and 2 blanks.
	std::string fits = _FilterInput(bytes, numBytes, fSelEnd - fSelStart);
	if (fits.empty())
		return;
	_ReplaceSelection(fits.data(), int32(fits.size()), B_UNDO_TYPING);
}

// Deletes the selection, or else one character, or back to a word's start with Command or Option.
// All count as typing, so they join the undo record of the keys typed just before.
void
BTextView::_HandleBackspace(uint32 mods)
{
	if (fSelStart != fSelEnd) {
		_ReplaceSelection(nullptr, 0, B_UNDO_TYPING);
		return;
	}
	if (fSelStart == 0)
		return;
	int32 from = (mods & (B_COMMAND_KEY | B_OPTION_KEY)) != 0 ? _WordBoundary(fSelStart, -1)
	                                                          : _PreviousChar(fSelStart);
	_BeginUndo(B_UNDO_TYPING);
	DeleteText(from, fSelStart);
	_EndUndo();
	// DeleteText() has shifted the caret to the start of the gap; the anchor must match it, or the
	// next Shift-arrow would extend from a wrong place.
	fAnchor = fSelStart;
	ScrollToSelection();
}

// Mirrors _HandleBackspace() for the text behind the caret, which itself stays where it is.
void
BTextView::_HandleDelete(uint32 mods)
{
	if (fSelStart != fSelEnd) {
		_ReplaceSelection(nullptr, 0, B_UNDO_TYPING);
		return;
	}
	if (fSelStart >= TextLength())
		return;
	int32 to = (mods & (B_COMMAND_KEY | B_OPTION_KEY)) != 0 ? _WordBoundary(fSelStart, 1)
	                                                        : _NextChar(fSelStart);
	_BeginUndo(B_UNDO_TYPING);
	DeleteText(fSelStart, to);
	_EndUndo();
	fAnchor = fSelStart;
	ScrollToSelection();
}

void
BTextView::_HandleEnter()
{
	std::string text = "\n";
	if (fAutoindent) {
		// The new line starts with the blanks that begin the current one.
		int32 start = fSelStart;
		// Searches for the newline and not the start of the drawn line, so a wrapped paragraph
		// gives the indentation of its beginning.
		while (start > 0 && fText[start - 1] != '\n')
			start--;
		// Stops at the caret as well, so pressing Enter inside the indentation copies just the
		// blanks before it. With the caret after "\t  foo" the typed text is "\n\t  ".
		for (int32 i = start; i < fSelStart && (fText[i] == ' ' || fText[i] == '\t'); i++)
			text += fText[i];
	}
	_TypeBytes(text.data(), int32(text.size()));
}

void
BTextView::_HandleArrow(char key, uint32 mods)
{
	bool extend = (mods & B_SHIFT_KEY) != 0 && fSelectable;
	bool byWord = (mods & (B_COMMAND_KEY | B_OPTION_KEY | B_CONTROL_KEY)) != 0;
	// The end away from the anchor is the one that moves: with the anchor at 2 and a selection
	// from 2 to 6, 6 moves.
	int32 moving = fSelStart == fAnchor ? fSelEnd : fSelStart;
	bool hasRange = fSelStart != fSelEnd;
	int32 target = moving;

	switch (uint8(key)) {
		case B_LEFT_ARROW:
			// Without Shift an arrow key first collapses a range to its edge on that side and does
			// not step further.
			if (hasRange && !extend)
				target = fSelStart;
			else
				target = byWord ? _WordBoundary(moving, -1) : _PreviousChar(moving);
			break;
		case B_RIGHT_ARROW:
			if (hasRange && !extend)
				target = fSelEnd;
			else
				target = byWord ? _WordBoundary(moving, 1) : _NextChar(moving);
			break;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
		case B_PAGE_UP:
		case B_PAGE_DOWN: {
			bool up = uint8(key) == B_UP_ARROW || uint8(key) == B_PAGE_UP;
			if (hasRange && !extend)
				moving = up ? fSelStart : fSelEnd;
			// The remembered column lets a run of vertical moves cross a short line and return to
			// the first x afterwards.
			float goal = fGoalX >= 0 ? fGoalX : PointAt(moving).x;
			int32 line = LineAt(moving);
			int32 step = 1;
			if (uint8(key) == B_PAGE_UP || uint8(key) == B_PAGE_DOWN) {
				// A rectangle's height is one less than the rows it covers, hence the + 1. For 200
				// rows and lines of 16, 12 lines fit and the step is 11, which keeps one line in
				// sight. The lower bounds avoid a division by zero and a step of 0.
				float page = Bounds().Height() + 1;
				float lineHeight = std::max(LineHeight(line), 1.0f);
				step = std::max(int32(page / lineHeight) - 1, int32(1));
			}
			int32 to = up ? line - step : line + step;
			// Past the first or last line the caret goes to the text's end
			// and forgets its column.
			if (to < 0 || to >= CountLines()) {
				_MoveCaret(to < 0 ? 0 : TextLength(), extend);
				return;
			}
			// Line tops count from the text rectangle. One unit further down puts the point inside
			// the line and not on its border.
			target = OffsetAt(BPoint(goal, fTextRect.top + fLines[to].top + 1));
			_MoveCaret(target, extend);
			// _MoveCaret() clears the goal through _ChangeSelection(), so it has to be stored
			// again after the call.
			fGoalX = goal;
			return;
		}
		case B_HOME:
			if (byWord)
				target = 0;
			else
				target = fLines[LineAt(moving)].offset;
			break;
		case B_END:
			if (byWord)
				target = TextLength();
			else {
				int32 line = LineAt(moving);
				target = _LineEnd(line);
				// Steps back over the newline, or over the last character of a wrapped line, as
				// the offset behind it already belongs to the next line. In "ab\ncd" End on the
				// first line goes from 3 to 2. The last line without a newline keeps its true end.
				if (target > fLines[line].offset
				    && (fText[target - 1] == '\n' || line + 1 < CountLines()))
					target = _PreviousChar(target);
			}
			break;
	}
	_MoveCaret(target, extend);
}

// Moves the caret, or with extend the selection's free end, while the anchor stays. An anchor at 5
// and an offset of 2 select 2 to 5. Any such move ends the run of typing for undo.
void
BTextView::_MoveCaret(int32 offset, bool extend)
{
	offset = _CharStart(offset);
	fTypingOpen = false;
	if (extend) {
		_ChangeSelection(std::min(fAnchor, offset), std::max(fAnchor, offset));
	} else {
		fAnchor = offset;
		_ChangeSelection(offset, offset);
	}
	ScrollToOffset(offset);
}

// Going forward it skips what is not a word and then the word itself, so it stops at a word's end;
// going back it stops at a word's start. In "foo, bar" 3 leads to 8, and 8 back to 5.
int32
BTextView::_WordBoundary(int32 offset, int32 direction) const
{
	int32 length = TextLength();
	if (direction > 0) {
		while (offset < length && ClassOf(fText[offset]) != kWordChar)
			offset = _NextChar(offset);
		while (offset < length && ClassOf(fText[offset]) == kWordChar)
			offset = _NextChar(offset);
		return offset;
	}
	while (offset > 0 && ClassOf(fText[_PreviousChar(offset)]) != kWordChar)
		offset = _PreviousChar(offset);
	while (offset > 0 && ClassOf(fText[_PreviousChar(offset)]) == kWordChar)
		offset = _PreviousChar(offset);
	return offset;
}

// Finds the run of word characters or of blanks around offset: in "foo  bar" 4 gives 3 to 5. Any
// other mark is a word of its own, and a newline gives an empty range at offset. Either result
// pointer may be null.
void
BTextView::FindWord(int32 offset, int32* fromOffset, int32* toOffset)
{
	int32 length = TextLength();
	offset = _CharStart(offset);
	int32 from = offset;
	int32 to = offset;
	if (length > 0) {
		// At the text's end there is no character to look at, so the one before it decides.
		int32 at = offset < length ? offset : _PreviousChar(offset);
		CharClass kind = ClassOf(fText[at]);
		if (kind == kWordChar || kind == kBlankChar) {
			from = at;
			while (from > 0 && ClassOf(fText[_PreviousChar(from)]) == kind)
				from = _PreviousChar(from);
			to = at;
			while (to < length && ClassOf(fText[to]) == kind)
				to = _NextChar(to);
		} else if (kind == kOtherChar) {
			from = at;
			to = _NextChar(at);
		}
	}
	if (fromOffset != nullptr)
		*fromOffset = from;
	if (toOffset != nullptr)
		*toOffset = to;
}

// True at blanks and newlines, and for offsets before or past the text.
bool
BTextView::CanEndLine(int32 offset)
{
	if (offset < 0 || offset >= TextLength())
		return true;
	char c = fText[offset];
	return c == ' ' || c == '\t' || c == '\n';
}

// #pragma mark - The pointer

void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable && !fEditable) {
		BView::MouseDown(where);
		return;
	}
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	bool middle = (uint32(current != nullptr ? current->GetInt32("buttons", 0) : 0)
	                  & (B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON))
	    == B_TERTIARY_MOUSE_BUTTON;
	// Taken before the focus moves here (which may select this view's text).
	std::string primary = middle && fEditable ? vn_gui::PrimarySelection() : std::string();
	if (!IsFocus())
		MakeFocus(true);
	int32 clicks = current != nullptr ? current->GetInt32("clicks", 1) : 1;
	uint32 mods = _CurrentModifiers();
	int32 offset = OffsetAt(where);
	fTypingOpen = false;

	if (middle) {
		// The middle button pastes the primary selection where it is pressed.
		if (fEditable)
			_PastePrimary(offset, primary);
		return;
	}
	// An editable view that is not selectable still lets a click place the caret.
	if (!fSelectable) {
		_MoveCaret(offset, false);
		return;
	}
	if (clicks <= 1 && (mods & B_SHIFT_KEY) == 0 && fSelStart != fSelEnd && !fHideTyping) {
		// A press on the selection may start dragging it; a release without
		// moving puts the caret there instead.
		BRegion selection;
		GetTextRegion(fSelStart, fSelEnd, &selection);
		if (selection.Contains(where)) {
			fDragPending = true;
			fDragFrom = where;
			// Asks for pointer events outside the view too, so the release arrives wherever it
			// happens and fDragPending is cleared.
			SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
			return;
		}
	}
	if (clicks <= 1 && (mods & B_SHIFT_KEY) != 0) {
		// Shift-click extends the selection from its anchor.
		fTrackGranularity = kByChar;
		// An empty starting unit at the old anchor lets _TrackTo() extend to either side of it.
		fTrackAnchorStart = fTrackAnchorEnd = fAnchor;
		_ChangeSelection(std::min(fAnchor, offset), std::max(fAnchor, offset));
	} else {
		fTrackGranularity = clicks >= 3 ? kByLine : clicks == 2 ? kByWord : kByChar;
		int32 start = offset;
		int32 end = offset;
		if (fTrackGranularity == kByWord)
			FindWord(offset, &start, &end);
		else if (fTrackGranularity == kByLine) {
			int32 line = LineAt(offset);
			start = fLines[line].offset;
			end = _LineEnd(line);
		}
		// The unit first clicked is kept apart from fAnchor, so that dragging never selects less
		// than that word or line.
		fTrackAnchorStart = start;
		fTrackAnchorEnd = end;
		fAnchor = start;
		_ChangeSelection(start, end);
	}
	fTracking = true;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
}

// The caret moves to the pressed point even when there is nothing to paste. That also collapses
// the selection, so no bytes are replaced and _FilterInput() gets 0.
void
BTextView::_PastePrimary(int32 offset, const std::string& text)
{
	_ChangeSelection(offset, offset);
	if (text.empty())
		return;
	std::string allowed = _FilterInput(text.data(), int32(text.size()), 0);
	if (!allowed.empty())
		_ReplaceSelection(allowed.data(), int32(allowed.size()), B_UNDO_PASTE);
}

void
BTextView::_TrackTo(BPoint where)
{
	int32 offset = OffsetAt(where);
	int32 start = offset;
	int32 end = offset;
	if (fTrackGranularity == kByWord)
		FindWord(offset, &start, &end);
	else if (fTrackGranularity == kByLine) {
		int32 line = LineAt(offset);
		start = fLines[line].offset;
		end = _LineEnd(line);
	}
	// Joins the unit first clicked with the one under the pointer. After a double click on 4 to 7,
	// dragging back to a word at 0 to 3 selects 0 to 7 and puts the anchor at 7, so a later
	// Shift-arrow moves the left end.
	int32 selStart = std::min(fTrackAnchorStart, start);
	int32 selEnd = std::max(fTrackAnchorEnd, end);
	fAnchor = start < fTrackAnchorStart ? fTrackAnchorEnd : fTrackAnchorStart;
	_ChangeSelection(selStart, selEnd);
	// Dragging past the edge scrolls the text.
	ScrollToOffset(offset);
}

void
BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fDragPending) {
		// Movements of up to 3 units on either axis count as an unsteady click and are swallowed,
		// so the press can still end as one.
		if (std::fabs(where.x - fDragFrom.x) > 3 || std::fabs(where.y - fDragFrom.y) > 3) {
			fDragPending = false;
			_StartDrag();
		}
		return;
	}
	if (fTracking) {
		_TrackTo(where);
		return;
	}
	BView::MouseMoved(where, transit, dragMessage);
}

void
BTextView::MouseUp(BPoint where)
{
	// The press on the selection never became a drag, so it counts as a plain click and places the
	// caret.
	if (fDragPending) {
		fDragPending = false;
		_MoveCaret(OffsetAt(where), false);
	}
	if (fTracking) {
		_TrackTo(where);
		fTracking = false;
	}
	BView::MouseUp(where);
}

// #pragma mark - Commands and drops

void
BTextView::MessageReceived(BMessage* message)
{
	// Checked before the command codes, so that a dropped message is judged by its data and not by
	// its what field.
	if (message->WasDropped()) {
		if (AcceptsDrop(message)) {
			_HandleDrop(message);
			return;
		}
		BView::MessageReceived(message);
		return;
	}
	switch (message->what) {
		case B_CUT:
			Cut(be_clipboard);
			break;
		case B_COPY:
			Copy(be_clipboard);
			break;
		case B_PASTE:
			Paste(be_clipboard);
			break;
		case B_SELECT_ALL:
			if (fSelectable)
				SelectAll();
			break;
		case B_UNDO:
			Undo(be_clipboard);
			break;
		case B_REDO:
			Redo();
			break;
		case B_MOUSE_WHEEL_CHANGED:
			// The wheel scrolls through the scroll bars that target the view.
			if (BScrollBar* bar = ScrollBar(B_VERTICAL))
				bar->MessageReceived(message);
			else if (BScrollBar* bar = ScrollBar(B_HORIZONTAL))
				bar->MessageReceived(message);
			else
				BView::MessageReceived(message);
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}

void
BTextView::_StartDrag()
{
	BMessage drag(B_MIME_DATA);
	drag.AddData(kPlainText, B_MIME_TYPE, fText.data() + fSelStart, fSelEnd - fSelStart);
	// The pointer is only compared with this in _HandleDrop() to recognise the view's own text;
	// nothing is reached through it.
	drag.AddPointer(kDragSource, this);
	BRegion region;
	GetTextRegion(fSelStart, fSelEnd, &region);
	DragMessage(&drag, region.Frame());
}

void
BTextView::_HandleDrop(BMessage* message)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message->FindData(kPlainText, B_MIME_TYPE, &data, &size) != B_OK || size <= 0)
		return;
	BPoint where = ConvertFromScreen(message->DropPoint());
	int32 offset = OffsetAt(where);

	// The view's own selection dragged elsewhere in it moves there.
	void* source = nullptr;
	if (message->FindPointer(kDragSource, &source) == B_OK && source == this) {
		// Dropped back on the selection it came from, edges included, the text stays as it is.
		if (offset >= fSelStart && offset <= fSelEnd)
			return;
		// Copied before the deletion below removes it. It needs no filtering, as it comes from
		// this text and leaves the length the same.
		std::string moved = fText.substr(fSelStart, fSelEnd - fSelStart);
		int32 length = int32(moved.size());
		// Removing the selection shifts everything behind it. With 2 to 5 selected and a drop at
		// 9, the target is 6.
		int32 target = offset > fSelEnd ? offset - length : offset;
		// Both edits share one record, so a single Undo() puts the text back where it was.
		_BeginUndo(B_UNDO_DROP);
		DeleteText(fSelStart, fSelEnd);
		InsertText(moved.data(), length, target, nullptr);
		_EndUndo();
		fAnchor = target;
		_ChangeSelection(target, target + length);
		ScrollToSelection();
		return;
	}
	// Dropping on the selection replaces it; elsewhere the text goes in at the point.
	int32 replaced = offset >= fSelStart && offset <= fSelEnd && fSelStart != fSelEnd
	    ? fSelEnd - fSelStart
	    : 0;
	std::string text = _FilterInput(static_cast<const char*>(data), int32(size), replaced);
	if (text.empty())
		return;
	// Collapses the selection at the drop point first, or _ReplaceSelection() would delete a range
	// elsewhere that the drop did not touch.
	if (replaced == 0) {
		fAnchor = offset;
		_ChangeSelection(offset, offset);
	}
	int32 start = fSelStart;
	_ReplaceSelection(text.data(), int32(text.size()), B_UNDO_DROP);
	// _ReplaceSelection() leaves the caret behind the new text, so start and this offset enclose
	// exactly what was dropped, which is then selected.
	int32 end = fSelStart;
	fAnchor = start;
	_ChangeSelection(start, end);
	if (!IsFocus())
		MakeFocus(true);
}
