/*
 * Gives the store tests their programs, search path and folder listings, all placed below the
 * current test's folder. SetUp puts PATH back before each test, so a folder added by FakeTool
 * lasts for one test only.
 */
#include "StoreFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

void
StoreTest::SetUp()
{
	setenv("PATH", kToolPath, 1);
}

std::string
StoreTest::Path(const std::string& relative)
{
	return TestDir() + "/" + relative;
}

std::string
StoreTest::CopyProgram(const std::string& program, const std::string& relative)
{
	std::string target = Path(relative);
	fs::create_directories(fs::path(target).parent_path());
	// Overwriting lets a test copy to the same place twice.
	fs::copy_file(BinDir() + "/" + program, target, fs::copy_options::overwrite_existing);
	chmod(target.c_str(), 0755);
	return target;
}

void
StoreTest::FakeTool(const std::string& tool, const std::string& body)
{
	std::string script = WriteFile("fake/" + tool, "#!/bin/sh\n" + body + "\n");
	chmod(script.c_str(), 0755);
	std::string path = "/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin";
	setenv("PATH", path.c_str(), 1);
}

std::string
StoreTest::ListResources(const std::string& file)
{
	std::string output;
	// The exit status is dropped, so an error message of the tool ends up in the returned text.
	RunProgram({ BinDir() + "/varnook-res", "list", file }, &output);
	return output;
}

std::vector<std::string>
StoreTest::List(const std::string& folder)
{
	std::vector<std::string> names;
	// With an error code, a missing folder gives an empty list instead of an exception.
	std::error_code error;
	for (const auto& entry : fs::directory_iterator(folder, error))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}
