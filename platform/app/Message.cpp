/*
 * Stores a message as an ordered list of named fields, each with one type and one or more items,
 * and finds, edits, copies and answers such messages. The typed adders, finders and replacers turn
 * values into bytes and go through _Add, _FindItem and _ReplaceValue, while nested messages are
 * kept as owned BMessage objects. Field records live in blocks that _NewField fills and
 * _ClearFields destroys; fFields points to them in order. Code that shifts positions must call
 * _FieldsChanged, because _Find may use a name index. Delivery state sits apart in fDelivery, and
 * a sender waiting on its slot is released by a reply or by B_NO_REPLY.
 */
#include "Message.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include <Entry.h>

#include "AppDefs.h"
#include "AppKitPrivate.h"
#include "Messenger.h"
#include "MessageCodec.h"

namespace {

// Counts the bytes of a name without its terminating NUL.
constexpr size_t kMaxNameLength = 255;

// Names are checked only when a field may be created; lookups with an empty or overlong name just
// find nothing.
bool
valid_name(const char* name)
{
	if (name == nullptr || name[0] == '\0')
		return false;
	// The scan stops after 256 bytes, so a very long name is not read to its end: 255 bytes pass,
	// 256 are refused.
	return strnlen(name, kMaxNameLength + 1) <= kMaxNameLength;
}

} // namespace

// #pragma mark - Field

const char*
BMessage::Field::ItemData(int32 index, size_t* size) const
{
	// A nonzero itemSize means all items have that size and no ends are kept: with itemSize 4,
	// item 2 starts at byte 8. The index is not checked here, so callers must have compared it
	// with count first.
	if (itemSize != 0) {
		*size = itemSize;
		return data.data() + size_t(index) * itemSize;
	}
	// Items of varying size lie back to back, each starting where the one before ends. With ends
	// 3, 5 and 9, item 1 starts at byte 3 and is 2 bytes long.
	uint32 start = index == 0 ? 0 : End(index - 1);
	*size = End(index) - start;
	return data.data() + start;
}

// Brings a used record back to the state of a new one, so that _NewField can hand it out again
// from the spare list. Clearing messages also deletes the nested messages the field owns.
void
BMessage::Field::Reset()
{
	name.clear();
	type = 0;
	itemSize = 0;
	count = 0;
	data.clear();
	ends.clear();
	messages.clear();
}

// Copies the list itself, not the pointer, so the two fields can change their ends independently.
// An empty source leaves no list allocated.
BMessage::Field::Ends&
BMessage::Field::Ends::operator=(const Ends& other)
{
	if (this == &other)
		return *this;
	// Past this test other.fList is known to exist, which the dereference below depends on.
	if (other.empty())
		fList.reset();
	else
		fList = std::make_unique<std::vector<uint32>>(*other.fList);
	return *this;
}

void
BMessage::Field::Ends::assign(std::vector<uint32>&& ends)
{
	if (ends.empty())
		fList.reset();
	else
		fList = std::make_unique<std::vector<uint32>>(std::move(ends));
}

// Creates the list on first use, so a field that needs no ends carries just a null pointer.
std::vector<uint32>&
BMessage::Field::Ends::List()
{
	if (!fList)
		fList = std::make_unique<std::vector<uint32>>();
	return *fList;
}

// Gives up any heap buffer and goes back to the inline one. A capacity above kInline is the sign
// that fHeap owns memory, so the test has to come before fCapacity is reset.
void
BMessage::Field::Bytes::clear()
{
	if (fCapacity > kInline)
		delete[] fHeap;
	fCapacity = kInline;
	fSize = 0;
}

// Grows to at least twice the old capacity, which keeps repeated appends from copying the bytes
// each time. It never shrinks, and fSize stays as it was.
void
BMessage::Field::Bytes::reserve(size_t capacity)
{
	if (capacity <= fCapacity)
		return;
	size_t grown = std::max(capacity, size_t(fCapacity) * 2);
	char* heap = new char[grown];
	// The old bytes are copied out before the old buffer is freed and before fHeap and fCapacity
	// change, as data() must still give the old place.
	memcpy(heap, data(), fSize);
	if (fCapacity > kInline)
		delete[] fHeap;
	fHeap = heap;
	fCapacity = uint32(grown);
}

// New bytes at the end are set to zero. Making it smaller only lowers fSize and keeps the
// capacity.
void
BMessage::Field::Bytes::resize(size_t size)
{
	reserve(size);
	if (size > fSize)
		memset(data() + fSize, 0, size - fSize);
	fSize = uint32(size);
}

void
BMessage::Field::Bytes::assign(const char* bytes, size_t size)
{
	splice(0, fSize, bytes, size);
}

void
BMessage::Field::Bytes::append(const char* bytes, size_t size)
{
	splice(fSize, 0, bytes, size);
}

// Replaces size bytes at offset with newSize new ones and moves the rest along; assign, append and
// removal are all special cases of it. The range must lie within fSize, as nothing here checks it.
// With 10 bytes, offset 2, size 3 and newSize 1, the total becomes 8 and a tail of 5 bytes moves
// from 5 to 3. A newSize of 0 allows bytes to be null.
void
BMessage::Field::Bytes::splice(size_t offset, size_t size, const char* bytes, size_t newSize)
{
	if (offset == fSize && size == 0 && fSize + newSize <= fCapacity) {
		// Appending in place, the common case.
		if (newSize > 0)
			memmove(data() + fSize, bytes, newSize);
		fSize += uint32(newSize);
		return;
	}
	size_t total = fSize - size + newSize;
	size_t tail = fSize - offset - size;
	if (total > fCapacity) {
		// The new bytes may come from this buffer: it goes only after the copy.
		size_t grown = std::max(total, size_t(fCapacity) * 2);
		char* heap = new char[grown];
		const char* old = data();
		memcpy(heap, old, offset);
		if (newSize > 0)
			memcpy(heap + offset, bytes, newSize);
		memcpy(heap + offset + newSize, old + offset + size, tail);
		if (fCapacity > kInline)
			delete[] fHeap;
		fHeap = heap;
		fCapacity = uint32(grown);
		fSize = uint32(total);
		return;
	}
	char* here = data();
	// Without a new buffer, moving the tail could overwrite source bytes that lie in this same
	// buffer. They are copied out first, and the second call cannot come back here because the
	// copy lies elsewhere.
	if (newSize > 0 && bytes >= here && bytes < here + fCapacity) {
		std::string copy(bytes, newSize);
		splice(offset, size, copy.data(), newSize);
		return;
	}
	// The tail moves before the new bytes are written, otherwise a longer replacement would
	// overwrite its start. Old and new place may overlap, hence memmove.
	memmove(here + offset + newSize, here + offset + size, tail);
	if (newSize > 0)
		memcpy(here + offset, bytes, newSize);
	fSize = uint32(total);
}

