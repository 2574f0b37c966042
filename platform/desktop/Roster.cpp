/*
 * Answers roster queries as if this process were the only running application, and launches others
 * as plain programs. Launches by signature end in LaunchSignature, which tries the desktop shell,
 * the browser, this program itself, a program found on disk and finally the desktop's mail
 * program. Launches by ref start an executable file or hand a document to the desktop. The info
 * methods check the request against our own signature, executable or process id, then share
 * FillOwnInfo. Programs that were started are not tracked, so their team is reported as -1.
 */
#include "Roster.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <AppFileInfo.h>
#include <Application.h>
#include <Errors.h>
#include <File.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>

#include "Desktop.h"
#include "DesktopProxies.h"
#include "Launch.h"

namespace {

const char* kMailtoScheme = "mailto:";
const char* kSubjectOption = "-subject ";
const char* kBodyOption = "-body ";
const uint32 kShowInfoCommand = 'Tinf';

BRoster sRoster;

// The running program's executable.
std::string
OwnExecutable()
{
	char buffer[PATH_MAX];
	// readlink adds no terminating zero, so the string is built from the returned length.
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return std::string();
	return std::string(buffer, size_t(length));
}

// The signature kept in a program file's resources ("" when it has none).
std::string
SignatureOf(const char* path)
{
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return std::string();
	BAppFileInfo info(&file);
	char signature[B_MIME_TYPE_LENGTH] = "";
	if (info.InitCheck() != B_OK || info.GetSignature(signature) != B_OK)
		return std::string();
	return signature;
}

// The running application's signature or, while there is no be_app, the one in the executable's
// resources. The result may point into storage, so storage must live as long as the result is
// used.
const char*
OwnSignature(std::string& storage)
{
	if (be_app != nullptr && be_app->Signature() != nullptr)
		return be_app->Signature();
	storage = SignatureOf(OwnExecutable().c_str());
	return storage.c_str();
}

// An empty signature matches nothing, not even another empty one; otherwise a file without a
// signature could pass for the program asked for.
bool
SameSignature(const char* a, const char* b)
{
	return a != nullptr && b != nullptr && a[0] != '\0' && strcasecmp(a, b) == 0;
}

// The regular-file test is needed because folders usually carry execute permission too.
bool
IsProgram(const char* path)
{
	struct stat st;
	return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

void
FillOwnInfo(app_info* info)
{
	*info = app_info();
	info->team = getpid();
	info->thread = be_app != nullptr ? be_app->vn_AppThread() : thread_id(getpid());
	std::string executable = OwnExecutable();
	if (get_ref_for_path(executable.c_str(), &info->ref) != B_OK)
		info->ref = entry_ref();
	BFile file(executable.c_str(), B_READ_ONLY);
	BAppFileInfo fileInfo(&file);
	// When the executable's resources give no flags, the constructor's B_SINGLE_LAUNCH stands, and
	// LaunchSignature then treats us as a single-launch program.
	uint32 flags = B_SINGLE_LAUNCH;
	if (fileInfo.InitCheck() == B_OK && fileInfo.GetAppFlags(&flags) == B_OK)
		info->flags = flags;
	std::string storage;
	snprintf(info->signature, sizeof(info->signature), "%s", OwnSignature(storage));
}

// The folders searched for programs by signature, in order.
std::vector<std::string>
ProgramFolders()
{
	std::vector<std::string> folders;
	char bin[B_PATH_NAME_LENGTH];
	if (find_directory(B_BEOS_BIN_DIRECTORY, 0, false, bin, sizeof(bin)) == B_OK)
		folders.push_back(bin);
	// Our own folder goes ahead of PATH, so a program installed beside us wins over one with the
	// same signature elsewhere.
	std::string own = OwnExecutable();
	size_t slash = own.rfind('/');
	if (slash != std::string::npos && slash > 0)
		folders.push_back(own.substr(0, slash));
	const char* path = getenv("PATH");
	std::string rest = path != nullptr ? path : "";
	size_t start = 0;
	// For "/usr/bin:/bin" the first round takes characters 0 to 7 and moves start to 9; the second
	// finds no colon, takes "/bin" up to the size 13, and start becomes 14, which ends the loop.
	while (start <= rest.size()) {
		size_t end = rest.find(':', start);
		if (end == std::string::npos)
			end = rest.size();
		// Empty or relative entries would search the working folder; skip them.
		if (end > start && rest[start] == '/')
			folders.push_back(rest.substr(start, end - start));
		start = end + 1;
	}
	return folders;
}

// The arguments a message carries for a program: its "argv" strings after
// the first, or the paths of its "refs".
std::vector<std::string>
ArgumentsOf(const BMessage* message)
{
	std::vector<std::string> args;
	if (message == nullptr)
		return args;
	if (message->what == B_ARGV_RECEIVED) {
		std::string arg;
		for (int32 i = 1; message->FindString("argv", i, &arg) == B_OK; i++)
			args.push_back(arg);
		return args;
	}
	// Any other message is searched for refs, whatever its what; one without refs gives an empty
	// list.
	entry_ref ref;
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		BPath path(&ref);
		if (path.InitCheck() == B_OK)
			args.push_back(path.Path());
	}
	return args;
}

status_t
StartProgram(const std::string& executable, const std::vector<std::string>& args, team_id* team)
{
	// argv only borrows the strings of executable and args, so both must stay unchanged until the
	// program has been started.
	std::vector<const char*> argv;
	argv.push_back(executable.c_str());
	for (const std::string& arg : args)
		argv.push_back(arg.c_str());
	argv.push_back(nullptr);
	status_t status = vn_start_program(argv.data());
	// vn_start_program reports no process id, so even a successful start has no team to give.
	if (team != nullptr)
		*team = -1;
	return status;
}

// The text between the first and last double quotation mark of an option.
std::string
QuotedPart(const std::string& option, size_t prefixLength)
{
	std::string rest = option.substr(prefixLength);
	// Searching from both ends keeps inner quotation marks: -subject "a "b" c" gives a "b" c. With
	// fewer than two marks, everything after the prefix is returned as it stands.
	size_t first = rest.find('"');
	size_t last = rest.rfind('"');
	if (first != std::string::npos && last != std::string::npos && last > first)
		return rest.substr(first + 1, last - first - 1);
	return rest;
}

// A mail application's arguments ("mailto:address", -subject "...",
// -body "...") handed to the desktop's mail program.
status_t
MailThroughDesktop(const std::vector<std::string>& args, bool* handled)
{
	*handled = false;
	std::string address, subject, body;
	bool haveSubject = false, haveBody = false;
	// Unknown arguments are ignored, and a repeated option replaces the earlier one.
	for (const std::string& arg : args) {
		if (arg.compare(0, strlen(kMailtoScheme), kMailtoScheme) == 0)
			address = arg.substr(strlen(kMailtoScheme));
		else if (arg.compare(0, strlen(kSubjectOption), kSubjectOption) == 0) {
			subject = QuotedPart(arg, strlen(kSubjectOption));
			haveSubject = true;
		} else if (arg.compare(0, strlen(kBodyOption), kBodyOption) == 0) {
			body = QuotedPart(arg, strlen(kBodyOption));
			haveBody = true;
		}
	}
	// Without an address this is no mail request; handled stays false, which tells the caller that
	// the desktop was not asked.
	if (address.empty())
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	*handled = true;
	return vn_desktop_mail(address.c_str(), haveSubject ? subject.c_str() : nullptr,
	    haveBody ? body.c_str() : nullptr);
}

// The desktop shell opens (or shows the information of) the entries it is given.
status_t
AskDesktopShell(const BMessage* message)
{
	if (message == nullptr)
		return B_OK;
	status_t result = B_OK;
	entry_ref ref;
	// A failure does not stop the loop: the remaining entries are still tried, and the first error
	// is the one returned.
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		status_t status = message->what == kShowInfoCommand ? vn_desktop_show_info(ref)
		                                                    : vn_desktop_open(BPath(&ref).Path());
		if (status != B_OK && result == B_OK)
			result = status;
	}
	return result;
}

