#pragma once

// BRoster: what the program knows about applications. The roster knows the
// running program itself (its team, thread, executable from /proc/self/exe
// and signature); other programs are found by signature in the platform's
// bin folder, beside the program's own executable and along PATH (their
// signature is read from their resources), and started with an argument
// vector, never through a shell. Two applications of the platform are the
// desktop around the program: the desktop shell "application/x-vnd.Be-TRAK"
// opens the "refs" it is given (vn_desktop_open) and the web browser
// "application/x-vnd.Be-NPOS" opens the addresses of its arguments. A mail
// application that cannot be found hands a "mailto:" argument to the
// desktop's mail program. Usable from any thread; `be_roster` is the one
// roster.

#include <Entry.h>
#include <OS.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BMessage;

/// Launch flags of an application (kept in its resources, app:flags).
enum {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

struct app_info {
	app_info();
	~app_info();

	thread_id thread;
	team_id team;
	/// -1: applications have no ports here; messengers address loopers.
	int32 port;
	uint32 flags;
	/// The executable.
	entry_ref ref;
	char signature[B_MIME_TYPE_LENGTH];
};

class BRoster {
public:
	static constexpr const char* kDesktopShellSignature = "application/x-vnd.Be-TRAK";
	static constexpr const char* kBrowserSignature = "application/x-vnd.Be-NPOS";

	BRoster();
	~BRoster();

	/// True for the running program's own signature (other programs are not tracked).
	bool IsRunning(const char* signature) const;
	bool IsRunning(entry_ref* ref) const;
	/// The team of the running application with that signature, or -1.
	team_id TeamFor(const char* signature) const;

	status_t GetAppInfo(const char* signature, app_info* info) const;
	status_t GetAppInfo(entry_ref* ref, app_info* info) const;
	status_t GetRunningAppInfo(team_id team, app_info* info) const;
	status_t GetActiveAppInfo(app_info* info) const;
	status_t ActivateApp(team_id team) const;

	/// The executable of the application with that signature;
	/// B_LAUNCH_FAILED_APP_NOT_FOUND when there is none.
	status_t FindApp(const char* signature, entry_ref* app) const;
	/// The application that opens ref: the entry itself when it is a program.
	status_t FindApp(entry_ref* ref, entry_ref* app) const;

	/// Starts the application with that signature. A B_ARGV_RECEIVED message
	/// gives its "argv" strings (the first one, the program's name, is
	/// replaced by the executable); another message gives its "refs" as
	/// path arguments. The running program's own signature, when it is a
	/// single-launch application, gets the message delivered instead
	/// (B_ALREADY_RUNNING).
	status_t Launch(const char* signature, BMessage* initialMessage = nullptr,
	    team_id* appTeam = nullptr) const;
	status_t Launch(
	    const char* signature, int argc, const char* const* args, team_id* appTeam = nullptr) const;
	/// Starts the program ref names (with the message's arguments), or, for a
	/// document, asks the desktop shell to open it.
	status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
	    team_id* appTeam = nullptr) const;
	status_t Launch(
	    const entry_ref* ref, int argc, const char* const* args, team_id* appTeam = nullptr) const;

private:
	BRoster(const BRoster&) = delete;
	BRoster& operator=(const BRoster&) = delete;
};

/// The program's roster.
extern const BRoster* be_roster;
