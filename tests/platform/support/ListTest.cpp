// BList: insertion, removal and lookup by index and by item, with indices
// out of range refused; sorting and walking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <List.h>

namespace {

// Items are pointers into this array; a list prints as their letters.
char sLetters[] = "abcdefgh";

// The same letter gives the same address, so items can be looked up by pointer. c must lie within
// 'a' to 'h', the letters of the array.
void*
L(char c)
{
	return &sLetters[c - 'a'];
}

// Reads the list through CountItems and ItemAt, as a caller would. The items must point to chars,
// as those from L do.
std::string
Letters(const BList& list)
{
	std::string text;
	for (int32 i = 0; i < list.CountItems(); i++)
		text += *static_cast<char*>(list.ItemAt(i));
	return text;
}

// The list borrows its items from sLetters, so several lists can share them and nothing has to be
// freed.
BList
ListOf(const char* letters)
{
	BList list;
	for (const char* c = letters; *c != '\0'; c++)
		list.AddItem(L(*c));
	return list;
}

} // namespace

// Two cases need a second look. "add itself" puts abc into abc at 1, giving a, abc, bc, so the
// list must not trip over its own growth. "remove past end" asks for 10 items from index 1 and
// gets the two there are, while a start at 3, just behind the last item, is refused.
TEST(List, ChangesAtEveryIndexAndRefusesOutOfRange)
{
	// change works on a fresh "abc" and returns whether the call did its work; after is how the
	// list must then read, which is "abc" again for a refused call.
	struct Case {
		const char* name;
		bool (*change)(BList&);
		bool result;
		const char* after;
	} cases[] = {
		{ "insert first", [](BList& l) { return l.AddItem(L('f'), 0); }, true, "fabc" },
		{ "insert middle", [](BList& l) { return l.AddItem(L('f'), 2); }, true, "abfc" },
		{ "insert at end", [](BList& l) { return l.AddItem(L('f'), 3); }, true, "abcf" },
		{ "insert past end", [](BList& l) { return l.AddItem(L('f'), 4); }, false, "abc" },
		{ "insert before start", [](BList& l) { return l.AddItem(L('f'), -1); }, false, "abc" },
		{ "add list",
		    [](BList& l) {
		        // Gone when the lambda returns, while the list is read later: AddList has to take
		        // over the item pointers and not refer to this list.
		        BList o = ListOf("de");
		        return l.AddList(&o);
		    },
		    true, "abcde" },
		{ "add list at 1",
		    [](BList& l) {
		        // Going in at 1, "de" lands between a and b, and "bc" moves back by two.
		        BList o = ListOf("de");
		        return l.AddList(&o, 1);
		    },
		    true, "adebc" },
		{ "add list past end",
		    [](BList& l) {
		        BList o = ListOf("d");
		        return l.AddList(&o, 4);
		    },
		    false, "abc" },
		{ "add itself", [](BList& l) { return l.AddList(&l, 1); }, true, "aabcbc" },
		{ "add NULL", [](BList& l) { return l.AddList(nullptr); }, false, "abc" },
		{ "remove item", [](BList& l) { return l.RemoveItem(L('b')); }, true, "ac" },
		{ "remove unlisted", [](BList& l) { return l.RemoveItem(L('h')); }, false, "abc" },
		{ "remove at 0", [](BList& l) { return l.RemoveItem(int32(0)) == L('a'); }, true, "bc" },
		{ "remove at end", [](BList& l) { return l.RemoveItem(int32(3)) != nullptr; }, false,
		    "abc" },
		{ "remove at -1", [](BList& l) { return l.RemoveItem(int32(-1)) != nullptr; }, false,
		    "abc" },
		{ "remove two", [](BList& l) { return l.RemoveItems(0, 2); }, true, "c" },
		{ "remove past end", [](BList& l) { return l.RemoveItems(1, 10); }, true, "a" },
		{ "remove from end", [](BList& l) { return l.RemoveItems(3, 1); }, false, "abc" },
		{ "remove negative", [](BList& l) { return l.RemoveItems(0, -1); }, false, "abc" },
		{ "make empty",
		    [](BList& l) {
		        l.MakeEmpty();
		        return l.IsEmpty();
		    },
		    true, "" },
	};
	for (const Case& c : cases) {
		BList list = ListOf("abc");
		EXPECT_EQ(c.change(list), c.result) << c.name;
		EXPECT_EQ(Letters(list), c.after) << c.name;
	}
}

