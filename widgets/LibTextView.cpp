#include "LibTextView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <Entry.h>
#include <File.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Path.h>
#include <Window.h>

#include "LibPathUtils.h"
#include "xmlTag.h"

namespace {

const char kPlainText[] = "text/plain";
// Larger files are not text anyone edits here; reading them would only
// hold the window up.
const off_t kMaxFileSize = 256 * 1024 * 1024;
// A file goes into the view in pieces of about this size: laying out a piece
// takes a few hundredths of a second.
const size_t kPieceSize = 64 * 1024;
// The message a view posts to itself for the next piece.
const uint32 kLoadPiece = 'ltvp';

BRect
TextRectFor(BRect frame)
{
	BRect rect = frame.OffsetToCopy(0, 0);
	rect.InsetBy(3, 3);
	return rect;
}

// The start of the UTF-8 character that holds offset.
size_t
CharStart(const std::string& text, size_t offset)
{
	if (offset > text.size())
		offset = text.size();
	while (offset > 0 && offset < text.size() && (uint8(text[offset]) & 0xC0) == 0x80)
		offset--;
	return offset;
}

} // namespace

LibTextView::LibTextView(
    BRect frame, const char* name, const uint32& changeCommand, const uint32& focusCommand)
    : BTextView(frame, name, TextRectFor(frame), B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS)
    , fChangeCommand(changeCommand)
    , fFocusCommand(focusCommand)
    , fOutlined(false)
    , fFocused(false)
    , fPendingOffset(0)
    , fEditableBeforeLoad(true)
{
}

LibTextView::~LibTextView() { }

void
LibTextView::SetChangeCommand(const uint32& command)
{
	fChangeCommand = command;
}

void
LibTextView::SetFocusCommand(const uint32& command)
{
	fFocusCommand = command;
}

void
LibTextView::SetFontSize(const float& size)
{
	BFont font;
	GetFont(&font);
	font.SetSize(size);
	SetFontAndColor(0, TextLength(), &font, B_FONT_SIZE);
	BTextView::SetFont(&font, B_FONT_SIZE);
}

void
LibTextView::_PostChange()
{
	if (fChangeCommand != 0 && Window() != nullptr)
		Window()->PostMessage(fChangeCommand);
}

void
LibTextView::KeyDown(const char* bytes, int32 numBytes)
{
	// Only keys that changed the text report a change: arrows and a refused
	// character do not make the document dirty.
	std::string before(Text(), size_t(TextLength()));
	BTextView::KeyDown(bytes, numBytes);
	if (before != std::string(Text(), size_t(TextLength())))
		_PostChange();
}

void
LibTextView::Cut(BClipboard* clipboard)
{
	int32 length = TextLength();
	BTextView::Cut(clipboard);
	if (length != TextLength())
		_PostChange();
}

void
LibTextView::Paste(BClipboard* clipboard)
{
	std::string before(Text(), size_t(TextLength()));
	BTextView::Paste(clipboard);
	if (before != std::string(Text(), size_t(TextLength())))
		_PostChange();
}

void
LibTextView::Undo(BClipboard* clipboard)
{
	std::string before(Text(), size_t(TextLength()));
	BTextView::Undo(clipboard);
	if (before != std::string(Text(), size_t(TextLength())))
		_PostChange();
}

void
LibTextView::MakeFocus(bool focused)
{
	// The window records the new focus before the old one hears of its loss,
	// so the view keeps its own account of whether it had the focus.
	bool changed = focused != fFocused;
	fFocused = focused;
	BTextView::MakeFocus(focused);
	if (changed && fFocusCommand != 0 && Window() != nullptr) {
		BMessage message(fFocusCommand);
		message.AddBool("focus", focused);
		Window()->PostMessage(&message);
	}
}

void
LibTextView::FrameResized(float width, float height)
{
	BTextView::FrameResized(width, height);
	BRect rect = TextRect();
	rect.right = rect.left + width;
	rect.bottom = rect.top + height;
	SetTextRect(rect);
}

bool
LibTextView::SupportedDropFile(BMessage* message)
{
	entry_ref ref;
	if (message == nullptr || message->FindRef("refs", 0, &ref) != B_OK)
		return false;
	BEntry entry(&ref, true);
	if (!entry.IsFile())
		return false;
	char type[B_MIME_TYPE_LENGTH];
	type[0] = '\0';
	if (!LibGetMimeType(ref, type, false))
		return false;
	return strcmp(type, kPlainText) == 0;
}

void
LibTextView::_DrawOutline(bool shown)
{
	fOutlined = shown;
	PushState();
	SetHighColor(shown ? ui_color(B_KEYBOARD_NAVIGATION_COLOR) : ViewColor());
	StrokeRect(Bounds());
	PopState();
	if (!shown)
		Invalidate();
}

