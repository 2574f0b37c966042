/*
 * Fills an owning list of texts from plain strings or from the string values of a message field,
 * searches it, and writes it back to a message. Append() and SetTo() both go through Add(), which
 * makes the entries. The searches walk with First() and Next(), which keep their place in the list
 * itself, so a search inside another such walk disturbs it; GetFrom() and PrintToStream() follow
 * the nodes instead.
 */
#include "LibStringList.h"

#include <Message.h>

LibStringList::LibStringList() { }

LibStringList::LibStringList(const LibStringList& other)
    : LinkList<LibString>(other)
{
}

LibStringList::~LibStringList() { }

LibStringList& LibStringList::operator=(const LibStringList& other)
{
	LinkList<LibString>::operator=(other);
	return *this;
}

bool LibStringList::Add(const char* text)
{
	LibString* entry = new (std::nothrow) LibString(text);
	if (entry == NULL)
		return false;
	return Insert(entry);
}

bool LibStringList::InList(const char* text)
{
	for (LibString* entry = First(); entry != NULL; entry = Next()) {
		if (entry->Compare(text, false) == 0)
			return true;
	}
	return false;
}

LibString* LibStringList::Find(const char* text, const bool& ignoreCase, const int& count)
{
	for (LibString* entry = First(); entry != NULL; entry = Next()) {
		if (entry->CompareSub(text, ignoreCase, count, 0) == 0)
			return entry;
	}
	return NULL;
}

bool LibStringList::Remove(const char* text)
{
	for (LibString* entry = First(); entry != NULL; entry = Next()) {
		// The walk has stopped at the match, so the Remove() without arguments takes out that
		// entry.
		if (entry->Compare(text, false) == 0)
			return LinkList<LibString>::Remove();
	}
	return false;
}

int32 LibStringList::Append(const BMessage& message, const char* name)
{
	int32 added = 0;
	for (int32 index = 0; message.HasString(name, index); index++) {
		const char* text = NULL;
		if (message.FindString(name, index, &text) != B_OK)
			break;
		if (Add(text))
			added++;
	}
	return added;
}

bool LibStringList::SetTo(const BMessage& message, const char* name)
{
	// Tested before Clear(), so that a message without the field does not empty the list.
	if (!message.HasString(name, 0))
		return false;
	Clear();
	Append(message, name);
	return true;
}

status_t LibStringList::GetFrom(BMessage& message, const char* name)
{
	for (Node* node = fFirst; node != NULL; node = node->Next()) {
		// On failure the strings added so far stay in message.
		status_t status = message.AddString(name, (const char*)*node->Element());
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

void LibStringList::PrintToStream()
{
	for (Node* node = fFirst; node != NULL; node = node->Next())
		node->Element()->PrintToStream();
}
