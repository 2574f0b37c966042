/*
 * Turns messages into their flattened bytes and back, for buffers, byte strings and streams.
 * Writing makes two passes over the field tree: Size checks depth and length, then Write fills a
 * buffer of that length with no checks of its own, so Size has to succeed first and the message
 * must not change in between. Reading goes through CheckHeader, which gives the message's length,
 * and Read, which tests lengths against the bytes that remain and recurses for nested messages.
 * Unflatten reads into a temporary message and takes over its fields only on success.
 */
#include "MessageCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include <DataIO.h>
#include <Entry.h>

#include "Message.h"
#include "Messenger.h"

namespace {

constexpr char kMagic[4] = { 'V', 'N', 'M', 'g' };
constexpr uint8 kFixedSizeFlag = 0x01;
// Type code 4, name length 2, flags 1, reserved 1 and item count 4. The item size of fixed-size
// fields is not included and is counted separately.
constexpr size_t kFieldHeaderSize = 12;
// Bytes read from a stream at a time: memory grows with the bytes that
// actually arrive, not with a length the stream claims.
constexpr size_t kStreamChunk = 64 * 1024;
// At most this many fields or nested messages are reserved for ahead of
// reading them. A count is only checked against the bytes that remain, and
// a field takes far more memory than its smallest flattened form; reserving
// for every claimed item at every nesting level would let a small input ask
// for hundreds of times its size. Past this the vectors grow with what is read.
constexpr uint32 kMaxReserved = 64;

// The put and get helpers work byte by byte with shifts, so they give the same result on any host
// and need no alignment of p. The caller guarantees the room.
inline void
put16(char* p, uint16 v)
{
	p[0] = char(v);
	p[1] = char(v >> 8);
}

inline void
put32(char* p, uint32 v)
{
	p[0] = char(v);
	p[1] = char(v >> 8);
	p[2] = char(v >> 16);
	p[3] = char(v >> 24);
}

inline void
put64(char* p, uint64 v)
{
	put32(p, uint32(v));
	put32(p + 4, uint32(v >> 32));
}

inline uint16
get16(const char* p)
{
	// Plain char may be signed, so a byte such as 0x80 would be sign-extended and spoil the higher
	// bits; reading through uint8 prevents that.
	auto b = reinterpret_cast<const uint8*>(p);
	return uint16(b[0] | (b[1] << 8));
}

inline uint32
get32(const char* p)
{
	auto b = reinterpret_cast<const uint8*>(p);
	return uint32(b[0]) | (uint32(b[1]) << 8) | (uint32(b[2]) << 16) | (uint32(b[3]) << 24);
}

inline uint64
get64(const char* p)
{
	return uint64(get32(p)) | (uint64(get32(p + 4)) << 32);
}

/// Copies items made of little-endian units of the given width between host
/// and flattened order (the same operation both ways).
void
copy_units(char* to, const char* from, size_t size, size_t unit)
{
	if (size == 0)
		return;
	if constexpr (std::endian::native == std::endian::little) {
		(void)unit;
		memcpy(to, from, size);
	} else {
		if (unit <= 1) {
			memcpy(to, from, size);
			return;
		}
		// Reverses the bytes within each unit and keeps the units in order: with unit 4, 01 02 03
		// 04 becomes 04 03 02 01. A point is thus swapped as two floats, not as one 8-byte value.
		// The two ranges must not overlap.
		for (size_t i = 0; i + unit <= size; i += unit) {
			for (size_t b = 0; b < unit; b++)
				to[i + b] = from[i + unit - 1 - b];
		}
	}
}

/// Bounds-checked reading over a byte range.
class Reader {
public:
	// The bytes are borrowed and must outlive the reader. Only Has checks bounds: Skip, U8, U16
	// and U32 advance blindly, so a caller tests Has first. This keeps fPos at or below fSize,
	// without which Remaining would wrap around to a huge number.
	Reader(const char* bytes, size_t size)
		:
		fBytes(bytes),
		fSize(size),
		fPos(0)
	{
	}

