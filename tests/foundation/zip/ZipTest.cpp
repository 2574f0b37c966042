/*
 * Packs and unpacks real files with the zip and unzip programs found through PATH and compares the
 * results with what went in. The fixture sets PATH anew for each of its tests, since some of them
 * replace it with a folder of fake tools or with nothing usable. Member names are mostly read from
 * the archive's own directory instead of a program's listing, so that control characters can be
 * compared exactly. The last two tests cover copying in pieces and keeping a zipped file in an
 * attribute of another file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <File.h>
#include <Path.h>

#include "LibNode.h"
#include "LibZip.h"
#include "TestEnvironment.h"
#include "ZipMembers.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// The first PATH entry is never searched, so the real tools sit in the second.
const char* kToolPath = "/nonexistent-first:/usr/bin:/bin";

class ZipTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		setenv("PATH", kToolPath, 1);
	}

	static std::string
	Path(const std::string& relative)
	{
		return TestDir() + "/" + relative;
	}

	// A folder of the test's own put second in PATH, with a script named tool.
	static void
	FakeTool(const std::string& tool, const std::string& body)
	{
		std::string script = WriteFile("fake/" + tool, "#!/bin/sh\n" + body + "\n");
		chmod(script.c_str(), 0755);
		// The fake folder stands before /usr/bin, so the script hides the real tool of that name
		// while the other tools are still found.
		std::string path = "/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin";
		setenv("PATH", path.c_str(), 1);
	}
};

TEST_F(ZipTest, FindEnvFileSearchesEveryAbsoluteFolderInOrder)
{
	WriteFile("one/tool", "1");
	WriteFile("two/tool", "2");
	WriteFile("three/tool", "3");
	std::string one = Path("one"), two = Path("two"), three = Path("three");
	// Each row holds a label, the variable's value, whether the tool is found, and where. In
	// "missing first folder", for example, the folder "onex" does not exist, so the search goes on
	// to "two" and stops there, before "three".
	const std::vector<std::tuple<const char*, std::string, bool, std::string>> cases = {
		{ "unset", "", false, "" },
		{ "first entry is searched", one + ":" + two, true, one + "/tool" },
		{ "missing first folder", one + "x:" + two + ":" + three, true, two + "/tool" },
		{ "third", Path("none") + ":" + Path("none2") + ":" + three, true, three + "/tool" },
		{ "empty entries", "::" + Path("none") + "::" + three, true, three + "/tool" },
		{ "single entry", one, true, one + "/tool" },
		{ "relative and placeholder entries", "one:%A/lib:" + Path("none") + ":" + two, true,
		    two + "/tool" },
		{ "nowhere", Path("none") + ":relative", false, "" },
	};
	for (const auto& [label, value, expected, foundPath] : cases) {
		// An unset variable differs from one set to an empty string, so this row is picked out by
		// its label and its value is not used.
		if (std::string(label) == "unset")
			unsetenv("VARNOOK_FIND_TEST");
		else
			setenv("VARNOOK_FIND_TEST", value.c_str(), 1);
		BPath found;
		EXPECT_EQ(LibFindEnvFile("VARNOOK_FIND_TEST", "tool", found), expected) << label;
		if (expected) {
			EXPECT_STREQ(found.Path(), foundPath.c_str()) << label;
		}
	}
}

TEST_F(ZipTest, FolderMembersAreRelativeToTheParentAndUnpackBack)
{
	WriteFile("src/pkg/readme", "hello");
	WriteFile("src/pkg/sub/data", std::string(100000, 'x'));
	// An empty folder has no file to imply it, so it survives only if it is stored as a member of
	// its own.
	fs::create_directories(Path("src/pkg/empty"));
	char before[PATH_MAX];
	ASSERT_NE(getcwd(before, sizeof(before)), nullptr);

	std::string archive = Path("out.zip");
	ASSERT_TRUE(LibZip(archive.c_str(), BPath(Path("src/pkg").c_str()), 6));
	std::vector<std::string> names = ZipMembers::MemberNames(ReadFile(archive));
	// Compared as sets, because the order in which a folder is walked is not fixed.
	EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
	    (std::set<std::string> { "pkg/", "pkg/readme", "pkg/sub/", "pkg/sub/data", "pkg/empty/" }));
	std::string listing;
	ASSERT_EQ(RunProgram({ "unzip", "-Z1", archive }, &listing), 0);
	EXPECT_EQ(listing.find("pkg/readme\n") != std::string::npos, true) << listing;

	// The process's working folder never moves.
	char after[PATH_MAX];
	// Members have to be relative to the parent folder, but a change of working folder in this
	// process would affect all its threads.
	ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
	EXPECT_STREQ(before, after);

	// Without a destination the files land beside the archive, so pkg appears in the test folder
	// next to src.
	ASSERT_TRUE(LibUnzip(archive.c_str()));
	EXPECT_EQ(ReadFile(Path("pkg/readme")), "hello");
	EXPECT_EQ(ReadFile(Path("pkg/sub/data")), std::string(100000, 'x'));
	EXPECT_TRUE(fs::is_directory(Path("pkg/empty")));
}

TEST_F(ZipTest, TheSameFilesGiveTheSameArchiveWhateverTheirAccessTime)
{
	std::string file = WriteFile("src/data.txt", "the same bytes");
	ASSERT_TRUE(LibZip(Path("first.zip").c_str(), BPath(file.c_str()), 6));
	// Read later, owned by someone else: the archive does not change.
	struct timespec times[2] = { { 1000000, 0 }, { 0, UTIME_OMIT } };
	// The first entry sets the access time; UTIME_OMIT leaves the modification time alone, which
	// zip does store and which would change the archive.
	ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
	ASSERT_TRUE(LibZip(Path("second.zip").c_str(), BPath(file.c_str()), 6));
	EXPECT_EQ(ReadFile(Path("first.zip")), ReadFile(Path("second.zip")));
}

TEST_F(ZipTest, ArchiveNameWithoutExtensionIsKeptAsGiven)
{
	WriteFile("src/file", "data");
	std::string archive = Path("archive-without-extension");
	ASSERT_TRUE(LibZip(archive.c_str(), BPath(Path("src/file").c_str()), 9));
	EXPECT_TRUE(fs::is_regular_file(archive));
	// The zip program by itself adds ".zip" to a name without an extension, so the file must not
	// turn up under that name.
	EXPECT_FALSE(fs::exists(archive + ".zip"));
	EXPECT_EQ(ZipMembers::MemberNames(ReadFile(archive)), std::vector<std::string> { "file" });
}

TEST_F(ZipTest, HostileNamesAreStoredAndUnpackedExactly)
{
	for (const std::string& name : ZipMembers::HostileNames()) {
		std::string content = "content of " + name;
		WriteFile("src/" + name, content);
		// The archive's own folder has a pattern character, which unzip must
		// not take for a pattern.
		fs::create_directories(Path("arch[1]"));
		std::string archive = Path("arch[1]/a*.zip");
		// zip adds to an archive that already exists, so without this the members of earlier
		// rounds would pile up.
		fs::remove(archive);
		ASSERT_TRUE(LibZip(archive.c_str(), BPath(Path("src/" + name).c_str()), 6)) << name;
		EXPECT_EQ(ZipMembers::MemberNames(ReadFile(archive)), std::vector<std::string> { name });

		// Starts each round with an empty folder, so that the count below sees this name's files
		// only.
		fs::remove_all(Path("unpacked"));
		fs::create_directories(Path("unpacked"));
		ASSERT_TRUE(LibUnzip(archive.c_str(), Path("unpacked").c_str())) << name;
		EXPECT_EQ(ReadFile(Path("unpacked/" + name)), content) << name;
		// Exactly one entry: the name was neither split into several files nor turned into a
		// folder.
		EXPECT_EQ(
		    std::distance(fs::directory_iterator(Path("unpacked")), fs::directory_iterator()), 1)
		    << name;
	}
	EXPECT_FALSE(fs::exists(Path("pwned")));
}

TEST_F(ZipTest, FailingOrMissingToolsFail)
{
	WriteFile("src/file", "data");
	BPath source(Path("src/file").c_str());
	std::string archive = Path("a.zip");

	FakeTool("zip", "exit 1");
	EXPECT_FALSE(LibZip(archive.c_str(), source, 6));
	// Exit 0 but no archive made.
	FakeTool("zip", "exit 0");
	EXPECT_FALSE(LibZip(archive.c_str(), source, 6));
	setenv("PATH", "/nonexistent-first:/nonexistent", 1);
	EXPECT_FALSE(LibZip(archive.c_str(), source, 6));
	// No PATH at all is a case of its own, apart from a PATH whose folders lack the tool.
	unsetenv("PATH");
	EXPECT_FALSE(LibZip(archive.c_str(), source, 6));
	// None of the failed calls above may leave an archive behind.
	EXPECT_FALSE(fs::exists(archive));

	setenv("PATH", kToolPath, 1);
	EXPECT_FALSE(LibZip(archive.c_str(), BPath(Path("src/missing").c_str()), 6));
	// A good archive is needed here, so that the next failures come from the unzip tool and not
	// from its input.
	ASSERT_TRUE(LibZip(archive.c_str(), source, 6));
	FakeTool("unzip", "exit 2");
	EXPECT_FALSE(LibUnzip(archive.c_str()));
	setenv("PATH", "/nonexistent-first:/nonexistent", 1);
	EXPECT_FALSE(LibUnzip(archive.c_str()));
	setenv("PATH", kToolPath, 1);
	WriteFile("broken.zip", "not an archive");
	EXPECT_FALSE(LibUnzip(Path("broken.zip").c_str()));
}

TEST_F(ZipTest, UnzipMemberMovesOnlyTheNamedEntry)
{
	WriteFile("src/wanted", "yes");
	std::string archive = Path("a.zip");
	ASSERT_TRUE(LibZip(archive.c_str(), BPath(Path("src/wanted").c_str()), 6));

	EXPECT_FALSE(LibUnzipMember(archive.c_str(), "other", Path("dest").c_str()));
	// The last part matches a real member, but the whole name has to match.
	EXPECT_FALSE(LibUnzipMember(archive.c_str(), "../wanted", Path("dest").c_str()));
	EXPECT_FALSE(fs::exists(Path("dest")));
	ASSERT_TRUE(LibUnzipMember(archive.c_str(), "wanted", Path("dest").c_str()));
	// The destination is the path of the file itself, not a folder to unpack into.
	EXPECT_EQ(ReadFile(Path("dest")), "yes");
	// Nothing is left in the temporary folder.
	EXPECT_EQ(
	    std::distance(fs::directory_iterator(TestDir() + "/tmp"), fs::directory_iterator()), 0);
}

TEST(CopyInPieces, PiecesAtGrowingOffsets)
{
	const size_t kPiece = 8192;
	// size -> expected (offset, length) pieces
	const std::vector<std::pair<off_t, std::vector<std::pair<off_t, size_t>>>> cases = {
		{ 0, { { 0, 0 } } },
		{ 1, { { 0, 1 } } },
		{ 8191, { { 0, 8191 } } },
		{ 8192, { { 0, 8192 } } },
		{ 8193, { { 0, 8192 }, { 8192, 1 } } },
		{ 16385, { { 0, 8192 }, { 8192, 8192 }, { 16384, 1 } } },
	};
	for (const auto& [size, expected] : cases) {
		std::string data;
		// The letters repeat every 26 bytes, which does not divide 8192: the second piece starts
		// with 'c', not 'a', so a piece read twice shows up in the copy.
		for (off_t i = 0; i < size; i++)
			data += char('a' + i % 26);
		BMemoryIO source(data.data(), data.size());
		std::vector<std::pair<off_t, size_t>> pieces;
		std::string copy;
		ASSERT_TRUE(LibCopyInPieces(source, size, kPiece,
		    [&](const void* piece, const off_t& offset, const size_t& length) {
			    pieces.push_back({ offset, length });
			    copy.append((const char*)piece, length);
			    return true;
		    }));
		EXPECT_EQ(pieces, expected) << size;
		EXPECT_EQ(copy, data) << size;
	}

	// A source shorter than announced and a refusing writer both fail.
	BMemoryIO shortSource("abc", 3);
	// Ten bytes are announced but three can be read; the writer accepts everything, so the failure
	// comes from the source.
	EXPECT_FALSE(LibCopyInPieces(
	    shortSource, 10, kPiece, [](const void*, const off_t&, const size_t&) { return true; }));
	BMemoryIO source("abc", 3);
	EXPECT_FALSE(LibCopyInPieces(
	    source, 3, kPiece, [](const void*, const off_t&, const size_t&) { return false; }));
}

TEST_F(ZipTest, CompressFileRoundTripThroughAnAttribute)
{
	// Changing numbers compress less well than a repeated letter, which keeps the zipped data
	// above the 1024 bytes checked below.
	std::string content;
	for (int i = 0; i < 5000; i++)
		content += std::to_string(i * 7919) + " ";
	WriteFile("payload", content);
	WriteFile("holder", "");
	LibNode node(Path("holder").c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	// Tries a one-byte attribute first, because some file systems have none; the test is then
	// skipped, not failed.
	if (node.WriteAttr("probe", 'RAWT', 0, "x", 1) != 1)
		GTEST_SKIP() << "no extended attributes here";

	testing::internal::CaptureStderr();
	ASSERT_TRUE(node.CompressFile("payload", Path("payload").c_str()));
	std::string messages = testing::internal::GetCapturedStderr();
	EXPECT_NE(messages.find("zipped to "), std::string::npos) << messages;
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("payload", &info), B_OK);
	EXPECT_EQ(info.type, uint32('RAWT'));
	EXPECT_GT(info.size, 1024) << "more than one piece";

	// With true the attribute is unpacked into the original content; with false, below, the stored
	// zip archive itself is written out.
	ASSERT_TRUE(node.UncompressFile(Path("back").c_str(), "payload", true));
	EXPECT_EQ(ReadFile(Path("back")), content);
	ASSERT_TRUE(node.UncompressFile(Path("raw.zip").c_str(), "payload", false));
	EXPECT_EQ(
	    ZipMembers::MemberNames(ReadFile(Path("raw.zip"))), std::vector<std::string> { "payload" });

	// No attribute: nothing happens; a missing source fails with its line.
	EXPECT_TRUE(node.UncompressFile(Path("none").c_str(), "absent", true));
	EXPECT_FALSE(fs::exists(Path("none")));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(node.CompressFile("x", Path("missing").c_str()));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	    "LibNode::CompressFile: " + Path("missing") + " does not exist\n");
}

} // namespace
