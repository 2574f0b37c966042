#pragma once

// TagString: licence text whose tags, such as <<VERSION>>, are replaced by
// the product's details. A tag is "<<", a name and ">>"; names match the
// string fields of a value message exactly (case included). Text that comes
// from a value is never scanned for tags again.

#include <SupportDefs.h>

#include "LibString.h"

class BMessage;

class TagString : public LibString {
public:
	/// The names the About pane supplies.
	static constexpr const char* kApplicationTag = "APPLICATION";
	static constexpr const char* kVersionTag = "VERSION";
	static constexpr const char* kReleaseDateTag = "RELEASE_DATE";
	static constexpr const char* kCompanyTag = "COMPANY";
	static constexpr const char* kSupportEmailTag = "SUPPORT_EMAIL";

	TagString();
	TagString(const LibString& text);
	virtual ~TagString();

	TagString& operator=(const LibString& text);

	/// Replaces every tag whose name is a string field of values (its first
	/// entry); other tags stay as they are.
	void Parse(const BMessage& values);
	/// Replaces the characters start..end + 1 (a tag's first '<' to its
	/// second '>' when end is its first '>') by value and returns the index
	/// of the value's last character (start - 1 for an empty value).
	/// Positions outside the text change nothing and return -1.
	int32 Substitute(const int32& start, const int32& end, const char* value);

private:
	bool CanSubstitute(const int32& start, const int32& end, const size_t& valueLength) const;
};
