/*
 * Lets an entry through by combining a plain-file test with a lookup in the type list; the list is
 * still consulted when the plain-file test says no.
 */
#include "LibRefFilter.h"

#include <Node.h>

LibRefFilter::LibRefFilter()
	:
	fAllowAllFiles(false)
{
}

LibRefFilter::LibRefFilter(const LibRefFilter& other)
	:
	fTypes(other.fTypes),
	fAllowAllFiles(other.fAllowAllFiles)
{
}

LibRefFilter::~LibRefFilter()
{
}

LibRefFilter&
LibRefFilter::operator=(const LibRefFilter& other)
{
	if (this != &other) {
		fTypes = other.fTypes;
		fAllowAllFiles = other.fAllowAllFiles;
	}
	return *this;
}

void
LibRefFilter::AddType(const char* mimeType)
{
	if (mimeType != NULL)
		fTypes.Add(mimeType);
}

void
LibRefFilter::AllowAllFiles(const bool& allow)
{
	fAllowAllFiles = allow;
}

bool
LibRefFilter::Filter(const entry_ref*, BNode* node, struct stat* st, const char* mimeType)
{
	// The stat data decides when it is given, otherwise the node is asked. A folder, or a null
	// node without stat data, falls through and can still pass by its type.
	if (fAllowAllFiles) {
		bool isFile;
		if (st != NULL)
			isFile = S_ISREG(st->st_mode);
		else
			isFile = node != NULL && node->InitCheck() == B_OK && node->IsFile();
		if (isFile)
			return true;
	}
	return HasType(mimeType);
}

bool
LibRefFilter::HasType(const char* mimeType) const
{
	if (mimeType == NULL)
		return false;
	// InList walks the list's own cursor; the cursor is not part of what the
	// filter holds.
	return const_cast<LibStringList&>(fTypes).InList(mimeType);
}
