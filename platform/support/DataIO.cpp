/*
 * Implements byte streams in layers. The exact calls of BDataIO loop over the virtual Read and
 * Write, which BPositionIO builds from Position, ReadAt or WriteAt, and Seek. BMemoryIO and
 * BMallocIO supply those over a fixed buffer and a growing heap buffer. Both keep a logical length
 * apart from the room available, and their ReadAt and WriteAt leave the position alone. No locking
 * is done here, so threads sharing a stream must arrange their own.
 */
#include "DataIO.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

BDataIO::BDataIO() {}

BDataIO::~BDataIO() {}

// Repeats Read because one call may deliver less than asked. bytesRead is set on failure too, so
// the caller knows how much of buffer was filled.
status_t
BDataIO::ReadExactly(void* buffer, size_t size, size_t* bytesRead)
{
	char* out = static_cast<char*>(buffer);
	size_t done = 0;
	status_t result = B_OK;
	while (done < size) {
		ssize_t n = Read(out + done, size - done);
		if (n < 0) {
			result = n;
			break;
		}
		if (n == 0) {
			result = B_BAD_DATA;
			break;
		}
		done += n;
	}
	if (bytesRead)
		*bytesRead = done;
	return result;
}

status_t
BDataIO::WriteExactly(const void* buffer, size_t size, size_t* bytesWritten)
{
	const char* in = static_cast<const char*>(buffer);
	size_t done = 0;
	status_t result = B_OK;
	while (done < size) {
		ssize_t n = Write(in + done, size - done);
		if (n < 0) {
			result = n;
			break;
		}
		if (n == 0) {
			// A write that makes no progress ends the loop, which would otherwise spin forever.
			result = B_IO_ERROR;
			break;
		}
		done += n;
	}
	if (bytesWritten)
		*bytesWritten = done;
	return result;
}

BPositionIO::BPositionIO() {}

BPositionIO::~BPositionIO() {}

ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t pos = Position();
	if (pos < 0)
		return pos;
	ssize_t n = ReadAt(pos, buffer, size);
	// Moves by the count really read; at the end or on an error the position stays put.
	if (n > 0)
		Seek(pos + n, SEEK_SET);
	return n;
}

ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t pos = Position();
	if (pos < 0)
		return pos;
	ssize_t n = WriteAt(pos, buffer, size);
	if (n > 0)
		Seek(pos + n, SEEK_SET);
	return n;
}

status_t
BPositionIO::SetSize(off_t)
{
	return B_ERROR;
}

// Although const, this moves the position for a moment, so nothing else may use the stream
// meanwhile.
status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	// The size is where SEEK_END lands; the position is put back afterwards.
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t pos = Position();
	if (pos < 0)
		return pos;
	off_t end = self->Seek(0, SEEK_END);
	if (end < 0)
		return end;
	self->Seek(pos, SEEK_SET);
	*size = end;
	return B_OK;
}

// #pragma mark - BMemoryIO

BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fReadOnly(false),
	fBuffer(static_cast<char*>(data)),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}

BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fReadOnly(true),
	fBuffer(const_cast<char*>(static_cast<const char*>(data))),
	fLength(length),
	fBufferSize(length),
	fPosition(0)
{
}

BMemoryIO::~BMemoryIO() {}

ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	// Reading stops at the logical length, while WriteAt may go on to the end of the buffer.
	if (size_t(position) >= fLength)
		return 0;
	size_t n = min_c(size, fLength - size_t(position));
	memcpy(buffer, fBuffer + position, n);
	return n;
}

ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (size_t(position) >= fBufferSize)
		return 0;
	size_t n = min_c(size, fBufferSize - size_t(position));
	memcpy(fBuffer + position, buffer, n);
	// In a 10-byte buffer cut to length 4, writing 5 bytes at 3 raises the length to 8.
	if (size_t(position) + n > fLength)
		fLength = size_t(position) + n;
	return n;
}

off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET: base = 0; break;
		case SEEK_CUR: base = fPosition; break;
		case SEEK_END: base = fLength; break;
		default: return B_BAD_VALUE;
	}
	// A target past the end is accepted; reads there return 0.
	off_t target = base + position;
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}

