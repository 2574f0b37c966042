#include "Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "File.h"
#include "StorageDefs.h"

namespace {

const char kMagic[8] = { 'V', 'N', 'K', 'R', 'S', 'R', 'C', '1' };
const uint32 kFormatVersion = 1;
const size_t kTrailerSize = 40;
// type, id, offset, length, name length and at least the terminator.
const size_t kEntryFixedSize = 4 + 4 + 8 + 8 + 2;
const size_t kMinEntrySize = kEntryFixedSize + 1;
const size_t kMaxNameLength = 1024;
// Bounded buffer for moving and copying blocks.
const size_t kCopyBufferSize = 1024 * 1024;

void
PutLE(uint8* p, uint64 value, int bytes)
{
	for (int i = 0; i < bytes; i++)
		p[i] = uint8(value >> (8 * i));
}

uint64
GetLE(const uint8* p, int bytes)
{
	uint64 value = 0;
	for (int i = 0; i < bytes; i++)
		value |= uint64(p[i]) << (8 * i);
	return value;
}

status_t
ErrnoStatus(int error)
{
	return vn_status_from_errno(error ? error : EIO);
}

status_t
ReadFully(int fd, void* buffer, size_t size, uint64 position)
{
	char* p = static_cast<char*>(buffer);
	while (size > 0) {
		ssize_t n = pread(fd, p, size, off_t(position));
		if (n < 0) {
			if (errno == EINTR)
				continue;
			return ErrnoStatus(errno);
		}
		if (n == 0)
			return B_BAD_DATA;
		p += n;
		size -= size_t(n);
		position += uint64(n);
	}
	return B_OK;
}

status_t
WriteFully(int fd, const void* buffer, size_t size, uint64 position)
{
	const char* p = static_cast<const char*>(buffer);
	while (size > 0) {
		ssize_t n = pwrite(fd, p, size, off_t(position));
		if (n < 0) {
			if (errno == EINTR)
				continue;
			return ErrnoStatus(errno);
		}
		p += n;
		size -= size_t(n);
		position += uint64(n);
	}
	return B_OK;
}

// Copies length bytes between two places (the same descriptor allowed when
// the target lies before the source or past its end), a bounded piece at a time.
status_t
CopyRange(int from, uint64 source, int to, uint64 target, uint64 length)
{
	if (length == 0 || (from == to && source == target))
		return B_OK;
	size_t bufferSize = size_t(std::min<uint64>(length, kCopyBufferSize));
	std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
	if (!buffer)
		return B_NO_MEMORY;
	while (length > 0) {
		size_t piece = size_t(std::min<uint64>(length, bufferSize));
		status_t status = ReadFully(from, buffer.get(), piece, source);
		if (status == B_OK)
			status = WriteFully(to, buffer.get(), piece, target);
		if (status != B_OK)
			return status;
		source += piece;
		target += piece;
		length -= piece;
	}
	return B_OK;
}

// Copies the file's attributes (file type and the like) to its replacement.
// Only the "user." namespace is ours to copy; a file system without
// attributes has none to lose.
status_t
CopyAttributes(int from, int to)
{
	ssize_t size = flistxattr(from, nullptr, 0);
	if (size <= 0)
		return B_OK;
	std::vector<char> names(static_cast<size_t>(size));
	size = flistxattr(from, names.data(), names.size());
	if (size < 0)
		return B_OK;
	std::vector<char> value;
	for (ssize_t i = 0; i < size; i += ssize_t(strlen(names.data() + i)) + 1) {
		const char* name = names.data() + i;
		if (strncmp(name, "user.", 5) != 0)
			continue;
		ssize_t length = fgetxattr(from, name, nullptr, 0);
		if (length < 0)
			return ErrnoStatus(errno);
		value.resize(size_t(length));
		length = fgetxattr(from, name, value.data(), value.size());
		if (length < 0)
			return ErrnoStatus(errno);
		if (fsetxattr(to, name, value.data(), size_t(length), 0) != 0)
			return ErrnoStatus(errno);
	}
	return B_OK;
}

int64
ChangeStamp(const struct stat& st)
{
	return int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

BResources::BResources()
	: fInitStatus(B_NO_INIT)
	, fFd(-1)
	, fWritable(false)
	, fDirty(false)
	, fDevice(0)
	, fNode(0)
	, fKnownSize(0)
	, fKnownChange(0)
	, fBase(0)
	, fDataEnd(0)
	, fLastFound(0)
{
}

BResources::BResources(const BFile* file, bool clobber)
	: BResources()
{
	SetTo(file, clobber);
}

BResources::~BResources()
{
	Unset();
}

status_t
BResources::SetTo(const BFile* file, bool clobber)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	Unset();
	if (file == nullptr)
		return fInitStatus = B_BAD_VALUE;
	if (file->InitCheck() != B_OK)
		return fInitStatus = file->InitCheck();
	int fd = file->FD();
	if (fd < 0)
		return fInitStatus = B_NO_INIT;
	// The real path (links and /proc/self/exe resolved) is where a changed
	// copy must be renamed to.
	std::string path;
	char link[64];
	snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
	char resolved[PATH_MAX];
	ssize_t n = readlink(link, resolved, sizeof(resolved) - 1);
	if (n > 0 && resolved[0] == '/') {
		resolved[n] = '\0';
		path = resolved;
	} else if (file->Path() != nullptr) {
		path = file->Path();
	}
	// The store must read its index: a descriptor that cannot read (a file
	// opened write-only, or a node without data access) is replaced by one
	// opened through the path.
	int flags = fcntl(fd, F_GETFL);
	int own = -1;
	if (flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_WRONLY)
		own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
	else if (!path.empty()) {
		if (flags >= 0 && (flags & O_ACCMODE) == O_WRONLY)
			own = open(path.c_str(), O_RDWR | O_CLOEXEC);
		if (own < 0)
			own = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	}
	if (own < 0)
		return fInitStatus = ErrnoStatus(errno);
	return fInitStatus = _Bind(own, path, clobber);
}

status_t
BResources::_Bind(int fd, const std::string& path, bool clobber)
{
	fFd = fd;
	fPath = path;
	int mode = fcntl(fd, F_GETFL);
	fWritable = mode >= 0 && (mode & O_ACCMODE) == O_RDWR;
	bool hadStore = false;
	status_t status = _ReadIndex(fd, fEntries, fBase, fDataEnd, hadStore);
	if (status != B_OK && !clobber) {
		_Close();
		return status;
	}
	_RememberIdentity();
	if (clobber && hadStore) {
		_ClearEntries();
		fDataEnd = fBase;
		fDirty = true;
		status = _BeginWrite();
		if (status != B_OK) {
			_Close();
			return status;
		}
	}
	return B_OK;
}

status_t
BResources::_ReadIndex(
	int fd, std::vector<Entry>& entries, uint64& base, uint64& dataEnd, bool& hadStore) const
{
	entries.clear();
	hadStore = false;
	struct stat st;
	if (fstat(fd, &st) != 0)
		return ErrnoStatus(errno);
	if (!S_ISREG(st.st_mode))
		return B_BAD_VALUE;
	uint64 size = uint64(st.st_size);
	base = dataEnd = size;
	if (size < kTrailerSize)
		return B_OK;
	uint8 trailer[kTrailerSize];
	status_t status = ReadFully(fd, trailer, kTrailerSize, size - kTrailerSize);
	if (status != B_OK)
		return status;
	if (memcmp(trailer + 32, kMagic, sizeof(kMagic)) != 0)
		return B_OK;

	// From here on the file claims to hold a store: whatever does not add up
	// makes it a damaged one. With clobber the caller still learns where the
	// file's own bytes end, if the trailer says so plausibly.
	hadStore = true;
	base = dataEnd = size - kTrailerSize;
	uint64 claimedBase = GetLE(trailer, 8);
	uint64 indexOffset = GetLE(trailer + 8, 8);
	uint64 indexSize = GetLE(trailer + 16, 4);
	uint64 count = GetLE(trailer + 20, 4);
	uint32 version = uint32(GetLE(trailer + 24, 4));
	uint32 trailerSize = uint32(GetLE(trailer + 28, 4));
	uint64 indexLimit = size - kTrailerSize;
	if (trailerSize != kTrailerSize || indexOffset > indexLimit
		|| indexSize != indexLimit - indexOffset || claimedBase > indexOffset)
		return B_BAD_DATA;
	base = dataEnd = claimedBase;
	if (version != kFormatVersion)
		return B_BAD_DATA;
	if (count > indexSize / kMinEntrySize)
		return B_BAD_DATA;

	std::unique_ptr<uint8[]> index(new (std::nothrow) uint8[indexSize ? indexSize : 1]);
	if (!index)
		return B_NO_MEMORY;
	status = ReadFully(fd, index.get(), size_t(indexSize), indexOffset);
	if (status != B_OK)
		return status;

	std::vector<Entry> parsed;
	parsed.reserve(size_t(count));
	const uint8* p = index.get();
	uint64 remaining = indexSize;
	for (uint64 i = 0; i < count; i++) {
		if (remaining < kEntryFixedSize)
			return B_BAD_DATA;
		Entry entry;
		entry.type = uint32(GetLE(p, 4));
		entry.id = int32(uint32(GetLE(p + 4, 4)));
		entry.offset = GetLE(p + 8, 8);
		entry.length = GetLE(p + 16, 8);
		uint64 nameLength = GetLE(p + 24, 2);
		entry.loaded = nullptr;
		p += kEntryFixedSize;
		remaining -= kEntryFixedSize;
		if (nameLength == 0 || nameLength > remaining || nameLength > kMaxNameLength + 1)
			return B_BAD_DATA;
		const char* name = reinterpret_cast<const char*>(p);
		if (name[nameLength - 1] != '\0' || strlen(name) != nameLength - 1)
			return B_BAD_DATA;
		entry.name.assign(name, size_t(nameLength - 1));
		p += nameLength;
		remaining -= nameLength;
		if (entry.offset < claimedBase || entry.offset > indexOffset
			|| entry.length > indexOffset - entry.offset)
			return B_BAD_DATA;
		parsed.push_back(std::move(entry));
	}
	if (remaining != 0)
		return B_BAD_DATA;

	// No block may overlap another, and no type and id may appear twice.
	std::vector<const Entry*> order;
	order.reserve(parsed.size());
	for (const Entry& entry : parsed)
		order.push_back(&entry);
	std::sort(order.begin(), order.end(),
		[](const Entry* a, const Entry* b) { return a->offset < b->offset; });
	uint64 end = claimedBase;
	for (const Entry* entry : order) {
		if (entry->length > 0 && entry->offset < end)
			return B_BAD_DATA;
		end = std::max(end, entry->offset + entry->length);
	}
	std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
		return a->type != b->type ? a->type < b->type : a->id < b->id;
	});
	for (size_t i = 1; i < order.size(); i++) {
		if (order[i]->type == order[i - 1]->type && order[i]->id == order[i - 1]->id)
			return B_BAD_DATA;
	}
	dataEnd = end;
	entries = std::move(parsed);
	return B_OK;
}

