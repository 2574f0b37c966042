/*
 * Checks how TagString replaces <<NAME>> tags with the strings of a BMessage, and how Substitute
 * cuts and inserts at given positions. Most cases come from tables that pair a text with its exact
 * result, using the values built by Values.
 */
#include <gtest/gtest.h>

#include <string>

#include <Message.h>

#include "TagString.h"

namespace {

BMessage
Values()
{
	BMessage values;
	values.AddString("VERSION", "2.1");
	values.AddString("APPLICATION", "Tool");
	values.AddString("COMPANY", "Quendel");
	values.AddString("SUPPORT_EMAIL", "help@example.com");
	values.AddString("LOOP", "<<COMPANY>>");
	values.AddString("EMPTY", "");
	values.AddString("HALF", ">");
	values.AddString("RELEASE_DATE", "1 May 2001");
	// Only the first entry of a name is used, so this one must not show up in a result.
	values.AddString("RELEASE_DATE", "second entry");
	values.AddInt32("NUMBER", 5);
	return values;
}

std::string
Parsed(const char* text)
{
	// The braces matter: with parentheses this line would declare a function with a parameter
	// named text.
	TagString tags { LibString(text) };
	tags.Parse(Values());
	return (const char*)tags;
}

} // namespace

TEST(TagString, ParseTable)
{
	// An inserted value is not searched for tags again, so <<LOOP>> ends as <<COMPANY>>. An
	// unknown name, a name in other case or a value that is no string leaves the tag standing,
	// while an empty string removes it.
	struct Case {
		const char* text;
		const char* expected;
	} cases[] = {
		{ "Version <<VERSION>> of <<APPLICATION>>", "Version 2.1 of Tool" },
		{ "<<VERSION>>", "2.1" },
		{ "<<VERSION>><<VERSION>>", "2.12.1" },
		{ "Released <<RELEASE_DATE>>.", "Released 1 May 2001." },
		{ "<<DATE>> stays", "<<DATE>> stays" },
		{ "<<LOOP>>", "<<COMPANY>>" },
		{ "<<A<<VERSION>>", "<<A2.1" },
		{ "a >> b << c", "a >> b << c" },
		{ "<<VERSION", "<<VERSION" },
		{ "VERSION>>", "VERSION>>" },
		{ "<<>>", "<<>>" },
		{ "<<version>>", "<<version>>" },
		{ "x<<EMPTY>>y", "xy" },
		{ "<<EMPTY>><<VERSION>>", "2.1" },
		{ "<<EMPTY>>", "" },
		{ "<<HALF>>>", ">>" },
		{ "<<NUMBER>>", "<<NUMBER>>" },
		{ "<<<VERSION>>>", "<2.1>" },
		{ "<< VERSION >>", "<< VERSION >>" },
		{ "", "" },
		{ "<", "<" },
		{ ">>", ">>" },
		{ "Mail <<SUPPORT_EMAIL>> at <<COMPANY>>", "Mail help@example.com at Quendel" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Parsed(c.text), c.expected);
	}
}

TEST(TagString, ParseWithoutValuesChangesNothing)
{
	TagString tags(LibString("<<VERSION>> and <<APPLICATION>>"));
	tags.Parse(BMessage());
	EXPECT_STREQ(tags, "<<VERSION>> and <<APPLICATION>>");
}

TEST(TagString, LongTextsWithManyTags)
{
	std::string text;
	std::string expected;
	for (int i = 0; i < 2000; i++) {
		text += "line <<APPLICATION>> <<VERSION>>\n";
		expected += "line Tool 2.1\n";
	}
	EXPECT_EQ(Parsed(text.c_str()), expected);
}

TEST(TagString, Substitute)
{
	// The end is the first of the two closing characters, so end + 1 is cut as well. In
	// "ab<<X>>cd" positions 2 to 6 go, and the result is the last inserted position, 2 + 5 - 1 =
	// 6. An empty value at 0 gives -1, the same as a refused range.
	struct Case {
		const char* text;
		int32 start, end;
		const char* value;
		int32 result;
		const char* expected;
	} cases[] = {
		{ "ab<<X>>cd", 2, 5, "value", 6, "abvaluecd" },
		{ "<<X>>", 0, 3, "", -1, "" },
		{ "ab<<X>>", 2, 5, "", 1, "ab" },
		{ "<<X>>", 0, 3, NULL, -1, "" },
		{ "abc", 0, 0, "XY", 1, "XYc" },
		// Positions outside the text change nothing.
		{ "abc", -1, 1, "X", -1, "abc" },
		{ "abc", 1, 2, "X", -1, "abc" },
		{ "abc", 2, 1, "X", -1, "abc" },
		{ "", 0, 0, "X", -1, "" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		TagString tags(LibString(c.text));
		EXPECT_EQ(tags.Substitute(c.start, c.end, c.value), c.result);
		EXPECT_STREQ(tags, c.expected);
	}
}

TEST(TagString, AssignmentTakesOverText)
{
	TagString tags;
	EXPECT_STREQ(tags, "");
	tags = LibString("<<COMPANY>>");
	tags.Parse(Values());
	EXPECT_STREQ(tags, "Quendel");
}
