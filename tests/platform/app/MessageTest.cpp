/*
 * Checks BMessage as a container and as a byte format: adding, finding, replacing and removing
 * typed fields, and flattening them to memory, strings and streams. Fields are looked up by name,
 * type and index, and hold one or more values of a single type in the order they were added. The
 * helper every_type() builds a message with a wide range of fields, and expect_every_type()
 * verifies it after each copy or round trip, so the two must be changed together. Later tests
 * cover error codes, nesting limits and pointers that must stay valid while other fields change.
 */
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <AppDefs.h>
#include <DataIO.h>
#include <Entry.h>
#include <Messenger.h>

namespace {

/// A message with one field of every type, some with several values.
BMessage
every_type()
{
	BMessage message('TEST');
	message.AddString("string", "first");
	// An empty string is a value in its own right and must keep its place between the other two.
	message.AddString("string", "");
	message.AddString("string", "third with \"quotes\"\n");
	message.AddBool("bool", true);
	message.AddBool("bool", false);
	message.AddInt8("int8", -128);
	message.AddInt16("int16", -32000);
	message.AddInt32("int32", INT32_MIN);
	message.AddInt32("int32", 7);
	message.AddInt64("int64", INT64_MAX);
	message.AddUInt32("uint32", 0xdeadbeef);
	message.AddFloat("float", 1.5f);
	message.AddDouble("double", -2.25e300);
	message.AddPoint("point", BPoint(3, -4));
	message.AddRect("rect", BRect(0, 0, 9, 9));
	// Only the presence of this field is checked, through the name count; the address itself is
	// not read back.
	message.AddPointer("pointer", &message);
	// The leading zero byte would cut the data short if it were ever handled as a C string.
	const char raw[] = { 0, 1, 2, 3, 'x' };
	// The last argument false marks the values as variable in size, so 5 and 2 bytes can share the
	// name. The "fixed" field below passes true and keeps both values at 4 bytes.
	message.AddData("raw", 'XRAW', raw, sizeof(raw), false);
	message.AddData("raw", 'XRAW', raw, 2, false);
	message.AddData("fixed", 'XFIX', raw, 4, true);
	message.AddData("fixed", 'XFIX', raw + 1, 4, true);
	entry_ref ref(5, 77, "file name.txt");
	ref.set_directory_path("/home/user/some folder");
	message.AddRef("refs", &ref);
	// The tokens are made up and only have to read back as 12 and 34; nothing is sent through this
	// messenger.
	message.AddMessenger("messenger", BMessenger::vn_FromTokens(12, 34, getpid()));
	BMessage inner('INNR');
	inner.AddString("leaf", "deep");
	BMessage middle('MIDL');
	// inner ends up two levels down here and one level down when added directly below, so both
	// depths are covered.
	middle.AddMessage("inner", &inner);
	middle.AddInt32("level", 2);
	message.AddMessage("nested", &middle);
	message.AddMessage("nested", &inner);
	return message;
}

void
expect_every_type(const BMessage& message)
{
	EXPECT_EQ(message.what, uint32('TEST'));
	EXPECT_STREQ(message.FindString("string", 0), "first");
	EXPECT_STREQ(message.FindString("string", 1), "");
	EXPECT_STREQ(message.FindString("string", 2), "third with \"quotes\"\n");
	EXPECT_TRUE(message.FindBool("bool", 0));
	EXPECT_FALSE(message.FindBool("bool", 1));
	EXPECT_EQ(message.FindInt8("int8"), -128);
	EXPECT_EQ(message.FindInt16("int16"), -32000);
	EXPECT_EQ(message.FindInt32("int32", 0), INT32_MIN);
	EXPECT_EQ(message.FindInt32("int32", 1), 7);
	EXPECT_EQ(message.FindInt64("int64"), INT64_MAX);
	uint32 u = 0;
	EXPECT_EQ(message.FindUInt32("uint32", &u), B_OK);
	EXPECT_EQ(u, 0xdeadbeefu);
	EXPECT_EQ(message.FindFloat("float"), 1.5f);
	EXPECT_EQ(message.FindDouble("double"), -2.25e300);
	EXPECT_EQ(message.FindPoint("point"), BPoint(3, -4));
	EXPECT_EQ(message.FindRect("rect"), BRect(0, 0, 9, 9));
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("raw", 'XRAW', 0, &data, &size), B_OK);
	ASSERT_EQ(size, 5);
	EXPECT_EQ(memcmp(data, "\0\1\2\3x", 5), 0);
	ASSERT_EQ(message.FindData("raw", 'XRAW', 1, &data, &size), B_OK);
	EXPECT_EQ(size, 2);
	ASSERT_EQ(message.FindData("fixed", 'XFIX', 1, &data, &size), B_OK);
	EXPECT_EQ(size, 4);
	// The second fixed value began one byte into raw, so it holds 1, 2, 3 and 'x'.
	EXPECT_EQ(memcmp(data, "\1\2\3x", 4), 0);
	bool fixed = false;
	type_code type;
	EXPECT_EQ(message.GetInfo("fixed", &type, &fixed), B_OK);
	EXPECT_TRUE(fixed);
	entry_ref ref;
	ASSERT_EQ(message.FindRef("refs", &ref), B_OK);
	EXPECT_EQ(ref.device, dev_t(5));
	EXPECT_EQ(ref.directory, ino_t(77));
	EXPECT_STREQ(ref.name, "file name.txt");
	EXPECT_STREQ(ref.directory_path(), "/home/user/some folder");
	BMessenger messenger;
	ASSERT_EQ(message.FindMessenger("messenger", &messenger), B_OK);
	EXPECT_EQ(messenger.vn_LooperToken(), 12);
	EXPECT_EQ(messenger.vn_HandlerToken(), 34);
	BMessage middle, inner;
	ASSERT_EQ(message.FindMessage("nested", 0, &middle), B_OK);
	EXPECT_EQ(middle.what, uint32('MIDL'));
	EXPECT_EQ(middle.FindInt32("level"), 2);
	ASSERT_EQ(middle.FindMessage("inner", &inner), B_OK);
	EXPECT_STREQ(inner.FindString("leaf"), "deep");
	ASSERT_EQ(message.FindMessage("nested", 1, &inner), B_OK);
	EXPECT_EQ(inner.what, uint32('INNR'));
	// Names are counted, not values: three strings under "string" count once. A field added to
	// every_type() raises this number.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 17);
}

} // namespace

