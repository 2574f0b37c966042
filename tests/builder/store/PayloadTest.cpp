/*
 * Drives payload insertion into a builder program, reading back what an installer carries, and the
 * version, signature and type data of programs. The tests work on copies of built programs below
 * the test folder, call the library directly or start a copy as a child process, then compare
 * reports, resources and whole files. Where a program has to change its own file, store_child is
 * that program, and its printed output and exit status carry the result back. Resource ids link
 * the steps: 2000 holds the runtime, 2001 the uninstaller and 2003 the uninstaller's size.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <AppFileInfo.h>
#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <StorageDefs.h>

#include "../../foundation/zip/ZipMembers.h"
#include "InsertApplications.h"
#include "LibAppInfo.h"
#include "LibAppResource.h"
#include "LibPathUtils.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// Serves as both the group id and the user id when the child gives up root.
const uid_t kNobody = 65534;

// A path that gives no ref is recorded as a failure but does not stop the test, because ASSERT
// cannot be used in a function that returns a value.
entry_ref
Ref(const std::string& path)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
	return ref;
}

// Runs argv as the user nobody when we are root (so that permissions hold),
// as ourselves otherwise; returns the exit status and the output.
int
RunUnprivileged(const std::vector<std::string>& argv, const std::string& tmp, std::string* output)
{
	// RunProgram replaces the content of output, while the root branch below appends to it, so
	// pass an empty string.
	if (geteuid() != 0)
		return RunProgram(argv, output);
	int channel[2];
	if (pipe(channel) != 0)
		return -1;
	pid_t pid = fork();
	if (pid == 0) {
		dup2(channel[1], STDOUT_FILENO);
		dup2(channel[1], STDERR_FILENO);
		close(channel[0]);
		// The test's own HOME and TMPDIR were made by root, so nobody could not write there; tmp
		// has to be a folder open to that user.
		setenv("TMPDIR", tmp.c_str(), 1);
		setenv("HOME", tmp.c_str(), 1);
		// Groups go first and the user id last, since after setuid the process has lost the right
		// to change its groups. Status 126 keeps a failed switch apart from 127, a failed exec.
		if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
			_exit(126);
		std::vector<char*> args;
		for (const std::string& argument : argv)
			args.push_back(const_cast<char*>(argument.c_str()));
		args.push_back(nullptr);
		// execv does not search PATH, so argv[0] must be a path. The pointers in args refer to the
		// strings of argv, which live until the new program takes over.
		execv(args[0], args.data());
		_exit(127);
	}
	// The parent has to give up its write end, or read would never report the end of the output.
	close(channel[1]);
	char buffer[4096];
	ssize_t count;
	while ((count = read(channel[0], buffer, sizeof(buffer))) > 0)
		output->append(buffer, size_t(count));
	close(channel[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Puts the size together from its lowest byte up, whatever the byte order of the machine: 92 10 00
// 00 (hex) gives 0x92 + 0x1000 = 4242. A resource that is missing or not four bytes long gives 0.
uint32
StoredSize(LibAppResource& builder)
{
	size_t length = 0;
	const uint8* bytes = (const uint8*)builder.LoadResource('ULNG', 2003, &length);
	if (bytes == nullptr || length != 4)
		return 0;
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
	    | uint32(bytes[3]) << 24;
}

// A copy of Delvane plays the builder here, and a second copy is dropped as the uninstaller. Each
// Add replaces the report of the one before.
TEST_F(StoreTest, BothPayloadsAreInsertedIntoTheBuilder)
{
	std::string builderPath = CopyProgram("Delvane", "app/Builder");
	std::string runtime = CopyProgram("Ostrel", "drop/Ostrel");
	std::string uninstaller = CopyProgram("Delvane", "drop/Delvane");

	LibString report;
	ASSERT_TRUE(InsertApplications::Add(Ref(runtime), report, builderPath.c_str()));
	EXPECT_STREQ(report, "Installer added. NO HELP ADDED");
	ASSERT_TRUE(InsertApplications::Add(Ref(uninstaller), report, builderPath.c_str()));
	EXPECT_STREQ(report, "Deinstaller added");

	LibAppResource builder(builderPath.c_str(), B_READ_ONLY);
	const char* name = nullptr;
	size_t length = 0;
	ASSERT_TRUE(builder.GetResourceInfo('RAWT', 2000, &name, &length));
	EXPECT_STREQ(name, "Ostrel");
	ASSERT_TRUE(builder.GetResourceInfo('RAWT', 2001, &name, &length));
	EXPECT_STREQ(name, "Delvane");
	ASSERT_TRUE(builder.GetResourceInfo('ULNG', 2003, &name, &length));
	EXPECT_STREQ(name, "VNK:deinstaller_size");
	EXPECT_EQ(StoredSize(builder), uint32(LibEntrySize(uninstaller.c_str(), true)));
	// The comparison above would also hold if both sides were 0, so the size must be shown to be a
	// real one.
	EXPECT_GT(StoredSize(builder), 0u);

	// The builder still runs, and the runtime comes back out as a program.
	std::string output;
	EXPECT_EQ(RunProgram({ builderPath, "--help" }, &output), 0) << output;
	ASSERT_TRUE(builder.ExtractEntry(2000, Path("Product Installer").c_str(), true));
	// The extracted program must match the dropped one byte for byte.
	EXPECT_EQ(ReadFile(Path("Product Installer")), ReadFile(runtime));
	ASSERT_EQ(RunProgram({ Path("Product Installer"), "--help" }, &output), 0) << output;
	EXPECT_NE(output.find("Installs the product this installer carries."), std::string::npos)
	    << output;

	// A runtime that carries help says nothing about it.
	{
		// The block ends the resource object's life before Add reads the same program.
		LibAppResource dropped(runtime.c_str(), B_READ_WRITE);
		ASSERT_EQ(dropped.AddResource('RAWT', 7, "help", 4, "qd:help"), B_OK);
	}
	ASSERT_TRUE(InsertApplications::Add(Ref(runtime), report, builderPath.c_str()));
	// The first part keeps its trailing blank even when no remark on help follows it.
	EXPECT_STREQ(report, "Installer added. ");
}

// Builds an installer by hand from a flattened configuration and two entries, then checks the text
// that the runtime prints about itself.
TEST_F(StoreTest, RuntimeShowsWhatAnInstallerCarries)
{
	std::string installer = CopyProgram("Ostrel", "Product Installer");
	WriteFile("src/Delvane", "uninstaller");
	WriteFile("src/Product", "application");
	{
		LibAppResource output(installer.c_str(), B_READ_WRITE);
		BMessage configuration('conf');
		configuration.AddString("app_name", "Product");
		// The stored uninstaller has only 11 bytes, so a 4242 in the output comes from this field
		// and not from measuring the entry.
		configuration.AddInt32("VNK:deinstaller_size", 4242);
		std::string flat;
		ASSERT_EQ(configuration.Flatten(&flat), B_OK);
		ASSERT_EQ(
		    output.AddResource('CSTR', 2002, flat.data(), flat.size(), "VNK:configuration"), B_OK);
		ASSERT_TRUE(output.AddEntry(Path("src/Delvane").c_str(), 2001, "Delvane", 9));
		ASSERT_TRUE(output.AddEntry(Path("src/Product").c_str(), 2100, "Product", 6));
	}
	std::string output;
	ASSERT_EQ(RunProgram({ installer, "--contents" }, &output), 0) << output;
	// Two entries are stored, but the archive counts as one file: 2001 is listed as the
	// uninstaller and only 2100 as a file.
	for (const char* expected : { "app_name", "Product", "VNK:deinstaller_size", "4242",
	         "Uninstaller 2001 \"Delvane\"", "File 2100 \"Product\"", "1 file archive." })
		EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;

	ASSERT_EQ(RunProgram({ BinDir() + "/Delvane", "--help" }, &output), 0);
	EXPECT_NE(output.find("Removes what the installation of this product put in place."),
	    std::string::npos)
	    << output;
}

// Drops a program with another signature, a text file with the right signature and a folder. Add
// must refuse all three and leave the builder's bytes as they were.
TEST_F(StoreTest, OtherProgramsAndFilesChangeNothing)
{
	std::string builderPath = CopyProgram("Delvane", "app/Builder");
	std::string other = CopyProgram("Ostrel", "drop/Other");
	std::string output;
	ASSERT_EQ(
	    RunProgram({ BinDir() + "/varnook-res", "signature", other, "application/x-vnd.Other-App" },
	        &output),
	    0)
	    << output;
	// A text file that claims the runtime's signature is no program.
	std::string text = WriteFile("drop/Ostrel.txt", "#!/bin/sh\necho not a program\n");
	ASSERT_EQ(RunProgram({ BinDir() + "/varnook-res", "signature", text,
	                         InsertApplications::kRuntimeSignature },
	              &output),
	    0)
	    << output;
	std::string before = ReadFile(builderPath);

	for (const std::string& dropped : { other, text, Path("drop") }) {
		// The old text shows that a refusal empties the report instead of leaving it untouched.
		LibString report = "stale";
		EXPECT_FALSE(InsertApplications::Add(Ref(dropped), report, builderPath.c_str())) << dropped;
		EXPECT_STREQ(report, "") << dropped;
	}
	EXPECT_EQ(ReadFile(builderPath), before);

	char signature[B_MIME_TYPE_LENGTH] = "stale";
	// The file does carry a signature, yet the call fails and clears the buffer, because the file
	// is no program.
	EXPECT_FALSE(LibGetAppSignature(Ref(text), signature));
	EXPECT_STREQ(signature, "");
	EXPECT_TRUE(LibGetAppSignature(Ref(BinDir() + "/Ostrel"), signature));
	EXPECT_STREQ(signature, "application/x-vnd.Quendel.Ostrk");
}

// The child calls Add without a builder path, so the target is the file it is running from.
TEST_F(StoreTest, RunningBuilderInsertsIntoItself)
{
	std::string child = CopyProgram("store_child", "app/store_child");
	std::string runtime = CopyProgram("Ostrel", "drop/Ostrel");
	std::string output;
	ASSERT_EQ(RunProgram({ child, "insert", runtime }, &output), 0) << output;
	EXPECT_NE(output.find("report: Installer added. NO HELP ADDED"), std::string::npos) << output;

	// The file was replaced, still runs and holds the runtime.
	std::string listing = ListResources(child);
	EXPECT_NE(listing.find("Ostrel"), std::string::npos) << listing;
	LibAppResource builder(child.c_str(), B_READ_ONLY);
	ASSERT_TRUE(builder.ExtractEntry(2000, Path("back").c_str(), true));
	EXPECT_EQ(ReadFile(Path("back")), ReadFile(runtime));
	// Without arguments the child prints its usage and returns 2, which is enough to show that the
	// new file starts.
	EXPECT_EQ(RunProgram({ child }, &output), 2) << output;
	// The replacement has to keep the mode that CopyProgram gave the old file.
	EXPECT_TRUE(fs::status(child).permissions() == fs::perms(0755));
	// A second name here would be a temporary file left behind by the replacement.
	EXPECT_EQ(List(Path("app")), std::vector<std::string> { "store_child" });
}

// Permission bits do not stop root, so the child runs as nobody when the tests run as root. Status
// 1 with a printed result means that Add refused, as opposed to a crash (-1) or wrong usage (2).
TEST_F(StoreTest, UnwritableBuilderFolderFailsWithAReport)
{
	std::string child = CopyProgram("store_child", "locked/store_child");
	std::string runtime = CopyProgram("Ostrel", "drop/Ostrel");
	std::string tmp = Path("open-tmp");
	fs::create_directories(tmp);
	// Sets the mode explicitly because the umask limits what create_directories grants.
	chmod(tmp.c_str(), 0777);
	// mkdtemp makes the test folder with mode 0700, which would keep nobody from reaching the
	// child program at all.
	chmod(TestDir().c_str(), 0755);
	// The program file keeps mode 0755; it is the folder that accepts no new or renamed entries.
	chmod(Path("locked").c_str(), 0555);
	std::string before = ReadFile(child);

	std::string output;
	EXPECT_EQ(RunUnprivileged({ child, "insert", runtime }, tmp, &output), 1) << output;
	EXPECT_NE(output.find("result: 0"), std::string::npos) << output;
	EXPECT_NE(output.find("report: The installer could not be added to " + child + "."),
	    std::string::npos)
	    << output;
	EXPECT_NE(output.find("cannot be written"), std::string::npos) << output;
	EXPECT_EQ(ReadFile(child), before);
	// Removing the folder's content later needs write access for the owner.
	chmod(Path("locked").c_str(), 0755);
	EXPECT_EQ(List(Path("locked")), std::vector<std::string> { "store_child" });
}

// The final variety adds no word, and an internal number of 0 is left out: 3.0.0 Gamma with 0 ends
// at the word, 3.1.0 Gold with 1 ends in "Gold 1". All cases rewrite the same program, so each
// also checks that the previous version is replaced.
TEST_F(StoreTest, AppVersionTexts)
{
	const std::vector<std::tuple<uint32, uint32, uint32, uint32, uint32, const char*>> cases = {
		{ 1, 2, 1, B_APPV_FINAL, 0, "1.2.1" },
		{ 1, 0, 0, B_APPV_BETA, 3, "1.0.0 Beta 3" },
		{ 2, 10, 0, B_APPV_DEVELOPMENT, 0, "2.10.0 Dev" },
		{ 0, 9, 1, B_APPV_ALPHA, 12, "0.9.1 Alpha 12" },
		{ 3, 0, 0, B_APPV_GAMMA, 0, "3.0.0 Gamma" },
		{ 3, 1, 0, B_APPV_GOLDEN_MASTER, 1, "3.1.0 Gold 1" },
	};
	std::string program = CopyProgram("Delvane", "versioned");
	for (const auto& [major, middle, minor, variety, internal, expected] : cases) {
		{
			BFile file(program.c_str(), B_READ_ONLY);
			BAppFileInfo info(&file);
			version_info version = { major, middle, minor, variety, internal, "short", "long" };
			ASSERT_EQ(info.SetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
		}
		EXPECT_STREQ(LibGetAppVersion(program.c_str()), expected);
	}
	// A file without version data and a path that does not exist both give an empty text, not
	// NULL.
	EXPECT_STREQ(LibGetAppVersion(WriteFile("plain", "no version").c_str()), "");
	EXPECT_STREQ(LibGetAppVersion(Path("missing").c_str()), "");
}

TEST_F(StoreTest, RunningProgramWritesItsOwnVersionAndTypes)
{
	std::string child = CopyProgram("store_child", "app/store_child");
	std::string output;
	ASSERT_EQ(RunProgram({ child, "version" }, &output), 0) << output;
	EXPECT_NE(output.find("version: 1.2.1\n"), std::string::npos) << output;
	// The child's list already holds one type before it reads its own two, so the count is 1 + 2 =
	// 3 and the old entry stays in front.
	EXPECT_NE(output.find("types: 3 already/there text/x-vnprj text/plain"), std::string::npos)
	    << output;
	EXPECT_STREQ(LibGetAppVersion(child.c_str()), "1.2.1");

	// The same version again leaves the file alone.
	struct stat before;
	ASSERT_EQ(stat(child.c_str(), &before), 0);
	ASSERT_EQ(RunProgram({ child, "version" }, &output), 0) << output;
	struct stat after;
	ASSERT_EQ(stat(child.c_str(), &after), 0);
	// A replaced file would have another inode, and one written in place another modification
	// time. The second run also sets the same types again, so that step must not touch the file
	// either.
	EXPECT_EQ(before.st_ino, after.st_ino);
	EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

} // namespace
