/*
 * Turns what an install did to the disk into a list of items, stores that list in a BMessage, and
 * reverses it later. Items stand in the order things happened, a folder before its contents and a
 * moved file before its replacement; Undo relies on this when it goes from the last item to the
 * first. The size and CRC-32 taken while recording are compared with the disk before a file is
 * deleted, and a file that differs is kept unless the caller or the person agrees to lose it.
 */
#include "InstallRecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <File.h>
#include <Resources.h>

#include "InstallUI.h"
#include "ScriptSections.h"

namespace {

// Indexed by RecordItem::Kind, so the order must match the enum. Write stores these strings and
// Read looks them up: renaming one makes Read refuse records that hold the old name.
const char* const kKindNames[] = { "file", "folder", "link", "created_folder", "script",
	"replaced", "moved", "uninstaller" };

bool
Exists(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

} // namespace

// Reads blocks of up to 64 KiB and carries the running CRC along: 150000 bytes can arrive as
// 65536, 65536 and 18928. An empty file gives size 0 and crc 0. After a read error size may hold a
// partial count and crc is untouched.
bool
InstallRecord::Checksum(const std::string& path, int64& size, uint32& crc)
{
	// O_NOFOLLOW makes opening a symbolic link fail, so the sum never describes a file that a link
	// points to.
	int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (fd < 0)
		return false;
	char buffer[1 << 16];
	uLong sum = crc32(0, Z_NULL, 0);
	size = 0;
	for (;;) {
		ssize_t got = read(fd, buffer, sizeof(buffer));
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0) {
			close(fd);
			return false;
		}
		if (got == 0)
			break;
		sum = crc32(sum, (const Bytef*)buffer, uInt(got));
		size += got;
	}
	close(fd);
	crc = uint32(sum);
	return true;
}

bool
InstallRecord::AddFile(const std::string& path, bool deinstallable)
{
	RecordItem item;
	item.kind = RecordItem::kFile;
	item.path = path;
	item.deinstallable = deinstallable;
	if (!Checksum(path, item.size, item.crc))
		return false;
	Add(item);
	return true;
}

// Records a folder first, then its contents: a folder a holding b and c gives a, a/b, a/c. Undo
// meets them as c, b, a, with a empty by then. On false, items added up to that point stay in the
// record.
bool
InstallRecord::AddEntry(const std::string& path, bool deinstallable)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return false;
	if (S_ISLNK(st.st_mode)) {
		char target[4096];
		ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return false;
		RecordItem item;
		item.kind = RecordItem::kLink;
		item.path = path;
		item.other.assign(target, size_t(length));
		item.deinstallable = deinstallable;
		Add(item);
		return true;
	}
	if (!S_ISDIR(st.st_mode))
		return AddFile(path, deinstallable);
	RecordItem folder;
	folder.kind = RecordItem::kFolder;
	folder.path = path;
	folder.deinstallable = deinstallable;
	Add(folder);
	DIR* dir = opendir(path.c_str());
	if (dir == nullptr)
		return false;
	// The names are collected and the folder closed before going deeper, so nested levels do not
	// each hold a handle open.
	std::vector<std::string> names;
	while (struct dirent* entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			names.push_back(entry->d_name);
	}
	closedir(dir);
	std::sort(names.begin(), names.end());
	for (const std::string& name : names) {
		if (!AddEntry(path + "/" + name, deinstallable))
			return false;
	}
	return true;
}

bool
InstallRecord::ReadFrom(const std::string& path, InstallRecord& record)
{
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources;
	if (file.InitCheck() != B_OK || resources.SetTo(&file) != B_OK)
		return false;
	size_t length = 0;
	const void* data = resources.LoadResource(kResourceType, kResourceID, &length);
	BMessage message;
	return data != nullptr && message.Unflatten((const char*)data, ssize_t(length)) == B_OK
	    && record.Read(message);
}

void
InstallRecord::Write(BMessage& message) const
{
	message.what = 'VNKr';
	message.AddString("app_name", appName);
	message.AddString("version", version);
	message.AddString("target", target);
	for (const RecordItem& item : items) {
		BMessage entry;
		entry.AddString("kind", kKindNames[item.kind]);
		entry.AddString("path", item.path);
		entry.AddString("other", item.other);
		entry.AddInt64("size", item.size);
		// The cast keeps the bits of the sum: 0xFFFFFFFF is stored as -1, and the cast in Read
		// turns it back.
		entry.AddInt32("crc", int32(item.crc));
		entry.AddBool("deinstallable", item.deinstallable);
		message.AddMessage("item", &entry);
	}
}

// Missing names and versions become empty strings, but an item without a known kind or an absolute
// path fails the whole read. Items before the bad one are already in the list, so do not use the
// record after false.
bool
InstallRecord::Read(const BMessage& message)
{
	if (message.what != 'VNKr')
		return false;
	const char* text = nullptr;
	appName = message.FindString("app_name", &text) == B_OK ? text : "";
	version = message.FindString("version", &text) == B_OK ? text : "";
	target = message.FindString("target", &text) == B_OK ? text : "";
	items.clear();
	BMessage entry;
	for (int32 i = 0; message.FindMessage("item", i, &entry) == B_OK; i++) {
		RecordItem item;
		const char* kind = nullptr;
		if (entry.FindString("kind", &kind) != B_OK)
			return false;
		bool known = false;
		for (int k = 0; k <= RecordItem::kUninstaller; k++) {
			if (strcmp(kind, kKindNames[k]) == 0) {
				item.kind = RecordItem::Kind(k);
				known = true;
			}
		}
		if (!known || entry.FindString("path", &text) != B_OK || text[0] != '/')
			return false;
		item.path = text;
		item.other = entry.FindString("other", &text) == B_OK ? text : "";
		entry.FindInt64("size", &item.size);
		int32 crc = 0;
		entry.FindInt32("crc", &crc);
		item.crc = uint32(crc);
		entry.FindBool("deinstallable", &item.deinstallable);
		items.push_back(item);
	}
	return true;
}

