/*
 * Stores files as zip archives in the resources of a bound file and gets them back, by way of
 * temporary files in the common temporary folder. AddEntry makes the archive and hands it to
 * AddArchive, which copies it in piece by piece and syncs; ExtractEntry goes the other way. The
 * constructors bind without reporting failure, so the operations test InitCheck before they touch
 * a resource. Adding, extracting and copying leave their outcome in fLastError, while FindString
 * does not touch it.
 */
#include "LibAppResource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <FindDirectory.h>
#include <Path.h>
#include <StorageDefs.h>

#include "LibFileUtils.h"
#include "LibString.h"
#include "LibZip.h"

namespace {

const char* kExtractStem = "zip";
const size_t kExtractPieceSize = 64 * 1024;
const uint32 kAccessModeMask = O_ACCMODE;

// The common temporary folder, made when it is missing.
bool
temp_folder(BPath& path)
{
	return find_directory(B_COMMON_TEMP_DIRECTORY, &path, true) == B_OK;
}

} // namespace

LibAppResource::LibAppResource(const unsigned long& mode) :
    fLastError(B_OK)
{
	BPath path;
	if (GetAppPath(path))
		_Bind(path.Path(), mode);
}

LibAppResource::LibAppResource(const char* path, const unsigned long& mode) :
    fLastError(B_OK)
{
	if (path != NULL)
		_Bind(path, mode);
}

LibAppResource::~LibAppResource()
{
	if (InitCheck() == B_OK) {
		// Every operation synced already; whatever is left has nobody to
		// report to.
		Sync();
	}
	// Members are destroyed before the base class, so the resources let go of fFile here, while it
	// still exists.
	Unset();
}

bool
LibAppResource::GetAppPath(BPath& path)
{
	// Taken once: when the program changes its own file, the new file is
	// renamed over the old one, and /proc/self/exe then names the old,
	// deleted file.
	static const std::string sPath = []() {
		char buffer[PATH_MAX];
		ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
		if (length <= 0)
			return std::string();
		// readlink adds no terminator, so the text is built from the returned length.
		std::string text(buffer, size_t(length));
		const std::string deleted = " (deleted)";
		// The kernel adds this suffix once the file is unlinked: "/opt/app (deleted)" becomes
		// "/opt/app". The access test keeps the name of an existing file that really ends this
		// way.
		if (text.size() > deleted.size()
			&& text.compare(text.size() - deleted.size(), deleted.size(), deleted) == 0
			&& access(text.c_str(), F_OK) != 0)
			text.erase(text.size() - deleted.size());
		return text;
	}();
	return !sPath.empty() && path.SetTo(sPath.c_str()) == B_OK;
}

void
LibAppResource::_Bind(const char* path, const unsigned long& mode)
{
	char resolved[PATH_MAX];
	// realpath fails for a missing file. The object then stays unbound with fLastError still B_OK,
	// and the failure shows up in InitCheck.
	if (realpath(path, resolved) == NULL)
		return;
	status_t status = fFile.SetTo(resolved, uint32(mode));
	// A running program cannot be opened for writing; the resources write
	// through their own descriptor (or a replacement copy) anyway.
	if (status != B_OK && (uint32(mode) & kAccessModeMask) != B_READ_ONLY)
		status = fFile.SetTo(resolved, B_READ_ONLY);
	if (status != B_OK)
		return;
	// The false keeps the resources the file already has instead of starting it with an empty set.
	SetTo(&fFile, false);
}

bool
LibAppResource::_Fail(const status_t& status)
{
	fLastError = status;
	return false;
}

bool
LibAppResource::AddEntry(const char* path, const long& id, const char* name, const int& level)
{
	if (InitCheck() != B_OK)
		return _Fail(InitCheck());
	if (path == NULL)
		return _Fail(B_BAD_VALUE);

	// A name of its own for every call, so that two entries can be added at
	// the same time.
	BPath archive;
	if (!temp_folder(archive)) {
		fprintf(stderr, "%s failed\n", "zip_resource_file.zip");
		return _Fail(B_ERROR);
	}
	LibString leaf = kTempArchiveStem;
	leaf += "-";
	if (!LibUniqueName(archive, leaf)) {
		fprintf(stderr, "%s failed\n", archive.Path());
		return _Fail(B_ERROR);
	}
	LibString archivePath = archive.Path();
	archivePath += kTempArchiveExtension;
	// The unique name was chosen without the extension, so a file may already exist under the full
	// name; it must not be taken for the new archive.
	unlink(archivePath);

	if (!LibZip(archivePath, BPath(path), level)) {
		fprintf(stderr, "%s failed\n", (const char*)archivePath);
		unlink(archivePath);
		return _Fail(B_ERROR);
	}
	// AddArchive records the outcome in fLastError itself, so its result is passed on as it is
	// once the temporary file is gone.
	bool added = AddArchive(archivePath, id, name);
	unlink(archivePath);
	return added;
}

