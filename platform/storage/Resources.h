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
// Changes never touch the file itself. The first change of a store takes a
// lock on the file (flock, so other writers of the same file, in this or
// another program, wait for each other) and starts a new file beside it
// (".<name>.vnres-XXXXXX", with the original's permissions, owner where
// allowed, and attributes) that receives the file's own bytes, the new
// blocks and, on Sync, the unchanged blocks, the index and the trailer. Sync
// writes that file to disk and renames it over the original, so a reader, or
// a program killed at any moment, sees either the old resources or the new
// ones, whole. Sync (or the destructor) makes the changes one commit.
//
// A change that fails (a full disk, an unreadable source, ...) drops every
// change since the last Sync: the file stays exactly as it was, the object
// shows its resources again, and the destructor commits nothing.
//
// Blocks of at least the file system's block size start at multiples of it
// (smaller ones are packed), pieces written one after the other are
// gathered into large writes, and pieces read one after the other are read
// ahead, so storing and reading a block in small pieces costs about what
// copying the file costs.
//
// The object keeps its own descriptor of the file (a duplicate of the
// BFile's, or the file's path opened again when the BFile cannot read), and
// looks at the path again before a lookup, so it sees changes that another
// object or program committed since. Changing a file needs the right to
// write it and the folder that holds it; otherwise the change fails with the
// status that says why (B_PERMISSION_DENIED, B_READ_ONLY_DEVICE,
// B_DEVICE_FULL, ...) and B_BUSY when another writer holds the file longer
// than a minute.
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

	/// Platform extension: drops every change since the last Sync (the file
	/// is left as it was).
	void AbortChanges();

private:
	struct Entry {
		type_code type;
		int32 id;
		std::string name;
		uint64 offset;
		uint64 length;
		void* loaded;
		/// The data lives in the new file (else still in the original).
		bool inNew;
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
	status_t _LockFile();
	status_t _BeginWrite(bool clobber = false);
	void _RemoveLeftovers(const std::string& folder, const std::string& prefix);
	status_t _Failed(status_t status);
	void _EndSession();
	uint64 _Aligned(uint64 position, uint64 length) const;
	status_t _Flush();
	status_t _WriteNew(const void* data, size_t length, uint64 position);
	status_t _CopyToNew(Entry& entry, uint64 grownLength = 0);
	status_t _Compact();
	status_t _WriteIndex();
	status_t _ReadBlock(const Entry& entry, void* data, uint64 offset, size_t length);
	const void* _Load(Entry* entry, size_t* outSize);
	Entry* _Find(type_code type, int32 id);
	Entry* _Find(type_code type, const char* name);
	Entry* _FindLoaded(const void* data);
	void _Remove(Entry* entry);

	mutable std::recursive_mutex fLock;
	status_t fInitStatus;
	/// The committed file, read-only; holds the writers' lock in a session.
	int fFd;
	bool fLocked;
	std::string fPath;
	dev_t fDevice;
	ino_t fNode;
	off_t fKnownSize;
	int64 fKnownChange;
	uint64 fBase;
	uint64 fBlockSize;
	std::vector<Entry> fEntries;
	size_t fLastFound;

	/// The session of changes: the new file, where its data ends.
	int fNewFd;
	std::string fNewPath;
	uint64 fNewEnd;
	/// Bytes written but not yet in the new file: they belong at fPendingAt.
	std::vector<char> fPending;
	uint64 fPendingAt;

	/// Read ahead: bytes of fCacheFd at fCacheAt.
	std::vector<char> fCache;
	int fCacheFd;
	uint64 fCacheAt;
	/// Where the last ReadResource ended, so a sequential read does not look
	/// at the path again for every piece.
	type_code fReadType;
	int32 fReadId;
	uint64 fReadEnd;
};
