/*
 * Gives entry_ref the copying, comparing and freeing that its two heap strings need; each ref owns
 * its own copies of the leaf name and the folder path.
 */
#include "Entry.h"

#include <cstdlib>
#include <cstring>

namespace {

char*
copy_or_null(const char* text)
{
	return text ? strdup(text) : nullptr;
}

bool
same_text(const char* a, const char* b)
{
	if (a == nullptr || b == nullptr)
		return a == b;
	return strcmp(a, b) == 0;
}

} // namespace

entry_ref::entry_ref()
	:
	device(dev_t(-1)),
	directory(ino_t(-1)),
	name(nullptr),
	fDirectoryPath(nullptr)
{
}

entry_ref::entry_ref(dev_t dev, ino_t dir, const char* leaf)
	:
	device(dev),
	directory(dir),
	name(copy_or_null(leaf)),
	fDirectoryPath(nullptr)
{
}

entry_ref::entry_ref(const entry_ref& ref)
	:
	device(ref.device),
	directory(ref.directory),
	name(copy_or_null(ref.name)),
	fDirectoryPath(copy_or_null(ref.fDirectoryPath))
{
}

entry_ref::~entry_ref()
{
	// name is a public field, so a string put there directly must come from malloc or strdup.
	free(name);
	free(fDirectoryPath);
}

status_t
entry_ref::set_name(const char* leaf)
{
	// The copy is made before the old name is freed, so leaf may point into name itself, and a
	// failed copy keeps the old name.
	char* copy = copy_or_null(leaf);
	if (leaf != nullptr && copy == nullptr)
		return B_NO_MEMORY;
	free(name);
	name = copy;
	return B_OK;
}

status_t
entry_ref::set_directory_path(const char* path)
{
	char* copy = copy_or_null(path);
	if (path != nullptr && copy == nullptr)
		return B_NO_MEMORY;
	free(fDirectoryPath);
	fDirectoryPath = copy;
	return B_OK;
}

// The numbers also match two different paths to one folder, such as a bind mount. Device -1 is
// excluded there, as two refs with unset numbers would otherwise match despite different paths.
bool
entry_ref::operator==(const entry_ref& ref) const
{
	if (!same_text(name, ref.name))
		return false;
	// Refs made from paths compare by folder path when both know it; the
	// inode numbers decide otherwise.
	if (fDirectoryPath != nullptr && ref.fDirectoryPath != nullptr)
		return strcmp(fDirectoryPath, ref.fDirectoryPath) == 0
			|| (device == ref.device && directory == ref.directory && device != dev_t(-1));
	return device == ref.device && directory == ref.directory;
}

bool
entry_ref::operator!=(const entry_ref& ref) const
{
	return !(*this == ref);
}

entry_ref&
entry_ref::operator=(const entry_ref& ref)
{
	if (this == &ref)
		return *this;
	device = ref.device;
	directory = ref.directory;
	set_name(ref.name);
	set_directory_path(ref.fDirectoryPath);
	return *this;
}
