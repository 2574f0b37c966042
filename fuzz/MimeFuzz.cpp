// Content sniffing with any bytes; the name (up to the first NUL, at most
// 64 bytes) is taken from the input too.

#include <cstdint>
#include <cstring>
#include <string>

#include <MimeSniffer.h>
#include <MimeType.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* bytes = reinterpret_cast<const char*>(data);
	size_t nameLength = strnlen(bytes, std::min<size_t>(size, 64));
	std::string name(bytes, nameLength);
	size_t skip = std::min(size, nameLength + 1);
	std::string type = vn_storage::SniffContent(name, data + skip, size - skip);
	if (!BMimeType::IsValid(type.c_str()))
		__builtin_trap();
	return 0;
}
