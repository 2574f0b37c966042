/*
 * Checks a string class that manages its own buffer, from construction and growth through
 * comparing, searching and editing to number conversion, file reading and shortening. Many tests
 * are tables of inputs with expected results. In-place edits run through a shared helper, which
 * builds a new text for each row, applies the edit and checks both the text and the room in its
 * buffer. The boundary rows matter most, because neighbouring methods treat indexes outside the
 * text differently.
 */
#include <LibString.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <TestEnvironment.h>

namespace {

std::string Str(const LibString& text)
{
	// std::string cannot be built from NULL, so this relies on the conversion giving an empty text
	// even after Clear has left no buffer.
	return std::string((const char*)text);
}

// One in-place edit of a text and what it must give.
struct EditCase {
	const char* name;
	const char* before;
	// May hold expectations of its own, for edits that also return a result.
	std::function<void(LibString&)> edit;
	const char* after;
};

void RunEdits(const std::vector<EditCase>& cases)
{
	for (const EditCase& c : cases) {
		SCOPED_TRACE(std::string(c.name) + " on '" + c.before + "'");
		LibString text(c.before);
		c.edit(text);
		EXPECT_EQ(Str(text), c.after);
		// The extra byte is for the terminating zero, which must fit after shortening edits as
		// well.
		EXPECT_GE(text.BufferSize(), text.Length() + 1);
	}
}

} // namespace

TEST(LibString, ConstructionAndAssignment)
{
	LibString empty;
	EXPECT_EQ(Str(empty), "");
	EXPECT_EQ(empty.BufferSize(), 1);
	// An int32 given to the constructor reserves room, here 10 characters and the terminator.
	// Assigning an int32 writes the number as text instead.
	LibString sized(int32(10));
	EXPECT_EQ(Str(sized), "");
	EXPECT_EQ(sized.BufferSize(), 11);
	LibString fromNull((const char*)NULL);
	EXPECT_EQ(Str(fromNull), "");

	LibString text("abc");
	// Assigning NULL keeps the old text, unlike constructing from NULL, which gives an empty one.
	text = (const char*)NULL;
	EXPECT_EQ(Str(text), "abc");
	// Assigned to itself through a reference (written directly, clang warns).
	const auto& same = text;
	text = same;
	EXPECT_EQ(Str(text), "abc");

	// Assigning a LibString takes over its buffer size.
	LibString big(int32(40));
	// Assigning plain characters fits the buffer to them, so 41 bytes become 3.
	big = "xy";
	EXPECT_EQ(big.BufferSize(), 3);
	LibString wide(int32(40));
	wide.Concat("xy");
	LibString copy;
	copy = wide;
	EXPECT_EQ(Str(copy), "xy");
	EXPECT_EQ(copy.BufferSize(), 41);
	LibString constructed(wide);
	EXPECT_EQ(constructed.BufferSize(), 41);

	text = int32(-42);
	EXPECT_EQ(Str(text), "-42");
	text = 1.5;
	EXPECT_EQ(Str(text), "1.500000");
	text = 2.25f;
	EXPECT_EQ(Str(text), "2.250000");
	// Longer than any fixed buffer the numbers might have been given.
	text = 1e300;
	// 1e300 has 301 digits before the point; the point and six decimals add 7.
	EXPECT_EQ(text.Length(), 301 + 7);
	EXPECT_EQ(text.PackSize(), text.Length() + 4);
}

TEST(LibString, GrowthReallocatesOnlyWhenFullAndToTheExactLength)
{
	LibString text(int32(5)); // 6 bytes
	text.Concat("abcde");
	EXPECT_EQ(text.BufferSize(), 6);
	// Five characters and the terminator filled the 6 bytes, so one more character grows the
	// buffer by exactly one.
	text.Concat('f');
	EXPECT_EQ(text.BufferSize(), 7);
	text.Concat("");
	text.Concat('\0');
	EXPECT_EQ(Str(text), "abcdef");
	text.ToIndex(1);
	EXPECT_EQ(text.BufferSize(), 7); // shortening never shrinks
	// Unlike the constructor this works on an existing text, which it discards.
	text.SetBuffer(20);
	EXPECT_EQ(Str(text), "");
	EXPECT_EQ(text.BufferSize(), 21);
}

