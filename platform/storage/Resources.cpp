#include "Resources.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
// Pieces written in order are gathered up to this size; pieces read in
// order are read ahead as far.
const size_t kWriteGatherSize = 1024 * 1024;
const size_t kReadAheadSize = 1024 * 1024;
const uint64 kDefaultBlockSize = 4096;
// The new file of a change is ".<name>" + this + six random characters.
const char kNewFileMark[] = ".vnres-";
// How long a change waits for another writer of the file.
const std::chrono::seconds kLockPatience(60);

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
	// Between two files the kernel copies (or shares) the bytes itself.
	while (from != to && length > 0) {
		loff_t in = loff_t(source);
		loff_t out = loff_t(target);
		ssize_t n = copy_file_range(from, &in, to, &out, size_t(std::min<uint64>(length, 1 << 30)), 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		source += uint64(n);
		target += uint64(n);
		length -= uint64(n);
	}
	if (length == 0)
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
	, fLocked(false)
	, fDevice(0)
	, fNode(0)
	, fKnownSize(0)
	, fKnownChange(0)
	, fBase(0)
	, fBlockSize(kDefaultBlockSize)
	, fLastFound(0)
	, fNewFd(-1)
	, fNewEnd(0)
	, fPendingAt(0)
	, fCacheFd(-1)
	, fCacheAt(0)
	, fReadType(0)
	, fReadId(0)
	, fReadEnd(0)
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
	// The real path (links and /proc/self/exe resolved) is where the changed
	// file must be renamed to.
	// When another writer has just replaced the file, the descriptor names
	// the old one (" (deleted)"); then the path the file was opened at is
	// the place, and the first change reads the file found there.
	std::string path;
	char link[64];
	snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
	char resolved[PATH_MAX];
	ssize_t n = readlink(link, resolved, sizeof(resolved) - 1);
	struct stat held;
	struct stat named;
	if (n > 0 && resolved[0] == '/') {
		resolved[n] = '\0';
		if (fstat(fd, &held) == 0 && stat(resolved, &named) == 0 && named.st_dev == held.st_dev
			&& named.st_ino == held.st_ino)
			path = resolved;
	}
	if (path.empty() && file->Path() != nullptr) {
		if (char* real = realpath(file->Path(), nullptr)) {
			path = real;
			free(real);
		} else
			path = file->Path();
	}
	// The store must read its index: a descriptor that cannot read (a file
	// opened write-only, or a node without data access) is replaced by one
	// opened through the path.
	int flags = fcntl(fd, F_GETFL);
	int own = -1;
	if (flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_WRONLY)
		own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
	else if (!path.empty())
		own = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (own < 0)
		return fInitStatus = ErrnoStatus(errno);
	return fInitStatus = _Bind(own, path, clobber);
}

status_t
BResources::_Bind(int fd, const std::string& path, bool clobber)
{
	fFd = fd;
	fPath = path;
	bool hadStore = false;
	uint64 dataEnd = 0;
	status_t status = _ReadIndex(fd, fEntries, fBase, dataEnd, hadStore);
	if (status != B_OK && !clobber) {
		_Close();
		return status;
	}
	_RememberIdentity();
	if (clobber && hadStore) {
		// Ready to be committed: a file without blocks.
		fInitStatus = B_OK;
		status = _BeginWrite(true);
		if (status != B_OK) {
			_Close();
			return status;
		}
		_ClearEntries();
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
		entry.inNew = false;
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
	_EndSession();
	_ClearEntries();
	if (fFd >= 0)
		close(fFd);
	fFd = -1;
	fLocked = false;
	fPath.clear();
	fBase = 0;
	fLastFound = 0;
	fCache = std::vector<char>();
	fCacheFd = -1;
	fReadEnd = 0;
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
		// Block data is aligned to what the file system reads and writes at
		// once (within sane limits).
		uint64 block = uint64(st.st_blksize);
		fBlockSize = block >= 512 && block <= 65536 && (block & (block - 1)) == 0
			? block : kDefaultBlockSize;
	}
}

