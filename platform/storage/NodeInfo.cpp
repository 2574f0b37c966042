/*
 * Reads and writes a node's MIME type, preferred application and application hint as text
 * attributes of a BNode that the caller owns and must keep alive. SetTo accepts only an
 * initialized node, and the getters and setters return its status before touching fNode. Reading a
 * type tries our own attribute, then the desktop's, then the sniffer; writing one goes to both
 * attributes. The static lookup by path uses the same code when the path opens as a node.
 */
#include "NodeInfo.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

#include "Entry.h"
#include "MimeSniffer.h"
#include "Path.h"
#include "StoragePaths.h"
#include "TypeConstants.h"

using namespace vn_storage;

namespace {

const char kTypeAttr[] = "BEOS:TYPE";
const char kPreferredAppAttr[] = "BEOS:PREF_APP";
const char kAppHintAttr[] = "BEOS:PPATH";
// The desktop's type attribute, kept as plain text (no header of ours).
const char kDesktopTypeAttr[] = "user.mime_type";

// The desktop's type of a node, or empty.
std::string
desktop_type(const BNode& node)
{
	// The desktop's value has no terminator of its own, so the reads leave one byte of the buffer
	// free for it. The path is tried when the descriptor is absent or its read fails.
	char buffer[B_MIME_TYPE_LENGTH];
	ssize_t length
			= node.FD() >= 0 ? fgetxattr(node.FD(), kDesktopTypeAttr, buffer, sizeof(buffer) - 1) : -1;
	if (length < 0 && node.Path() != nullptr)
		length = lgetxattr(node.Path(), kDesktopTypeAttr, buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	buffer[length] = '\0';
	return BMimeType::IsValid(buffer) ? std::string(buffer) : std::string();
}

// The buffer must hold B_MIME_TYPE_LENGTH bytes. A type that does not fit is refused whole rather
// than cut, and the + 1 copies the terminator too.
status_t
copy_type(const std::string& type, char* buffer)
{
	if (type.size() >= B_MIME_TYPE_LENGTH)
		return B_BUFFER_OVERFLOW;
	memcpy(buffer, type.c_str(), type.size() + 1);
	return B_OK;
}

} // namespace

BNodeInfo::BNodeInfo()
	:
	fNode(nullptr),
	fStatus(B_NO_INIT)
{
}

BNodeInfo::BNodeInfo(BNode* node)
	:
	fNode(nullptr),
	fStatus(B_NO_INIT)
{
	SetTo(node);
}

BNodeInfo::~BNodeInfo() { }

status_t
BNodeInfo::SetTo(BNode* node)
{
	// Cleared first, so that a failed SetTo does not leave the previous node attached.
	fNode = nullptr;
	if (node == nullptr || node->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	fNode = node;
	return fStatus = B_OK;
}

status_t
BNodeInfo::InitCheck() const
{
	return fStatus;
}

status_t
BNodeInfo::_ReadString(const char* attribute, char* buffer, size_t size) const
{
	attr_info info;
	status_t status = fNode->GetAttrInfo(attribute, &info);
	if (status != B_OK)
		return status;
	if (info.size <= 0)
		return B_ENTRY_NOT_FOUND;
	// Leaves room for the terminator added below: a 10-byte buffer takes a stored value of at most
	// 9 bytes, counting a terminator stored with it.
	if (size_t(info.size) >= size)
		return B_BUFFER_OVERFLOW;
	ssize_t read = fNode->ReadAttr(attribute, info.type, 0, buffer, size - 1);
	if (read < 0)
		return status_t(read);
	buffer[read] = '\0';
	// Values are stored with or without a terminator; either reads the same.
	return B_OK;
}

status_t
BNodeInfo::_WriteString(const char* attribute, type_code type, const char* text)
{
	// WriteAttr writes into an existing value and grows it as needed, so a shorter text could
	// leave the tail of a longer one behind. Removing the attribute first avoids that.
	fNode->RemoveAttr(attribute);
	// A missing attribute is fine; a real failure shows in the write below.
	ssize_t written = fNode->WriteAttr(attribute, type, 0, text, strlen(text) + 1);
	return written < 0 ? status_t(written) : B_OK;
}

status_t
BNodeInfo::GetType(char* type) const
{
	if (type == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	char stored[B_MIME_TYPE_LENGTH];
	// A missing, oversized or invalid value falls through to the next source instead of being
	// returned as an error.
	if (_ReadString(kTypeAttr, stored, sizeof(stored)) == B_OK && BMimeType::IsValid(stored))
		return copy_type(stored, type);
	std::string desktop = desktop_type(*fNode);
	if (!desktop.empty())
		return copy_type(desktop, type);
	if (fNode->Path() == nullptr)
		return B_NO_INIT;
	return copy_type(SniffType(fNode->Path()), type);
}

status_t
BNodeInfo::SetType(const char* type)
{
	if (fStatus != B_OK)
		return fStatus;
	if (type == nullptr) {
		status_t status = fNode->RemoveAttr(kTypeAttr);
		int fd = fNode->FD();
		// The mirror goes too; it may never have been written.
		if (fd >= 0)
			fremovexattr(fd, kDesktopTypeAttr);
		return status;
	}
	if (!BMimeType::IsValid(type))
		return B_BAD_VALUE;
	status_t status = _WriteString(kTypeAttr, B_MIME_STRING_TYPE, type);
	if (status != B_OK)
		return status;
	// The mirror is stored without a terminator, as plain text. BEOS:TYPE is already written at
	// this point, so an error from here on concerns the mirror alone.
	int result = -1;
	if (fNode->FD() >= 0)
		result = fsetxattr(fNode->FD(), kDesktopTypeAttr, type, strlen(type), 0);
	if (result != 0 && fNode->Path() != nullptr)
		result = lsetxattr(fNode->Path(), kDesktopTypeAttr, type, strlen(type), 0);
	return result == 0 ? B_OK : vn_status_from_errno(errno);
}

// There is no fallback as in GetType: a read error such as B_ENTRY_NOT_FOUND goes to the caller
// and signature stays untouched. The verb is ignored.
status_t
BNodeInfo::GetPreferredApp(char* signature, app_verb) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	char stored[B_MIME_TYPE_LENGTH];
	status_t status = _ReadString(kPreferredAppAttr, stored, sizeof(stored));
	if (status != B_OK)
		return status;
	return copy_type(stored, signature);
}

status_t
BNodeInfo::SetPreferredApp(const char* signature, app_verb)
{
	if (fStatus != B_OK)
		return fStatus;
	if (signature == nullptr)
		return fNode->RemoveAttr(kPreferredAppAttr);
	if (!BMimeType::IsValid(signature))
		return B_BAD_VALUE;
	return _WriteString(kPreferredAppAttr, B_MIME_STRING_TYPE, signature);
}

status_t
BNodeInfo::GetAppHint(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	char path[B_PATH_NAME_LENGTH];
	status_t status = _ReadString(kAppHintAttr, path, sizeof(path));
	if (status != B_OK)
		return status;
	return get_ref_for_path(path, ref);
}

status_t
BNodeInfo::SetAppHint(const entry_ref* ref)
{
	if (fStatus != B_OK)
		return fStatus;
	if (ref == nullptr)
		return fNode->RemoveAttr(kAppHintAttr);
	BPath path(ref);
	if (path.InitCheck() != B_OK)
		return path.InitCheck();
	return _WriteString(kAppHintAttr, B_MIME_STRING_TYPE, path.Path());
}

status_t
BNodeInfo::GetTypeForPath(const char* path, char* type)
{
	if (path == nullptr || type == nullptr)
		return B_BAD_VALUE;
	BEntry entry(path);
	if (entry.InitCheck() != B_OK)
		return entry.InitCheck();
	if (!entry.Exists())
		return B_ENTRY_NOT_FOUND;
	// An existing entry may still fail to open as a node; its type is then sniffed from the path,
	// without looking at stored attributes.
	BNode node(&entry);
	if (node.InitCheck() == B_OK) {
		BNodeInfo info(&node);
		return info.GetType(type);
	}
	BPath full;
	status_t status = entry.GetPath(&full);
	if (status != B_OK)
		return status;
	return copy_type(SniffType(full.Path()), type);
}
