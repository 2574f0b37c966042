/*
 * Finds the user's login name, converts byte counts to display text and back, and applies simple
 * operations to the threads of a team. The two conversions share their unit names and factors, so
 * a KB or MB text made by one can be read by the other, to the precision printed. The team
 * functions first ask for the team and then step through its threads with a cookie.
 */
#include "LibSystemUtils.h"

#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

const uint32 kKiloByte = 1024;
const uint32 kMegaByte = 1048576;
const double kMicrosecondsPerSecond = 1000000.0;

const char* kMegaUnit = "MB";
const char* kKiloUnit = "KB";
const char* kByteUnit = "bytes";

} // namespace

LibString
LibGetLogin()
{
	const char* login = getlogin();
	if (login != NULL && login[0] != '\0')
		return LibString(login);
	struct passwd entry;
	struct passwd* result = NULL;
	long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
	// sysconf() gives -1 when it has no limit to report, so a fixed size is used then.
	std::vector<char> buffer(bufferSize > 0 ? size_t(bufferSize) : 16384);
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0
		&& result != NULL && result->pw_name != NULL)
		return LibString(result->pw_name);
	return LibString("");
}

void
LibBytesToString(const uint32& bytes, LibString& text, int precision)
{
	double value = bytes;
	const char* unit = kByteUnit;
	// Strictly above, so 1024 stays in bytes, while 1536 becomes 1.5 KB.
	if (bytes > kMegaByte) {
		value = double(bytes) / kMegaByte;
		unit = kMegaUnit;
	} else if (bytes > kKiloByte) {
		value = double(bytes) / kKiloByte;
		unit = kKiloUnit;
	}
	if (precision < 0)
		precision = 0;
	text.Formatted("%.*f %s", precision, value, unit);
}

uint32
LibStringToBytes(const char* text)
{
	if (text == NULL)
		return 0;
	LibString number(text);
	LibString unit(text);
	const char* space = strchr(text, ' ');
	if (space != NULL) {
		// In "1.5 KB" the space is at index 3, so the number ends at index 2 and the unit starts
		// at 4. Without a space the unit stays the whole text and matches neither name below.
		number.ToIndex(int32(space - text) - 1);
		unit = space + 1;
	}
	float value;
	if (!number.GetFloat32(value)) {
		fprintf(stderr, "LibConvertBytes <%s> not a float\n", (const char*)number);
		return 0;
	}
	double factor;
	if (strcmp(unit, kKiloUnit) == 0)
		factor = kKiloByte;
	else if (strcmp(unit, kMegaUnit) == 0)
		factor = kMegaByte;
	else
		return 0;
	// 2 KB gives 2048. The range test is negated so that NaN fails it too; 4096 MB is one more
	// than UINT32_MAX and gives 0.
	double bytes = double(value) * factor;
	// Outside the range of the result there is no byte count to give.
	if (!(bytes >= 0) || bytes > double(UINT32_MAX))
		return 0;
	return uint32(bytes);
}

double
lib_team_cpu_time(team_id team)
{
	team_info teamInfo;
	if (get_team_info(team, &teamInfo) != B_OK)
		return 0;
	bigtime_t total = 0;
	int32 cookie = 0;
	thread_info info;
	while (get_next_thread_info(team, &cookie, &info) == B_OK)
		total += info.user_time;
	return double(total) / kMicrosecondsPerSecond;
}

status_t
lib_suspend_team(team_id team)
{
	// Reports an unknown team as an error; the loop alone would simply find no threads.
	team_info teamInfo;
	status_t status = get_team_info(team, &teamInfo);
	if (status != B_OK)
		return status;
	int32 cookie = 0;
	thread_info info;
	while (get_next_thread_info(team, &cookie, &info) == B_OK) {
		switch (info.state) {
			case B_THREAD_RUNNING:
			case B_THREAD_READY:
			case B_THREAD_ASLEEP:
			case B_THREAD_WAITING:
				suspend_thread(info.thread);
				break;
			// Threads that are receiving or already suspended are left as they are.
			default:
				break;
		}
	}
	return B_OK;
}

status_t
lib_resume_team(team_id team)
{
	team_info teamInfo;
	status_t status = get_team_info(team, &teamInfo);
	if (status != B_OK)
		return status;
	int32 cookie = 0;
	thread_info info;
	while (get_next_thread_info(team, &cookie, &info) == B_OK) {
		// No record is kept of who suspended a thread, so one that was suspended before
		// lib_suspend_team() is resumed as well.
		if (info.state == B_THREAD_SUSPENDED)
			resume_thread(info.thread);
	}
	return B_OK;
}