// Another object (or program) may have committed changes since the file was
// read; a store without a session of its own then reads it anew.
void
BResources::_Refresh()
{
	if (fInitStatus != B_OK || fNewFd >= 0 || fPath.empty())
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
	}
	fEntries = std::move(entries);
	fBase = base;
	fCacheFd = -1;
	fReadEnd = 0;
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

// Reads through a read-ahead buffer: a request inside the buffered range is
// copied from it, a small one outside fills it from the block's position.
status_t
BResources::_ReadBlock(const Entry& entry, void* data, uint64 offset, size_t length)
{
	int fd = fFd;
	if (entry.inNew) {
		status_t status = _Flush();
		if (status != B_OK)
			return status;
		fd = fNewFd;
	}
	uint64 position = entry.offset + offset;
	if (length >= kReadAheadSize)
		return ReadFully(fd, data, length, position);
	char* out = static_cast<char*>(data);
	while (length > 0) {
		if (fCacheFd == fd && position >= fCacheAt && position < fCacheAt + fCache.size()) {
			size_t from = size_t(position - fCacheAt);
			size_t piece = std::min(length, fCache.size() - from);
			memcpy(out, fCache.data() + from, piece);
			out += piece;
			position += piece;
			length -= piece;
			continue;
		}
		// Ahead only as far as the block goes.
		uint64 blockEnd = entry.offset + entry.length;
		size_t size = size_t(std::min<uint64>(kReadAheadSize, blockEnd - position));
		size = std::max(size, length);
		fCache.resize(size);
		fCacheFd = -1;
		status_t status = ReadFully(fd, fCache.data(), size, position);
		if (status != B_OK)
			return status;
		fCacheFd = fd;
		fCacheAt = position;
	}
	return B_OK;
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

// Takes the writers' lock of the file. The lock belongs to the file's node; a
// writer that got it after another one replaced the file holds the lock of
// the old node, so it looks at the path again and locks the new one.
status_t
BResources::_LockFile()
{
	if (fLocked)
		return B_OK;
	auto start = std::chrono::steady_clock::now();
	while (true) {
		if (flock(fFd, LOCK_EX | LOCK_NB) != 0) {
			if (errno != EWOULDBLOCK && errno != EINTR)
				return ErrnoStatus(errno);
			if (std::chrono::steady_clock::now() - start > kLockPatience)
				return B_BUSY;
			usleep(2000);
			continue;
		}
		struct stat named;
		struct stat held;
		if (stat(fPath.c_str(), &named) != 0) {
			int error = errno;
			flock(fFd, LOCK_UN);
			return ErrnoStatus(error);
		}
		if (fstat(fFd, &held) == 0 && named.st_dev == held.st_dev
			&& named.st_ino == held.st_ino)
			break;
		int fd = open(fPath.c_str(), O_RDONLY | O_CLOEXEC);
		int error = errno;
		flock(fFd, LOCK_UN);
		if (fd < 0)
			return ErrnoStatus(error);
		close(fFd);
		fFd = fd;
	}
	fLocked = true;
	return B_OK;
}

// Starts a session of changes: locks the file, reads its index as it is now
// (another writer may have committed since it was read) and makes the new
// file beside it with the file's own bytes.
status_t
BResources::_BeginWrite(bool clobber)
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (fNewFd >= 0)
		return B_OK;
	fCacheFd = -1;
	if (fPath.empty())
		return B_NOT_ALLOWED;
	// The file itself must be writable (a running program, which Linux does
	// not let anyone open for writing, is replaced all the same).
	int probe = open(fPath.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
	if (probe >= 0)
		close(probe);
	else if (errno != ETXTBSY)
		return ErrnoStatus(errno);

	status_t status = _LockFile();
	if (status != B_OK)
		return status;
	std::vector<Entry> entries;
	uint64 base = 0;
	uint64 dataEnd = 0;
	bool hadStore = false;
	status = _ReadIndex(fFd, entries, base, dataEnd, hadStore);
	// Dropping the blocks needs only to know where the file's own bytes end.
	if (clobber && status == B_BAD_DATA) {
		entries.clear();
		status = B_OK;
	}
	if (status != B_OK) {
		flock(fFd, LOCK_UN);
		fLocked = false;
		return status;
	}
	_ClearEntries();
	fEntries = std::move(entries);
	fBase = base;
	_RememberIdentity();

	struct stat st;
	if (fstat(fFd, &st) != 0)
		return _Failed(ErrnoStatus(errno));
	std::string folder = fPath.substr(0, fPath.rfind('/') + 1);
	std::string leaf = fPath.substr(fPath.rfind('/') + 1);
	_RemoveLeftovers(folder, "." + leaf + kNewFileMark);
	std::string name = folder + "." + leaf + kNewFileMark + "XXXXXX";
	std::vector<char> buffer(name.begin(), name.end());
	buffer.push_back('\0');
	int fd = mkostemp(buffer.data(), O_CLOEXEC);
	if (fd < 0)
		return _Failed(ErrnoStatus(errno));
	fNewFd = fd;
	fNewPath = buffer.data();
	fNewEnd = fBase;
	if (fchmod(fd, st.st_mode & 07777) != 0)
		return _Failed(ErrnoStatus(errno));
	// Keeping the owner needs the right to; without it the file belongs to
	// whoever changed it, which is what any editor does, so failure is ignored.
	int ownerKept = fchown(fd, st.st_uid, st.st_gid);
	(void)ownerKept;
	status = CopyAttributes(fFd, fd);
	if (status == B_OK)
		status = CopyRange(fFd, 0, fd, 0, fBase);
	if (status != B_OK)
		return _Failed(status);
	fCacheFd = -1;
	return B_OK;
}

// New files of writers that were killed before they finished: only a writer
// that holds the lock makes one, so while this one holds it every other is
// left over.
void
BResources::_RemoveLeftovers(const std::string& folder, const std::string& prefix)
{
	DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
	if (listing == nullptr)
		return;
	while (struct dirent* entry = readdir(listing)) {
		size_t length = strlen(entry->d_name);
		if (length == prefix.size() + 6 && strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
			unlinkat(dirfd(listing), entry->d_name, 0);
	}
	closedir(listing);
}

// A failed change drops the session: the new file goes, the lock is given
// back and the store shows the committed file again.
status_t
BResources::_Failed(status_t status)
{
	_EndSession();
	std::vector<Entry> entries;
	uint64 base = 0;
	uint64 dataEnd = 0;
	bool hadStore = false;
	_ClearEntries();
	if (_ReadIndex(fFd, entries, base, dataEnd, hadStore) == B_OK) {
		fEntries = std::move(entries);
		fBase = base;
	}
	_RememberIdentity();
	return status;
}

void
BResources::_EndSession()
{
	if (fNewFd >= 0) {
		if (fCacheFd == fNewFd)
			fCacheFd = -1;
		close(fNewFd);
		unlink(fNewPath.c_str());
	}
	fNewFd = -1;
	fNewPath.clear();
	fNewEnd = 0;
	fPending = std::vector<char>();
	fPendingAt = 0;
	if (fLocked && fFd >= 0)
		flock(fFd, LOCK_UN);
	fLocked = false;
	fReadEnd = 0;
}

void
BResources::AbortChanges()
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fNewFd >= 0)
		_Failed(B_OK);
}