TEST(LibString, AppendingItselfAndClearedStringsAreSafe)
{
	LibString text("abc");
	// The source is the string's own buffer, which growing may move while it is still needed.
	text.Concat(text);
	EXPECT_EQ(Str(text), "abcabc");
	// The pointer leads to the second "abc" inside the same buffer. Inserted behind index 0, it
	// gives "a" + "abc" + "bcabc".
	text.Insert(0, (const char*)text + 3);
	EXPECT_EQ(Str(text), "aabcbcabc");
	text.PrePend(text);
	EXPECT_EQ(Str(text), "aabcbcabcaabcbcabc");

	// Clear leaves a size of 0, less than the single byte of an empty string, so the calls that
	// follow must cope without a buffer.
	text.Clear();
	EXPECT_EQ(text.BufferSize(), 0);
	EXPECT_EQ(Str(text), "");
	EXPECT_EQ(text.Length(), 0);
	EXPECT_EQ(text.Index('a'), -1);
	text.ToUpperCase();
	text.StripTrailingSpaces();
	text.Concat("back");
	EXPECT_EQ(Str(text), "back");
	LibString cleared("x");
	cleared.Clear();
	LibString copy(cleared);
	EXPECT_EQ(Str(copy), "");
}

TEST(LibString, CompareOrdersSignedBytesAndPrefixesFirst)
{
	// Results are exactly -1, 0 or 1. As a signed byte \xE9 is -23, so it sorts before 'A' at 65,
	// and a text that is a prefix of the other comes first. Any case difference counts unless
	// ignoreCase is set: 'A' at 65 precedes 'a' at 97.
	struct {
		const char* a;
		const char* b;
		bool ignoreCase;
		int32 expected;
	} cases[] = {
		{ "", "", false, 0 },
		{ "", "", true, 0 },
		{ "", "a", false, -1 },
		{ "", "a", true, -1 },
		{ "a", "", false, 1 },
		{ "ABC", "abc", true, 0 },
		{ "ABC", "abc", false, -1 },
		{ "abc", "ABC", false, 1 },
		{ "\xE9", "A", false, -1 },
		{ "A", "\xE9", true, 1 },
		{ "ab", "abc", false, -1 },
		{ "abd", "abc", true, 1 },
		{ "x", NULL, false, 1 },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.a) + " vs " + (c.b != NULL ? c.b : "NULL"));
		EXPECT_EQ(LibString(c.a).Compare(c.b, c.ignoreCase), c.expected);
	}
	EXPECT_TRUE(LibString("abc") == LibString("abc"));
	EXPECT_FALSE(LibString("abc") == "ABC");
}

TEST(LibString, CompareSub)
{
	LibString text("Hello World");
	EXPECT_EQ(text.CompareSub("World", false, -1, 6), 0);
	EXPECT_LT(text.CompareSub("Worlds", false, -1, 6), 0);
	// Only three characters are compared, so "Hel" matches although "Help" differs at the fourth.
	EXPECT_EQ(text.CompareSub("Help", false, 3, 0), 0);
	EXPECT_GT(text.CompareSub("Hea", false, 3, 0), 0);
	EXPECT_EQ(text.CompareSub("hello world", true, -1, 0), 0);
	EXPECT_EQ(text.CompareSub("HELLO", true, 5, 0), 0);
	EXPECT_EQ(text.CompareSub("hello world!", true, -1, 0), -1);
	EXPECT_EQ(text.CompareSub("hello", true, -1, 0), 1);
	// A length beyond both texts stops at their ends.
	EXPECT_EQ(LibString("ab").CompareSub("ab", true, 10, 0), 0);
	// Starts outside the text compare the empty rest.
	EXPECT_EQ(text.CompareSub("", false, -1, 99), 0);
	EXPECT_EQ(text.CompareSub("x", true, -1, 99), -1);
	// A negative start acts as 0, so the whole text is compared, not an empty rest.
	EXPECT_EQ(text.CompareSub("Hello World", false, -1, -4), 0);
}