// Takes ownership of the message. A single one sits in fOne without a vector; from the second on,
// all of them are in fMore and fOne is null, so no message is held twice.
void
BMessage::Field::Messages::push_back(BMessage* message)
{
	if (!fMore && fOne == nullptr) {
		fOne = message;
		return;
	}
	// The message in fOne goes in first, which keeps the items in the order they were added.
	if (!fMore) {
		fMore = std::make_unique<std::vector<BMessage*>>();
		fMore->reserve(4);
		fMore->push_back(fOne);
		fOne = nullptr;
	}
	fMore->push_back(message);
}

// Takes ownership of the new message and deletes the old one. The slot is a reference, so the same
// code serves the single and the vector form.
void
BMessage::Field::Messages::replace(size_t index, BMessage* message)
{
	BMessage*& slot = fMore ? (*fMore)[index] : fOne;
	delete slot;
	slot = message;
}

// Deletes one message and closes the gap, so later items move down by one. A vector stays a vector
// even when one message is left.
void
BMessage::Field::Messages::erase(size_t index)
{
	if (!fMore) {
		delete fOne;
		fOne = nullptr;
		return;
	}
	delete (*fMore)[index];
	fMore->erase(fMore->begin() + ptrdiff_t(index));
}

// Either form may be in use: deleting a null fOne does nothing, and fMore is dropped once its
// messages are deleted.
void
BMessage::Field::Messages::clear()
{
	delete fOne;
	fOne = nullptr;
	if (fMore) {
		for (BMessage* message : *fMore)
			delete message;
		fMore.reset();
	}
}

// Works only on an empty list. Once the vector exists push_back puts even the first message there;
// for one message or none the single slot is enough.
void
BMessage::Field::Messages::reserve(size_t count)
{
	if (count <= 1 || size() != 0)
		return;
	fMore = std::make_unique<std::vector<BMessage*>>();
	fMore->reserve(count);
}

// #pragma mark - Field records

/// Field records, placed one after another behind this header. Records are
/// made as they are needed and live until the block goes.
struct BMessage::FieldBlock {
	// Blocks form a list with the newest first; _NewField takes records only from the head.
	FieldBlock* next;
	// Counts the records constructed so far, including those now on the spare list. Exactly these
	// must be destroyed with the block.
	uint32 used;
	uint32 capacity;

	// Rounds the header, one pointer and two 32-bit counters, up to the alignment of Field. With
	// 8-byte pointers and an alignment of 8 that is (16 + 7) / 8 * 8 = 16.
	static constexpr size_t kRecordsOffset
		= (sizeof(FieldBlock*) + 8 + alignof(Field) - 1) / alignof(Field) * alignof(Field);

	Field* Records()
	{
		return reinterpret_cast<Field*>(reinterpret_cast<char*>(this) + kRecordsOffset);
	}
};

// State that small messages mostly do without: it is made by the first indexed lookup or the first
// removal, and fExtra is null until then.
struct BMessage::Extra {
	/// Field positions by name, built on the first lookup in a large message
	/// and kept up to date while fields are added, so finding a field never
	/// scans them all.
	std::unordered_map<std::string, size_t> index;
	/// How many of fFields (from the first) the index holds.
	size_t indexed = 0;
	/// Records of removed fields, for reuse.
	std::vector<Field*> spare;
};

// Forgets the name index, to be rebuilt by the next _Find that needs it. Needed whenever positions
// shift or records go, since the index maps names to positions; appending a field does not call
// for it.
void
BMessage::_FieldsChanged() const
{
	if (fExtra) {
		fExtra->index.clear();
		fExtra->indexed = 0;
	}
}

namespace {

/// Records in a message's first block: most messages never need more, and
/// a block this small is quick to allocate and free.
constexpr uint32 kFirstBlock = 10;
// Blocks double up to this limit, so the sizes run 10, 20, 40, 80, 160, 256 and then stay at 256.
constexpr uint32 kLargestBlock = 256;

} // namespace

// Appends a blank field and returns it; the caller must fill in name and type. Records do not move
// once made, so pointers to other fields stay valid when this adds a block.
BMessage::Field*
BMessage::_NewField()
{
	// A record from the spare list was already cleared by _RemoveField, so it needs no
	// construction. It is pushed before it is popped, so if push_back throws, the record stays on
	// the spare list.
	if (fExtra && !fExtra->spare.empty()) {
		Field* field = fExtra->spare.back();
		fFields.push_back(field);
		fExtra->spare.pop_back();
		return field;
	}
	if (fBlocks == nullptr || fBlocks->used == fBlocks->capacity) {
		uint32 capacity
			= fBlocks == nullptr ? kFirstBlock : std::min(fBlocks->capacity * 2, kLargestBlock);
		// Raw memory: a record is constructed only when it is handed out below, which is why used
		// must match the number of constructed ones.
		void* memory = ::operator new(FieldBlock::kRecordsOffset + capacity * sizeof(Field));
		FieldBlock* block = static_cast<FieldBlock*>(memory);
		block->next = fBlocks;
		block->used = 0;
		block->capacity = capacity;
		fBlocks = block;
		// Makes room for the whole block at once, so that handing out its records does not
		// reallocate the pointer list one by one.
		if (fFields.capacity() < fFields.size() + capacity)
			fFields.reserve(fFields.size() + capacity);
	}
	Field* field = new (fBlocks->Records() + fBlocks->used) Field();
	fBlocks->used++;
	fFields.push_back(field);
	return field;
}

// Sizes the first block for a known number of fields. It does nothing once a block exists, and a
// count above 256 gets 256 records, with _NewField adding further blocks.
void
BMessage::_ReserveFields(uint32 count)
{
	if (fBlocks != nullptr || count == 0)
		return;
	uint32 capacity = std::min(count, kLargestBlock);
	void* memory = ::operator new(FieldBlock::kRecordsOffset + capacity * sizeof(Field));
	FieldBlock* block = static_cast<FieldBlock*>(memory);
	block->next = nullptr;
	block->used = 0;
	block->capacity = capacity;
	fBlocks = block;
	fFields.reserve(capacity);
}

// Takes a field out of the order but keeps its record for reuse. The record stays constructed and
// counted in its block, so _ClearFields destroys it like the others. Later fields move down one
// position, so the index must be forgotten.
void
BMessage::_RemoveField(size_t position)
{
	Field* field = fFields[position];
	fFields.erase(fFields.begin() + ptrdiff_t(position));
	field->Reset();
	if (!fExtra)
		fExtra = std::make_unique<Extra>();
	fExtra->spare.push_back(field);
	_FieldsChanged();
}

