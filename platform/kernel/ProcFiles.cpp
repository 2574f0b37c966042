/*
 * Turns the text and directory entries under /proc into plain values for the thread, team and
 * system queries. ReadFile does the reading for ReadThreadStat and TeamOfThread, which pick their
 * fields out of the text, while ListThreads and CountTeams walk directories and keep the entries
 * named by a number. Nothing is cached, so each call sees the system as it is at that moment.
 */
#include "ProcFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace vn_proc {

// A file longer than maxBytes is cut there and still counts as success; a read error returns false
// but may leave partial contents.
bool ReadFile(const std::string& path, std::string& contents, size_t maxBytes)
{
	contents.clear();
	FILE* file = fopen(path.c_str(), "re");
	if (file == NULL)
		return false;
	char buffer[4096];
	size_t got;
	while (contents.size() < maxBytes && (got = fread(buffer, 1, sizeof(buffer), file)) > 0)
		contents.append(buffer, std::min(got, maxBytes - contents.size()));
	bool ok = !ferror(file);
	fclose(file);
	return ok;
}

static bigtime_t TicksToMicroseconds(unsigned long long ticks)
{
	long perSecond = sysconf(_SC_CLK_TCK);
	if (perSecond <= 0)
		perSecond = 100;
	// Multiplying first keeps fractions of a second: at 100 ticks per second, 250 ticks give
	// 2500000.
	return bigtime_t(ticks) * 1000000 / perSecond;
}

bool ReadThreadStat(int32 team, int32 thread, ThreadStat& stat)
{
	std::string text;
	if (!ReadFile(
	        "/proc/" + std::to_string(team) + "/task/" + std::to_string(thread) + "/stat", text))
		return false;
	// "tid (name) S ppid ...": the name may itself hold spaces and
	// parentheses, so it ends at the last ')'.
	size_t open = text.find('(');
	size_t close = text.rfind(')');
	if (open == std::string::npos || close == std::string::npos || close < open)
		return false;
	stat.name = text.substr(open + 1, close - open - 1);
	std::vector<std::string> fields;
	size_t pos = close + 1;
	while (pos < text.size() && fields.size() < 16) {
		while (pos < text.size() && text[pos] == ' ')
			pos++;
		size_t end = text.find(' ', pos);
		if (end == std::string::npos)
			end = text.size();
		if (end > pos)
			fields.push_back(text.substr(pos, end - pos));
		pos = end;
	}
	// After the name: state (field 3), ..., utime (14), stime (15).
	if (fields.size() < 13 || fields[0].empty())
		return false;
	stat.state = fields[0][0];
	// fields[0] is field 3, so field n sits at index n - 3: utime (14) at 11, stime (15) at 12.
	stat.userTime = TicksToMicroseconds(strtoull(fields[11].c_str(), NULL, 10));
	stat.kernelTime = TicksToMicroseconds(strtoull(fields[12].c_str(), NULL, 10));
	return true;
}

int32 TeamOfThread(int32 thread)
{
	if (thread <= 0)
		return -1;
	std::string text;
	if (!ReadFile("/proc/" + std::to_string(thread) + "/status", text))
		return -1;
	// The newline ties the match to the start of a line; the key is 6 characters long, hence the
	// offset below.
	size_t at = text.find("\nTgid:");
	if (at == std::string::npos)
		return -1;
	return int32(strtol(text.c_str() + at + 6, NULL, 10));
}

// Rejects ".", ".." and names such as "self".
static bool IsNumber(const char* name)
{
	if (*name == '\0')
		return false;
	for (; *name != '\0'; name++) {
		if (*name < '0' || *name > '9')
			return false;
	}
	return true;
}

bool ListThreads(int32 team, std::vector<int32>& threads)
{
	threads.clear();
	if (team <= 0)
		return false;
	DIR* dir = opendir(("/proc/" + std::to_string(team) + "/task").c_str());
	if (dir == NULL)
		return false;
	while (struct dirent* entry = readdir(dir)) {
		if (IsNumber(entry->d_name))
			threads.push_back(int32(strtol(entry->d_name, NULL, 10)));
	}
	closedir(dir);
	// readdir promises no order, and get_next_thread_info needs ascending ids for its cookie.
	std::sort(threads.begin(), threads.end());
	return true;
}

int32 CountTeams()
{
	DIR* dir = opendir("/proc");
	if (dir == NULL)
		return 0;
	int32 count = 0;
	while (struct dirent* entry = readdir(dir)) {
		if (IsNumber(entry->d_name))
			count++;
	}
	closedir(dir);
	return count;
}

} // namespace vn_proc
