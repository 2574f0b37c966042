/*
 * Stores untyped pointers in one std::vector and puts index checks in front of it. The short forms
 * lean on the full ones: appending is inserting at CountItems(), FirstItem() and LastItem() go
 * through ItemAt(), and HasItem() through IndexOf(). Failed allocations while adding are turned
 * into false. There is no locking, so threads that share a list must take turns.
 */
#include "List.h"

#include <algorithm>
#include <new>

namespace {
// Room made ahead of time at most; more grows as items come.
const int32 kMaxBlockSize = 4096;
}

// The size is only a hint: 20 reserves 20 slots, 100000 reserves 4096, and zero or less reserves
// none.
BList::BList(int32 blockSize)
{
	if (blockSize > 0)
		fItems.reserve(size_t(std::min(blockSize, kMaxBlockSize)));
}

// Copies the pointers, not what they point to, so both lists then refer to the same items.
BList::BList(const BList& other) = default;

BList::~BList()
{
}

BList&
BList::operator=(const BList& other) = default;

bool
BList::AddItem(void* item)
{
	return AddItem(item, CountItems());
}

bool
BList::AddItem(void* item, int32 index)
{
	// An index equal to the count is valid and means append: with 3 items, 0 to 3 are accepted.
	if (index < 0 || index > CountItems())
		return false;
	try {
		fItems.insert(fItems.begin() + index, item);
	} catch (const std::bad_alloc&) {
		return false;
	}
	return true;
}

bool
BList::AddList(const BList* list)
{
	return AddList(list, CountItems());
}

bool
BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > CountItems())
		return false;
	try {
		// A copy first: the list may be this one.
		std::vector<void*> added = list->fItems;
		// Adding [A, B] to itself at index 1 gives [A, A, B, B].
		fItems.insert(fItems.begin() + index, added.begin(), added.end());
	} catch (const std::bad_alloc&) {
		return false;
	}
	return true;
}

bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	fItems.erase(fItems.begin() + index);
	return true;
}

void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	// Read before the erase, which moves the later items down into this slot.
	void* item = fItems[size_t(index)];
	fItems.erase(fItems.begin() + index);
	return item;
}

bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= CountItems() || count < 0)
		return false;
	// Compares with the room left instead of adding first, since index + count could overflow
	// int32. With 5 items, index 3 and count 10, 10 > 2 makes the end 5 and two items go. A count
	// of 0 removes nothing and still returns true.
	int32 end = count > CountItems() - index ? CountItems() : index + count;
	fItems.erase(fItems.begin() + index, fItems.begin() + end);
	return true;
}

void
BList::MakeEmpty()
{
	fItems.clear();
}

void
BList::SortItems(int (*compare)(const void*, const void*))
{
	if (compare == nullptr)
		return;
	// The comparison receives the addresses of the two slots, so it must dereference once to reach
	// the item pointers.
	std::stable_sort(fItems.begin(), fItems.end(),
	    [compare](void* const& a, void* const& b) { return compare(&a, &b) < 0; });
}

void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[size_t(index)];
}

void*
BList::FirstItem() const
{
	return ItemAt(0);
}

void*
BList::LastItem() const
{
	// On an empty list this asks for index -1, which ItemAt() answers with NULL.
	return ItemAt(CountItems() - 1);
}

void*
BList::Items() const
{
	return fItems.empty() ? nullptr : const_cast<void**>(fItems.data());
}

bool
BList::HasItem(void* item) const
{
	return IndexOf(item) >= 0;
}

int32
BList::IndexOf(void* item) const
{
	// Compares addresses, not the contents behind them, in a linear search from the front.
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32
BList::CountItems() const
{
	return int32(fItems.size());
}

bool
BList::IsEmpty() const
{
	return fItems.empty();
}

void
BList::DoForEach(bool (*function)(void* item))
{
	if (function == nullptr)
		return;
	// By index, so that a function that removes items ends the walk early
	// instead of reading freed memory.
	for (int32 i = 0; i < CountItems(); i++) {
		if (function(fItems[size_t(i)]))
			break;
	}
}

void
BList::DoForEach(bool (*function)(void* item, void* argument), void* argument)
{
	if (function == nullptr)
		return;
	// The count is read again on each round, so items appended by the function are visited too.
	for (int32 i = 0; i < CountItems(); i++) {
		if (function(fItems[size_t(i)], argument))
			break;
	}
}
