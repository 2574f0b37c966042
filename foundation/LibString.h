#pragma once

#include <functional>

#include <SupportDefs.h>

class BFont;
class BRect;

// The program's own owning text: a NUL-terminated byte string in a buffer
// allocated with new[]. One character is one byte; positions are 0-based
// byte indices. Bytes order as signed chars (0x80-0xFF before ASCII), and
// character classes and case mapping are those of the "C" locale whatever
// the process locale is. Numbers are written and read with '.' as the
// decimal point.
//
// Growth: appending reallocates only when the new length reaches the buffer
// size, and then to exactly the new length + 1. Assigning a char pointer
// reallocates to its length + 1; assigning a LibString takes over the other's
// buffer size. Shortening never shrinks the buffer.
//
// Clear() releases the buffer; the object then reads as an empty text and
// allocates again on the next change.
class LibString {
public:
	LibString();
	/// Empty text in a buffer of size + 1 bytes.
	explicit LibString(const int32& size);
	/// Copy of text; NULL gives an empty text.
	LibString(const char* text);
	LibString(const LibString& other);
	virtual ~LibString();

	/// Copies text; NULL leaves the string unchanged.
	LibString& operator=(const char* text);
	LibString& operator=(const LibString& other);
	/// The "%ld" form of the number.
	LibString& operator=(const int32& value);
	LibString& operator=(const int64& value);
	/// The "%f" form of the number (six decimals).
	LibString& operator=(const float& value);
	LibString& operator=(const double& value);

	/// Discards the text; the buffer becomes size + 1 bytes.
	void SetBuffer(const int32& size);
	/// Releases the buffer.
	void Clear();
	/// Length + 4: the bytes of the text stored with a length.
	int32 PackSize() const;
	int32 Length() const;
	/// Bytes allocated for the text, terminator included.
	int32 BufferSize() const { return fSize; }

	virtual operator const char*() const;
	virtual operator char*();
	virtual void PrintToStream() const;

	// Comparison: -1, 0 or 1. ignoreCase compares the upper-case mapping.
	int32 Compare(const char* other, const bool& ignoreCase = false) const;
	int32 Compare(const LibString& other, const bool& ignoreCase = false) const;
	/// Compares from start with other; count -1 compares everything, else
	/// at most count characters. Only the sign is meaningful.
	int32 CompareSub(const char* other, const bool& ignoreCase, const int32& count = -1,
	    const int32& start = 0) const;
	int32 CompareSub(const LibString& other, const bool& ignoreCase, const int32& count = -1,
	    const int32& start = 0) const;
	/// Exact (case-sensitive) equality of the texts.
	bool operator==(const LibString& other) const;
	bool operator==(const char* other) const;
	bool operator!=(const LibString& other) const { return !(*this == other); }
	bool operator!=(const char* other) const { return !(*this == other); }

	/// Whether the whole text matches pattern ('*' any run, '?' one character).
	bool IsWildCard(const char* pattern) const;
	bool IsWildCard(const LibString& pattern) const;
	static bool CompareWildCard(const char* text, const char* pattern);

	bool BeginsWith(const char* prefix, const bool& ignoreCase = false) const;
	bool BeginsWith(const LibString& prefix, const bool& ignoreCase = false) const;
	bool EndsWith(const char* suffix, const bool& ignoreCase = false) const;
	bool EndsWith(const LibString& suffix, const bool& ignoreCase = false) const;
	bool Contain(const char* part, const bool& ignoreCase = false) const;
	bool Contain(const LibString& part, const bool& ignoreCase = false) const;
	bool Contain(const char& c) const;
	/// Empty or whitespace only.
	bool IsBlank() const;
	/// Digits with an optional leading sign and at most one '.'; the empty text passes.
	bool IsNumeric() const;

	// Search (exact case): indices, -1 when not found.
	int32 Index(const char* part) const;
	int32 Index(const LibString& part) const;
	int32 Index(const char& c) const;
	int32 IndexOfAny(const char* set) const;
	int32 Count(const char& c) const;