void
BResources::Unset()
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus == B_OK) {
		status_t status = Sync();
		if (status != B_OK) {
			fprintf(stderr, "cannot write the resources of %s: %s\n", fPath.c_str(),
				strerror_be(status));
		}
	}
	_Close();
	fInitStatus = B_NO_INIT;
}

void
BResources::_Close()
{
	_ClearEntries();
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	if (!fReplacementPath.empty())
		unlink(fReplacementPath.c_str());
	fReplacementPath.clear();
	fWritable = false;
	fDirty = false;
	fPath.clear();
	fBase = fDataEnd = 0;
	fLastFound = 0;
}

void
BResources::_ClearEntries()
{
	for (Entry& entry : fEntries)
		_Unload(entry);
	fEntries.clear();
	fLastFound = 0;
}

void
BResources::_Unload(Entry& entry)
{
	free(entry.loaded);
	entry.loaded = nullptr;
}

void
BResources::_RememberIdentity()
{
	struct stat st;
	if (fstat(fFd, &st) == 0) {
		fDevice = st.st_dev;
		fNode = st.st_ino;
		fKnownSize = st.st_size;
		fKnownChange = ChangeStamp(st);
	}
}

// Another object (or program) may have changed or replaced the file since it
// was read; a store without pending changes of its own then reads it anew.
void
BResources::_Refresh()
{
	if (fInitStatus != B_OK || fDirty || !fReplacementPath.empty() || fPath.empty())
		return;
	struct stat st;
	if (stat(fPath.c_str(), &st) != 0)
		return;
	if (st.st_dev == fDevice && st.st_ino == fNode && st.st_size == fKnownSize
		&& ChangeStamp(st) == fKnownChange)
		return;
	bool replaced = st.st_dev != fDevice || st.st_ino != fNode;
	int fd = fFd;
	if (replaced) {
		fd = open(fPath.c_str(), O_RDONLY | O_CLOEXEC);
		if (fd < 0)
			return;
	}
	std::vector<Entry> entries;
	uint64 base = 0;
	uint64 dataEnd = 0;
	bool hadStore = false;
	if (_ReadIndex(fd, entries, base, dataEnd, hadStore) != B_OK) {
		if (fd != fFd)
			close(fd);
		return;
	}
	_ClearEntries();
	if (fd != fFd) {
		close(fFd);
		fFd = fd;
		fWritable = false;
	}
	fEntries = std::move(entries);
	fBase = base;
	fDataEnd = dataEnd;
	_RememberIdentity();
}