// Destroys records by walking the blocks rather than fFields, because removed ones are no longer
// in fFields but still need their destructor. The delivery state and what are left alone.
void
BMessage::_ClearFields()
{
	while (fBlocks != nullptr) {
		FieldBlock* block = fBlocks;
		fBlocks = block->next;
		Field* records = block->Records();
		for (uint32 i = 0; i < block->used; i++)
			records[i].~Field();
		::operator delete(block);
	}
	fFields.clear();
	// Spare pointers lead into the blocks just freed, so they must not outlive them.
	if (fExtra)
		fExtra->spare.clear();
	_FieldsChanged();
}

// Moves all fields over by taking the blocks, without copying a record. Our own blocks go first,
// since fBlocks is about to be overwritten; the other message ends up without fields and can be
// used again.
void
BMessage::_TakeFields(BMessage& other)
{
	_ClearFields();
	fFields = std::move(other.fFields);
	// The spare records live in the blocks that come along.
	fExtra = std::move(other.fExtra);
	_FieldsChanged();
	fBlocks = other.fBlocks;
	// Both messages would otherwise destroy the same records.
	other.fBlocks = nullptr;
	other.fFields.clear();
}

// #pragma mark - Construction

BMessage::BMessage()
	:
	what(0)
{
}

BMessage::BMessage(uint32 command)
	:
	what(command)
{
}

// Starts with no fields and no delivery and leaves the work to the assignment below, so both
// follow the same rules on what is copied.
BMessage::BMessage(const BMessage& other)
	:
	what(other.what)
{
	*this = other;
}

// The delivery moves along with the fields, so the duty to answer a waiting sender passes to the
// new message and the old one no longer completes the slot.
BMessage::BMessage(BMessage&& other) noexcept
	:
	what(other.what),
	fDelivery(std::move(other.fDelivery))
{
	_TakeFields(other);
}

// Destroying a message counts as the end of its handling, so whoever holds the last hold on a
// delivered message decides when a waiting sender gets B_NO_REPLY. Nested messages go with their
// fields.
BMessage::~BMessage()
{
	// A synchronous sender must not wait for a reply that will never come.
	if (fDelivery && fDelivery->slot && !fDelivery->replied)
		fDelivery->slot->Complete(BMessage(B_NO_REPLY));
	_ClearFields();
}

// Makes a deep copy: the fields come over in the same order, with their bytes and with copies of
// all nested messages. The old fields are destroyed first.
BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	_ClearFields();
	fFields.reserve(other.fFields.size());
	for (const Field* source : other.fFields) {
		Field& field = *_NewField();
		field.name = source->name;
		field.type = source->type;
		field.itemSize = source->itemSize;
		field.count = source->count;
		field.data = source->data;
		// Both the item ends and count are copied as they are, since the bytes have the same
		// layout as in the source.
		field.ends = source->ends;
		size_t messages = source->messages.size();
		field.messages.reserve(messages);
		for (size_t i = 0; i < messages; i++)
			field.messages.push_back(new BMessage(*source->messages[i]));
	}
	// What a copy keeps of the delivery: whether and where it was dropped, and
	// that it is a reply; never the sender's wait (one reply per message).
	if (other.fDelivery && (other.fDelivery->wasDropped || other.fDelivery->isReply)) {
		vn_app::Delivery& delivery = vn_Delivery();
		delivery.wasDropped = other.fDelivery->wasDropped;
		delivery.dropPoint = other.fDelivery->dropPoint;
		delivery.dropOffset = other.fDelivery->dropOffset;
		delivery.isReply = other.fDelivery->isReply;
		if (other.fDelivery->previous)
			delivery.previous = std::make_unique<BMessage>(*other.fDelivery->previous);
	} else if (fDelivery) {
		// This message is about to lose its own delivery, so a sender still waiting on it has to
		// be released first.
		if (fDelivery->slot && !fDelivery->replied)
			fDelivery->slot->Complete(BMessage(B_NO_REPLY));
		fDelivery.reset();
	}
	return *this;
}

// Hands over fields and delivery together. A sender waiting on the message being overwritten is
// answered first, because its slot is lost when fDelivery is replaced.
BMessage&
BMessage::operator=(BMessage&& other) noexcept
{
	if (this == &other)
		return *this;
	if (fDelivery && fDelivery->slot && !fDelivery->replied)
		fDelivery->slot->Complete(BMessage(B_NO_REPLY));
	what = other.what;
	_TakeFields(other);
	fDelivery = std::move(other.fDelivery);
	return *this;
}

// Creates the delivery state on first use. Merely calling this makes fDelivery non-null, which
// SendReply takes as a message that was delivered.
vn_app::Delivery&
BMessage::vn_Delivery()
{
	if (!fDelivery)
		fDelivery = std::make_unique<vn_app::Delivery>();
	return *fDelivery;
}

// #pragma mark - Information

BMessage::Field*
BMessage::_Find(const char* name) const
{
	// A null name finds nothing here; callers that report it as B_BAD_VALUE have to check for it
	// themselves.
	if (name == nullptr)
		return nullptr;
	// A few fields are found fastest by looking at each.
	if (fFields.size() <= 16) {
		size_t length = strlen(name);
		for (Field* field : fFields) {
			// Lengths are compared first, so most wrong names are ruled out without looking at
			// their bytes.
			if (field->name.size() == length && memcmp(field->name.data(), name, length) == 0)
				return field;
		}
		return nullptr;
	}
	// Fields are only appended between changes that forget the index, so
	// the ones added since the last lookup are indexed now.
	if (!fExtra)
		fExtra = std::make_unique<Extra>();
	Extra& extra = *fExtra;
	// An index holding more entries than there are fields cannot match the present list, so it is
	// dropped and built anew.
	if (extra.indexed > fFields.size())
		_FieldsChanged();
	// For a repeated name emplace keeps the earlier position, the same field that the plain scan
	// above would return. This may change fExtra even though the method is const.
	for (; extra.indexed < fFields.size(); extra.indexed++)
		extra.index.emplace(fFields[extra.indexed]->name, extra.indexed);
	auto found = extra.index.find(name);
	if (found == extra.index.end() || found->second >= fFields.size())
		return nullptr;
	return fFields[found->second];
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	return GetInfo(name, typeFound, countFound, nullptr);
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	return GetInfo(name, typeFound, nullptr, fixedSize);
}

