/*
 * Filters and converts typed keys before the text view sees them, and tracks whether the user
 * changed the text. Keys, drops, cut, paste and undo compare the text before and after to set
 * fModified. Losing the focus or CommitPendingEdit turns that flag into one change message,
 * provided Validate agrees, and clears it. The rest moves the focus through the view tree and
 * keeps the line centred, passing visibility and focus changes on to the surrounding frame when
 * there is one.
 */
#include "LibEditEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include <Alert.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "LibEditFrame.h"
#include "LibString.h"

namespace {

// B_FRAME_EVENTS makes FrameResized get called; B_NAVIGABLE is the flag FindControl looks for.
const uint32 kEntryFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;
const float kEntryFontSize = 12;
const char kRequiredFormat[] = "%s is required.";

} // namespace

LibEditEntry::LibEditEntry(
    BRect frame, const char* name, uint32 resizingMode, const float& rightMargin)
    : BTextView(frame, name,
          BRect(1, -2, frame.Width() - rightMargin, frame.Height() - 4), resizingMode,
          kEntryFlags)
{
	_Setup();
}

LibEditEntry::LibEditEntry(BPoint where, const float& width, const char* name,
    uint32 resizingMode, const float& rightMargin)
    : BTextView(BRect(where.x, where.y, where.x + width, where.y + 16), name,
          BRect(1, 1, width - rightMargin, 14), resizingMode, kEntryFlags)
{
	_Setup();
}

LibEditEntry::~LibEditEntry() { }

void
LibEditEntry::_Setup()
{
	// Cleared here and not in Init, so that calling Init again keeps the frame given to SetParent.
	fFrame = nullptr;
	Init();
}

void
LibEditEntry::Init()
{
	fShown = true;
	fEditCommand = 0;
	fModified = false;
	fTabToParent = false;
	fSelectAllOnFocus = false;
	fCase = CASE_AS_TYPED;
	SetWordWrap(false);
	DisallowChar(0x7F);
	// One line: a pasted or dropped text loses its line breaks.
	DisallowChar('\n');
	DisallowChar('\r');
	// Ends in _CenterLine, which replaces the top of the text rectangle passed by the
	// constructors.
	SetFontSize(kEntryFontSize);
}

// #pragma mark - Input rules

void
LibEditEntry::DisallowAllSymbols()
{
	// The range starts at the space, so spaces are refused as well.
	for (int c = 0x20; c <= 0x7E; c++) {
		if (!isalnum(c))
			DisallowChar(uint32(c));
	}
}

void
LibEditEntry::DisallowNumbers()
{
	for (char c = '1'; c <= '9'; c++)
		DisallowChar(uint32(c));
	DisallowChar('0');
}

void
LibEditEntry::DisallowCharacters()
{
	for (char c = 'A'; c <= 'Z'; c++) {
		DisallowChar(uint32(c));
		DisallowChar(uint32(tolower(c)));
	}
}

void
LibEditEntry::SetMaxChars(const long& n, const char& pad)
{
	long count = n < 0 ? 0 : n;
	// The cap bounds only the string being measured: for n = 10000 the width is that of 4096
	// characters, yet 10000 bytes are allowed. The width uses the current font, so set the font
	// size first.
	std::string padding(size_t(count > 4096 ? 4096 : count), pad);
	float width = StringWidth(padding.c_str());
	BRect frame = Frame();
	if (frame.right - frame.left < width) {
		BRect text = TextRect();
		text.right = text.left + width;
		SetTextRect(text);
	}
	// The limit is in bytes: 10 leaves room for five two-byte UTF-8 letters.
	SetMaxBytes(int32(count));
}

void
LibEditEntry::SetCase(const FormattedCase& mode)
{
	fCase = mode;
}

void
LibEditEntry::SetEditCommand(const uint32& command)
{
	fEditCommand = command;
}

void
LibEditEntry::SetSelectAllOnFocus(const bool& selectAll)
{
	fSelectAllOnFocus = selectAll;
}

void
LibEditEntry::SetTabToParent(const bool& tabToParent)
{
	fTabToParent = tabToParent;
}

