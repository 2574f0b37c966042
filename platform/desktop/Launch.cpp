#include "Launch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

bool
is_executable_file(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Starts the program; the child's standard input is /dev/null. With
// newSession the child leaves our session, so that a terminal's signals meant
// for us do not reach a program that was only handed a request.
status_t
spawn(const char* const argv[], bool newSession, const vn_launch_options& options, pid_t* pid)
{
	if (argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0')
		return B_BAD_VALUE;
	std::string program;
	if (!vn_find_program(argv[0], program))
		return B_LAUNCH_FAILED_EXECUTABLE;

	posix_spawn_file_actions_t actions;
	posix_spawnattr_t attributes;
	if (posix_spawn_file_actions_init(&actions) != 0)
		return B_NO_MEMORY;
	if (posix_spawnattr_init(&attributes) != 0) {
		posix_spawn_file_actions_destroy(&actions);
		return B_NO_MEMORY;
	}
	bool prepared
	    = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
	if (prepared && options.folder != nullptr)
		prepared = posix_spawn_file_actions_addchdir_np(&actions, options.folder) == 0;
	if (prepared && options.inheritedFile != nullptr) {
		prepared = options.inheritedDescriptor > STDERR_FILENO
		    && posix_spawn_file_actions_addopen(&actions, options.inheritedDescriptor,
		           options.inheritedFile, O_RDONLY, 0)
		        == 0;
	}
	if (!prepared) {
		posix_spawnattr_destroy(&attributes);
		posix_spawn_file_actions_destroy(&actions);
		return B_LAUNCH_FAILED_EXECUTABLE;
	}
	// The child starts with the default signal dispositions and an empty mask,
	// whatever the calling thread had blocked or ignored.
	sigset_t none;
	sigset_t all;
	sigemptyset(&none);
	sigfillset(&all);
	short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
	if (newSession)
		flags |= POSIX_SPAWN_SETSID;
	posix_spawnattr_setsigmask(&attributes, &none);
	posix_spawnattr_setsigdefault(&attributes, &all);
	posix_spawnattr_setflags(&attributes, flags);

	int error = posix_spawn(pid, program.c_str(), &actions, &attributes,
		const_cast<char* const*>(argv), environ);
	posix_spawnattr_destroy(&attributes);
	posix_spawn_file_actions_destroy(&actions);
	return error == 0 ? B_OK : B_LAUNCH_FAILED_EXECUTABLE;
}

int
wait_for(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0) {
		if (errno != EINTR)
			return -1;
	}
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	return -1;
}

} // namespace

bool
vn_find_program(const char* name, std::string& path)
{
	if (name == nullptr || name[0] == '\0')
		return false;
	if (strchr(name, '/') != nullptr) {
		if (!is_executable_file(name))
			return false;
		path = name;
		return true;
	}
	const char* search = getenv("PATH");
	if (search == nullptr || search[0] == '\0')
		search = "/usr/local/bin:/usr/bin:/bin";
	const char* start = search;
	while (true) {
		const char* end = strchr(start, ':');
		std::string folder = end ? std::string(start, end - start) : std::string(start);
		// An empty element of PATH means the working directory.
		if (folder.empty())
			folder = ".";
		std::string candidate = folder + "/" + name;
		if (is_executable_file(candidate)) {
			path = candidate;
			return true;
		}
		if (end == nullptr)
			return false;
		start = end + 1;
	}
}

status_t
vn_run_program(const char* const argv[], int* exitStatus)
{
	return vn_run_program(argv, exitStatus, vn_launch_options());
}

status_t
vn_run_program(const char* const argv[], int* exitStatus, const vn_launch_options& options)
{
	pid_t pid;
	status_t status = spawn(argv, false, options, &pid);
	if (status != B_OK)
		return status;
	int result = wait_for(pid);
	if (exitStatus != nullptr)
		*exitStatus = result;
	return B_OK;
}

status_t
vn_start_program(const char* const argv[])
{
	pid_t pid;
	status_t status = spawn(argv, true, vn_launch_options(), &pid);
	if (status != B_OK)
		return status;
	// Reap the program when it ends so that it does not stay a zombie.
	// Without a thread for that the program still runs; it only stays a
	// zombie until we exit.
	try {
		std::thread([pid] { wait_for(pid); }).detach();
	} catch (...) {
	}
	return B_OK;
}
