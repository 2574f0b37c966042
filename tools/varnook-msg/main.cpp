// varnook-msg: prints a flattened message file (a project document, an
// extracted configuration resource) field by field, nested messages indented.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <DataIO.h>
#include <Message.h>

namespace {

/// Reads a whole file into memory; false with errno set when it cannot.
bool
read_file(const char* path, std::string* contents)
{
	FILE* file = fopen(path, "rb");
	if (file == nullptr)
		return false;
	char buffer[65536];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
		contents->append(buffer, count);
	bool ok = !ferror(file);
	int error = errno;
	fclose(file);
	errno = error;
	return ok;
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
	std::string contents;
	if (!read_file(argv[1], &contents)) {
		fprintf(stderr, "varnook-msg: cannot read %s: %s\n", argv[1], strerror(errno));
		return 1;
	}
	BMessage message;
	status_t status = message.Unflatten(contents.data(), ssize_t(contents.size()));
	if (status != B_OK) {
		fprintf(stderr, "varnook-msg: %s is not a flattened message (%s)\n", argv[1],
			strerror_be(status));
		return 1;
	}
	message.PrintToStream();
	ssize_t size = message.FlattenedSize();
	if (size >= 0 && size_t(size) < contents.size()) {
		printf("(%zu bytes after the message were not read)\n", contents.size() - size_t(size));
	}
	return 0;
}
