// Opens any bytes as a file with resources and reads every block; an input
// whose first byte is odd also changes the store and reads it back, so the
// writing path meets damaged stores too.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <File.h>
#include <Resources.h>

namespace {

const std::string&
ScratchPath()
{
	static std::string path = [] {
		const char* tmp = getenv("TMPDIR");
		std::string name = std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-fuzz-res-XXXXXX";
		std::vector<char> buffer(name.begin(), name.end());
		buffer.push_back('\0');
		int fd = mkstemp(buffer.data());
		if (fd >= 0)
			close(fd);
		return std::string(buffer.data());
	}();
	return path;
}

// Checks the ways of reaching a resource against one another: by index, by type and id, by type
// and name. A disagreement aborts, which the fuzzer reports as a crash.
void
ReadAll(BResources& resources)
{
	type_code type;
	int32 id;
	const char* name;
	size_t length;
	char piece[512];
	for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &length); i++) {
		size_t loaded = 0;
		const void* data = resources.LoadResource(type, id, &loaded);
		if (data == nullptr || loaded != length)
			abort();
		// Asks for 512 bytes even when the block is shorter; that must still succeed.
		if (resources.ReadResource(type, id, piece, 0, sizeof(piece)) != B_OK)
			abort();
		// Compares only what fits in piece: a block of 2000 bytes is checked over its first 512.
		if (length > 0 && memcmp(piece, data, std::min(length, sizeof(piece))) != 0)
			abort();
		// Blocks with an empty name are exempt from the lookup by name.
		if (!resources.HasResource(type, name) && name[0] != '\0')
			abort();
	}
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string& path = ScratchPath();
	// O_TRUNC drops the previous input; without O_CREAT the file must already exist from
	// mkstemp().
	int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
	if (fd < 0)
		return 0;
	bool written = write(fd, data, size) == ssize_t(size);
	close(fd);
	if (!written)
		return 0;
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources(&file);
	if (resources.InitCheck() != B_OK)
		return 0;
	ReadAll(resources);
	if (size > 0 && (data[0] & 1) != 0) {
		int32 count = resources.CountResources();
		// A 300-byte input adds 100 bytes, then writes 300 at offset 200, past the end of the
		// first piece.
		if (resources.AddResource('FUZZ', int32(size), data, std::min<size_t>(size, 100), "fuzz")
				!= B_OK
			|| resources.WriteResource('FUZZ', int32(size), data, 200, size) != B_OK
			|| resources.Sync() != B_OK)
			abort();
		// Reopening by path tests what Sync() stored, not what the first object holds in memory.
		BFile again(path.c_str(), B_READ_ONLY);
		BResources reread(&again);
		if (reread.InitCheck() != B_OK || reread.CountResources() != count + 1)
			abort();
		ReadAll(reread);
	}
	return 0;
}