	// Editing.
	void Concat(const char* text);
	void Concat(const char& c);
	LibString& operator+=(const char* text);
	LibString& operator+=(const char& c);
	LibString& operator+=(const int32& value);
	LibString& operator+=(const int64& value);
	LibString& operator+=(const float& value);
	LibString& operator+=(const double& value);
	void PrePend(const char* text);
	/// Inserts part after the character at index; -1 inserts in front, an
	/// index past the end or below -1 appends.
	void Insert(const int& index, const char* part);
	/// Removes the characters from..to inclusive; a to past the end cuts at from.
	void Remove(const int32& from, const int32& to);
	void RemoveChar(const int32& index);
	/// Removes the characters to..from-1 (moves the rest down to to).
	void ShiftFrom(const int32& to, const int32& from);
	/// Replaces the first old by part; the index where it stood, or -1.
	int32 Replace(const char* old, const char* part);
	/// Replaces every old by part; returns -1.
	int32 ReplaceAll(const char* old, const char* part);
	void ReplaceAll(const char& a, const char& b);
	void SwapChar(const char& a, const char& b);
	/// Collapses every run of c into one c.
	void RemoveRepeatingChar(const char& c);
	/// Removes the first whitespace-separated word equal to word and one separator.
	bool RemoveWord(const char* word);
	void RemoveAllWords(const char* word);
	/// Removes every punctuation character except '_'.
	void StripPunct();
	void StripLeadingChar(const char& c);
	void StripTrailingChar(const char& c);
	void StripLeadingSpaces();
	void StripTrailingSpaces();
	void StripAllSpaces();
	void ToLowerCase();
	/// Upper-cases every letter: ASCII ones, and the letters of UTF-8 text in
	/// the Latin, Greek, Cyrillic and Armenian alphabets (bytes that are not
	/// UTF-8 are kept as they are).
	void ToUpperCase();
	/// Capitalises words and initials ("u.s.a." gives "U.S.A.").
	void ToProperCase();
	/// Shortens the text with "..." until it is narrower than width in font;
	/// kept.left/right receive the extent of the kept characters. Returns the
	/// number of characters dropped.
	int32 Truncate(const BFont& font, const int& width, BRect& kept);
	/// Truncate with any measure of text width; keptWidth receives the
	/// width of the kept characters (0 when none is kept) and is left alone
	/// when the text fits.
	int32 Truncate(
	    const std::function<float(const char*)>& widthOf, const int& width, float& keptWidth);

	// Cutting in place.
	/// Keeps the characters from i on; an i outside the text empties it.
	void FromIndex(const int32& i);
	/// Keeps the characters 0..i; -1 empties, below -1 or past the end leaves it.
	void ToIndex(const int32& i);
	/// Keeps from the n-th (from 0) c on; false and unchanged when there is none.
	bool FromChar(const char& c, const int32& n = 0, const int& offset = 0);
	/// Ends the text at the n-th (from 0) c plus offset; false and unchanged when there is none.
	bool ToChar(const char& c, const int32& n = 0, const int& offset = 0);
	/// Keeps from the last c (or index 0 without one) plus offset.
	void FromLast(const char& c, const int32& offset = 1);
	/// Keeps up to the last c (or index 0 without one) plus offset.
	void ToLast(const char& c, const int32& offset = 0);
	/// The characters from..to inclusive (clamped into the text).
	LibString Extract(const int32& from, const int32& to) const;
	/// The text between the first open and the next close, with or without them.
	LibString Extract(const char& open, const char& close, const bool& stripDelimiters) const;

	// Words: maximal runs of non-whitespace.
	int32 Words() const;
	/// Word n (from 1) into word; false (and word empty) when there is none.
	bool Word(const int32& n, LibString& word) const;

	// Numbers. Every reader sets its output to 0 first and fails on a text
	// that is not numeric; integers keep the low-order bits of the value
	// clamped to the signed 32-bit range.
	bool GetInt8(int8& value) const;
	bool GetUint8(uint8& value) const;
	bool GetInt16(int16& value) const;
	bool GetUint16(uint16& value) const;
	bool GetInt32(int32& value) const;
	bool GetUint32(uint32& value) const;
	bool GetFloat32(float& value) const;
	bool GetFloat64(double& value) const;
	/// The "%.*f" form with the given decimals.
	void SetFloat32(const float& value, const int& decimals);
	void SetFloat64(const double& value, const int& decimals);
	/// 0-15 for a hexadecimal digit of either case, 0 for anything else.
	static int32 HexValue(const char& c);
	/// The byte of a text of exactly two hexadecimal digits, else 0.
	uchar GetHex() const;
	/// Two upper-case hexadecimal digits ("0A" for 10).
	void SetHex(const uchar& value);

	/// Formats like printf and assigns the result, cut at 511 characters.
	LibString& Formatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
	/// Appends the file's text, read in pieces of at most chunk - 1 bytes;
	/// nothing happens when it cannot be opened.
	void Read(const char* path, const int32& chunk = 1024);

	// The "C"-locale character classes this class uses.
	static bool IsSpace(const char& c);
	static bool IsDigit(const char& c);
	static bool IsPunct(const char& c);
	static char ToUpper(const char& c);
	static char ToLower(const char& c);
	/// The upper-case letter of a Unicode code point (the code point itself
	/// when it has none, or when its upper case is more than one letter, as
	/// for "\xC3\x9F").
	static uint32 ToUpperCodePoint(const uint32& code);

protected:
	/// The text, or "" after Clear().
	const char* Text() const { return fText != NULL ? fText : ""; }
	/// Makes the buffer hold at least length + 1 bytes, reallocating to
	/// exactly that when it is smaller; the text is kept.
	void Reserve(const int32& length);
	/// Replaces the text by the bytes given (reallocates to length + 1).
	void Assign(const char* text, const int32& length);
	/// Cuts the text at length (never grows it).
	void CutAt(const int32& length);
	/// Replaces length bytes at index by part.
	void Splice(const int32& index, const int32& length, const char* part, const int32& partLength);

	char* fText;
	int32 fSize;
};
