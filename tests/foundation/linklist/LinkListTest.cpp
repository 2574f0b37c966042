/*
 * Checks a linked list that owns its elements and remembers a cursor. Tests build a list from
 * integer keys with one helper, move or remove through the cursor, then read the keys back with
 * another helper. That second helper walks the list's own cursor, so cursor checks have to come
 * before it. A shared count of live elements starts at zero for each test and must end there,
 * which exposes leaked elements.
 */
#include <LinkList.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An element that counts the live instances, so that ownership shows.
struct Item {
	static int sAlive;
	int key;
	int serial;

	Item(int key = 0, int serial = 0)
	    : key(key)
	    , serial(serial)
	{
		sAlive++;
	}
	// A copy is destroyed like any other instance, so it has to be counted too; otherwise the
	// count would drop below zero.
	Item(const Item& other)
	    : key(other.key)
	    , serial(other.serial)
	{
		sAlive++;
	}
	Item& operator=(const Item& other) = default;
	virtual ~Item() { sAlive--; }
	// Ignores serial, so a search by key can match several elements and serial then tells which
	// one was found.
	bool operator==(const Item& other) const { return key == other.key; }
};

int Item::sAlive = 0;

class LinkListTest : public ::testing::Test {
protected:
	void SetUp() override { Item::sAlive = 0; }
	// Runs after the test body has returned, when its local lists and search keys are already
	// destroyed.
	void TearDown() override { EXPECT_EQ(Item::sAlive, 0) << "an element leaked or was lost"; }

	// A list holding the keys in order (serial = position).
	static void Fill(LinkList<Item>& list, const std::vector<int>& keys)
	{
		int serial = 0;
		// ASSERT_TRUE returns from the function it stands in, so this helper must return void, and
		// a failure ends the filling but not the calling test.
		for (int key : keys)
			ASSERT_TRUE(list.Insert(new Item(key, serial++)));
	}

	static std::vector<int> Keys(LinkList<Item>& list)
	{
		std::vector<int> keys;
		for (Item* item = list.First(); item != NULL; item = list.Next())
			keys.push_back(item->key);
		return keys;
	}
};

} // namespace

TEST_F(LinkListTest, EmptyList)
{
	LinkList<Item> list;
	EXPECT_EQ(list.CursorIndex(), -1);
	EXPECT_EQ(list.Next(), nullptr); // off the list: no crash
	EXPECT_EQ(list.First(), nullptr);
	// First sets the index to 0 even with nothing to point at, so index 0 does not prove that an
	// element exists.
	EXPECT_EQ(list.CursorIndex(), 0);
	EXPECT_FALSE(list.Remove());
	EXPECT_EQ(list.Position(int32(3)), nullptr);
	// A bare 0 is also a null pointer constant, and Get has a pointer overload; the cast selects
	// the one taking an index.
	EXPECT_EQ(list.Get(int32(0)), nullptr);
	EXPECT_EQ(list.Size(), 0);
	EXPECT_EQ(list.UnLinkNext(NULL), nullptr);
	list.UnLinkAll();
	list.Clear();
}

TEST_F(LinkListTest, InsertKeepsOrderAndTheCursor)
{
	LinkList<Item> list;
	Fill(list, { 1, 2 });
	list.First();
	list.Insert(new Item(3));
	EXPECT_EQ(list.CursorIndex(), 0);
	EXPECT_EQ(list.Current()->key, 1);
	EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3 }));
	EXPECT_EQ(list.Size(), 3);
}

