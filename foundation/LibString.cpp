/*
 * Implements an owned, NUL-terminated byte string with comparison, search, editing, word, number
 * and file helpers. fText holds the heap buffer and fSize its bytes including the terminator;
 * after Clear they are null and zero, and Length reports 0. New texts usually go through Assign,
 * insertions and removals through Splice, and both copy their source before giving up the old
 * buffer. Lengths and positions count bytes, not characters. Letter case is ASCII only, except
 * where ToUpperCase decodes UTF-8.
 */
#include "LibString.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// Longest text Formatted produces, without the terminator.
const int32 kFormattedLimit = 511;
// Bounds of the piece size Read uses (a piece of one byte would read nothing).
const int32 kSmallestReadChunk = 2;
const int32 kLargestReadChunk = 64 * 1024;
// More decimals than any double has are not worth a buffer.
const int kMostDecimals = 400;

// The "C" locale, so that numbers always use '.' whatever the desktop's
// language is.
locale_t CLocale()
{
	static locale_t sLocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
	return sLocale;
}

// printf into a std::string, in the "C" locale.
std::string FormatC(const char* format, va_list arguments)
{
	// uselocale changes the calling thread only. Each path must reach the restoring call at the
	// end, or the thread would go on formatting in the "C" locale.
	locale_t previous = uselocale(CLocale());
	char small[128];
	va_list copy;
	// The first vsnprintf uses up its argument list, so it works on a copy and leaves arguments
	// for the second pass.
	va_copy(copy, arguments);
	int needed = vsnprintf(small, sizeof(small), format, copy);
	va_end(copy);
	std::string result;
	if (needed < 0) {
		result.clear();
	} else if (size_t(needed) < sizeof(small)) {
		result.assign(small, size_t(needed));
	} else {
		// vsnprintf reports the full length without the NUL: 127 still fits in small, while 128
		// comes here, gets 129 bytes for the second pass and is cut back to 128.
		result.resize(size_t(needed) + 1);
		vsnprintf(&result[0], result.size(), format, arguments);
		result.resize(size_t(needed));
	}
	uselocale(previous);
	return result;
}

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string FormatC(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	std::string result = FormatC(format, arguments);
	va_end(arguments);
	return result;
}

inline int32 Length32(const char* text)
{
	return text != NULL ? int32(strlen(text)) : 0;
}

// Byte order as signed chars.
inline int32 CompareChars(char a, char b)
{
	// Plain char is signed on some processors and unsigned on others; the casts fix the order.
	// Bytes from 0x80 up become negative, so 0xC3 (-61) orders before 'a' (97).
	signed char left = (signed char)a;
	signed char right = (signed char)b;
	return left < right ? -1 : (left > right ? 1 : 0);
}

inline bool SameChar(char a, char b, bool ignoreCase)
{
	return ignoreCase ? LibString::ToUpper(a) == LibString::ToUpper(b) : a == b;
}

bool SameBytes(const char* a, const char* b, int32 length, bool ignoreCase)
{
	// Callers must make sure that both texts have length bytes; an early NUL is not looked for.
	for (int32 i = 0; i < length; i++) {
		if (!SameChar(a[i], b[i], ignoreCase))
			return false;
	}
	return true;
}

// The number check: digits, one leading sign, at most one '.'.
bool IsNumericText(const char* text)
{
	// No digit is required: an empty text, "-" and "." pass too, and then read as 0.
	bool point = false;
	for (int32 i = 0; text[i] != '\0'; i++) {
		char c = text[i];
		if (c >= '0' && c <= '9')
			continue;
		if ((c == '+' || c == '-') && i == 0)
			continue;
		if (c == '.' && !point) {
			point = true;
			continue;
		}
		return false;
	}
	return true;
}

// The leading decimal integer of a checked text, clamped to 32 bits.
int32 ParseInt32(const char* text)
{
	// strtol stops at the point, so "12.7" gives 12. It saturates on overflow, so the tests below
	// also catch numbers too big for a long: "3000000000" becomes 2147483647.
	long value = strtol(text, NULL, 10);
	if (value > INT32_MAX)
		return INT32_MAX;
	if (value < INT32_MIN)
		return INT32_MIN;
	return int32(value);
}

} // namespace

// #pragma mark - Character classes