void
LibTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (dragMessage != nullptr && dragMessage->HasRef("refs")) {
		if (transit == B_ENTERED_VIEW && IsEditable()
		    && SupportedDropFile(const_cast<BMessage*>(dragMessage)))
			_DrawOutline(true);
		else if (transit == B_EXITED_VIEW && fOutlined)
			_DrawOutline(false);
	}
	BTextView::MouseMoved(where, transit, dragMessage);
}

bool
LibTextView::LoadFile(const char* path)
{
	BFile file(path, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK || size < 0
	    || size > kMaxFileSize)
		return false;
	// Read what the file held when it was opened, and no further.
	std::string contents(size_t(size), '\0');
	size_t have = 0;
	while (have < contents.size()) {
		ssize_t got = file.Read(&contents[have], contents.size() - have);
		if (got < 0)
			return false;
		if (got == 0)
			break;
		have += size_t(got);
	}
	contents.resize(have);
	// A NUL would end the text for every caller that takes it as a C string.
	contents.erase(std::remove(contents.begin(), contents.end(), '\0'), contents.end());

	if (!IsLoading())
		fEditableBeforeLoad = IsEditable();
	SetText("");
	if (contents.size() <= kPieceSize || Window() == nullptr) {
		fPending.clear();
		SetText(contents.data(), int32(contents.size()));
		MakeEditable(fEditableBeforeLoad);
		return true;
	}
	fPending = std::move(contents);
	fPendingOffset = 0;
	MakeEditable(false);
	_LoadNextPiece();
	return true;
}

void
LibTextView::_LoadNextPiece()
{
	if (fPending.empty())
		return;
	size_t end = std::min(fPending.size(), fPendingOffset + kPieceSize);
	// Pieces end after a line break where there is one, and never inside a
	// character.
	if (end < fPending.size()) {
		size_t lineEnd = fPending.rfind('\n', end - 1);
		if (lineEnd != std::string::npos && lineEnd >= fPendingOffset)
			end = lineEnd + 1;
		else
			end = CharStart(fPending, end);
		if (end <= fPendingOffset)
			end = std::min(fPending.size(), fPendingOffset + kPieceSize);
	}
	Insert(TextLength(), fPending.data() + fPendingOffset, int32(end - fPendingOffset));
	fPendingOffset = end;
	if (fPendingOffset < fPending.size()) {
		Window()->PostMessage(kLoadPiece, this);
		return;
	}
	fPending.clear();
	fPending.shrink_to_fit();
	fPendingOffset = 0;
	MakeEditable(fEditableBeforeLoad);
	Select(0, 0);
	ScrollToOffset(0);
	_PostChange();
}

void
LibTextView::MessageReceived(BMessage* message)
{
	if (message->what == kLoadPiece) {
		_LoadNextPiece();
		return;
	}
	if (message->WasDropped() && message->HasRef("refs")) {
		if (fOutlined)
			_DrawOutline(false);
		// A read-only view (or one still taking a file in) keeps its text.
		if (!IsEditable() || !SupportedDropFile(message))
			return;
		entry_ref ref;
		BEntry entry;
		BPath path;
		if (message->FindRef("refs", 0, &ref) == B_OK && entry.SetTo(&ref, true) == B_OK
		    && entry.GetPath(&path) == B_OK && LoadFile(path.Path()) && !IsLoading())
			_PostChange();
		return;
	}
	if (message->WasDropped()) {
		std::string before(Text(), size_t(TextLength()));
		BTextView::MessageReceived(message);
		if (before != std::string(Text(), size_t(TextLength())))
			_PostChange();
		return;
	}
	BTextView::MessageReceived(message);
}

void
LibTextView::SetXml(xmlTag& tag)
{
	std::string text(static_cast<const char*>(tag.Content()), size_t(tag.Content().Length()));
	size_t inserted = 0;
	LinkList<xmlTag>& children = tag.Children();
	for (xmlTag* child = children.First(); child != nullptr; child = children.Next()) {
		int32 location = child->ParentLocation();
		size_t at = CharStart(text, size_t(location < 0 ? 0 : location) + inserted);
		const LibString& name = child->Name();
		if (name.Compare("BR", true) == 0) {
			text.insert(at, "\n");
			inserted += 1;
		} else if (name.Compare("P", true) == 0) {
			text.insert(at, "\n\n");
			inserted += 2;
		} else if (name.Compare("B", true) == 0) {
			const LibString& content = child->Content();
			text.insert(at, static_cast<const char*>(content), size_t(content.Length()));
			child->SetParentLocation(int32(at));
			inserted += size_t(content.Length());
		}
	}
	SetText(text.c_str(), int32(text.size()));
}