// The other two overloads by name end up here. Each output may be null to skip it, and none is
// written when the field is missing.
status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound, bool* fixedSize) const
{
	const Field* field = _Find(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (typeFound)
		*typeFound = field->type;
	if (countFound)
		*countFound = field->count;
	if (fixedSize)
		*fixedSize = field->itemSize != 0;
	return B_OK;
}

// Looks fields up by position instead of by name. For a given type the index counts only fields of
// that type; for B_ANY_TYPE it is the position among all of them. The name returned points into
// the field and is not a copy.
status_t
BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	if (typeRequested == B_ANY_TYPE) {
		if (size_t(index) >= fFields.size())
			return B_BAD_INDEX;
		const Field& field = *fFields[size_t(index)];
		if (nameFound)
			*nameFound = field.name.c_str();
		if (typeFound)
			*typeFound = field.type;
		if (countFound)
			*countFound = field.count;
		return B_OK;
	}
	for (const Field* entry : fFields) {
		const Field& field = *entry;
		if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
			continue;
		// Steps over matching fields until index is used up: index 2 passes two matches and
		// returns the third.
		if (index-- > 0)
			continue;
		if (nameFound)
			*nameFound = field.name.c_str();
		if (typeFound)
			*typeFound = field.type;
		if (countFound)
			*countFound = field.count;
		return B_OK;
	}
	// Asked for a type that no field has: B_BAD_TYPE; for a position past the end: B_BAD_INDEX.
	return CountNames(typeRequested) == 0 && typeRequested != B_ANY_TYPE ? B_BAD_TYPE : B_BAD_INDEX;
}

// Same lookup for callers with a non-const name pointer. The characters still belong to the field,
// so they must not be changed or freed.
status_t
BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
	int32* countFound) const
{
	const char* name = nullptr;
	status_t status = GetInfo(typeRequested, index, &name, typeFound, countFound);
	if (status == B_OK && nameFound)
		*nameFound = const_cast<char*>(name);
	return status;
}

int32
BMessage::CountNames(type_code type) const
{
	if (type == B_ANY_TYPE)
		return int32(fFields.size());
	int32 count = 0;
	for (const Field* field : fFields) {
		if (field->type == type)
			count++;
	}
	return count;
}

bool
BMessage::IsEmpty() const
{
	return fFields.empty();
}

// Removes the fields only: what and the delivery state stay, so a reply to the message is still
// possible.
status_t
BMessage::MakeEmpty()
{
	_ClearFields();
	return B_OK;
}

// Removes the field with all its items. _Find gives the record and not its position, so the
// position is searched for separately.
status_t
BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	_RemoveField(size_t(std::find(fFields.begin(), fFields.end(), field) - fFields.begin()));
	return B_OK;
}

// Removes one item and moves later ones down by one index.
status_t
BMessage::RemoveData(const char* name, int32 index)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	// Removing the last item removes the field, so this path leaves no field with a count of 0.
	if (field->count == 1)
		return RemoveName(name);
	if (field->type == B_MESSAGE_TYPE) {
		// The bytes of a message field are only the flattened form kept by FindData, which no
		// longer fits once an item is gone.
		field->messages.erase(size_t(index));
		field->data.clear();
		field->ends.clear();
	} else if (field->itemSize != 0) {
		field->data.splice(size_t(index) * field->itemSize, field->itemSize, nullptr, 0);
	} else {
		// With ends 3, 5 and 9, removing item 1 cuts 2 bytes at 3; the ends become 3 and 9, and
		// the loop lowers the 9 to 7.
		uint32 start = index == 0 ? 0 : field->ends[index - 1];
		uint32 size = field->ends[index] - start;
		field->data.splice(start, size, nullptr, 0);
		field->ends.erase(size_t(index));
		for (size_t i = index; i < field->ends.size(); i++)
			field->ends[i] -= size;
		// A single item ends where the bytes do.
		if (field->ends.size() == 1)
			field->ends.clear();
	}
	field->count--;
	return B_OK;
}

// #pragma mark - Adding

status_t
BMessage::_Add(const char* name, type_code type, const void* data, size_t size, bool fixed)
{
	// All byte items are added here. A field takes its type and item size from its first item and
	// later ones must fit; nothing has changed when an error is returned.
	if (!valid_name(name))
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field != nullptr) {
		if (field->type != type)
			return B_BAD_TYPE;
		// The fixed argument matters only for a new field. An existing field keeps its own kind,
		// so a different size is refused if its items are of fixed size and accepted if they are
		// not.
		if (field->itemSize != 0 && field->itemSize != size)
			return B_BAD_VALUE;
		if (field->count == INT32_MAX)
			return B_NO_MEMORY;
	} else {
		// Tested before the record is made, so that an oversized first item does not leave an
		// empty field behind.
		if (size > kMaxFlattenedSize)
			return B_NO_MEMORY;
		field = _NewField();
		field->name = name;
		field->type = type;
		field->itemSize = fixed ? uint32(size) : 0;
	}
	// Can only fail for a field that already has items, as a new one passed the same limit above.
	if (field->data.size() + size > kMaxFlattenedSize)
		return B_NO_MEMORY;
	// Adding items of 3 and 2 bytes keeps no ends after the first; the second stores 3 here,
	// before its bytes go in, and 5 after them.
	if (field->itemSize == 0 && field->count == 1) {
		// From two items on, each one's end is kept.
		field->ends.reserve(4);
		field->ends.push_back(uint32(field->data.size()));
	}
	field->data.append(static_cast<const char*>(data), size);
	if (field->itemSize == 0 && field->count >= 1)
		field->ends.push_back(uint32(field->data.size()));
	field->count++;
	return B_OK;
}

// For types whose items all have one size. The size becomes the itemSize of a new field, and
// _FindFixedValue later compares it with the size asked for.
status_t
BMessage::_AddFixedValue(const char* name, type_code type, const void* data, size_t size)
{
	return _Add(name, type, data, size, true);
}

