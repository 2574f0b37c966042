// The free-form date reader with any text, at a fixed moment.

#include <cstdint>
#include <ctime>
#include <string>

#include <LibDateParser.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	const time_t now = 1700000000;
	tm parts;
	LibDateParser::Parse(text.c_str(), now, parts);
	time_t stamp;
	LibDateParser::Parse(text.c_str(), now, stamp);
	return 0;
}