void
LibEditEntry::SetParent(LibEditFrame* frame)
{
	fFrame = frame;
}

void
LibEditEntry::SetFontSize(const float& size)
{
	BFont font;
	GetFont(&font);
	font.SetSize(size);
	// Restyles the existing text; the next call changes the view's font, which _CenterLine reads
	// and which must therefore be set before it.
	SetFontAndColor(0, TextLength(), &font, B_FONT_SIZE);
	BTextView::SetFont(&font, B_FONT_SIZE);
	_CenterLine();
}

// #pragma mark - Hooks

bool
LibEditEntry::CheckChar(char&)
{
	return true;
}

void
LibEditEntry::ValueChanged()
{
}

bool
LibEditEntry::Validate()
{
	return true;
}

uint32
LibEditEntry::_Modifiers() const
{
	// The message being handled holds the modifiers as they were when the key was pressed;
	// modifiers() gives the present state, which may already differ.
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	if (current != nullptr && current->HasInt32("modifiers"))
		return uint32(current->GetInt32("modifiers", 0));
	return modifiers();
}

void
LibEditEntry::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	switch (bytes[0]) {
		case B_FUNCTION_KEY:
			return;
		case B_TAB:
			// A text that fails Validate keeps the focus and is selected for retyping.
			if (Validate())
				TabToNextControl(this);
			else
				SelectAll();
			return;
		case B_ENTER:
			// The result is ignored: Enter sends no change message and leaves fModified as it is.
			Validate();
			SelectAll();
			return;
		case B_ESCAPE:
			EscapeFromEdit();
			return;
		default:
			break;
	}

	std::string copy(bytes, size_t(numBytes));
	int32 start = 0, end = 0;
	GetSelection(&start, &end);
	bool lower = copy[0] >= 'a' && copy[0] <= 'z';
	// A typed non-ASCII letter (one UTF-8 character) is upper-cased whole.
	auto upperCase = [&copy, &lower]() {
		if (lower) {
			copy[0] = char(toupper(copy[0]));
		} else if ((uchar(copy[0]) & 0x80) != 0) {
			LibString upper(copy.c_str());
			upper.ToUpperCase();
			copy = (const char*)upper;
		}
	};
	switch (fCase) {
		case CASE_UPPER:
			upperCase();
			break;
		case CASE_FIRST_UPPER:
			if (start == 0)
				upperCase();
			break;
		case CASE_WORDS_UPPER:
			// The byte before the insertion point decides, so typing "new york" gives "New York".
			if (start == 0 || ByteAt(start - 1) == ' ')
				upperCase();
			break;
		case CASE_LOWER:
			if (copy[0] >= 'A' && copy[0] <= 'Z')
				copy[0] = char(tolower(copy[0]));
			break;
		case CASE_AS_TYPED:
			break;
	}
	// CheckChar sees the byte after case conversion, and a change it makes is what gets inserted.
	if (copy.empty() || !CheckChar(copy[0]))
		return;
	// Only a key that changed the text makes the field edited: arrows and a
	// refused character leave nothing to report.
	std::string before(Text(), size_t(TextLength()));
	BTextView::KeyDown(copy.data(), int32(copy.size()));
	if (before.size() != size_t(TextLength()) || before.compare(0, before.size(), Text(), TextLength()) != 0)
		fModified = true;
	// Also runs for an arrow key, so a call does not prove that the text changed.
	ValueChanged();
}

void
LibEditEntry::UserEdited()
{
	fModified = true;
	ValueChanged();
}

void
LibEditEntry::MessageReceived(BMessage* message)
{
	// Drops change the text without a key; Cut, Paste and Undo come through
	// their own hooks below.
	if (message->WasDropped()) {
		std::string before(Text(), size_t(TextLength()));
		BTextView::MessageReceived(message);
		if (before != std::string(Text(), size_t(TextLength())))
			UserEdited();
		return;
	}
	BTextView::MessageReceived(message);
}

void
LibEditEntry::Cut(BClipboard* clipboard)
{
	int32 length = TextLength();
	BTextView::Cut(clipboard);
	// A cut can only shorten the text, so lengths are enough. A paste can replace a selection with
	// equally many bytes, so Paste compares the contents.
	if (length != TextLength())
		UserEdited();
}

