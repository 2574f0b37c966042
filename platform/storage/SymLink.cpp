/*
 * Reads the target text of a symbolic link through the path and status inherited from BNode, with
 * CheckNode accepting links only.
 */
#include "SymLink.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

BSymLink::BSymLink() { }

BSymLink::BSymLink(const char* path)
{
	SetTo(path);
}

BSymLink::BSymLink(const entry_ref* ref)
{
	SetTo(ref);
}

BSymLink::BSymLink(const BEntry* entry)
{
	SetTo(entry);
}

BSymLink::~BSymLink() { }

status_t
BSymLink::CheckNode(const struct stat& st) const
{
	return S_ISLNK(st.st_mode) ? B_OK : B_BAD_VALUE;
}

ssize_t
BSymLink::ReadLink(char* buffer, size_t size) const
{
	if (buffer == nullptr || size == 0)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	char target[PATH_MAX];
	ssize_t length = readlink(fPath.c_str(), target, sizeof(target) - 1);
	if (length < 0)
		return vn_status_from_errno(errno);
	target[length] = '\0';
	// A short buffer gets a cut copy, yet the full length is returned: "/usr/lib" with size 5
	// gives "/usr" and 8.
	size_t copied = min_c(size_t(length), size - 1);
	memcpy(buffer, target, copied);
	buffer[copied] = '\0';
	return length;
}

bool
BSymLink::IsAbsolute() const
{
	char target[PATH_MAX];
	return ReadLink(target, sizeof(target)) > 0 && target[0] == '/';
}
