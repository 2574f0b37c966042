/*
 * Opens a file system node and keeps typed attributes on it as Linux extended attributes. The
 * SetTo variants resolve their argument to a path and end in OpenNode, while vn_SetTo opens
 * relative to a folder; both leave a descriptor in fFd. Attribute values pass through _ReadValue
 * and _WriteValue, which use the path instead of the descriptor when fPathOnly is set. Small
 * values lie inline behind a header; large ones go to a file in the large-value store, named by a
 * stub in the attribute. Writing or removing an attribute clears fAttrsListed, so the next listing
 * is read anew.
 */
#include "Node.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "Directory.h"
#include "Entry.h"
#include "Path.h"
#include "StoragePaths.h"
#include "TypeConstants.h"

using namespace vn_storage;

namespace {

// The Linux namespace our attributes live in.
const char kAttrPrefix[] = "user.";
// The desktop's own type attribute; it mirrors the file type and is hidden
// from attribute listings.
const char kDesktopTypeAttr[] = "user.mime_type";
// Our value header: four marker bytes, then the type code, big-endian. An
// inline value keeps its bytes after the header; a large value keeps a token
// that names a file in the large-value store and the device and inode of
// the node that owns that file (8 bytes each, big-endian).
const char kInlineMarker[4] = { 'V', 'n', 'A', '1' };
const char kLargeMarker[4] = { 'V', 'n', 'A', '2' };
const size_t kHeaderSize = 8;
const size_t kTokenSize = 32;
// Header, token, then device and inode: 56 bytes. decode_value accepts a stub of exactly this size
// only.
const size_t kStubSize = 8 + 32 + 16;
// Largest inline value read back (the system's own limit per value).
const size_t kMaxValueSize = 64 * 1024;
// Values above this go to the large-value store: file systems such as ext4
// hold only a few kilobytes of attributes per file.
const size_t kMaxInlineData = 2048;
const mode_t kStoreMode = 0700;

// Builds the full Linux name, so that the attribute BEOS:TYPE becomes user.BEOS:TYPE.
status_t
attr_name(const char* name, std::string* result)
{
	if (name == nullptr || name[0] == '\0')
		return B_BAD_VALUE;
	size_t length = strlen(name);
	// Linux allows 255 bytes for the full name. The prefix takes 5 of them (sizeof counts its
	// terminator too), which leaves 250 at most.
	if (length >= B_ATTR_NAME_LENGTH || length + sizeof(kAttrPrefix) - 1 > 255)
		return B_NAME_TOO_LONG;
	*result = std::string(kAttrPrefix) + name;
	return B_OK;
}

uint32
read_be32(const char* data)
{
	// Read as unsigned bytes, since a negative char would spread its sign bits over the higher
	// bytes.
	const uint8* bytes = reinterpret_cast<const uint8*>(data);
	return (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8)
			| uint32(bytes[3]);
}

std::vector<char>
make_header(const char* marker, uint32 type)
{
	std::vector<char> header(kHeaderSize);
	memcpy(header.data(), marker, 4);
	header[4] = char(type >> 24);
	header[5] = char(type >> 16);
	header[6] = char(type >> 8);
	header[7] = char(type);
	return header;
}

// A stored value: inline bytes, or a token of the large-value store.
struct StoredValue {
	uint32 type = B_RAW_TYPE;
	bool large = false;
	std::string token;
	// The node that made the large value; a copy of a file made with its
	// attributes shares the stored bytes until it writes or removes them.
	uint64 ownerDevice = 0;
	uint64 ownerNode = 0;
	std::vector<char> data;
};

// The token becomes a file name in large_path. Allowing only 32 hex digits keeps slashes and dots
// out of it, so a stub cannot lead outside the store.
bool
valid_token(const std::string& token)
{
	if (token.size() != kTokenSize)
		return false;
	for (char c : token) {
		if (!isxdigit(uint8(c)))
			return false;
	}
	return true;
}

// Splits a raw value; values without our header are raw data of others.
void
decode_value(const std::vector<char>& raw, StoredValue* value)
{
	if (raw.size() >= kHeaderSize && memcmp(raw.data(), kInlineMarker, 4) == 0) {
		value->type = read_be32(raw.data() + 4);
		value->data.assign(raw.begin() + kHeaderSize, raw.end());
		return;
	}
	// A stub of the wrong size or with a bad token falls through and is returned whole as raw
	// data.
	if (raw.size() == kStubSize && memcmp(raw.data(), kLargeMarker, 4) == 0) {
		std::string token(raw.data() + kHeaderSize, kTokenSize);
		if (valid_token(token)) {
			const char* owner = raw.data() + kHeaderSize + kTokenSize;
			value->type = read_be32(raw.data() + 4);
			value->large = true;
			value->token = token;
			// The owner follows header and token: device at byte 40, inode at byte 48, in the
			// order make_stub writes them.
			value->ownerDevice = (uint64(read_be32(owner)) << 32) | read_be32(owner + 4);
			value->ownerNode = (uint64(read_be32(owner + 8)) << 32) | read_be32(owner + 12);
			return;
		}
	}
	value->type = B_RAW_TYPE;
	value->data = raw;
}

// The folder of large attribute values: the user's data folder, private.
std::string
large_store()
{
	// Read from the environment on each call. Without an absolute XDG_DATA_HOME the store lies
	// below HOME, and without an absolute HOME below /tmp.
	const char* data = getenv("XDG_DATA_HOME");
	std::string base;
	if (data != nullptr && data[0] == '/')
		base = data;
	else {
		const char* home = getenv("HOME");
		base = Join(home != nullptr && home[0] == '/' ? home : "/tmp", ".local/share");
	}
	return Join(base, "varnook/attributes");
}

std::string
large_path(const std::string& token)
{
	return Join(large_store(), token);
}

// Turns 16 random bytes into 32 hex digits; the byte 0xa7 gives the digits a7.
status_t
new_token(std::string* token)
{
	uint8 bytes[kTokenSize / 2];
	int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return vn_status_from_errno(errno);
	ssize_t count = read(fd, bytes, sizeof(bytes));
	close(fd);
	// A short read fails too, as the rest of bytes would be uninitialised.
	if (count != ssize_t(sizeof(bytes)))
		return B_IO_ERROR;
	static const char kHex[] = "0123456789abcdef";
	token->clear();
	for (uint8 byte : bytes) {
		*token += kHex[byte >> 4];
		*token += kHex[byte & 15];
	}
	return B_OK;
}

std::vector<char>
make_stub(uint32 type, const std::string& token, const struct stat& owner)
{
	std::vector<char> stub = make_header(kLargeMarker, type);
	stub.insert(stub.end(), token.begin(), token.end());
	for (uint64 number : {uint64(owner.st_dev), uint64(owner.st_ino)}) {
		for (int shift = 56; shift >= 0; shift -= 8)
			stub.push_back(char(number >> shift));
	}
	return stub;
}

// A copied file carries the same stub but has another inode, so this tells the maker of a stored
// value from its copies.
bool
owned_by(const StoredValue& value, const struct stat& node)
{
	return value.ownerDevice == uint64(node.st_dev) && value.ownerNode == uint64(node.st_ino);
}

// Makes a new file in the large-value store holding either the given bytes
// or a copy of another stored value.
status_t
create_large(const std::vector<char>& data, const std::string& copyOf, std::string* token)
{
	// With a non-empty copyOf, data is ignored. On success token names the new file, but nothing
	// refers to it until the caller stores a stub.
	status_t status = new_token(token);
	if (status == B_OK)
		status = create_directory(large_store().c_str(), kStoreMode);
	if (status != B_OK)
		return status;
	std::string path = large_path(*token);
	// O_EXCL makes a token that is already taken fail instead of overwriting another node's value.
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0)
		return vn_status_from_errno(errno);
	if (copyOf.empty()) {
		ssize_t written = data.empty() ? 0 : pwrite(fd, data.data(), data.size(), 0);
		if (written != ssize_t(data.size()))
			status = written < 0 ? vn_status_from_errno(errno) : B_IO_ERROR;
	} else {
		int source = open(large_path(copyOf).c_str(), O_RDONLY | O_CLOEXEC);
		// The status also keeps the copy loop below from running with an invalid descriptor.
		if (source < 0)
			status = B_IO_ERROR;
		char buffer[64 * 1024];
		while (status == B_OK) {
			ssize_t count = read(source, buffer, sizeof(buffer));
			if (count == 0)
				break;
			if (count < 0 || write(fd, buffer, count) != count)
				status = vn_status_from_errno(errno ? errno : EIO);
		}
		if (source >= 0)
			close(source);
	}
	close(fd);
	// No partly written file stays behind in the store.
	if (status != B_OK)
		unlink(path.c_str());
	return status;
}

} // namespace

