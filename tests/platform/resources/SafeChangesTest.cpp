// Changes of a resource store that are interrupted, fail, or race another
// writer: the file must always hold either its old resources or the new
// ones, and a failed change must leave it exactly as it was.

#include <Resources.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <File.h>

#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

std::string
ResTool()
{
	return BinDir() + "/varnook-res";
}

int
Res(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
	std::vector<std::string> argv = { ResTool() };
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	return RunProgram(argv, output);
}

// Starts varnook-res with its output thrown away; with a file size limit
// (bytes, 0 for none) writes past it fail as on a full disk.
pid_t
Start(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = 0)
{
	std::vector<std::string> words = { ResTool() };
	words.insert(words.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	pid_t pid = fork();
	if (pid == 0) {
		int null = open("/dev/null", O_WRONLY);
		dup2(null, 1);
		dup2(null, 2);
		if (fileSizeLimit > 0) {
			signal(SIGXFSZ, SIG_IGN);
			struct rlimit limit = { fileSizeLimit, fileSizeLimit };
			setrlimit(RLIMIT_FSIZE, &limit);
		}
		execv(argv[0], argv.data());
		_exit(127);
	}
	return pid;
}

int
Wait(pid_t pid)
{
	int status = 0;
	if (waitpid(pid, &status, 0) != pid)
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string
List(const std::string& path)
{
	std::string output;
	EXPECT_EQ(0, Res({ "list", path }, &output)) << output;
	return output;
}

// A file with two resources, one named.
std::string
MakeStore(const std::string& name)
{
	std::string path = WriteFile(name, "the file's own bytes");
	EXPECT_EQ(0, Res({ "add", path, "RAWT", "1", WriteFile(name + ".one", "first"), "old name" }));
	EXPECT_EQ(0, Res({ "add", path, "CSTR", "2", WriteFile(name + ".two", "second") }));
	return path;
}

// A file that a change of path writes beside it.
bool
NewFileBeside(const std::string& path, const char* mark = ".vnres-")
{
	std::string prefix = "." + fs::path(path).filename().string() + mark;
	for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
		if (entry.path().filename().string().rfind(prefix, 0) == 0)
			return true;
	}
	return false;
}

} // namespace

// Killing a writer at any moment (here: once it has begun to write a large
// resource, sooner or later) leaves the old resources readable, or the new
// ones when it finished first.
TEST(SafeChangesTest, KilledWriterLeavesTheOldResources)
{
	std::string big = WriteFile("big.bin", std::string(64 << 20, 'b'));
	int round = 0;
	for (int signal : { SIGKILL, SIGTERM }) {
		for (int delay : { 0, 2, 10, 40 }) {
			SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delay) + " ms");
			std::string path = MakeStore("killed-" + std::to_string(round++));
			const std::string before = ReadFile(path);
			const std::string listing = List(path);
			struct stat original;
			ASSERT_EQ(0, stat(path.c_str(), &original));
			pid_t pid = Start({ "add", path, "RAWT", "3", big, "big" });
			// Waits until the writer has touched the file or begun its new one.
			auto start = std::chrono::steady_clock::now();
			while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
				struct stat now;
				if (NewFileBeside(path) || stat(path.c_str(), &now) != 0
					|| now.st_size != original.st_size || now.st_ino != original.st_ino)
					break;
				std::this_thread::sleep_for(std::chrono::microseconds(100));
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(delay));
			kill(pid, signal);
			if (Wait(pid) == 0) {
				EXPECT_NE(List(path).find("RAWT           3     67108864 big"), std::string::npos);
			} else {
				EXPECT_EQ(before, ReadFile(path));
				EXPECT_EQ(listing, List(path));
			}
			// The next change removes what the killed one left beside the file.
			ASSERT_EQ(0, Res({ "remove", path, "CSTR", "2" }));
			EXPECT_FALSE(NewFileBeside(path));
		}
	}
}

