#pragma once

// BNode is an opened file system node (file, folder or the link itself: a
// final symbolic link is not followed) and its attributes. Attributes are
// Linux extended attributes in the "user." namespace; each value starts with
// a small header of ours that keeps its type code (see AttributeValue).
// Values written by other programs read back as raw data. On a file system
// without extended attributes the attribute calls fail with B_UNSUPPORTED.

#include <string>
#include <vector>

#include "Statable.h"
#include "StorageDefs.h"
#include "SupportDefs.h"

struct entry_ref;
class BDirectory;
class BEntry;

/// What GetAttrInfo reports about one attribute.
struct attr_info {
	uint32 type;
	off_t size;
};

class BNode : public BStatable {
public:
	BNode();
	BNode(const char* path);
	BNode(const entry_ref* ref);
	BNode(const BEntry* entry);
	BNode(const BDirectory* dir, const char* path);
	BNode(const BNode& node);
	virtual ~BNode();

	status_t InitCheck() const;

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();

	status_t GetStat(struct stat* st) const override;

	/// Reads up to length bytes of the attribute's value from offset; returns
	/// the count read or an error (B_ENTRY_NOT_FOUND when there is none).
	ssize_t ReadAttr(
			const char* name, type_code type, off_t offset, void* buffer, size_t length) const;
	/// Writes length bytes at offset into the attribute (created when missing,
	/// grown as needed) and gives it the type; returns the count written.
	ssize_t WriteAttr(
			const char* name, type_code type, off_t offset, const void* buffer, size_t length);
	status_t RemoveAttr(const char* name);
	status_t GetAttrInfo(const char* name, attr_info* info) const;
	/// The next attribute name (B_ATTR_NAME_LENGTH bytes); B_ENTRY_NOT_FOUND at the end.
	status_t GetNextAttrName(char* buffer);
	status_t RewindAttrs();

	status_t Sync();

	/// Platform extension: the open descriptor, or -1.
	int FD() const { return fFd; }
	/// Platform extension: the absolute path the node was opened at, or NULL.
	const char* Path() const;
	/// Platform extension: opens the entry leaf of an open folder (a link
	/// itself, not what it names), so that nodes deeper than a path can name
	/// are reached; shownPath is what Path() gives.
	status_t vn_SetTo(int folderFd, const char* leaf, const std::string& shownPath);

	BNode& operator=(const BNode& node);
	bool operator==(const BNode& node) const;
	bool operator!=(const BNode& node) const;

protected:
	/// Opens path with the given open flags (0 = the node only); derived
	/// classes check the kind of node in CheckNode.
	status_t OpenNode(const std::string& absolutePath, int openFlags, bool followLink);
	virtual status_t CheckNode(const struct stat& st) const;
	status_t StatablePath(const char** path, bool* followLinks) const override;

	int fFd;
	std::string fPath;
	status_t fStatus;

private:
	status_t _ReadValue(const char* name, std::vector<char>* value) const;
	status_t _WriteValue(const char* name, const std::vector<char>& value);

	bool fPathOnly;
	std::vector<std::string> fAttrNames;
	size_t fAttrIndex;
	bool fAttrsListed;
};
