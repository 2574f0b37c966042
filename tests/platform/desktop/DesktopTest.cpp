// Requests to the desktop, recorded by a stand-in launcher
// (VARNOOK_DESKTOP_LAUNCHER), and the errors when nothing can handle them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include <Desktop.h>
#include <Entry.h>
#include <Launch.h>

#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace {

// Saves the environment, installs a recording launcher and restores the environment afterwards.
// Tests that need other conditions change the variables themselves and rely on TearDown to undo
// it.
class DesktopTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Tests change these; the next test in the same process gets them back.
		for (const char* name : kChanged) {
			// The value is copied into a string because later setenv calls may invalidate the
			// pointer. An unset variable is kept as nullopt, distinct from one set to an empty
			// string.
			const char* value = getenv(name);
			fSaved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
		}
		fRecord = TestDir() + "/requests";
		fLauncher = MakeScript("launcher", "printf '%s\\0' \"$@\" >> '" + fRecord + "'");
		setenv("VARNOOK_DESKTOP_LAUNCHER", fLauncher.c_str(), 1);
	}

	void TearDown() override
	{
		for (const auto& [name, value] : fSaved) {
			// An empty but set variable takes the first branch, since the test is on the optional
			// and not on its text.
			if (value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		}
	}

	// A variable that a test changes has to be listed here, or the change leaks into later tests.
	static constexpr const char* kChanged[] = { "PATH", "DBUS_SESSION_BUS_ADDRESS",
		"XDG_RUNTIME_DIR", "VARNOOK_DESKTOP_LAUNCHER" };

	// Writes an executable shell script below the test directory and returns its path. A directory
	// within the name, as in "helpers/xdg-open", must exist already.
	static std::string MakeScript(const std::string& name, const std::string& body)
	{
		std::string path = TestDir() + "/" + name;
		// The temporary stream closes at the end of this statement, so the script is complete and
		// no longer open for writing when it is run.
		std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
		chmod(path.c_str(), 0755);
		return path;
	}

	// Every argument the launcher was given, in order, over all its runs.
	std::vector<std::string> Requests() const
	{
		std::string text = ReadFile(fRecord);
		std::vector<std::string> arguments;
		size_t start = 0;
		// The search resumes just past each NUL: "open\0/a\0" gives "open" and "/a".
		for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			arguments.push_back(text.substr(start, end - start));
		return arguments;
	}

	std::string fRecord;
	std::string fLauncher;
	std::vector<std::pair<std::string, std::optional<std::string>>> fSaved;
};

} // namespace

TEST_F(DesktopTest, OpenHandsOverAbsolutePaths)
{
	// The names are relative, so the expected paths hold only while the current directory is
	// TestDir(). They cover option-like, multi-line, shell-special and non-ASCII names.
	const std::vector<std::string> names
		= {"plain", "-leading dash", "new\nline $x `y`", "semi;colon 'q' \"d\"", "\xc3\xa4\xc3\xb6"};
	std::vector<std::string> expected;
	for (const std::string& name : names) {
		WriteFile(name, "x");
		ASSERT_EQ(vn_desktop_open(name.c_str()), B_OK) << name;
		expected.push_back("open");
		expected.push_back(TestDir() + "/" + name);
	}
	EXPECT_EQ(Requests(), expected);
}

TEST_F(DesktopTest, OpenAddressesAndMail)
{
	ASSERT_EQ(vn_desktop_open("https://example.org/a?b=c"), B_OK);
	ASSERT_EQ(vn_desktop_open_url("mailto:someone@example.org"), B_OK);
	// Subject and body are percent-encoded: the ampersand becomes %26, so it cannot be taken for
	// the one that separates subject from body, and the newline becomes %0A.
	ASSERT_EQ(vn_desktop_mail("support@example.org", "Hello & bye?", "line 1\nline 2"), B_OK);
	// The question mark in the address becomes %3F, so "cc=" stays part of the address instead of
	// starting a header. NULL for subject and body leaves out the query.
	ASSERT_EQ(vn_desktop_mail("a@b.c?cc=x@y.z", NULL, NULL), B_OK);
	EXPECT_EQ(Requests(),
		(std::vector<std::string>{"open", "https://example.org/a?b=c", "open",
			"mailto:someone@example.org", "mail",
			"mailto:support@example.org?subject=Hello%20%26%20bye%3F&body=line%201%0Aline%202",
			"mail", "mailto:a@b.c%3Fcc=x@y.z"}));
	EXPECT_EQ(vn_desktop_open_url("not an address"), B_BAD_VALUE);
	// It has a colon, but a scheme must begin with a letter, and a leading dash could be read as
	// an option.
	EXPECT_EQ(vn_desktop_open_url("-x:y"), B_BAD_VALUE);
}

TEST_F(DesktopTest, ShowInfoNamesTheEntry)
{
	std::string path = WriteFile("folder/my file", "x");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	ASSERT_EQ(vn_desktop_show_info(ref), B_OK);
	EXPECT_EQ(Requests(), (std::vector<std::string>{"info", path}));
}

