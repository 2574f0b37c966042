// Copying, moving, linking, removing and archiving through the platform's
// tools, with names a shell or an option parser would misread.

#include "FileUtilsFixture.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "LibFileUtils.h"
#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace fs = std::filesystem;

namespace {

// Returns the text stored in the link, not the file it leads to. A failed read gives an empty
// string, which can't equal the name the link was made with.
std::string
ReadLink(const std::string& path)
{
	char buffer[PATH_MAX];
	ssize_t length = readlink(path.c_str(), buffer, sizeof(buffer));
	// readlink() writes no terminating zero, so the string has to be built from the returned
	// length.
	return length < 0 ? std::string() : std::string(buffer, length);
}

} // namespace

// Relative names: a leading '-' must not turn into an option of the tool.
TEST_F(FileUtilsTest, ToolsTakeHostileNamesAsOneArgument)
{
	// Each round removes its moved copy and its link again and leaves only the original, which the
	// folder listing after the loop relies on.
	for (const std::string& name : kHostileNames) {
		SCOPED_TRACE(name);
		WriteFile(name, "contents of " + name);
		// The added dash makes even a plain name look like an option: "x" is copied to "-x copy".
		// Names go in relative, since a full path would start with a slash and hide the dash.
		std::string copy = "-" + name + " copy";
		ASSERT_TRUE(LibCopy(name.c_str(), copy.c_str()));
		EXPECT_EQ(ReadFile(Path(copy)), "contents of " + name);

		std::string moved = name + " moved";
		ASSERT_TRUE(LibMove(copy.c_str(), moved.c_str()));
		EXPECT_FALSE(Exists(Path(copy)));
		EXPECT_EQ(ReadFile(Path(moved)), "contents of " + name);

		std::string link = "-" + name + " link";
		ASSERT_TRUE(LibSymLink(name.c_str(), link.c_str()));
		// The link must hold the name exactly as given, still relative, and not a resolved or
		// quoted form of it.
		EXPECT_EQ(ReadLink(Path(link)), name);

		ASSERT_TRUE(LibUnlink(moved.c_str()));
		ASSERT_TRUE(LibUnlink(link.c_str()));
		EXPECT_FALSE(Exists(Path(moved)));
		EXPECT_FALSE(Exists(Path(link)));
		// Removing the link leaves its target alone.
		EXPECT_TRUE(Exists(Path(name)));
	}
	// Nothing else appeared: no file named after a piece of a split name.
	std::vector<std::string> expected(kHostileNames.begin(), kHostileNames.end());
	// The test folder also holds these three entries. The vector is compared element by element,
	// so it has to be sorted after they are added.
	expected.push_back("bin");
	expected.push_back("home");
	expected.push_back("tmp");
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(List(TestDir()), expected);
}

TEST_F(FileUtilsTest, FoldersAreCopiedMovedAndRemovedWhole)
{
	// Full paths are used here, so the dash, the dollar sign, the quotes and the spaces sit inside
	// the path instead of at its start.
	const std::string folder = Path("-dir $x 'q'");
	WriteFile("-dir $x 'q'/a.txt", "a");
	WriteFile("-dir $x 'q'/sub dir/b.txt", "b");

	ASSERT_TRUE(LibCopy(folder.c_str(), Path("copy").c_str()));
	EXPECT_EQ(ReadFile(Path("copy/sub dir/b.txt")), "b");

	ASSERT_TRUE(LibMove(Path("copy").c_str(), Path("moved").c_str()));
	EXPECT_FALSE(Exists(Path("copy")));
	EXPECT_EQ(ReadFile(Path("moved/a.txt")), "a");

	// Copy, move and removal run in a chain, each on the result of the one before. The original
	// folder is never moved, so its nested file must still be there at the end.
	ASSERT_TRUE(LibUnlink(Path("moved").c_str()));
	EXPECT_FALSE(Exists(Path("moved")));
	EXPECT_TRUE(Exists(folder + "/sub dir/b.txt"));
}

