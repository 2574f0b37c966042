// varnook-msg: prints a flattened message file (a project document, an
// extracted configuration resource) field by field, nested messages indented.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include <DataIO.h>
#include <Message.h>
#include <MessageCodec.h>

namespace {

/// Appends up to size bytes of the file to contents; false with errno set
/// on a read error.
bool
read_some(FILE* file, size_t size, std::string* contents)
{
	char buffer[65536];
	while (size > 0) {
		size_t count = fread(buffer, 1, std::min(size, sizeof(buffer)), file);
		if (count == 0)
			break;
		contents->append(buffer, count);
		size -= count;
	}
	return !ferror(file);
}

int
fail_reading(const char* path)
{
	fprintf(stderr, "varnook-msg: cannot read %s: %s\n", path, strerror(errno));
	return 1;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 2 || strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
		fprintf(stderr, "usage: varnook-msg <file>\n"
						"Prints the flattened message in <file> field by field.\n");
		return argc == 2 ? 0 : 2;
	}
	const char* path = argv[1];
	FILE* file = fopen(path, "rb");
	if (file == nullptr)
		return fail_reading(path);
	// The header says how long the message is, and no message is longer
	// than the format allows, so reading stops there whatever the file is
	// (a device such as /dev/zero never ends).
	std::string contents;
	size_t total = 0;
	status_t status = B_BAD_DATA;
	if (!read_some(file, vn_MessageCodec::kHeaderSize, &contents)) {
		int error = errno;
		fclose(file);
		errno = error;
		return fail_reading(path);
	}
	if (contents.size() == vn_MessageCodec::kHeaderSize)
		status = vn_MessageCodec::CheckHeader(contents.data(), &total);
	if (status == B_OK && !read_some(file, total - contents.size(), &contents)) {
		int error = errno;
		fclose(file);
		errno = error;
		return fail_reading(path);
	}
	// What follows the message is counted where the file has a size.
	struct stat st;
	off_t after = 0;
	bool more = false;
	if (status == B_OK) {
		if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode))
			after = st.st_size > off_t(contents.size()) ? st.st_size - off_t(contents.size()) : 0;
		else
			more = fgetc(file) != EOF;
	}
	fclose(file);

	BMessage message;
	if (status == B_OK)
		status = message.Unflatten(contents.data(), ssize_t(contents.size()));
	if (status != B_OK) {
		fprintf(stderr, "varnook-msg: %s is not a flattened message (%s)\n", path,
			strerror_be(status));
		return 1;
	}
	message.PrintToStream();
	if (after > 0)
		printf("(%lld bytes after the message were not read)\n", (long long)after);
	else if (more)
		printf("(the bytes after the message were not read)\n");
	return 0;
}