// Where a block of that length goes after position: a block of at least
// the file system's block size starts at a multiple of it, so that reading
// and writing it touch no more blocks than needed; smaller ones are packed.
uint64
BResources::_Aligned(uint64 position, uint64 length) const
{
	if (length < fBlockSize)
		return position;
	return (position + fBlockSize - 1) / fBlockSize * fBlockSize;
}

status_t
BResources::_Flush()
{
	if (fPending.empty())
		return B_OK;
	status_t status = WriteFully(fNewFd, fPending.data(), fPending.size(), fPendingAt);
	fPending.clear();
	return status;
}

// Writes into the new file; a write that continues the gathered bytes joins
// them, so pieces written in order reach the disk in large writes.
status_t
BResources::_WriteNew(const void* data, size_t length, uint64 position)
{
	if (fCacheFd == fNewFd)
		fCacheFd = -1;
	if (!fPending.empty() && position != fPendingAt + fPending.size()) {
		status_t status = _Flush();
		if (status != B_OK)
			return status;
	}
	if (length >= kWriteGatherSize) {
		status_t status = _Flush();
		if (status != B_OK)
			return status;
		return WriteFully(fNewFd, data, length, position);
	}
	if (fPending.empty()) {
		fPending.reserve(kWriteGatherSize);
		fPendingAt = position;
	}
	const char* bytes = static_cast<const char*>(data);
	fPending.insert(fPending.end(), bytes, bytes + length);
	if (fPending.size() >= kWriteGatherSize)
		return _Flush();
	return B_OK;
}

