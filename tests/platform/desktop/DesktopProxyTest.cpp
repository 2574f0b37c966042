// The desktop's stand-ins for the desktop shell and the web browser, reached
// by messengers by signature (recorded through VARNOOK_DESKTOP_LAUNCHER).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>

#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace {

const char kShell[] = "application/x-vnd.Be-TRAK";
const char kBrowser[] = "application/x-vnd.Be-NPOS";

// Sends and waits until the target has handled the message.
void
SendAndWait(const BMessenger& target, BMessage* message)
{
	// A failed ASSERT here leaves only this helper; the calling test goes on and fails later, when
	// it compares the record.
	BMessage reply;
	ASSERT_EQ(target.SendMessage(message, &reply), B_OK);
}

class DesktopProxyTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fRecord = TestDir() + "/requests";
		std::string launcher = TestDir() + "/launcher";
		// printf repeats its format for each argument, so "open" and "/a" are appended as
		// "open\0/a\0". NUL cannot occur in an argument, which keeps spaces and newlines
		// unambiguous. The record path is in single quotes and must not contain one itself.
		std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\0' \"$@\" >> '" << fRecord << "'\n";
		chmod(launcher.c_str(), 0755);
		setenv("VARNOOK_DESKTOP_LAUNCHER", launcher.c_str(), 1);
	}

	// Every argument the launcher was given, in order.
	std::vector<std::string>
	Requests() const
	{
		std::string text = ReadFile(fRecord);
		std::vector<std::string> arguments;
		size_t start = 0;
		// Each NUL ends an argument, so an empty argument is kept as an empty string, while text
		// after the last NUL would be dropped.
		for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			arguments.push_back(text.substr(start, end - start));
		return arguments;
	}

	std::string fRecord;
};

} // namespace

TEST_F(DesktopProxyTest, TheDesktopShellOpensAndShowsEntries)
{
	std::string report = WriteFile("My Files/report 1.txt", "x");
	// The spaces, dollar sign and semicolon would be split or expanded if the path were ever
	// pasted into a shell command.
	std::string odd = WriteFile("My Files/-odd $name;", "y");
	entry_ref refs[2];
	ASSERT_EQ(get_ref_for_path(report.c_str(), &refs[0]), B_OK);
	ASSERT_EQ(get_ref_for_path(odd.c_str(), &refs[1]), B_OK);

	status_t status = B_ERROR;
	BMessenger shell(kShell, -1, &status);
	ASSERT_EQ(status, B_OK);
	// Made once, on first use.
	EXPECT_EQ(BMessenger(kShell), shell);

	// One message with two refs must give two separate "open" requests, in the order of the refs.
	BMessage open(B_REFS_RECEIVED);
	open.AddRef("refs", &refs[0]);
	open.AddRef("refs", &refs[1]);
	SendAndWait(shell, &open);
	BMessage info('Tinf');
	info.AddRef("refs", &refs[1]);
	SendAndWait(shell, &info);
	// Other messages are not requests to the desktop.
	BMessage other('what');
	// It carries a valid ref, so only its what code keeps it out of the record.
	other.AddRef("refs", &refs[0]);
	SendAndWait(shell, &other);

	EXPECT_EQ(Requests(), (std::vector<std::string> { "open", report, "open", odd, "info", odd }));
}

TEST_F(DesktopProxyTest, TheBrowserOpensOnlyWebMailAndLocalAddresses)
{
	std::string page = WriteFile("help/index page.html", "<html></html>");
	// The space is written as %20 here while the file on disk has a real space, so the address
	// must be decoded to find the file. The record still expects the address as it was given.
	std::string pageUrl = "file://" + TestDir() + "/help/index%20page.html";
	struct Case {
		std::string address;
		bool opened;
	} cases[] = {
		{ "https://example.org/a b?c=d&e='f'", true },
		{ "HTTP://example.org/", true },
		{ "mailto:someone@example.org", true },
		{ pageUrl, true },
		{ "file://" + TestDir() + "/help/missing.html", false },
		{ "file://elsewhere.example.org/etc/passwd", false },
		{ "javascript:alert(1)", false },
		{ "ftp://example.org/file", false },
		{ "/etc/passwd", false },
		{ "--help", false },
		{ "https://", false },
		{ "", false },
	};
	BMessage argv(B_ARGV_RECEIVED);
	// The first argv item is the program name, not an address, and must not lead to a request.
	argv.AddString("argv", "NetPositive");
	std::vector<std::string> expected;
	for (const Case& c : cases) {
		argv.AddString("argv", c.address.c_str());
		if (c.opened) {
			expected.push_back("open");
			expected.push_back(c.address);
		}
	}
	// The count includes the program name: 12 cases and 1 make 13.
	argv.AddInt32("argc", int32(std::size(cases)) + 1);
	status_t status = B_ERROR;
	BMessenger browser(kBrowser, -1, &status);
	ASSERT_EQ(status, B_OK);
	SendAndWait(browser, &argv);
	// Four of the addresses are accepted, so the record holds eight strings; a refused one in
	// between does not stop those after it.
	EXPECT_EQ(Requests(), expected);
}
