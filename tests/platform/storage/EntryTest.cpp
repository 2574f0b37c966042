/*
 * Checks how BEntry and entry_ref name a place in the file system, and how an entry follows its
 * file through renaming, moving and removal. A ref holds the device and inode of the containing
 * folder plus a leaf name, and tests turn paths into refs and back to see that nothing is lost. An
 * entry may name something that does not exist yet, provided its folder does. Results are compared
 * with stat or with file contents, so the entry's own word is not the only evidence.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "TestEnvironment.h"

using VarnookTest::TestDir;
using VarnookTest::WriteFile;

TEST(EntryTest, RefsResolveBackToPaths)
{
	// Plain, blanks, non-ASCII, and a folder of that kind.
	const char* names[] = { "plain.txt", "with blanks here", "Grüße ☃.txt", "dir ö/inner file" };
	for (const char* name : names) {
		std::string path = WriteFile(name, "x");
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << name;
		// For a name without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name
		// is kept. For "dir ö/inner file" the leaf is "inner file".
		std::string leaf = std::string(name).substr(std::string(name).rfind('/') + 1);
		EXPECT_STREQ(ref.name, leaf.c_str());
		struct stat folder;
		ASSERT_EQ(stat(ref.directory_path(), &folder), 0);
		// Device and inode are those of the containing folder, not of the file.
		EXPECT_EQ(ref.device, folder.st_dev);
		EXPECT_EQ(ref.directory, folder.st_ino);

		BPath back(&ref);
		ASSERT_EQ(back.InitCheck(), B_OK);
		EXPECT_EQ(std::string(back.Path()), path);
		BEntry entry(&ref);
		EXPECT_TRUE(entry.Exists()) << name;
	}
}

TEST(EntryTest, RefWithoutFolderPathResolvesThroughKnownFolder)
{
	std::string path = WriteFile("docs/report.vnprj", "x");
	entry_ref full;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &full), B_OK);
	// As a node-monitor reader builds it: device, folder inode and name only.
	entry_ref bare(full.device, full.directory, "report.vnprj");
	BEntry entry(&bare);
	ASSERT_EQ(entry.InitCheck(), B_OK);
	BPath back;
	ASSERT_EQ(entry.GetPath(&back), B_OK);
	EXPECT_EQ(std::string(back.Path()), path);

	// The device is real, but the inode number is made up to match no folder, so the lookup has to
	// fail instead of yielding some other path.
	entry_ref unknown(full.device, ino_t(123456789), "x");
	BEntry missing(&unknown);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(EntryTest, AbstractEntriesAndMissingFolders)
{
	// Only the last part is missing, so the entry is valid though nothing is there; anything that
	// needs the file itself, such as GetStat, still fails.
	BEntry abstract((TestDir() + "/not-yet").c_str());
	EXPECT_EQ(abstract.InitCheck(), B_OK);
	EXPECT_FALSE(abstract.Exists());
	struct stat st;
	EXPECT_NE(abstract.GetStat(&st), B_OK);

	// Here the containing folder is missing too, and that already fails at construction.
	BEntry nowhere((TestDir() + "/no/such/file").c_str());
	EXPECT_EQ(nowhere.InitCheck(), B_ENTRY_NOT_FOUND);
	// A null ref is a bad argument even though the folder in the path is missing as well, and it
	// is the null that decides the status.
	EXPECT_EQ(get_ref_for_path((TestDir() + "/no/such").c_str(), nullptr), B_BAD_VALUE);
}

TEST(EntryTest, NameParentAndKinds)
{
	std::string file = WriteFile("folder/a file", "hello");
	BEntry entry(file.c_str());
	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(entry.GetName(name), B_OK);
	EXPECT_STREQ(name, "a file");
	EXPECT_TRUE(entry.IsFile());
	EXPECT_FALSE(entry.IsDirectory());
	off_t size = 0;
	ASSERT_EQ(entry.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);

	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	EXPECT_TRUE(parent.IsDirectory());
	BDirectory dir;
	ASSERT_EQ(entry.GetParent(&dir), B_OK);
	EXPECT_STREQ(dir.Path(), (TestDir() + "/folder").c_str());

	BEntry root("/");
	// The root folder has nothing above it, which is reported as not found rather than as the root
	// again.
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST(EntryTest, SymbolicLinksTraversedOnlyWhenAsked)
{
	std::string target = WriteFile("target.txt", "t");
	std::string link = TestDir() + "/link";
	// The link text is relative, so following it must start from the folder of the link and not
	// from the working directory.
	ASSERT_EQ(symlink("target.txt", link.c_str()), 0);

	BEntry plain(link.c_str());
	EXPECT_TRUE(plain.IsSymLink());
	BEntry followed(link.c_str(), true);
	EXPECT_TRUE(followed.IsFile());
	BPath path(&followed);
	EXPECT_EQ(std::string(path.Path()), target);

	// A loop of links fails instead of running forever.
	std::string a = TestDir() + "/loop-a";
	std::string b = TestDir() + "/loop-b";
	// A link may point to a name that does not exist yet, which allows the loop a to b to a to be
	// built one link at a time.
	ASSERT_EQ(symlink(b.c_str(), a.c_str()), 0);
	ASSERT_EQ(symlink(a.c_str(), b.c_str()), 0);
	BEntry loop(a.c_str(), true);
	EXPECT_EQ(loop.InitCheck(), B_LINK_LIMIT);
}

TEST(EntryTest, RenameMoveRemove)
{
	std::string file = WriteFile("one.txt", "1");
	// The two files hold different digits, so reading two.txt shows which file is there: "2" after
	// the refused rename and "1" after the forced one.
	WriteFile("two.txt", "2");
	BEntry entry(file.c_str());

	// No clobbering unless asked.
	EXPECT_EQ(entry.Rename("two.txt"), B_FILE_EXISTS);
	EXPECT_EQ(VarnookTest::ReadFile(TestDir() + "/two.txt"), "2");
	ASSERT_EQ(entry.Rename("renamed ü.txt"), B_OK);
	// After a successful rename the same entry object stands for the new name; the steps below
	// depend on this, as they keep using it.
	BPath path(&entry);
	EXPECT_EQ(std::string(path.Path()), TestDir() + "/renamed ü.txt");
	EXPECT_TRUE(entry.Exists());

	ASSERT_EQ(entry.Rename("two.txt", true), B_OK);
	EXPECT_EQ(VarnookTest::ReadFile(TestDir() + "/two.txt"), "1");

	ASSERT_EQ(mkdir((TestDir() + "/sub").c_str(), 0755), 0);
	BDirectory sub((TestDir() + "/sub").c_str());
	// Without a new name the leaf "two.txt" is kept. The next call moves within the same folder
	// and so amounts to a rename to "three".
	ASSERT_EQ(entry.MoveTo(&sub), B_OK);
	EXPECT_EQ(VarnookTest::ReadFile(TestDir() + "/sub/two.txt"), "1");
	ASSERT_EQ(entry.MoveTo(&sub, "three"), B_OK);
	EXPECT_TRUE(BEntry((TestDir() + "/sub/three").c_str()).Exists());

	ASSERT_EQ(entry.Remove(), B_OK);
	EXPECT_FALSE(entry.Exists());
	EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);

	// The folder can be removed only because its single file was removed just before.
	BEntry folder((TestDir() + "/sub").c_str());
	ASSERT_EQ(folder.Remove(), B_OK);
	EXPECT_FALSE(folder.Exists());
}

TEST(EntryTest, TimesAndPermissions)
{
	std::string file = WriteFile("times.txt", "x");
	BEntry entry(file.c_str());
	const time_t when = 1000000000;
	ASSERT_EQ(entry.SetModificationTime(when), B_OK);
	time_t mtime = 0;
	ASSERT_EQ(entry.GetModificationTime(&mtime), B_OK);
	EXPECT_EQ(mtime, when);
	time_t created = 0;
	ASSERT_EQ(entry.GetCreationTime(&created), B_OK);
	// The modification time was set far into the past. The creation time must not follow it, and
	// so is later.
	EXPECT_GT(created, when);

	ASSERT_EQ(entry.SetPermissions(0640), B_OK);
	mode_t mode = 0;
	ASSERT_EQ(entry.GetPermissions(&mode), B_OK);
	// Plain equality also shows that the file-type bits of st_mode are not part of the result.
	EXPECT_EQ(mode, mode_t(0640));

	node_ref node;
	ASSERT_EQ(entry.GetNodeRef(&node), B_OK);
	struct stat st;
	ASSERT_EQ(stat(file.c_str(), &st), 0);
	EXPECT_EQ(node, node_ref(st.st_dev, st.st_ino));
}