	size_t Remaining() const { return fSize - fPos; }
	size_t Position() const { return fPos; }
	const char* Here() const { return fBytes + fPos; }
	// Compares with what is left instead of adding n to the position, so a huge n cannot overflow
	// the test.
	bool Has(size_t n) const { return n <= Remaining(); }
	void Skip(size_t n) { fPos += n; }
	uint8 U8() { return uint8(fBytes[fPos++]); }
	uint16 U16()
	{
		uint16 v = get16(Here());
		fPos += 2;
		return v;
	}
	uint32 U32()
	{
		uint32 v = get32(Here());
		fPos += 4;
		return v;
	}

private:
	const char* fBytes;
	size_t fSize;
	size_t fPos;
};

} // namespace

// #pragma mark - Item forms

size_t
vn_MessageCodec::KnownItemSize(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINTER_TYPE:
		case B_OFF_T_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_TIME_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_MESSENGER_TYPE:
			return kMessengerSize;
		case B_RECT_TYPE:
			return 16;
		default:
			return 0;
	}
}

// The width at which a type's bytes are reversed on a big-endian host, which can be smaller than
// its item: a rectangle has 16-byte items but swaps in units of 4. Colors fall to the default, so
// their four bytes keep their order.
size_t
vn_MessageCodec::SwapUnit(type_code type)
{
	switch (type) {
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_POINT_TYPE:
		case B_RECT_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINTER_TYPE:
		case B_OFF_T_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_TIME_TYPE:
			return 8;
		default:
			// Messenger and ref items are kept in their little-endian form already.
			return 1;
	}
}

// Writes 12 bytes, three 4-byte numbers, which DecodeMessenger reads back in the same order.
void
vn_MessageCodec::EncodeMessenger(const BMessenger& messenger, char* bytes)
{
	put32(bytes, uint32(messenger.vn_LooperToken()));
	put32(bytes + 4, uint32(messenger.vn_HandlerToken()));
	put32(bytes + 8, uint32(messenger.Team()));
}

BMessenger
vn_MessageCodec::DecodeMessenger(const char* bytes)
{
	return BMessenger::vn_FromTokens(int32(get32(bytes)), int32(get32(bytes + 4)),
		team_id(get32(bytes + 8)));
}

void
vn_MessageCodec::EncodeRef(const entry_ref& ref, std::string* bytes)
{
	// A null name or path is stored with length 0, the same as an empty one, so the difference is
	// lost in the flattened form.
	const char* name = ref.name ? ref.name : "";
	const char* path = ref.directory_path() ? ref.directory_path() : "";
	size_t nameLength = strlen(name);
	size_t pathLength = strlen(path);
	// The fixed part is 8 + 8 + 4 + 4 = 24 bytes. With a 5-byte name and a 5-byte path the item
	// takes 34 bytes: the path length sits at offset 25 and the path at 29.
	bytes->resize(24 + nameLength + pathLength);
	char* p = bytes->data();
	put64(p, uint64(int64(ref.device)));
	put64(p + 8, uint64(int64(ref.directory)));
	put32(p + 16, uint32(nameLength));
	memcpy(p + 20, name, nameLength);
	put32(p + 20 + nameLength, uint32(pathLength));
	memcpy(p + 24 + nameLength, path, pathLength);
}

status_t
vn_MessageCodec::DecodeRef(const char* bytes, size_t size, entry_ref* ref)
{
	Reader in(bytes, size);
	// Covers device, directory and name length, which are then read without further tests.
	if (!in.Has(20))
		return B_BAD_DATA;
	int64 device = int64(get64(in.Here()));
	int64 directory = int64(get64(in.Here() + 8));
	in.Skip(16);
	uint32 nameLength = in.U32();
	if (!in.Has(nameLength))
		return B_BAD_DATA;
	std::string name(in.Here(), nameLength);
	in.Skip(nameLength);
	if (!in.Has(4))
		return B_BAD_DATA;
	uint32 pathLength = in.U32();
	// The path must end exactly where the item does, so both a short item and surplus bytes are
	// rejected.
	if (in.Remaining() != pathLength)
		return B_BAD_DATA;
	std::string path(in.Here(), pathLength);
	// Both strings are passed on as C strings below, where an embedded NUL would silently cut them
	// short.
	if (name.find('\0') != std::string::npos || path.find('\0') != std::string::npos)
		return B_BAD_DATA;
	entry_ref found(dev_t(device), ino_t(directory), name.empty() ? nullptr : name.c_str());
	if (!path.empty() && found.set_directory_path(path.c_str()) != B_OK)
		return B_NO_MEMORY;
	*ref = found;
	return B_OK;
}

// #pragma mark - Writing