TEST(LibString, PredicatesAndSearch)
{
	LibString text("Install Folder");
	EXPECT_TRUE(text.BeginsWith("Inst"));
	EXPECT_TRUE(text.BeginsWith("inst", true));
	EXPECT_FALSE(text.BeginsWith("inst"));
	EXPECT_TRUE(text.BeginsWith(""));
	EXPECT_FALSE(LibString("ab").BeginsWith("abc"));
	EXPECT_TRUE(text.EndsWith("FOLDER", true));
	EXPECT_FALSE(text.EndsWith("FOLDER"));
	// A suffix longer than the text must fail without looking before the text's beginning.
	EXPECT_FALSE(LibString("ab").EndsWith("xab"));
	EXPECT_TRUE(text.Contain("ll f", true));
	EXPECT_FALSE(text.Contain("ll f"));
	EXPECT_TRUE(LibString("").Contain(""));
	EXPECT_TRUE(text.Contain('F'));
	// The terminating zero does not count as part of the text.
	EXPECT_FALSE(text.Contain('\0'));

	EXPECT_EQ(text.Index("l"), 5);
	EXPECT_EQ(text.Index("Folder"), 8);
	EXPECT_EQ(text.Index("folder"), -1);
	EXPECT_EQ(text.Index(""), 0);
	// An empty search text is found at 0 only if there is some text to search; Contain, by
	// contrast, accepts it even in an empty string.
	EXPECT_EQ(LibString("").Index(""), -1);
	EXPECT_EQ(text.Index((const char*)NULL), 0);
	EXPECT_EQ(text.Index('o'), 9);
	EXPECT_EQ(text.IndexOfAny("xyzd"), 11);
	EXPECT_EQ(text.IndexOfAny(""), -1);
	EXPECT_EQ(text.Count('l'), 3);
	EXPECT_EQ(LibString("").Count('l'), 0);

	EXPECT_TRUE(LibString("").IsBlank());
	EXPECT_TRUE(LibString(" \t\n\v\f\r").IsBlank());
	EXPECT_FALSE(LibString(" x ").IsBlank());
}

TEST(LibString, NumberCheck)
{
	// One leading sign, digits and at most one point are accepted. The empty string passes as
	// well, so a true result does not mean that a digit is present.
	for (const char* good : { "12", "-3", "+.5", "7.", "", "007" })
		EXPECT_TRUE(LibString(good).IsNumeric()) << good;
	for (const char* bad : { " 1", "1e3", "1,5", "--1", "1-", "1.2.3", "0x10", "\xE9" })
		EXPECT_FALSE(LibString(bad).IsNumeric()) << bad;
}

TEST(LibString, WildCards)
{
	struct {
		const char* text;
		const char* pattern;
		bool matches;
	} cases[] = {
		{ "readme.txt", "*.txt", true },
		{ "readme.txt", "*.TXT", false },
		{ "readme.txt", "read??.txt", true },
		{ "readme.txt", "read?.txt", false },
		{ "readme.txt", "*", true },
		{ "", "*", true },
		{ "", "", true },
		{ "a", "", false },
		{ "", "?", false },
		{ "abcabc", "*abc", true },
		{ "abcab", "a**b*?", true },
		{ "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*c", false },
		{ "mississippi", "m*iss*ppi", true },
		{ "x", NULL, false },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.text) + " ~ " + (c.pattern != NULL ? c.pattern : "NULL"));
		EXPECT_EQ(LibString(c.text).IsWildCard(c.pattern), c.matches);
		EXPECT_EQ(LibString::CompareWildCard(c.text, c.pattern), c.matches);
	}
}

