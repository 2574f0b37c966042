#pragma once

// BMessage: a command code (`what`) and named fields, each with a type code
// and an ordered list of values. Messages nest (B_MESSAGE_TYPE fields hold
// whole messages), travel between loopers, and flatten into the byte form that
// documents, preferences, attributes and resources store.
//
// A message is owned by one thread at a time; it has no lock of its own.
//
// Flattened form (version 1). Every integer is little-endian whatever the
// host; floats and doubles are their IEEE bit patterns in that order.
//
//   header, 20 bytes:
//     4  magic        'V' 'N' 'M' 'g'
//     2  version      1
//     2  flags        0 (reserved; a reader rejects other values)
//     4  what
//     4  field count
//     4  body size    bytes that follow the header and belong to this message
//   then each field:
//     4  type code
//     2  name length  1..255 bytes, no NUL stored
//     1  flags        bit 0: fixed-size items
//     1  reserved     0
//     4  item count   at least 1
//     4  item size    (fixed-size fields only)
//     n  name bytes
//     items: fixed-size fields store count * item size bytes back to back;
//            other fields store each item as a 4-byte size and its bytes.
//
// Item contents: strings keep their terminating NUL; int16/32/64, floats,
// doubles, BPoint (2 floats), BRect (4 floats: left, top, right, bottom) and
// pointers (8 bytes) are little-endian; bool and int8 one byte; a nested
// message is a complete flattened message; an entry_ref is 8 bytes device,
// 8 bytes directory, 4 bytes name length, the name, 4 bytes folder-path
// length, the path (no NULs stored); a messenger is 4 bytes looper token,
// 4 bytes handler token, 4 bytes team. Raw data of other types is kept as
// given.
//
// A reader takes exactly header + body size bytes and checks every length
// against what remains; nesting deeper than kMaxNesting fails.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

#include <SupportDefs.h>
#include <TypeConstants.h>

#include "Point.h"
#include "Rect.h"

class BDataIO;
class BMessenger;
class BHandler;
struct entry_ref;

namespace vn_app {
struct Delivery;
}

