/*
 * Stores typed attributes on files through BNode and reads them back, checking bytes, sizes, types
 * and error codes. Values are usually written through one node and read through another on the
 * same path, so that the result must come from the file and not from the object. The cases run
 * from small values to ones written in hundreds of pieces, and include attributes copied by an
 * outside program or set directly with setxattr. Names are listed with a cursor kept in the node,
 * which has to be rewound before a second pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/xattr.h>

#include <Node.h>
#include <TypeConstants.h>

#include "TestEnvironment.h"

using VarnookTest::WriteFile;

TEST(AttributeTest, RoundTripKeepsTypeAndBytes)
{
	std::string path = WriteFile("attrs.txt", "content");
	BNode node(path.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);

	// The four bytes of this number all differ, so a swapped or lost byte would change the value.
	const int32 number = 0x12345678;
	const bool flag = true;
	const char text[] = "Grüße";
	// The blob begins with a zero byte followed by 4999 bytes of value 1. Code that treated the
	// value as a C string would see it as empty.
	std::string blob(5000, '\x01');
	blob[0] = '\0';
	ASSERT_EQ(node.WriteAttr("vn:long", B_INT32_TYPE, 0, &number, 4), 4);
	ASSERT_EQ(node.WriteAttr("vn:bool", B_BOOL_TYPE, 0, &flag, 1), 1);
	// strlen counts bytes, not letters, and leaves out the terminator. The zero-filled readText
	// buffer supplies the terminator when the text is compared later.
	ASSERT_EQ(
			node.WriteAttr("vn:text", B_STRING_TYPE, 0, text, strlen(text)), ssize_t(strlen(text)));
	ASSERT_EQ(
			node.WriteAttr("vn:raw", B_RAW_TYPE, 0, blob.data(), blob.size()), ssize_t(blob.size()));

	// A fresh node on the same file sees the same values.
	BNode again(path.c_str());
	attr_info info;
	ASSERT_EQ(again.GetAttrInfo("vn:long", &info), B_OK);
	EXPECT_EQ(info.type, uint32(B_INT32_TYPE));
	EXPECT_EQ(info.size, 4);
	int32 readNumber = 0;
	ASSERT_EQ(again.ReadAttr("vn:long", B_INT32_TYPE, 0, &readNumber, 4), 4);
	EXPECT_EQ(readNumber, number);
	ASSERT_EQ(again.GetAttrInfo("vn:text", &info), B_OK);
	EXPECT_EQ(info.type, uint32(B_STRING_TYPE));
	char readText[32] = {};
	ASSERT_EQ(again.ReadAttr("vn:text", B_STRING_TYPE, 0, readText, sizeof(readText)),
			ssize_t(strlen(text)));
	EXPECT_STREQ(readText, text);
	// The '?' filling differs from all bytes of the blob, so a part that was not really read would
	// be noticed.
	std::string readBlob(blob.size(), '?');
	ASSERT_EQ(again.ReadAttr("vn:raw", B_RAW_TYPE, 0, readBlob.data(), readBlob.size()),
			ssize_t(blob.size()));
	EXPECT_EQ(readBlob, blob);

	std::set<std::string> names;
	char name[B_ATTR_NAME_LENGTH];
	while (again.GetNextAttrName(name) == B_OK)
		names.insert(name);
	// The whole set is compared, so any extra name that the storage exposed for its own use would
	// fail the test as much as a missing one.
	EXPECT_EQ(names, (std::set<std::string> { "vn:long", "vn:bool", "vn:text", "vn:raw" }));
	// The loop above left the cursor at the end; only after the rewind does the next call deliver
	// a name again.
	ASSERT_EQ(again.RewindAttrs(), B_OK);
	EXPECT_EQ(again.GetNextAttrName(name), B_OK);
}

TEST(AttributeTest, OffsetsGrowAndTypeChanges)
{
	std::string path = WriteFile("grow.txt", "");
	BNode node(path.c_str());
	ASSERT_EQ(node.WriteAttr("piece", B_RAW_TYPE, 0, "abc", 3), 3);
	// Writing two bytes at offset 5 of a three-byte value leaves a gap at offsets 3 and 4, which
	// reads as zeros, and gives a size of 5 + 2 = 7. The type passed with the later write replaces
	// the earlier one.
	ASSERT_EQ(node.WriteAttr("piece", B_STRING_TYPE, 5, "xy", 2), 2);
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("piece", &info), B_OK);
	EXPECT_EQ(info.size, 7);
	EXPECT_EQ(info.type, uint32(B_STRING_TYPE));
	char buffer[8] = {};
	// Type 0 is accepted although the stored type is a string, so a reader need not know the type.
	// The count returned is the 7 bytes there are, not the 8 asked for.
	ASSERT_EQ(node.ReadAttr("piece", 0, 0, buffer, sizeof(buffer)), 7);
	EXPECT_EQ(std::string(buffer, 7), std::string("abc\0\0xy", 7));
	ASSERT_EQ(node.ReadAttr("piece", 0, 5, buffer, sizeof(buffer)), 2);
	// Reading beyond the end counts as zero bytes read, not as an error.
	EXPECT_EQ(node.ReadAttr("piece", 0, 100, buffer, sizeof(buffer)), 0);
}

TEST(AttributeTest, LargeValuesWrittenInPieces)
{
	// Bigger than any file system keeps beside a file: such values live in
	// the large-value store and are still written piece by piece.
	std::string path = WriteFile("archive.zip", "");
	BNode node(path.c_str());
	const size_t kPiece = 1024;
	const size_t kPieces = 300;
	std::string expected;
	for (size_t i = 0; i < kPieces; i++) {
		// The pieces add up to 300 * 1024 = 307200 bytes. The fill letter changes from piece to
		// piece, so swapping neighbouring pieces or writing one at the wrong offset would spoil
		// the final comparison.
		std::string piece(kPiece, char('a' + i % 26));
		ASSERT_EQ(node.WriteAttr("zipped", B_RAW_TYPE, i * kPiece, piece.data(), piece.size()),
				ssize_t(kPiece))
				<< i;
		expected += piece;
	}
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("zipped", &info), B_OK);
	EXPECT_EQ(info.size, off_t(expected.size()));
	EXPECT_EQ(info.type, uint32(B_RAW_TYPE));
	std::string back(expected.size(), '?');
	ASSERT_EQ(BNode(path.c_str()).ReadAttr("zipped", B_RAW_TYPE, 0, back.data(), back.size()),
			ssize_t(back.size()));
	EXPECT_EQ(back, expected);

	ASSERT_EQ(node.RemoveAttr("zipped"), B_OK);
	EXPECT_EQ(node.GetAttrInfo("zipped", &info), B_ENTRY_NOT_FOUND);
	// The check covers the whole folder, so a value left there for any other file would fail it as
	// well. The folder itself has to exist, since this form of is_empty throws for a missing path.
	std::string store = VarnookTest::HomeDir() + "/.local/share/varnook/attributes";
	// Removing the attribute removes its stored bytes too.
	EXPECT_TRUE(std::filesystem::is_empty(store));
}

TEST(AttributeTest, CopiesWithAttributesDoNotShareChanges)
{
	std::string original = WriteFile("original", "");
	std::string big(10000, 'o');
	{
		BNode node(original.c_str());
		ASSERT_EQ(node.WriteAttr("big", B_RAW_TYPE, 0, big.data(), big.size()),
			ssize_t(big.size()));
	}
	std::string copy = VarnookTest::TestDir() + "/copy";
	std::string output;
	// cp copies the extended attributes as plain bytes and knows nothing of how BNode uses them,
	// so both files start out with identical ones.
	ASSERT_EQ(VarnookTest::RunProgram(
				  {VarnookTest::BinDir() + "/cp", "--preserve=xattr", original, copy}, &output),
		0)
		<< output;

	BNode copied(copy.c_str());
	// The copy is changed in two ways, by overwriting its first byte and by removing the
	// attribute. Neither may reach the original, whose 10000 bytes are read back below.
	ASSERT_EQ(copied.WriteAttr("big", B_RAW_TYPE, 0, "c", 1), 1);
	ASSERT_EQ(copied.RemoveAttr("big"), B_OK);
	std::string back(big.size(), '?');
	ASSERT_EQ(BNode(original.c_str()).ReadAttr("big", B_RAW_TYPE, 0, back.data(), back.size()),
		ssize_t(big.size()));
	EXPECT_EQ(back, big);
}

TEST(AttributeTest, MissingAttributesFailCleanly)
{
	std::string path = WriteFile("none.txt", "");
	BNode node(path.c_str());
	char buffer[4];
	attr_info info;
	EXPECT_EQ(node.ReadAttr("absent", B_RAW_TYPE, 0, buffer, 4), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(node.GetAttrInfo("absent", &info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(node.RemoveAttr("absent"), B_ENTRY_NOT_FOUND);
	char name[B_ATTR_NAME_LENGTH];
	EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
	// An empty name is rejected as a bad argument, which is kept apart from a valid name that is
	// not found.
	EXPECT_EQ(node.ReadAttr("", B_RAW_TYPE, 0, buffer, 4), B_BAD_VALUE);

	// An attribute that was removed has to give the same status as one that never existed.
	ASSERT_EQ(node.WriteAttr("gone", B_RAW_TYPE, 0, "x", 1), 1);
	ASSERT_EQ(node.RemoveAttr("gone"), B_OK);
	EXPECT_EQ(node.GetAttrInfo("gone", &info), B_ENTRY_NOT_FOUND);

	BNode unset;
	EXPECT_EQ(unset.WriteAttr("x", B_RAW_TYPE, 0, "x", 1), B_NO_INIT);
}

TEST(AttributeTest, FileSystemWithoutAttributesFails)
{
	// The process file system takes no user attributes.
	BNode node("/proc/self/status");
	// Opening the node succeeds; the failure appears only when an attribute is used. The checks
	// ask for a negative result and not for a particular code.
	ASSERT_EQ(node.InitCheck(), B_OK);
	EXPECT_LT(node.WriteAttr("x", B_RAW_TYPE, 0, "x", 1), 0);
	char buffer[4];
	EXPECT_LT(node.ReadAttr("x", B_RAW_TYPE, 0, buffer, 4), 0);
}

TEST(AttributeTest, ForeignValuesReadAsRaw)
{
	std::string path = WriteFile("foreign.txt", "");
	// The value is set without BNode, so no type was recorded with it and it is reported as raw.
	// The "user." prefix belongs to the Linux attribute name and is left off when asking through
	// BNode.
	ASSERT_EQ(setxattr(path.c_str(), "user.xdg.origin.url", "http://x", 8, 0), 0);
	BNode node(path.c_str());
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("xdg.origin.url", &info), B_OK);
	EXPECT_EQ(info.type, uint32(B_RAW_TYPE));
	EXPECT_EQ(info.size, 8);
}