// The browser opens every argument: addresses as they are, paths as files.
status_t
AskBrowser(const std::vector<std::string>& args)
{
	status_t result = B_OK;
	for (const std::string& arg : args) {
		// The same rule as the browser's stand-in: the address may come from
		// a document, so only web, mail and existing local addresses open.
		status_t status;
		if (arg.find(':') != std::string::npos && arg[0] != '/') {
			status = vn_desktop_browser_accepts(arg.c_str())
			    ? vn_desktop_open_url(arg.c_str())
			    : B_NOT_ALLOWED;
			if (status == B_NOT_ALLOWED)
				fprintf(stderr, "web browser: not opening the address \"%s\"\n", arg.c_str());
		} else
			status = vn_desktop_open(arg.c_str());
		if (status != B_OK && result == B_OK)
			result = status;
	}
	return result;
}

status_t
LaunchSignature(const char* signature, const BMessage* message,
    const std::vector<std::string>& args, team_id* team)
{
	if (signature == nullptr || signature[0] == '\0')
		return B_BAD_VALUE;
	// Cleared before any route is tried, since only the already-running case below has a team id
	// to report.
	if (team != nullptr)
		*team = -1;
	if (SameSignature(signature, BRoster::kDesktopShellSignature)) {
		// A message brings refs for the shell. Plain arguments may be paths or addresses, and
		// AskBrowser handles both.
		if (message != nullptr)
			return AskDesktopShell(message);
		return AskBrowser(args);
	}
	if (SameSignature(signature, BRoster::kBrowserSignature))
		return AskBrowser(args);

	std::string storage;
	// This must come before FindApp, which answers our own signature with our own executable and
	// would lead to a second copy. A B_MULTIPLE_LAUNCH program falls through and gets exactly
	// that.
	if (SameSignature(signature, OwnSignature(storage))) {
		app_info own;
		FillOwnInfo(&own);
		if ((own.flags & B_LAUNCH_MASK) != B_MULTIPLE_LAUNCH) {
			// A single-launch program that runs gets the message instead.
			if (message != nullptr && be_app_messenger.IsValid())
				be_app_messenger.SendMessage(const_cast<BMessage*>(message));
			if (team != nullptr)
				*team = own.team;
			return B_ALREADY_RUNNING;
		}
	}

	entry_ref app;
	if (be_roster->FindApp(signature, &app) == B_OK) {
		BPath path(&app);
		return StartProgram(path.Path(), args, team);
	}
	bool handled = false;
	// No program carries the signature, but a "mailto:" argument shows that a mail application was
	// wanted, so the desktop's mail program stands in. Its status counts only when it was really
	// asked.
	status_t status = MailThroughDesktop(args, &handled);
	return handled ? status : B_LAUNCH_FAILED_APP_NOT_FOUND;
}

} // namespace

