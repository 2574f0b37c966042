#pragma once

// The MIME-type filter of file panels, the document application and folder
// scans: an entry passes when its type is one of the filter's types (exact
// comparison), or, with allow-all-files on, when it is a plain file.

#include <RefFilter.h>
#include <SupportDefs.h>

#include "LibStringList.h"

class LibRefFilter : public BRefFilter {
public:
	LibRefFilter();
	LibRefFilter(const LibRefFilter& other);
	~LibRefFilter() override;

	LibRefFilter& operator=(const LibRefFilter& other);

	/// Adds a MIME type that passes the filter.
	void AddType(const char* mimeType);
	/// With true every plain file passes, whatever its type.
	void AllowAllFiles(const bool& allow);

	bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override;

	/// True when mimeType is one of the filter's types.
	bool HasType(const char* mimeType) const;
	bool AllowsAllFiles() const { return fAllowAllFiles; }
	const LibStringList& Types() const { return fTypes; }

private:
	LibStringList fTypes;
	bool fAllowAllFiles;
};