off_t
BMemoryIO::Position() const
{
	return fPosition;
}

status_t
BMemoryIO::SetSize(off_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (size < 0 || size_t(size) > fBufferSize)
		return B_ERROR;
	// Only the logical length changes; bytes of the buffer are neither moved nor cleared.
	fLength = size;
	return B_OK;
}

// #pragma mark - BMallocIO

BMallocIO::BMallocIO()
	:
	fBlockSize(256),
	fMallocSize(0),
	fLength(0),
	fData(nullptr),
	fPosition(0)
{
}

BMallocIO::~BMallocIO()
{
	free(fData);
}

status_t
BMallocIO::_Reserve(size_t size)
{
	if (size <= fMallocSize)
		return B_OK;
	// Grow geometrically so that many small writes cost linear time.
	size_t newSize = max_c(size, fMallocSize + fMallocSize / 2);
	// Rounds up to whole blocks: with 256 allocated and 300 needed, growth by half gives 384,
	// which becomes 512 for a block size of 256.
	newSize = (newSize + fBlockSize - 1) / fBlockSize * fBlockSize;
	// The result goes to a local first, since a failing realloc leaves the old block allocated and
	// fData must still own it.
	char* data = static_cast<char*>(realloc(fData, newSize));
	if (data == nullptr)
		return B_NO_MEMORY;
	fData = data;
	fMallocSize = newSize;
	return B_OK;
}

ssize_t
BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (size_t(position) >= fLength)
		return 0;
	size_t n = min_c(size, fLength - size_t(position));
	memcpy(buffer, fData + position, n);
	return n;
}

// buffer must not point into this stream's own data, because _Reserve may move it before the copy.
ssize_t
BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if (size == 0)
		return 0;
	// Keeps position + size from wrapping round to a small end, which would pass _Reserve and let
	// the copy run outside the block.
	if (uint64(position) > std::numeric_limits<size_t>::max() - size)
		return B_NO_MEMORY;
	size_t end = size_t(position) + size;
	status_t status = _Reserve(end);
	if (status != B_OK)
		return status;
	// A write past the end leaves a zero-filled gap, as a file would.
	if (size_t(position) > fLength)
		memset(fData + fLength, 0, size_t(position) - fLength);
	memcpy(fData + position, buffer, size);
	// Overwriting bytes in the middle must not shorten the stream.
	if (end > fLength)
		fLength = end;
	return size;
}

off_t
BMallocIO::Seek(off_t position, uint32 seekMode)
{
	off_t base;
	switch (seekMode) {
		case SEEK_SET: base = 0; break;
		case SEEK_CUR: base = fPosition; break;
		case SEEK_END: base = fLength; break;
		default: return B_BAD_VALUE;
	}
	off_t target = base + position;
	if (target < 0)
		return B_BAD_VALUE;
	fPosition = target;
	return fPosition;
}

off_t
BMallocIO::Position() const
{
	return fPosition;
}

status_t
BMallocIO::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	// Size 0 gives the memory back, while any other shrinking keeps the allocation. The position
	// is not moved in either case.
	if (size == 0) {
		free(fData);
		fData = nullptr;
		fMallocSize = 0;
		fLength = 0;
		return B_OK;
	}
	status_t status = _Reserve(size_t(size));
	if (status != B_OK)
		return status;
	// Clears bytes left from before a shrink: cut from 100 to 10 and grown to 50, bytes 10 to 49
	// read as zero.
	if (size_t(size) > fLength)
		memset(fData + fLength, 0, size_t(size) - fLength);
	fLength = size;
	return B_OK;
}

void
BMallocIO::SetBlockSize(size_t blockSize)
{
	// _Reserve divides by the block size, so 0 is turned into 1.
	fBlockSize = blockSize == 0 ? 1 : blockSize;
}

// Null while nothing is allocated. The stream keeps ownership, and a write or SetSize may move or
// free the block.
const void*
BMallocIO::Buffer() const
{
	return fData;
}

size_t
BMallocIO::BufferLength() const
{
	return fLength;
}
