#pragma once

// Byte streams: BDataIO reads and writes, BPositionIO adds a position, and
// BMallocIO (growing heap buffer) and BMemoryIO (caller's fixed buffer) keep
// the bytes in memory. BFile (storage kit) is a BPositionIO too.

#include <sys/types.h>

#include "SupportDefs.h"

class BDataIO {
public:
	BDataIO();
	virtual ~BDataIO();

	/// Reads up to size bytes; returns the count read (0 at the end) or an error.
	virtual ssize_t Read(void* buffer, size_t size) = 0;
	/// Writes size bytes; returns the count written or an error.
	virtual ssize_t Write(const void* buffer, size_t size) = 0;

	/// Reads exactly size bytes or fails (B_IO_ERROR / B_BAD_DATA at a short end).
	status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = nullptr);
	/// Writes exactly size bytes or fails.
	status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = nullptr);

private:
	BDataIO(const BDataIO&) = delete;
	BDataIO& operator=(const BDataIO&) = delete;
};

class BPositionIO : public BDataIO {
public:
	BPositionIO();
	virtual ~BPositionIO();

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

	/// Moves the position (SEEK_SET, SEEK_CUR, SEEK_END); returns it or an error.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;

	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;
};

class BMemoryIO : public BPositionIO {
public:
	/// A writable stream over the caller's buffer of length bytes.
	BMemoryIO(void* data, size_t length);
	/// A read-only stream over the caller's buffer.
	BMemoryIO(const void* data, size_t length);
	virtual ~BMemoryIO();

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t SetSize(off_t size) override;

private:
	bool fReadOnly;
	char* fBuffer;
	size_t fLength;
	size_t fBufferSize;
	size_t fPosition;
};

class BMallocIO : public BPositionIO {
public:
	BMallocIO();
	virtual ~BMallocIO();

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t SetSize(off_t size) override;

	/// Sets the allocation granularity (the buffer grows in multiples of it).
	void SetBlockSize(size_t blockSize);
	const void* Buffer() const;
	size_t BufferLength() const;

private:
	status_t _Reserve(size_t size);

	size_t fBlockSize;
	size_t fMallocSize;
	size_t fLength;
	char* fData;
	off_t fPosition;
};
