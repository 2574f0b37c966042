#pragma once

// BList: an ordered list of untyped pointers that grows as needed. The list
// never owns what its items point to. Indices out of range give NULL or
// false, never a crash.

#include <vector>

#include "SupportDefs.h"

class BList {
public:
	/// blockSize: how many items to make room for at first.
	BList(int32 blockSize = 20);
	BList(const BList& other);
	virtual ~BList();

	BList& operator=(const BList& other);

	/// Appends item; false only when there is no memory.
	bool AddItem(void* item);
	/// Inserts item at index (0 to CountItems()); false when out of range.
	bool AddItem(void* item, int32 index);
	/// Appends (or inserts at index) every item of list; false for NULL or
	/// an index out of range.
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);

	/// Removes the first occurrence of item; false when it is not listed.
	bool RemoveItem(void* item);
	/// Removes and returns the item at index; NULL when out of range.
	void* RemoveItem(int32 index);
	/// Removes count items from index on (fewer at the end of the list);
	/// false when index is out of range or count negative.
	bool RemoveItems(int32 index, int32 count);
	void MakeEmpty();

	/// Sorts with a qsort-style comparison that gets pointers to two items
	/// (void* const*); items that compare equal keep their order.
	void SortItems(int (*compare)(const void*, const void*));

	/// The item at index; NULL when out of range.
	void* ItemAt(int32 index) const;
	void* FirstItem() const;
	void* LastItem() const;
	/// The items as an array (valid until the list changes; NULL when empty).
	void* Items() const;

	bool HasItem(void* item) const;
	/// The index of the first occurrence of item, or -1.
	int32 IndexOf(void* item) const;
	int32 CountItems() const;
	bool IsEmpty() const;

	/// Calls function with each item in order until it returns true.
	void DoForEach(bool (*function)(void* item));
	void DoForEach(bool (*function)(void* item, void* argument), void* argument);

private:
	std::vector<void*> fItems;
};