class BMessage {
public:
	/// How deep messages may nest in a flattened form.
	static constexpr int32 kMaxNesting = 64;
	/// The largest flattened message a reader accepts (bytes).
	static constexpr uint32 kMaxFlattenedSize = 0x40000000;

	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	BMessage(BMessage&& other) noexcept;
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);
	BMessage& operator=(BMessage&& other) noexcept;

	uint32 what;

	// Information about the fields.

	/// Type and count of a field; B_NAME_NOT_FOUND when there is none.
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound,
		bool* fixedSize) const;
	/// The index-th field of the given type (B_ANY_TYPE: of any type), in adding order.
	status_t GetInfo(type_code typeRequested, int32 index, const char** nameFound,
		type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
		int32* countFound = nullptr) const;
	/// Number of fields of the type (B_ANY_TYPE: all fields).
	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	/// Removes every field (what stays).
	status_t MakeEmpty();
	status_t RemoveName(const char* name);
	/// Removes one value; the field goes when its last value does.
	status_t RemoveData(const char* name, int32 index = 0);

	/// Prints the message, nested messages indented, to standard output.
	void PrintToStream() const;
	/// The text PrintToStream prints.
	std::string ToString() const;

	// Flattening.

	ssize_t FlattenedSize() const;
	/// Writes the flattened form into a buffer of the given size.
	status_t Flatten(char* buffer, ssize_t size) const;
	/// Writes the flattened form to a stream; *size gets the bytes written.
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	/// Appends the flattened form to a byte string.
	status_t Flatten(std::string* out) const;
	/// Reads a message from a buffer that holds at least one whole message
	/// (its length is taken from the message's header: prefer the sized form).
	status_t Unflatten(const char* buffer);
	/// Reads a message from the first size bytes of a buffer.
	status_t Unflatten(const char* buffer, ssize_t size);
	/// Reads exactly one message from the stream and nothing after it.
	/// On failure the message is left unchanged.
	status_t Unflatten(BDataIO* stream);

	// Adding values. A name holds values of one type only (B_BAD_TYPE otherwise).

	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const std::string& string);
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddRect(const char* name, BRect rect);
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddMessenger(const char* name, const BMessenger& messenger);
	status_t AddRef(const char* name, const entry_ref* ref);
	status_t AddMessage(const char* name, const BMessage* message);
	/// Adds message itself, which is left empty, instead of a copy: for
	/// writers that build large documents record by record.
	status_t vn_AddMessage(const char* name, BMessage&& message);

	// Finding values. A missing field gives B_NAME_NOT_FOUND, a missing index
	// B_BAD_INDEX, another type B_BAD_TYPE; the output is then left untouched.

	/// type B_ANY_TYPE matches any field type.
	status_t FindData(const char* name, type_code type, const void** data,
		ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;
	/// The pointer stays valid until the field changes or the message goes.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, std::string* string) const;
	status_t FindString(const char* name, int32 index, std::string* string) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindMessenger(const char* name, BMessenger* messenger) const;
	status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
	status_t FindRef(const char* name, entry_ref* ref) const;
	status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	/// The nested message itself, not a copy (NULL when there is none); it
	/// stays valid while this message keeps that field. For readers of large
	/// documents, which would otherwise copy every record they look at.
	const BMessage* vn_MessageAt(const char* name, int32 index = 0) const;

	// The classic value-returning forms: 0, false, NULL or an invalid
	// rectangle when the value is missing.

	const char* FindString(const char* name, int32 index = 0) const;
	bool FindBool(const char* name, int32 index = 0) const;
	int8 FindInt8(const char* name, int32 index = 0) const;
	int16 FindInt16(const char* name, int32 index = 0) const;
	int32 FindInt32(const char* name, int32 index = 0) const;
	int64 FindInt64(const char* name, int32 index = 0) const;
	float FindFloat(const char* name, int32 index = 0) const;
	double FindDouble(const char* name, int32 index = 0) const;
	BPoint FindPoint(const char* name, int32 index = 0) const;
	BRect FindRect(const char* name, int32 index = 0) const;

	// Values with a default for a missing field.

	const char* GetString(const char* name, const char* defaultValue) const;
	bool GetBool(const char* name, bool defaultValue) const;
	int8 GetInt8(const char* name, int8 defaultValue) const;
	int16 GetInt16(const char* name, int16 defaultValue) const;
	int32 GetInt32(const char* name, int32 defaultValue) const;
	int64 GetInt64(const char* name, int64 defaultValue) const;
	float GetFloat(const char* name, float defaultValue) const;
	double GetDouble(const char* name, double defaultValue) const;

	// Testing for values.

	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;
	bool HasMessenger(const char* name, int32 index = 0) const;
	bool HasRef(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;

	// Replacing values (value 0, or the given index). The field must exist.

	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceMessenger(const char* name, const BMessenger& messenger);
	status_t ReplaceRef(const char* name, const entry_ref* ref);
	status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);

	// Delivery: set when the message came through a looper's queue.

	/// Whether it came from a drag and drop.
	bool WasDropped() const;
	/// Where it was dropped (screen coordinates); (0, 0) when it was not dropped.
	BPoint DropPoint(BPoint* offset = nullptr) const;
	/// Whether its sender waits synchronously for a reply.
	bool IsSourceWaiting() const;
	/// Whether it is a reply to another message.
	bool IsReply() const;
	/// For a reply: the message it answers (owned by this message), or NULL.
	const BMessage* Previous() const;
	/// Where replies go (invalid when nobody asked for them).
	BMessenger ReturnAddress() const;
	/// Replies to the sender: to the waiting sender, or to the reply target
	/// given when it was sent. B_DUPLICATE_REPLY for a second synchronous reply.
	status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
	status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr, bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

	/// Marks the message as dropped at a point (for the GUI kit's drag and drop)
	/// and sets its fields "_drop_point_" (screen) and "_drop_offset_".
	void vn_SetDropped(BPoint dropPoint, BPoint offset = BPoint());

	/// The delivery record (made on first use; for the kit's loopers).
	vn_app::Delivery& vn_Delivery();
	const vn_app::Delivery* vn_DeliveryInfo() const { return fDelivery.get(); }

	/// One field, kept in adding order. Public for the flattening code only.
	struct Field;

private:
	friend struct vn_app::Delivery;
	friend class BLooper;
	friend class BMessenger;
	friend class vn_MessageCodec;

	Field* _Find(const char* name) const;
	status_t _FindItem(const char* name, type_code type, int32 index, const Field** field) const;
	status_t _Add(const char* name, type_code type, const void* data, size_t size, bool fixed);
	status_t _AddFixedValue(const char* name, type_code type, const void* data, size_t size);
	status_t _FindFixedValue(const char* name, type_code type, int32 index, void* out,
		size_t size) const;
	status_t _ReplaceValue(const char* name, type_code type, int32 index, const void* data,
		size_t size);
	status_t _ReplaceMessage(const char* name, int32 index, const BMessage* message);

	/// Forgets the name index after fields were removed or replaced wholesale.
	void _FieldsChanged() const;
	/// A new, empty field record at the end of the fields.
	Field* _NewField();
	/// Makes room for count records when the message has none yet (readers
	/// know how many fields follow).
	void _ReserveFields(uint32 count);
	/// Drops the field at a position.
	void _RemoveField(size_t position);
	/// Drops every field and the records that held them.
	void _ClearFields();
	void _TakeFields(BMessage& other);

	struct FieldBlock;
	struct Extra;

	/// The fields in adding order. The records themselves never move while
	/// they exist, so the values they keep inline stay where they are.
	std::vector<Field*> fFields;
	/// The blocks the field records live in, newest first.
	FieldBlock* fBlocks = nullptr;
	/// What only large or changed messages need (the name index, records
	/// of removed fields), made on first use so that a small message stays
	/// small.
	mutable std::unique_ptr<Extra> fExtra;
	std::unique_ptr<vn_app::Delivery> fDelivery;
};

