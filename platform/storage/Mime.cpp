#include "Mime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "Directory.h"
#include "Entry.h"
#include "MimeSniffer.h"
#include "Node.h"
#include "NodeInfo.h"
#include "Path.h"

using namespace vn_storage;

namespace {

// Folders already typed in this walk (a link back to an ancestor would
// otherwise never end the walk).
typedef std::set<std::pair<dev_t, ino_t>> VisitedSet;
typedef std::function<void(const std::string&, status_t)> FailureHook;

// Types the node when it has no type yet (or always, with force).
status_t
type_node(BNode& node, const std::string& type, int force)
{
	if (node.InitCheck() != B_OK)
		return node.InitCheck();
	attr_info info;
	bool typed = node.GetAttrInfo("BEOS:TYPE", &info) == B_OK;
	if (typed && force != B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL)
		return B_OK;
	BNodeInfo nodeInfo(&node);
	return nodeInfo.SetType(type.c_str());
}

void walk_folder(int folderFd, const std::string& shown, int force, VisitedSet* visited,
	const FailureHook& failed, status_t* first);

void
report(const std::string& path, status_t status, const FailureHook& failed, status_t* first)
{
	if (status == B_OK)
		return;
	if (*first == B_OK)
		*first = status;
	if (failed)
		failed(path, status);
}

// One entry of an open folder, reached by its leaf name alone, so that the
// depth of the tree is no limit.
void
update_at(int folderFd, const std::string& leaf, const std::string& shown, int force,
	VisitedSet* visited, const FailureHook& failed, status_t* first)
{
	struct stat st;
	if (fstatat(folderFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
		report(shown, vn_status_from_errno(errno), failed, first);
		return;
	}
	// Links carry no attributes on Linux: their type is always derived.
	if (!S_ISLNK(st.st_mode)) {
		BNode node;
		node.vn_SetTo(folderFd, leaf.c_str(), shown);
		report(shown, type_node(node, SniffTypeAt(folderFd, leaf), force), failed, first);
	}
	if (S_ISDIR(st.st_mode) && visited->insert({ st.st_dev, st.st_ino }).second) {
		int fd = openat(folderFd, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (fd < 0) {
			report(shown, vn_status_from_errno(errno), failed, first);
			return;
		}
		walk_folder(fd, shown, force, visited, failed, first);
		close(fd);
	}
}

// The entries of an open folder (the descriptor stays the caller's).
void
walk_folder(int folderFd, const std::string& shown, int force, VisitedSet* visited,
	const FailureHook& failed, status_t* first)
{
	int listFd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
	DIR* folder = listFd >= 0 ? fdopendir(listFd) : nullptr;
	if (folder == nullptr) {
		if (listFd >= 0)
			close(listFd);
		report(shown, vn_status_from_errno(errno), failed, first);
		return;
	}
	// Names first: the walk below must not hold a listing per level open.
	std::vector<std::string> names;
	errno = 0;
	while (struct dirent* entry = readdir(folder)) {
		if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			names.push_back(entry->d_name);
		errno = 0;
	}
	if (errno != 0)
		report(shown, vn_status_from_errno(errno), failed, first);
	closedir(folder);
	std::string prefix = shown == "/" ? shown : shown + "/";
	for (const std::string& name : names)
		update_at(folderFd, name, prefix + name, force, visited, failed, first);
}

} // namespace

status_t
vn_update_mime_tree(const char* path, bool recursive, int force, const FailureHook& failed)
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
	std::string top = full.Path();
	struct stat st;
	if (lstat(top.c_str(), &st) != 0)
		return vn_status_from_errno(errno);
	status_t first = B_OK;
	if (!S_ISLNK(st.st_mode)) {
		BNode node(top.c_str());
		report(top, type_node(node, SniffType(top), force), failed, &first);
	}
	if (recursive && S_ISDIR(st.st_mode)) {
		VisitedSet visited;
		visited.insert({ st.st_dev, st.st_ino });
		int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (fd < 0)
			report(top, vn_status_from_errno(errno), failed, &first);
		else {
			walk_folder(fd, top, force, &visited, failed, &first);
			close(fd);
		}
	}
	return first;
}

status_t
update_mime_info(const char* path, int recursive, int, int force)
{
	return vn_update_mime_tree(path, recursive != 0, force, FailureHook());
}
