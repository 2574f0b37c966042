// Messengers by application signature: the program itself, stand-ins
// registered in the program, and the desktop's stand-ins for the desktop
// shell and the web browser (recorded through VARNOOK_DESKTOP_LAUNCHER).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Application.h>
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <SignatureProxy.h>

#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace {

const char kShell[] = "application/x-vnd.Be-TRAK";
const char kBrowser[] = "application/x-vnd.Be-NPOS";

// A looper that counts the messages it is sent.
class CountingLooper : public BLooper {
public:
	CountingLooper() :
	    BLooper("counting")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Anything but 'ping' goes on to BLooper, so the looper keeps its default handling of
		// other messages.
		if (message->what == 'ping')
			pings++;
		else
			BLooper::MessageReceived(message);
	}
	// Atomic because the looper's own thread increments it while the test thread reads it.
	std::atomic<int> pings { 0 };
};

// Sends and waits until the target has handled the message (it answers
// nothing, so the reply is the B_NO_REPLY the kit sends then).
void
SendAndWait(const BMessenger& target, BMessage* message)
{
	// Asking for a reply makes SendMessage block until the target has dealt with the message. The
	// ASSERT returns from this helper only, so the calling test goes on after a failure.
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
		// The script's printf repeats its format for each argument, so each one ends in a NUL and
		// may itself contain spaces or newlines. Appending with >> keeps the requests of several
		// launches in one record. The temporary stream closes at the end of this statement, so the
		// script is complete before it can be run.
		std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\0' \"$@\" >> '" << fRecord << "'\n";
		chmod(launcher.c_str(), 0755);
		// The final 1 replaces a value that is already in the environment, so the requests go to
		// this test's record.
		setenv("VARNOOK_DESKTOP_LAUNCHER", launcher.c_str(), 1);
	}

	// Every argument the launcher was given, in order.
	std::vector<std::string>
	Requests() const
	{
		// Splits at the NULs: "open\0a b\0" gives "open" from 0 to 4, then "a b" from 5 to 8, and
		// the search from 9 finds nothing and ends the loop. An empty argument stays as an empty
		// string.
		std::string text = ReadFile(fRecord);
		std::vector<std::string> arguments;
		size_t start = 0;
		for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			arguments.push_back(text.substr(start, end - start));
		return arguments;
	}

	std::string fRecord;
};

} // namespace

TEST(MessengerSignature, FindsTheProgramItselfOrFails)
{
	status_t status = B_OK;
	struct Case {
		const char* signature;
		team_id team;
		status_t expected;
	} failures[] = {
		{ nullptr, -1, B_BAD_VALUE },
		{ "", -1, B_BAD_VALUE },
		{ "application/x-vnd.Nobody-Here", -1, B_ERROR },
		{ "application/x-vnd.Varnook-gaps", -1, B_ERROR },
		{ "application/x-vnd.Varnook-gaps", getpid() + 100000, B_BAD_TEAM_ID },
	};
	// These cases run before the BApplication below exists, so even the program's own signature is
	// not found. A team of -1 leaves the team open; any other team than this process gives
	// B_BAD_TEAM_ID.
	for (const Case& c : failures) {
		BMessenger messenger(c.signature, c.team, &status);
		EXPECT_EQ(status, c.expected) << (c.signature ? c.signature : "NULL");
		EXPECT_FALSE(messenger.IsValid());
	}

	// From here on the same signature resolves. The second spelling differs in case only, so the
	// lookup must ignore case.
	BApplication app("application/x-vnd.Varnook-gaps");
	for (const char* signature :
	    { "application/x-vnd.Varnook-gaps", "Application/X-Vnd.VARNOOK-Gaps" }) {
		BMessenger messenger(signature, -1, &status);
		EXPECT_EQ(status, B_OK) << signature;
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		EXPECT_EQ(looper, &app) << signature;
	}
	BMessenger own("application/x-vnd.Varnook-gaps", getpid(), &status);
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(own, be_app_messenger);
}

