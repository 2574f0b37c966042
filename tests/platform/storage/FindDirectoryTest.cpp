/*
 * Asks find_directory for the standard folders and checks the paths it gives. Many of them lie
 * under the home folder, and environment variables can move some of them. A small helper wraps the
 * call and turns a failure into a text that cannot be an absolute path. The tests also cover
 * creating a folder on request and the variant that writes into a caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <FindDirectory.h>
#include <Path.h>

#include "TestEnvironment.h"

using VarnookTest::HomeDir;
using VarnookTest::TestDir;

namespace {

// Creation is off by default, so a lookup does not ask for anything to be made on disk. "(error)"
// does not begin with a slash and therefore also fails the tests that look only at the first
// character.
std::string
find(directory_which which, bool create = false)
{
	BPath path;
	if (find_directory(which, &path, create) != B_OK)
		return "(error)";
	return path.Path();
}

} // namespace

TEST(FindDirectoryTest, UserFoldersFollowHome)
{
	const std::string home = HomeDir();
	struct Case {
		directory_which which;
		std::string expected;
	};
	const Case cases[] = {
		{ B_DESKTOP_DIRECTORY, home + "/Desktop" },
		{ B_TRASH_DIRECTORY, home + "/.local/share/Trash/files" },
		{ B_USER_DIRECTORY, home },
		{ B_USER_SETTINGS_DIRECTORY, home + "/.config" },
		{ B_USER_CONFIG_DIRECTORY, home + "/.config" },
		{ B_USER_SOUNDS_DIRECTORY, home + "/.local/share/sounds" },
		{ B_COMMON_SOUNDS_DIRECTORY, home + "/.local/share/sounds" },
		{ B_COMMON_BIN_DIRECTORY, home + "/.local/bin" },
		{ B_COMMON_TEMP_DIRECTORY, TestDir() + "/tmp" },
		{ B_APPS_DIRECTORY, home + "/Applications" },
		{ B_BEOS_ETC_DIRECTORY, "/etc" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(find(c.which), c.expected) << int(c.which);
}

TEST(FindDirectoryTest, EveryConstantResolvesToAnAbsolutePath)
{
	const int ranges[][2]
			= { { 0, 1 }, { 1000, 1014 }, { 2000, 2018 }, { 3000, 3011 }, { 4000, 4002 } };
	for (const auto& range : ranges) {
		// Both ends of a range are included, so { 0, 1 } covers two constants.
		for (int value = range[0]; value <= range[1]; value++) {
			std::string path = find(directory_which(value));
			EXPECT_EQ(path[0], '/') << value << ": " << path;
		}
	}
	BPath path;
	EXPECT_EQ(find_directory(directory_which(5000), &path), B_BAD_VALUE);
	// A failed lookup leaves the path object unset.
	EXPECT_EQ(path.InitCheck(), B_NO_INIT);
}

TEST(FindDirectoryTest, VariablesAreReadOnEveryCall)
{
	// The variable changes twice within one process, so an answer remembered from an earlier call
	// would be noticed.
	setenv("XDG_CONFIG_HOME", (TestDir() + "/cfg").c_str(), 1);
	EXPECT_EQ(find(B_USER_SETTINGS_DIRECTORY), TestDir() + "/cfg");
	// A relative XDG value is ignored, as the standard says.
	setenv("XDG_CONFIG_HOME", "relative", 1);
	EXPECT_EQ(find(B_USER_SETTINGS_DIRECTORY), HomeDir() + "/.config");
	// The variables are removed again because they belong to the whole process and would affect
	// later lookups.
	unsetenv("XDG_CONFIG_HOME");

	setenv("VARNOOK_BIN_DIR", "/opt/tools", 1);
	EXPECT_EQ(find(B_BEOS_BIN_DIRECTORY), "/opt/tools");
	unsetenv("VARNOOK_BIN_DIR");
	EXPECT_EQ(find(B_BEOS_BIN_DIRECTORY)[0], '/');
}

TEST(FindDirectoryTest, CreateMakesTheFolder)
{
	std::string settings = find(B_USER_SETTINGS_DIRECTORY);
	struct stat st;
	// The folder must be missing at first; otherwise its existence after the next call would prove
	// nothing.
	ASSERT_NE(stat(settings.c_str(), &st), 0);
	EXPECT_EQ(find(B_USER_SETTINGS_DIRECTORY, true), settings);
	ASSERT_EQ(stat(settings.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));

	// "/.config" alone has 8 characters, so the path and its terminator cannot fit in 8 bytes
	// whatever the home folder is.
	char buffer[8];
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, buffer, sizeof(buffer)),
			B_BUFFER_OVERFLOW);
	char large[1024];
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, large, sizeof(large)), B_OK);
	EXPECT_EQ(std::string(large), settings);
}
