/*
 * Builds a private folder of command line tools for each test and points VARNOOK_BIN_DIR at it.
 * SetUp links to the real tools, and a test can later swap a link for a script or remove it
 * without touching the system. The static helpers build paths below the test and home folders and
 * inspect them without following a final symbolic link.
 */
#include "FileUtilsFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

const std::vector<std::string> kHostileNames = {
	"plain",
	"with space",
	"single'quote",
	"double\"quote",
	"$HOME and $(echo x)",
	"back`tick`",
	"semi;colon & amp | pipe",
	"new\nline",
	"-leading-dash",
	"--force",
	"*glob?[a]",
	"non-ASCII \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac",
};

void
FileUtilsTest::SetUp()
{
	fBin = VarnookTest::TestDir() + "/bin";
	fs::create_directories(fBin);
	for (const char* tool : {"cp", "mv", "rm", "ln", "tar"}) {
		// The first folder with an executable copy wins; a tool found in neither gets no link.
		for (const char* folder : {"/bin/", "/usr/bin/"}) {
			std::string system = std::string(folder) + tool;
			if (access(system.c_str(), X_OK) == 0) {
				fs::create_symlink(system, fBin + "/" + tool);
				break;
			}
		}
	}
	std::string mimeset = VarnookTest::BinDir() + "/mimeset";
	if (access(mimeset.c_str(), X_OK) == 0)
		fs::create_symlink(mimeset, fBin + "/mimeset");
	else
		ReplaceTool("mimeset", "exit 0");
	setenv("VARNOOK_BIN_DIR", fBin.c_str(), 1);
}

void
FileUtilsTest::ReplaceTool(const std::string& tool, const std::string& body)
{
	std::string path = fBin + "/" + tool;
	std::error_code ec;
	// The entry may be a link to the real tool, and writing through it would aim at that program,
	// so it has to go first.
	fs::remove(path, ec);
	std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
	chmod(path.c_str(), 0755);
}

void
FileUtilsTest::RemoveTool(const std::string& tool)
{
	std::error_code ec;
	fs::remove(fBin + "/" + tool, ec);
}

std::string
FileUtilsTest::Path(const std::string& relative)
{
	return VarnookTest::TestDir() + "/" + relative;
}

bool
FileUtilsTest::Exists(const std::string& path)
{
	// lstat looks at the link itself, so a broken link still counts as existing.
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

bool
FileUtilsTest::IsFolder(const std::string& path)
{
	// A link to a folder is not a folder here.
	struct stat st;
	return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string
FileUtilsTest::Trash()
{
	return VarnookTest::HomeDir() + "/.local/share/Trash/files";
}

std::string
FileUtilsTest::TrashInfo()
{
	return VarnookTest::HomeDir() + "/.local/share/Trash/info";
}

std::vector<std::string>
FileUtilsTest::List(const std::string& folder)
{
	std::vector<std::string> names;
	std::error_code ec;
	// With the error code a missing folder gives an empty list instead of an exception. The
	// iteration order is unspecified, hence the sort.
	for (const auto& entry : fs::directory_iterator(folder, ec))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}