const BRoster* be_roster = &sRoster;

app_info::app_info() :
    thread(-1),
    team(-1),
    port(-1),
    flags(B_SINGLE_LAUNCH)
{
	signature[0] = '\0';
}

app_info::~app_info() { }

BRoster::BRoster() { }

BRoster::~BRoster() { }

// Only our own signature counts as running; another program gives false even while its process
// exists.
bool
BRoster::IsRunning(const char* signature) const
{
	std::string storage;
	return SameSignature(signature, OwnSignature(storage));
}

bool
BRoster::IsRunning(entry_ref* ref) const
{
	app_info info;
	return GetAppInfo(ref, &info) == B_OK;
}

team_id
BRoster::TeamFor(const char* signature) const
{
	return IsRunning(signature) ? team_id(getpid()) : team_id(-1);
}

status_t
BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	if (signature == nullptr || info == nullptr)
		return B_BAD_VALUE;
	if (!IsRunning(signature))
		return B_ERROR;
	FillOwnInfo(info);
	return B_OK;
}

status_t
BRoster::GetAppInfo(entry_ref* ref, app_info* info) const
{
	if (ref == nullptr || info == nullptr)
		return B_BAD_VALUE;
	entry_ref own;
	if (get_ref_for_path(OwnExecutable().c_str(), &own) != B_OK || own != *ref)
		return B_ERROR;
	FillOwnInfo(info);
	return B_OK;
}

status_t
BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	// B_CURRENT_TEAM and our process id both mean this program; any other id is refused, even that
	// of a live process.
	if (team != B_CURRENT_TEAM && team != getpid())
		return B_BAD_TEAM_ID;
	FillOwnInfo(info);
	return B_OK;
}