// The other constructors delegate to this one, because SetTo and operator= begin with Unset(),
// which closes fFd unless it is negative.
BNode::BNode()
	:
	fFd(-1),
	fStatus(B_NO_INIT),
	fPathOnly(false),
	fAttrIndex(0),
	fAttrsListed(false)
{
}

BNode::BNode(const char* path)
	:
	BNode()
{
	SetTo(path);
}

BNode::BNode(const entry_ref* ref)
	:
	BNode()
{
	SetTo(ref);
}

BNode::BNode(const BEntry* entry)
	:
	BNode()
{
	SetTo(entry);
}

BNode::BNode(const BDirectory* dir, const char* path)
	:
	BNode()
{
	SetTo(dir, path);
}

BNode::BNode(const BNode& node)
	:
	BNode()
{
	*this = node;
}

BNode::~BNode()
{
	Unset();
}

status_t
BNode::InitCheck() const
{
	return fStatus;
}

// The path is resolved by BEntry first. The node opened in the end is the entry itself, since
// OpenNode is told not to follow a final link.
status_t
BNode::SetTo(const char* path)
{
	// path may be this node's own Path(), which Unset() clears: copy it first.
	std::string ownPath = path != nullptr ? path : "";
	Unset();
	if (ownPath.empty())
		return fStatus = B_BAD_VALUE;
	BEntry entry(ownPath.c_str());
	if (entry.InitCheck() != B_OK)
		return fStatus = entry.InitCheck();
	return SetTo(&entry);
}