ssize_t
vn_MessageCodec::Size(const BMessage& message, int32 depth)
{
	if (depth > BMessage::kMaxNesting)
		return B_BAD_VALUE;
	size_t size = kHeaderSize;
	for (const BMessage::Field* entry : message.fFields) {
		const BMessage::Field& field = *entry;
		size += kFieldHeaderSize + field.name.size();
		if (field.type == B_MESSAGE_TYPE) {
			size_t messages = field.messages.size();
			for (size_t i = 0; i < messages; i++) {
				// Nested messages are measured and written from the message objects, not from
				// field.data, which Read leaves empty for message fields.
				ssize_t nestedSize = Size(*field.messages[i], depth + 1);
				if (nestedSize < 0)
					return nestedSize;
				size += 4 + size_t(nestedSize);
			}
		} else if (field.itemSize != 0) {
			size += 4 + field.data.size();
		} else {
			size += 4 * size_t(field.count) + field.data.size();
		}
	}
	// Keeps the body within what CheckHeader accepts, and so within the 32-bit size in the header.
	// Nested messages pass the same test in their own call.
	if (size - kHeaderSize > BMessage::kMaxFlattenedSize)
		return B_NO_MEMORY;
	return ssize_t(size);
}

// Returns the position just past the message, which is how the recursive call learns where a
// nested message ended. The buffer must have room for the length given by Size.
char*
vn_MessageCodec::Write(const BMessage& message, char* out)
{
	char* start = out;
	memcpy(out, kMagic, 4);
	put16(out + 4, kVersion);
	put16(out + 6, 0);
	put32(out + 8, message.what);
	put32(out + 12, uint32(message.fFields.size()));
	out += kHeaderSize;
	for (const BMessage::Field* entry : message.fFields) {
		const BMessage::Field& field = *entry;
		bool fixed = field.itemSize != 0;
		put32(out, field.type);
		put16(out + 4, uint16(field.name.size()));
		out[6] = char(fixed ? kFixedSizeFlag : 0);
		out[7] = 0;
		put32(out + 8, uint32(field.count));
		out += kFieldHeaderSize;
		if (fixed) {
			put32(out, field.itemSize);
			out += 4;
		}
		memcpy(out, field.name.data(), field.name.size());
		out += field.name.size();
		if (field.type == B_MESSAGE_TYPE) {
			size_t messages = field.messages.size();
			for (size_t i = 0; i < messages; i++) {
				// The nested length is known only after writing, so 4 bytes are left free in front
				// of the item and filled in afterwards.
				char* item = out + 4;
				out = Write(*field.messages[i], item);
				put32(item - 4, uint32(out - item));
			}
		} else if (fixed) {
			copy_units(out, field.data.data(), field.data.size(), SwapUnit(field.type));
			out += field.data.size();
		} else {
			// Lengths are the differences between successive ends: ends 3 and 8 give items of 3
			// and 5 bytes, stored in 4 + 3 + 4 + 5 = 16 bytes.
			uint32 begin = 0;
			for (int32 i = 0; i < field.count; i++) {
				uint32 end = field.End(i);
				put32(out, end - begin);
				if (end > begin)
					memcpy(out + 4, field.data.data() + begin, end - begin);
				out += 4 + (end - begin);
				begin = end;
			}
		}
	}
	// The body size at offset 16 is filled in last, once everything after the header has been
	// written.
	put32(start + 16, uint32(out - start - kHeaderSize));
	return out;
}

// #pragma mark - Reading

status_t
vn_MessageCodec::CheckHeader(const char* bytes, size_t* total)
{
	if (memcmp(bytes, kMagic, 4) != 0)
		return B_BAD_DATA;
	if (get16(bytes + 4) != kVersion || get16(bytes + 6) != 0)
		return B_BAD_DATA;
	uint32 body = get32(bytes + 16);
	if (body > BMessage::kMaxFlattenedSize)
		return B_BAD_DATA;
	*total = kHeaderSize + body;
	return B_OK;
}