TEST(Message, EveryTypeSurvivesCopyAndEveryFlattenForm)
{
	BMessage original = every_type();
	expect_every_type(original);

	BMessage copy(original);
	expect_every_type(copy);
	BMessage assigned;
	assigned.AddInt32("old", 1);
	// Assignment replaces the whole contents, so the field added just before must be gone.
	assigned = original;
	expect_every_type(assigned);
	EXPECT_FALSE(assigned.HasInt32("old"));

	ssize_t size = original.FlattenedSize();
	ASSERT_GT(size, 0);
	std::string buffer(size_t(size), '\0');
	ASSERT_EQ(original.Flatten(buffer.data(), size), B_OK);
	// One byte too few is refused with an error instead of a truncated result.
	EXPECT_EQ(original.Flatten(buffer.data(), size - 1), B_BUFFER_OVERFLOW);

	BMessage fromBuffer;
	ASSERT_EQ(fromBuffer.Unflatten(buffer.data(), size), B_OK);
	expect_every_type(fromBuffer);
	BMessage unsized;
	// Without a size argument, the length has to come from the flattened data itself.
	ASSERT_EQ(unsized.Unflatten(buffer.data()), B_OK);
	expect_every_type(unsized);

	BMallocIO stream;
	ssize_t written = 0;
	ASSERT_EQ(original.Flatten(&stream, &written), B_OK);
	EXPECT_EQ(written, size);
	EXPECT_EQ(memcmp(stream.Buffer(), buffer.data(), size_t(size)), 0);
	// Writing left the position at the end; reading starts at the current position, so the stream
	// is rewound first.
	stream.Seek(0, SEEK_SET);
	BMessage fromStream;
	ASSERT_EQ(fromStream.Unflatten(&stream), B_OK);
	expect_every_type(fromStream);

	// Flattening what was read gives the same bytes.
	std::string again;
	ASSERT_EQ(fromStream.Flatten(&again), B_OK);
	// Equal bytes show that field order and layout survive reading, not just the values.
	EXPECT_EQ(again, buffer);
}