status_t
BNode::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	BEntry entry(ref);
	if (entry.InitCheck() != B_OK)
		return fStatus = entry.InitCheck();
	return SetTo(&entry);
}

status_t
BNode::SetTo(const BEntry* entry)
{
	Unset();
	// An entry with an error of its own gives B_BAD_VALUE here, not that error.
	if (entry == nullptr || entry->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK)
		return fStatus = status;
	return OpenNode(path.Path(), 0, false);
}

status_t
BNode::SetTo(const BDirectory* dir, const char* path)
{
	Unset();
	BEntry entry(dir, path);
	if (entry.InitCheck() != B_OK)
		return fStatus = entry.InitCheck();
	return SetTo(&entry);
}

// Opens path and takes over the descriptor. openFlags of 0, which is also O_RDONLY, means opening
// for attributes; other flags are passed on, with mode 0666 for files they create. path must not
// be fPath itself, because Unset() clears it before the open.
status_t
BNode::OpenNode(const std::string& path, int openFlags, bool followLink)
{
	Unset();
	int flags = O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
	if (openFlags == 0) {
		// A node opened for its attributes: non-blocking, so a FIFO cannot hang us.
		fFd = open(path.c_str(), O_RDONLY | O_NONBLOCK | flags);
		// ELOOP is a link met with O_NOFOLLOW, EACCES a node we may not read, ENXIO a socket.
		// O_PATH still gives a descriptor for these, good for fstat but not for the attribute
		// calls, hence fPathOnly.
		if (fFd < 0
				&& (errno == ELOOP || errno == EACCES || errno == EPERM || errno == ENXIO
					|| errno == EWOULDBLOCK)) {
			fFd = open(path.c_str(), O_PATH | flags);
			fPathOnly = fFd >= 0;
		}
	} else
		fFd = open(path.c_str(), openFlags | flags, 0666);
	if (fFd < 0)
		return fStatus = vn_status_from_errno(errno);
	struct stat st;
	if (fstat(fFd, &st) != 0) {
		// Taken before Unset(), whose close may change errno and which resets fStatus.
		status_t status = vn_status_from_errno(errno);
		Unset();
		return fStatus = status;
	}
	// Lets the node be refused by its kind once it is open; a refusal closes it again.
	status_t status = CheckNode(st);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	fPath = path;
	return fStatus = B_OK;
}

