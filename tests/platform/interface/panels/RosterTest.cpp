// The roster: what it knows about the running program, and how it starts
// programs and hands requests to the desktop (recorded by a stand-in
// launcher instead of the real desktop).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <thread>

#include <AppDefs.h>
#include <Application.h>
#include <Entry.h>
#include <Errors.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <Roster.h>

#include "TestEnvironment.h"

namespace {

// The fixture registers the application under this signature and the tests look it up again
// through the same constant.
const char* kSignature = "application/x-vnd.Varnook-roster-test";

class RosterTest : public testing::Test {
protected:
	// The roster is asked about this very process, so an application with kSignature must exist
	// before a test body runs.
	void
	SetUp() override
	{
		fApp = new BApplication(kSignature);
		fLog = VarnookTest::TestDir() + "/launcher.log";
		// The launcher records its arguments, one request per line.
		fLauncher = VarnookTest::WriteFile(
		    "launcher.sh", "#!/bin/sh\nprintf '%s|%s\\n' \"$1\" \"$2\" >> \"" + fLog + "\"\n");
		// The script is started as a program, so it needs the execute bit.
		chmod(fLauncher.c_str(), 0755);
		setenv("VARNOOK_DESKTOP_LAUNCHER", fLauncher.c_str(), 1);
	}
	void
	TearDown() override
	{
		// The variable belongs to the whole process and would otherwise still point later tests at
		// this test's script.
		unsetenv("VARNOOK_DESKTOP_LAUNCHER");
		delete fApp;
	}

	// Polls up to 500 times, 10 ms apart, so about five seconds, for a file written by another
	// process. A trailing line break counts as the sign that the writer is done. On timeout it
	// returns whatever is there, possibly nothing, so the caller's comparison fails and shows it.
	std::string
	WaitForFile(const std::string& path)
	{
		for (int i = 0; i < 500; i++) {
			std::string contents = VarnookTest::ReadFile(path);
			if (!contents.empty() && contents.back() == '\n')
				return contents;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return VarnookTest::ReadFile(path);
	}

	BApplication* fApp = nullptr;
	std::string fLog;
	std::string fLauncher;
};

} // namespace

TEST_F(RosterTest, AppInfoDescribesTheRunningProgram)
{
	char executable[PATH_MAX];
	// readlink adds no terminating zero, so one byte is held back for it and written at the
	// returned length.
	ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
	ASSERT_GT(length, 0);
	executable[length] = '\0';

	app_info info;
	ASSERT_EQ(be_roster->GetAppInfo(kSignature, &info), B_OK);
	EXPECT_EQ(info.team, getpid());
	EXPECT_EQ(info.thread, fApp->vn_AppThread());
	EXPECT_STREQ(info.signature, kSignature);
	EXPECT_STREQ(BPath(&info.ref).Path(), executable);

	// Lookups by team and by ref have to lead to the same program as the lookup by signature.
	app_info byTeam;
	ASSERT_EQ(be_roster->GetRunningAppInfo(getpid(), &byTeam), B_OK);
	EXPECT_EQ(byTeam.ref, info.ref);
	app_info byRef;
	ASSERT_EQ(be_roster->GetAppInfo(&info.ref, &byRef), B_OK);
	EXPECT_STREQ(byRef.signature, kSignature);
	app_info active;
	ASSERT_EQ(be_roster->GetActiveAppInfo(&active), B_OK);
	EXPECT_EQ(active.team, getpid());

	EXPECT_TRUE(be_roster->IsRunning(kSignature));
	EXPECT_FALSE(be_roster->IsRunning("application/x-vnd.Nobody-Here"));
	EXPECT_NE(be_roster->GetAppInfo("application/x-vnd.Nobody-Here", &info), B_OK);
	EXPECT_EQ(be_roster->GetRunningAppInfo(getpid() + 100000, &info), B_BAD_TEAM_ID);

	entry_ref app;
	ASSERT_EQ(be_roster->FindApp(kSignature, &app), B_OK);
	EXPECT_STREQ(BPath(&app).Path(), executable);
	EXPECT_EQ(
	    be_roster->FindApp("application/x-vnd.Nobody-Here", &app), B_LAUNCH_FAILED_APP_NOT_FOUND);
}

TEST_F(RosterTest, DesktopShellAndBrowserGoThroughTheDesktopLauncher)
{
	// The blank in the name shows that a path reaches the launcher as one argument.
	std::string document = VarnookTest::WriteFile("my doc.txt", "words\n");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(document.c_str(), &ref), B_OK);
	BMessage refs(B_REFS_RECEIVED);
	refs.AddRef("refs", &ref);
	EXPECT_EQ(be_roster->Launch(BRoster::kDesktopShellSignature, &refs), B_OK);