// Reports this program whether or not it has the focus.
status_t
BRoster::GetActiveAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	FillOwnInfo(info);
	return B_OK;
}

// Raises no window: B_OK only confirms that team is this program.
status_t
BRoster::ActivateApp(team_id team) const
{
	return team == B_CURRENT_TEAM || team == getpid() ? B_OK : B_BAD_TEAM_ID;
}

status_t
BRoster::FindApp(const char* signature, entry_ref* app) const
{
	if (signature == nullptr || app == nullptr || !BAppFileInfo::IsValidMimeType(signature))
		return B_BAD_VALUE;
	std::string storage;
	// Answered without a search, so another copy in one of the folders cannot be picked instead of
	// the running executable.
	if (SameSignature(signature, OwnSignature(storage)))
		return get_ref_for_path(OwnExecutable().c_str(), app);
	// The first match in folder order wins; within a folder the order is whatever readdir gives. A
	// search without a match opens every visible executable file in these folders to read its
	// signature, so it can be slow.
	for (const std::string& folder : ProgramFolders()) {
		DIR* dir = opendir(folder.c_str());
		if (dir == nullptr)
			continue;
		while (struct dirent* entry = readdir(dir)) {
			if (entry->d_name[0] == '.')
				continue;
			std::string path = folder + "/" + entry->d_name;
			if (IsProgram(path.c_str())
			    && SameSignature(SignatureOf(path.c_str()).c_str(), signature)) {
				closedir(dir);
				return get_ref_for_path(path.c_str(), app);
			}
		}
		closedir(dir);
	}
	return B_LAUNCH_FAILED_APP_NOT_FOUND;
}

status_t
BRoster::FindApp(entry_ref* ref, entry_ref* app) const
{
	if (ref == nullptr || app == nullptr)
		return B_BAD_VALUE;
	BPath path(ref);
	// Existence is tested first so that a missing file is told apart from a document, which exists
	// but is no program.
	if (path.InitCheck() != B_OK || access(path.Path(), F_OK) != 0)
		return B_ENTRY_NOT_FOUND;
	if (!IsProgram(path.Path()))
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	*app = *ref;
	return B_OK;
}

status_t
BRoster::Launch(const char* signature, BMessage* initialMessage, team_id* appTeam) const
{
	// Both forms are passed on: the desktop shell and an already running program use the message
	// itself, while a newly started program sees only the argument strings.
	return LaunchSignature(signature, initialMessage, ArgumentsOf(initialMessage), appTeam);
}

status_t
BRoster::Launch(const char* signature, int argc, const char* const* args, team_id* appTeam) const
{
	std::vector<std::string> arguments;
	// A NULL args counts as no arguments whatever argc says, and NULL elements are left out.
	for (int i = 0; args != nullptr && i < argc; i++) {
		if (args[i] != nullptr)
			arguments.push_back(args[i]);
	}
	return LaunchSignature(signature, nullptr, arguments, appTeam);
}

status_t
BRoster::Launch(const entry_ref* ref, const BMessage* initialMessage, team_id* appTeam) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	// args must outlive the call below, because argv holds pointers into its strings.
	std::vector<std::string> args = ArgumentsOf(initialMessage);
	std::vector<const char*> argv;
	for (const std::string& arg : args)
		argv.push_back(arg.c_str());
	return Launch(ref, int(argv.size()), argv.data(), appTeam);
}

status_t
BRoster::Launch(const entry_ref* ref, int argc, const char* const* args, team_id* appTeam) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (appTeam != nullptr)
		*appTeam = -1;
	BPath path(ref);
	if (path.InitCheck() != B_OK || access(path.Path(), F_OK) != 0)
		return B_ENTRY_NOT_FOUND;
	// Execute permission alone decides, so a script counts as a program. The arguments go only to
	// a program; a document is opened without them.
	if (IsProgram(path.Path())) {
		std::vector<std::string> arguments;
		for (int i = 0; args != nullptr && i < argc; i++) {
			if (args[i] != nullptr)
				arguments.push_back(args[i]);
		}
		return StartProgram(path.Path(), arguments, appTeam);
	}
	// A document: the desktop shell opens it with the program the desktop chose.
	return vn_desktop_open(path.Path());
}