TEST_F(FileUtilsTest, FailingToolIsReportedAsFailure)
{
	WriteFile("source", "data");
	// Each tool is replaced by a script that does nothing but exit with an error. tar ends with 2
	// and the others with 1, so a call that took only status 1 for a failure would be caught.
	ReplaceTool("cp", "exit 1");
	ReplaceTool("mv", "exit 1");
	ReplaceTool("rm", "exit 1");
	ReplaceTool("ln", "exit 1");
	ReplaceTool("tar", "exit 2");
	ReplaceTool("mimeset", "exit 1");
	EXPECT_FALSE(LibCopy(Path("source").c_str(), Path("copy").c_str()));
	EXPECT_FALSE(LibMove(Path("source").c_str(), Path("moved").c_str()));
	EXPECT_FALSE(LibUnlink(Path("source").c_str()));
	EXPECT_FALSE(LibSymLink(Path("source").c_str(), Path("link").c_str()));
	EXPECT_FALSE(LibTar("source", Path("out.tar").c_str()));
	EXPECT_FALSE(Libmimeset(Path("source").c_str()));
	EXPECT_EQ(ReadFile(Path("source")), "data");
}

TEST_F(FileUtilsTest, MissingToolDoesNothingAndReportsFalse)
{
	WriteFile("source", "data");
	// A removed tool gives no exit status of its own, unlike the failing scripts of the test
	// above, so the failure to start it has to be turned into false as well.
	for (const char* tool : {"cp", "mv", "rm", "ln"})
		RemoveTool(tool);
	EXPECT_FALSE(LibCopy(Path("source").c_str(), Path("copy").c_str()));
	EXPECT_FALSE(LibMove(Path("source").c_str(), Path("moved").c_str()));
	EXPECT_FALSE(LibUnlink(Path("source").c_str()));
	EXPECT_FALSE(LibSymLink(Path("source").c_str(), Path("link").c_str()));
	EXPECT_TRUE(Exists(Path("source")));
	EXPECT_FALSE(Exists(Path("copy")));
	EXPECT_FALSE(Exists(Path("moved")));
	EXPECT_FALSE(Exists(Path("link")));
}

TEST_F(FileUtilsTest, ToolFailuresOfMissingSources)
{
	EXPECT_FALSE(LibCopy(Path("missing").c_str(), Path("copy").c_str()));
	EXPECT_FALSE(LibMove(Path("missing").c_str(), Path("moved").c_str()));
	// Source and destination folder are both missing here, so neither a rename nor a copy can
	// work.
	EXPECT_FALSE(LibMove(Path("missing").c_str(), Path("no folder/moved").c_str()));
	// A null source is reported as a failure like a missing file.
	EXPECT_FALSE(LibCopy(NULL, Path("copy").c_str()));
}

// Across volumes the move copies, re-types the copy and then removes the source.
TEST_F(FileUtilsTest, MoveAcrossVolumesCopiesThenRemovesSource)
{
	struct stat here;
	struct stat there;
	// mkdtemp() replaces the X's in place, so this has to be a writable array and not a pointer to
	// a literal.
	char other[] = "/dev/shm/varnook-fileutils-XXXXXX";
	if (stat(TestDir().c_str(), &here) != 0 || mkdtemp(other) == NULL)
		GTEST_SKIP() << "no second volume to move to";
	// Differing device numbers prove that the two folders are on separate volumes. On the same
	// volume a plain rename would do and the copying path would go untested. The folder exists by
	// now, so it is removed before skipping.
	if (stat(other, &there) != 0 || there.st_dev == here.st_dev) {
		fs::remove_all(other);
		GTEST_SKIP() << "no second volume to move to";
	}
	std::string log = Path("mimeset.log");
	// The script logs each argument on a line of its own. The expected log is thus "-f" and then
	// the target, and the space in "moved folder" would show up as an extra line if the path were
	// split.
	ReplaceTool("mimeset", "printf '%s\\n' \"$@\" >> '" + log + "'");
	WriteFile("folder/inner.txt", "inner");
	std::string target = std::string(other) + "/moved folder";
	EXPECT_TRUE(LibMove(Path("folder").c_str(), target.c_str()));
	EXPECT_EQ(ReadFile(target + "/inner.txt"), "inner");
	EXPECT_FALSE(Exists(Path("folder")));
	EXPECT_EQ(ReadFile(log), "-f\n" + target + "\n");

	// A failed copy keeps the source.
	WriteFile("kept", "kept");
	// With cp failing, the removal of the source must not be reached, or the only copy would be
	// lost.
	ReplaceTool("cp", "exit 1");
	EXPECT_FALSE(LibMove(Path("kept").c_str(), (std::string(other) + "/kept").c_str()));
	EXPECT_EQ(ReadFile(Path("kept")), "kept");
	fs::remove_all(other);
}