// StripLeadingChar and StripTrailingChar take off a single character, while the versions for
// spaces remove the whole run. ReplaceAll also catches matches formed by its own replacements, so
// "aaaa" with "aa" to "a" ends as "a"; yet "." to ".." doubles each old point only once.
// ToProperCase raises the letter in "'tis" but not in "'sam", and the one after the apostrophe in
// "o'neil's" stays small.
TEST(LibString, Editing)
{
	// Insert places text behind the given index: 2 turns "abcd" into "abcXYd", -1 means in front,
	// and other indexes outside the text append. Remove includes both ends, so 1..2 leaves "ad";
	// an end past the text is cut back, but a start outside it or a reversed range changes
	// nothing. ShiftFrom excludes its second index: 1,3 on "abcdef" drops only "bc".
	RunEdits({
	    { "Insert at 2", "abcd", [](LibString& s) { s.Insert(2, "XY"); }, "abcXYd" },
	    { "Insert at -1", "abcd", [](LibString& s) { s.Insert(-1, "XY"); }, "XYabcd" },
	    { "Insert at 4", "abcd", [](LibString& s) { s.Insert(4, "XY"); }, "abcdXY" },
	    { "Insert at 99", "abcd", [](LibString& s) { s.Insert(99, "XY"); }, "abcdXY" },
	    { "Insert at -7", "abcd", [](LibString& s) { s.Insert(-7, "XY"); }, "abcdXY" },
	    { "Insert into empty", "", [](LibString& s) { s.Insert(3, "XY"); }, "XY" },
	    { "Insert NULL", "ab", [](LibString& s) { s.Insert(0, NULL); }, "ab" },
	    { "Remove 1..2", "abcd", [](LibString& s) { s.Remove(1, 2); }, "ad" },
	    { "Remove 1..99", "abcd", [](LibString& s) { s.Remove(1, 99); }, "a" },
	    { "Remove -1..2", "abcd", [](LibString& s) { s.Remove(-1, 2); }, "abcd" },
	    { "Remove 5..6", "abcd", [](LibString& s) { s.Remove(5, 6); }, "abcd" },
	    { "Remove 2..1", "abcd", [](LibString& s) { s.Remove(2, 1); }, "abcd" },
	    { "RemoveChar 0", "abcd", [](LibString& s) { s.RemoveChar(0); }, "bcd" },
	    { "RemoveChar 4", "abcd", [](LibString& s) { s.RemoveChar(4); }, "abcd" },
	    { "ShiftFrom 1,3", "abcdef", [](LibString& s) { s.ShiftFrom(1, 3); }, "adef" },
	    { "ShiftFrom 1,99", "abcdef", [](LibString& s) { s.ShiftFrom(1, 99); }, "a" },
	    { "ShiftFrom 3,1", "abcdef", [](LibString& s) { s.ShiftFrom(3, 1); }, "abcdef" },
	    { "PrePend", "world", [](LibString& s) { s.PrePend("hello "); }, "hello world" },
	    { "+= number", "n=", [](LibString& s) { s += int32(5); }, "n=5" },
	    { "+= double", "", [](LibString& s) { s += 0.5; }, "0.500000" },
	    { "ReplaceAll aa", "aaaa", [](LibString& s) { EXPECT_EQ(s.ReplaceAll("aa", "a"), -1); },
	        "a" },
	    { "ReplaceAll growing", "a.b.c", [](LibString& s) { s.ReplaceAll(".", ".."); }, "a..b..c" },
	    { "ReplaceAll same", "abab", [](LibString& s) { s.ReplaceAll("ab", "ab"); }, "abab" },
	    { "ReplaceAll empty old", "abc", [](LibString& s) { s.ReplaceAll("", "x"); }, "abc" },
	    { "ReplaceAll NULL part", "a-b-c", [](LibString& s) { s.ReplaceAll("-", NULL); }, "abc" },
	    { "ReplaceAll chars", "a/b/c", [](LibString& s) { s.ReplaceAll('/', ':'); }, "a:b:c" },
	    { "SwapChar", "a b", [](LibString& s) { s.SwapChar(' ', '_'); }, "a_b" },
	    { "RemoveRepeatingChar", "a//b///c/", [](LibString& s) { s.RemoveRepeatingChar('/'); },
	        "a/b/c/" },
	    { "StripPunct", "a.b_c!d(e)", [](LibString& s) { s.StripPunct(); }, "ab_cde" },
	    { "StripLeadingChar", "//a", [](LibString& s) { s.StripLeadingChar('/'); }, "/a" },
	    { "StripTrailingChar", "a//", [](LibString& s) { s.StripTrailingChar('/'); }, "a/" },
	    { "StripTrailingChar empty", "", [](LibString& s) { s.StripTrailingChar('/'); }, "" },
	    { "StripLeadingSpaces", " \t a b ", [](LibString& s) { s.StripLeadingSpaces(); }, "a b " },
	    { "StripTrailingSpaces", " a b \r\n", [](LibString& s) { s.StripTrailingSpaces(); },
	        " a b" },
	    { "StripTrailingSpaces only", "  \t", [](LibString& s) { s.StripTrailingSpaces(); }, "" },
	    { "StripLeadingSpaces only", "  \t", [](LibString& s) { s.StripLeadingSpaces(); }, "" },
	    { "StripAllSpaces", " a b\tc\n", [](LibString& s) { s.StripAllSpaces(); }, "abc" },
	    { "ToUpperCase", "abc\xE9z", [](LibString& s) { s.ToUpperCase(); }, "ABC\xE9Z" },
	    // UTF-8 letters: Latin-1 (the division sign is no letter), Latin
	    // Extended-A, Greek with its final sigma, Cyrillic; the sharp s stays.
	    { "ToUpperCase UTF-8", "\xC3\xA9t\xC3\xA9 \xC3\xB7 \xC3\xBF \xC5\x82\xC3\x9F",
	        [](LibString& s) { s.ToUpperCase(); },
	        "\xC3\x89T\xC3\x89 \xC3\xB7 \xC5\xB8 \xC5\x81\xC3\x9F" },
	    { "ToUpperCase Greek and Cyrillic", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xD0\xB6\xD1\x91",
	        [](LibString& s) { s.ToUpperCase(); },
	        "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3 \xD0\x96\xD0\x81" },
	    // A broken sequence is kept byte for byte; the dotless i shrinks to I.
	    { "ToUpperCase broken UTF-8", "\xC3(a\xE2\x82 \xC4\xB1", [](LibString& s) { s.ToUpperCase(); },
	        "\xC3(A\xE2\x82 I" },
	    { "ToLowerCase", "ABC\xC9Z", [](LibString& s) { s.ToLowerCase(); }, "abc\xC9z" },
	    { "ToProperCase words", "hELLO wORLD", [](LibString& s) { s.ToProperCase(); },
	        "Hello World" },
	    { "ToProperCase initials", "u.s.a.", [](LibString& s) { s.ToProperCase(); }, "U.S.A." },
	    { "ToProperCase ampersand", "r&b", [](LibString& s) { s.ToProperCase(); }, "R&B" },
	    { "ToProperCase apostrophes", "'tis o'neil's 'sam", [](LibString& s) { s.ToProperCase(); },
	        "'Tis O'neil's 'sam" },
	});
}

