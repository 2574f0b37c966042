#pragma once

// An owning list of entries, filled by folder scans: Add(BEntry&) stores a
// copy of the entry, which the list deletes when it is removed or cleared.

#include <Entry.h>

#include "LinkList.h"

class LibEntryList : public LinkList<BEntry> {
public:
	LibEntryList();
	~LibEntryList() override;

private:
	LibEntryList(const LibEntryList&) = delete;
	LibEntryList& operator=(const LibEntryList&) = delete;
};
