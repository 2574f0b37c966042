#pragma once

// InstallListItem: the file row of the install file list. Besides what a
// FileListItem shows it carries the names of the install groups the file
// belongs to and the size recorded in the document it was read from, and it
// writes both into its install file entry.

#include "FileListItem.h"
#include "LibStringList.h"

class InstallListItem : public FileListItem {
public:
	/// Shows the full path; used when rows are rebuilt from a configuration.
	explicit InstallListItem(const bool& latchIndent);
	InstallListItem(const char* path, const bool& latchIndent, const bool& showFullPath);
	/// A copy for another list: the group names too, not the size.
	InstallListItem(InstallListItem& other, const bool& latchIndent);
	~InstallListItem() override;

	/// FileListItem's fields, then "groups" and the stored size as the second "file_size".
	void WriteMeasured(BMessage& entry, const LibEntryFacts& facts) override;
	/// FileListItem's fields, the groups of "groups" and the stored size.
	void Read(const BMessage& entry) override;

	void SetSize(const int32& size);
	int32
	Size() const
	{
		return fSize;
	}
	/// The names of the install groups the file belongs to, in insertion order.
	LibStringList&
	Groups()
	{
		return fGroups;
	}
	/// Every group name followed by ";".
	LibString GroupsText();
	/// Appends name unless it is empty or already listed.
	void AddGroup(const char* name);

private:
	int32 fSize;
	LibStringList fGroups;
};