TEST_F(LinkListTest, RemoveStepsTheCursorBack)
{
	LinkList<Item> list;
	Fill(list, { 10, 11, 12, 13 });
	list.Get(int32(2));
	ASSERT_TRUE(list.Remove());
	EXPECT_EQ(list.CursorIndex(), 1);
	EXPECT_EQ(list.Current()->key, 11);
	// The cursor went back from the removed 12 to 11, so Next reaches 13 without skipping it.
	EXPECT_EQ(list.Next()->key, 13);

	list.First();
	ASSERT_TRUE(list.Remove());
	// With no element before the removed one, the cursor lands on the new first element instead.
	EXPECT_EQ(list.CursorIndex(), 0);
	EXPECT_EQ(list.Current()->key, 11);
	EXPECT_EQ(Keys(list), (std::vector<int> { 11, 13 }));
	EXPECT_EQ(Item::sAlive, 2);

	// Removing the last node moves "last" back too.
	list.Get(int32(1));
	ASSERT_TRUE(list.Remove());
	list.Insert(new Item(14));
	EXPECT_EQ(Keys(list), (std::vector<int> { 11, 14 }));
}

TEST_F(LinkListTest, RemovingTheOnlyElementEmptiesTheList)
{
	LinkList<Item> list;
	Fill(list, { 1 });
	list.First();
	EXPECT_TRUE(list.Remove());
	EXPECT_EQ(list.Current(), nullptr);
	EXPECT_EQ(list.Size(), 0);
	EXPECT_EQ(list.First(), nullptr);
	EXPECT_FALSE(list.Remove());
	Fill(list, { 2 });
	EXPECT_EQ(Keys(list), (std::vector<int> { 2 }));
}

TEST_F(LinkListTest, RemovalLoopSkipsTheElementAfterARemovedFirst)
{
	LinkList<Item> list;
	Fill(list, { 7, 7, 1, 7 });
	// Removing the first 7 puts the cursor on the second 7, and Next then steps past it to 1, so
	// it is never examined. The last 7 is removed normally because the cursor steps back to 1.
	// That leaves 7, 1.
	for (Item* item = list.First(); item != NULL; item = list.Next()) {
		if (item->key == 7)
			list.Remove();
	}
	EXPECT_EQ(Keys(list), (std::vector<int> { 7, 1 }));
}

TEST_F(LinkListTest, SearchesMoveTheCursor)
{
	LinkList<Item> list;
	Fill(list, { 5, 6, 7, 6 });
	Item six(6);
	Item missing(9);
	EXPECT_EQ(list.Get(&six)->serial, 1);
	EXPECT_EQ(list.CursorIndex(), 1);
	EXPECT_EQ(list.FindNext(&six)->Element()->serial, 1); // the cursor's own element counts
	// FindNext starts at the cursor itself, so without this step it would return serial 1 again.
	list.Next();
	EXPECT_EQ(list.FindNext(&six)->Element()->serial, 3);
	// Searches from the start whatever the cursor, hence 1 although the cursor was just at 3.
	EXPECT_EQ(list.Position(&six), 1);
	EXPECT_TRUE(list.InList(&six));

	// A failed search leaves the cursor off the list.
	EXPECT_EQ(list.Get(&missing), nullptr);
	EXPECT_EQ(list.Current(), nullptr);
	EXPECT_EQ(list.Position((Item*)NULL), -1);
	EXPECT_FALSE(list.InList(&missing));
	EXPECT_EQ(list.FindNext(NULL), nullptr);
}

TEST_F(LinkListTest, PositionClampsAndWalksFromTheNearestPlace)
{
	LinkList<Item> list;
	Fill(list, { 0, 1, 2, 3, 4, 5, 6 });
	EXPECT_EQ(list.Get(int32(-5))->serial, 0);
	EXPECT_EQ(list.Get(int32(7 + 3))->serial, 6);
	EXPECT_EQ(list.CursorIndex(), 6);
	// Every start and every target, so each walking direction is used.
	for (int32 from = -1; from <= 7; from++) {
		for (int32 to = -2; to <= 9; to++) {
			SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
			if (from < 0) {
				// Searching for a key that is not there is how the walk gets a start off the list.
				Item missing(99);
				list.Get(&missing);
			} else {
				list.Position(from);
			}
			int32 expected = to < 0 ? 0 : (to > 6 ? 6 : to);
			ListNode<Item>* node = list.Position(to);
			ASSERT_NE(node, nullptr);
			EXPECT_EQ(node->Element()->serial, expected);
			EXPECT_EQ(list.CursorIndex(), expected);
		}
	}
}