TEST(Message, FlattenedFormIsLittleEndianAndVersioned)
{
	BMessage message('abcd');
	// Four different bytes make the byte order visible: the stored value has to end in 4, 3, 2, 1.
	message.AddInt32("n", 0x01020304);
	std::string bytes;
	ASSERT_EQ(message.Flatten(&bytes), B_OK);
	ASSERT_GE(bytes.size(), 20u);
	EXPECT_EQ(bytes.substr(0, 4), "VNMg");
	EXPECT_EQ(bytes[4], 1);
	EXPECT_EQ(bytes[5], 0);
	// what, little-endian
	EXPECT_EQ(uint8(bytes[8]), uint8('d'));
	EXPECT_EQ(uint8(bytes[11]), uint8('a'));
	// The value is the last four bytes.
	EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\4\3\2\1", 4));
	// Body size covers exactly the rest.
	uint32 body = uint8(bytes[16]) | uint8(bytes[17]) << 8 | uint8(bytes[18]) << 16
		| uint32(uint8(bytes[19])) << 24;
	// The length at offsets 16 to 19 leaves out the 20 bytes up to its own end, so adding 20 gives
	// the full size.
	EXPECT_EQ(body + 20, bytes.size());
}

TEST(Message, StreamReaderStopsAtTheEndOfOneMessage)
{
	BMessage first('ONE_');
	first.AddString("s", "x");
	BMessage second('TWO_');
	second.AddInt32("i", 2);
	BMallocIO stream;
	ASSERT_EQ(first.Flatten(&stream), B_OK);
	// Remembers where the first message ends, to show that reading it consumes exactly its own
	// bytes and leaves the next one readable.
	off_t boundary = stream.Position();
	ASSERT_EQ(second.Flatten(&stream), B_OK);
	stream.Write("trailing", 8);
	stream.Seek(0, SEEK_SET);

	BMessage read;
	ASSERT_EQ(read.Unflatten(&stream), B_OK);
	EXPECT_EQ(read.what, uint32('ONE_'));
	EXPECT_EQ(stream.Position(), boundary);
	ASSERT_EQ(read.Unflatten(&stream), B_OK);
	EXPECT_EQ(read.what, uint32('TWO_'));
	// The same object is read into twice, so fields of the first message must not linger after the
	// second.
	EXPECT_FALSE(read.HasString("s"));
	// What follows is not a message, and a failed read leaves the message as it was.
	EXPECT_NE(read.Unflatten(&stream), B_OK);
	EXPECT_EQ(read.what, uint32('TWO_'));
	EXPECT_EQ(read.FindInt32("i"), 2);
}