status_t
BResources::InitCheck() const
{
	return fInitStatus;
}

const char*
BResources::Path() const
{
	return fInitStatus == B_OK ? fPath.c_str() : nullptr;
}

int32
BResources::CountResources()
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	return int32(fEntries.size());
}

BResources::Entry*
BResources::_Find(type_code type, int32 id)
{
	if (fLastFound < fEntries.size() && fEntries[fLastFound].type == type
		&& fEntries[fLastFound].id == id)
		return &fEntries[fLastFound];
	for (size_t i = 0; i < fEntries.size(); i++) {
		if (fEntries[i].type == type && fEntries[i].id == id) {
			fLastFound = i;
			return &fEntries[i];
		}
	}
	return nullptr;
}

BResources::Entry*
BResources::_Find(type_code type, const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (Entry& entry : fEntries) {
		if (entry.type == type && entry.name == name)
			return &entry;
	}
	return nullptr;
}

BResources::Entry*
BResources::_FindLoaded(const void* data)
{
	if (data == nullptr)
		return nullptr;
	for (Entry& entry : fEntries) {
		if (entry.loaded == data)
			return &entry;
	}
	return nullptr;
}

status_t
BResources::_ReadBlock(const Entry& entry, void* data, uint64 offset, size_t length) const
{
	return ReadFully(fFd, data, length, entry.offset + offset);
}