std::vector<std::string>
InstallRecord::Describe() const
{
	std::vector<std::string> lines;
	for (const RecordItem& item : items) {
		switch (item.kind) {
		case RecordItem::kFile:
			if (item.deinstallable)
				lines.push_back("remove " + item.path);
			break;
		case RecordItem::kLink:
			if (item.deinstallable)
				lines.push_back("remove the link " + item.path);
			break;
		case RecordItem::kScript:
			lines.push_back("remove the section \"" + item.other + "\" from " + item.path);
			break;
		case RecordItem::kReplaced:
			if (!item.other.empty())
				lines.push_back("put back " + item.path);
			break;
		case RecordItem::kMoved:
			lines.push_back("rename " + item.other + " back to " + item.path);
			break;
		default:
			break;
		}
	}
	return lines;
}

// A path that is already gone counts as success. Because of lstat a link to a folder is unlinked
// itself, and the folder it points to is not entered.
bool
InstallRecord::RemoveTree(const std::string& path)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0)
		return errno == ENOENT;
	if (!S_ISDIR(st.st_mode))
		return unlink(path.c_str()) == 0;
	DIR* dir = opendir(path.c_str());
	if (dir == nullptr)
		return false;
	bool ok = true;
	while (struct dirent* entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
			continue;
		// The call stands before && so that it runs even after an earlier failure: the rest is
		// still removed, and ok remembers the failure.
		ok = RemoveTree(path + "/" + entry->d_name) && ok;
	}
	closedir(dir);
	return rmdir(path.c_str()) == 0 && ok;
}

// A replaced file is recorded as kReplaced, then kFile; backwards, the new file is deleted first,
// which frees the path for the saved one. The result turns false when an operation fails, while
// something kept on purpose only adds a problem.
bool
InstallRecord::Undo(InstallUI* ui, bool removeChanged, std::vector<std::string>& problems) const
{
	bool complete = true;
	for (auto it = items.rbegin(); it != items.rend(); ++it) {
		const RecordItem& item = *it;
		struct stat st;
		bool present = lstat(item.path.c_str(), &st) == 0;
		switch (item.kind) {
		case RecordItem::kFile: {
			if (!item.deinstallable || !present)
				break;
			int64 size = 0;
			uint32 crc = 0;
			// A file that cannot be read counts as changed, since nothing shows that it is still
			// the installed one.
			bool same = Checksum(item.path, size, crc) && size == item.size && crc == item.crc;
			if (!same && !removeChanged) {
				bool remove = ui != nullptr
				    && ui->Confirm("'" + item.path + "' was changed since it was installed. Remove it anyway?",
				        false);
				if (!remove) {
					problems.push_back("kept the changed file " + item.path);
					break;
				}
			}
			if (unlink(item.path.c_str()) != 0) {
				problems.push_back("cannot remove " + item.path + ": " + strerror(errno));
				complete = false;
			}
			break;
		}
		case RecordItem::kLink: {
			if (!item.deinstallable || !present || !S_ISLNK(st.st_mode))
				break;
			char target[4096];
			ssize_t length = readlink(item.path.c_str(), target, sizeof(target) - 1);
			if (length >= 0 && std::string(target, size_t(length)) == item.other)
				unlink(item.path.c_str());
			else
				problems.push_back("kept the link " + item.path + ", which now points elsewhere");
			break;
		}
		case RecordItem::kFolder:
		case RecordItem::kCreatedFolder:
			// Only an empty folder goes: what the user put there stays.
			if (item.deinstallable && present && S_ISDIR(st.st_mode) && rmdir(item.path.c_str()) != 0
			    && errno != ENOTEMPTY && errno != EEXIST) {
				problems.push_back("cannot remove the folder " + item.path + ": " + strerror(errno));
				complete = false;
			}
			break;
		// The record is written into this file after its item is made, so there is no checksum to
		// compare.
		case RecordItem::kUninstaller:
			if (present)
				unlink(item.path.c_str());
			break;
		case RecordItem::kScript: {
			std::string error;
			if (!ScriptSections::Remove(item.path, item.other, error)) {
				problems.push_back(error);
				complete = false;
			}
			break;
		}
		case RecordItem::kReplaced:
		case RecordItem::kMoved: {
			// The copy of what was there before comes back when its place is free.
			const std::string& saved = item.other;
			// An empty name means the old entry was deleted rather than saved, so there is nothing
			// to bring back.
			if (saved.empty() || !Exists(saved))
				break;
			// A file that stays (not removable, or changed) keeps its place; the
			// earlier one stays beside it.
			if (Exists(item.path)) {
				problems.push_back("kept " + saved + " beside " + item.path + ", which stays");
				break;
			}
			if (rename(saved.c_str(), item.path.c_str()) != 0) {
				problems.push_back("cannot put back " + item.path + ": " + strerror(errno));
				complete = false;
			}
			break;
		}
		}
	}
	return complete;
}