// Moves a block's data to the end of the new file (from the original, or
// from its place in the new file when it must grow).
status_t
BResources::_CopyToNew(Entry& entry, uint64 grownLength)
{
	status_t status = _Flush();
	if (status != B_OK)
		return status;
	uint64 target = _Aligned(fNewEnd, std::max(entry.length, grownLength));
	status = CopyRange(entry.inNew ? fNewFd : fFd, entry.offset, fNewFd, target, entry.length);
	if (status != B_OK)
		return status;
	if (fCacheFd == fNewFd)
		fCacheFd = -1;
	_Unload(entry);
	entry.offset = target;
	entry.inNew = true;
	fNewEnd = target + entry.length;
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
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	Entry entry;
	entry.type = type;
	entry.id = id;
	entry.name = name != nullptr ? name : "";
	entry.offset = _Aligned(fNewEnd, length);
	entry.length = length;
	entry.loaded = nullptr;
	entry.inNew = true;
	status = _WriteNew(data, length, entry.offset);
	if (status != B_OK)
		return _Failed(status);
	// The block it replaces goes only once the new one is written.
	if (Entry* old = _Find(type, id))
		_Remove(old);
	fNewEnd = entry.offset + length;
	fEntries.push_back(std::move(entry));
	fLastFound = fEntries.size() - 1;
	return B_OK;
}

void
BResources::_Remove(Entry* entry)
{
	bool wasLast = entry->inNew && entry->offset + entry->length == fNewEnd;
	_Unload(*entry);
	fEntries.erase(fEntries.begin() + (entry - fEntries.data()));
	fLastFound = 0;
	if (wasLast) {
		fNewEnd = fBase;
		for (const Entry& other : fEntries) {
			if (other.inNew)
				fNewEnd = std::max(fNewEnd, other.offset + other.length);
		}
	}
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
	return RemoveResource(entry->type, entry->id);
}

status_t
BResources::RemoveResource(type_code type, int32 id)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	_Refresh();
	if (_Find(type, id) == nullptr)
		return B_BAD_VALUE;
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	// The session read the index again; the block may be gone by now.
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	_Remove(entry);
	return B_OK;
}

status_t
BResources::ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length)
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	// A read that continues the last one reads the same file.
	if (type != fReadType || id != fReadId || offset < 0 || uint64(offset) != fReadEnd
		|| fReadEnd == 0)
		_Refresh();
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (offset < 0 || uint64(offset) > entry->length || (data == nullptr && length > 0))
		return B_BAD_VALUE;
	size_t piece = size_t(std::min<uint64>(length, entry->length - uint64(offset)));
	status_t status = _ReadBlock(*entry, data, uint64(offset), piece);
	fReadType = type;
	fReadId = id;
	fReadEnd = status == B_OK ? uint64(offset) + piece : 0;
	return status;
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
	if (fNewFd < 0) {
		_Refresh();
		if (_Find(type, id) == nullptr)
			return B_BAD_VALUE;
	}
	status_t status = _BeginWrite();
	if (status != B_OK)
		return status;
	Entry* entry = _Find(type, id);
	if (entry == nullptr)
		return B_BAD_VALUE;
	uint64 end = uint64(offset) + length;
	bool grows = end > entry->length;
	// Only the last block of the new file can grow in place.
	if (!entry->inNew || (grows && entry->offset + entry->length != fNewEnd)) {
		status = _CopyToNew(*entry, std::max(end, entry->length));
		if (status != B_OK)
			return _Failed(status);
	}
	if (uint64(offset) > entry->length) {
		// A gap before offset reads as zeros.
		status = _Flush();
		if (status == B_OK
			&& ftruncate(fNewFd, off_t(entry->offset + entry->length)) != 0)
			status = ErrnoStatus(errno);
		if (status != B_OK)
			return _Failed(status);
	}
	_Unload(*entry);
	status = _WriteNew(data, length, entry->offset + uint64(offset));
	if (status != B_OK)
		return _Failed(status);
	if (grows) {
		entry->length = end;
		fNewEnd = entry->offset + end;
	}
	return B_OK;
}