TEST_F(LinkListTest, UnLinkHandsElementsBack)
{
	LinkList<Item> list;
	Fill(list, { 1, 2, 3 });
	Item two(2);
	Item* unlinked = list.UnLink(&two);
	ASSERT_NE(unlinked, nullptr);
	EXPECT_EQ(unlinked->key, 2);
	EXPECT_EQ(list.Current()->key, 1);
	EXPECT_EQ(Keys(list), (std::vector<int> { 1, 3 }));
	delete unlinked;

	Item missing(9);
	list.First();
	EXPECT_EQ(list.UnLinkNext(&missing), nullptr);
	EXPECT_EQ(list.Size(), 2);

	// UnLinkAll empties the list without deleting, so the pointers must be collected first or the
	// elements could no longer be freed.
	std::vector<Item*> kept;
	for (Item* item = list.First(); item != NULL; item = list.Next())
		kept.push_back(item);
	list.UnLinkAll();
	EXPECT_EQ(list.Size(), 0);
	EXPECT_EQ(list.First(), nullptr);
	EXPECT_EQ(Item::sAlive, 4); // the two keys, and the two unlinked elements
	for (Item* item : kept)
		delete item;
}

TEST_F(LinkListTest, RemoveByKey)
{
	struct {
		std::vector<int> keys;
		bool all;
		bool removed;
		std::vector<int> after;
	} cases[] = {
		{ { 1, 2, 2, 2, 3 }, true, true, { 1, 3 } },
		{ { 2, 2, 1, 2 }, true, true, { 1 } },
		{ { 2, 2, 1, 2 }, false, true, { 2, 1, 2 } },
		{ { 1, 3 }, true, false, { 1, 3 } },
		{ {}, true, false, {} },
		{ { 2 }, true, true, {} },
	};
	for (const auto& c : cases) {
		LinkList<Item> list;
		Fill(list, c.keys);
		Item key(2);
		EXPECT_EQ(list.Remove(&key, c.all), c.removed);
		EXPECT_EQ(Keys(list), c.after);
	}
	LinkList<Item> list;
	EXPECT_FALSE(list.Remove(NULL, true));
}

TEST_F(LinkListTest, RemoveByAKeyThatIsItselfAnElement)
{
	LinkList<Item> list;
	Fill(list, { 4, 5, 4, 4 });
	Item* key = list.Get(int32(0));
	// The key is element 0 and is deleted by this very call, yet the two 4s behind it must still
	// be matched.
	EXPECT_TRUE(list.Remove(key, true));
	EXPECT_EQ(Keys(list), (std::vector<int> { 5 }));
}

TEST_F(LinkListTest, CopiesAreDeepAndSelfCopiesSafe)
{
	LinkList<Item> list;
	Fill(list, { 1, 2, 3 });
	LinkList<Item> other;
	Fill(other, { 9 });
	EXPECT_EQ(other.Copy(list), 3);
	EXPECT_EQ(Keys(other), (std::vector<int> { 1, 2, 3 }));
	other.First()->key = 100;
	EXPECT_EQ(list.First()->key, 1);

	EXPECT_EQ(list.Copy(list), 3);
	// Assigned to itself through a reference (written directly, clang warns).
	const auto& same = list;
	list = same;
	EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3 }));

	// Only the three elements present at the start are copied; following the growing end would
	// never finish.
	list.Insert(list);
	EXPECT_EQ(Keys(list), (std::vector<int> { 1, 2, 3, 1, 2, 3 }));

	LinkList<Item> constructed(list);
	EXPECT_EQ(Keys(constructed), (std::vector<int> { 1, 2, 3, 1, 2, 3 }));
	other = constructed;
	EXPECT_EQ(other.Size(), 6);

	Item added(42);
	EXPECT_TRUE(list.Add(added));
	// Index 99 clamps to the last element, the copy that Add made, so the local 42 stays
	// unchanged.
	list.Get(int32(99))->key = 43;
	EXPECT_EQ(added.key, 42);
}
