/*
 * Draws a file as an icon and a text, and moves it to and from a configuration message.
 * SetDisplayText() derives the text from the path and the full-path flag, and the setters these
 * depend on call it again. Shortening takes two steps: Update() notes the width and font, and the
 * first DisplayText() after it does the work. Each row owns its icon bitmap and its copy of the
 * font.
 */
#include "FileListItem.h"

#include <cstring>
#include <string>
#include <utility>
#include <sys/stat.h>

#include <Entry.h>
#include <Font.h>
#include <Message.h>
#include <Roster.h>
#include <View.h>

#include "GColor.h"
#include "LibBitmap.h"
#include "LibFileUtils.h"
#include "LibPathUtils.h"

namespace {

const BRect kIconBounds(0, 0, 15, 15);

LibBitmap*
NewBlankIcon()
{
	return new LibBitmap(kIconBounds, B_CMAP8);
}

} // namespace

FileListItem::FileListItem(const bool& latchIndent, const bool& showFullPath) :
    BListItem(0, true),
    fShowFullPath(showFullPath),
    fLatchIndent(latchIndent),
    fIcon(NewBlankIcon()),
    fType(kPlainFile),
    fTruncateMode(0),
    fTruncatePending(false),
    fTruncateWidth(0),
    fTruncateFont(nullptr)
{
}

FileListItem::FileListItem(const char* path, const bool& latchIndent, const bool& showFullPath) :
    FileListItem(latchIndent, showFullPath)
{
	SetPath(path);
}

FileListItem::FileListItem(const FileListItem& other, const bool& latchIndent) :
    BListItem(0, true),
    fShowFullPath(other.fShowFullPath),
    fLatchIndent(latchIndent),
    fIcon(NewBlankIcon()),
    fPath(other.fPath),
    fType(other.fType),
    fTruncateMode(0),
    fTruncatePending(false),
    fTruncateWidth(0),
    fTruncateFont(nullptr)
{
	// The pixels are copied into a bitmap of this row's own, since each row deletes its icon in
	// its destructor.
	if (other.fIcon != nullptr && other.fIcon->IsValid())
		fIcon->ImportBits(other.fIcon);
	SetDisplayText();
}

FileListItem::~FileListItem()
{
	delete fIcon;
	delete fTruncateFont;
}

void
FileListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	(void)complete;
	// The icon starts near x and the text 21 further right, at 37 with the indent or 24 without.
	// Update() subtracts the same numbers, so change both together.
	float x = fLatchIndent ? 16 : 3;
	rgb_color low = IsSelected() ? grey_color : owner->ViewColor();
	owner->SetLowColor(low);
	owner->SetHighColor(low);
	owner->FillRect(frame);
	owner->SetHighColor(make_color(0, 0, 0));
	// Lets the row's background show through the transparent parts of the icon. The mode is set
	// back below because the view is shared by all rows.
	owner->SetDrawingMode(B_OP_OVER);
	if (fIcon != nullptr && fIcon->IsValid())
		owner->DrawBitmap(fIcon, BPoint(x - 1, frame.top + 1));
	owner->DrawString(DisplayText(), BPoint(x + 21, frame.bottom - 4));
	owner->SetDrawingMode(B_OP_COPY);
}

void
FileListItem::Update(BView* owner, const BFont* font)
{
	SetHeight(kRowHeight);
	if (fTruncateMode == 0 || owner == nullptr || font == nullptr)
		return;
	// The room left for the text: in a view 200 wide, an indented row has 200 - 16 - 21 = 163. The
	// minimum of 1 keeps a very narrow view from giving zero or a negative width.
	float width = owner->Frame().Width() - (fLatchIndent ? 16 : 3) - 21;
	if (width < 1)
		width = 1;
	// The font is copied because it is used later, when the caller's font may no longer exist.
	if (fTruncateFont == nullptr)
		fTruncateFont = new BFont(*font);
	else
		*fTruncateFont = *font;
	fTruncateWidth = width;
	fTruncatePending = true;
}

void
FileListItem::_ApplyTruncation() const
{
	if (!fTruncatePending || fTruncateFont == nullptr)
		return;
	// Cleared first, so the text is measured once for each Update() however often it is asked for.
	fTruncatePending = false;
	std::string text(fDisplayText);
	fTruncateFont->TruncateString(&text, fTruncateMode, fTruncateWidth);
	fDisplayText = text.c_str();
}