// Brings the blocks that stayed in the original into the new file and closes
// the gaps that blocks replaced during the session left.
status_t
BResources::_Compact()
{
	status_t status = _Flush();
	if (status != B_OK)
		return status;
	std::vector<Entry*> order;
	order.reserve(fEntries.size());
	for (Entry& entry : fEntries) {
		if (entry.inNew)
			order.push_back(&entry);
	}
	std::sort(order.begin(), order.end(),
		[](const Entry* a, const Entry* b) { return a->offset < b->offset; });
	uint64 position = fBase;
	for (Entry* entry : order) {
		uint64 target = _Aligned(position, entry->length);
		if (entry->offset > target) {
			status = CopyRange(fNewFd, entry->offset, fNewFd, target, entry->length);
			if (status != B_OK)
				return status;
			entry->offset = target;
		}
		position = entry->offset + entry->length;
	}
	fNewEnd = position;
	for (Entry& entry : fEntries) {
		if (!entry.inNew) {
			status = _CopyToNew(entry);
			if (status != B_OK)
				return status;
		}
	}
	return B_OK;
}

status_t
BResources::_WriteIndex()
{
	if (fEntries.empty()) {
		// A file without resources carries nothing of ours.
		if (ftruncate(fNewFd, off_t(fBase)) != 0)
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
	PutLE(p + 8, fNewEnd, 8);
	PutLE(p + 16, indexSize, 4);
	PutLE(p + 20, fEntries.size(), 4);
	PutLE(p + 24, kFormatVersion, 4);
	PutLE(p + 28, kTrailerSize, 4);
	memcpy(p + 32, kMagic, sizeof(kMagic));
	status_t status = WriteFully(fNewFd, index.data(), index.size(), fNewEnd);
	if (status != B_OK)
		return status;
	if (ftruncate(fNewFd, off_t(fNewEnd + index.size())) != 0)
		return ErrnoStatus(errno);
	return B_OK;
}

status_t
BResources::Sync()
{
	std::lock_guard<std::recursive_mutex> locker(fLock);
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (fNewFd < 0)
		return B_OK;
	status_t status = _Compact();
	if (status == B_OK)
		status = _WriteIndex();
	// The new file is on the disk before it takes the original's place, and
	// the rename is on the disk before Sync says so.
	if (status == B_OK && fsync(fNewFd) != 0)
		status = ErrnoStatus(errno);
	if (status == B_OK && rename(fNewPath.c_str(), fPath.c_str()) != 0)
		status = ErrnoStatus(errno);
	if (status != B_OK)
		return _Failed(status);
	std::string folder = fPath.substr(0, fPath.rfind('/') + 1);
	int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderFd >= 0) {
		fsync(folderFd);
		close(folderFd);
	}
	// The new file is the store's file now; closing the old one gives the
	// lock back, and a waiting writer then finds the new file at the path.
	int committed = fNewFd;
	fNewFd = -1;
	fNewPath.clear();
	if (fCacheFd == fFd)
		fCacheFd = -1;
	close(fFd);
	fFd = committed;
	fLocked = false;
	_EndSession();
	for (Entry& entry : fEntries)
		entry.inNew = false;
	_RememberIdentity();
	return B_OK;
}
