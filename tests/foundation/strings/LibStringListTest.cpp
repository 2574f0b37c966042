/*
 * Checks a list of strings: searching, removing, copying, and passing through a BMessage. GetFrom
 * writes the list into the message, and SetTo and Append read it back, the first replacing the
 * entries and the second adding to them. A helper turns a list into plain strings for comparison
 * and moves the list's cursor while doing so.
 */
#include <LibStringList.h>

#include <string>
#include <vector>

#include <Message.h>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Texts(LibStringList& list)
{
	std::vector<std::string> texts;
	for (LibString* entry = list.First(); entry != NULL; entry = list.Next())
		texts.push_back((const char*)*entry);
	return texts;
}

} // namespace

TEST(LibStringList, AddFindAndRemove)
{
	LibStringList list;
	EXPECT_TRUE(list.Add("Readme"));
	EXPECT_TRUE(list.Add("readme.txt"));
	EXPECT_TRUE(list.Add("Install"));
	EXPECT_TRUE(list.InList("Install"));
	EXPECT_FALSE(list.InList("install"));

	EXPECT_STREQ(*list.Find("readme", true, -1), "Readme");
	// Comparing only six characters with case skips "Readme" and accepts "readme.txt"; a length of
	// -1 compares whole entries.
	EXPECT_STREQ(*list.Find("readme", false, 6), "readme.txt");
	EXPECT_STREQ(*list.Find("READ", true, 4), "Readme");
	EXPECT_EQ(list.Find("readme", false, -1), nullptr);

	EXPECT_TRUE(list.Remove("Readme"));
	EXPECT_FALSE(list.Remove("Readme"));
	EXPECT_EQ(Texts(list), (std::vector<std::string> { "readme.txt", "Install" }));

	LibString key("Install");
	list.Add("Install");
	// With true every match goes, both the earlier "Install" and the one just added.
	EXPECT_TRUE(list.Remove(&key, true));
	EXPECT_EQ(Texts(list), (std::vector<std::string> { "readme.txt" }));
}

TEST(LibStringList, CopiesAreIndependent)
{
	LibStringList list;
	list.Add("a");
	list.Add("b");
	LibStringList copy(list);
	LibStringList assigned;
	assigned.Add("old");
	assigned = list;
	list.First()->Concat("!");
	EXPECT_EQ(Texts(copy), (std::vector<std::string> { "a", "b" }));
	EXPECT_EQ(Texts(assigned), (std::vector<std::string> { "a", "b" }));
	// Assigned to itself through a reference (written directly, clang warns).
	const auto& same = assigned;
	assigned = same;
	EXPECT_EQ(assigned.Size(), 2);
}

TEST(LibStringList, MessageRoundTrip)
{
	LibStringList list;
	// An empty entry, a duplicate and a lone byte that is not valid UTF-8 must all come back
	// unchanged and in order.
	for (const char* text : { "first", "", "caf\xC3\xA9 \xE9", "first" })
		list.Add(text);
	BMessage message('TEST');
	message.AddString("other", "untouched");
	ASSERT_EQ(list.GetFrom(message, "names"), B_OK);

	LibStringList read;
	// Must vanish, since SetTo replaces the old entries when it succeeds.
	read.Add("stale");
	EXPECT_TRUE(read.SetTo(message, "names"));
	EXPECT_EQ(Texts(read), Texts(list));

	EXPECT_EQ(read.Append(message, "other"), 1);
	EXPECT_EQ(read.Size(), 5);
	EXPECT_STREQ(*read.Get(int32(4)), "untouched");

	// A message without the field changes nothing.
	EXPECT_FALSE(read.SetTo(message, "missing"));
	EXPECT_EQ(read.Size(), 5);
	EXPECT_EQ(read.Append(message, "missing"), 0);

	// Values of another type under the name are not strings.
	BMessage numbers;
	numbers.AddInt32("names", 3);
	EXPECT_FALSE(read.SetTo(numbers, "names"));
	EXPECT_EQ(read.Size(), 5);
}
