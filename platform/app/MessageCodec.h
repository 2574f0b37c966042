#pragma once

// The flattened form of a message (documented in Message.h) and the byte
// forms of the item types that need one (entry_ref, messenger). Writing goes
// into a buffer sized up front; reading checks every length against what
// remains before it trusts or allocates anything.

#include <string>

#include <SupportDefs.h>

class BMessage;
class BMessenger;
struct entry_ref;

class vn_MessageCodec {
public:
	static constexpr size_t kHeaderSize = 20;
	static constexpr size_t kMessengerSize = 12;
	static constexpr uint16 kVersion = 1;

	/// Item size of the types that always have one size (0: any size).
	static size_t KnownItemSize(type_code type);
	/// Byte width of the little-endian units an item of the type is made of (1: bytes).
	static size_t SwapUnit(type_code type);

	static void EncodeMessenger(const BMessenger& messenger, char* bytes);
	static BMessenger DecodeMessenger(const char* bytes);
	static void EncodeRef(const entry_ref& ref, std::string* bytes);
	static status_t DecodeRef(const char* bytes, size_t size, entry_ref* ref);

	/// Flattened size, or an error when the message nests deeper than allowed.
	static ssize_t Size(const BMessage& message, int32 depth = 0);
	/// Writes exactly Size() bytes at out.
	static char* Write(const BMessage& message, char* out);
	/// Reads one message from the first size bytes; *used gets its length.
	static status_t Read(BMessage* message, const char* bytes, size_t size, int32 depth,
		size_t* used);
	/// Checks a header; *total gets header + body size.
	static status_t CheckHeader(const char* bytes, size_t* total);
};