TEST_F(DesktopTest, FailuresAreReported)
{
	EXPECT_EQ(vn_desktop_open((TestDir() + "/missing").c_str()), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(vn_desktop_show_info_path((TestDir() + "/missing").c_str()), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(vn_desktop_open(NULL), B_BAD_VALUE);
	EXPECT_EQ(vn_desktop_open(""), B_BAD_VALUE);
	// None of the four calls above may reach the launcher; bad paths are refused first.
	EXPECT_TRUE(Requests().empty());

	WriteFile("file", "x");
	// The file exists now, so the errors below come from the launcher alone: one that exits with 3
	// differs from one that cannot be found.
	setenv("VARNOOK_DESKTOP_LAUNCHER", MakeScript("refuse", "exit 3").c_str(), 1);
	EXPECT_EQ(vn_desktop_open("file"), B_LAUNCH_FAILED);
	setenv("VARNOOK_DESKTOP_LAUNCHER", (TestDir() + "/no launcher").c_str(), 1);
	EXPECT_EQ(vn_desktop_open("file"), B_LAUNCH_FAILED_APP_NOT_FOUND);
}

// Without the launcher setting, a desktop without xdg-open, D-Bus tools or a
// session bus cannot handle anything.
TEST_F(DesktopTest, NothingToHandleTheRequest)
{
	unsetenv("VARNOOK_DESKTOP_LAUNCHER");
	std::string empty = TestDir() + "/empty bin";
	mkdir(empty.c_str(), 0755);
	// An empty directory as the whole PATH hides helpers installed on the machine running the
	// test.
	setenv("PATH", empty.c_str(), 1);
	unsetenv("DBUS_SESSION_BUS_ADDRESS");
	// A session bus can also be found through its socket in the runtime directory, so clearing the
	// address alone is not enough.
	unsetenv("XDG_RUNTIME_DIR");
	WriteFile("file", "x");
	EXPECT_EQ(vn_desktop_open("file"), B_LAUNCH_FAILED_APP_NOT_FOUND);
	EXPECT_EQ(vn_desktop_open_url("https://example.org"), B_LAUNCH_FAILED_APP_NOT_FOUND);
	EXPECT_EQ(vn_desktop_mail("a@b.c"), B_LAUNCH_FAILED_APP_NOT_FOUND);
	EXPECT_EQ(vn_desktop_show_info_path("file"), B_LAUNCH_FAILED_APP_NOT_FOUND);
}

// The real helpers get the request as one argument; a stand-in xdg-open and
// dbus-send on PATH record it (they are started detached, so wait for them).
TEST_F(DesktopTest, FreedesktopHelpersGetArgumentVectors)
{
	unsetenv("VARNOOK_DESKTOP_LAUNCHER");
	std::string bin = TestDir() + "/helpers";
	mkdir(bin.c_str(), 0755);
	// The record appears at once, complete, when the helper renames it.
	std::string body = "PATH=/usr/bin:/bin; printf '%s\\0' \"$0\" \"$@\" >> '" + fRecord + ".tmp' && mv '" + fRecord
		+ ".tmp' '" + fRecord + "'";
	// Both helpers share one body; the recorded $0 tells which of them ran. The body sets its own
	// PATH because the inherited one holds only the helpers, and mv would not be found there.
	MakeScript("helpers/xdg-open", body);
	MakeScript("helpers/dbus-send", body);
	setenv("PATH", bin.c_str(), 1);
	setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);

	auto waitForRecord = [&] {
		// Waits at most 500 times 10 ms, about five seconds. After a timeout the comparison in the
		// caller fails instead of the test hanging.
		for (int i = 0; i < 500 && access(fRecord.c_str(), F_OK) != 0; i++)
			usleep(10000);
		std::vector<std::string> request = Requests();
		// Without this the next wait would find the old record and return at once.
		unlink(fRecord.c_str());
		return request;
	};

	std::string path = WriteFile("a,b 'c'", "x");
	ASSERT_EQ(vn_desktop_open(path.c_str()), B_OK);
	EXPECT_EQ(waitForRecord(), (std::vector<std::string>{bin + "/xdg-open", path}));

	ASSERT_EQ(vn_desktop_show_info_path(path.c_str()), B_OK);
	// dbus-send splits array items at commas, so the comma in the name must arrive as %2C or one
	// file would become two items.
	std::string uri = "file://" + TestDir() + "/a%2Cb%20%27c%27";
	EXPECT_EQ(waitForRecord(),
		(std::vector<std::string>{bin + "/dbus-send", "--session", "--type=method_call",
			"--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
			"org.freedesktop.FileManager1.ShowItemProperties", "array:string:" + uri,
			"string:"}));
}

TEST(LaunchTest, RunProgramReportsExitStatus)
{
	const char* ok[] = {"true", NULL};
	const char* fails[] = {"false", NULL};
	const char* missing[] = {"/nonexistent/program", NULL};
	// Starts at a value that neither program returns, so a status that was never written shows.
	int status = -5;
	ASSERT_EQ(vn_run_program(ok, &status), B_OK);
	EXPECT_EQ(status, 0);
	// B_OK says that the program ran; its failure shows only in the status. A program that cannot
	// be executed is reported through the return value instead.
	ASSERT_EQ(vn_run_program(fails, &status), B_OK);
	EXPECT_EQ(status, 1);
	EXPECT_EQ(vn_run_program(missing, &status), B_LAUNCH_FAILED_EXECUTABLE);
	EXPECT_EQ(vn_start_program(missing), B_LAUNCH_FAILED_EXECUTABLE);
}
