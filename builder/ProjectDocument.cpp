#include "ProjectDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <string>

#include <File.h>
#include <Node.h>

#include "LibPathUtils.h"

namespace {

// Fields every saved project holds; a message with none of them (with the
// right type) is some other flattened message.
struct ProjectField {
	const char* name;
	type_code type;
};

const ProjectField kProjectFields[] = {
	{ "install_folder_name", B_STRING_TYPE },
	{ "groups", B_MESSAGE_TYPE },
	{ "app_name", B_STRING_TYPE },
	{ "license", B_STRING_TYPE },
	{ "install_instructions", B_MESSAGE_TYPE },
	{ "opt_compression", B_INT32_TYPE },
	{ "complete_comments", B_STRING_TYPE },
};

bool
write_all(int fd, const char* data, size_t length)
{
	while (length > 0) {
		ssize_t written = write(fd, data, length);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		data += written;
		length -= written;
	}
	return true;
}

} // namespace

status_t
ProjectDocument::Read(const char* path, BMessage& config)
{
	if (path == nullptr)
		return B_NO_INIT;
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return B_NO_INIT;
	BMessage read;
	if (read.Unflatten(&file) != B_OK)
		return B_BAD_DATA;
	if (!IsProject(read))
		return B_BAD_TYPE;
	config = read;
	return B_OK;
}

bool
ProjectDocument::Write(const char* path, const BMessage& config)
{
	if (!WriteMessage(path, config))
		return false;
	LibSetFileType(path, kMimeType, kAppSignature);
	return true;
}

bool
ProjectDocument::WriteMessage(const char* path, const BMessage& message)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	std::string bytes;
	if (message.Flatten(&bytes) != B_OK)
		return false;

	std::string target = path;
	// A link is followed so that the file it names is replaced, not the link.
	char resolved[PATH_MAX];
	if (realpath(path, resolved) != nullptr)
		target = resolved;
	size_t slash = target.rfind('/');
	std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
	std::string temp = folder + "/.vnsave-XXXXXX";
	int fd = mkstemp(temp.data());
	if (fd < 0)
		return false;
	bool ok = write_all(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
	struct stat old;
	if (ok && stat(target.c_str(), &old) == 0)
		fchmod(fd, old.st_mode & 07777);
	else if (ok)
		fchmod(fd, 0644);
	if (close(fd) != 0)
		ok = false;
	if (ok) {
		// The old file's attributes (its type among them) go to the new one.
		BNode from(target.c_str());
		BNode to(temp.c_str());
		if (from.InitCheck() == B_OK && to.InitCheck() == B_OK) {
			char name[B_ATTR_NAME_LENGTH];
			from.RewindAttrs();
			while (from.GetNextAttrName(name) == B_OK) {
				attr_info info;
				if (from.GetAttrInfo(name, &info) != B_OK || info.size < 0)
					continue;
				std::string value(size_t(info.size), '\0');
				if (from.ReadAttr(name, info.type, 0, value.data(), value.size())
					== ssize_t(value.size()))
					to.WriteAttr(name, info.type, 0, value.data(), value.size());
			}
		}
	}
	if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
		unlink(temp.c_str());
		return false;
	}
	return true;
}

bool
ProjectDocument::IsProject(const BMessage& message)
{
	for (const ProjectField& field : kProjectFields) {
		type_code type = 0;
		if (message.GetInfo(field.name, &type) == B_OK && type == field.type)
			return true;
	}
	return false;
}