// Twenty writers at once: each one's resource arrives and none is lost.
TEST(SafeChangesTest, ConcurrentWritersAreSerialised)
{
	std::string path = MakeStore("shared.bin");
	std::string data = WriteFile("data.bin", std::string(200000, 'd'));
	std::vector<pid_t> writers;
	for (int id = 100; id < 120; id++)
		writers.push_back(Start({ "add", path, "RAWT", std::to_string(id), data }));
	for (pid_t pid : writers)
		EXPECT_EQ(0, Wait(pid));
	std::string listing = List(path);
	EXPECT_NE(listing.find("RAWT           1            5 old name\n"), std::string::npos) << listing;
	EXPECT_NE(listing.find("CSTR           2            6 \n"), std::string::npos) << listing;
	for (int id = 100; id < 120; id++) {
		std::string line = "RAWT " + std::string(11 - std::to_string(id).size(), ' ')
			+ std::to_string(id) + "       200000 \n";
		EXPECT_NE(listing.find(line), std::string::npos) << id << "\n" << listing;
	}
}

// A change that fails changes nothing: not the resource it would replace,
// not its name, not a byte of the file.
TEST(SafeChangesTest, FailedChangesLeaveTheFileAsItWas)
{
	std::string path = MakeStore("failing.bin");
	const std::string before = ReadFile(path);
	fs::create_directory("folder");
	std::string output;
	EXPECT_EQ(1, Res({ "add", path, "RAWT", "1", "folder", "new" }, &output));
	EXPECT_NE(output.find("it is a folder"), std::string::npos) << output;
	EXPECT_EQ(before, ReadFile(path));

	// A full disk: the file may not grow past 64 KiB.
	std::string big = WriteFile("large.bin", std::string(1 << 20, 'x'));
	EXPECT_EQ(1, Wait(Start({ "add", path, "RAWT", "1", big, "new" }, 64 << 10)));
	EXPECT_EQ(before, ReadFile(path));
	EXPECT_FALSE(NewFileBeside(path));
	EXPECT_NE(List(path).find("RAWT           1            5 old name\n"), std::string::npos);

	// Through the library: a failed piece drops the whole pending change,
	// and the destructor commits nothing.
	pid_t pid = fork();
	if (pid == 0) {
		signal(SIGXFSZ, SIG_IGN);
		struct rlimit limit = { 64 << 10, 64 << 10 };
		setrlimit(RLIMIT_FSIZE, &limit);
		BFile file(path.c_str(), B_READ_ONLY);
		BResources resources(&file);
		bool ok = resources.RemoveResource('CSTR', 2) == B_OK
			&& resources.AddResource('RAWT', 1, "replaced", 8, "new") == B_OK;
		std::string piece(8192, 'p');
		status_t status = B_OK;
		for (off_t offset = 8; status == B_OK && offset < (1 << 20); offset += 8192)
			status = resources.WriteResource('RAWT', 1, piece.data(), offset, piece.size());
		// The store shows the committed file again.
		ok = ok && status != B_OK && resources.HasResource('CSTR', 2)
			&& strcmp(static_cast<const char*>(resources.LoadResource('RAWT', 1, nullptr)), "first")
				== 0;
		_exit(ok ? 0 : 1);
	}
	EXPECT_EQ(0, Wait(pid));
	EXPECT_EQ(before, ReadFile(path));
}

TEST(SafeChangesTest, RefusesDataThatCannotEnd)
{
	std::string path = MakeStore("target.bin");
	const std::string before = ReadFile(path);
	ASSERT_EQ(0, mkfifo("pipe", 0600));
	symlink(path.c_str(), "link-to-target");
	struct Case {
		const char* data;
		const char* says;
	};
	const Case cases[] = {
		{ "/dev/zero", "it is not a regular file" },
		{ "pipe", "it is not a regular file" },
		{ nullptr, "to itself" },
		{ "link-to-target", "to itself" },
	};
	for (const Case& c : cases) {
		std::string data = c.data != nullptr ? c.data : path;
		SCOPED_TRACE(data);
		std::string output;
		EXPECT_EQ(1, Res({ "add", path, "RAWT", "9", data }, &output));
		EXPECT_NE(output.find(c.says), std::string::npos) << output;
		EXPECT_EQ(before, ReadFile(path));
	}
}