status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	bool isFixedSize, int32 count)
{
	(void)count; // Only a capacity hint on the platform; our fields grow as needed.
	// B_ANY_TYPE is a wildcard when finding, but a stored field may carry it
	// as its type code (archived sounds keep their samples so).
	if (numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	// Flattened bytes are turned back into a message first, so the field holds a real nested
	// message, and bytes that cannot be unflattened add nothing.
	if (type == B_MESSAGE_TYPE) {
		BMessage message;
		status_t status = message.Unflatten(static_cast<const char*>(data), numBytes);
		if (status != B_OK)
			return status;
		return AddMessage(name, &message);
	}
	// For types with a known size the caller's isFixedSize does not count: the items are stored as
	// fixed, and a different number of bytes is refused.
	size_t known = vn_MessageCodec::KnownItemSize(type);
	if (known != 0) {
		if (size_t(numBytes) != known)
			return B_BAD_VALUE;
		return _Add(name, type, data, known, true);
	}
	if (type == B_STRING_TYPE) {
		// A string item always ends with its NUL, so that FindString is safe.
		const char* text = static_cast<const char*>(data);
		if (numBytes > 0 && text[numBytes - 1] == '\0')
			return _Add(name, type, data, numBytes, false);
		// The copy supplies the missing NUL: 3 bytes of text become an item of 4, and no bytes at
		// all become an item of 1.
		std::string copy(text, numBytes);
		return _Add(name, type, copy.c_str(), copy.size() + 1, false);
	}
	// Encoded refs differ in length, so a field of them must not take the size of its first item
	// as the size of all.
	if (type == B_REF_TYPE)
		isFixedSize = false;
	// An itemSize of 0 stands for items of varying size, so fixed items of no bytes cannot be
	// stored.
	if (isFixedSize && numBytes == 0)
		return B_BAD_VALUE;
	return _Add(name, type, data, numBytes, isFixedSize);
}

status_t
BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return _Add(name, B_STRING_TYPE, string, strlen(string) + 1, false);
}

// Uses the string's own size, so NULs inside the text are stored too. The std::string form of
// FindString returns them, while readers of the plain pointer stop at the first.
status_t
BMessage::AddString(const char* name, const std::string& string)
{
	return _Add(name, B_STRING_TYPE, string.c_str(), string.size() + 1, false);
}

// Stored as one byte of 0 or 1, so the item does not depend on how the compiler lays out bool.
status_t
BMessage::AddBool(const char* name, bool value)
{
	uint8 byte = value ? 1 : 0;
	return _AddFixedValue(name, B_BOOL_TYPE, &byte, 1);
}

status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return _AddFixedValue(name, B_INT8_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return _AddFixedValue(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return _AddFixedValue(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return _AddFixedValue(name, B_INT64_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddUInt32(const char* name, uint32 value)
{
	return _AddFixedValue(name, B_UINT32_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return _AddFixedValue(name, B_FLOAT_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddDouble(const char* name, double value)
{
	return _AddFixedValue(name, B_DOUBLE_TYPE, &value, sizeof(value));
}

// The coordinates are stored as two plain floats in the order x, y, which FindPoint reads back the
// same way.
status_t
BMessage::AddPoint(const char* name, BPoint point)
{
	float values[2] = { point.x, point.y };
	return _AddFixedValue(name, B_POINT_TYPE, values, sizeof(values));
}

// The order left, top, right, bottom is shared with FindRect and ReplaceRect; all three must
// change together.
status_t
BMessage::AddRect(const char* name, BRect rect)
{
	float values[4] = { rect.left, rect.top, rect.right, rect.bottom };
	return _AddFixedValue(name, B_RECT_TYPE, values, sizeof(values));
}

// Widened to 64 bits, so the item has 8 bytes whatever the pointer size. Just the address is
// stored: the message does not own what it points to.
status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	uint64 value = uint64(uintptr_t(pointer));
	return _AddFixedValue(name, B_POINTER_TYPE, &value, sizeof(value));
}

// Messengers are stored in an encoded form of kMessengerSize bytes; FindMessenger and
// ReplaceMessenger use the same codec and size.
status_t
BMessage::AddMessenger(const char* name, const BMessenger& messenger)
{
	char bytes[vn_MessageCodec::kMessengerSize];
	vn_MessageCodec::EncodeMessenger(messenger, bytes);
	return _AddFixedValue(name, B_MESSENGER_TYPE, bytes, sizeof(bytes));
}

status_t
BMessage::AddRef(const char* name, const entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	std::string bytes;
	vn_MessageCodec::EncodeRef(*ref, &bytes);
	return _Add(name, B_REF_TYPE, bytes.data(), bytes.size(), false);
}

// Stores a deep copy, so the caller keeps the message and may change it afterwards. Nested
// messages bypass _Add because the field holds objects and not bytes.
status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr || !valid_name(name))
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field != nullptr) {
		if (field->type != B_MESSAGE_TYPE)
			return B_BAD_TYPE;
	} else {
		field = _NewField();
		field->name = name;
		field->type = B_MESSAGE_TYPE;
	}
	BMessage* copy = new BMessage(*message);
	// A nested message is data, not a delivery.
	copy->fDelivery.reset();
	field->messages.push_back(copy);
	field->count++;
	// Drop the flattened form FindData may have kept.
	field->data.clear();
	field->ends.clear();
	return B_OK;
}

// Like AddMessage, but moves the fields over instead of copying them. When an error is returned
// the caller's message is untouched; after success it has no fields, though what keeps its value.
status_t
BMessage::vn_AddMessage(const char* name, BMessage&& message)
{
	if (!valid_name(name))
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field != nullptr) {
		if (field->type != B_MESSAGE_TYPE)
			return B_BAD_TYPE;
	} else {
		field = _NewField();
		field->name = name;
		field->type = B_MESSAGE_TYPE;
	}
	BMessage* moved = new BMessage(std::move(message));
	moved->fDelivery.reset();
	field->messages.push_back(moved);
	field->count++;
	field->data.clear();
	field->ends.clear();
	message.MakeEmpty();
	return B_OK;
}

// #pragma mark - Finding

status_t
BMessage::_FindItem(const char* name, type_code type, int32 index, const Field** result) const
{
	// The shared lookup of the finders. The checks run in a fixed order, so a wrong type is
	// reported before a bad index, and *result is set only on B_OK.
	if (name == nullptr)
		return B_BAD_VALUE;
	const Field* field = _Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// B_ANY_TYPE accepts a field of any type here, while the typed finders pass their own type
	// code and convert nothing: an int32 field is not found as int64.
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	*result = field;
	return B_OK;
}

status_t
BMessage::_FindFixedValue(const char* name, type_code type, int32 index, void* out,
	size_t size) const
{
	const Field* field;
	status_t status = _FindItem(name, type, index, &field);
	if (status != B_OK)
		return status;
	// Guards the copy below: out holds exactly size bytes. A field with items of varying size has
	// itemSize 0 and is refused here too.
	if (field->itemSize != size)
		return B_BAD_TYPE;
	memcpy(out, field->data.data() + size_t(index) * size, size);
	return B_OK;
}

status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

// Returns a pointer into the field and not a copy, so it holds only until the field is changed or
// removed. Both outputs may be null.
status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	const Field* field;
	status_t status = _FindItem(name, type, index, &field);
	if (status != B_OK)
		return status;
	if (field->type == B_MESSAGE_TYPE) {
		// Raw access to a nested message gives its flattened form, kept with
		// the field until the field changes.
		auto* mutableField = const_cast<Field*>(field);
		// The kept form is reused as long as data is not empty, which is why each change to a
		// message field has to clear data and ends.
		if (mutableField->data.empty()) {
			std::string bytes;
			std::vector<uint32> ends;
			size_t messages = field->messages.size();
			for (size_t i = 0; i < messages; i++) {
				status = field->messages[i]->Flatten(&bytes);
				if (status != B_OK)
					return status;
				// Ends are kept only from two items on, the same rule as in _Add, so that ItemData
				// can read both kinds of field.
				if (messages > 1)
					ends.push_back(uint32(bytes.size()));
			}
			// Stored only after every message was flattened, so an error halfway leaves no partial
			// bytes that a later call would take for complete.
			mutableField->ends.assign(std::move(ends));
			mutableField->data.assign(bytes.data(), bytes.size());
		}
	}
	size_t size;
	const char* bytes = field->ItemData(index, &size);
	if (data)
		*data = bytes;
	if (numBytes)
		*numBytes = ssize_t(size);
	return B_OK;
}

status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, int32(0), string);
}

