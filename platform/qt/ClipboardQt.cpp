// BClipboard over the display's clipboard. "text/plain" goes both ways;
// other types stay with the program (kept in the clipboard's message).

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <cstring>

#include <Clipboard.h>
#include <GuiPrivate.h>
#include <Messenger.h>
#include <TypeConstants.h>

namespace {
BClipboard sSystemClipboard("system");
// What the program last committed, for types the display does not carry.
BMessage sLocalData;
}

BClipboard* be_clipboard = &sSystemClipboard;

namespace {
// The primary selection where the display has none (offscreen, some Wayland).
std::string sOwnPrimary;
} // namespace

void
vn_gui::SetPrimarySelection(const std::string& text)
{
	QClipboard* clipboard = EnsureDisplay() ? QGuiApplication::clipboard() : nullptr;
	// PrimarySelection() makes this same test, so text stored in sOwnPrimary is read back from
	// there and not from a selection the display lacks.
	if (clipboard == nullptr || !clipboard->supportsSelection()) {
		sOwnPrimary = text;
		return;
	}
	QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
	// Text that is already selected is not set again, which spares the display a needless change
	// of selection.
	if (clipboard->text(QClipboard::Selection) != shown)
		clipboard->setText(shown, QClipboard::Selection);
}

std::string
vn_gui::PrimarySelection()
{
	QClipboard* clipboard = EnsureDisplay() ? QGuiApplication::clipboard() : nullptr;
	if (clipboard == nullptr || !clipboard->supportsSelection())
		return sOwnPrimary;
	return clipboard->text(QClipboard::Selection).toStdString();
}

BClipboard::BClipboard(const char* name, bool) :
    fName(strdup(name != nullptr ? name : "")),
    fData(new BMessage()),
    fLockCount(0),
    fCount(0)
{
}

BClipboard::~BClipboard()
{
	delete fData;
	// The name came from strdup(), so it goes back with free(), not delete.
	free(fName);
}

const char*
BClipboard::Name() const
{
	return fName;
}

bool
BClipboard::Lock()
{
	// Only the outermost lock (count 0 to 1) reloads fData. A nested one must leave it alone, or
	// edits made since the first lock and not yet committed would be lost.
	if (fLockCount++ > 0)
		return true;
	*fData = sLocalData;
	if (vn_gui::EnsureDisplay()) {
		QClipboard* clipboard = QGuiApplication::clipboard();
		const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
		if (mime != nullptr && mime->hasText()) {
			QByteArray text = mime->text().toUtf8();
			const void* ours = nullptr;
			ssize_t size = 0;
			// Size and bytes are compared to tell whether the display still shows the text last
			// committed. If so, fData keeps the other types committed with it; if the text
			// differs, even by one byte, they go too, since they belonged to the old text.
			bool same = fData->FindData("text/plain", B_MIME_TYPE, &ours, &size) == B_OK
			    && size == text.size() && memcmp(ours, text.constData(), size_t(size)) == 0;
			if (!same) {
				// Another program put text there: it replaces our data.
				fData->MakeEmpty();
				fData->AddData("text/plain", B_MIME_TYPE, text.constData(), text.size());
			}
		}
	}
	return true;
}

void
BClipboard::Unlock()
{
	// A surplus Unlock() leaves the count at 0, so it cannot go negative and upset the next
	// Lock().
	if (fLockCount > 0)
		fLockCount--;
}

bool
BClipboard::IsLocked() const
{
	return fLockCount > 0;
}

status_t
BClipboard::Clear()
{
	if (fLockCount == 0)
		return B_NOT_ALLOWED;
	// This empties the working copy only. The display and sLocalData keep their contents until
	// Commit(), so Revert() can still undo it.
	fData->MakeEmpty();
	return B_OK;
}

status_t
BClipboard::Commit()
{
	return Commit(false);
}

status_t
BClipboard::Commit(bool)
{
	if (fLockCount == 0)
		return B_NOT_ALLOWED;
	// The whole message is kept, as the display gets just the text. The next Lock() starts from
	// this copy and checks it against the display.
	sLocalData = *fData;
	fCount++;
	if (vn_gui::EnsureDisplay()) {
		QClipboard* clipboard = QGuiApplication::clipboard();
		const void* text = nullptr;
		ssize_t size = 0;
		if (clipboard != nullptr) {
			// With no text to offer, the display is cleared as well; text left there from earlier
			// would look like another program's at the next Lock() and push out the data just
			// committed.
			if (fData->FindData("text/plain", B_MIME_TYPE, &text, &size) == B_OK)
				clipboard->setText(QString::fromUtf8(static_cast<const char*>(text), int(size)));
			else
				clipboard->clear();
		}
	}
	return B_OK;
}

status_t
BClipboard::Revert()
{
	if (fLockCount == 0)
		return B_NOT_ALLOWED;
	*fData = sLocalData;
	return B_OK;
}

BMessage*
BClipboard::Data() const
{
	// The message stays the clipboard's own: callers change it in place while they hold the lock
	// and must not delete it.
	return fLockCount > 0 ? fData : nullptr;
}

uint32
BClipboard::LocalCount() const
{
	return fCount;
}

uint32
BClipboard::SystemCount() const
{
	return fCount;
}

status_t
BClipboard::StartWatching(BMessenger)
{
	return B_OK;
}

status_t
BClipboard::StopWatching(BMessenger)
{
	return B_OK;
}
