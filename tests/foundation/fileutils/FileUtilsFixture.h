#pragma once

// A platform bin folder of the test's own: cp, mv, rm, ln and tar of the
// machine and the project's mimeset (a stand-in that succeeds when the
// project has none built), so that a test can also swap one tool for a
// script that fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FileUtilsTest : public testing::Test {
protected:
	void SetUp() override;

	/// The test's bin folder (VARNOOK_BIN_DIR points at it).
	const std::string& Bin() const { return fBin; }
	/// Replaces a tool of the bin folder by a shell script with this body.
	void ReplaceTool(const std::string& tool, const std::string& body);
	void RemoveTool(const std::string& tool);

	/// Absolute path below the test folder.
	static std::string Path(const std::string& relative);
	static bool Exists(const std::string& path);
	static bool IsFolder(const std::string& path);
	static std::string Trash();
	static std::string TrashInfo();
	/// Names in a folder, sorted.
	static std::vector<std::string> List(const std::string& folder);

private:
	std::string fBin;
};

/// Leaf names that a shell or a tool's option parser would misread.
extern const std::vector<std::string> kHostileNames;