TEST(LibString, ReplaceReturnsTheIndex)
{
	LibString text("one two two");
	// Only the first match is replaced, and its index in the text before the change is returned.
	EXPECT_EQ(text.Replace("two", "2"), 4);
	EXPECT_EQ(Str(text), "one 2 two");
	EXPECT_EQ(text.Replace("three", "3"), -1);
	EXPECT_EQ(Str(text), "one 2 two");
	EXPECT_EQ(text.Replace("", "x"), -1);
	EXPECT_EQ(text.Replace(NULL, "x"), -1);
}

TEST(LibString, Words)
{
	// Runs of spaces, including those at either end, separate words without creating empty ones.
	LibString text("  one  two three ");
	EXPECT_EQ(text.Words(), 3);
	LibString word("stale");
	EXPECT_TRUE(text.Word(2, word));
	EXPECT_EQ(Str(word), "two");
	EXPECT_TRUE(text.Word(3, word));
	EXPECT_EQ(Str(word), "three");
	// Refilled so that the next check proves a failed lookup empties the output.
	word = "stale";
	EXPECT_FALSE(text.Word(4, word));
	EXPECT_EQ(Str(word), "");
	word = "stale";
	// Words are numbered from 1, so 0 is out of range just as 4 is.
	EXPECT_FALSE(text.Word(0, word));
	EXPECT_EQ(Str(word), "");
	EXPECT_EQ(LibString("").Words(), 0);

	// Removing a word also takes one neighbouring space, so "one two three" becomes "one three"
	// with no double gap. The word must stand alone: "twofold" is left as it is.
	RunEdits({
	    { "RemoveWord middle", "one two three",
	        [](LibString& s) { EXPECT_TRUE(s.RemoveWord("two")); }, "one three" },
	    { "RemoveWord first", "two three", [](LibString& s) { EXPECT_TRUE(s.RemoveWord("two")); },
	        "three" },
	    { "RemoveWord last", "one two", [](LibString& s) { EXPECT_TRUE(s.RemoveWord("two")); },
	        "one" },
	    { "RemoveWord only", "two", [](LibString& s) { EXPECT_TRUE(s.RemoveWord("two")); }, "" },
	    { "RemoveWord part of a word", "twofold",
	        [](LibString& s) { EXPECT_FALSE(s.RemoveWord("two")); }, "twofold" },
	    { "RemoveWord empty", "a b", [](LibString& s) { EXPECT_FALSE(s.RemoveWord("")); }, "a b" },
	    { "RemoveAllWords", "x a x b x", [](LibString& s) { s.RemoveAllWords("x"); }, "a b" },
	});
}

