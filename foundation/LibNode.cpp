/*
 * Stores typed values as attributes of a node by turning each one into bytes first. The writers
 * convert a message, boolean, integer or string and hand the bytes to _Write, which replaces the
 * attribute and demands a complete write. The readers check the stored size or the number of bytes
 * read before they decode, and report failure through their return value.
 */
#include "LibNode.h"

#include <cstring>
#include <new>

#include <Message.h>
#include <TypeConstants.h>

namespace {

const size_t kBoolSize = 1;
const size_t kInt32Size = 4;

} // namespace

LibNode::LibNode()
{
}

LibNode::LibNode(const char* path)
	:
	BNode(path)
{
}

LibNode::LibNode(const entry_ref* ref)
	:
	BNode(ref)
{
}

LibNode::LibNode(const BEntry* entry)
	:
	BNode(entry)
{
}

LibNode::~LibNode()
{
}

bool
LibNode::WriteMessageAttr(const char* name, const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	if (size <= 0)
		return false;
	char* buffer = new (std::nothrow) char[size];
	if (buffer == NULL)
		return false;
	// A failed Flatten skips _Write, which would already have removed the old attribute. The
	// result is kept in a variable so that the buffer is freed on both outcomes.
	bool written = message.Flatten(buffer, size) == B_OK && _Write(name, B_RAW_TYPE, buffer, size);
	delete[] buffer;
	return written;
}

bool
LibNode::ReadMessageAttr(const char* name, BMessage& message)
{
	attr_info info;
	// The size comes from disk, so it is bounded before it decides how much memory is allocated.
	if (name == NULL || GetAttrInfo(name, &info) != B_OK || info.size <= 0
		|| info.size > off_t(BMessage::kMaxFlattenedSize))
		return false;
	char* buffer = new (std::nothrow) char[info.size];
	if (buffer == NULL)
		return false;
	ssize_t length = ReadAttr(name, info.type, 0, buffer, info.size);
	bool read = length == ssize_t(info.size) && message.Unflatten(buffer, length) == B_OK;
	delete[] buffer;
	return read;
}

bool
LibNode::WriteBoolAttr(const char* name, const bool& value)
{
	uint8 byte = value ? 1 : 0;
	return _Write(name, B_BOOL_TYPE, &byte, kBoolSize);
}

bool
LibNode::ReadBoolAttr(const char* name, bool& value)
{
	if (name == NULL)
		return false;
	uint8 byte;
	if (ReadAttr(name, B_BOOL_TYPE, 0, &byte, kBoolSize) != ssize_t(kBoolSize))
		return false;
	value = byte != 0;
	return true;
}

bool
LibNode::WriteInt32Attr(const char* name, const int32& value)
{
	uint32 bits = uint32(value);
	// The bytes are taken by shifts, so the stored order does not depend on the processor: 258
	// (0x102) becomes 2, 1, 0, 0.
	uint8 bytes[kInt32Size] = {uint8(bits), uint8(bits >> 8), uint8(bits >> 16), uint8(bits >> 24)};
	return _Write(name, B_INT32_TYPE, bytes, kInt32Size);
}

bool
LibNode::ReadInt32Attr(const char* name, int32& value)
{
	if (name == NULL)
		return false;
	uint8 bytes[kInt32Size];
	if (ReadAttr(name, B_INT32_TYPE, 0, bytes, kInt32Size) != ssize_t(kInt32Size))
		return false;
	value = int32(uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16)
		| (uint32(bytes[3]) << 24));
	return true;
}

bool
LibNode::WriteStringAttr(const char* name, const char* text)
{
	if (text == NULL)
		return false;
	return _Write(name, B_STRING_TYPE, text, strlen(text));
}

ssize_t
LibNode::ReadStringAttr(const char* name, LibString& text)
{
	if (name == NULL)
		return B_BAD_VALUE;
	attr_info info;
	status_t status = GetAttrInfo(name, &info);
	if (status != B_OK)
		return status;
	// The size is narrowed to int32 for the LibString below, so anything that would not fit is
	// refused here.
	if (info.size < 0 || info.size >= off_t(INT32_MAX))
		return B_BAD_DATA;
	LibString value(int32(info.size));
	char* buffer = value;
	ssize_t length = 0;
	if (info.size > 0) {
		length = ReadAttr(name, info.type, 0, buffer, info.size);
		if (length < 0)
			return length;
	}
	// The stored value has no terminator, so one is set after the bytes actually read; an empty
	// attribute gives an empty string.
	buffer[length] = '\0';
	text = value;
	return length;
}

bool
LibNode::_Write(const char* name, type_code type, const void* data, size_t size)
{
	if (name == NULL || InitCheck() != B_OK)
		return false;
	// A missing attribute is not an error here; any other failure shows in WriteAttr.
	RemoveAttr(name);
	if (size == 0) {
		// An empty value is an attribute of size 0.
		return WriteAttr(name, type, 0, "", 0) == 0;
	}
	return WriteAttr(name, type, 0, data, size) == ssize_t(size);
}