const void*
BResources::_Load(Entry* entry, size_t* outSize)
{
	if (entry == nullptr)
		return nullptr;
	if (entry->loaded == nullptr) {
		if (entry->length > SIZE_MAX - 1)
			return nullptr;
		void* data = malloc(size_t(entry->length) + 1);
		if (data == nullptr)
			return nullptr;
		if (_ReadBlock(*entry, data, 0, size_t(entry->length)) != B_OK) {
			free(data);
			return nullptr;
		}
		// A terminator past the end makes string blocks safe to print.
		static_cast<char*>(data)[entry->length] = '\0';
		entry->loaded = data;
	}
	if (outSize != nullptr)
		*outSize = size_t(entry->length);
	return entry->loaded;
}

const void*
BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	return _Load(_Find(type, id), outSize);
}

const void*
BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	return _Load(_Find(type, name), outSize);
}

void*
BResources::FindResource(type_code type, int32 id, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	Entry* entry = _Find(type, id);
	if (entry == nullptr || entry->length > SIZE_MAX - 1)
		return nullptr;
	void* data = malloc(size_t(entry->length) + 1);
	if (data == nullptr)
		return nullptr;
	if (_ReadBlock(*entry, data, 0, size_t(entry->length)) != B_OK) {
		free(data);
		return nullptr;
	}
	static_cast<char*>(data)[entry->length] = '\0';
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry->length);
	return data;
}