TEST(MessengerSignature, ReachesARegisteredStandInWhileItLives)
{
	const char* signature = "application/x-vnd.Varnook-standin";
	// On the heap because Quit() deletes a looper. It must be running before the first
	// SendAndWait, which would otherwise wait for a reply that no thread sends.
	CountingLooper* looper = new CountingLooper();
	looper->Run();
	ASSERT_EQ(vn_register_signature_proxy(signature, looper), B_OK);

	status_t status = B_ERROR;
	BMessenger messenger("APPLICATION/x-vnd.varnook-STANDIN", -1, &status);
	ASSERT_EQ(status, B_OK);
	BMessage ping('ping');
	SendAndWait(messenger, &ping);
	// No extra wait is needed: the reply comes only after MessageReceived has returned, so the
	// increment is already visible.
	EXPECT_EQ(looper->pings, 1);

	// A registered stand-in takes precedence over the desktop's own.
	ASSERT_EQ(vn_register_signature_proxy(kBrowser, looper), B_OK);
	SendAndWait(BMessenger(kBrowser), &ping);
	EXPECT_EQ(looper->pings, 2);
	// Registering a null handler removes the entry, and the signature then leads to something
	// other than this looper.
	ASSERT_EQ(vn_register_signature_proxy(kBrowser, nullptr), B_OK);
	EXPECT_NE(BMessenger(kBrowser), messenger);

	// Once its looper is gone, nothing answers to the signature.
	looper->Lock();
	// Quit() needs the lock held and deletes the looper, so the pointer must not be used after
	// this. The first signature was never unregistered; the lookup has to notice by itself that
	// its looper is gone.
	looper->Quit();
	BMessenger after(signature, -1, &status);
	EXPECT_EQ(status, B_ERROR);
	EXPECT_FALSE(after.IsValid());

	EXPECT_EQ(vn_register_signature_proxy("", nullptr), B_BAD_VALUE);
	BHandler loose("loose");
	EXPECT_EQ(vn_register_signature_proxy(signature, &loose), B_BAD_VALUE);
}

TEST_F(DesktopProxyTest, TheDesktopShellOpensAndShowsEntries)
{
	// Spaces, a dash, a dollar sign and a semicolon would be split or expanded if a path went
	// through a shell unquoted. The exact comparison at the end shows that each path arrives
	// whole, as one argument.
	std::string report = WriteFile("My Files/report 1.txt", "x");
	std::string odd = WriteFile("My Files/-odd $name;", "y");
	entry_ref refs[2];
	ASSERT_EQ(get_ref_for_path(report.c_str(), &refs[0]), B_OK);
	ASSERT_EQ(get_ref_for_path(odd.c_str(), &refs[1]), B_OK);

	status_t status = B_ERROR;
	BMessenger shell(kShell, -1, &status);
	ASSERT_EQ(status, B_OK);
	// Made once, on first use.
	EXPECT_EQ(BMessenger(kShell), shell);

	BMessage open(B_REFS_RECEIVED);
	open.AddRef("refs", &refs[0]);
	open.AddRef("refs", &refs[1]);
	SendAndWait(shell, &open);
	BMessage info('Tinf');
	info.AddRef("refs", &refs[1]);
	SendAndWait(shell, &info);
	// Other messages are not requests to the desktop.
	BMessage other('what');
	other.AddRef("refs", &refs[0]);
	SendAndWait(shell, &other);

	// Two refs in one message give two separate "open" requests in the order they were added, the
	// 'Tinf' message gives "info", and the last message leaves no trace.
	EXPECT_EQ(Requests(), (std::vector<std::string> { "open", report, "open", odd, "info", odd }));
}

TEST_F(DesktopProxyTest, TheBrowserOpensOnlyWebMailAndLocalAddresses)
{
	std::string page = WriteFile("help/index page.html", "<html></html>");
	// The space is written as %20, and the launcher is expected to get the address in this encoded
	// form, not as a path.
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
	argv.AddString("argv", "NetPositive");
	std::vector<std::string> expected;
	// All addresses travel in one message, and only the accepted ones add to the expected record:
	// four of them, so eight strings.
	for (const Case& c : cases) {
		argv.AddString("argv", c.address.c_str());
		if (c.opened) {
			expected.push_back("open");
			expected.push_back(c.address);
		}
	}
	// The program name added first counts too: 12 addresses make an argc of 13. It must not show
	// up as a request.
	argv.AddInt32("argc", int32(std::size(cases)) + 1);
	status_t status = B_ERROR;
	BMessenger browser(kBrowser, -1, &status);
	ASSERT_EQ(status, B_OK);
	SendAndWait(browser, &argv);
	EXPECT_EQ(Requests(), expected);
}
