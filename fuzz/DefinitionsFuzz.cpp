// The resource definition file reader (varnook-res apply) with any text.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Definitions.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The initializer runs once per process, so later inputs overwrite the same temporary file.
	static std::string path = [] {
		const char* tmp = getenv("TMPDIR");
		std::string name = std::string(tmp != nullptr ? tmp : "/tmp") + "/vn-fuzz-def-XXXXXX";
		// mkstemp() replaces the X's in place, so it needs a writable, NUL-terminated copy of the
		// name.
		std::vector<char> buffer(name.begin(), name.end());
		buffer.push_back('\0');
		int fd = mkstemp(buffer.data());
		if (fd >= 0)
			close(fd);
		return std::string(buffer.data());
	}();
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return 0;
	// An empty input passes too: fwrite() returns 0, which equals size, and an empty file is read.
	bool written = fwrite(data, 1, size, file) == size;
	fclose(file);
	if (!written)
		return 0;
	Definitions definitions;
	std::string error;
	// The result is ignored, as rejecting the text is a valid outcome.
	definitions.Read(path.c_str(), &error);
	// The command line's own readers.
	std::string text(reinterpret_cast<const char*>(data), size);
	type_code type;
	int32 id;
	version_info version = {};
	ParseTypeCode(text.c_str(), &type, &error);
	ParseId(text.c_str(), &id, &error);
	ParseVersionNumber(text.c_str(), &version, &error);
	return 0;
}