// Fills the message from the start of the bytes and reports in used how many it took, which may be
// fewer than size. On failure the message can be left partly filled, so it should be one the
// caller can discard.
status_t
vn_MessageCodec::Read(BMessage* message, const char* bytes, size_t size, int32 depth,
	size_t* used)
{
	if (depth > BMessage::kMaxNesting)
		return B_BAD_DATA;
	if (size < kHeaderSize)
		return B_BAD_DATA;
	size_t total;
	status_t status = CheckHeader(bytes, &total);
	if (status != B_OK)
		return status;
	if (total > size)
		return B_BAD_DATA;
	uint32 what = get32(bytes + 8);
	uint32 fieldCount = get32(bytes + 12);
	// Limits reading to this message's own body, so a field cannot run into bytes that follow it.
	Reader in(bytes + kHeaderSize, total - kHeaderSize);
	// Every field takes at least a header, one name byte and one item size.
	if (fieldCount > in.Remaining() / (kFieldHeaderSize + 1))
		return B_BAD_DATA;

	message->what = what;
	message->_ClearFields();
	message->_ReserveFields(std::min(fieldCount, kMaxReserved));
	// Holds views into the input bytes, which stay in place during the call; it is filled only
	// when there are more than 32 fields.
	std::unordered_set<std::string_view> names;
	for (uint32 f = 0; f < fieldCount; f++) {
		if (!in.Has(kFieldHeaderSize))
			return B_BAD_DATA;
		type_code type = in.U32();
		uint16 nameLength = in.U16();
		uint8 flags = in.U8();
		uint8 reserved = in.U8();
		uint32 count = in.U32();
		bool fixed = (flags & kFixedSizeFlag) != 0;
		if (nameLength == 0 || nameLength > 255 || (flags & ~kFixedSizeFlag) != 0 || reserved != 0
			|| count == 0 || count > uint32(INT32_MAX))
			return B_BAD_DATA;
		uint32 itemSize = 0;
		if (fixed) {
			if (!in.Has(4))
				return B_BAD_DATA;
			itemSize = in.U32();
			if (itemSize == 0)
				return B_BAD_DATA;
		}
		if (!in.Has(nameLength))
			return B_BAD_DATA;
		std::string_view name(in.Here(), nameLength);
		in.Skip(nameLength);
		if (name.find('\0') != std::string_view::npos)
			return B_BAD_DATA;
		// Names are unique: a short list is searched, a long one hashed.
		if (fieldCount <= 32) {
			for (const BMessage::Field* other : message->fFields) {
				if (std::string_view(other->name) == name)
					return B_BAD_DATA;
			}
		} else if (!names.insert(name).second) {
			return B_BAD_DATA;
		}

		size_t known = KnownItemSize(type);
		// Types with a known size must be fixed-size with exactly that size, so an int32 field
		// with 8-byte items fails. Messages, strings and refs must be variable-size.
		if ((known != 0 && (!fixed || itemSize != known))
			|| (fixed && (type == B_MESSAGE_TYPE || type == B_STRING_TYPE || type == B_REF_TYPE)))
			return B_BAD_DATA;

		BMessage::Field& field = *message->_NewField();
		field.name.assign(name.data(), name.size());
		field.type = type;
		field.itemSize = itemSize;
		field.count = int32(count);

		if (fixed) {
			// Multiplied in 64 bits: 0x10000 items of 0x10000 bytes would come out as 0 in 32 bits
			// and pass the test.
			uint64 bytesNeeded = uint64(count) * itemSize;
			if (bytesNeeded > in.Remaining())
				return B_BAD_DATA;
			field.data.resize(size_t(bytesNeeded));
			copy_units(field.data.data(), in.Here(), size_t(bytesNeeded), SwapUnit(type));
			in.Skip(size_t(bytesNeeded));
			continue;
		}

		// Each variable-size item takes at least its 4-byte size.
		if (count > in.Remaining() / 4)
			return B_BAD_DATA;
		if (type == B_MESSAGE_TYPE) {
			field.messages.reserve(std::min(count, kMaxReserved));
			for (uint32 i = 0; i < count; i++) {
				if (!in.Has(4))
					return B_BAD_DATA;
				uint32 itemLength = in.U32();
				if (!in.Has(itemLength))
					return B_BAD_DATA;
				BMessage* nested = new BMessage();
				// Handed to the field before it is read, so an early return leaves it owned by the
				// field and does not leak it.
				field.messages.push_back(nested);
				size_t nestedUsed;
				status = Read(nested, in.Here(), itemLength, depth + 1, &nestedUsed);
				if (status != B_OK)
					return status;
				// A nested message must fill its item exactly, unlike the outermost one, which may
				// be followed by other bytes.
				if (nestedUsed != itemLength)
					return B_BAD_DATA;
				in.Skip(itemLength);
			}
			continue;
		}

		// Walk the items once to check them and learn the total, then copy.
		Reader scan = in;
		size_t dataSize = 0;
		for (uint32 i = 0; i < count; i++) {
			if (!scan.Has(4))
				return B_BAD_DATA;
			uint32 itemLength = scan.U32();
			if (!scan.Has(itemLength))
				return B_BAD_DATA;
			// A string item includes its NUL, so even an empty string has length 1.
			if (type == B_STRING_TYPE && (itemLength == 0 || scan.Here()[itemLength - 1] != '\0'))
				return B_BAD_DATA;
			scan.Skip(itemLength);
			dataSize += itemLength;
		}
		field.data.resize(dataSize);
		// A single item needs no offsets, because End then uses the size of the data.
		if (count > 1)
			field.ends.resize(count);
		size_t offset = 0;
		for (uint32 i = 0; i < count; i++) {
			uint32 itemLength = in.U32();
			if (itemLength > 0)
				memcpy(field.data.data() + offset, in.Here(), itemLength);
			in.Skip(itemLength);
			offset += itemLength;
			if (count > 1)
				field.ends[i] = uint32(offset);
		}
	}
	// The fields must use up the whole body; leftover bytes mean the field count and body size
	// disagree.
	if (in.Remaining() != 0)
		return B_BAD_DATA;
	*used = total;
	return B_OK;
}

