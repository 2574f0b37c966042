#pragma once

#include "LibString.h"
#include "LinkList.h"

class BMessage;

// An owning list of texts in the order they were added, which can be filled
// from, and written to, the string values of one field of a BMessage.
class LibStringList : public LinkList<LibString> {
public:
	LibStringList();
	LibStringList(const LibStringList& other);
	~LibStringList() override;

	LibStringList& operator=(const LibStringList& other);

	using LinkList<LibString>::Add;
	using LinkList<LibString>::InList;
	using LinkList<LibString>::Remove;

	/// Appends a copy of text (NULL adds an empty entry); true when it was added.
	bool Add(const char* text);
	/// Whether an entry equals text exactly.
	bool InList(const char* text);
	/// The first entry whose CompareSub(text, ignoreCase, count) is 0, or NULL.
	LibString* Find(const char* text, const bool& ignoreCase = false, const int& count = -1);
	/// Removes the first entry equal to text; true when one was removed.
	bool Remove(const char* text);

	/// Appends every string of message's field name; the number appended.
	int32 Append(const BMessage& message, const char* name);
	/// Replaces the entries by the strings of the field; false (and the
	/// list unchanged) when the message has no such string.
	bool SetTo(const BMessage& message, const char* name);
	/// Adds every entry, in order, to message under name.
	status_t GetFrom(BMessage& message, const char* name);

	void PrintToStream();
};
