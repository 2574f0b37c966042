/*
 * Builds and compares absolute path strings paired with a status. Every SetTo variant clears the
 * object first, and those taking a directory or a ref turn it into a string and hand that to the
 * string variant, where cleaning, optional disk resolution and the length check happen. The text
 * is stored only after all of these succeed, so a failed set leaves an empty path with the error
 * as its status. Constructors drop the result of SetTo, so callers learn of failure through
 * InitCheck.
 */
#include "Path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "Directory.h"
#include "Entry.h"
#include "StoragePaths.h"

using namespace vn_storage;

namespace {

// Resolves the folder part of an absolute lexically clean path on disk.
status_t
normalize_on_disk(const std::string& path, std::string* result)
{
	// The root has no leaf to split off.
	if (path == "/") {
		*result = path;
		return B_OK;
	}
	std::string folder;
	std::string leaf;
	Split(path, &folder, &leaf);
	// Only the folder goes through realpath, so the leaf need not exist and, if it is a symbolic
	// link, is kept rather than followed.
	char* real = realpath(folder.c_str(), nullptr);
	if (real == nullptr)
		return vn_status_from_errno(errno);
	*result = Join(real, leaf);
	free(real);
	return B_OK;
}

} // namespace

BPath::BPath()
	:
	fStatus(B_NO_INIT)
{
}

BPath::BPath(const char* path, const char* leaf, bool normalize)
	:
	fStatus(B_NO_INIT)
{
	SetTo(path, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
	:
	fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const entry_ref* ref)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref);
}

BPath::BPath(const BEntry* entry)
	:
	fStatus(B_NO_INIT)
{
	SetTo(entry);
}

BPath::BPath(const BPath& path)
	:
	fPath(path.fPath),
	fStatus(path.fStatus)
{
}

BPath::~BPath() { }

status_t
BPath::InitCheck() const
{
	return fStatus;
}

status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	// Both may point into this path (p.SetTo(p.Path(), ...), p.SetTo(other,
	// p.Leaf())), which Unset() clears: copy them first.
	if (path == nullptr || path[0] == '\0' || (leaf != nullptr && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	std::string full = Absolute(path);
	std::string ownLeaf = leaf != nullptr ? leaf : "";
	Unset();
	if (full.empty())
		return fStatus = B_ERROR;
	if (!ownLeaf.empty())
		full = Join(full, ownLeaf);
	// Cleaning comes before disk resolution, so ".." is removed from the text: "/a/link/../b"
	// becomes "/a/b" wherever link points.
	full = NormalizeLexically(full);
	if (normalize) {
		status_t status = normalize_on_disk(full, &full);
		if (status != B_OK)
			return fStatus = status;
	}
	// A length equal to the limit is refused too, which leaves room for the terminator.
	if (full.size() >= B_PATH_NAME_LENGTH)
		return fStatus = B_NAME_TOO_LONG;
	fPath = full;
	return fStatus = B_OK;
}

status_t
BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	Unset();
	if (dir == nullptr || dir->InitCheck() != B_OK)
		return fStatus = B_BAD_VALUE;
	const char* folder = dir->Path();
	if (folder == nullptr)
		return fStatus = B_BAD_VALUE;
	return SetTo(folder, leaf, normalize);
}

status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr)
		return fStatus = B_BAD_VALUE;
	std::string path;
	status_t status = PathForRef(*ref, &path);
	if (status != B_OK)
		return fStatus = status;
	return SetTo(path.c_str());
}

status_t
BPath::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == nullptr)
		return fStatus = B_BAD_VALUE;
	return fStatus = entry->GetPath(this);
}

void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BPath::Append(const char* path, bool normalize)
{
	// These two early returns leave the current path untouched, whereas a failure inside SetTo
	// clears it.
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	std::string base = fPath;
	return SetTo(base.c_str(), path, normalize);
}

const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// A stored path is absolute, so a slash is found: "/a/bc" gives 2 and the result starts at
	// "bc", while "/" gives 0 and the result is the terminator.
	size_t slash = fPath.rfind('/');
	return fPath.c_str() + slash + 1;
}

status_t
BPath::GetParent(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/") {
		path->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	std::string folder;
	std::string leaf;
	Split(fPath, &folder, &leaf);
	// The folder is a local copy, so path may be this same object.
	return path->SetTo(folder.c_str());
}

bool
BPath::operator==(const BPath& item) const
{
	return fStatus == item.fStatus && fPath == item.fPath;
}

bool
BPath::operator==(const char* path) const
{
	// An uninitialised path equals NULL and no string.
	if (fStatus != B_OK || path == nullptr)
		return fStatus != B_OK && path == nullptr;
	return fPath == path;
}

bool
BPath::operator!=(const BPath& item) const
{
	return !(*this == item);
}

bool
BPath::operator!=(const char* path) const
{
	return !(*this == path);
}

BPath&
BPath::operator=(const BPath& item)
{
	fPath = item.fPath;
	fStatus = item.fStatus;
	return *this;
}

BPath&
BPath::operator=(const char* path)
{
	if (path == nullptr)
		Unset();
	else
		SetTo(path);
	return *this;
}