// Opens leaf inside folderFd, which stays the caller's, so the length of the full path does not
// limit the open. shownPath is not checked against the node: Path() returns it, and the attribute
// calls use it when fPathOnly is set.
status_t
BNode::vn_SetTo(int folderFd, const char* leaf, const std::string& shownPath)
{
	Unset();
	// A slash would let the name reach beyond the given folder.
	if (leaf == nullptr || leaf[0] == '\0' || strchr(leaf, '/') != nullptr)
		return fStatus = B_BAD_VALUE;
	int flags = O_CLOEXEC | O_NOFOLLOW;
	fFd = openat(folderFd, leaf, O_RDONLY | O_NONBLOCK | flags);
	// Same fallback as in OpenNode.
	if (fFd < 0
			&& (errno == ELOOP || errno == EACCES || errno == EPERM || errno == ENXIO
				|| errno == EWOULDBLOCK)) {
		fFd = openat(folderFd, leaf, O_PATH | flags);
		fPathOnly = fFd >= 0;
	}
	if (fFd < 0)
		return fStatus = vn_status_from_errno(errno);
	struct stat st;
	if (fstat(fFd, &st) != 0) {
		status_t status = vn_status_from_errno(errno);
		Unset();
		return fStatus = status;
	}
	status_t status = CheckNode(st);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	fPath = shownPath;
	return fStatus = B_OK;
}

// Accepts any kind of node.
status_t
BNode::CheckNode(const struct stat&) const
{
	return B_OK;
}

// Closes the descriptor and returns to the state of a new object; a second call does nothing more.
void
BNode::Unset()
{
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fPath.clear();
	fPathOnly = false;
	fStatus = B_NO_INIT;
	fAttrNames.clear();
	fAttrIndex = 0;
	fAttrsListed = false;
}