void
LibEditEntry::Paste(BClipboard* clipboard)
{
	std::string before(Text(), size_t(TextLength()));
	BTextView::Paste(clipboard);
	if (before != std::string(Text(), size_t(TextLength())))
		UserEdited();
}

void
LibEditEntry::Undo(BClipboard* clipboard)
{
	std::string before(Text(), size_t(TextLength()));
	BTextView::Undo(clipboard);
	if (before != std::string(Text(), size_t(TextLength())))
		UserEdited();
}

void
LibEditEntry::FrameResized(float width, float height)
{
	BTextView::FrameResized(width, height);
	SetTextRect(BRect(1, -2, width - 2, height - 4));
	_CenterLine();
}

void
LibEditEntry::_CenterLine()
{
	// The one line sits in the middle of the field whatever its font, so
	// that it lines up with the label beside the frame.
	font_height height;
	BFont font;
	GetFont(&font);
	font.GetHeight(&height);
	float line = ceilf(height.ascent + height.descent + height.leading);
	BRect text = TextRect();
	// Height() is one less than the number of pixel rows, hence the + 1. With a height of 16 and a
	// line of 14, (17 - 14) / 2 rounds down to top 1, and the bottom is at least 14. A line taller
	// than the field gets a negative top.
	float top = floorf((Bounds().Height() + 1 - line) / 2);
	text.top = top;
	text.bottom = std::max(text.bottom, top + line - 1);
	SetTextRect(text);
}

void
LibEditEntry::MakeFocus(bool focused)
{
	if (fFrame != nullptr)
		fFrame->FocusChange(focused);
	BTextView::MakeFocus(focused);
	if (!focused) {
		// Posted, not dispatched, so the window handles the change after this focus switch.
		if (fModified && Validate())
			_SendChange(false);
	} else if (fSelectAllOnFocus) {
		SelectAll();
	}
	// Cleared on gaining as well as losing the focus, so the flag covers a single stay in the
	// field.
	fModified = false;
}

void
LibEditEntry::Show()
{
	// BView counts nested Hide calls. The flag lets repeated calls act once, so a single Show
	// undoes several Hides.
	if (fShown)
		return;
	fShown = true;
	if (fFrame != nullptr)
		fFrame->Show();
	else
		BTextView::Show();
}

void
LibEditEntry::Hide()
{
	if (!fShown)
		return;
	fShown = false;
	// The frame is the parent, so hiding it hides the entry, border and label together.
	if (fFrame != nullptr)
		fFrame->Hide();
	else
		BTextView::Hide();
}

void
LibEditEntry::SetEditable(const bool& editable)
{
	bool hadFocus = IsFocus();
	MakeEditable(editable);
	MakeSelectable(editable);
	// Passes the focus on, so that a field turned read-only does not hold the keyboard.
	if (!editable && hadFocus)
		TabToNextControl(this);
	rgb_color color = editable ? make_color(0, 0, 0) : make_color(100, 100, 100);
	SetFontAndColor(0, TextLength(), nullptr, 0, &color);
	// A field that takes no input looks disabled (the panel's grey instead
	// of white) and is left out of keyboard navigation.
	rgb_color background = editable ? make_color(255, 255, 255) : ui_color(B_PANEL_BACKGROUND_COLOR);
	SetViewColor(background);
	SetLowColor(background);
	SetFlags(editable ? Flags() | B_NAVIGABLE : Flags() & ~B_NAVIGABLE);
	if (fFrame != nullptr)
		fFrame->SetEditable(editable);
	Invalidate();
}

// #pragma mark - Operations

bool
LibEditEntry::CheckEmpty(bool alert)
{
	LibString text(Text());
	// A text of spaces alone becomes empty and fails, while "  a" passes.
	text.StripLeadingSpaces();
	if (text.Length() > 0)
		return true;
	if (alert) {
		if (fFrame != nullptr) {
			char message[600];
			snprintf(message, sizeof(message), kRequiredFormat, fFrame->Label());
			BAlert* box = new BAlert("", message, "OK", nullptr, nullptr,
			    B_WIDTH_AS_USUAL, B_INFO_ALERT);
			box->SetShortcut(0, 'O');
			// Waits for the button; the alert then deletes itself, so box must not be used
			// afterwards.
			box->Go();
		}
		MakeFocus(true);
		SelectAll();
	}
	return false;
}