const LibString&
FileListItem::DisplayText() const
{
	_ApplyTruncation();
	return fDisplayText;
}

void
FileListItem::Write(BMessage& entry)
{
	LibEntryFacts facts;
	LibMeasureEntry(PathText(), true, facts);
	WriteMeasured(entry, facts);
}

void
FileListItem::WriteMeasured(BMessage& entry, const LibEntryFacts& facts)
{
	// Fields are added, not replaced, so the entry must not hold these names yet: a second value
	// under a name would be passed over by a plain Find.
	entry.AddString("file_name", PathText());
	entry.AddInt8("file_type", int8(fType));
	// The size with attributes: the int32 stops at its largest value, the
	// exact size goes beside it.
	entry.AddInt32("file_size", LibClampSize(facts.size));
	entry.AddInt64("file_size64", facts.size);
	entry.AddInt64("file_creation", int64(facts.created));
	entry.AddInt64("file_modified", int64(facts.modified));
	entry.AddInt64("file_accessed", int64(facts.accessed));
	BMessage icon;
	if (fIcon != nullptr)
		fIcon->Archive(&icon, true);
	entry.vn_AddMessage("file_icon", std::move(icon));
}

void
FileListItem::Read(const BMessage& entry)
{
	// A field that is missing or not usable leaves the row's present value alone, so reading into
	// a used row mixes old and new.
	const char* path = nullptr;
	if (entry.FindString("file_name", &path) == B_OK && path != nullptr && path[0] != '\0')
		fPath.SetTo(path);
	int8 type = 0;
	if (entry.FindInt8("file_type", &type) == B_OK) {
		// A type this program does not know is read as a plain file.
		fType = (type >= kPlainFile && type <= kFolder) ? FileType(type) : kPlainFile;
	}
	if (const BMessage* archive = entry.vn_MessageAt("file_icon")) {
		LibBitmap* icon = IconFromArchive(*archive);
		if (icon != nullptr) {
			// The old icon is deleted only once the new one has been accepted, so a bad archive
			// keeps the icon the row had.
			delete fIcon;
			fIcon = icon;
		}
	}
	SetDisplayText();
}

LibBitmap*
FileListItem::IconFromArchive(const BMessage& archive)
{
	BRect frame;
	int32 space = 0;
	if (archive.FindRect("_frame", &frame) != B_OK || frame != kIconBounds
	    || archive.FindInt32("_cspace", &space) != B_OK)
		return nullptr;
	// The bitmap only reads its archive.
	LibBitmap* icon = new LibBitmap(const_cast<BMessage*>(&archive));
	// From here the new bitmap belongs to this function until it is returned. The caller then owns
	// it.
	if (icon->InitCheck() != B_OK || !vn_icon_fits(icon, B_MINI_ICON)) {
		delete icon;
		return nullptr;
	}
	return icon;
}

void
FileListItem::SetPath(const char* path)
{
	if (path == nullptr || path[0] == '\0') {
		// The icon is not touched here, so a row whose path is cleared keeps its last picture.
		fPath.Unset();
	} else {
		if (fIcon != nullptr)
			fIcon->SetTo(path, B_MINI_ICON);
		fPath.SetTo(path);
	}
	SetDisplayText();
}

void
FileListItem::SetType(const FileType& type)
{
	fType = type;
}

void
FileListItem::SetShowFullPath(const bool& showFullPath)
{
	fShowFullPath = showFullPath;
	SetDisplayText();
}

void
FileListItem::SetTruncateMode(const uint32& mode)
{
	fTruncateMode = mode;
	// Starts again from the long text. The new mode takes effect at the next Update().
	SetDisplayText();
}

void
FileListItem::SetDisplayText()
{
	fDisplayText = fShowFullPath ? PathText() : Leaf();
	// The long text is back; it is shortened again at the next Update().
	fTruncatePending = false;
}

void
FileListItem::Execute()
{
	entry_ref ref;
	if (LibGetEntryRef(PathText(), ref))
		be_roster->Launch(&ref);
}

const char*
FileListItem::PathText() const
{
	// Never NULL, so callers can pass the result on as a string without a check.
	return fPath.InitCheck() == B_OK && fPath.Path() != nullptr ? fPath.Path() : "";
}

const char*
FileListItem::Leaf() const
{
	return fPath.InitCheck() == B_OK && fPath.Leaf() != nullptr ? fPath.Leaf() : "";
}

BBitmap*
FileListItem::Icon() const
{
	return fIcon;
}