bool LibString::IsSpace(const char& c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool LibString::IsDigit(const char& c)
{
	return c >= '0' && c <= '9';
}

bool LibString::IsPunct(const char& c)
{
	return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`')
	    || (c >= '{' && c <= '~');
}

char LibString::ToUpper(const char& c)
{
	return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

char LibString::ToLower(const char& c)
{
	return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// #pragma mark - Construction and storage

LibString::LibString()
    : fText(new char[1])
    , fSize(1)
{
	fText[0] = '\0';
}

LibString::LibString(const int32& size)
    : fText(NULL)
    , fSize(0)
{
	SetBuffer(size);
}

LibString::LibString(const char* text)
    : fText(NULL)
    , fSize(0)
{
	Assign(text != NULL ? text : "", Length32(text));
}

LibString::LibString(const LibString& other)
    : fText(NULL)
    , fSize(0)
{
	*this = other;
}

LibString::~LibString()
{
	delete[] fText;
}

LibString& LibString::operator=(const char* text)
{
	if (text != NULL)
		Assign(text, Length32(text));
	return *this;
}

LibString& LibString::operator=(const LibString& other)
{
	if (&other == this)
		return *this;
	int32 length = other.Length();
	// Spare room is copied as well: 5 characters in a buffer of 100 bytes get 100 bytes again. A
	// cleared source has size 0 and gets 1 byte for the NUL.
	int32 size = other.fSize > length ? other.fSize : length + 1;
	char* text = new char[size];
	memcpy(text, other.Text(), size_t(length) + 1);
	delete[] fText;
	fText = text;
	fSize = size;
	return *this;
}

LibString& LibString::operator=(const int32& value)
{
	std::string text = FormatC("%d", value);
	Assign(text.c_str(), int32(text.size()));
	return *this;
}

LibString& LibString::operator=(const int64& value)
{
	std::string text = FormatC("%lld", (long long)value);
	Assign(text.c_str(), int32(text.size()));
	return *this;
}

LibString& LibString::operator=(const float& value)
{
	std::string text = FormatC("%f", double(value));
	Assign(text.c_str(), int32(text.size()));
	return *this;
}

LibString& LibString::operator=(const double& value)
{
	std::string text = FormatC("%f", value);
	Assign(text.c_str(), int32(text.size()));
	return *this;
}

void LibString::SetBuffer(const int32& size)
{
	// size counts characters, so one byte is added for the NUL; a negative size still leaves room
	// for an empty text. The old text is lost, unlike with Reserve.
	int32 bytes = size < 0 ? 1 : size + 1;
	delete[] fText;
	fText = new char[bytes];
	fText[0] = '\0';
	fSize = bytes;
}

void LibString::Clear()
{
	delete[] fText;
	fText = NULL;
	fSize = 0;
}

int32 LibString::PackSize() const
{
	return Length() + 4;
}

int32 LibString::Length() const
{
	return Length32(fText);
}

LibString::operator const char*() const
{
	return Text();
}

LibString::operator char*()
{
	// After Clear() a writable text needs a buffer again.
	if (fText == NULL)
		Reserve(0);
	return fText;
}

void LibString::PrintToStream() const
{
	fprintf(stderr, "LibString:: <%s>, buffer %ld\n", Text(), long(fSize));
}

void LibString::Reserve(const int32& length)
{
	// A text of length needs length + 1 bytes, hence the strict test: a buffer of 8 already holds
	// 7 characters.
	if (fText != NULL && length < fSize)
		return;
	char* text = new char[size_t(length) + 1];
	int32 current = Length();
	if (current > length)
		current = length;
	memcpy(text, Text(), size_t(current));
	text[current] = '\0';
	delete[] fText;
	fText = text;
	fSize = length + 1;
}

void LibString::Assign(const char* text, const int32& length)
{
	// A new buffer first: text may lie inside the old one.
	char* copy = new char[size_t(length) + 1];
	// Exactly length bytes are read, so text needs no NUL of its own, but length must not be
	// negative or run past its end.
	memcpy(copy, text, size_t(length));
	copy[length] = '\0';
	delete[] fText;
	fText = copy;
	fSize = length + 1;
}

void LibString::CutAt(const int32& length)
{
	// Only shortens: a length at or past the end changes nothing. The buffer and fSize stay, so
	// the room can be used again.
	if (fText != NULL && length >= 0 && length < Length())
		fText[length] = '\0';
}

// Replaces length bytes from index with part; Concat, Insert, Replace and others are built on it.
// Index and length are clamped instead of refused. With "abcdef", index 2, length 3 and part "XY",
// 3 bytes go, 2 come in, newLength is 5 and the text becomes "abXYf". A null part must come with
// partLength 0.
void LibString::Splice(
    const int32& index, const int32& length, const char* part, const int32& partLength)
{
	int32 current = Length();
	int32 at = index < 0 ? 0 : (index > current ? current : index);
	int32 removed = length < 0 ? 0 : (length > current - at ? current - at : length);
	// The part may lie inside this text; it is copied before anything moves.
	std::string inserted(part != NULL ? part : "", size_t(partLength > 0 ? partLength : 0));
	int32 newLength = current - removed + int32(inserted.size());
	// newLength equal to fSize is already too much, since the NUL needs a byte.
	if (fText == NULL || newLength >= fSize) {
		char* text = new char[size_t(newLength) + 1];
		memcpy(text, Text(), size_t(at));
		memcpy(text + at, inserted.data(), inserted.size());
		memcpy(text + at + inserted.size(), Text() + at + removed, size_t(current - at - removed));
		text[newLength] = '\0';
		delete[] fText;
		fText = text;
		fSize = newLength + 1;
		return;
	}
	// The ranges can overlap, so memmove is needed; the extra byte carries the NUL along. The tail
	// must move first, or a part longer than the removed piece would overwrite it.
	memmove(fText + at + inserted.size(), fText + at + removed, size_t(current - at - removed) + 1);
	memcpy(fText + at, inserted.data(), inserted.size());
}

// #pragma mark - Comparison

int32 LibString::Compare(const char* other, const bool& ignoreCase) const
{
	const char* a = Text();
	const char* b = other != NULL ? other : "";
	for (;; a++, b++) {
		char left = ignoreCase ? ToUpper(*a) : *a;
		char right = ignoreCase ? ToUpper(*b) : *b;
		// The end tests below cannot be left to CompareChars: its signed order puts 0 after the
		// negative bytes, so "a" would come after "a" followed by 0xC3.
		if (left != right) {
			// A text that ends first is a prefix of the other: it orders first.
			if (left == '\0')
				return -1;
			if (right == '\0')
				return 1;
			return CompareChars(left, right);
		}
		if (left == '\0')
			return 0;
	}
}

int32 LibString::Compare(const LibString& other, const bool& ignoreCase) const
{
	return Compare(other.Text(), ignoreCase);
}

int32 LibString::CompareSub(
    const char* other, const bool& ignoreCase, const int32& count, const int32& start) const
{
	int32 length = Length();
	int32 from = start < 0 ? 0 : (start > length ? length : start);
	const char* a = Text() + from;
	const char* b = other != NULL ? other : "";
	int32 limit;
	if (count < 0) {
		int32 aLength = length - from;
		int32 bLength = Length32(b);
		// Taking the longer length makes a negative count compare to the end of both texts, so
		// "ab" against "abc" gives -1 rather than 0.
		limit = aLength > bLength ? aLength : bLength;
	} else {
		limit = count;
	}
	for (int32 i = 0; i < limit; i++) {
		char left = ignoreCase ? ToUpper(a[i]) : a[i];
		char right = ignoreCase ? ToUpper(b[i]) : b[i];
		if (left == '\0' && right == '\0')
			return 0;
		if (left == '\0')
			return -1;
		if (right == '\0')
			return 1;
		if (left != right)
			return CompareChars(left, right);
	}
	return 0;
}

int32 LibString::CompareSub(
    const LibString& other, const bool& ignoreCase, const int32& count, const int32& start) const
{
	return CompareSub(other.Text(), ignoreCase, count, start);
}

bool LibString::operator==(const LibString& other) const
{
	return strcmp(Text(), other.Text()) == 0;
}

bool LibString::operator==(const char* other) const
{
	return strcmp(Text(), other != NULL ? other : "") == 0;
}

bool LibString::IsWildCard(const char* pattern) const
{
	return CompareWildCard(Text(), pattern);
}

bool LibString::IsWildCard(const LibString& pattern) const
{
	return CompareWildCard(Text(), pattern.Text());
}

bool LibString::CompareWildCard(const char* text, const char* pattern)
{
	if (text == NULL)
		text = "";
	if (pattern == NULL)
		pattern = "";
	// Greedy matching that backs up only to the last '*': the same answers
	// as trying every position after each '*', in time proportional to
	// text length times pattern length.
	const char* star = NULL;
	const char* resume = NULL;
	while (*text != '\0') {
		if (*pattern == '*') {
			while (*pattern == '*')
				pattern++;
			if (*pattern == '\0')
				return true;
			// Remembers the pattern after the star and the place in the text where the star began;
			// at first the star matches nothing.
			star = pattern;
			resume = text;
		} else if (*pattern == '?' || *pattern == *text) {
			pattern++;
			text++;
		} else if (star != NULL) {
			// A mismatch lets the last star swallow one more byte and tries again. With "aab" and
			// "*ab" the first a matches, the second fails against b, resume moves to 1, and "ab"
			// then matches.
			pattern = star;
			text = ++resume;
		} else {
			return false;
		}
	}
	while (*pattern == '*')
		pattern++;
	return *pattern == '\0';
}

bool LibString::BeginsWith(const char* prefix, const bool& ignoreCase) const
{
	int32 length = Length32(prefix);
	// Checked first because SameBytes needs length bytes on both sides. A null or empty prefix has
	// length 0 and matches.
	if (length > Length())
		return false;
	return SameBytes(Text(), prefix, length, ignoreCase);
}

bool LibString::BeginsWith(const LibString& prefix, const bool& ignoreCase) const
{
	return BeginsWith(prefix.Text(), ignoreCase);
}

bool LibString::EndsWith(const char* suffix, const bool& ignoreCase) const
{
	int32 length = Length32(suffix);
	int32 own = Length();
	if (length > own)
		return false;
	return SameBytes(Text() + own - length, suffix, length, ignoreCase);
}

bool LibString::EndsWith(const LibString& suffix, const bool& ignoreCase) const
{
	return EndsWith(suffix.Text(), ignoreCase);
}

bool LibString::Contain(const char* part, const bool& ignoreCase) const
{
	int32 length = Length32(part);
	int32 own = Length();
	// An empty or null part is found at once, even in an empty text, where Index would give -1. A
	// part longer than the text never enters the loop.
	for (int32 i = 0; i + length <= own; i++) {
		if (SameBytes(Text() + i, part, length, ignoreCase))
			return true;
	}
	return false;
}

bool LibString::Contain(const LibString& part, const bool& ignoreCase) const
{
	return Contain(part.Text(), ignoreCase);
}

bool LibString::Contain(const char& c) const
{
	return Index(c) >= 0;
}

bool LibString::IsBlank() const
{
	for (const char* c = Text(); *c != '\0'; c++) {
		if (!IsSpace(*c))
			return false;
	}
	return true;
}

bool LibString::IsNumeric() const
{
	return IsNumericText(Text());
}

// #pragma mark - Search

int32 LibString::Index(const char* part) const
{
	if (part == NULL)
		part = "";
	if (*part == '\0')
		return Length() > 0 ? 0 : -1;
	const char* found = strstr(Text(), part);
	return found != NULL ? int32(found - Text()) : -1;
}

int32 LibString::Index(const LibString& part) const
{
	return Index(part.Text());
}

int32 LibString::Index(const char& c) const
{
	// strchr would find the closing NUL and report the length as a hit.
	if (c == '\0')
		return -1;
	const char* found = strchr(Text(), c);
	return found != NULL ? int32(found - Text()) : -1;
}

int32 LibString::IndexOfAny(const char* set) const
{
	if (set == NULL || *set == '\0')
		return -1;
	const char* found = strpbrk(Text(), set);
	return found != NULL ? int32(found - Text()) : -1;
}

int32 LibString::Count(const char& c) const
{
	if (c == '\0')
		return 0;
	int32 count = 0;
	for (const char* p = Text(); *p != '\0'; p++) {
		if (*p == c)
			count++;
	}
	return count;
}

// #pragma mark - Editing

void LibString::Concat(const char* text)
{
	if (text == NULL || *text == '\0')
		return;
	int32 length = Length();
	Splice(length, 0, text, Length32(text));
}

void LibString::Concat(const char& c)
{
	if (c == '\0')
		return;
	Splice(Length(), 0, &c, 1);
}

LibString& LibString::operator+=(const char* text)
{
	Concat(text);
	return *this;
}

LibString& LibString::operator+=(const char& c)
{
	Concat(c);
	return *this;
}

LibString& LibString::operator+=(const int32& value)
{
	Concat(FormatC("%d", value).c_str());
	return *this;
}

LibString& LibString::operator+=(const int64& value)
{
	Concat(FormatC("%lld", (long long)value).c_str());
	return *this;
}

LibString& LibString::operator+=(const float& value)
{
	Concat(FormatC("%f", double(value)).c_str());
	return *this;
}

LibString& LibString::operator+=(const double& value)
{
	Concat(FormatC("%f", value).c_str());
	return *this;
}

void LibString::PrePend(const char* text)
{
	if (text == NULL || *text == '\0')
		return;
	Splice(0, 0, text, Length32(text));
}

// index names the byte to insert after, with -1 for the front: "abcd" with index 1 and "X" gives
// "abXcd". An index below -1 or past the last byte appends.
void LibString::Insert(const int& index, const char* part)
{
	if (part == NULL || *part == '\0')
		return;
	int32 length = Length();
	int32 at;
	if (index == -1)
		at = 0;
	else if (index < -1 || index >= length)
		at = length;
	else
		at = index + 1;
	Splice(at, 0, part, Length32(part));
}

// Both ends are included: "abcdef" from 1 to 3 leaves "aef". A negative or reversed range changes
// nothing, while a to past the end removes the rest.
void LibString::Remove(const int32& from, const int32& to)
{
	int32 length = Length();
	if (from < 0 || from > length || to < 0 || to < from)
		return;
	if (to >= length - 1) {
		CutAt(from);
		return;
	}
	Splice(from, to - from + 1, "", 0);
}

void LibString::RemoveChar(const int32& index)
{
	if (index < 0 || index >= Length())
		return;
	Splice(index, 1, "", 0);
}

// Drops the bytes from position to up to, but not including, position from: "abcdef" with to 1 and
// from 4 becomes "aef".
void LibString::ShiftFrom(const int32& to, const int32& from)
{
	int32 length = Length();
	if (to < 0 || to > length)
		return;
	int32 end = from > length ? length : from;
	if (end <= to)
		return;
	Splice(to, end - to, "", 0);
}

int32 LibString::Replace(const char* old, const char* part)
{
	if (old == NULL || *old == '\0')
		return -1;
	int32 at = Index(old);
	if (at < 0)
		return -1;
	Splice(at, Length32(old), part, Length32(part));
	return at;
}

// Returns -1 on every path, whether or not something matched. old and part are read again in each
// round and must not point into this text, whose buffer Splice may change or free.
int32 LibString::ReplaceAll(const char* old, const char* part)
{
	if (old == NULL || *old == '\0')
		return -1;
	int32 oldLength = Length32(old);
	int32 partLength = Length32(part);
	// Starting over also catches matches that earlier replacements create: taking "ab" out of
	// "aabb" leaves "ab", and then nothing.
	if (partLength < oldLength) {
		// Every replacement shortens the text, so searching again from the
		// start always ends.
		while (Replace(old, part) >= 0) { }
		return -1;
	}
	// A replacement as long as the old text (or one that contains it) could
	// be found again forever: go on after each replacement instead.
	int32 from = 0;
	for (;;) {
		const char* found = strstr(Text() + from, old);
		if (found == NULL)
			break;
		int32 at = int32(found - Text());
		Splice(at, oldLength, part, partLength);
		// Going on behind the inserted part keeps it from being searched: "a" to "aa" turns "aba"
		// into "aabaa" and ends.
		from = at + partLength;
	}
	return -1;
}

void LibString::ReplaceAll(const char& a, const char& b)
{
	if (a == '\0' || fText == NULL)
		return;
	for (char* p = fText; *p != '\0'; p++) {
		if (*p == a) {
			*p = b;
			// Writing a NUL cuts the text at the first match; without the break the loop would
			// step over it into the old text.
			if (b == '\0')
				break;
		}
	}
}

void LibString::SwapChar(const char& a, const char& b)
{
	ReplaceAll(a, b);
}

void LibString::RemoveRepeatingChar(const char& c)
{
	if (c == '\0' || fText == NULL)
		return;
	// Compacts in place: out never gets ahead of in, so nothing is overwritten before it is read.
	// Comparing with the last byte kept turns "a//b///c" into "a/b/c".
	char* out = fText;
	for (const char* in = fText; *in != '\0'; in++) {
		if (*in == c && out > fText && out[-1] == c)
			continue;
		*out++ = *in;
	}
	*out = '\0';
}

// Removes the first whole word equal to word, case included. One neighbouring space goes with it:
// the one before, or the one after when the word opens the text. "one two three" without "two"
// loses 4 bytes from position 3 and becomes "one three". A word that contains white space never
// matches.
bool LibString::RemoveWord(const char* word)
{
	int32 wordLength = Length32(word);
	if (wordLength == 0)
		return false;
	const char* text = Text();
	int32 length = Length();
	int32 i = 0;
	while (i < length) {
		while (i < length && IsSpace(text[i]))
			i++;
		int32 start = i;
		while (i < length && !IsSpace(text[i]))
			i++;
		if (i - start == wordLength && memcmp(text + start, word, size_t(wordLength)) == 0) {
			if (start > 0)
				Splice(start - 1, wordLength + 1, "", 0);
			else
				Splice(0, i < length ? wordLength + 1 : wordLength, "", 0);
			return true;
		}
	}
	return false;
}

void LibString::RemoveAllWords(const char* word)
{
	// Ends because each hit shortens the text and an empty word gives false.
	while (RemoveWord(word)) { }
}

void LibString::StripPunct()
{
	if (fText == NULL)
		return;
	char* out = fText;
	for (const char* in = fText; *in != '\0'; in++) {
		if (IsPunct(*in) && *in != '_')
			continue;
		*out++ = *in;
	}
	*out = '\0';
}

void LibString::StripLeadingChar(const char& c)
{
	if (c != '\0' && Text()[0] == c)
		Splice(0, 1, "", 0);
}

void LibString::StripTrailingChar(const char& c)
{
	int32 length = Length();
	// The length test also covers a cleared string, whose fText is null.
	if (c != '\0' && length > 0 && fText[length - 1] == c)
		CutAt(length - 1);
}

void LibString::StripLeadingSpaces()
{
	int32 count = 0;
	const char* text = Text();
	while (text[count] != '\0' && IsSpace(text[count]))
		count++;
	if (count > 0)
		Splice(0, count, "", 0);
}

void LibString::StripTrailingSpaces()
{
	int32 length = Length();
	while (length > 0 && IsSpace(fText[length - 1]))
		length--;
	CutAt(length);
}

void LibString::StripAllSpaces()
{
	if (fText == NULL)
		return;
	char* out = fText;
	for (const char* in = fText; *in != '\0'; in++) {
		if (!IsSpace(*in))
			*out++ = *in;
	}
	*out = '\0';
}

void LibString::ToLowerCase()
{
	if (fText == NULL)
		return;
	for (char* p = fText; *p != '\0'; p++)
		*p = ToLower(*p);
}

namespace {

/// In a range of alternating upper- and lower-case letters, the upper case
/// of code (the lower-case letters are those of the parity lowerParity).
bool PairedUpper(uint32 code, uint32 first, uint32 last, uint32 lowerParity, uint32& upper)
{
	if (code < first || code > last || (code & 1) != lowerParity)
		return false;
	// The capital sits just below its small letter, but the parity differs between runs: 0x101
	// (odd) gives 0x100, while 0x13A (even) gives 0x139.
	upper = code - 1;
	return true;
}

/// The code point of the UTF-8 character at text and its length in bytes;
/// false for a byte that does not start a whole, shortest-form character.
bool DecodeUtf8(const unsigned char* text, uint32& code, int& length)
{
	unsigned char lead = text[0];
	if (lead < 0x80) {
		code = lead;
		length = 1;
		return true;
	}
	// Bytes from 0x80 to 0xC1 and above 0xF4 cannot start a valid character: they are continuation
	// bytes, overlong leads or leads past 0x10FFFF.
	if (lead >= 0xC2 && lead <= 0xDF)
		length = 2;
	else if (lead >= 0xE0 && lead <= 0xEF)
		length = 3;
	else if (lead >= 0xF0 && lead <= 0xF4)
		length = 4;
	else
		return false;
	// The mask keeps the value bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
	// C3 A9 that is 3, and the next six bits make it 3 * 64 + 41 = 233, or 0xE9.
	code = lead & (0x7F >> length);
	for (int i = 1; i < length; i++) {
		// The closing NUL fails this test, so a character cut off at the end of the text is never
		// read beyond it.
		if ((text[i] & 0xC0) != 0x80)
			return false;
		code = (code << 6) | (text[i] & 0x3F);
	}
	static const uint32 kLeast[] = { 0, 0, 0x80, 0x800, 0x10000 };
	// kLeast is indexed by length: a 3-byte form below 0x800 is overlong. The surrogates 0xD800 to
	// 0xDFFF are refused as well.
	return code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

void AppendUtf8(std::string& out, uint32 code)
{
	if (code < 0x80) {
		out += char(code);
	} else if (code < 0x800) {
		out += char(0xC0 | (code >> 6));
		out += char(0x80 | (code & 0x3F));
	} else if (code < 0x10000) {
		out += char(0xE0 | (code >> 12));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	} else {
		out += char(0xF0 | (code >> 18));
		out += char(0x80 | ((code >> 12) & 0x3F));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	}
}

} // namespace

// Maps one code to one code, so 0xDF, whose upper case takes two letters, comes back unchanged.
// Exceptions must be tested before the range that holds them: 0x131 is odd and would otherwise
// become 0x130 in the run from 0x100 to 0x137.
uint32 LibString::ToUpperCodePoint(const uint32& code)
{
	if (code >= 'a' && code <= 'z')
		return code - 'a' + 'A';
	if (code < 0x80)
		return code;
	uint32 upper = code;
	// Latin-1 and Latin Extended-A.
	if ((code >= 0xE0 && code <= 0xFE && code != 0xF7))
		return code - 0x20;
	if (code == 0xFF)
		return 0x178;
	if (code == 0x131)
		return 'I';
	if (code == 0x17F)
		return 'S';
	if (PairedUpper(code, 0x100, 0x137, 1, upper) || PairedUpper(code, 0x139, 0x148, 0, upper)
	    || PairedUpper(code, 0x14A, 0x177, 1, upper) || PairedUpper(code, 0x179, 0x17E, 0, upper))
		return upper;
	// Latin Extended-B (the regular runs).
	if (PairedUpper(code, 0x1CD, 0x1DC, 0, upper) || PairedUpper(code, 0x1DE, 0x1EF, 1, upper)
	    || PairedUpper(code, 0x1F8, 0x21F, 1, upper) || PairedUpper(code, 0x222, 0x233, 1, upper))
		return upper;
	// Greek.
	if (code == 0x3AC)
		return 0x386;
	if (code >= 0x3AD && code <= 0x3AF)
		return code - 0x25;
	// Final sigma shares its capital with the ordinary one; the shift of 0x20 below would give
	// 0x3A2, which is no letter, so this test comes first.
	if (code == 0x3C2)
		return 0x3A3;
	if (code >= 0x3B1 && code <= 0x3CB)
		return code - 0x20;
	if (code == 0x3CC)
		return 0x38C;
	if (code == 0x3CD || code == 0x3CE)
		return code - 0x3F;
	// Cyrillic.
	if (code >= 0x430 && code <= 0x44F)
		return code - 0x20;
	if (code >= 0x450 && code <= 0x45F)
		return code - 0x50;
	if (code == 0x4CF)
		return 0x4C0;
	if (PairedUpper(code, 0x460, 0x481, 1, upper) || PairedUpper(code, 0x48A, 0x4BF, 1, upper)
	    || PairedUpper(code, 0x4C1, 0x4CE, 0, upper) || PairedUpper(code, 0x4D0, 0x52F, 1, upper))
		return upper;
	// Armenian.
	if (code >= 0x561 && code <= 0x586)
		return code - 0x30;
	// Latin Extended Additional (Vietnamese and others).
	if (PairedUpper(code, 0x1E00, 0x1E95, 1, upper) || PairedUpper(code, 0x1EA0, 0x1EFF, 1, upper))
		return upper;
	// Full-width Latin letters.
	if (code >= 0xFF41 && code <= 0xFF5A)
		return code - 0x20;
	return code;
}

void LibString::ToUpperCase()
{
	if (fText == NULL)
		return;
	std::string upper;
	const unsigned char* text = reinterpret_cast<const unsigned char*>(fText);
	for (size_t i = 0; text[i] != '\0';) {
		uint32 code = 0;
		int length = 1;
		// A byte that starts no valid character is copied as it is and the scan moves on by one,
		// whatever length DecodeUtf8 left behind.
		if (text[i] < 0x80 || !DecodeUtf8(text + i, code, length)) {
			upper += ToUpper(char(text[i]));
			i++;
			continue;
		}
		AppendUtf8(upper, ToUpperCodePoint(code));
		i += size_t(length);
	}
	*this = upper.c_str();
}

void LibString::ToProperCase()
{
	ToLowerCase();
	int32 length = Length();
	for (int32 i = 0; i < length; i++) {
		char* t = fText;
		// Capitals go to the first letter, after white space, after '&' and between two points, as
		// in "U.S.A.". A letter after an opening quote counts as well, except an s after a space
		// and a quote. t[i + 1] is at worst the closing NUL.
		bool upper = i == 0 || IsSpace(t[i - 1]) || (t[i - 1] == '.' && t[i + 1] == '.')
		    || t[i - 1] == '&' || (i == 1 && t[0] == '\'')
		    || (i >= 2 && IsSpace(t[i - 2]) && t[i - 1] == '\'' && t[i] != 's');
		if (upper)
			t[i] = ToUpper(t[i]);
	}
}

// Drops bytes from the end, one at a time, until the rest plus "..." measures less than width. One
// byte is kept if there were two or more, even when that is still too wide. A text that fits, or
// an empty one, is left alone together with keptWidth, and its length is returned; after a cut the
// result is the number of original bytes dropped.
int32 LibString::Truncate(
    const std::function<float(const char*)>& widthOf, const int& width, float& keptWidth)
{
	int32 length = Length();
	if (length == 0 || int(widthOf(Text())) < width)
		return length;
	std::string original(Text());
	int32 keep = length - 1;
	int32 least = length > 1 ? 1 : 0;
	std::string candidate = original.substr(0, size_t(keep)) + "...";
	while (keep > least && int(widthOf(candidate.c_str())) >= width) {
		keep--;
		candidate = original.substr(0, size_t(keep)) + "...";
	}
	Assign(candidate.c_str(), int32(candidate.size()));
	keptWidth = keep > 0 ? widthOf(original.substr(0, size_t(keep)).c_str()) : 0;
	return length - keep;
}

// #pragma mark - Cutting

void LibString::FromIndex(const int32& i)
{
	int32 length = Length();
	// An index out of range empties the text here, whereas ToIndex leaves it alone, except for -1,
	// which keeps nothing.
	if (i < 0 || i >= length)
		CutAt(0);
	else
		Splice(0, i, "", 0);
}

void LibString::ToIndex(const int32& i)
{
	if (i == -1)
		CutAt(0);
	else if (i >= 0 && i < Length())
		CutAt(i + 1);
}

// n counts from 0: "a/b/c" with '/' and 1 becomes "/c". Without that many matches the text stays
// as it is.
bool LibString::FromChar(const char& c, const int32& n, const int&)
{
	if (c == '\0' || n < 0)
		return false;
	const char* text = Text();
	int32 seen = 0;
	for (int32 i = 0; text[i] != '\0'; i++) {
		if (text[i] == c && seen++ == n) {
			Splice(0, i, "", 0);
			return true;
		}
	}
	return false;
}

bool LibString::ToChar(const char& c, const int32& n, const int& offset)
{
	if (c == '\0' || n < 0)
		return false;
	const char* text = Text();
	int32 length = Length();
	int32 seen = 0;
	for (int32 i = 0; i < length; i++) {
		if (text[i] == c && seen++ == n) {
			// offset moves the cut: 0 drops the found character and 1 keeps it, so "a/b/c" with
			// '/' and n 1 gives "a/b" or "a/b/". The 64-bit sum cannot overflow before it is
			// clamped.
			int64 end = int64(i) + offset;
			CutAt(int32(end < 0 ? 0 : (end > length ? length : end)));
			return true;
		}
	}
	return false;
}

void LibString::FromLast(const char& c, const int32& offset)
{
	int32 length = Length();
	if (length == 0)
		return;
	const char* found = c != '\0' ? strrchr(Text(), c) : NULL;
	// Without a match the offset counts from 0. "a/b/c" with '/' and 1 gives 3 + 1 = 4, leaving
	// "c".
	int64 from = int64(found != NULL ? found - Text() : 0) + offset;
	if (from < 0 || from >= length)
		CutAt(0);
	else
		Splice(0, int32(from), "", 0);
}

void LibString::ToLast(const char& c, const int32& offset)
{
	int32 length = Length();
	if (length == 0)
		return;
	const char* found = c != '\0' ? strrchr(Text(), c) : NULL;
	// The byte at position to is kept: "a/b/c" with '/' and -1 gives 2 and leaves "a/b". A sum of
	// -1 keeps nothing, and other values out of range change nothing.
	int64 to = int64(found != NULL ? found - Text() : 0) + offset;
	if (to == -1)
		CutAt(0);
	else if (to >= 0 && to < length)
		CutAt(int32(to + 1));
}

LibString LibString::Extract(const int32& from, const int32& to) const
{
	LibString result;
	int32 length = Length();
	int32 first = from < 0 ? 0 : from;
	int32 last = to >= length ? length - 1 : to;
	if (first <= last)
		result.Assign(Text() + first, last - first + 1);
	return result;
}

LibString LibString::Extract(const char& open, const char& close, const bool& stripDelimiters) const
{
	LibString result;
	int32 start = Index(open);
	if (start < 0)
		return result;
	const char* text = Text();
	int32 length = Length();
	int32 end = -1;
	// Starts behind the opening delimiter, so open and close may be the same character, such as a
	// quote. If close never comes, the rest of the text is taken.
	for (int32 i = start + 1; i < length; i++) {
		if (text[i] == close) {
			end = i;
			break;
		}
	}
	int32 first = stripDelimiters ? start + 1 : start;
	int32 last;
	if (end < 0)
		last = length - 1;
	else
		last = stripDelimiters ? end - 1 : end;
	if (first <= last)
		result.Assign(text + first, last - first + 1);
	return result;
}

// #pragma mark - Words

int32 LibString::Words() const
{
	int32 count = 0;
	bool inWord = false;
	for (const char* p = Text(); *p != '\0'; p++) {
		bool space = IsSpace(*p);
		if (!space && !inWord)
			count++;
		inWord = !space;
	}
	return count;
}

bool LibString::Word(const int32& n, LibString& word) const
{
	// Emptied first, so word must be a different object from this one. n counts from 1.
	word = "";
	if (n < 1)
		return false;
	const char* text = Text();
	int32 length = Length();
	int32 i = 0;
	int32 number = 0;
	while (i < length) {
		while (i < length && IsSpace(text[i]))
			i++;
		if (i == length)
			break;
		int32 start = i;
		while (i < length && !IsSpace(text[i]))
			i++;
		if (++number == n) {
			word.Assign(text + start, i - start);
			return true;
		}
	}
	return false;
}

// #pragma mark - Numbers

bool LibString::GetInt8(int8& value) const
{
	// Set before the check, so a text that is no number leaves 0 instead of an old value; the
	// other number readers do the same.
	value = 0;
	if (!IsNumeric())
		return false;
	value = int8(ParseInt32(Text()));
	return true;
}

bool LibString::GetUint8(uint8& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	value = uint8(ParseInt32(Text()));
	return true;
}

bool LibString::GetInt16(int16& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	value = int16(ParseInt32(Text()));
	return true;
}

bool LibString::GetUint16(uint16& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	value = uint16(ParseInt32(Text()));
	return true;
}

bool LibString::GetInt32(int32& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	value = ParseInt32(Text());
	return true;
}

bool LibString::GetUint32(uint32& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	value = uint32(ParseInt32(Text()));
	return true;
}

bool LibString::GetFloat64(double& value) const
{
	value = 0;
	if (!IsNumeric())
		return false;
	// The explicit locale keeps '.' as the point even where the desktop uses a comma.
	value = strtod_l(Text(), NULL, CLocale());
	return true;
}

bool LibString::GetFloat32(float& value) const
{
	double wide;
	bool result = GetFloat64(wide);
	value = float(wide);
	return result;
}

void LibString::SetFloat64(const double& value, const int& decimals)
{
	// 2.5 with 2 decimals becomes "2.50"; a negative count is taken as 0.
	int precision = decimals < 0 ? 0 : (decimals > kMostDecimals ? kMostDecimals : decimals);
	std::string text = FormatC("%.*f", precision, value);
	Assign(text.c_str(), int32(text.size()));
}

void LibString::SetFloat32(const float& value, const int& decimals)
{
	SetFloat64(double(value), decimals);
}

int32 LibString::HexValue(const char& c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}

uchar LibString::GetHex() const
{
	if (Length() != 2)
		return 0;
	// HexValue gives 0 for characters that are no hex digits: "3F" gives 3 * 16 + 15 = 63, and
	// "G1" gives 1.
	return uchar((HexValue(fText[0]) << 4) | HexValue(fText[1]));
}

void LibString::SetHex(const uchar& value)
{
	static const char kDigits[] = "0123456789ABCDEF";
	char text[3] = { kDigits[value >> 4], kDigits[value & 0x0f], '\0' };
	Assign(text, 2);
}

// #pragma mark - Other

LibString& LibString::Formatted(const char* format, ...)
{
	if (format == NULL) {
		Assign("", 0);
		return *this;
	}
	va_list arguments;
	va_start(arguments, format);
	// The text is finished before Assign replaces the buffer, so arguments may point into this
	// string.
	std::string text = FormatC(format, arguments);
	va_end(arguments);
	if (text.size() > size_t(kFormattedLimit))
		text.resize(size_t(kFormattedLimit));
	Assign(text.c_str(), int32(text.size()));
	return *this;
}

void LibString::Read(const char* path, const int32& chunk)
{
	if (path == NULL)
		return;
	FILE* file = fopen(path, "r");
	if (file == NULL)
		return;
	int32 size = chunk < kSmallestReadChunk
	    ? kSmallestReadChunk
	    : (chunk > kLargestReadChunk ? kLargestReadChunk : chunk);
	std::string piece(size_t(size), '\0');
	// A piece holds up to size - 1 bytes and ends after a newline, which is kept. Pieces are added
	// behind the text already there.
	while (fgets(&piece[0], size, file) != NULL)
		Concat(piece.c_str());
	fclose(file);
}