// The offset means different things here. ToLast keeps the character it lands on, so offset 0 on
// "dir/name" gives "dir/" and -1 gives "dir". ToChar stops in front of it, so offset 0 on "a:b:c"
// gives "a", and offset 1 at the second colon gives "a:b:". Occurrences in FromChar and ToChar
// count from 0.
TEST(LibString, Cutting)
{
	// ToIndex keeps its index, so 1 leaves "ab" and -1 leaves nothing, but anything lower changes
	// nothing. ToLast follows the same rule: with '/' at 0, offset -1 empties "/name" and -2
	// leaves it whole. FromLast without a match counts its offset from the start, which turns
	// "name" into "ame".
	RunEdits({
	    { "ToIndex -1", "abc", [](LibString& s) { s.ToIndex(-1); }, "" },
	    { "ToIndex 10", "abc", [](LibString& s) { s.ToIndex(10); }, "abc" },
	    { "ToIndex -2", "abc", [](LibString& s) { s.ToIndex(-2); }, "abc" },
	    { "ToIndex 1", "abc", [](LibString& s) { s.ToIndex(1); }, "ab" },
	    { "FromIndex 3", "abc", [](LibString& s) { s.FromIndex(3); }, "" },
	    { "FromIndex -1", "abc", [](LibString& s) { s.FromIndex(-1); }, "" },
	    { "FromIndex 1", "abc", [](LibString& s) { s.FromIndex(1); }, "bc" },
	    { "FromLast / 1", "dir/name", [](LibString& s) { s.FromLast('/', 1); }, "name" },
	    { "FromLast without /", "name", [](LibString& s) { s.FromLast('/', 1); }, "ame" },
	    { "FromLast past end", "dir/", [](LibString& s) { s.FromLast('/', 1); }, "" },
	    { "FromLast empty", "", [](LibString& s) { s.FromLast('/', 1); }, "" },
	    { "ToLast / -1", "dir/name", [](LibString& s) { s.ToLast('/', -1); }, "dir" },
	    { "ToLast / 0", "dir/name", [](LibString& s) { s.ToLast('/', 0); }, "dir/" },
	    { "ToLast to -1", "/name", [](LibString& s) { s.ToLast('/', -1); }, "" },
	    { "ToLast below -1", "/name", [](LibString& s) { s.ToLast('/', -2); }, "/name" },
	    { "ToLast past end", "a/b", [](LibString& s) { s.ToLast('/', 5); }, "a/b" },
	    { "FromChar 1", "a:b:c", [](LibString& s) { EXPECT_TRUE(s.FromChar(':', 1, 0)); }, ":c" },
	    { "FromChar missing", "a:b", [](LibString& s) { EXPECT_FALSE(s.FromChar(':', 1, 0)); },
	        "a:b" },
	    { "ToChar 0", "a:b:c", [](LibString& s) { EXPECT_TRUE(s.ToChar(':', 0, 0)); }, "a" },
	    { "ToChar 1 keeping it", "a:b:c", [](LibString& s) { EXPECT_TRUE(s.ToChar(':', 1, 1)); },
	        "a:b:" },
	    { "ToChar offset outside", "a:b", [](LibString& s) { EXPECT_TRUE(s.ToChar(':', 0, 50)); },
	        "a:b" },
	    { "ToChar offset before", "a:b", [](LibString& s) { EXPECT_TRUE(s.ToChar(':', 0, -9)); },
	        "" },
	    { "ToChar missing", "a:b", [](LibString& s) { EXPECT_FALSE(s.ToChar(':', 3, 0)); }, "a:b" },
	});

	LibString text("abcdef");
	// Both ends are included and pulled into the text, so -5..1 reads as 0..1. The source itself
	// is not changed.
	EXPECT_EQ(Str(text.Extract(1, 3)), "bcd");
	EXPECT_EQ(Str(text.Extract(-5, 1)), "ab");
	EXPECT_EQ(Str(text.Extract(4, 99)), "ef");
	EXPECT_EQ(Str(text.Extract(4, 2)), "");
	EXPECT_EQ(Str(text.Extract(99, 120)), "");
	EXPECT_EQ(Str(text), "abcdef");

	LibString call("run(fast) now");
	// The flag decides whether the two enclosing characters are left out.
	EXPECT_EQ(Str(call.Extract('(', ')', false)), "(fast)");
	EXPECT_EQ(Str(call.Extract('(', ')', true)), "fast");
	EXPECT_EQ(Str(call.Extract('[', ']', true)), "");
	// With equal delimiters the closing one must be sought behind the opening one, or the result
	// would be empty.
	EXPECT_EQ(Str(LibString("say \"hi\" ok").Extract('"', '"', true)), "hi");
	// Without a closing character the extract runs to the end of the text.
	EXPECT_EQ(Str(LibString("say \"hi").Extract('"', '"', false)), "\"hi");
	EXPECT_EQ(Str(LibString("x(").Extract('(', ')', true)), "");
}