void*
BResources::FindResource(type_code type, const char* name, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	Entry* entry = _Find(type, name);
	if (entry == nullptr)
		return nullptr;
	return FindResource(type, entry->id, lengthFound);
}

bool
BResources::HasResource(type_code type, int32 id)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	return _Find(type, id) != nullptr;
}

bool
BResources::HasResource(type_code type, const char* name)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	return _Find(type, name) != nullptr;
}

bool
BResources::GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
	const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	if (byIndex < 0 || size_t(byIndex) >= fEntries.size())
		return false;
	const Entry& entry = fEntries[size_t(byIndex)];
	if (typeFound != nullptr)
		*typeFound = entry.type;
	if (idFound != nullptr)
		*idFound = entry.id;
	if (nameFound != nullptr)
		*nameFound = entry.name.c_str();
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry.length);
	return true;
}

bool
BResources::GetResourceInfo(
	type_code byType, int32 andIndex, int32* idFound, const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	if (andIndex < 0)
		return false;
	int32 seen = 0;
	for (const Entry& entry : fEntries) {
		if (entry.type != byType)
			continue;
		if (seen++ == andIndex) {
			if (idFound != nullptr)
				*idFound = entry.id;
			if (nameFound != nullptr)
				*nameFound = entry.name.c_str();
			if (lengthFound != nullptr)
				*lengthFound = size_t(entry.length);
			return true;
		}
	}
	return false;
}

bool
BResources::GetResourceInfo(
	type_code byType, int32 andID, const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	Entry* entry = _Find(byType, andID);
	if (entry == nullptr)
		return false;
	if (nameFound != nullptr)
		*nameFound = entry->name.c_str();
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry->length);
	return true;
}

bool
BResources::GetResourceInfo(
	type_code byType, const char* andName, int32* idFound, size_t* lengthFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	_Refresh();
	Entry* entry = _Find(byType, andName);
	if (entry == nullptr)
		return false;
	if (idFound != nullptr)
		*idFound = entry->id;
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry->length);
	return true;
}

bool
BResources::GetResourceInfo(const void* byPointer, type_code* typeFound, int32* idFound,
	size_t* lengthFound, const char** nameFound)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	Entry* entry = _FindLoaded(byPointer);
	if (entry == nullptr)
		return false;
	if (typeFound != nullptr)
		*typeFound = entry->type;
	if (idFound != nullptr)
		*idFound = entry->id;
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry->length);
	if (nameFound != nullptr)
		*nameFound = entry->name.c_str();
	return true;
}

// Makes the store writable: through the file itself, or through a copy that
// replaces it on Sync when the file is a running program. Drops the old index
// and trailer from the file; Sync writes new ones.
status_t
BResources::_BeginWrite()
{
	if (fInitStatus != B_OK && fFd < 0)
		return B_NO_INIT;
	if (!fWritable) {
		if (fPath.empty())
			return B_NOT_ALLOWED;
		int fd = open(fPath.c_str(), O_RDWR | O_CLOEXEC);
		if (fd < 0) {
			if (errno == ETXTBSY)
				return _StartReplacement();
			return ErrnoStatus(errno);
		}
		struct stat st;
		if (fstat(fd, &st) != 0 || st.st_dev != fDevice || st.st_ino != fNode) {
			// The path names another file now; changing it would be wrong.
			close(fd);
			return B_ENTRY_NOT_FOUND;
		}
		close(fFd);
		fFd = fd;
		fWritable = true;
	}
	if (!fDirty) {
		if (ftruncate(fFd, off_t(fDataEnd)) != 0)
			return ErrnoStatus(errno);
		fDirty = true;
	}
	return B_OK;
}

