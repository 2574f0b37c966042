#pragma once

// FileListItem: a list row that stands for one file or folder on disk: a
// 16 x 16 icon, the path, a file type and a display text (the full path or
// the leaf name, optionally shortened to the list's width). The row owns its
// icon. It writes itself into, and reads itself from, one install file entry
// of the project configuration.

#include <ListItem.h>
#include <Path.h>
#include <SupportDefs.h>

#include "LibString.h"

class BBitmap;
class BFont;
class BMessage;
class BView;
class LibBitmap;
struct LibEntryFacts;

class FileListItem : public BListItem {
public:
	enum FileType : int32 {
		kPlainFile = 0,
		kApplication = 1,
		kFolder = 2,
	};

	/// Row height of a file row.
	static constexpr float kRowHeight = 18;

	FileListItem(const bool& latchIndent, const bool& showFullPath);
	FileListItem(const char* path, const bool& latchIndent, const bool& showFullPath);
	/// Copies show-full-path, type, path and the icon's pixels; truncate mode 0.
	FileListItem(const FileListItem& other, const bool& latchIndent);
	virtual ~FileListItem();

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	/// Height 18; with a truncate mode, shortens the display text to the owner's width.
	void Update(BView* owner, const BFont* font) override;
	/// Adds "file_name" ... "file_icon" of the install file entry, measuring the file.
	virtual void Write(BMessage& entry);
	/// The same with the file measured already (LibMeasureEntry, attributes included).
	virtual void WriteMeasured(BMessage& entry, const LibEntryFacts& facts);
	/// Reads "file_name", "file_type" and "file_icon" when present and valid.
	virtual void Read(const BMessage& entry);

	/// Loads the file's mini icon, sets the path (not normalised) and the display text.
	void SetPath(const char* path);
	void SetType(const FileType& type);
	void SetShowFullPath(const bool& showFullPath);
	/// 0 never shortens; otherwise a platform truncation mode.
	void SetTruncateMode(const uint32& mode);
	/// Display text := the full path or its leaf.
	void SetDisplayText();
	/// Opens the file in the application the desktop has for it.
	void Execute();

	const BPath&
	Path() const
	{
		return fPath;
	}
	/// The full path ("" when none is set).
	const char* PathText() const;
	/// The leaf name ("" when no path is set).
	const char* Leaf() const;
	FileType
	Type() const
	{
		return fType;
	}
	bool
	ShowFullPath() const
	{
		return fShowFullPath;
	}
	bool
	LatchIndent() const
	{
		return fLatchIndent;
	}
	uint32
	TruncateMode() const
	{
		return fTruncateMode;
	}
	/// The text drawn (shortened to the list's width once it is asked for).
	const LibString& DisplayText() const;
	BBitmap* Icon() const;

	/// A bitmap from an archived icon when it is a valid 16 x 16 bitmap; NULL
	/// otherwise (a damaged or oversized archive is refused before any
	/// memory is reserved for it).
	static LibBitmap* IconFromArchive(const BMessage& archive);

private:
	/// Shortens the display text as the last Update() asked.
	void _ApplyTruncation() const;

	bool fShowFullPath;
	bool fLatchIndent;
	LibBitmap* fIcon;
	BPath fPath;
	FileType fType;
	mutable LibString fDisplayText;
	uint32 fTruncateMode;
	// Shortening measures the text, which costs; it is done when the text
	// is first needed (drawn or asked for), so a long list only pays for
	// the rows it shows.
	mutable bool fTruncatePending;
	float fTruncateWidth;
	BFont* fTruncateFont;
};
