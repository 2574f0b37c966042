#include "Mime.h"

#include <cerrno>
#include <set>
#include <sys/stat.h>

#include "Directory.h"
#include "Entry.h"
#include "MimeSniffer.h"
#include "NodeInfo.h"
#include "Path.h"

using namespace vn_storage;

namespace {

// Folders already typed in this walk (a link back to an ancestor would
// otherwise never end the walk).
typedef std::set<std::pair<dev_t, ino_t>> VisitedSet;

status_t
update_one(const std::string& path, bool recursive, int force, VisitedSet* visited)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return vn_status_from_errno(errno);
	status_t result = B_OK;
	// Links carry no attributes on Linux: their type is always derived.
	if (!S_ISLNK(st.st_mode)) {
		BNode node(path.c_str());
		if (node.InitCheck() != B_OK)
			return node.InitCheck();
		attr_info info;
		bool typed = node.GetAttrInfo("BEOS:TYPE", &info) == B_OK;
		if (!typed || force == B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL) {
			BNodeInfo nodeInfo(&node);
			result = nodeInfo.SetType(SniffType(path).c_str());
		}
	}
	if (recursive && S_ISDIR(st.st_mode) && visited->insert({ st.st_dev, st.st_ino }).second) {
		BDirectory folder(path.c_str());
		if (folder.InitCheck() != B_OK)
			return folder.InitCheck();
		BEntry entry;
		while (folder.GetNextEntry(&entry) == B_OK) {
			BPath child;
			if (entry.GetPath(&child) != B_OK)
				continue;
			status_t status = update_one(child.Path(), true, force, visited);
			if (result == B_OK)
				result = status;
		}
	}
	return result;
}

} // namespace

status_t
update_mime_info(const char* path, int recursive, int, int force)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	BEntry entry(path);
	if (entry.InitCheck() != B_OK)
		return entry.InitCheck();
	if (!entry.Exists())
		return B_ENTRY_NOT_FOUND;
	BPath full;
	status_t status = entry.GetPath(&full);
	if (status != B_OK)
		return status;
	VisitedSet visited;
	return update_one(full.Path(), recursive != 0, force, &visited);
}
