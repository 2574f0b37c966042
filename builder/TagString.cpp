/*
 * Replaces tags in place during one forward pass. Parse() remembers the latest opening pair, looks
 * the name up at the closing pair and hands both positions to Substitute(), whose return value
 * tells it where to resume.
 */
#include "TagString.h"

#include <cstring>

#include <Message.h>

namespace {

const char kOpen = '<';
const char kClose = '>';

} // namespace

TagString::TagString() { }

TagString::TagString(const LibString& text) :
    LibString(text)
{
}

TagString::~TagString() { }

TagString&
TagString::operator=(const LibString& text)
{
	LibString::operator=(text);
	return *this;
}

void
TagString::Parse(const BMessage& values)
{
	int32 start = -1;
	int32 length = Length();
	int32 i = 0;
	while (i < length) {
		// Fetched anew on each round, because a substitution may have moved the text.
		const char* text = Text();
		if (text[i] == kOpen && text[i + 1] == kOpen) {
			// A later "<<" replaces an earlier one that was not closed.
			start = i;
		} else if (text[i] == kClose && text[i + 1] == kClose && start >= 0) {
			// For a VERSION tag at the start of the text, start is 0 and i is 9, so the name is
			// characters 2 to 8.
			int32 nameStart = start + 2;
			LibString name;
			if (i > nameStart)
				name = Extract(nameStart, i - 1);
			const char* value = NULL;
			if (values.FindString(name, 0, &value) == B_OK
			    && CanSubstitute(start, i, strlen(value))) {
				// Go on right after the value: its text is never scanned.
				i = Substitute(start, i, value) + 1;
				start = -1;
				length = Length();
				continue;
			}
			start = -1;
			length = Length();
		}
		i++;
	}
}

int32
TagString::Substitute(const int32& start, const int32& end, const char* value)
{
	if (value == NULL)
		value = "";
	size_t valueLength = strlen(value);
	if (!CanSubstitute(start, end, valueLength))
		return -1;
	// The range covers end and the character after it: for the same VERSION tag, 9 - 0 + 2 = 11
	// characters go.
	Splice(start, end - start + 2, value, int32(valueLength));
	return start + int32(valueLength) - 1;
}

bool
TagString::CanSubstitute(const int32& start, const int32& end, const size_t& valueLength) const
{
	int32 length = Length();
	if (start < 0 || end < start || end + 1 >= length)
		return false;
	// The result must still fit the 32-bit positions.
	return int64(length) - (end - start + 2) + int64(valueLength) < INT32_MAX;
}
