// The Trash: the freedesktop layout (Trash/files and Trash/info), copy names
// on collisions, replacing, and nothing left behind when nothing was trashed.

#include "FileUtilsFixture.h"

#include <Path.h>

#include "LibFileUtils.h"
#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::WriteFile;

namespace {

std::string
InfoText(const std::string& infoPath)
{
	return ReadFile(infoPath);
}

} // namespace

TEST_F(FileUtilsTest, TrashWritesFileAndInfo)
{
	// The newline, the spaces and the percent sign each need encoding in the info file, where a
	// raw newline would end the Path line early.
	std::string original = WriteFile("docs/new\nline $x 100%.txt", "text");
	ASSERT_TRUE(LibTrash(BPath(original.c_str()), false));
	EXPECT_FALSE(Exists(original));
	// Only the Path entry is encoded; the trashed file and its info file keep the raw name.
	EXPECT_EQ(ReadFile(Trash() + "/new\nline $x 100%.txt"), "text");

	std::string info = InfoText(TrashInfo() + "/new\nline $x 100%.txt.trashinfo");
	// Searching backwards from position 0 can match only at the start, so this is a test for the
	// prefix.
	ASSERT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
	// The newline becomes %0A, each space %20 and the percent sign %25, while "$" and the slashes
	// stay as they are.
	std::string encoded = Path("docs/new%0Aline%20%24x%20100%25.txt");
	EXPECT_NE(info.find("\nPath=" + encoded + "\n"), std::string::npos) << info;
	EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
}

TEST_F(FileUtilsTest, TrashPicksCopyNamesOnCollision)
{
	struct Case {
		const char* contents;
		const char* expectedName;
	};
	const Case cases[] = {
		{"first", "report"},
		{"second", "report copy"},
		{"third", "report copy 1"},
		{"fourth", "report copy 2"},
	};
	// The order of the rows matters: every round trashes another "report" while the earlier ones
	// stay in the Trash, so each name depends on those already taken.
	for (const Case& c : cases) {
		SCOPED_TRACE(c.expectedName);
		std::string original = WriteFile("report", c.contents);
		ASSERT_TRUE(LibTrash(BPath(original.c_str()), false));
		EXPECT_EQ(ReadFile(Trash() + "/" + c.expectedName), c.contents);
		EXPECT_TRUE(Exists(TrashInfo() + "/" + c.expectedName + ".trashinfo"));
	}
}

TEST_F(FileUtilsTest, TrashWithReplaceOverwritesPlainName)
{
	std::string original = WriteFile("report", "old");
	ASSERT_TRUE(LibTrash(BPath(original.c_str()), false));
	WriteFile("report", "new");
	// With replace set no copy name is picked, so one file and one info file remain.
	ASSERT_TRUE(LibTrash(BPath(original.c_str()), true));
	EXPECT_EQ(ReadFile(Trash() + "/report"), "new");
	EXPECT_EQ(List(Trash()), std::vector<std::string>{"report"});
	EXPECT_EQ(List(TrashInfo()), std::vector<std::string>{"report.trashinfo"});

	// A folder of that name in the Trash is replaced, not filled.
	WriteFile("album/track", "1");
	ASSERT_TRUE(LibTrash(BPath(Path("album").c_str()), false));
	WriteFile("album/other", "2");
	// Had the folder been moved into the old one or merged with it, "track" or a nested "album"
	// would be listed beside "other".
	ASSERT_TRUE(LibTrash(BPath(Path("album").c_str()), true));
	EXPECT_EQ(List(Trash() + "/album"), std::vector<std::string>{"other"});
}

TEST_F(FileUtilsTest, TrashOfMissingEntryLeavesNothingBehind)
{
	EXPECT_FALSE(LibTrash(BPath(Path("missing").c_str()), false));
	EXPECT_TRUE(List(TrashInfo()).empty());

	// A move that fails takes its info file back.
	std::string original = WriteFile("kept", "k");
	// The source exists this time, so the failure comes only at the move, and the info file has to
	// be gone afterwards.
	ReplaceTool("mv", "exit 1");
	EXPECT_FALSE(LibTrash(BPath(original.c_str()), false));
	EXPECT_EQ(ReadFile(original), "k");
	EXPECT_TRUE(List(TrashInfo()).empty());
	// An unset BPath has no path to move and is refused.
	EXPECT_FALSE(LibTrash(BPath(), false));
}

TEST_F(FileUtilsTest, TrashTakesHostileNamesAndFolders)
{
	for (const std::string& name : kHostileNames) {
		SCOPED_TRACE(name);
		// The hostile name belongs to a folder here; finding "inner" under the same name in the
		// Trash shows that it went over whole.
		std::string original = WriteFile("d/" + name + "/inner", name);
		ASSERT_TRUE(LibTrash(BPath(Path("d/" + name).c_str()), false));
		EXPECT_EQ(ReadFile(Trash() + "/" + name + "/inner"), name);
		EXPECT_TRUE(Exists(TrashInfo() + "/" + name + ".trashinfo"));
	}
	EXPECT_TRUE(List(Path("d")).empty());
}
