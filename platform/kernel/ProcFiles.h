#pragma once

// Small readers of the Linux /proc files the kernel kit reports from. Every
// reader fails cleanly when the file is missing or malformed (a thread or a
// process may end at any moment).

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace vn_proc {

/// The whole file (at most maxBytes), false when it cannot be read.
bool ReadFile(const std::string& path, std::string& contents, size_t maxBytes = 1 << 20);

/// What /proc/<team>/task/<thread>/stat tells about one thread.
struct ThreadStat {
	std::string name;
	char state = '?';
	bigtime_t userTime = 0; ///< microseconds
	bigtime_t kernelTime = 0; ///< microseconds
};

bool ReadThreadStat(int32 team, int32 thread, ThreadStat& stat);

/// The process a thread id belongs to (its thread group), or -1.
int32 TeamOfThread(int32 thread);

/// The thread ids of a process in ascending order; false when it does not exist.
bool ListThreads(int32 team, std::vector<int32>& threads);

/// The number of processes of the system.
int32 CountTeams();

} // namespace vn_proc