status_t
BNode::GetStat(struct stat* st) const
{
	if (st == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fstat(fFd, st) != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

status_t
BNode::StatablePath(const char** path, bool* followLinks) const
{
	if (fStatus != B_OK)
		return fStatus;
	*path = fPath.c_str();
	*followLinks = false;
	return B_OK;
}

// The pointer is good only until the node is set anew, unset or destroyed.
const char*
BNode::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

// Asks for the size, then reads. A value that grows in between gives ERANGE and another try, three
// in all, then B_BUSY. A missing attribute is mapped to ENOENT, which WriteAttr relies on to tell
// a new attribute from a failure.
status_t
BNode::_ReadValue(const char* fullName, std::vector<char>* value) const
{
	for (int attempt = 0; attempt < 3; attempt++) {
		ssize_t size = fPathOnly ? lgetxattr(fPath.c_str(), fullName, nullptr, 0)
									 : fgetxattr(fFd, fullName, nullptr, 0);
		if (size < 0)
			return vn_status_from_errno(errno == ENODATA ? ENOENT : errno);
		if (size_t(size) > kMaxValueSize)
			return B_FILE_TOO_LARGE;
		value->resize(size);
		ssize_t read = fPathOnly ? lgetxattr(fPath.c_str(), fullName, value->data(), size)
									 : fgetxattr(fFd, fullName, value->data(), size);
		if (read >= 0) {
			// The value may have shrunk since its size was asked.
			value->resize(read);
			return B_OK;
		}
		// The value grew between the two calls; ask again.
		if (errno != ERANGE)
			return vn_status_from_errno(errno == ENODATA ? ENOENT : errno);
	}
	return B_BUSY;
}

// Replaces the whole value or creates it. E2BIG becomes B_FILE_TOO_LARGE, one of the two results
// after which WriteAttr turns to the large-value store.
status_t
BNode::_WriteValue(const char* fullName, const std::vector<char>& value)
{
	int result = fPathOnly ? lsetxattr(fPath.c_str(), fullName, value.data(), value.size(), 0)
							   : fsetxattr(fFd, fullName, value.data(), value.size(), 0);
	if (result != 0)
		return errno == E2BIG ? B_FILE_TOO_LARGE : vn_status_from_errno(errno);
	return B_OK;
}

// Returns the number of bytes read or an error. The type argument is not looked at: a value is
// read whatever type it was stored with.
ssize_t
BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer, size_t length) const
{
	if (fStatus != B_OK)
		return fStatus;
	if ((buffer == nullptr && length > 0) || offset < 0)
		return B_BAD_VALUE;
	std::string fullName;
	status_t status = attr_name(name, &fullName);
	if (status != B_OK)
		return status;
	std::vector<char> raw;
	status = _ReadValue(fullName.c_str(), &raw);
	if (status != B_OK)
		return status;
	StoredValue value;
	decode_value(raw, &value);
	if (value.large) {
		int fd = open(large_path(value.token).c_str(), O_RDONLY | O_CLOEXEC);
		// The attribute exists but its stored file cannot be opened, so this is an I/O error and
		// not a missing entry.
		if (fd < 0)
			return B_IO_ERROR;
		ssize_t count = pread(fd, buffer, length, offset);
		status = count < 0 ? vn_status_from_errno(errno) : B_OK;
		close(fd);
		return status != B_OK ? status : count;
	}
	if (uint64(offset) >= value.data.size())
		return 0;
	// Of a 10-byte value, reading 5 bytes from offset 8 gives 2.
	size_t count = min_c(length, value.data.size() - size_t(offset));
	memcpy(buffer, value.data.data() + offset, count);
	return count;
}

// Changes length bytes at offset and keeps the rest of the value. An inline value is rebuilt in
// memory and written back whole; if it is or becomes too big, it moves to the large-value store,
// where the bytes are written in place. Once there, a value is not moved back inline by later
// writes.
ssize_t
BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
	size_t length)
{
	if (fStatus != B_OK)
		return fStatus;
	if ((buffer == nullptr && length > 0) || offset < 0)
		return B_BAD_VALUE;
	std::string fullName;
	status_t status = attr_name(name, &fullName);
	if (status != B_OK)
		return status;
	std::vector<char> raw;
	StoredValue value;
	status = _ReadValue(fullName.c_str(), &raw);
	if (status == B_OK)
		decode_value(raw, &value);
	else if (status != B_ENTRY_NOT_FOUND)
		return status;

	if (!value.large) {
		// A copy, because value.data must keep the old bytes in case they have to move to the
		// store below.
		std::vector<char> data = value.data;
		// Writing 5 bytes at offset 4 of a 6-byte value grows it to 9; a gap before offset is
		// filled with zeros. Beyond 64 KiB data is emptied instead, which skips the inline
		// attempt.
		if (data.size() < size_t(offset) + length) {
			if (uint64(offset) + length > kMaxValueSize)
				data.clear();
			else
				data.resize(size_t(offset) + length, 0);
		}
		// The second case stores an empty value, which consists of the header alone.
		if (!data.empty() || (offset == 0 && length == 0)) {
			if (length > 0)
				memcpy(data.data() + offset, buffer, length);
			// For example, 10 bytes written at offset 3000 of a 100-byte value make 3010, so the
			// 100 old bytes go to the store and the write below extends the file.
			if (data.size() <= kMaxInlineData) {
				std::vector<char> stored = make_header(kInlineMarker, type);
				stored.insert(stored.end(), data.begin(), data.end());
				status = _WriteValue(fullName.c_str(), stored);
				if (status == B_OK) {
					fAttrsListed = false;
					return length;
				}
				// Too big for this file system's attribute space: store it aside.
				if (status != B_FILE_TOO_LARGE && status != B_DEVICE_FULL)
					return status;
			}
		}
	}
	// Works for a path-only node too, as fstat accepts an O_PATH descriptor.
	struct stat self;
	if (fstat(fFd, &self) != 0)
		return vn_status_from_errno(errno);
	if (!value.large || !owned_by(value, self)) {
		// Move the value to the large-value store (or take a copy of a value
		// shared with the file this one was copied from), then write there.
		std::string token;
		// The file is made before the stub that names it, so a failure here leaves the old
		// attribute untouched.
		status = create_large(value.data, value.large ? value.token : std::string(), &token);
		if (status != B_OK)
			return status;
		status = _WriteValue(fullName.c_str(), make_stub(type, token, self));
		if (status != B_OK) {
			// No attribute names the new file, so it would stay in the store for good.
			unlink(large_path(token).c_str());
			return status;
		}
		value.large = true;
		value.token = token;
		value.type = type;
	}

	int fd = open(large_path(value.token).c_str(), O_WRONLY | O_CLOEXEC);
	if (fd < 0)
		return B_IO_ERROR;
	ssize_t written = length == 0 ? 0 : pwrite(fd, buffer, length, offset);
	status = written < 0 ? vn_status_from_errno(errno) : B_OK;
	close(fd);
	if (status != B_OK)
		return status;
	// Only an existing large value can differ here. The stub is rewritten with the same token, so
	// the bytes stay where they are.
	if (value.type != type) {
		status = _WriteValue(fullName.c_str(), make_stub(type, value.token, self));
		if (status != B_OK)
			return status;
	}
	fAttrsListed = false;
	// May be less than length when the store took only part of the data.
	return written;
}

