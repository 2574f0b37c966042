#pragma once

// Change notices for nodes. watch_node asks for B_NODE_MONITOR messages about
// one node, sent to a messenger; "opcode" says what happened. One watcher
// thread per process reads the system's inotify events and only posts
// messages, so handlers run in their own loopers.
//
// Fields: "opcode" (int32), "device" (int32), "node" (int64) in every
// message; "directory" (int64) and "name" with B_ENTRY_CREATED and
// B_ENTRY_REMOVED; "from directory", "to directory" (int64), "name" (the
// new leaf) and "from name" with B_ENTRY_MOVED; "attr" (string, empty when
// the system does not say which) with B_ATTR_CHANGED. Entry messages also
// carry "path" (the entry's absolute path after the change), and every
// folder they name can be found again through an entry_ref built from
// "device", the folder field and "name".

#include "Statable.h"
#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessenger;

#define B_NODE_MONITOR 'NDMN'

// What to watch (flags of watch_node).
enum {
	B_STOP_WATCHING = 0x0000,
	/// Renames, moves and removal of the node's entry.
	B_WATCH_NAME = 0x0001,
	/// Changes of size, times and permissions.
	B_WATCH_STAT = 0x0002,
	/// Changes of attributes.
	B_WATCH_ATTR = 0x0004,
	/// Entries created, removed or moved in a watched folder.
	B_WATCH_DIRECTORY = 0x0008,
	B_WATCH_ALL = 0x000f,
};

// Values of "opcode".
enum {
	B_ENTRY_CREATED = 1,
	B_ENTRY_REMOVED = 2,
	B_ENTRY_MOVED = 3,
	B_STAT_CHANGED = 4,
	B_ATTR_CHANGED = 5,
	B_DEVICE_MOUNTED = 6,
	B_DEVICE_UNMOUNTED = 7,
};

/// Starts (or, with B_STOP_WATCHING, ends) watching node for target; the
/// flags replace those given before for the same node and target. The node
/// must have been seen by this process (through a BEntry, BNode or
/// BDirectory that gave its node_ref); B_ENTRY_NOT_FOUND otherwise.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target);
status_t watch_node(
		const node_ref* node, uint32 flags, const BHandler* handler, const BLooper* looper = nullptr);
/// Ends every watch of target.
status_t stop_watching(BMessenger target);
status_t stop_watching(const BHandler* handler, const BLooper* looper = nullptr);