// The text is not copied: the pointer leads into the field's bytes and holds until the field
// changes.
status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const Field* field;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &field);
	if (status != B_OK)
		return status;
	size_t size;
	const char* text = field->ItemData(index, &size);
	if (string)
		*string = text;
	return B_OK;
}

status_t
BMessage::FindString(const char* name, std::string* string) const
{
	return FindString(name, int32(0), string);
}

// The stored size includes the NUL, which is left out here: an item of 4 bytes gives a string of
// 3.
status_t
BMessage::FindString(const char* name, int32 index, std::string* string) const
{
	const Field* field;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &field);
	if (status != B_OK)
		return status;
	size_t size;
	const char* text = field->ItemData(index, &size);
	if (string)
		string->assign(text, size > 0 ? size - 1 : 0);
	return B_OK;
}

// Defines two finders per type, the one without an index asking for item 0. The value is read into
// a local first, so value may be null and is left alone when nothing is found.
#define VN_FIND_FIXED(Name, Type, TypeCode) \
	status_t BMessage::Find##Name(const char* name, Type* value) const \
	{ \
		return Find##Name(name, int32(0), value); \
	} \
	status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const \
	{ \
		Type found; \
		status_t status = _FindFixedValue(name, TypeCode, index, &found, sizeof(found)); \
		if (status == B_OK && value) \
			*value = found; \
		return status; \
	}

VN_FIND_FIXED(Int8, int8, B_INT8_TYPE)
VN_FIND_FIXED(Int16, int16, B_INT16_TYPE)
VN_FIND_FIXED(Int32, int32, B_INT32_TYPE)
VN_FIND_FIXED(Int64, int64, B_INT64_TYPE)
VN_FIND_FIXED(UInt32, uint32, B_UINT32_TYPE)
VN_FIND_FIXED(Float, float, B_FLOAT_TYPE)
VN_FIND_FIXED(Double, double, B_DOUBLE_TYPE)

#undef VN_FIND_FIXED

status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, int32(0), value);
}

status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	uint8 byte;
	status_t status = _FindFixedValue(name, B_BOOL_TYPE, index, &byte, 1);
	// Any nonzero byte reads as true, which also covers bytes that came in through AddData.
	if (status == B_OK && value)
		*value = byte != 0;
	return status;
}

status_t
BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, int32(0), point);
}

status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	float values[2];
	status_t status = _FindFixedValue(name, B_POINT_TYPE, index, values, sizeof(values));
	if (status == B_OK && point)
		point->Set(values[0], values[1]);
	return status;
}

status_t
BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, int32(0), rect);
}

status_t
BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	float values[4];
	status_t status = _FindFixedValue(name, B_RECT_TYPE, index, values, sizeof(values));
	if (status == B_OK && rect)
		rect->Set(values[0], values[1], values[2], values[3]);
	return status;
}

status_t
BMessage::FindPointer(const char* name, void** pointer) const
{
	return FindPointer(name, int32(0), pointer);
}

status_t
BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	uint64 value;
	status_t status = _FindFixedValue(name, B_POINTER_TYPE, index, &value, sizeof(value));
	if (status == B_OK && pointer)
		*pointer = reinterpret_cast<void*>(uintptr_t(value));
	return status;
}

status_t
BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
	return FindMessenger(name, int32(0), messenger);
}

status_t
BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	char bytes[vn_MessageCodec::kMessengerSize];
	status_t status = _FindFixedValue(name, B_MESSENGER_TYPE, index, bytes, sizeof(bytes));
	if (status == B_OK && messenger)
		*messenger = vn_MessageCodec::DecodeMessenger(bytes);
	return status;
}

status_t
BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindRef(name, int32(0), ref);
}

// Decodes into a local ref, so the caller's ref is unchanged when either the lookup or the
// decoding fails.
status_t
BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	const Field* field;
	status_t status = _FindItem(name, B_REF_TYPE, index, &field);
	if (status != B_OK)
		return status;
	size_t size;
	const char* bytes = field->ItemData(index, &size);
	entry_ref found;
	status = vn_MessageCodec::DecodeRef(bytes, size, &found);
	if (status == B_OK && ref)
		*ref = found;
	return status;
}

status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, int32(0), message);
}

// Gives the caller a full copy that is independent of the field; vn_MessageAt gives the nested
// message itself without copying.
status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	const Field* field;
	status_t status = _FindItem(name, B_MESSAGE_TYPE, index, &field);
	if (status != B_OK)
		return status;
	if (message)
		*message = *field->messages[size_t(index)];
	return B_OK;
}

// The field keeps ownership, so the pointer must not be deleted and ends with the item, for
// instance when it is replaced or removed. Every lookup failure gives null.
const BMessage*
BMessage::vn_MessageAt(const char* name, int32 index) const
{
	const Field* field;
	if (_FindItem(name, B_MESSAGE_TYPE, index, &field) != B_OK)
		return nullptr;
	return field->messages[size_t(index)];
}

// #pragma mark - Value-returning forms

const char*
BMessage::FindString(const char* name, int32 index) const
{
	// Folds all errors into null, so a missing field, a wrong type and a bad index look the same.
	const char* value = nullptr;
	return FindString(name, index, &value) == B_OK ? value : nullptr;
}

// These return the default for any failure, so a stored 0 or false cannot be told from a missing
// one; the forms returning a status can.
#define VN_FIND_VALUE(Name, Type, Default) \
	Type BMessage::Find##Name(const char* name, int32 index) const \
	{ \
		Type value = Default; \
		return Find##Name(name, index, &value) == B_OK ? value : Default; \
	}

