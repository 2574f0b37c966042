/*
 * Lets the user edit licence text and reports edits to the window as one posted command. A key
 * press, cut or paste posts it on each call, whether or not the text changes, while dropped text
 * posts it only if the text differs afterwards. Nothing is posted until SetEditCommand has set a
 * command other than 0.
 */
#include "LicenseTextView.h"

#include <algorithm>
#include <cstring>

#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <Window.h>

#include "LibPathUtils.h"

namespace {

/// Larger files are no licence text; they would hold the window too long.
const off_t kMaxLicenseFile = 16 * 1024 * 1024;

} // namespace

LicenseTextView::LicenseTextView(BRect frame, BRect textRect)
	:
	BTextView(frame, "license_text", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
	fEditCommand(0)
{
}

void
LicenseTextView::SetEditCommand(const uint32& command)
{
	fEditCommand = command;
}

void
LicenseTextView::PostChange()
{
	if (fEditCommand != 0 && Window() != nullptr)
		Window()->PostMessage(fEditCommand);
}

void
LicenseTextView::KeyDown(const char* bytes, int32 numBytes)
{
	// Posting only queues the command, so the window handles it after this key has reached the
	// text.
	PostChange();
	BTextView::KeyDown(bytes, numBytes);
}

void
LicenseTextView::Cut(BClipboard* clipboard)
{
	PostChange();
	BTextView::Cut(clipboard);
}

void
LicenseTextView::Paste(BClipboard* clipboard)
{
	PostChange();
	BTextView::Paste(clipboard);
}

bool
LicenseTextView::ReadTextFile(const entry_ref& ref, std::string& text)
{
	// The true follows a symbolic link, so the type and size checked below are those of the file
	// it points to.
	BEntry entry(&ref, true);
	if (!entry.IsFile())
		return false;
	entry_ref target;
	char type[B_MIME_TYPE_LENGTH];
	type[0] = '\0';
	if (entry.GetRef(&target) != B_OK || !LibGetMimeType(target, type, false)
	    || strcmp(type, "text/plain") != 0)
		return false;
	BFile file(&target, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK || size < 0
	    || size > kMaxLicenseFile)
		return false;
	text.assign(size_t(size), '\0');
	size_t have = 0;
	// Read may return less than was asked for; a file that shrank meanwhile ends the loop with 0,
	// and the resize drops the unread tail.
	while (have < text.size()) {
		ssize_t got = file.Read(&text[have], text.size() - have);
		if (got < 0)
			return false;
		if (got == 0)
			break;
		have += size_t(got);
	}
	text.resize(have);
	text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
	return true;
}

void
LicenseTextView::MessageReceived(BMessage* message)
{
	if (message->WasDropped() && message->HasRef("refs")) {
		entry_ref ref;
		std::string text;
		if (!IsEditable() || message->FindRef("refs", 0, &ref) != B_OK
		    || !ReadTextFile(ref, text))
			return;
		int32 offset = OffsetAt(ConvertFromScreen(message->DropPoint()));
		Insert(offset, text.data(), int32(text.size()));
		Select(offset + int32(text.size()), offset + int32(text.size()));
		ScrollToSelection();
		MakeFocus(true);
		PostChange();
		return;
	}
	if (message->WasDropped()) {
		// BTextView does not tell whether it took the drop, so the text is compared before and
		// after.
		std::string before(Text(), size_t(TextLength()));
		BTextView::MessageReceived(message);
		if (before != std::string(Text(), size_t(TextLength())))
			PostChange();
		return;
	}
	BTextView::MessageReceived(message);
}
