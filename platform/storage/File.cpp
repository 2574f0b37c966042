/*
 * Opens a regular file and reads, writes and resizes it through one descriptor, fFd. The SetTo
 * forms drop the earlier file, work out a path and hand it to _Open, which opens the node and
 * records the mode in fMode. Each transfer checks fStatus, then fMode through IsReadable or
 * IsWritable, and then calls the system. A failure comes back as a status in place of the byte
 * count or position.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Directory.h"
#include "Entry.h"
#include "Path.h"
#include "StoragePaths.h"

using namespace vn_storage;

namespace {

const uint32 kAccessMask = O_ACCMODE;

} // namespace

BFile::BFile()
	:
	fMode(0)
{
}

BFile::BFile(const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	fMode(0)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	fMode(0)
{
	SetTo(entry, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
	:
	fMode(0)
{
	SetTo(dir, path, openMode);
}

BFile::BFile(const BFile& file)
	:
	BNode(),
	BPositionIO(),
	fMode(0)
{
	*this = file;
}

BFile::~BFile() { }

status_t
BFile::_Open(const std::string& path, uint32 openMode)
{
	// "Open at end" places the position at the end once; the system's append
	// flag would also send every WriteAt to the end, so it is not used.
	bool atEnd = (openMode & B_OPEN_AT_END) != 0;
	// The mode's values go to the system unchanged; B_OPEN_AT_END is left out and handled by the
	// seek below.
	int flags = int(openMode & (kAccessMask | B_CREATE_FILE | B_ERASE_FILE | B_FAIL_IF_EXISTS));
	// The system ignores "fail if exists" without "create"; so does the platform.
	if ((flags & O_CREAT) == 0)
		flags &= ~O_EXCL;
	status_t status = OpenNode(path, flags | O_NONBLOCK, true);
	if (status != B_OK)
		return status;
	// Regular files never block; the flag only kept a FIFO from hanging the open.
	int current = fcntl(fFd, F_GETFL);
	if (current >= 0)
		fcntl(fFd, F_SETFL, current & ~O_NONBLOCK);
	fMode = openMode;
	if (atEnd && lseek(fFd, 0, SEEK_END) < 0) {
		// The error is read before Unset, whose own calls can change errno, and stored after it so
		// that Unset cannot overwrite it.
		status = vn_status_from_errno(errno);
		Unset();
		return fStatus = status;
	}
	return B_OK;
}

// FIFOs, sockets and devices get B_BAD_VALUE; a folder has its own error, so callers can tell it
// apart.
status_t
BFile::CheckNode(const struct stat& st) const
{
	if (S_ISDIR(st.st_mode))
		return B_IS_A_DIRECTORY;
	if (!S_ISREG(st.st_mode))
		return B_BAD_VALUE;
	return B_OK;
}

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	if (path == nullptr || path[0] == '\0') {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// path may be this file's own Path(), which Unset() clears: copy it first.
	std::string absolute = Absolute(path);
	Unset();
	if (absolute.empty())
		return fStatus = B_ERROR;
	return _Open(NormalizeLexically(absolute), openMode);
}

status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = PathForRef(*ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return _Open(path, openMode);
}

status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	Unset();
	if (entry == nullptr || entry->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK)
		return fStatus = status;
	return _Open(path.Path(), openMode);
}

status_t
BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	if (path != nullptr && path[0] == '/')
		return SetTo(path, openMode);
	// An empty path is refused here, as it would name the folder itself and not a file.
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr || path[0] == '\0') {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// path may be this file's own Path(), which Unset() clears: join first.
	std::string full = NormalizeLexically(Join(dir->Path(), path));
	Unset();
	return _Open(full, openMode);
}

void
BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}

bool
BFile::IsReadable() const
{
	// An unset file has fMode 0, which is also the system's read-only value, so fStatus must be
	// tested too.
	uint32 access = fMode & kAccessMask;
	return fStatus == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool
BFile::IsWritable() const
{
	uint32 access = fMode & kAccessMask;
	return fStatus == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsReadable())
		return B_NOT_ALLOWED;
	// A signal that arrives before any byte is read makes the call start again. The result may be
	// less than size, and is 0 at the end of the file.
	ssize_t result;
	do
		result = read(fFd, buffer, size);
	while (result < 0 && errno == EINTR);
	return result < 0 ? vn_status_from_errno(errno) : result;
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	ssize_t result;
	// A short count is passed on as it is, so a caller that needs all bytes written must call
	// again with the rest.
	do
		result = write(fFd, buffer, size);
	while (result < 0 && errno == EINTR);
	return result < 0 ? vn_status_from_errno(errno) : result;
}

ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsReadable())
		return B_NOT_ALLOWED;
	if (position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	// pread takes its own offset, so the position used by Read and Write does not move.
	do
		result = pread(fFd, buffer, size, position);
	while (result < 0 && errno == EINTR);
	return result < 0 ? vn_status_from_errno(errno) : result;
}

ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	if (position < 0)
		return B_BAD_VALUE;
	ssize_t result;
	// Writing past the end grows the file, and the gap reads as zeros.
	do
		result = pwrite(fFd, buffer, size, position);
	while (result < 0 && errno == EINTR);
	return result < 0 ? vn_status_from_errno(errno) : result;
}

off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (fStatus != B_OK)
		return fStatus;
	off_t result = lseek(fFd, position, int(seekMode));
	return result < 0 ? off_t(vn_status_from_errno(errno)) : result;
}

off_t
BFile::Position() const
{
	if (fStatus != B_OK)
		return fStatus;
	off_t result = lseek(fFd, 0, SEEK_CUR);
	return result < 0 ? off_t(vn_status_from_errno(errno)) : result;
}

status_t
BFile::GetSize(off_t* size) const
{
	return BStatable::GetSize(size);
}

status_t
BFile::SetSize(off_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	if (size < 0)
		return B_BAD_VALUE;
	// The position stays where it was: after cutting 100 bytes to 10 with the position at 50, the
	// next Write begins at 50 and bytes 10 to 49 read as zeros.
	if (ftruncate(fFd, size) != 0)
		return vn_status_from_errno(errno);
	return B_OK;
}

BFile&
BFile::operator=(const BFile& file)
{
	if (this == &file)
		return *this;
	BNode::operator=(file);
	// The source's mode is taken over only if the node assignment succeeded.
	fMode = fStatus == B_OK ? file.fMode : 0;
	return *this;
}
