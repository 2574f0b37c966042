/*
 * Reads typed values out of resources through two helpers, one for kinds of a fixed size and one
 * for text. Each helper gets a heap copy from FindResource, takes what it needs and frees the
 * copy, so callers own nothing afterwards. The fixed-size lookups write their output only on
 * success, while the string lookups empty a usable output before they search.
 */
#include "LibResourceUtils.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <TypeConstants.h>

namespace {

const size_t kColorSize = 4;
const size_t kRectSize = 16;
const size_t kByteSize = 1;
const size_t kLongSize = 4;
const size_t kBoolSize = 1;

// Copies the resource into data when it has exactly size bytes.
bool
find_fixed(BResources& resources, type_code type, int32 id, void* data, size_t size)
{
	size_t length = 0;
	void* copy = resources.FindResource(type, id, &length);
	if (copy == NULL)
		return false;
	// The exact size test keeps memcpy within both buffers: a 3-byte resource asked for as a
	// 4-byte colour is freed and reported as not found, with data untouched.
	bool found = length == size;
	if (found)
		memcpy(data, copy, size);
	free(copy);
	return found;
}

bool
find_string(BResources& resources, int32 id, std::string& text)
{
	size_t length = 0;
	void* copy = resources.FindResource(B_STRING_TYPE, id, &length);
	if (copy == NULL)
		return false;
	// The text ends at its first NUL or at the end of the resource.
	const char* characters = static_cast<const char*>(copy);
	// strnlen stops at length, so a resource stored without a closing NUL is not read past its
	// end.
	text.assign(characters, strnlen(characters, length));
	free(copy);
	return true;
}

} // namespace

bool
LibFindRGBResource(BResources& resources, const int32& id, rgb_color& color)
{
	uint8 bytes[kColorSize];
	if (!find_fixed(resources, B_RGB_COLOR_TYPE, id, bytes, kColorSize))
		return false;
	color.set_to(bytes[0], bytes[1], bytes[2], bytes[3]);
	return true;
}

bool
LibFindRectResource(BResources& resources, const int32& id, BRect& rect)
{
	float edges[4];
	// edges is filled by a raw copy, so four floats must take exactly the 16 bytes asked for.
	static_assert(sizeof(edges) == kRectSize);
	if (!find_fixed(resources, B_RECT_TYPE, id, edges, kRectSize))
		return false;
	rect.left = edges[0];
	rect.top = edges[1];
	rect.right = edges[2];
	rect.bottom = edges[3];
	return true;
}

bool
LibFindStringResource(BResources& resources, const int32& id, char* text)
{
	return LibFindStringResource(resources, id, text, B_PATH_NAME_LENGTH);
}

bool
LibFindStringResource(BResources& resources, const int32& id, char* text, const size_t& size)
{
	if (text == NULL || size == 0)
		return false;
	text[0] = '\0';
	std::string found;
	if (!find_string(resources, id, found))
		return false;
	// Leaves one byte for the NUL: with size 8, ten characters are cut to 7 and text[7] ends them.
	size_t length = found.size() < size ? found.size() : size - 1;
	memcpy(text, found.data(), length);
	text[length] = '\0';
	return true;
}

bool
LibFindStringResource(BResources& resources, const int32& id, LibString& text)
{
	text = "";
	std::string found;
	if (!find_string(resources, id, found))
		return false;
	text = found.c_str();
	return true;
}

bool
LibFindShortResource(BResources& resources, const int32& id, signed char& value)
{
	return find_fixed(resources, B_INT8_TYPE, id, &value, kByteSize);
}

bool
LibFindLongResource(BResources& resources, const int32& id, int32& value)
{
	return find_fixed(resources, B_INT32_TYPE, id, &value, kLongSize);
}

bool
LibFindBoolResource(BResources& resources, const int32& id, bool& value)
{
	uint8 byte;
	if (!find_fixed(resources, B_BOOL_TYPE, id, &byte, kBoolSize))
		return false;
	// Any non-zero byte counts as true.
	value = byte != 0;
	return true;
}