	BMessage argv(B_ARGV_RECEIVED);
	// The first string stands for the program name, as in a C argv. Only the address after it
	// appears in the log.
	argv.AddString("argv", "NetPositive");
	argv.AddString("argv", "https://example.org/a b");
	argv.AddInt32("argc", 2);
	EXPECT_EQ(be_roster->Launch(BRoster::kBrowserSignature, &argv), B_OK);

	// An address of another kind (it may come from a document) is refused
	// and never reaches the desktop.
	BMessage script(B_ARGV_RECEIVED);
	// Same shape as the accepted request above, so only the kind of address can cause the refusal.
	script.AddString("argv", "NetPositive");
	script.AddString("argv", "javascript:alert(1)");
	script.AddInt32("argc", 2);
	EXPECT_EQ(be_roster->Launch(BRoster::kBrowserSignature, &script), B_NOT_ALLOWED);

	// A mail application that is not installed: the desktop writes the mail.
	BMessage mail(B_ARGV_RECEIVED);
	mail.AddString("argv", "EMail");
	mail.AddString("argv", "mailto:someone@example.org");
	// Option and value arrive as one string. The expected log line has the quotes gone, the blank
	// as %20 and the subject appended to the address as a query.
	mail.AddString("argv", "-subject \"Hello there\"");
	mail.AddInt32("argc", 3);
	EXPECT_EQ(be_roster->Launch("application/x-vnd.Be-MAIL", &mail), B_OK);

	// A document is opened by the desktop shell.
	EXPECT_EQ(be_roster->Launch(&ref), B_OK);

	// Read at once, without WaitForFile, so this relies on Launch returning only after the
	// launcher has written its line. Five requests give four lines, in order, because the refused
	// one leaves none.
	std::string log = VarnookTest::ReadFile(fLog);
	EXPECT_EQ(log,
	    "open|" + document + "\n" + "open|https://example.org/a b\n"
	        + "mail|mailto:someone@example.org?subject=Hello%20there\n" + "open|" + document
	        + "\n");

	// The cast picks the overload that takes a single message; a bare nullptr would fit other
	// pointer overloads too.
	EXPECT_EQ(be_roster->Launch("application/x-vnd.Nobody-Here", (BMessage*)nullptr),
	    B_LAUNCH_FAILED_APP_NOT_FOUND);
	entry_ref missing;
	// A ref can be made for a name that does not exist as long as its directory does, so the error
	// shows up only in Launch.
	ASSERT_EQ(get_ref_for_path((VarnookTest::TestDir() + "/gone").c_str(), &missing), B_OK);
	EXPECT_EQ(be_roster->Launch(&missing), B_ENTRY_NOT_FOUND);
}

TEST_F(RosterTest, ProgramsStartWithAnArgumentVector)
{
	std::string out = VarnookTest::TestDir() + "/args.txt";
	// The tool brackets each argument to make its boundaries visible. It writes to a .part file
	// and renames it when complete, so the awaited path never holds half a result; the echo
	// supplies the line break that WaitForFile looks for.
	std::string program = VarnookTest::WriteFile("bin/tool",
	    "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + out
	        + ".part\"\necho >> \"" + out + ".part\"\nmv \"" + out + ".part\" \"" + out + "\"\n");
	chmod(program.c_str(), 0755);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(program.c_str(), &ref), B_OK);

	// Spaces, quotes and shell characters stay inside their one argument.
	const char* args[] = { "two words", "$(touch pwned)", "a'b\"c" };
	// The array holds the arguments alone, without a program name: the script's "$@" begins with
	// "two words".
	ASSERT_EQ(be_roster->Launch(&ref, 3, args), B_OK);
	EXPECT_EQ(WaitForFile(out), "[two words][$(touch pwned)][a'b\"c]\n");
	EXPECT_NE(access((VarnookTest::TestDir() + "/pwned").c_str(), F_OK), 0);
}