TEST(LibString, NumbersReadLeadingIntegersAndKeepLowBits)
{
	// Preset to a value no case expects, so that a result of 0 shows the variable was written.
	int16 i16 = 99;
	EXPECT_TRUE(LibString("12.9").GetInt16(i16));
	EXPECT_EQ(i16, 12);
	// The text fails the number check, and the output is set to 0 rather than left alone.
	EXPECT_FALSE(LibString("1e3").GetInt16(i16));
	EXPECT_EQ(i16, 0);
	i16 = 99;
	EXPECT_TRUE(LibString("").GetInt16(i16));
	EXPECT_EQ(i16, 0);
	int8 i8 = 0;
	// Only the low 8 bits are kept: 300 - 256 = 44.
	EXPECT_TRUE(LibString("300").GetInt8(i8));
	EXPECT_EQ(i8, 44);
	uint8 u8 = 0;
	EXPECT_TRUE(LibString("-1").GetUint8(u8));
	EXPECT_EQ(u8, 255);
	uint16 u16 = 0;
	// 65537 - 65536 = 1, the low 16 bits.
	EXPECT_TRUE(LibString("65537").GetUint16(u16));
	EXPECT_EQ(u16, 1);
	int32 i32 = 0;
	// At 32 bits an oversized value stops at the limit instead of losing its high bits.
	EXPECT_TRUE(LibString("-99999999999").GetInt32(i32));
	EXPECT_EQ(i32, INT32_MIN);
	EXPECT_TRUE(LibString("+").GetInt32(i32));
	EXPECT_EQ(i32, 0);
	uint32 u32 = 0;
	// The unsigned read stops at the largest signed value too, not at 4294967295.
	EXPECT_TRUE(LibString("99999999999").GetUint32(u32));
	EXPECT_EQ(u32, 2147483647u);

	double f64 = 1;
	EXPECT_TRUE(LibString("+.5").GetFloat64(f64));
	EXPECT_DOUBLE_EQ(f64, 0.5);
	EXPECT_FALSE(LibString("1.5x").GetFloat64(f64));
	EXPECT_EQ(f64, 0);
	float f32 = 0;
	EXPECT_TRUE(LibString("-2.25").GetFloat32(f32));
	EXPECT_FLOAT_EQ(f32, -2.25f);

	LibString text;
	text.SetFloat64(3.14159, 2);
	EXPECT_EQ(Str(text), "3.14");
	// 2.5 lies exactly between 2 and 3, and the tie goes to the even digit.
	text.SetFloat32(2.5f, 0);
	EXPECT_EQ(Str(text), "2");
	text.SetFloat64(1e20, 1);
	EXPECT_EQ(Str(text), "100000000000000000000.0");
}

