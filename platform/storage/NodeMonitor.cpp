/*
 * Turns inotify events into B_NODE_MONITOR messages for the targets that asked to watch a node.
 * The free functions at the end hand requests to one NodeWatcher, which keeps a Watch per node and
 * target and shares inotify watches between them by counting references. A detached thread reads
 * events in batches, pairs the halves of moves, builds notices under the lock and sends them after
 * releasing it. Each watch also holds a path-only descriptor, so that a node can be found again
 * after a rename.
 */
#include "NodeMonitor.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <Message.h>
#include <Messenger.h>

#include "StorageDefs.h"
#include "StoragePaths.h"

using namespace vn_storage;

namespace {

// One mask for every inotify watch: the system keeps one watch per inode, so
// all users of an inode must ask for the same events.
const uint32 kWatchMask = IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF | IN_CREATE
		| IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DONT_FOLLOW;
// How long a notice may wait for room in a target's queue before it is dropped.
const bigtime_t kDeliveryTimeout = 2000000;
// A read returns whole events only. The longest one takes 16 + 255 + 1 = 272 bytes, so one read
// has room for at least 240 of them.
const size_t kEventBufferSize = 64 * 1024;
const char kDeletedSuffix[] = " (deleted)";

// One request by one target for one node. Destroying the struct does not close fd or give back
// selfWd and parentWd; _Drop does that, so a Watch must leave the list through it.
struct Watch {
	node_ref node;
	BMessenger target;
	uint32 flags = 0;
	bool isDirectory = false;
	// A descriptor that follows the node wherever it is renamed to.
	int fd = -1;
	int selfWd = -1;
	int parentWd = -1;
	// The entry's leaf name in the folder behind parentWd; the two must change together, since
	// entry events are matched on both.
	std::string name;
	bool gone = false;
	// One rename can arrive as IN_MOVED_FROM, IN_MOVED_TO and IN_MOVE_SELF. This flag lets the
	// first one handled report it and the others pass.
	bool movedInBatch = false;
};

// One inotify watch, shared by every Watch on that inode.
struct WatchedInode {
	int refs = 0;
	int fd = -1;
	node_ref node;
};

// A copy of the raw event, because the read buffer is reused before the batch is processed. The
// cookie is equal in both halves of a move.
struct Event {
	int wd;
	uint32 mask;
	uint32 cookie;
	std::string name;
};

struct Notice {
	BMessenger target;
	BMessage message;
};

// The current path of an open descriptor (empty when its node was deleted).
std::string
path_of_fd(int fd)
{
	char link[64];
	snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
	char buffer[PATH_MAX];
	ssize_t length = readlink(link, buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	buffer[length] = '\0';
	std::string path = buffer;
	// The kernel adds this suffix for an unlinked entry, but a live file may have such a name as
	// well. The link count decides: "notes (deleted)" with one link keeps its path, with none the
	// result is empty.
	const size_t suffix = sizeof(kDeletedSuffix) - 1;
	if (path.size() > suffix && path.compare(path.size() - suffix, suffix, kDeletedSuffix) == 0) {
		struct stat st;
		if (fstat(fd, &st) != 0 || st.st_nlink == 0)
			return std::string();
	}
	return path[0] == '/' ? path : std::string();
}

// fLock guards fWatches and fInodes. Watch, StopWatching and _Run take it; the other private
// methods expect it to be held and must not take it, as the mutex is not recursive.
class NodeWatcher {
public:
	static NodeWatcher* Default();

	status_t Watch(const node_ref& node, uint32 flags, const BMessenger& target);
	void StopWatching(const BMessenger& target);

private:
	NodeWatcher();

	status_t _Start();
	int _AddInode(const std::string& path);
	void _ReleaseInode(int wd);
	void _Drop(std::unique_ptr<::Watch>& watch);
	void _Run();
	void _Process(const std::vector<Event>& events, std::vector<Notice>* notices);
	void _EntryEvent(const Event& event, const std::map<uint32, const Event*>& movedTo,
			const std::map<uint32, const Event*>& movedFrom, std::vector<Notice>* notices);
	void _SelfEvent(const Event& event, std::vector<Notice>* notices);
	void _Removed(::Watch& watch, std::vector<Notice>* notices);
	void _Moved(::Watch& watch, const std::string& newPath, std::vector<Notice>* notices);
	bool _Follow(::Watch& watch, const std::string& newPath);

	std::mutex fLock;
	int fInotify;
	bool fStarted;
	std::vector<std::unique_ptr<::Watch>> fWatches;
	std::map<int, WatchedInode> fInodes;
};

BMessage
make_notice(int32 opcode, dev_t device, ino_t node)
{
	BMessage message(B_NODE_MONITOR);
	message.AddInt32("opcode", opcode);
	message.AddInt32("device", int32(device));
	message.AddInt64("node", int64(node));
	return message;
}

NodeWatcher*
NodeWatcher::Default()
{
	// Never deleted: the watcher thread may run until the process ends.
	static NodeWatcher* sWatcher = new NodeWatcher;
	return sWatcher;
}

NodeWatcher::NodeWatcher()
	:
	fInotify(-1),
	fStarted(false)
{
}

status_t
NodeWatcher::_Start()
{
	if (fStarted)
		return B_OK;
	// IN_NONBLOCK is what ends the inner read loop of _Run once the queue is empty. The descriptor
	// must be set before the thread starts, and a failure leaves fStarted false so that a later
	// Watch tries again.
	fInotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
	if (fInotify < 0)
		return vn_status_from_errno(errno);
	std::thread(&NodeWatcher::_Run, this).detach();
	fStarted = true;
	return B_OK;
}

int
NodeWatcher::_AddInode(const std::string& path)
{
	// For an inode that is already watched the system returns the same watch number, so two
	// Watches in one folder share an entry with refs 2. Only the first user opens the descriptor
	// and records the node.
	int wd = inotify_add_watch(fInotify, path.c_str(), kWatchMask);
	if (wd < 0)
		return -1;
	WatchedInode& inode = fInodes[wd];
	if (inode.refs++ == 0) {
		inode.fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
		struct stat st;
		if (inode.fd >= 0 && fstat(inode.fd, &st) == 0)
			inode.node = node_ref(st.st_dev, st.st_ino);
	}
	return wd;
}

void
NodeWatcher::_ReleaseInode(int wd)
{
	auto found = fInodes.find(wd);
	if (found == fInodes.end())
		return;
	if (--found->second.refs > 0)
		return;
	if (found->second.fd >= 0)
		close(found->second.fd);
	inotify_rm_watch(fInotify, wd);
	fInodes.erase(found);
}

void
NodeWatcher::_Drop(std::unique_ptr<::Watch>& watch)
{
	if (watch->selfWd >= 0)
		_ReleaseInode(watch->selfWd);
	if (watch->parentWd >= 0)
		_ReleaseInode(watch->parentWd);
	if (watch->fd >= 0)
		close(watch->fd);
	// The slot is left null, not erased, so that loops over fWatches can go on; callers sweep out
	// the nulls afterwards.
	watch.reset();
}

status_t
NodeWatcher::Watch(const node_ref& node, uint32 flags, const BMessenger& target)
{
	std::lock_guard<std::mutex> lock(fLock);
	// A repeated request for the same node and target replaces the flags instead of adding a
	// second watch.
	for (auto& watch : fWatches) {
		if (watch && watch->node == node && watch->target == target) {
			if (flags == B_STOP_WATCHING)
				_Drop(watch);
			else
				watch->flags = flags;
			break;
		}
	}
	std::erase_if(fWatches, [](const auto& watch) { return !watch; });
	if (flags == B_STOP_WATCHING)
		return B_OK;
	for (const auto& watch : fWatches) {
		if (watch->node == node && watch->target == target)
			return B_OK;
	}
	if (!target.IsValid())
		return B_BAD_VALUE;
	std::string path;
	if (!FolderPath(node.device, node.node, &path))
		return B_ENTRY_NOT_FOUND;
	status_t status = _Start();
	if (status != B_OK)
		return status;

	auto watch = std::make_unique<::Watch>();
	watch->node = node;
	watch->target = target;
	watch->flags = flags;
	watch->fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
	struct stat st;
	if (watch->fd < 0 || fstat(watch->fd, &st) != 0) {
		status = vn_status_from_errno(errno);
		if (watch->fd >= 0)
			close(watch->fd);
		return status;
	}
	// The path may by now name another node, so the opened one must match the device and inode
	// that were asked for.
	if (st.st_dev != node.device || st.st_ino != node.node) {
		close(watch->fd);
		return B_ENTRY_NOT_FOUND;
	}
	watch->isDirectory = S_ISDIR(st.st_mode);
	watch->selfWd = _AddInode(path);
	if (watch->selfWd < 0) {
		status = vn_status_from_errno(errno);
		close(watch->fd);
		return status;
	}
	// The entry's folder tells about renames and removal of the entry.
	std::string folder;
	Split(path, &folder, &watch->name);
	// The root has no folder above it. If the folder cannot be watched, parentWd stays -1 and the
	// request still succeeds; moves are then noticed through IN_MOVE_SELF.
	if (path != "/")
		watch->parentWd = _AddInode(folder);
	fWatches.push_back(std::move(watch));
	return B_OK;
}

void
NodeWatcher::StopWatching(const BMessenger& target)
{
	std::lock_guard<std::mutex> lock(fLock);
	for (auto& watch : fWatches) {
		if (watch && watch->target == target)
			_Drop(watch);
	}
	std::erase_if(fWatches, [](const auto& watch) { return !watch; });
}

void
NodeWatcher::_Run()
{
	std::vector<char> buffer(kEventBufferSize);
	while (true) {
		struct pollfd item = { fInotify, POLLIN, 0 };
		if (poll(&item, 1, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		std::vector<Event> events;
		// Read everything that is queued, so that the two halves of a move
		// are looked at together.
		while (true) {
			ssize_t length = read(fInotify, buffer.data(), buffer.size());
			if (length <= 0)
				break;
			// Events have variable length: a fixed part, then raw->len bytes of name with padding
			// zeros. With a fixed part of 16 and a len of 16 the next event starts 32 bytes on.
			for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
				const inotify_event* raw
						= reinterpret_cast<const inotify_event*>(buffer.data() + at);
				Event event;
				event.wd = raw->wd;
				event.mask = raw->mask;
				event.cookie = raw->cookie;
				if (raw->len > 0)
					event.name = std::string(raw->name, strnlen(raw->name, raw->len));
				events.push_back(event);
				at += sizeof(inotify_event) + raw->len;
			}
		}
		std::vector<Notice> notices;
		{
			std::lock_guard<std::mutex> lock(fLock);
			_Process(events, &notices);
		}
		// Sent without the lock: a delivery may wait for the whole timeout, and StopWatching below
		// takes fLock itself. A target is dropped only when it is no longer valid; a full queue
		// costs it the notice but not its watches.
		for (Notice& notice : notices) {
			if (notice.target.SendMessage(
						&notice.message, static_cast<BHandler*>(nullptr), kDeliveryTimeout)
						!= B_OK
					&& !notice.target.IsValid())
				StopWatching(notice.target);
		}
	}
}

void
NodeWatcher::_Process(const std::vector<Event>& events, std::vector<Notice>* notices)
{
	// Both maps point into events, which must stay unchanged while they are used. They are filled
	// before any event is handled, so an IN_MOVED_FROM can already see its later partner.
	std::map<uint32, const Event*> movedTo;
	std::map<uint32, const Event*> movedFrom;
	for (const Event& event : events) {
		if ((event.mask & IN_MOVED_TO) != 0)
			movedTo[event.cookie] = &event;
		if ((event.mask & IN_MOVED_FROM) != 0)
			movedFrom[event.cookie] = &event;
	}
	for (auto& watch : fWatches)
		watch->movedInBatch = false;
	for (const Event& event : events) {
		if ((event.mask & IN_Q_OVERFLOW) != 0)
			continue;
		if (!event.name.empty())
			_EntryEvent(event, movedTo, movedFrom, notices);
		else
			_SelfEvent(event, notices);
		if ((event.mask & IN_IGNORED) != 0) {
			// The system dropped this watch (its inode is gone).
			for (auto& watch : fWatches) {
				// Cleared only after _SelfEvent has run, since that matches on selfWd. The system
				// has already removed the watch, so the entry is erased without inotify_rm_watch,
				// whatever its reference count.
				if (watch->selfWd == event.wd)
					watch->selfWd = -1;
				if (watch->parentWd == event.wd)
					watch->parentWd = -1;
			}
			auto found = fInodes.find(event.wd);
			if (found != fInodes.end()) {
				if (found->second.fd >= 0)
					close(found->second.fd);
				fInodes.erase(found);
			}
		}
	}
	// Dropping waits until here because the loops above dereference each slot of fWatches and
	// would meet a null one.
	for (auto& watch : fWatches) {
		if (watch->gone)
			_Drop(watch);
	}
	std::erase_if(fWatches, [](const auto& watch) { return !watch; });
}

void
NodeWatcher::_EntryEvent(const Event& event, const std::map<uint32, const Event*>& movedTo,
		const std::map<uint32, const Event*>& movedFrom, std::vector<Notice>* notices)
{
	auto inode = fInodes.find(event.wd);
	if (inode == fInodes.end())
		return;
	// Taken by value: following a moved node below can release the last reference to this inode
	// and erase its map entry.
	const node_ref folder = inode->second.node;
	const std::string folderPath = path_of_fd(inode->second.fd);
	if (!folderPath.empty())
		RememberFolder(folder.device, folder.node, folderPath);
	const std::string entryPath = folderPath.empty() ? std::string() : Join(folderPath, event.name);

	// The other half of a move, when it happened in a watched folder too.
	const Event* to = nullptr;
	const Event* from = nullptr;
	if ((event.mask & IN_MOVED_FROM) != 0) {
		auto found = movedTo.find(event.cookie);
		to = found != movedTo.end() ? found->second : nullptr;
	}
	if ((event.mask & IN_MOVED_TO) != 0) {
		auto found = movedFrom.find(event.cookie);
		from = found != movedFrom.end() ? found->second : nullptr;
	}

	for (auto& watchPointer : fWatches) {
		::Watch& watch = *watchPointer;
		if (watch.gone)
			continue;

		// Folders watched for their entries.
		if (watch.selfWd == event.wd && watch.isDirectory
				&& (watch.flags & B_WATCH_DIRECTORY) != 0) {
			struct stat st;
			bool known = !entryPath.empty() && lstat(entryPath.c_str(), &st) == 0;
			// A move in from a folder that is not watched has no partner and counts as a creation;
			// the next branch likewise treats a move out to such a folder as a removal.
			if ((event.mask & IN_CREATE) != 0
					|| ((event.mask & IN_MOVED_TO) != 0 && from == nullptr)) {
				BMessage message
						= make_notice(B_ENTRY_CREATED, folder.device, known ? st.st_ino : 0);
				message.AddInt64("directory", int64(folder.node));
				message.AddString("name", event.name.c_str());
				message.AddString("path", entryPath.c_str());
				notices->push_back({ watch.target, message });
			} else if ((event.mask & IN_DELETE) != 0
					|| ((event.mask & IN_MOVED_FROM) != 0 && to == nullptr)) {
				BMessage message = make_notice(B_ENTRY_REMOVED, folder.device, 0);
				message.AddInt64("directory", int64(folder.node));
				message.AddString("name", event.name.c_str());
				message.AddString("path", entryPath.c_str());
				notices->push_back({ watch.target, message });
			} else if (((event.mask & IN_MOVED_FROM) != 0 && to != nullptr)
					|| ((event.mask & IN_MOVED_TO) != 0 && from != nullptr && from->wd != event.wd)) {
				// A watched folder gets one notice per move. Within one folder both halves have
				// the same wd, and only the IN_MOVED_FROM half gets here; from folder A to folder
				// B, A's watch reports on the first half and B's on the second.
				const Event& fromEvent = from != nullptr ? *from : event;
				const Event& toEvent = to != nullptr ? *to : event;
				auto fromInode = fInodes.find(fromEvent.wd);
				auto toInode = fInodes.find(toEvent.wd);
				if (fromInode == fInodes.end() || toInode == fInodes.end())
					continue;
				std::string toFolder = path_of_fd(toInode->second.fd);
				std::string newPath = toFolder.empty() ? toFolder : Join(toFolder, toEvent.name);
				struct stat moved;
				bool found = !newPath.empty() && lstat(newPath.c_str(), &moved) == 0;
				BMessage message
						= make_notice(B_ENTRY_MOVED, folder.device, found ? moved.st_ino : 0);
				message.AddInt64("from directory", int64(fromInode->second.node.node));
				message.AddInt64("to directory", int64(toInode->second.node.node));
				message.AddString("name", toEvent.name.c_str());
				message.AddString("from name", fromEvent.name.c_str());
				message.AddString("path", newPath.c_str());
				if (!toFolder.empty())
					RememberFolder(
							toInode->second.node.device, toInode->second.node.node, toFolder);
				notices->push_back({ watch.target, message });
			}
		}

		// Nodes watched for their own entry.
		if (watch.parentWd != event.wd || watch.name != event.name)
			continue;
		if ((event.mask & IN_DELETE) != 0)
			_Removed(watch, notices);
		else if ((event.mask & IN_MOVED_FROM) != 0 && !watch.movedInBatch) {
			std::string newPath;
			if (to != nullptr) {
				auto toInode = fInodes.find(to->wd);
				std::string toFolder
						= toInode != fInodes.end() ? path_of_fd(toInode->second.fd) : std::string();
				if (!toFolder.empty())
					newPath = Join(toFolder, to->name);
			}
			// A move to an unwatched folder: the descriptor knows where it went.
			if (newPath.empty())
				newPath = path_of_fd(watch.fd);
			if (newPath.empty())
				_Removed(watch, notices);
			else
				_Moved(watch, newPath, notices);
		} else if ((event.mask & IN_MOVED_TO) != 0 && !watch.movedInBatch) {
			// Another entry was moved over this one: the node lost its name.
			struct stat st;
			// A node with another hard link lives on, so only a link count of 0, or a failing
			// fstat, counts as removal.
			if (fstat(watch.fd, &st) != 0 || st.st_nlink == 0)
				_Removed(watch, notices);
		}
	}
}

void
NodeWatcher::_SelfEvent(const Event& event, std::vector<Notice>* notices)
{
	for (auto& watchPointer : fWatches) {
		::Watch& watch = *watchPointer;
		if (watch.gone || watch.selfWd != event.wd)
			continue;
		// IN_ATTRIB serves both flags, so a chmod yields two notices to a target that asked for
		// B_WATCH_STAT and B_WATCH_ATTR.
		if ((event.mask & (IN_ATTRIB | IN_CLOSE_WRITE)) != 0 && (watch.flags & B_WATCH_STAT) != 0)
			notices->push_back(
					{ watch.target, make_notice(B_STAT_CHANGED, watch.node.device, watch.node.node) });
		if ((event.mask & IN_ATTRIB) != 0 && (watch.flags & B_WATCH_ATTR) != 0) {
			// The system does not say which attribute changed.
			BMessage message = make_notice(B_ATTR_CHANGED, watch.node.device, watch.node.node);
			message.AddString("attr", "");
			notices->push_back({ watch.target, message });
		}
		if ((event.mask & IN_MOVE_SELF) != 0 && !watch.movedInBatch) {
			// Moved without its folder telling (the folder is not watched).
			std::string newPath = path_of_fd(watch.fd);
			if (newPath.empty())
				_Removed(watch, notices);
			else
				_Moved(watch, newPath, notices);
		}
		if ((event.mask & (IN_DELETE_SELF | IN_IGNORED)) != 0)
			_Removed(watch, notices);
	}
}

void
NodeWatcher::_Removed(::Watch& watch, std::vector<Notice>* notices)
{
	if (watch.gone)
		return;
	// Set even when no notice is wanted, so that _Process drops the watch. The check above makes
	// IN_DELETE followed by IN_IGNORED report once.
	watch.gone = true;
	if ((watch.flags & B_WATCH_NAME) == 0)
		return;
	node_ref folder;
	auto inode = fInodes.find(watch.parentWd);
	if (inode != fInodes.end())
		folder = inode->second.node;
	BMessage message = make_notice(B_ENTRY_REMOVED, watch.node.device, watch.node.node);
	message.AddInt64("directory", int64(folder.node));
	message.AddString("name", watch.name.c_str());
	notices->push_back({ watch.target, message });
}

bool
NodeWatcher::_Follow(::Watch& watch, const std::string& newPath)
{
	std::string folder;
	std::string leaf;
	Split(newPath, &folder, &leaf);
	watch.name = leaf;
	// The new folder is added before the old one is released. On a rename inside one folder the
	// count can go 1, 2, 1; the other order would reach 0 and tear down the inotify watch.
	int parentWd = _AddInode(folder);
	if (watch.parentWd >= 0)
		_ReleaseInode(watch.parentWd);
	watch.parentWd = parentWd;
	RememberFolder(watch.node.device, watch.node.node, newPath);
	return parentWd >= 0;
}

void
NodeWatcher::_Moved(::Watch& watch, const std::string& newPath, std::vector<Notice>* notices)
{
	watch.movedInBatch = true;
	// The old folder and name must be saved before _Follow overwrites them.
	node_ref from;
	auto inode = fInodes.find(watch.parentWd);
	if (inode != fInodes.end())
		from = inode->second.node;
	std::string oldName = watch.name;
	std::string folder;
	std::string leaf;
	Split(newPath, &folder, &leaf);
	struct stat st;
	if (stat(folder.c_str(), &st) != 0)
		return;
	RememberFolder(st.st_dev, st.st_ino, folder);
	_Follow(watch, newPath);
	if ((watch.flags & B_WATCH_NAME) == 0)
		return;
	BMessage message = make_notice(B_ENTRY_MOVED, watch.node.device, watch.node.node);
	message.AddInt64("from directory", int64(from.node));
	message.AddInt64("to directory", int64(st.st_ino));
	message.AddString("name", leaf.c_str());
	message.AddString("from name", oldName.c_str());
	message.AddString("path", newPath.c_str());
	notices->push_back({ watch.target, message });
}

} // namespace

status_t
watch_node(const node_ref* node, uint32 flags, BMessenger target)
{
	if (node == nullptr)
		return B_BAD_VALUE;
	return NodeWatcher::Default()->Watch(*node, flags, target);
}

status_t
watch_node(const node_ref* node, uint32 flags, const BHandler* handler, const BLooper* looper)
{
	status_t status = B_OK;
	BMessenger target(handler, looper, &status);
	if (status != B_OK)
		return status;
	return watch_node(node, flags, target);
}

status_t
stop_watching(BMessenger target)
{
	// Having nothing to stop is no error; the result is B_OK in either case.
	NodeWatcher::Default()->StopWatching(target);
	return B_OK;
}

status_t
stop_watching(const BHandler* handler, const BLooper* looper)
{
	status_t status = B_OK;
	BMessenger target(handler, looper, &status);
	if (status != B_OK)
		return status;
	return stop_watching(target);
}
