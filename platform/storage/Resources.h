#pragma once

// BResources: typed, numbered, named blocks of data kept with a file.
//
// The blocks live at the END of the file, after the file's own bytes, so an
// ELF program that carries resources still runs: the loader never looks past
// its segments. The layout, all integers little-endian:
//
//   [the file's own bytes]                     0 .. base
//   [block data, in any order, no overlaps]    base .. indexOffset
//   [index: count entries]                     indexOffset .. indexOffset + indexSize
//   [trailer, 40 bytes]                        the last 40 bytes of the file
//
//   trailer: uint64 base, uint64 indexOffset, uint32 indexSize, uint32 count,
//            uint32 version (1), uint32 trailerSize (40), char magic[8] "VNKRSRC1"
//   entry:   uint32 type, int32 id, uint64 offset (from the file's start),
//            uint64 length, uint16 nameLength (terminator included, >= 1),
//            name bytes ending in one NUL and holding no other
//
// A file whose last bytes are not a trailer has no resources. Reading checks
// every number against the file's size (the index must end exactly at the
// trailer, blocks must lie between base and the index without overlapping,
// no type and id twice, counts no larger than the index can hold), so any
// damaged store is refused with B_BAD_DATA and never read beyond the file.
//
// Changes are made in place and the index is written lazily (Sync or the
// destructor): a block that grows is kept last (it moves to the end once,
// with a bounded buffer), so writing a block piece by piece costs time in
// proportion to its bytes. Gaps left by removed blocks are closed on Sync.
//
// The object keeps its own descriptor: it reads through a duplicate of the
// BFile's and opens the file's path for writing on the first change, whatever
// mode the BFile was opened in. Linux refuses to open a running program for
// writing (ETXTBSY); then the first change copies the file (with a bounded
// buffer, keeping its permissions) to a new file in the same folder, changes
// go there, and Sync renames it over the original. Where that is impossible
// (the folder cannot be written, ...) the change fails with the status that
// says why (B_PERMISSION_DENIED, B_READ_ONLY_DEVICE, B_DEVICE_FULL, ...).
//
// Calls are serialised by a lock of the object; the pointers it hands out
// (names, LoadResource data) stay valid until the next change of the store.

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "SupportDefs.h"

class BFile;

class BResources {
public:
	BResources();
	/// Binds to the file's resources, as SetTo.
	BResources(const BFile* file, bool clobber = false);
	virtual ~BResources();

	/// Binds to the resources of an open file; clobber drops any it has (a
	/// damaged store included). Fails with B_BAD_DATA on a damaged store.
	status_t SetTo(const BFile* file, bool clobber = false);
	/// Writes pending changes and unbinds.
	void Unset();
	status_t InitCheck() const;

	/// The block's data, kept by this object until the store changes; NULL if absent.
	const void* LoadResource(type_code type, int32 id, size_t* outSize);
	const void* LoadResource(type_code type, const char* name, size_t* outSize);
	/// A malloc'd copy of the block that the caller frees; NULL if absent.
	void* FindResource(type_code type, int32 id, size_t* lengthFound);
	void* FindResource(type_code type, const char* name, size_t* lengthFound);

	bool HasResource(type_code type, int32 id);
	bool HasResource(type_code type, const char* name);

	/// Information on the block at index (0 .. count - 1, in the order added).
	bool GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
		const char** nameFound, size_t* lengthFound);
	/// Information on the index-th block of a type.
	bool GetResourceInfo(type_code byType, int32 andIndex, int32* idFound, const char** nameFound,
		size_t* lengthFound);
	bool GetResourceInfo(
		type_code byType, int32 andID, const char** nameFound, size_t* lengthFound);
	bool GetResourceInfo(
		type_code byType, const char* andName, int32* idFound, size_t* lengthFound);
	/// Information on the block whose LoadResource data is byPointer.
	bool GetResourceInfo(const void* byPointer, type_code* typeFound, int32* idFound,
		size_t* lengthFound, const char** nameFound);

	/// Adds a block (replacing one of the same type and id); name may be NULL.
	status_t AddResource(
		type_code type, int32 id, const void* data, size_t length, const char* name = nullptr);
	/// Removes the block whose LoadResource data is resource.
	status_t RemoveResource(const void* resource);
	status_t RemoveResource(type_code type, int32 id);

	/// Reads up to length bytes at offset into the block (fewer at its end);
	/// B_BAD_VALUE when offset lies past the block's end.
	status_t ReadResource(type_code type, int32 id, void* data, off_t offset, size_t length);
	/// Writes into an existing block at offset, growing it (a gap reads as zeros).
	status_t WriteResource(type_code type, int32 id, const void* data, off_t offset, size_t length);

	/// Writes the index (and replaces the file when it had to be copied).
	status_t Sync();

	/// Platform extension: the number of blocks.
	int32 CountResources();
	/// Platform extension: the real path of the file, or NULL when unbound.
	const char* Path() const;

private:
	struct Entry {
		type_code type;
		int32 id;
		std::string name;
		uint64 offset;
		uint64 length;
		void* loaded;
	};

	BResources(const BResources&) = delete;
	BResources& operator=(const BResources&) = delete;

	status_t _Bind(int fd, const std::string& path, bool clobber);
	status_t _ReadIndex(
		int fd, std::vector<Entry>& entries, uint64& base, uint64& dataEnd, bool& hadStore) const;
	void _Refresh();
	void _Close();
	void _ClearEntries();
	void _Unload(Entry& entry);
	void _RememberIdentity();
	status_t _BeginWrite();
	status_t _StartReplacement();
	status_t _MoveToEnd(Entry& entry);
	status_t _Compact();
	status_t _WriteIndex();
	status_t _ReadBlock(const Entry& entry, void* data, uint64 offset, size_t length) const;
	const void* _Load(Entry* entry, size_t* outSize);
	Entry* _Find(type_code type, int32 id);
	Entry* _Find(type_code type, const char* name);
	Entry* _FindLoaded(const void* data);
	status_t _Remove(Entry* entry);

	mutable std::recursive_mutex fLock;
	status_t fInitStatus;
	int fFd;
	bool fWritable;
	bool fDirty;
	std::string fPath;
	std::string fReplacementPath;
	dev_t fDevice;
	ino_t fNode;
	off_t fKnownSize;
	int64 fKnownChange;
	uint64 fBase;
	uint64 fDataEnd;
	std::vector<Entry> fEntries;
	size_t fLastFound;
};
