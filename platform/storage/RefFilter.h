#pragma once

// BRefFilter decides which entries a file panel (or a folder scan) shows.
// The panel asks it once per entry, with the entry's ref, the opened node,
// its stat data and its MIME type; a true result shows the entry.

#include <sys/stat.h>

struct entry_ref;
class BNode;

class BRefFilter {
public:
	virtual ~BRefFilter() {}

	/// True when the entry is to be shown. node and st may be NULL when the
	/// caller has neither; mimeType may be NULL when the type is unknown.
	virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType)
		= 0;
};