bool
LibAppResource::AddArchive(
    const char* archivePath, const long& id, const char* name, const size_t& pieceSize)
{
	if (InitCheck() != B_OK)
		return _Fail(InitCheck());
	BFile file;
	off_t size = 0;
	// An empty file is refused too, before the resource already stored under this id is removed.
	if (archivePath == NULL || file.SetTo(archivePath, B_READ_ONLY) != B_OK
	    || file.GetSize(&size) != B_OK || size == 0) {
		fprintf(stderr, "%s failed\n", archivePath != NULL ? archivePath : "(none)");
		return _Fail(B_ERROR);
	}

	int32 resourceID = int32(id);
	// Nothing to remove is fine.
	RemoveResource(kArchiveType, resourceID);
	status_t status = B_OK;
	// The piece at offset 0 creates the resource with its name, and later ones extend it: with
	// pieces of 8192 bytes, a 20000-byte archive ends with 3616 bytes written at offset 16384. A
	// false from the callback reports a failed store, with the reason kept in status.
	bool copied = LibCopyInPieces(
	    file, size, pieceSize, [&](const void* piece, const off_t& offset, const size_t& length) {
		    if (offset == 0)
			    status = AddResource(kArchiveType, resourceID, piece, length, name);
		    else
			    status = WriteResource(kArchiveType, resourceID, piece, offset, length);
		    return status == B_OK;
	    });
	file.Unset();
	if (copied)
		status = Sync();
	if (!copied || status != B_OK) {
		// No half-stored archive is left behind.
		RemoveResource(kArchiveType, resourceID);
		Sync();
		// If reading the archive failed, status is still B_OK because no store call went wrong, so
		// B_IO_ERROR stands in for it.
		return _Fail(status != B_OK ? status : B_IO_ERROR);
	}
	fLastError = B_OK;
	return true;
}

bool
LibAppResource::ExtractEntry(const long& id, const char* destination, bool unzip)
{
	int32 resourceID = int32(id);
	const char* resourceName = NULL;
	size_t length = 0;
	if (InitCheck() != B_OK || destination == NULL
	    || !GetResourceInfo(kArchiveType, resourceID, &resourceName, &length))
		return _Fail(B_ENTRY_NOT_FOUND);
	// The name changes with the store; keep a copy.
	LibString name = resourceName != NULL ? resourceName : "";

	BPath archive;
	BFile file;
	if (!temp_folder(archive) || !LibUniqueName(archive, kExtractStem)
	    || file.SetTo(archive.Path(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS) != B_OK) {
		fprintf(stderr, "Error initializine file in ExtractEntry\n");
		return _Fail(B_ERROR);
	}
	// The buffer is no larger than the resource needs. A 150000-byte archive goes through it as
	// 65536, 65536 and 18928 bytes; an empty one skips the loop and leaves an empty file.
	std::vector<char> piece(std::min(length, kExtractPieceSize));
	bool written = true;
	for (size_t offset = 0; written && offset < length;) {
		size_t count = std::min(length - offset, kExtractPieceSize);
		// A short write counts as a failure, since it would leave a truncated archive.
		written = ReadResource(kArchiveType, resourceID, piece.data(), off_t(offset), count) == B_OK
		    && file.Write(piece.data(), count) == ssize_t(count);
		offset += count;
	}
	// Closed before the file is unpacked, moved or deleted by its path.
	file.Unset();
	if (!written) {
		unlink(archive.Path());
		return _Fail(B_IO_ERROR);
	}

	bool moved;
	if (unzip) {
		// Unpacking only reads the temporary archive, so it is deleted whatever the result. A
		// successful move has already taken it away, so that branch deletes it only on failure.
		moved = LibUnzipMember(archive.Path(), name, destination);
		unlink(archive.Path());
	} else {
		moved = LibMove(archive.Path(), destination);
		if (!moved)
			unlink(archive.Path());
	}
	if (!moved)
		return _Fail(B_ERROR);
	// The type is only refreshed; the file itself is complete without it.
	Libmimeset(destination);
	fLastError = B_OK;
	return true;
}

bool
LibAppResource::CopyResource(const long& id, const unsigned long& type, LibAppResource& target)
{
	if (InitCheck() != B_OK || target.InitCheck() != B_OK)
		return _Fail(B_NO_INIT);
	int32 resourceID = int32(id);
	type_code resourceType = type_code(type);
	const char* resourceName = NULL;
	size_t length = 0;
	// A missing resource leaves the target untouched, including one it may already hold under this
	// id.
	if (!GetResourceInfo(resourceType, resourceID, &resourceName, &length)) {
		fLastError = B_OK;
		return true;
	}
	LibString name = resourceName != NULL ? resourceName : "";
	size_t found = 0;
	// FindResource returns an allocated copy, which has to be freed here. It is taken before the
	// target is changed, so a failed read costs the target nothing.
	void* data = FindResource(resourceType, resourceID, &found);
	if (data == NULL && length > 0)
		return _Fail(B_IO_ERROR);
	target.RemoveResource(resourceType, resourceID);
	// An empty resource may come back without data, so "" serves as a valid pointer for zero
	// bytes. A resource without a name is passed on with NULL, not with an empty name.
	status_t status = target.AddResource(resourceType, resourceID, data != NULL ? data : "", found,
	    resourceName != NULL ? (const char*)name : NULL);
	free(data);
	if (status == B_OK)
		status = target.Sync();
	// The failure is recorded in this object, not in target, so the caller asks the source for
	// LastError.
	if (status != B_OK)
		return _Fail(status);
	fLastError = B_OK;
	return true;
}

char*
LibAppResource::FindString(const long& id)
{
	if (InitCheck() != B_OK)
		return NULL;
	size_t length = 0;
	const char* data = (const char*)LoadResource(kStringType, int32(id), &length);
	if (data == NULL || length == 0)
		return NULL;
	// The stored bytes may lack a terminator or have several, so the search stops at length: "abc"
	// followed by three zeros gives 3, and 4 bytes are allocated.
	size_t textLength = strnlen(data, length);
	if (textLength == 0)
		return NULL;
	char* text = new char[textLength + 1];
	memcpy(text, data, textLength);
	text[textLength] = '\0';
	return text;
}
