/*
 * Replaces a whole file in one step, so that a reader finds either the old content or the new.
 * Write resolves a symbolic link, fills a temporary file in the target's folder and gives it mode,
 * owner and attributes before a rename puts it in place. Until that rename the target is not
 * touched, so an error before it only has to remove the temporary file. Failed system calls report
 * through errno, which is turned into a status code on the way out.
 */
#include "DocFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Node.h>
#include <NodeInfo.h>
#include <StorageDefs.h>

namespace {

/// The process's file creation mask, read without changing it (umask()
/// would change it for every thread for a moment).
mode_t
current_umask()
{
	FILE* status = fopen("/proc/self/status", "re");
	mode_t mask = 022;
	if (status == nullptr)
		return mask;
	char line[256];
	while (fgets(line, sizeof(line), status) != nullptr) {
		unsigned int value;
		// The value is octal: "Umask: 0022" gives 022, and a new file then gets 0666 & ~022 =
		// 0644. The same 022 stands in when the file or the line is missing.
		if (sscanf(line, "Umask: %o", &value) == 1) {
			mask = mode_t(value);
			break;
		}
	}
	fclose(status);
	return mask;
}

bool
write_all(int fd, const void* data, size_t size)
{
	const char* bytes = static_cast<const char*>(data);
	// One write may take only part: of 10000 bytes it may accept 4096, and the loop goes on with
	// the other 5904. On false, errno holds the reason, which is why a zero result sets it too.
	while (size > 0) {
		ssize_t written = ::write(fd, bytes, size);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		if (written == 0) {
			errno = ENOSPC;
			return false;
		}
		bytes += written;
		size -= size_t(written);
	}
	return true;
}

} // namespace

status_t
DocFileWriter::Write(const char* path, const void* data, size_t size, const char* mimeType,
    const char* preferredApp)
{
	if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0))
		return B_BAD_VALUE;

	// Through a symbolic link the file it names is replaced, not the link.
	std::string target = path;
	struct stat old;
	bool exists = false;
	if (lstat(path, &old) == 0) {
		if (S_ISLNK(old.st_mode)) {
			char resolved[PATH_MAX];
			if (realpath(path, resolved) != nullptr) {
				target = resolved;
				exists = stat(resolved, &old) == 0;
			} else {
				// A dangling link: its target is created.
				std::vector<char> link(PATH_MAX + 1, '\0');
				ssize_t length = readlink(path, link.data(), PATH_MAX);
				if (length <= 0)
					return vn_status_from_errno(errno);
				std::string linked(link.data(), size_t(length));
				// A relative link counts from the link's own folder: "b/c" read from "/docs/a"
				// becomes "/docs/b/c".
				if (linked[0] != '/') {
					std::string folder = path;
					size_t slash = folder.rfind('/');
					folder = slash == std::string::npos ? "." : folder.substr(0, slash + 1);
					linked = folder + linked;
				}
				target = linked;
			}
		} else {
			exists = true;
		}
		if (exists && S_ISDIR(old.st_mode))
			return B_IS_A_DIRECTORY;
	} else if (errno != ENOENT) {
		return vn_status_from_errno(errno);
	}

	size_t slash = target.rfind('/');
	std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
	if (folder.empty())
		folder = "/";
	std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
	// Keep the temporary name within the file system's name limit.
	std::string stem = leaf.substr(0, leaf.size() > 200 ? 200 : leaf.size());
	// For "/docs/report" this is "/docs/.report.vnsave-XXXXXX". It lies in the target's folder
	// because rename cannot cross file systems. With the stem cut to 200 bytes the name has at
	// most 215.
	std::string temp = folder + "/." + stem + kTempSuffix + "XXXXXX";
	std::vector<char> name(temp.begin(), temp.end());
	name.push_back('\0');
	int fd = mkostemp(name.data(), O_CLOEXEC);
	if (fd < 0)
		return vn_status_from_errno(errno);
	temp = name.data();

	// The error comes in as a value, read before close and unlink can change errno.
	auto fail = [&](int error) {
		if (fd >= 0)
			close(fd);
		unlink(temp.c_str());
		return vn_status_from_errno(error);
	};

	if (!write_all(fd, data, size))
		return fail(errno);
	// The permissions of the old file, or those of a newly created file.
	mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~current_umask());
	if (fchmod(fd, mode) != 0)
		return fail(errno);
	if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
		// Keeping the owner needs the right to; a group we belong to is kept.
		if (fchown(fd, old.st_uid, old.st_gid) != 0)
			(void)!fchown(fd, uid_t(-1), old.st_gid);
	}
	// The data must reach the disk before the rename, or a crash could leave the document's name
	// on incomplete content.
	if (fsync(fd) != 0)
		return fail(errno);
	if (close(fd) != 0) {
		fd = -1;
		return fail(errno);
	}
	fd = -1;

	if (exists) {
		status_t copied = _CopyAttributes(target.c_str(), temp.c_str());
		if (copied != B_OK) {
			unlink(temp.c_str());
			return copied;
		}
	}
	// Comes after the copy, so a given type wins over the old file's; without one the copied type
	// stays.
	if (mimeType != nullptr) {
		BNode node(temp.c_str());
		BNodeInfo info(&node);
		if (info.InitCheck() == B_OK) {
			// A file system without attributes still gets its document.
			info.SetType(mimeType);
			if (preferredApp != nullptr)
				info.SetPreferredApp(preferredApp, B_OPEN);
		}
	}

	if (rename(temp.c_str(), target.c_str()) != 0) {
		int error = errno;
		unlink(temp.c_str());
		return vn_status_from_errno(error);
	}
	// Make the rename itself durable.
	int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (dir >= 0) {
		fsync(dir);
		close(dir);
	}
	return B_OK;
}

status_t
DocFileWriter::_CopyAttributes(const char* from, const char* to)
{
	BNode source(from);
	if (source.InitCheck() != B_OK)
		return source.InitCheck();
	BNode copy(to);
	if (copy.InitCheck() != B_OK)
		return copy.InitCheck();
	char name[B_ATTR_NAME_LENGTH];
	std::vector<char> value;
	while (source.GetNextAttrName(name) == B_OK) {
		attr_info info;
		// An attribute that can't be queried is skipped, while a failed read or write ends the
		// copy and with it the save.
		if (source.GetAttrInfo(name, &info) != B_OK)
			continue;
		value.resize(size_t(info.size));
		ssize_t read = info.size > 0 ? source.ReadAttr(name, info.type, 0, value.data(), size_t(info.size)) : 0;
		if (read < 0)
			return status_t(read);
		ssize_t written = copy.WriteAttr(name, info.type, 0, value.data(), size_t(read));
		if (written < 0)
			return status_t(written);
	}
	return B_OK;
}
