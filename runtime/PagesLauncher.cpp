/*
 * Unpacks the page program from a resource of the carrier file into a fresh private folder, runs
 * it and passes on its exit status. A failure at any stage gives -1, and once the folder exists
 * the program and the folder are removed whether or not the run worked.
 */
#include "PagesLauncher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <File.h>
#include <Launch.h>
#include <Resources.h>

// A variable that is set but empty counts as no display.
bool
PagesLauncher::DisplayNamed()
{
	const char* x = getenv("DISPLAY");
	const char* wayland = getenv("WAYLAND_DISPLAY");
	return (x != nullptr && x[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

int
PagesLauncher::Run(const std::string& carrier, const std::vector<std::string>& args)
{
	BFile file(carrier.c_str(), B_READ_ONLY);
	BResources resources;
	const char* name = nullptr;
	size_t length = 0;
	if (file.InitCheck() != B_OK || resources.SetTo(&file) != B_OK
	    || !resources.GetResourceInfo('RAWT', kPagesID, &name, &length))
		return -1;

	// A relative TMPDIR is passed over, so the program path is absolute. mkdtemp fills in the X's
	// in place and makes the folder for this user alone.
	const char* tmp = getenv("TMPDIR");
	std::string folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/ostrel-XXXXXX";
	if (mkdtemp(&folder[0]) == nullptr)
		return -1;
	std::string program = folder + "/ostrel-pages";
	int fd = open(program.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
	bool ok = fd >= 0;
	std::vector<char> buffer(1 << 20);
	// Copied in pieces of at most 1 MiB: 2.5 MiB takes three rounds, the last of 0.5 MiB. A short
	// write counts as a failure.
	for (size_t done = 0; ok && done < length;) {
		size_t piece = std::min(buffer.size(), length - done);
		ok = resources.ReadResource('RAWT', kPagesID, buffer.data(), off_t(done), piece) == B_OK
		    && write(fd, buffer.data(), piece) == ssize_t(piece);
		done += piece;
	}
	// Closed before the run, because Linux refuses to execute a file that is still open for
	// writing.
	if (fd >= 0)
		ok = close(fd) == 0 && ok;

	int status = -1;
	if (ok) {
		std::vector<const char*> argv = { program.c_str() };
		for (const std::string& arg : args)
			argv.push_back(arg.c_str());
		argv.push_back(nullptr);
		int exitStatus = -1;
		// 126 and 127: the program could not be loaded (no display libraries);
		// a signal: it could not reach the display.
		if (vn_run_program(argv.data(), &exitStatus) == B_OK && exitStatus >= 0 && exitStatus != 126
		    && exitStatus != 127)
			status = exitStatus;
	}
	unlink(program.c_str());
	rmdir(folder.c_str());
	return status;
}
