/*
 * Runs the program's main looper from launch to quit. Construction publishes the object through
 * be_app and attaches its core to the dispatcher; Run() then queues the launch messages, starts
 * the pulse timer, takes over from a background loop if there is one, and blocks in the
 * application loop. Queued messages come back through DispatchMessage(), which turns them into
 * calls of the virtual hooks. Quit() only sets a flag and stops the loop, so Run() returns and the
 * object lives on until its owner deletes it.
 */
#include "Application.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Entry.h>
#include <Roster.h>

#include "AppDefs.h"
#include "AppKitPrivate.h"
#include "EventLoop.h"
#include "FileUri.h"
#include "Message.h"

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

constexpr bigtime_t kDefaultPulseRate = 500000;

bool sHaveLaunchArguments = false;
std::vector<std::string> sLaunchArguments;

// The kernel separates the arguments with NUL bytes, so "prog\0a\0" gives "prog" and "a"; an empty
// argument is kept as an empty string. If the file can't be read the list is empty, and Run() then
// posts no B_ARGV_RECEIVED.
std::vector<std::string>
launch_arguments()
{
	if (sHaveLaunchArguments)
		return sLaunchArguments;
	std::vector<std::string> arguments;
	std::ifstream in("/proc/self/cmdline", std::ios::binary);
	std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	size_t start = 0;
	while (start < all.size()) {
		size_t end = all.find('\0', start);
		if (end == std::string::npos)
			end = all.size();
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	return arguments;
}

/// The local path a file: URI names, or the argument itself.
std::string
argument_path(const char* argument)
{
	if (strncasecmp(argument, "file:", 5) != 0)
		return argument;
	return vn_path_from_file_uri(argument);
}

/// A ref to an existing entry named by a path (relative to the working folder).
bool
ref_for_path(const std::string& path, entry_ref* ref)
{
	if (path.empty())
		return false;
	// lstat() accepts a symbolic link whose target is missing, since the link itself is an entry.
	struct stat info;
	if (lstat(path.c_str(), &info) != 0)
		return false;
	std::string absolute = path;
	if (absolute[0] != '/') {
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) == nullptr)
			return false;
		absolute = std::string(cwd) + "/" + path;
	}
	// Trailing slashes would leave an empty leaf: "/work/docs/" has to split into "/work" and
	// "docs". The root stays "/" and is refused below for its empty leaf.
	while (absolute.size() > 1 && absolute.back() == '/')
		absolute.pop_back();
	size_t slash = absolute.rfind('/');
	std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
	std::string leaf = absolute.substr(slash + 1);
	// Only the folder is resolved; a leaf that is a symbolic link keeps its own name.
	char resolved[PATH_MAX];
	if (realpath(folder.c_str(), resolved) == nullptr)
		return false;
	struct stat folderInfo;
	if (stat(resolved, &folderInfo) != 0)
		return false;
	if (leaf.empty() || leaf == "." || leaf == "..")
		return false;
	entry_ref found(folderInfo.st_dev, folderInfo.st_ino, leaf.c_str());
	if (found.set_directory_path(resolved) != B_OK)
		return false;
	*ref = found;
	return true;
}

} // namespace

void
vn_set_launch_arguments(int argc, const char* const* argv)
{
	sLaunchArguments.clear();
	for (int i = 0; i < argc; i++)
		sLaunchArguments.push_back(argv[i] ? argv[i] : "");
	sHaveLaunchArguments = true;
}

BApplication::BApplication(const char* signature)
	:
	BLooper("application")
{
	_Init(signature, nullptr);
}

BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper("application")
{
	_Init(signature, error);
}

void
BApplication::_Init(const char* signature, status_t* error)
{
	fSignature = signature ? signature : "";
	fThread = vn_app::CurrentThread();
	fPulseRate = kDefaultPulseRate;
	fPulseTimer = -1;
	fPulsePending = false;
	fLaunching = true;
	fQuitting = false;
	fRunning = false;
	fInitStatus = B_OK;
	// "application/" is 12 characters long, so at least one more must follow.
	if (strncasecmp(fSignature.c_str(), "application/", 12) != 0 || fSignature.size() <= 12)
		fInitStatus = B_BAD_VALUE;
	// The first application keeps the globals; a second object only gets an error status.
	if (be_app != nullptr) {
		fprintf(stderr, "BApplication: a second application object was made\n");
		fInitStatus = B_BAD_VALUE;
	} else {
		be_app = this;
		be_app_messenger = BMessenger(this);
	}
	if (error)
		*error = fInitStatus;
	// The application is dispatched once Run() starts its loop.
	vn_app::Attach(fCore);
}

BApplication::~BApplication()
{
	// The timer's callback holds this, so it is removed before the members go.
	_StopPulse();
	// A rejected second application must not clear the first one's globals.
	if (be_app == this) {
		be_app = nullptr;
		be_app_messenger = BMessenger();
	}
}

status_t
BApplication::InitCheck() const
{
	return fInitStatus;
}

const char*
BApplication::Signature() const
{
	return fSignature.c_str();
}

status_t
BApplication::GetAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	// The roster knows the program's executable and launch flags; the
	// signature and thread are this application's own.
	status_t status = be_roster->GetRunningAppInfo(B_CURRENT_TEAM, info);
	if (status != B_OK)
		return status;
	snprintf(info->signature, sizeof(info->signature), "%s", fSignature.c_str());
	info->thread = fThread;
	info->team = getpid();
	return B_OK;
}

