#pragma once

// A node with small typed values kept in its attributes: flattened messages
// ('RAWT'), booleans ('BOOL', one byte), 32-bit integers ('LONG', four
// bytes, little-endian) and strings ('CSTR', without terminator). Every
// writer first removes an attribute of that name, then writes the value at
// offset 0, so a shorter value never keeps the tail of an older one.

#include <Entry.h>
#include <Node.h>
#include <SupportDefs.h>

#include "LibString.h"

class BMessage;

class LibNode : public BNode {
public:
	LibNode();
	LibNode(const char* path);
	LibNode(const entry_ref* ref);
	LibNode(const BEntry* entry);
	virtual ~LibNode();

	/// Stores the flattened message; true when all of it was written.
	bool WriteMessageAttr(const char* name, const BMessage& message);
	/// Unflattens the whole attribute into message; false when it is missing
	/// or does not hold a message.
	bool ReadMessageAttr(const char* name, BMessage& message);

	bool WriteBoolAttr(const char* name, const bool& value);
	/// True when exactly one byte was read; value unchanged otherwise.
	bool ReadBoolAttr(const char* name, bool& value);

	bool WriteInt32Attr(const char* name, const int32& value);
	/// True when four bytes were read; value unchanged otherwise.
	bool ReadInt32Attr(const char* name, int32& value);

	bool WriteStringAttr(const char* name, const char* text);
	/// Reads the whole attribute into text; the number of bytes read, or a
	/// negative error (text unchanged) when there is no such attribute.
	ssize_t ReadStringAttr(const char* name, LibString& text);

	/// Stores a zip archive (level 9) of the file at path in the attribute
	/// name, type 'RAWT'; false when path is missing or cannot be archived.
	bool CompressFile(const char* name, const char* path);
	/// Writes the attribute name to a file at path, unpacked when unzip is
	/// true (the archive must hold a file of exactly that name), the raw
	/// archive otherwise. True and nothing done when there is no such attribute.
	bool UncompressFile(const char* path, const char* name, bool unzip);

private:
	bool _Write(const char* name, type_code type, const void* data, size_t size);
};
