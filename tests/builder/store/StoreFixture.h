#pragma once

// Shared by the store tests: PATH with the real zip and unzip behind a
// folder that does not exist, paths below the test folder, the stand-in
// payload programs and a PATH folder of fake tools.

#include <gtest/gtest.h>

#include <string>
#include <vector>

class StoreTest : public testing::Test {
protected:
	static constexpr const char* kToolPath = "/nonexistent-first:/usr/bin:/bin";

	void SetUp() override;

	static std::string Path(const std::string& relative);
	/// A copy of a program of the build folder at relative (made executable).
	static std::string CopyProgram(const std::string& program, const std::string& relative);
	/// Puts a script named tool (with this body) into PATH before the real tools.
	static void FakeTool(const std::string& tool, const std::string& body);
	/// `varnook-res list` of a file.
	static std::string ListResources(const std::string& file);
	/// The names in a folder, sorted.
	static std::vector<std::string> List(const std::string& folder);
};
