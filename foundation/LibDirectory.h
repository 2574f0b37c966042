#pragma once

// A folder with a type filter, for collecting every file of some types in a
// folder and all its sub-folders. Symbolic links are followed; a link that
// leads back to a folder that is being scanned already (one of its own
// ancestors) is not entered again, so a link cycle cannot make the scan endless.

#include <Directory.h>
#include <Entry.h>
#include <Statable.h>

#include <vector>

#include "LibEntryList.h"
#include "LibRefFilter.h"

class LibDirectory : public BDirectory {
public:
	LibDirectory();
	LibDirectory(const entry_ref* ref);
	virtual ~LibDirectory();

	/// The filter the scan applies to every entry that is not a folder.
	LibRefFilter& Filter() { return fFilter; }

	/// Adds every entry below the folder that the filter accepts to list,
	/// folder by folder in the order the folders list them.
	void Scan(LibEntryList& list);

private:
	void _Scan(LibEntryList& list, std::vector<node_ref>& ancestors);
	bool _Accepts(const BEntry& entry);

	LibRefFilter fFilter;
};