TEST(LibString, NumbersUseThePointWhateverTheLocale)
{
	// Any installed locale with a decimal comma shows the difference.
	const char* commaLocales[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8" };
	bool tried = false;
	for (const char* name : commaLocales) {
		// NULL means the locale is not installed, and the current one stays in force.
		if (setlocale(LC_ALL, name) == NULL)
			continue;
		tried = true;
		LibString text;
		text = 1.5;
		EXPECT_EQ(Str(text), "1.500000") << name;
		double value = 0;
		EXPECT_TRUE(LibString("2.5").GetFloat64(value));
		EXPECT_DOUBLE_EQ(value, 2.5) << name;
		// 0.25 is exact in binary, so one decimal is a tie that rounds to the even 2.
		EXPECT_EQ(Str(text.Formatted("%.1f", 0.25)), "0.2") << name;
	}
	// The locale belongs to the whole process and would reach later tests; it is restored before
	// the skip, which leaves the function.
	setlocale(LC_ALL, "C");
	if (!tried)
		GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST(LibString, Hexadecimal)
{
	// Exactly two characters are read as one byte; "F" and "abc" give 0 for their length. A
	// character that is no hex digit counts as 0 in its place, so "zA" is 10 and "Az" is 0xA0.
	EXPECT_EQ(LibString("fF").GetHex(), 255);
	EXPECT_EQ(LibString("F").GetHex(), 0);
	EXPECT_EQ(LibString("0a").GetHex(), 10);
	EXPECT_EQ(LibString("zA").GetHex(), 10);
	EXPECT_EQ(LibString("Az").GetHex(), 0xA0);
	EXPECT_EQ(LibString("abc").GetHex(), 0);
	EXPECT_EQ(LibString::HexValue('g'), 0);
	LibString text;
	text.SetHex(10);
	EXPECT_EQ(Str(text), "0A");
	text.SetHex(255);
	EXPECT_EQ(Str(text), "FF");
}

TEST(LibString, FormattedIsCutAt511Characters)
{
	LibString text;
	EXPECT_EQ(Str(text.Formatted("%s-%d", "a", 5)), "a-5");
	std::string longText(2000, 'x');
	text.Formatted("%s", longText.c_str());
	EXPECT_EQ(text.Length(), 511);
}

TEST(LibString, ReadAppendsTheFileInPieces)
{
	std::string path = VarnookTest::WriteFile("text.txt", "first line\nsecond, longer line\nend");
	LibString text("> ");
	// Pieces of 4 bytes end in the middle of words and lines, and must join without a gap behind
	// the existing "> ".
	text.Read(path.c_str(), 4);
	EXPECT_EQ(Str(text), "> first line\nsecond, longer line\nend");
	// A file that cannot be opened adds nothing and keeps the text.
	text.Read("/no/such/file", 100);
	EXPECT_EQ(Str(text), "> first line\nsecond, longer line\nend");
	LibString tiny;
	// A piece size of 0 must still read the whole file, not stop at once or loop forever.
	tiny.Read(path.c_str(), 0);
	EXPECT_EQ(Str(tiny), "first line\nsecond, longer line\nend");
}

TEST(LibString, TruncateShortensWithAnEllipsis)
{
	// Every character is 10 units wide.
	auto widthOf = [](const char* text) { return float(strlen(text) * 10); };
	// A text fits only if it is narrower than the limit, so "abcdef" at 60 is cut for width 60.
	// Keeping three letters would again need 30 + 30 = 60, so two stay, 4 are dropped and 20 is
	// the kept width. A text that fits returns its own length. At least one character goes even if
	// the ellipsis alone is too wide: "ab" in 10 becomes "a...", wider than asked.
	struct {
		const char* text;
		int width;
		const char* result;
		int32 dropped;
		float kept;
	} cases[] = {
		{ "abc", 31, "abc", 3, -1 },
		{ "", 5, "", 0, -1 },
		{ "abcdef", 60, "ab...", 4, 20 },
		{ "abcdefgh", 70, "abc...", 5, 30 },
		{ "abcdef", 50, "a...", 5, 10 },
		{ "ab", 10, "a...", 1, 10 },
		{ "a", 10, "...", 1, 0 },
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
		LibString text(c.text);
		// No real width is negative, so a remaining -1 shows that Truncate leaves this alone when
		// the text fits.
		float kept = -1;
		EXPECT_EQ(text.Truncate(widthOf, c.width, kept), c.dropped);
		EXPECT_EQ(Str(text), c.result);
		EXPECT_EQ(kept, c.kept);
	}
}