status_t
BNode::RemoveAttr(const char* name)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string fullName;
	status_t status = attr_name(name, &fullName);
	if (status != B_OK)
		return status;
	std::vector<char> raw;
	StoredValue value;
	// Read before the removal, because the token is gone with the attribute. A failed read is
	// ignored; the removal itself decides the result.
	if (_ReadValue(fullName.c_str(), &raw) == B_OK)
		decode_value(raw, &value);
	int result = fPathOnly ? lremovexattr(fPath.c_str(), fullName.c_str())
							   : fremovexattr(fFd, fullName.c_str());
	if (result != 0)
		return vn_status_from_errno(errno == ENODATA ? ENOENT : errno);
	struct stat self;
	// A value shared with the file this one was copied from stays for that file.
	if (value.large && fstat(fFd, &self) == 0 && owned_by(value, self))
		unlink(large_path(value.token).c_str());
	fAttrsListed = false;
	return B_OK;
}

// For a large value the size is that of its file in the store, as the stub does not record it.
status_t
BNode::GetAttrInfo(const char* name, attr_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string fullName;
	status_t status = attr_name(name, &fullName);
	if (status != B_OK)
		return status;
	std::vector<char> raw;
	status = _ReadValue(fullName.c_str(), &raw);
	if (status != B_OK)
		return status;
	StoredValue value;
	decode_value(raw, &value);
	info->type = value.type;
	if (!value.large) {
		info->size = value.data.size();
		return B_OK;
	}
	struct stat st;
	if (stat(large_path(value.token).c_str(), &st) != 0)
		return B_IO_ERROR;
	info->size = st.st_size;
	return B_OK;
}

