/*
 * Gives each test a temporary folder and offers helpers for files and child programs. A listener
 * makes the folder and points the environment at it before the test, then removes it afterwards;
 * the path helpers read the shared sTestDir, so they are useful only while a test runs.
 */
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace VarnookTest {

namespace {

std::string sTestDir;

class FreshFolderListener : public testing::EmptyTestEventListener {
public:
	void OnTestStart(const testing::TestInfo&) override
	{
		const char* base = getenv("VARNOOK_TEST_TMP");
		std::string templ = std::string(base ? base : "/tmp") + "/varnook-test-XXXXXX";
		// mkdtemp writes the final name over the X characters, so it needs a writable buffer that
		// ends in a null byte.
		std::vector<char> buf(templ.begin(), templ.end());
		buf.push_back('\0');
		if (mkdtemp(buf.data()) == nullptr) {
			fprintf(stderr, "cannot make a test folder: %s\n", strerror(errno));
			// Going on would let the tests work in the real home folder.
			abort();
		}
		sTestDir = buf.data();
		std::string home = sTestDir + "/home";
		std::string tmp = sTestDir + "/tmp";
		fs::create_directories(home);
		fs::create_directories(tmp);
		setenv("HOME", home.c_str(), 1);
		setenv("TMPDIR", tmp.c_str(), 1);
		// The XDG folders follow HOME; unset them so the defaults apply.
		for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
				 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
			unsetenv(var);
		// Lets Qt windows open without a display.
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
		if (chdir(sTestDir.c_str()) != 0)
			abort();
	}

	void OnTestEnd(const testing::TestInfo& info) override
	{
		// The process leaves the folder before it is deleted.
		if (chdir("/") != 0)
			return;
		// Keep the folder of a failed test for a look when asked to.
		if (info.result()->Failed() && getenv("VARNOOK_KEEP_FAILED"))
			return;
		std::error_code ec;
		// Files may have been made read-only by a test; make them writable first.
		for (auto it = fs::recursive_directory_iterator(sTestDir,
				 fs::directory_options::skip_permission_denied, ec);
			 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
			// Changing permissions follows a link, which could alter a file outside the test
			// folder.
			if (!it->is_symlink(ec))
				fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
		}
		fs::remove_all(sTestDir, ec);
	}
};

} // namespace

void
InstallFreshFolderListener()
{
	// The listener list takes ownership and deletes the object.
	testing::UnitTest::GetInstance()->listeners().Append(new FreshFolderListener);
}

const std::string&
TestDir()
{
	return sTestDir;
}

std::string
HomeDir()
{
	return sTestDir + "/home";
}

std::string
SourceDir()
{
	const char* dir = getenv("VARNOOK_SOURCE_DIR");
	return dir ? dir : VARNOOK_SOURCE_DIR_DEFAULT;
}

std::string
BinDir()
{
	const char* dir = getenv("VARNOOK_BIN_DIR");
	return dir ? dir : VARNOOK_BIN_DIR_DEFAULT;
}

std::string
WriteFile(const std::string& relativePath, const std::string& contents)
{
	// The path must not start with a slash, since joining an absolute path would drop the test
	// folder.
	fs::path path = fs::path(sTestDir) / relativePath;
	fs::create_directories(path.parent_path());
	std::ofstream out(path, std::ios::binary);
	out << contents;
	return path.string();
}

std::string
ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

int
RunProgram(const std::vector<std::string>& argv, std::string* output)
{
	if (argv.empty())
		return -1;
	int pipefd[2];
	if (pipe(pipefd) != 0)
		return -1;
	pid_t pid = fork();
	if (pid < 0)
		return -1;
	if (pid == 0) {
		dup2(pipefd[1], 1);
		dup2(pipefd[1], 2);
		close(pipefd[0]);
		close(pipefd[1]);
		std::vector<char*> args;
		for (const std::string& a : argv)
			args.push_back(const_cast<char*>(a.c_str()));
		args.push_back(nullptr);
		// A name without a slash is looked up in PATH. If exec fails, _exit ends the child without
		// running the exit handlers of the test program.
		execvp(args[0], args.data());
		_exit(127);
	}
	close(pipefd[1]);
	std::string collected;
	char buf[4096];
	ssize_t n;
	// Reads to the end before waiting, because a child that fills the pipe would otherwise block
	// forever. A read interrupted by a signal is tried again.
	while ((n = read(pipefd[0], buf, sizeof(buf))) > 0 || (n < 0 && errno == EINTR)) {
		if (n > 0)
			collected.append(buf, n);
	}
	close(pipefd[0]);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	if (output)
		*output = collected;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace VarnookTest