TEST(Message, FindFailsWithoutSideEffects)
{
	BMessage message;
	message.AddInt32("count", 5);
	message.AddString("name", "x");

	// 99 is in none of the fields, so finding it intact after the four calls below proves that
	// failed lookups do not write to the output.
	int32 value = 99;
	EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
	// "count" holds one value, so index 1 is just past the end; a negative index gives the same
	// error.
	EXPECT_EQ(message.FindInt32("count", 1, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("count", -1, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("name", &value), B_BAD_TYPE);
	EXPECT_EQ(value, 99);
	const char* text = "unchanged";
	EXPECT_EQ(message.FindString("count", &text), B_BAD_TYPE);
	EXPECT_EQ(message.FindString(nullptr, &text), B_BAD_VALUE);
	EXPECT_STREQ(text, "unchanged");
	BMessage nested('KEEP');
	EXPECT_EQ(message.FindMessage("name", &nested), B_BAD_TYPE);
	EXPECT_EQ(nested.what, uint32('KEEP'));

	// The forms that return the value directly report a failure as 0, null, false or an invalid
	// rectangle, so they cannot tell a missing field from one holding that value.
	EXPECT_EQ(message.FindInt32("missing"), 0);
	EXPECT_EQ(message.FindString("missing"), nullptr);
	EXPECT_FALSE(message.FindBool("missing"));
	EXPECT_FALSE(message.FindRect("missing").IsValid());
	EXPECT_EQ(message.GetInt32("missing", 42), 42);
	// The default of 42 is used only when the field is missing, so the stored 5 wins here.
	EXPECT_EQ(message.GetInt32("count", 42), 5);
	EXPECT_STREQ(message.GetString("missing", "default"), "default");

	EXPECT_TRUE(message.HasInt32("count"));
	EXPECT_FALSE(message.HasInt32("count", 1));
	EXPECT_FALSE(message.HasString("count"));
	EXPECT_FALSE(message.HasInt32("missing"));
	// Adding another type under an existing name fails and changes nothing.
	EXPECT_EQ(message.AddString("count", "no"), B_BAD_TYPE);
	int32 count = 0;
	type_code type = 0;
	EXPECT_EQ(message.GetInfo("count", &type, &count), B_OK);
	EXPECT_EQ(type, B_INT32_TYPE);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(message.GetInfo("missing", &type, &count), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.AddInt32("", 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddInt32(std::string(256, 'n').c_str(), 1), B_BAD_VALUE);
	// B_INT32_TYPE needs 4 bytes, so a 2-byte value is rejected.
	EXPECT_EQ(message.AddData("wrong size", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);
}

TEST(Message, ReplaceAndRemoveKeepOrder)
{
	BMessage message;
	// The values differ in length, so replacing or removing one would expose any mix-up in where
	// its neighbours begin.
	for (const char* s : { "a", "bb", "ccc", "dddd" })
		message.AddString("list", s);
	message.AddInt32("n", 1);
	message.AddInt32("n", 2);

	// Without an index, the first value is replaced.
	EXPECT_EQ(message.ReplaceString("list", "A long replacement"), B_OK);
	EXPECT_EQ(message.ReplaceString("list", 2, "c"), B_OK);
	EXPECT_EQ(message.ReplaceString("list", 4, "x"), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceString("missing", "x"), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.ReplaceInt32("list", 3), B_BAD_TYPE);
	EXPECT_EQ(message.ReplaceInt32("n", 1, 20), B_OK);
	EXPECT_STREQ(message.FindString("list", 0), "A long replacement");
	EXPECT_STREQ(message.FindString("list", 1), "bb");
	EXPECT_STREQ(message.FindString("list", 2), "c");
	EXPECT_STREQ(message.FindString("list", 3), "dddd");
	EXPECT_EQ(message.FindInt32("n", 1), 20);

	// Later values move down to close the gap: "c" goes from index 2 to 1 and "dddd" from 3 to 2,
	// so index 3 no longer exists.
	EXPECT_EQ(message.RemoveData("list", 1), B_OK);
	EXPECT_STREQ(message.FindString("list", 1), "c");
	EXPECT_STREQ(message.FindString("list", 2), "dddd");
	EXPECT_EQ(message.RemoveData("list", 3), B_BAD_INDEX);
	EXPECT_EQ(message.RemoveData("missing"), B_NAME_NOT_FOUND);
	// Removes the field with all its values, unlike RemoveData(), which takes out one value.
	EXPECT_EQ(message.RemoveName("n"), B_OK);
	EXPECT_FALSE(message.HasInt32("n"));
	EXPECT_EQ(message.RemoveName("n"), B_NAME_NOT_FOUND);

	BMessage inner('IN_1');
	message.AddMessage("m", &inner);
	inner.what = 'IN_2';
	EXPECT_EQ(message.ReplaceMessage("m", &inner), B_OK);
	BMessage found;
	EXPECT_EQ(message.FindMessage("m", &found), B_OK);
	EXPECT_EQ(found.what, uint32('IN_2'));

	// Removing the last value removes the field.
	while (message.HasString("list"))
		message.RemoveData("list");
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 0);
	EXPECT_EQ(message.MakeEmpty(), B_OK);
	EXPECT_TRUE(message.IsEmpty());
}

TEST(Message, GetInfoEnumeratesInAddingOrder)
{
	BMessage message;
	// The names are not in alphabetical order, so a sorted listing would not pass for adding
	// order.
	message.AddInt32("z", 1);
	message.AddString("a", "x");
	message.AddInt32("m", 2);
	message.AddInt32("m", 3);
	const char* name;
	type_code type;
	int32 count;
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 0, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "z");
	// The index counts only fields of the requested type: "z" is 0 and "m" is 1, with the string
	// field "a" skipped.
	ASSERT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "m");
	EXPECT_EQ(count, 2);
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type, &count), B_BAD_INDEX);
	// A type that no field has gives B_BAD_TYPE, while an index past the matching fields gives
	// B_BAD_INDEX.
	EXPECT_EQ(message.GetInfo(B_DOUBLE_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
}

TEST(Message, PrintShowsNestedFieldsIndented)
{
	BMessage inner('INNR');
	inner.AddString("leaf", "value");
	BMessage outer('OUTR');
	outer.AddInt32("count", 3);
	outer.AddMessage("child", &inner);
	std::string text = outer.ToString();
	EXPECT_NE(text.find("BMessage('OUTR') {"), std::string::npos) << text;
	EXPECT_NE(text.find("    count = int32(3)"), std::string::npos) << text;
	EXPECT_NE(text.find("    child = BMessage('INNR') {"), std::string::npos) << text;
	// Each nesting level adds four spaces, so the leaf is indented by eight. The 5 bytes are the
	// letters of "value" without the terminator.
	EXPECT_NE(text.find("        leaf = string(\"value\", 5 bytes)"), std::string::npos) << text;
}

TEST(Message, TooDeepNestingDoesNotFlatten)
{
	BMessage message('DEEP');
	for (int i = 0; i < BMessage::kMaxNesting; i++) {
		BMessage outer('DEEP');
		outer.AddMessage("m", &message);
		// Copies the new wrapper back into message, since outer ends with this pass; each pass
		// adds one level.
		message = outer;
	}
	std::string bytes;
	// Exactly kMaxNesting levels are still allowed, for both writing and reading.
	ASSERT_EQ(message.Flatten(&bytes), B_OK);
	BMessage read;
	EXPECT_EQ(read.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);

	BMessage deeper('DEEP');
	deeper.AddMessage("m", &message);
	// A negative size is the error result, so callers must check the sign before allocating a
	// buffer.
	EXPECT_LT(deeper.FlattenedSize(), 0);
	bytes.clear();
	EXPECT_NE(deeper.Flatten(&bytes), B_OK);
}

TEST(Message, NestedMessagesAsRawData)
{
	BMessage inner('RAW_');
	inner.AddInt32("v", 9);
	BMessage outer;
	outer.AddMessage("m", &inner);
	const void* data;
	ssize_t size;
	// Asking for a nested message as raw data yields its flattened form, which Unflatten() accepts
	// as a message.
	ASSERT_EQ(outer.FindData("m", B_MESSAGE_TYPE, &data, &size), B_OK);
	BMessage read;
	ASSERT_EQ(read.Unflatten(static_cast<const char*>(data), size), B_OK);
	EXPECT_EQ(read.FindInt32("v"), 9);
	// The source bytes belong to the field being extended, so adding them must work although they
	// come from the message itself.
	ASSERT_EQ(outer.AddData("m", B_MESSAGE_TYPE, data, size), B_OK);
	// The field changed: its data is asked for again.
	ASSERT_EQ(outer.FindData("m", B_MESSAGE_TYPE, &data, &size), B_OK);
	EXPECT_EQ(outer.AddData("m", B_MESSAGE_TYPE, data, size - 1), B_BAD_DATA);
	int32 count = 0;
	type_code type;
	outer.GetInfo("m", &type, &count);
	// The truncated data was refused and left no partial value, so only the original and its
	// duplicate count.
	EXPECT_EQ(count, 2);
}

// The name index follows every change of the fields.
TEST(MessageTest, FieldIndexFollowsAddsRemovalsAndCopies)
{
	BMessage message;
	for (int i = 0; i < 100; i++)
		ASSERT_EQ(message.AddInt32(("n" + std::to_string(i)).c_str(), i), B_OK);
	EXPECT_EQ(message.FindInt32("n57"), 57);
	// Removes a field from the middle; fields added after it, such as n57, must still be found by
	// name.
	ASSERT_EQ(message.RemoveName("n10"), B_OK);
	EXPECT_EQ(message.FindInt32("n57"), 57);
	EXPECT_FALSE(message.HasInt32("n10"));
	// Reusing a removed name starts a fresh field, which then takes a second value.
	ASSERT_EQ(message.AddInt32("n10", 1010), B_OK);
	ASSERT_EQ(message.AddInt32("n10", 1011), B_OK);
	EXPECT_EQ(message.FindInt32("n10", 1), 1011);
	BMessage copy(message);
	// The copy must have an index of its own: removing a name there may not disturb lookups in the
	// original.
	ASSERT_EQ(copy.RemoveName("n0"), B_OK);
	EXPECT_EQ(copy.FindInt32("n99"), 99);
	EXPECT_EQ(message.FindInt32("n0"), 0);
	std::string bytes;
	ASSERT_EQ(copy.Flatten(&bytes), B_OK);
	BMessage read;
	ASSERT_EQ(read.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(read.FindInt32("n10", 0), 1010);
	// Of 100 names, n10 was removed and added again and n0 was removed from the copy, which leaves
	// 99.
	EXPECT_EQ(read.CountNames(B_ANY_TYPE), 99);
	read.MakeEmpty();
	EXPECT_FALSE(read.HasInt32("n50"));
	// Adding after MakeEmpty() shows that the index was reset along with the fields and works
	// again.
	ASSERT_EQ(read.AddInt32("n50", 5), B_OK);
	EXPECT_EQ(read.FindInt32("n50"), 5);
}

// Values grow from a few bytes kept in the field to many, fields go from one
// value to several and back, removed fields make room for new ones: every
// step must keep the values, the order, the flattened form and the pointers
// FindString gave for fields that did not change.
TEST(Message, FieldsKeepTheirValuesAndPointersWhileOthersChange)
{
	BMessage message('KEEP');
	message.AddString("short", "tiny");
	const char* shortText = message.FindString("short");
	std::string longValue(300, 'x');
	message.AddString("long", longValue.c_str());
	const char* longText = message.FindString("long");
	// Enough other fields to need more than one block of records.
	for (int i = 0; i < 40; i++)
		message.AddInt32(("n" + std::to_string(i)).c_str(), i);
	// Removes the 20 even-numbered fields, leaving gaps between fields that stay.
	for (int i = 0; i < 40; i += 2)
		message.RemoveName(("n" + std::to_string(i)).c_str());
	message.AddString("after", "reused record");
	// On const char* this compares addresses, not text, so the value must not have moved. The text
	// is checked separately below.
	EXPECT_EQ(message.FindString("short"), shortText);
	EXPECT_EQ(message.FindString("long"), longText);
	EXPECT_STREQ(shortText, "tiny");
	EXPECT_EQ(std::string(longText), longValue);

	// One value, then several, then one again.
	message.AddString("short", "second value, longer than the first");
	message.AddString("short", "");
	// The list is "tiny", the long string and an empty one. Removing index 0 and then index 1 of
	// what remains leaves only the long string.
	EXPECT_EQ(message.RemoveData("short", 0), B_OK);
	EXPECT_EQ(message.RemoveData("short", 1), B_OK);
	EXPECT_STREQ(message.FindString("short"), "second value, longer than the first");
	EXPECT_EQ(message.ReplaceString("short", "t"), B_OK);
	EXPECT_STREQ(message.FindString("short"), "t");
	// A value replaced from its own bytes.
	EXPECT_EQ(message.ReplaceString("long", 0, message.FindString("long") + 290), B_OK);
	EXPECT_STREQ(message.FindString("long"), "xxxxxxxxxx");
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("after", B_STRING_TYPE, &data, &size), B_OK);
	// The same hazard when adding: growing the field may move the very bytes that data points to.
	EXPECT_EQ(message.AddData("after", B_STRING_TYPE, data, size), B_OK);
	EXPECT_STREQ(message.FindString("after", 1), "reused record");

	int32 number = 0;
	EXPECT_EQ(message.FindInt32("n1", &number), B_OK);
	EXPECT_EQ(number, 1);
	EXPECT_FALSE(message.HasInt32("n2"));

	// Nested messages: one, several, back to one, copied and flattened.
	BMessage inner('IN_1');
	inner.AddString("name", "first");
	message.AddMessage("inner", &inner);
	// Keeps the address of the stored message, to check that a second value under the same name
	// does not move the first.
	const BMessage* first = message.vn_MessageAt("inner");
	inner.what = 'IN_2';
	// This form moves its argument, so inner is empty afterwards, whereas AddMessage() above left
	// it usable.
	message.vn_AddMessage("inner", std::move(inner));
	EXPECT_TRUE(inner.IsEmpty());
	EXPECT_EQ(message.vn_MessageAt("inner"), first);
	// With the first value gone, the second one takes index 0; the pointer in first must not be
	// used from here on.
	EXPECT_EQ(message.RemoveData("inner", 0), B_OK);
	ASSERT_NE(message.vn_MessageAt("inner"), nullptr);
	EXPECT_EQ(message.vn_MessageAt("inner")->what, uint32('IN_2'));

	std::string bytes;
	ASSERT_EQ(message.Flatten(&bytes), B_OK);
	BMessage read;
	ASSERT_EQ(read.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	BMessage copy(read);
	std::string again;
	ASSERT_EQ(copy.Flatten(&again), B_OK);
	// Reading, copying and flattening again must give identical bytes, even though the original's
	// fields went through removals and reuse.
	EXPECT_EQ(again, bytes);
	EXPECT_EQ(copy.ToString(), message.ToString());
	int32 count = 0;
	type_code type;
	EXPECT_EQ(copy.GetInfo("after", &type, &count), B_OK);
	EXPECT_EQ(count, 2);
}