status_t
BResources::_StartReplacement()
{
	struct stat st;
	if (fstat(fFd, &st) != 0)
		return ErrnoStatus(errno);
	std::string folder = fPath.substr(0, fPath.rfind('/') + 1);
	std::string leaf = fPath.substr(fPath.rfind('/') + 1);
	std::string name = folder + "." + leaf + ".vnres-XXXXXX";
	std::vector<char> buffer(name.begin(), name.end());
	buffer.push_back('\0');
	int fd = mkostemp(buffer.data(), O_CLOEXEC);
	if (fd < 0)
		return ErrnoStatus(errno);
	std::string temporary = buffer.data();
	status_t status = B_OK;
	if (fchmod(fd, st.st_mode & 07777) != 0)
		status = ErrnoStatus(errno);
	// Keeping the owner needs the right to; without it the copy belongs to
	// whoever changed it, which is what any editor does, so failure is ignored.
	int ownerKept = fchown(fd, st.st_uid, st.st_gid);
	(void)ownerKept;
	if (status == B_OK)
		status = CopyAttributes(fFd, fd);
	if (status == B_OK)
		status = CopyRange(fFd, 0, fd, 0, fDataEnd);
	if (status != B_OK) {
		close(fd);
		unlink(temporary.c_str());
		return status;
	}
	close(fFd);
	fFd = fd;
	fWritable = true;
	fDirty = true;
	fReplacementPath = temporary;
	return B_OK;
}

status_t
BResources::_MoveToEnd(Entry& entry)
{
	if (entry.offset + entry.length == fDataEnd)
		return B_OK;
	uint64 target = fDataEnd;
	status_t status = CopyRange(fFd, entry.offset, fFd, target, entry.length);
	if (status != B_OK)
		return status;
	entry.offset = target;
	fDataEnd = target + entry.length;
	return B_OK;
}

status_t
BResources::AddResource(type_code type, int32 id, const void* data, size_t length, const char* name)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (data == nullptr && length > 0)
		return B_BAD_VALUE;
	if (name != nullptr && strlen(name) > kMaxNameLength)
		return B_NAME_TOO_LONG;
	_Refresh();
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	if (Entry* old = _Find(type, id)) {
		status = _Remove(old);
		if (status != B_OK)
			return status;
	}
	Entry entry;
	entry.type = type;
	entry.id = id;
	entry.name = name != nullptr ? name : "";
	entry.offset = fDataEnd;
	entry.length = length;
	entry.loaded = nullptr;
	status = WriteFully(fFd, data, length, entry.offset);
	if (status != B_OK)
		return status;
	fEntries.push_back(std::move(entry));
	fDataEnd += length;
	fLastFound = fEntries.size() - 1;
	return B_OK;
}

status_t
BResources::_Remove(Entry* entry)
{
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	bool wasLast = entry->offset + entry->length == fDataEnd;
	_Unload(*entry);
	fEntries.erase(fEntries.begin() + (entry - fEntries.data()));
	fLastFound = 0;
	if (wasLast) {
		fDataEnd = fBase;
		for (const Entry& other : fEntries)
			fDataEnd = std::max(fDataEnd, other.offset + other.length);
	}
	return B_OK;
}

status_t
BResources::RemoveResource(const void* resource)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	Entry* entry = _FindLoaded(resource);
	if (entry == nullptr)
		return B_BAD_VALUE;
	return _Remove(entry);
}

status_t
BResources::RemoveResource(type_code type, int32 id)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	_Refresh();
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	return _Remove(entry);
}

status_t
BResources::ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	_Refresh();
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (offset < 0 || uint64(offset) > entry->length || (data == nullptr && length > 0))
		return B_BAD_VALUE;
	size_t piece = size_t(std::min<uint64>(length, entry->length - uint64(offset)));
	return _ReadBlock(*entry, data, uint64(offset), piece);
}

