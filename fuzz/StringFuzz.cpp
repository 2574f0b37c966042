// The string class's number readers with any text, and the wildcard
// matcher with a pattern and a text split from the input at its first NUL.

#include <cstdint>
#include <string>

#include <LibString.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string input(reinterpret_cast<const char*>(data), size);
	size_t split = input.find('\0');
	std::string pattern = input.substr(0, split);
	std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

	LibString number(pattern.c_str());
	int8 i8;
	uint8 u8;
	int16 i16;
	uint16 u16;
	int32 i32;
	uint32 u32;
	float f32;
	double f64;
	number.GetInt8(i8);
	number.GetUint8(u8);
	number.GetInt16(i16);
	number.GetUint16(u16);
	number.GetInt32(i32);
	number.GetUint32(u32);
	number.GetFloat32(f32);
	number.GetFloat64(f64);
	number.GetHex();
	number.IsNumeric();

	LibString::CompareWildCard(text.c_str(), pattern.c_str());
	LibString(text.c_str()).IsWildCard(pattern.c_str());
	return 0;
}
