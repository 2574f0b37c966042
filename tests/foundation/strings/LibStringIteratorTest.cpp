/*
 * Checks an iterator that cuts a text into fields and keeps its position between calls. Fields
 * come either by one separator character or by a set of them, and the two forms treat the last
 * field differently. Other checks fetch a field by index, move the position by hand and assign new
 * text, which may reset that position.
 */
#include <LibStringIterator.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every field GetNextField gives, with its result, until it gives false.
std::vector<std::string> Fields(const char* text, char separator)
{
	LibStringIterator iterator(text);
	std::vector<std::string> fields;
	LibString field;
	// The bound keeps a GetNextField that never gives false from hanging the test.
	for (int guard = 0; guard < 100; guard++) {
		bool more = iterator.GetNextField(separator, field);
		fields.push_back((more ? "+" : "-") + std::string((const char*)field));
		if (!more)
			break;
	}
	return fields;
}

} // namespace

TEST(LibStringIterator, FieldsBySeparator)
{
	struct {
		const char* text;
		std::vector<std::string> fields;
	} cases[] = {
		{ "a:b:c", { "+a", "+b", "+c", "-" } },
		{ "x;y;", { "+x", "+y", "-" } },
		{ "a::b", { "+a", "+", "+b", "-" } },
		{ ":a", { "+", "+a", "-" } },
		{ "", { "-" } },
		{ "plain", { "+plain", "-" } },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		// Only the text "x;y;" uses the semicolon. Its trailing separator adds no empty field,
		// whereas the doubled colon in "a::b" does.
		char separator = c.text[0] == 'x' ? ';' : ':';
		EXPECT_EQ(Fields(c.text, separator), c.fields);
	}
}

TEST(LibStringIterator, FieldsByASetOfSeparators)
{
	LibStringIterator iterator("a b,c");
	LibString field;
	EXPECT_TRUE(iterator.GetNextField(" ,", field));
	EXPECT_STREQ(field, "a");
	EXPECT_TRUE(iterator.GetNextField(" ,", field));
	EXPECT_STREQ(field, "b");
	// The rest has no separator: given with false, and the position stays.
	EXPECT_FALSE(iterator.GetNextField(" ,", field));
	EXPECT_STREQ(field, "c");
	// A loop that stops on false must still handle the field it was given, or it loses "c".
	EXPECT_FALSE(iterator.GetNextField(" ,", field));
	EXPECT_STREQ(field, "c");

	LibStringIterator whole("x,y");
	EXPECT_FALSE(whole.GetNextField("", field));
	EXPECT_STREQ(field, "x,y");
	EXPECT_FALSE(whole.GetNextField((const char*)NULL, field));
	EXPECT_STREQ(field, "x,y");
}

TEST(LibStringIterator, IndexFieldPositionAndAssignment)
{
	LibStringIterator iterator("zero/one/two");
	LibString field("kept");
	EXPECT_TRUE(iterator.GetIndexField('/', 1, field));
	EXPECT_STREQ(field, "one");
	EXPECT_EQ(iterator.Position(), 9);
	// Indexes count from the start of the text, not from position 9, where "two" would be field 0.
	EXPECT_TRUE(iterator.GetIndexField('/', 2, field));
	EXPECT_STREQ(field, "two");
	field = "kept";
	// Failure leaves the field alone here, while GetNextField at the end of the text empties it.
	EXPECT_FALSE(iterator.GetIndexField('/', 3, field));
	EXPECT_STREQ(field, "kept");
	EXPECT_FALSE(iterator.GetIndexField('/', -1, field));

	// Positions outside the text read as its ends.
	iterator.Reset(99);
	EXPECT_FALSE(iterator.GetNextField('/', field));
	EXPECT_STREQ(field, "");
	iterator.Reset(-4);
	EXPECT_TRUE(iterator.GetNextField('/', field));
	EXPECT_STREQ(field, "zero");

	LibStringIterator copy(iterator);
	EXPECT_EQ(copy.Position(), 5);
	EXPECT_TRUE(copy.GetNextField('/', field));
	EXPECT_STREQ(field, "one");

	copy = "new:text";
	EXPECT_EQ(copy.Position(), 0);
	copy.Reset(4);
	// Assigning the iterator's own text keeps position 4; other text starts again at 0.
	copy = (const char*)copy;
	EXPECT_EQ(copy.Position(), 4);
	copy = LibString("other");
	EXPECT_EQ(copy.Position(), 0);

	// Reading a field into the iterator itself.
	LibStringIterator self("head:tail");
	// The output is the text being read, so the field must survive its source being overwritten.
	EXPECT_TRUE(self.GetNextField(':', self));
	EXPECT_STREQ(self, "head");
}