// #pragma mark - BMessage

ssize_t
BMessage::FlattenedSize() const
{
	return vn_MessageCodec::Size(*this);
}

status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	if (needed < 0)
		return status_t(needed);
	if (needed > size)
		return B_BUFFER_OVERFLOW;
	vn_MessageCodec::Write(*this, buffer);
	return B_OK;
}

status_t
BMessage::Flatten(std::string* out) const
{
	if (out == nullptr)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	if (needed < 0)
		return status_t(needed);
	// Existing contents stay in front, and an error from FlattenedSize returns before the string
	// is touched.
	size_t start = out->size();
	out->resize(start + size_t(needed));
	vn_MessageCodec::Write(*this, out->data() + start);
	return B_OK;
}

status_t
BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	// Flattened in memory first, so a message that cannot be flattened writes nothing to the
	// stream.
	std::string bytes;
	status_t status = Flatten(&bytes);
	if (status != B_OK)
		return status;
	status = stream->WriteExactly(bytes.data(), bytes.size());
	if (status != B_OK)
		return status;
	if (size)
		*size = ssize_t(bytes.size());
	return B_OK;
}

status_t
BMessage::Unflatten(const char* buffer)
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	size_t total;
	status_t status = vn_MessageCodec::CheckHeader(buffer, &total);
	if (status != B_OK)
		return status;
	return Unflatten(buffer, ssize_t(total));
}

status_t
BMessage::Unflatten(const char* buffer, ssize_t size)
{
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	BMessage read;
	size_t used;
	status_t status = vn_MessageCodec::Read(&read, buffer, size_t(size), 0, &used);
	if (status != B_OK)
		return status;
	// The command code is not one of the fields, so it is carried over separately.
	what = read.what;
	_TakeFields(read);
	return B_OK;
}

status_t
BMessage::Unflatten(BDataIO* stream)
{
	if (stream == nullptr)
		return B_BAD_VALUE;
	// The header is read alone to learn the total, which lets the loop below stop exactly at the
	// end of the message.
	std::string bytes(vn_MessageCodec::kHeaderSize, '\0');
	status_t status = stream->ReadExactly(bytes.data(), bytes.size());
	if (status != B_OK)
		return status == B_IO_ERROR ? status : B_BAD_DATA;
	size_t total;
	status = vn_MessageCodec::CheckHeader(bytes.data(), &total);
	if (status != B_OK)
		return status;
	while (bytes.size() < total) {
		size_t have = bytes.size();
		// A body of 150000 bytes arrives in chunks of 65536, 65536 and 18928.
		size_t chunk = std::min(total - have, kStreamChunk);
		bytes.resize(have + chunk);
		status = stream->ReadExactly(bytes.data() + have, chunk);
		if (status != B_OK)
			return status == B_IO_ERROR ? status : B_BAD_DATA;
	}
	return Unflatten(bytes.data(), ssize_t(bytes.size()));
}