// Hands out one name per call and B_ENTRY_NOT_FOUND at the end. buffer must hold
// B_ATTR_NAME_LENGTH bytes; it is set to an empty string first, so it is terminated on errors as
// well.
status_t
BNode::GetNextAttrName(char* buffer)
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	buffer[0] = '\0';
	if (fStatus != B_OK)
		return fStatus;
	if (!fAttrsListed) {
		ssize_t size
				= fPathOnly ? llistxattr(fPath.c_str(), nullptr, 0) : flistxattr(fFd, nullptr, 0);
		if (size < 0)
			return vn_status_from_errno(errno);
		// One extra zero byte, so that the last name is terminated in any case.
		std::vector<char> list(size + 1, '\0');
		size = fPathOnly ? llistxattr(fPath.c_str(), list.data(), size)
							 : flistxattr(fFd, list.data(), size);
		if (size < 0)
			return vn_status_from_errno(errno);
		std::vector<std::string> names;
		const size_t prefixLength = sizeof(kAttrPrefix) - 1;
		// Names follow each other, each ended by a zero byte: after user.a at 0 the next one
		// starts at 7.
		for (size_t at = 0; at < size_t(size);) {
			std::string item(list.data() + at);
			at += item.size() + 1;
			// Attributes of other namespaces, such as security., are not ours to show.
			if (item.compare(0, prefixLength, kAttrPrefix) != 0 || item == kDesktopTypeAttr)
				continue;
			names.push_back(item.substr(prefixLength));
		}
		// Keep the cursor where it was when the list is read anew.
		fAttrNames = names;
		fAttrsListed = true;
	}
	while (fAttrIndex < fAttrNames.size()) {
		const std::string& item = fAttrNames[fAttrIndex++];
		// Attributes set by other programs may have names too long for the caller's buffer; they
		// are passed over.
		if (item.size() >= B_ATTR_NAME_LENGTH)
			continue;
		strcpy(buffer, item.c_str());
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

status_t
BNode::RewindAttrs()
{
	if (fStatus != B_OK)
		return fStatus;
	// Besides moving to the start, this drops the cached names, so attributes added by others show
	// up.
	fAttrIndex = 0;
	fAttrsListed = false;
	return B_OK;
}

status_t
BNode::Sync()
{
	if (fStatus != B_OK)
		return fStatus;
	// fsync does not accept an O_PATH descriptor, so there is nothing to flush through it.
	if (fPathOnly)
		return B_OK;
	// EINVAL means that this kind of node cannot be synced, which is not treated as an error.
	if (fsync(fFd) != 0 && errno != EINVAL)
		return vn_status_from_errno(errno);
	return B_OK;
}

// Duplicates the descriptor, so each object closes its own, though both share one file position.
// The attribute cursor is not copied and starts at the first name. A node in error passes on its
// status only.
BNode&
BNode::operator=(const BNode& node)
{
	if (this == &node)
		return *this;
	// Comes after the self-assignment test, since it would close the descriptor about to be
	// duplicated.
	Unset();
	if (node.fStatus != B_OK) {
		fStatus = node.fStatus;
		return *this;
	}
	fFd = fcntl(node.fFd, F_DUPFD_CLOEXEC, 0);
	if (fFd < 0) {
		fStatus = vn_status_from_errno(errno);
		return *this;
	}
	fPath = node.fPath;
	fPathOnly = node.fPathOnly;
	fStatus = B_OK;
	return *this;
}

// Compares node references, not paths. Two nodes that are not open are equal, whatever their
// errors.
bool
BNode::operator==(const BNode& node) const
{
	if (fStatus != B_OK || node.fStatus != B_OK)
		return fStatus != B_OK && node.fStatus != B_OK;
	node_ref a;
	node_ref b;
	return GetNodeRef(&a) == B_OK && node.GetNodeRef(&b) == B_OK && a == b;
}

bool
BNode::operator!=(const BNode& node) const
{
	return !(*this == node);
}
