#pragma once

// BFile is an opened regular file: a node with attributes and a positioned
// byte stream. The open mode combines B_READ_ONLY, B_WRITE_ONLY or
// B_READ_WRITE with B_CREATE_FILE, B_ERASE_FILE, B_FAIL_IF_EXISTS and
// B_OPEN_AT_END (the position starts at the end; WriteAt still writes where
// it is told). Links are followed; folders are refused.

#include "DataIO.h"
#include "Node.h"

class BFile : public BNode, public BPositionIO {
public:
	BFile();
	BFile(const char* path, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	BFile(const BDirectory* dir, const char* path, uint32 openMode);
	BFile(const BFile& file);
	virtual ~BFile();

	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
	void Unset();

	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t GetSize(off_t* size) const override;
	status_t SetSize(off_t size) override;

	BFile& operator=(const BFile& file);

protected:
	status_t CheckNode(const struct stat& st) const override;

private:
	status_t _Open(const std::string& path, uint32 openMode);

	uint32 fMode;
};
