// Teams (processes) of the kernel kit, read from /proc.

#include "OS.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "ProcFiles.h"

namespace {

// The first number after a "Name:" line of /proc/<pid>/status, or -1.
long StatusNumber(const std::string& status, const char* field)
{
	std::string key = std::string("\n") + field;
	size_t at = status.find(key);
	if (at == std::string::npos)
		return -1;
	return strtol(status.c_str() + at + key.size(), NULL, 10);
}

} // namespace

status_t get_team_info(team_id team, team_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (team == B_CURRENT_TEAM)
		team = getpid();
	if (team < 0)
		return B_BAD_TEAM_ID;
	std::string base = "/proc/" + std::to_string(team);
	std::string status;
	if (!vn_proc::ReadFile(base + "/status", status))
		return B_BAD_TEAM_ID;
	// A thread id that is not a process id names a thread, not a team.
	if (StatusNumber(status, "Tgid:") != team)
		return B_BAD_TEAM_ID;

	memset(info, 0, sizeof(*info));
	info->team = team;
	info->debugger_nub_thread = -1;
	info->debugger_nub_port = -1;
	info->uid = uid_t(StatusNumber(status, "Uid:"));
	info->gid = gid_t(StatusNumber(status, "Gid:"));
	long threads = StatusNumber(status, "Threads:");
	info->thread_count = int32(threads > 0 ? threads : 0);

	// The command line: arguments separated by NUL bytes; shown with spaces.
	std::string commandLine;
	if (vn_proc::ReadFile(base + "/cmdline", commandLine, 64 * 1024)) {
		int32 argc = 0;
		for (size_t i = 0; i < commandLine.size(); i++) {
			if (commandLine[i] == '\0') {
				argc++;
				commandLine[i] = ' ';
			}
		}
		if (!commandLine.empty() && commandLine.back() == ' ')
			commandLine.pop_back();
		info->argc = argc;
		strncpy(info->args, commandLine.c_str(), B_TEAM_ARGS_LENGTH - 1);
	}

	// Areas are the mappings; images the distinct files mapped executable.
	std::string maps;
	if (vn_proc::ReadFile(base + "/maps", maps, 16 << 20)) {
		std::set<std::string> images;
		size_t start = 0;
		while (start < maps.size()) {
			size_t end = maps.find('\n', start);
			if (end == std::string::npos)
				end = maps.size();
			std::string line = maps.substr(start, end - start);
			start = end + 1;
			if (line.empty())
				continue;
			info->area_count++;
			size_t perms = line.find(' ');
			size_t path = line.find('/');
			if (perms != std::string::npos && perms + 3 < line.size() && line[perms + 3] == 'x'
			    && path != std::string::npos)
				images.insert(line.substr(path));
		}
		info->image_count = int32(images.size());
	}
	return B_OK;
}