TEST_F(FileUtilsTest, TarArchivesInTheArchiveFolder)
{
	// The file name starts with a dash and contains "$1", while the archive name has a colon,
	// which tar can take for the separator between a host and a path.
	WriteFile("out/-data $1.txt", "payload");
	ASSERT_TRUE(LibTar("-data $1.txt", Path("out/a:b.tar").c_str()));
	// LibTar changes the working directory of the whole process to the archive's folder and leaves
	// it there. The name to archive is looked up from that folder, and relative paths used after
	// the call start there too.
	char cwd[PATH_MAX];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	EXPECT_EQ(std::string(cwd), Path("out"));
	std::string listing;
	ASSERT_EQ(VarnookTest::RunProgram({"tar", "-tf", Path("out/a:b.tar")}, &listing), 0);
	EXPECT_EQ(listing, "-data $1.txt\n");

	// When the archive's folder does not exist, tar is not run anywhere else.
	EXPECT_FALSE(LibTar("-data $1.txt", Path("nowhere/x.tar").c_str()));
	// The working directory is still "out" from the first call, so an archive made in spite of the
	// missing folder could have landed here.
	EXPECT_FALSE(Exists(Path("out/x.tar")));
}

TEST_F(FileUtilsTest, DuplicateRenamesToFirstFreeCopyName)
{
	// The first candidate has no number and the next ones count from 1. With "doc copy" and "doc
	// copy 1" taken, the result is "doc copy 2". The entry itself is renamed, so "doc" is gone
	// afterwards.
	WriteFile("f/doc", "1");
	WriteFile("f/doc copy", "taken");
	WriteFile("f/doc copy 1", "taken");
	ASSERT_TRUE(LibDuplicate(Path("f/doc").c_str()));
	EXPECT_FALSE(Exists(Path("f/doc")));
	EXPECT_EQ(ReadFile(Path("f/doc copy 2")), "1");
	EXPECT_FALSE(LibDuplicate(Path("f/missing").c_str()));
}

TEST_F(FileUtilsTest, MakeFolderAndChangeDirectory)
{
	std::string nested = Path("a/b c/d");
	// Only the last part is the wanted folder; the missing parents "a" and "a/b c" are made on the
	// way.
	EXPECT_TRUE(Libmkdir(nested.c_str()));
	struct stat st;
	ASSERT_EQ(stat(nested.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// The umask can only be read by setting it, so the lambda sets 0 and puts the old value
	// straight back. With a umask of 022 the expected mode is 0775 & ~022 = 0755.
	EXPECT_EQ(st.st_mode & 0777, 0775 & ~[] { mode_t m = umask(0); umask(m); return m; }());
	// An existing folder is left as it is.
	WriteFile("a/b c/d/keep", "x");
	// False here means that nothing was created, not that the folder is unusable. LibExists tells
	// the two apart.
	EXPECT_FALSE(Libmkdir(nested.c_str()));
	EXPECT_EQ(ReadFile(nested + "/keep"), "x");

	EXPECT_TRUE(LibExists(nested.c_str()));
	EXPECT_FALSE(LibExists(Path("nope").c_str()));
	EXPECT_TRUE(LibChangeDirectory(nested.c_str()));
	char cwd[PATH_MAX];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	EXPECT_EQ(std::string(cwd), nested);
	EXPECT_FALSE(LibChangeDirectory(Path("nope").c_str()));
}
