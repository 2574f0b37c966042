// LibNode's compressed files: a zip archive of a file kept in an attribute.

#include "LibNode.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include <File.h>
#include <FindDirectory.h>
#include <Path.h>

#include "LibFileUtils.h"
#include "LibZip.h"

namespace {

const type_code kArchiveType = 'RAWT';
const int kArchiveLevel = 9;
const size_t kAttrPieceSize = 1024;
const char* kTempPrefix = "zip";

// A fresh name with the stem "zip" in the common temporary folder.
bool
temporary_name(BPath& path)
{
	return find_directory(B_COMMON_TEMP_DIRECTORY, &path, true) == B_OK
	    && LibUniqueName(path, kTempPrefix);
}

} // namespace

bool
LibNode::CompressFile(const char* name, const char* path)
{
	if (name == NULL || path == NULL || InitCheck() != B_OK)
		return false;
	if (!LibExists(path)) {
		fprintf(stderr, "LibNode::CompressFile: %s does not exist\n", path);
		return false;
	}
	BPath archive;
	if (!temporary_name(archive))
		return false;
	if (!LibZip(archive.Path(), BPath(path), kArchiveLevel)) {
		unlink(archive.Path());
		return false;
	}
	fprintf(stderr, "zipped to %s\n", archive.Path());

	BFile file(archive.Path(), B_READ_ONLY);
	off_t size = 0;
	bool stored = false;
	if (file.InitCheck() == B_OK && file.GetSize(&size) == B_OK) {
		// The old value may be longer than the new one.
		RemoveAttr(name);
		stored = LibCopyInPieces(file, size, kAttrPieceSize,
		    [&](const void* piece, const off_t& offset, const size_t& length) {
			    return WriteAttr(name, kArchiveType, offset, piece, length) == ssize_t(length);
		    });
		// A half-written archive is worse than none.
		if (!stored)
			RemoveAttr(name);
	}
	unlink(archive.Path());
	return stored;
}

bool
LibNode::UncompressFile(const char* path, const char* name, bool unzip)
{
	if (path == NULL || name == NULL || InitCheck() != B_OK)
		return false;
	attr_info info;
	if (GetAttrInfo(name, &info) != B_OK)
		return true;

	std::vector<char> data(size_t(info.size));
	if (info.size > 0 && ReadAttr(name, kArchiveType, 0, data.data(), data.size()) != info.size)
		return false;

	BPath archive;
	BFile file;
	if (!temporary_name(archive)
	    || file.SetTo(archive.Path(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS) != B_OK) {
		fprintf(stderr, "Error initializine file in UncompressFile\n");
		return false;
	}
	bool written = file.Write(data.data(), data.size()) == ssize_t(data.size());
	file.Unset();
	if (!written) {
		unlink(archive.Path());
		return false;
	}

	bool moved;
	if (unzip) {
		moved = LibUnzipMember(archive.Path(), name, path);
		unlink(archive.Path());
	} else {
		moved = LibMove(archive.Path(), path);
		if (!moved)
			unlink(archive.Path());
	}
	if (!moved)
		return false;
	// The type is only refreshed; the file itself is complete without it.
	Libmimeset(path);
	return true;
}
