// Installers that are damaged or made to write where they must not are
// refused, and nothing is written outside the installation folder.

#include "InstallerFixture.h"

using namespace RuntimeTest;
using VarnookTest::TestDir;

// A case packs a good file and a bad archive into one installer, then expects status 1, the
// message for its kind of damage, and a folder that lists as it did before the run.
TEST(HostileInstaller, IsRefusedWithoutWritingOutsideOrLeavingHalfAnInstall)
{
	std::string home = TestDir() + "/home";
	mkdir(home.c_str(), 0755);
	// Set before an installer runs, so that a --user install finds the test's home and not the
	// real one.
	setenv("HOME", home.c_str(), 1);
	std::string source = TestDir() + "/good.txt";
	Write(source, "good");
	std::string good = ZipEntry(source);
	// A zip keeps its directory at the end, so half of the archive has lost it.
	std::string truncated = good.substr(0, good.size() / 2);
	// One byte of the member's data changed: its check sum no longer holds.
	std::string damaged = RawZip({ { "good.txt", "good" } });
	// A zip member starts with a header of 30 bytes and its name; "good.txt" has 8 letters, so
	// without an extra field byte 38 is the first of the data. XOR with a value other than zero is
	// sure to change it.
	damaged[30 + 8] ^= 0x5a;

	// The third value of a member is a Unix mode: 0120777 marks a link, with its target as the
	// data, and 040755 a folder. "a write through a link" first makes good.txt/l point to /etc and
	// then names a file below it. message is the part of the output that must name the trouble.
	struct Case {
		const char* what;
		std::string archive;
		std::string message;
	} cases[] = {
		{ "a member climbing out", RawZip({ { "good.txt/../../escaped", "x" } }),
		    "unsafe member name 'good.txt/../../escaped'" },
		{ "an absolute member", RawZip({ { "/tmp/escaped-absolute", "x" } }),
		    "unsafe member name '/tmp/escaped-absolute'" },
		{ "a link out", RawZip({ { "good.txt", "../../..", 0120777 } }),
		    "the link 'good.txt' leads outside the installation" },
		{ "a write through a link", RawZip({ { "good.txt/", "", 040755 }, { "good.txt/l", "/etc", 0120777 }, { "good.txt/l/passwd", "x" } }),
		    "lies below a link" },
		{ "a truncated archive", truncated, "is not usable" },
		{ "a damaged member", damaged, "damaged" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string folder = TestDir() + "/case";
		// Clears what the previous case left, so that it cannot get into this listing. The first
		// file lies beside the folder, not in it, and has to be named as well.
		RunProgram({ "/bin/rm", "-rf", folder, folder + "-first.txt" });
		mkdir(folder.c_str(), 0755);
		std::string target = folder + "/target";
		// A first file that installs well: the failure must take it back out.
		std::string first = folder + "-first.txt";
		Write(first, "first");
		ProjectFile ok;
		ok.path = first;
		ProjectFile bad;
		bad.path = source;
		bad.archive = c.archive;
		BMessage configuration;
		configuration.AddString("app_name", "Hostile");
		BMessage groups;
		groups.AddString("group_name", "Typical");
		groups.AddString("group_description", "");
		configuration.AddMessage("groups", &groups);
		std::string installer = folder + "/Installer";
		MakeInstaller(installer, configuration, { ok, bad });
		// Taken once the installer is written and before it runs, while there is no target folder
		// yet, so that what a failed run leaves behind shows up as a difference.
		std::string before = Listing(folder);

		std::string output;
		EXPECT_EQ(RunProgram({ installer, "--unattended", "--user", "--target", target }, &output), 1);
		EXPECT_NE(output.find(c.message), std::string::npos) << output;
		EXPECT_NE(output.find("The installation failed; nothing was left installed."),
		    std::string::npos);
		// A file is installed under the last part of its source path, here "case-first.txt".
		EXPECT_FALSE(Exists(target + "/" + first.substr(first.rfind('/') + 1)));
		EXPECT_FALSE(Exists("/tmp/escaped-absolute"));
		EXPECT_FALSE(Exists(TestDir() + "/escaped"));
		EXPECT_EQ(Listing(folder), before) << "nothing changed around the installer";
	}
}

TEST(HostileInstaller, AMissingArchiveOrAnUnreadableConfigurationStops)
{
	std::string home = TestDir() + "/home";
	mkdir(home.c_str(), 0755);
	setenv("HOME", home.c_str(), 1);
	std::string source = TestDir() + "/file.txt";
	Write(source, "data");
	BMessage configuration;
	configuration.AddString("app_name", "Broken");
	BMessage groups;
	groups.AddString("group_name", "Typical");
	groups.AddString("group_description", "");
	configuration.AddMessage("groups", &groups);

	ProjectFile missing;
	missing.path = source;
	// The file stays in the list while its archive is left out, so the run has to stop when it
	// comes to unpack it.
	missing.omitArchive = true;
	std::string installer = TestDir() + "/Missing Installer";
	MakeInstaller(installer, configuration, { missing });
	std::string output;
	EXPECT_EQ(RunProgram({ installer, "--unattended", "--user", "--target", TestDir() + "/t1" }, &output), 1);
	EXPECT_NE(output.find("the installer holds no archive 2100"), std::string::npos) << output;
	EXPECT_FALSE(Exists(TestDir() + "/t1/file.txt"));

	installer = TestDir() + "/Garbled Installer";
	// The text takes the place of the configuration. The run must stop on that, with a message of
	// its own, before the missing archive matters.
	MakeInstaller(installer, configuration, { missing }, "this is not a message");
	EXPECT_EQ(RunProgram({ installer, "--unattended", "--user" }, &output), 1);
	EXPECT_NE(output.find("is damaged: its configuration cannot be read."), std::string::npos)
	    << output;

	// The runtime alone, with no installer around it.
	EXPECT_EQ(RunProgram({ BinDir() + "/Ostrel", "--unattended" }, &output), 1);
	EXPECT_NE(output.find("carries no configuration."), std::string::npos) << output;
}

TEST(Runtime, NeedsNoDisplayLibrariesToStart)
{
	std::string output;
	// ldd also lists libraries needed indirectly. One that is linked must be present for the
	// program to start at all, while one loaded at run time does not show here.
	ASSERT_EQ(RunProgram({ "/usr/bin/ldd", BinDir() + "/Ostrel" }, &output), 0) << output;
	EXPECT_EQ(output.find("Qt"), std::string::npos) << output;
	EXPECT_EQ(output.find("libX"), std::string::npos) << output;
	ASSERT_EQ(RunProgram({ "/usr/bin/ldd", BinDir() + "/Delvane" }, &output), 0) << output;
	EXPECT_EQ(output.find("Qt"), std::string::npos) << output;
}