status_t
BResources::WriteResource(type_code type, int32 id, const void* data, off_t offset, size_t length)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (offset < 0 || (data == nullptr && length > 0)
		|| uint64(offset) > uint64(INT64_MAX) - length)
		return B_BAD_VALUE;
	_Refresh();
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	uint64 end = uint64(offset) + length;
	if (end > entry->length) {
		// Only the last block can grow in place.
		status = _MoveToEnd(*entry);
		if (status != B_OK)
			return status;
		// Bytes beyond the block may be left over from a removed one; cut
		// them so a gap before offset reads as zeros.
		if (uint64(offset) > entry->length
			&& ftruncate(fFd, off_t(entry->offset + entry->length)) != 0)
			return ErrnoStatus(errno);
	}
	_Unload(*entry);
	status = WriteFully(fFd, data, length, entry->offset + uint64(offset));
	if (status != B_OK)
		return status;
	if (end > entry->length) {
		entry->length = end;
		fDataEnd = entry->offset + end;
	}
	return B_OK;
}

// Closes the gaps that removed and moved blocks left, moving blocks toward
// the file's own bytes in order.
status_t
BResources::_Compact()
{
	std::vector<Entry*> order;
	order.reserve(fEntries.size());
	for (Entry& entry : fEntries)
		order.push_back(&entry);
	std::sort(order.begin(), order.end(),
		[](const Entry* a, const Entry* b) { return a->offset < b->offset; });
	uint64 position = fBase;
	for (Entry* entry : order) {
		if (entry->offset != position) {
			status_t status = CopyRange(fFd, entry->offset, fFd, position, entry->length);
			if (status != B_OK)
				return status;
			entry->offset = position;
		}
		position += entry->length;
	}
	fDataEnd = position;
	return B_OK;
}

status_t
BResources::_WriteIndex()
{
	if (fEntries.empty()) {
		// A file without resources carries nothing of ours.
		if (ftruncate(fFd, off_t(fBase)) != 0)
			return ErrnoStatus(errno);
		return B_OK;
	}
	size_t indexSize = 0;
	for (const Entry& entry : fEntries)
		indexSize += kEntryFixedSize + entry.name.size() + 1;
	if (indexSize > UINT32_MAX || fEntries.size() > UINT32_MAX)
		return B_BUFFER_OVERFLOW;
	std::vector<uint8> index(indexSize + kTrailerSize);
	uint8* p = index.data();
	for (const Entry& entry : fEntries) {
		PutLE(p, entry.type, 4);
		PutLE(p + 4, uint32(entry.id), 4);
		PutLE(p + 8, entry.offset, 8);
		PutLE(p + 16, entry.length, 8);
		PutLE(p + 24, entry.name.size() + 1, 2);
		p += kEntryFixedSize;
		memcpy(p, entry.name.c_str(), entry.name.size() + 1);
		p += entry.name.size() + 1;
	}
	PutLE(p, fBase, 8);
	PutLE(p + 8, fDataEnd, 8);
	PutLE(p + 16, indexSize, 4);
	PutLE(p + 20, fEntries.size(), 4);
	PutLE(p + 24, kFormatVersion, 4);
	PutLE(p + 28, kTrailerSize, 4);
	memcpy(p + 32, kMagic, sizeof(kMagic));
	status_t status = WriteFully(fFd, index.data(), index.size(), fDataEnd);
	if (status != B_OK)
		return status;
	if (ftruncate(fFd, off_t(fDataEnd + index.size())) != 0)
		return ErrnoStatus(errno);
	return B_OK;
}

status_t
BResources::Sync()
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (!fDirty)
		return B_OK;
	status_t status = _Compact();
	if (status == B_OK)
		status = _WriteIndex();
	if (status == B_OK && !fReplacementPath.empty()) {
		// The copy takes the place of the running program's file: written
		// to disk first, so a crash leaves the one or the other whole.
		if (fsync(fFd) != 0 || rename(fReplacementPath.c_str(), fPath.c_str()) != 0)
			status = ErrnoStatus(errno);
		else
			fReplacementPath.clear();
	}
	if (status != B_OK)
		return status;
	fDirty = false;
	_RememberIdentity();
	return B_OK;
}