TEST(List, FindsItemsByIndexAndByItem)
{
	// The letter b is in twice, at 1 and 3; IndexOf must give the first.
	BList list = ListOf("abcb");
	EXPECT_EQ(list.CountItems(), 4);
	EXPECT_FALSE(list.IsEmpty());
	EXPECT_EQ(list.FirstItem(), L('a'));
	EXPECT_EQ(list.LastItem(), L('b'));
	EXPECT_EQ(list.IndexOf(L('b')), 1);
	EXPECT_EQ(list.IndexOf(L('h')), -1);
	EXPECT_TRUE(list.HasItem(L('c')));
	EXPECT_FALSE(list.HasItem(nullptr));
	// 4 is the first index behind the four items, the nearest wrong one.
	for (int32 index : { -1, 4, 1000 })
		EXPECT_EQ(list.ItemAt(index), nullptr) << index;
	void** items = static_cast<void**>(list.Items());
	ASSERT_NE(items, nullptr);
	EXPECT_EQ(items[2], L('c'));

	// A copy is a list of its own.
	BList copy(list);
	// The cast picks the removal by index: a bare 0 could also be read as a null item pointer.
	copy.RemoveItem(int32(0));
	EXPECT_EQ(Letters(list), "abcb");
	EXPECT_EQ(Letters(copy), "bcb");

	BList empty(0);
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
	EXPECT_EQ(empty.Items(), nullptr);
	EXPECT_EQ(empty.RemoveItem(int32(0)), nullptr);
}

TEST(List, SortsWithPointersToItemsAndWalksUntilTold)
{
	// Sorted by letter, descending; the comparison gets pointers to the items.
	BList list = ListOf("cadbe");
	// An item is a char*, so a and b are pointers to char*: the first * reads the item, the second
	// its letter. y - x puts the greater letter first.
	list.SortItems([](const void* a, const void* b) {
		char x = **static_cast<char* const*>(a);
		char y = **static_cast<char* const*>(b);
		return int(y) - int(x);
	});
	EXPECT_EQ(Letters(list), "edcba");
	// Equal items keep their order.
	char first = 'q', second = 'q';
	// The two hold the same letter at different addresses, so the pointer shows which one came out
	// first. The C library's qsort gives no such promise.
	BList equal;
	equal.AddItem(&first);
	equal.AddItem(&second);
	equal.SortItems([](const void*, const void*) { return 0; });
	EXPECT_EQ(equal.ItemAt(0), &first);

	// Static, because DoForEach takes a plain function pointer and a lambda with captures does not
	// turn into one.
	static std::string sSeen;
	sSeen.clear();
	// Returning true ends the walk after the current item: of "edcba" the c is still seen, b and a
	// are not.
	list.DoForEach([](void* item) {
		sSeen += *static_cast<char*>(item);
		return *static_cast<char*>(item) == 'c';
	});
	EXPECT_EQ(sSeen, "edc");

	std::string seen;
	// This form hands its last argument on to the function, so the result can be a local string.
	list.DoForEach(
	    [](void* item, void* argument) {
		    *static_cast<std::string*>(argument) += *static_cast<char*>(item);
		    return false;
	    },
	    &seen);
	EXPECT_EQ(seen, "edcba");

	// A walk whose function empties the list ends there.
	static BList* sList;
	// The one argument carries the counter, so the list has to reach the lambda through a static.
	sList = &list;
	int calls = 0;
	// The list starts with five items and has none after the first call. The walk has to look at
	// the count again before going on, or it would read items that are gone.
	list.DoForEach(
	    [](void*, void* count) {
		    ++*static_cast<int*>(count);
		    sList->MakeEmpty();
		    return false;
	    },
	    &calls);
	EXPECT_EQ(calls, 1);
}