VN_FIND_VALUE(Bool, bool, false)
VN_FIND_VALUE(Int8, int8, 0)
VN_FIND_VALUE(Int16, int16, 0)
VN_FIND_VALUE(Int32, int32, 0)
VN_FIND_VALUE(Int64, int64, 0)
VN_FIND_VALUE(Float, float, 0)
VN_FIND_VALUE(Double, double, 0)
VN_FIND_VALUE(Point, BPoint, BPoint())
VN_FIND_VALUE(Rect, BRect, BRect())

#undef VN_FIND_VALUE

const char*
BMessage::GetString(const char* name, const char* defaultValue) const
{
	const char* value;
	return FindString(name, int32(0), &value) == B_OK ? value : defaultValue;
}

// Looks at item 0 only. The caller's default is returned for a missing field and also for one of
// another type.
#define VN_GET_VALUE(Name, Type) \
	Type BMessage::Get##Name(const char* name, Type defaultValue) const \
	{ \
		Type value; \
		return Find##Name(name, int32(0), &value) == B_OK ? value : defaultValue; \
	}

VN_GET_VALUE(Bool, bool)
VN_GET_VALUE(Int8, int8)
VN_GET_VALUE(Int16, int16)
VN_GET_VALUE(Int32, int32)
VN_GET_VALUE(Int64, int64)
VN_GET_VALUE(Float, float)
VN_GET_VALUE(Double, double)

#undef VN_GET_VALUE

// #pragma mark - Testing

bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const Field* field;
	return _FindItem(name, type, index, &field) == B_OK;
}

// Each asks for a type and an index, so a field of the right name but another type counts as
// absent.
#define VN_HAS(Name, TypeCode) \
	bool BMessage::Has##Name(const char* name, int32 index) const \
	{ \
		return HasData(name, TypeCode, index); \
	}

VN_HAS(String, B_STRING_TYPE)
VN_HAS(Bool, B_BOOL_TYPE)
VN_HAS(Int8, B_INT8_TYPE)
VN_HAS(Int16, B_INT16_TYPE)
VN_HAS(Int32, B_INT32_TYPE)
VN_HAS(Int64, B_INT64_TYPE)
VN_HAS(Float, B_FLOAT_TYPE)
VN_HAS(Double, B_DOUBLE_TYPE)
VN_HAS(Point, B_POINT_TYPE)
VN_HAS(Rect, B_RECT_TYPE)
VN_HAS(Pointer, B_POINTER_TYPE)
VN_HAS(Messenger, B_MESSENGER_TYPE)
VN_HAS(Ref, B_REF_TYPE)
VN_HAS(Message, B_MESSAGE_TYPE)

#undef VN_HAS

// #pragma mark - Replacing

status_t
BMessage::_ReplaceValue(const char* name, type_code type, int32 index, const void* data,
	size_t size)
{
	// Changes an item that exists and never adds one. The type must match exactly, so B_ANY_TYPE
	// is no wildcard here as it is in _FindItem.
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	const char* bytes = static_cast<const char*>(data);
	if (field->itemSize != 0) {
		// Fixed items are overwritten where they are, so another size would spill into the next
		// item or leave old bytes behind.
		if (size != field->itemSize)
			return B_BAD_VALUE;
		memcpy(field->data.data() + size_t(index) * size, bytes, size);
		return B_OK;
	}
	// End() also serves a field with a single item, whose end is not in the ends list.
	uint32 start = index == 0 ? 0 : field->End(index - 1);
	uint32 oldSize = field->End(index) - start;
	if (field->data.size() - oldSize + size > kMaxFlattenedSize)
		return B_NO_MEMORY;
	field->data.splice(start, oldSize, bytes, size);
	// The difference is signed because the new item may be shorter. With ends 3 and 5, replacing
	// item 0 by 5 bytes gives a delta of 2 and ends 5 and 7. A single item has no ends, so the
	// loop does nothing.
	int64 delta = int64(size) - int64(oldSize);
	for (size_t i = index; i < field->ends.size(); i++)
		field->ends[i] = uint32(int64(field->ends[i]) + delta);
	return B_OK;
}

status_t
BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}

// Messages and strings take their own paths, as in AddData, so that a field keeps its form
// whichever way an item gets in.
status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	if (type == B_MESSAGE_TYPE) {
		BMessage message;
		status_t status = message.Unflatten(static_cast<const char*>(data), numBytes);
		if (status != B_OK)
			return status;
		return ReplaceMessage(name, index, &message);
	}
	if (type == B_STRING_TYPE) {
		std::string text(static_cast<const char*>(data), numBytes);
		// Keeps the rule that a string item ends with a NUL, on which the string finders depend;
		// no bytes at all become a single NUL.
		if (text.empty() || text.back() != '\0')
			text.push_back('\0');
		return _ReplaceValue(name, type, index, text.data(), text.size());
	}
	return _ReplaceValue(name, type, index, data, numBytes);
}

status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return _ReplaceValue(name, B_STRING_TYPE, index, string, strlen(string) + 1);
}

// Defines the pair for each fixed-size type; without an index, item 0 is replaced.
#define VN_REPLACE_FIXED(Name, Type, TypeCode) \
	status_t BMessage::Replace##Name(const char* name, Type value) \
	{ \
		return Replace##Name(name, 0, value); \
	} \
	status_t BMessage::Replace##Name(const char* name, int32 index, Type value) \
	{ \
		return _ReplaceValue(name, TypeCode, index, &value, sizeof(value)); \
	}

VN_REPLACE_FIXED(Int8, int8, B_INT8_TYPE)
VN_REPLACE_FIXED(Int16, int16, B_INT16_TYPE)
VN_REPLACE_FIXED(Int32, int32, B_INT32_TYPE)
VN_REPLACE_FIXED(Int64, int64, B_INT64_TYPE)
VN_REPLACE_FIXED(Float, float, B_FLOAT_TYPE)
VN_REPLACE_FIXED(Double, double, B_DOUBLE_TYPE)

#undef VN_REPLACE_FIXED

status_t
BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}

status_t
BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	uint8 byte = value ? 1 : 0;
	return _ReplaceValue(name, B_BOOL_TYPE, index, &byte, 1);
}

status_t
BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}

status_t
BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	float values[2] = { point.x, point.y };
	return _ReplaceValue(name, B_POINT_TYPE, index, values, sizeof(values));
}

status_t
BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}

status_t
BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	float values[4] = { rect.left, rect.top, rect.right, rect.bottom };
	return _ReplaceValue(name, B_RECT_TYPE, index, values, sizeof(values));
}