TEST(SafeChangesTest, ExtractNeverHarmsItsInputOrAnExistingOutput)
{
	std::string path = MakeStore("source.bin");
	const std::string before = ReadFile(path);
	symlink(path.c_str(), "link-to-source");
	std::string output;
	for (std::string out : { path, std::string("link-to-source") }) {
		SCOPED_TRACE(out);
		EXPECT_EQ(1, Res({ "extract", path, "RAWT", "1", out }, &output));
		EXPECT_NE(output.find("it is the file being read"), std::string::npos) << output;
		EXPECT_EQ(before, ReadFile(path));
	}

	// A failed extract leaves the output that was there.
	std::string big = WriteFile("big.bin", std::string(1 << 20, 'y'));
	ASSERT_EQ(0, Res({ "add", path, "RAWT", "5", big }));
	std::string kept = WriteFile("kept.txt", "keep me");
	EXPECT_EQ(1, Wait(Start({ "extract", path, "RAWT", "5", kept }, 64 << 10)));
	EXPECT_EQ("keep me", ReadFile(kept));
	EXPECT_FALSE(NewFileBeside(kept, ".vnextract-"));

	// A good one replaces it whole, through a link to it too.
	symlink(kept.c_str(), "link-to-kept");
	ASSERT_EQ(0, Res({ "extract", path, "RAWT", "1", "link-to-kept" }, &output)) << output;
	EXPECT_EQ("first", ReadFile(kept));
	EXPECT_TRUE(fs::is_symlink("link-to-kept"));
}

// A definition file is checked whole, and written as one change.
TEST(SafeChangesTest, ApplyWritesAllOrNothing)
{
	std::string program = WriteFile("prog", "program bytes");
	std::string definitions = WriteFile("prog.rsrc.txt",
		"signature application/x-vnd.Test-Prog\n"
		"version 1.2.3\n"
		"type text/x-test\n"
		"resource RAWT 10 payload.bin \"payload\"\n"
		"resource RAWT 11 missing.bin\n");
	WriteFile("payload.bin", "payload bytes");
	std::string output;
	EXPECT_EQ(1, Res({ "apply", program, definitions }, &output));
	EXPECT_NE(output.find("missing.bin"), std::string::npos) << output;
	EXPECT_EQ("program bytes", ReadFile(program));

	WriteFile("missing.bin", "now here");
	ASSERT_EQ(0, Res({ "apply", program, definitions }, &output)) << output;
	std::string listing = List(program);
	EXPECT_NE(listing.find(" payload\n"), std::string::npos) << listing;
	EXPECT_NE(listing.find("RAWT          11            8 \n"), std::string::npos) << listing;
	ASSERT_EQ(0, Res({ "signature", program }, &output));
	EXPECT_EQ("application/x-vnd.Test-Prog\n", output);
}

TEST(SafeChangesTest, ListingEscapesNames)
{
	std::string path = WriteFile("names.bin", "x");
	ASSERT_EQ(0, Res({ "add", path, "RAWT", "1", WriteFile("d", "d"), "bell\a esc\x1b[2J\nfake line" }));
	std::string listing = List(path);
	EXPECT_EQ("RAWT           1            1 bell\\x07 esc\\x1b[2J\\nfake line\n", listing);
}

// A writer that opened the file just before another one replaced it changes
// the file as it is now, keeping the other writer's resource.
TEST(SafeChangesTest, AFileReplacedAfterOpeningIsChangedWhereItIsNow)
{
	std::string path = MakeStore("replaced.bin");
	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(B_OK, file.InitCheck());
	ASSERT_EQ(0, Res({ "add", path, "RAWT", "7", WriteFile("seven", "7") }));
	{
		BResources resources(&file);
		ASSERT_EQ(B_OK, resources.InitCheck());
		ASSERT_EQ(B_OK, resources.AddResource('RAWT', 8, "8", 1, "eight"));
		ASSERT_EQ(B_OK, resources.Sync());
	}
	std::string listing = List(path);
	for (const char* line : { "RAWT           1            5 old name\n", "CSTR           2            6 \n",
			 "RAWT           7            1 \n", "RAWT           8            1 eight\n" })
		EXPECT_NE(listing.find(line), std::string::npos) << line << listing;
}