struct BMessage::Field {
	/// Item bytes: a few are kept in the record itself, more on the heap.
	class Bytes {
	public:
		Bytes() = default;
		Bytes(const Bytes& other) { assign(other.data(), other.size()); }
		Bytes& operator=(const Bytes& other)
		{
			if (this != &other)
				assign(other.data(), other.size());
			return *this;
		}
		~Bytes()
		{
			if (fCapacity > kInline)
				delete[] fHeap;
		}

		char* data() { return fCapacity > kInline ? fHeap : fInline; }
		const char* data() const { return fCapacity > kInline ? fHeap : fInline; }
		size_t size() const { return fSize; }
		bool empty() const { return fSize == 0; }
		void clear();
		void reserve(size_t capacity);
		void resize(size_t size);
		void assign(const char* bytes, size_t size);
		void append(const char* bytes, size_t size);
		/// Replaces size bytes at offset with another run of bytes.
		void splice(size_t offset, size_t size, const char* bytes, size_t newSize);

	private:
		static constexpr size_t kInline = 16;

		union {
			char fInline[kInline];
			char* fHeap;
		};
		uint32 fSize = 0;
		uint32 fCapacity = kInline;
	};

	/// The nested messages of a message field; one is kept without a list.
	class Messages {
	public:
		Messages() = default;
		Messages(const Messages&) = delete;
		Messages& operator=(const Messages&) = delete;
		~Messages() { clear(); }

		size_t size() const { return fMore ? fMore->size() : (fOne ? 1 : 0); }
		BMessage* operator[](size_t index) const { return fMore ? (*fMore)[index] : fOne; }
		/// Takes ownership.
		void push_back(BMessage* message);
		/// Replaces the one at index (owned, the old one is deleted).
		void replace(size_t index, BMessage* message);
		void erase(size_t index);
		void clear();
		void reserve(size_t count);

	private:
		BMessage* fOne = nullptr;
		/// When there is a list, it holds them all (fOne is then unused).
		std::unique_ptr<std::vector<BMessage*>> fMore;
	};

	/// Offsets, made only for fields of two or more items.
	class Ends {
	public:
		Ends() = default;
		Ends(const Ends& other) { *this = other; }
		Ends& operator=(const Ends& other);

		bool empty() const { return !fList || fList->empty(); }
		size_t size() const { return fList ? fList->size() : 0; }
		uint32 operator[](size_t index) const { return (*fList)[index]; }
		uint32& operator[](size_t index) { return (*fList)[index]; }
		void push_back(uint32 end) { List().push_back(end); }
		void reserve(size_t count) { List().reserve(count); }
		void resize(size_t count) { List().resize(count); }
		void erase(size_t index) { fList->erase(fList->begin() + ptrdiff_t(index)); }
		void clear() { fList.reset(); }
		void assign(std::vector<uint32>&& ends);

	private:
		std::vector<uint32>& List();

		std::unique_ptr<std::vector<uint32>> fList;
	};

	std::string name;
	type_code type = 0;
	/// Item size for fixed-size fields, 0 for variable-size ones.
	uint32 itemSize = 0;
	int32 count = 0;
	/// Item bytes back to back (message fields: their flattened form, kept
	/// for FindData).
	Bytes data;
	/// Variable-size fields of two or more items: offset just past each item
	/// in data (a single item ends at the end of data).
	Ends ends;
	/// Message fields: the nested messages.
	Messages messages;

	/// Offset just past a variable-size item.
	uint32 End(int32 index) const { return ends.empty() ? uint32(data.size()) : ends[index]; }
	const char* ItemData(int32 index, size_t* size) const;
	/// Back to a fresh record.
	void Reset();
};