BView*
LibEditEntry::FindControl(BView* view, const int& direction)
{
	if (view == nullptr)
		return nullptr;
	// The view itself is tested before its children, in both directions. A hidden view rules out
	// its whole subtree.
	if (!view->IsHidden() && (view->Flags() & B_NAVIGABLE) != 0)
		return view;
	if (view->IsHidden())
		return nullptr;
	int32 count = view->CountChildren();
	for (int32 i = 0; i < count; i++) {
		int32 index = direction < 0 ? count - 1 - i : i;
		if (BView* found = FindControl(view->ChildAt(index), direction))
			return found;
	}
	return nullptr;
}

bool
LibEditEntry::TabToNextControl(BView* from)
{
	int direction = (_Modifiers() & B_SHIFT_KEY) != 0 ? -1 : 1;
	// Each step climbs to the parent or moves to a sibling, so the walk
	// ends; the guard only bounds a view tree that changes under it.
	for (int guard = 0; from != nullptr && guard < 100000; guard++) {
		// Take a parent holding A, a group of B and C, then D. Forward from A, the group is
		// searched and yields B; backward from D it is searched from its end and yields C. Forward
		// from C runs past the group's last child, climbs to the group and goes on to D.
		BView* parent = from->Parent();
		if (parent == nullptr) {
			// At the top of the tree the search restarts over the whole window, so Tab wraps
			// around and may return to the same control.
			BView* found = FindControl(from, direction);
			if (found == nullptr)
				return false;
			found->MakeFocus(true);
			return true;
		}
		if (fTabToParent) {
			const char tab = B_TAB;
			parent->KeyDown(&tab, 1);
		}
		int32 count = parent->CountChildren();
		int32 index = 0;
		for (int32 i = 0; i < count; i++) {
			if (parent->ChildAt(i) == from) {
				index = i;
				break;
			}
		}
		index += direction;
		if (index < 0 || index >= count) {
			from = parent;
			continue;
		}
		BView* child = parent->ChildAt(index);
		if (BView* found = FindControl(child, direction)) {
			found->MakeFocus(true);
			return true;
		}
		// Nothing in this sibling takes the focus, so the next round continues from it.
		from = child;
	}
	return false;
}

void
LibEditEntry::EscapeFromEdit()
{
	if (BView* parent = Parent()) {
		const char escape = B_ESCAPE;
		parent->KeyDown(&escape, 1);
	}
}

void
LibEditEntry::_SendChange(bool deliverNow)
{
	if (fEditCommand == 0 || Window() == nullptr)
		return;
	BMessage change(fEditCommand);
	// DispatchMessage runs the window's handler before returning, in the caller's thread;
	// PostMessage only queues a copy.
	if (deliverNow)
		Window()->DispatchMessage(&change, Window());
	else
		Window()->PostMessage(&change);
}

void
LibEditEntry::PostEditChange()
{
	// Leaves fModified alone, so a later focus loss can still send a message for the same edit.
	_SendChange(false);
}

bool
LibEditEntry::CommitPendingEdit(bool deliverNow)
{
	if (!fModified || fEditCommand == 0 || !Validate())
		return false;
	// Cleared before sending: the handler may run inside the call, and a commit or focus change it
	// causes must not report the edit again.
	fModified = false;
	_SendChange(deliverNow);
	return true;
}

void
LibEditEntry::RefreshFrame()
{
	if (fFrame != nullptr)
		fFrame->Invalidate();
}

bool
LibCommitPendingEdit(BWindow* window)
{
	if (window == nullptr)
		return false;
	// No focus, or a focus on another kind of view, gives null and thus false.
	LibEditEntry* entry = dynamic_cast<LibEditEntry*>(window->CurrentFocus());
	return entry != nullptr && entry->CommitPendingEdit(true);
}