thread_id
BApplication::Run()
{
	// Run() leaves fRunCalled set when it ends, so a second call is refused even after the first
	// has returned.
	if (fRunCalled || fRunning)
		return B_ALREADY_RUNNING;
	fRunCalled = true;
	fRunning = true;
	// May differ from the constructing thread. DispatchThread() falls back on this value while no
	// loop runs.
	fThread = vn_app::CurrentThread();

	std::vector<std::string> arguments = launch_arguments();
	// The first argument is the program itself, so one alone means there is nothing to deliver.
	if (arguments.size() > 1) {
		BMessage argv(B_ARGV_RECEIVED);
		argv.AddInt32("argc", int32(arguments.size()));
		for (const std::string& argument : arguments)
			argv.AddString("argv", argument);
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) != nullptr)
			argv.AddString("cwd", cwd);
		PostMessage(&argv);
	}
	// Queued after the arguments, so ArgvReceived() runs before ReadyToRun().
	PostMessage(B_READY_TO_RUN);
	_StartPulse();

	// Loopers that ran before the application now wait for its loop.
	if (!vn_app::StopBackgroundLoop()) {
		// Reached when Run() is called on the background loop's own thread, which cannot wait for
		// itself to end.
		fRunning = false;
		return B_NOT_ALLOWED;
	}
	// The constructor's lock goes: other threads may lock the application now.
	while (fCore->lock.IsLockedByCaller())
		fCore->lock.Unlock();

	// A Quit() made before the loop exists finds nothing to stop; the flag keeps the loop from
	// starting at all.
	if (!fQuitting)
		vn_app::RunApplicationLoop();

	_StopPulse();
	fRunning = false;
	return fThread;
}

void
BApplication::Quit()
{
	fQuitting = true;
	vn_app::QuitApplicationLoop();
}

// Walks a snapshot of the loopers in creation order and stops at the first refusal. Those that
// agreed earlier have already quit by then and are not brought back.
bool
BApplication::QuitRequested()
{
	for (const auto& core : vn_app::AllCores()) {
		if (core.get() == fCore.get())
			continue;
		// Waits while another thread holds the looper, and fails once the lock was killed, which
		// means the looper is gone.
		if (core->lock.Lock() != B_OK)
			continue;
		BLooper* looper = core->looper;
		if (!core->alive || looper == nullptr || !looper->vn_QuitsWithApplication()) {
			core->lock.Unlock();
			continue;
		}
		if (!looper->QuitRequested()) {
			core->lock.Unlock();
			return false;
		}
		// Quit() is entered with the lock held, and the looper must not be used afterwards. The
		// shared core stays valid through the snapshot.
		looper->Quit();
	}
	return true;
}

void
BApplication::ReadyToRun()
{
}

// Starts at 1 to skip the program name. Arguments that name no existing entry are dropped
// silently, and RefsReceived() is called directly, not posted, only if some ref was found.
void
BApplication::ArgvReceived(int32 argc, char** argv)
{
	BMessage refs(B_REFS_RECEIVED);
	for (int32 i = 1; i < argc; i++) {
		entry_ref ref;
		if (ref_for_path(argument_path(argv[i]), &ref))
			refs.AddRef("refs", &ref);
	}
	if (refs.HasRef("refs"))
		RefsReceived(&refs);
}

void
BApplication::RefsReceived(BMessage* message)
{
	(void)message;
}

void
BApplication::AboutRequested()
{
}

void
BApplication::Pulse()
{
}

void
BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_QUIT_REQUESTED:
			if (QuitRequested())
				Quit();
			break;
		case B_READY_TO_RUN:
			if (fLaunching) {
				// Cleared first, so IsLaunching() is already false inside ReadyToRun(), and a
				// repeated B_READY_TO_RUN does nothing.
				fLaunching = false;
				ReadyToRun();
			}
			break;
		case B_ARGV_RECEIVED: {
			std::vector<std::string> strings;
			const char* text;
			for (int32 i = 0; message->FindString("argv", i, &text) == B_OK; i++)
				strings.push_back(text);
			// The pointers lead into strings, so they are taken only after that vector has stopped
			// growing. The closing NULL is not counted in argc.
			std::vector<char*> argv;
			for (std::string& s : strings)
				argv.push_back(s.data());
			argv.push_back(nullptr);
			ArgvReceived(int32(strings.size()), argv.data());
			break;
		}
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_PULSE:
			// Cleared before the hook, so a tick during a nested run inside Pulse() can queue the
			// next pulse.
			fPulsePending = false;
			Pulse();
			break;
		default:
			BLooper::DispatchMessage(message, handler);
	}
}

void
BApplication::SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate < 0 ? 0 : rate;
	// A running timer keeps its old interval, so it is replaced. Before Run() the rate is only
	// stored.
	_StopPulse();
	if (fRunning)
		_StartPulse();
}

bigtime_t
BApplication::PulseRate() const
{
	return fPulseRate;
}

bool
BApplication::IsLaunching() const
{
	return fLaunching;
}

void
BApplication::_StartPulse()
{
	if (fPulseRate <= 0 || fPulseTimer >= 0)
		return;
	// The callback shares ownership of the core so that it can test alive before touching
	// fPulsePending, a member of the application.
	std::shared_ptr<vn_app::LooperCore> core = fCore;
	fPulseTimer = EventLoop::AddTimer(fPulseRate, true, [this, core] {
		// One pulse waits at a time: a slow Pulse() is not flooded.
		if (!core->alive || fPulsePending.exchange(true))
			return;
		BMessage pulse(B_PULSE);
		// If nothing was queued, no dispatch will reset the flag; left set, it would block later
		// pulses.
		if (vn_app::SendTo(core->token, -1, pulse, -1, -1, nullptr) != B_OK)
			fPulsePending = false;
	});
}

void
BApplication::_StopPulse()
{
	if (fPulseTimer >= 0) {
		EventLoop::RemoveTimer(fPulseTimer);
		fPulseTimer = -1;
	}
}