status_t
BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return ReplacePointer(name, 0, pointer);
}

status_t
BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	uint64 value = uint64(uintptr_t(pointer));
	return _ReplaceValue(name, B_POINTER_TYPE, index, &value, sizeof(value));
}

// Replaces item 0 only, unlike the other Replace methods that also have a form with an index.
status_t
BMessage::ReplaceMessenger(const char* name, const BMessenger& messenger)
{
	char bytes[vn_MessageCodec::kMessengerSize];
	vn_MessageCodec::EncodeMessenger(messenger, bytes);
	return _ReplaceValue(name, B_MESSENGER_TYPE, 0, bytes, sizeof(bytes));
}

status_t
BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return ReplaceRef(name, 0, ref);
}

status_t
BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	std::string bytes;
	vn_MessageCodec::EncodeRef(*ref, &bytes);
	return _ReplaceValue(name, B_REF_TYPE, index, bytes.data(), bytes.size());
}

status_t
BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

status_t
BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	return _ReplaceMessage(name, index, message);
}

status_t
BMessage::_ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (name == nullptr || message == nullptr)
		return B_BAD_VALUE;
	Field* field = _Find(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != B_MESSAGE_TYPE)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	// The copy is made before the old item is deleted, so message may even be the nested message
	// that is being replaced.
	BMessage* copy = new BMessage(*message);
	// Keeps drop or reply state out of nested messages, as in AddMessage.
	copy->fDelivery.reset();
	field->messages.replace(size_t(index), copy);
	// Drop the flattened form FindData may have kept.
	field->data.clear();
	field->ends.clear();
	return B_OK;
}

// #pragma mark - Delivery

bool
BMessage::WasDropped() const
{
	return fDelivery && fDelivery->wasDropped;
}

BPoint
BMessage::DropPoint(BPoint* offset) const
{
	// For a message that was not dropped offset stays unwritten, so callers should check
	// WasDropped() before reading it.
	if (!WasDropped())
		return BPoint();
	if (offset)
		*offset = fDelivery->dropOffset;
	return fDelivery->dropPoint;
}

void
BMessage::vn_SetDropped(BPoint dropPoint, BPoint offset)
{
	// The drop is kept in the delivery state, which WasDropped and DropPoint read, and once more
	// as fields below.
	vn_app::Delivery& delivery = vn_Delivery();
	delivery.wasDropped = true;
	delivery.dropPoint = dropPoint;
	delivery.dropOffset = offset;
	// Receivers also read the drop from the message's own fields; fields of
	// those names the sender added (of any type or count) give way.
	(void)RemoveName("_drop_point_");
	(void)RemoveName("_drop_offset_");
	(void)AddPoint("_drop_point_", dropPoint);
	(void)AddPoint("_drop_offset_", offset);
}

// True only while a synchronous sender still has no answer; it turns false once SendReply has
// marked the message as replied.
bool
BMessage::IsSourceWaiting() const
{
	return fDelivery && fDelivery->slot && !fDelivery->replied;
}

bool
BMessage::IsReply() const
{
	return fDelivery && fDelivery->isReply;
}

// The message that this one answers, as copied by SendReply, or null. It belongs to this message
// and goes with its delivery state.
const BMessage*
BMessage::Previous() const
{
	return fDelivery ? fDelivery->previous.get() : nullptr;
}

BMessenger
BMessage::ReturnAddress() const
{
	// A negative looper token means there is no address to reply to; the result is then a default
	// messenger.
	if (!fDelivery || fDelivery->replyLooper < 0)
		return BMessenger();
	return BMessenger::vn_FromTokens(fDelivery->replyLooper, fDelivery->replyHandler, getpid());
}

status_t
BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}

status_t
BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	// Without a handler the messenger stays a default one, and its tokens are passed on as the
	// reply address.
	BMessenger messenger;
	if (replyTo != nullptr)
		messenger = BMessenger(replyTo);
	return SendReply(reply, messenger, timeout);
}

status_t
BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
	(void)timeout; // Queues never fill up, so delivery never waits.
	if (reply == nullptr)
		return B_BAD_VALUE;
	// Without delivery state there is neither a waiting sender nor a return address, so nothing
	// can be answered.
	if (!fDelivery)
		return B_BAD_REPLY;
	// Works on a copy, so the caller's reply is not marked as a reply and can be sent again.
	BMessage answer(*reply);
	vn_app::Delivery& delivery = answer.vn_Delivery();
	delivery.isReply = true;
	delivery.previous = std::make_unique<BMessage>(*this);
	// The kept original is there to be read by the receiver of the reply. Without its delivery
	// state it does not drag along an earlier Previous() of its own.
	delivery.previous->fDelivery.reset();
	if (fDelivery->slot) {
		if (fDelivery->replied)
			return B_DUPLICATE_REPLY;
		// Set before the slot is completed, so neither the destructor nor a second reply completes
		// it again.
		fDelivery->replied = true;
		// On this path the answer does not pass through SendTo, so the address for answering it is
		// written into its delivery state here.
		delivery.replyLooper = replyTo.vn_LooperToken();
		delivery.replyHandler = replyTo.vn_HandlerToken();
		fDelivery->slot->Complete(std::move(answer));
		return B_OK;
	}
	// Senders that do not wait are reached through their return address. The replied mark is not
	// used on this path, so several replies can be sent.
	if (fDelivery->replyLooper < 0)
		return B_BAD_REPLY;
	return vn_app::SendTo(fDelivery->replyLooper, fDelivery->replyHandler, answer,
		replyTo.vn_LooperToken(), replyTo.vn_HandlerToken(), nullptr);
}

status_t
BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
	bigtime_t replyTimeout)
{
	// Sends a reply and waits for the answer to it, which ends up in replyToReply.
	if (reply == nullptr || replyToReply == nullptr)
		return B_BAD_VALUE;
	if (!fDelivery)
		return B_BAD_REPLY;
	if (fDelivery->slot) {
		// The waiting sender takes the reply and does not answer it.
		status_t status = SendReply(reply, BMessenger(), sendTimeout);
		// Reported as B_NO_REPLY right away instead of waiting for an answer; on an error
		// replyToReply is left as it was.
		if (status == B_OK)
			*replyToReply = BMessage(B_NO_REPLY);
		return status;
	}
	if (fDelivery->replyLooper < 0)
		return B_BAD_REPLY;
	BMessenger target = ReturnAddress();
	// Goes out as an ordinary synchronous message to the return address, so unlike the other forms
	// it does not mark the message as a reply or attach the original here.
	return target.SendMessage(reply, replyToReply, sendTimeout, replyTimeout);
}
