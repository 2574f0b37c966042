#pragma once

// The user's login name, byte counts as text for display and back, and a few
// operations on every thread of a team (process).

#include <OS.h>
#include <SupportDefs.h>

#include "LibString.h"

/// The login name: getlogin(), else the name of the real user's password
/// entry, else an empty string.
LibString LibGetLogin();

/// "%.*f MB" above 1048576 bytes, "%.*f KB" above 1024, else "%.*f bytes".
void LibBytesToString(const uint32& bytes, LibString& text, int precision);
/// "<number> KB" or "<number> MB" as a byte count; 0 for any other unit or a
/// number that does not parse.
uint32 LibStringToBytes(const char* text);

/// The user time of all threads of the team, in seconds.
double lib_team_cpu_time(team_id team);
/// Suspends every thread of the team that is running, ready, asleep or waiting.
status_t lib_suspend_team(team_id team);
/// Resumes every suspended thread of the team.
status_t lib_resume_team(team_id team);
