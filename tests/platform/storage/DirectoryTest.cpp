/*
 * Lists, searches, creates and opens folders through BDirectory, with the results checked against
 * paths and statuses. Listing moves a cursor kept in the object, and entries and refs are read
 * through that same cursor, so a second pass needs Rewind. Constructors report failure through
 * InitCheck, which is why most objects are checked before use. The last test sets objects from
 * paths that they themselves hold.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Node.h>
#include <Path.h>
#include <SymLink.h>

#include "TestEnvironment.h"

using VarnookTest::TestDir;
using VarnookTest::WriteFile;

TEST(DirectoryTest, ListsEntriesWithoutDotNames)
{
	WriteFile("list/a", "");
	WriteFile("list/b c", "");
	// This file adds only "sub" to the level being listed, so the folder has three entries and
	// "inner" must not appear.
	WriteFile("list/sub/inner", "");
	BDirectory dir((TestDir() + "/list").c_str());
	ASSERT_EQ(dir.InitCheck(), B_OK);
	EXPECT_EQ(dir.CountEntries(), 3);

	// Names are collected in a set because a folder is read in no promised order.
	std::set<std::string> names;
	BEntry entry;
	while (dir.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(name), B_OK);
		names.insert(name);
	}
	EXPECT_EQ(names, (std::set<std::string> { "a", "b c", "sub" }));
	EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
	// The failed call also resets the entry, so a caller cannot mistake the last one found for a
	// new result.
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	// Counting does not move the cursor; Rewind starts again.
	ASSERT_EQ(dir.Rewind(), B_OK);
	EXPECT_EQ(dir.CountEntries(), 3);
	std::set<std::string> refNames;
	entry_ref ref;
	while (dir.GetNextRef(&ref) == B_OK) {
		refNames.insert(ref.name);
		BPath path(&ref);
		EXPECT_EQ(std::string(path.Path()), TestDir() + "/list/" + ref.name);
	}
	EXPECT_EQ(refNames, names);
}

TEST(DirectoryTest, FindContainsAndCreate)
{
	ASSERT_EQ(mkdir((TestDir() + "/work").c_str(), 0755), 0);
	BDirectory dir((TestDir() + "/work").c_str());

	BFile file;
	ASSERT_EQ(dir.CreateFile("new file", &file), B_OK);
	EXPECT_TRUE(file.IsWritable());
	// The third argument makes an existing file an error. A null file pointer is allowed when the
	// caller does not want the file opened.
	EXPECT_EQ(dir.CreateFile("new file", nullptr, true), B_FILE_EXISTS);

	BDirectory child;
	ASSERT_EQ(dir.CreateDirectory("child", &child), B_OK);
	EXPECT_EQ(child.InitCheck(), B_OK);
	EXPECT_EQ(dir.CreateDirectory("child", nullptr), B_FILE_EXISTS);

	BSymLink link;
	ASSERT_EQ(dir.CreateSymLink("link", "new file", &link), B_OK);
	char target[B_PATH_NAME_LENGTH];
	// The result is the target's length without a terminator, 8 for "new file", while the buffer
	// is still terminated for the comparison below.
	EXPECT_EQ(link.ReadLink(target, sizeof(target)), 8);
	EXPECT_STREQ(target, "new file");

	BEntry entry;
	ASSERT_EQ(dir.FindEntry("child", &entry), B_OK);
	EXPECT_TRUE(entry.IsDirectory());
	EXPECT_EQ(dir.FindEntry("absent", &entry), B_ENTRY_NOT_FOUND);

	EXPECT_TRUE(dir.Contains("new file"));
	EXPECT_TRUE(dir.Contains("child", B_DIRECTORY_NODE));
	EXPECT_FALSE(dir.Contains("child", B_FILE_NODE));
	// A link is judged as the link itself, not as the file it points to.
	EXPECT_TRUE(dir.Contains("link", B_SYMLINK_NODE));
	EXPECT_FALSE(dir.Contains("absent"));
	// An absolute path that exists but lies outside the folder does not count as contained.
	EXPECT_FALSE(dir.Contains("/usr"));
	EXPECT_FALSE(dir.IsRootDirectory());
	EXPECT_TRUE(BDirectory("/").IsRootDirectory());
}

TEST(DirectoryTest, OpensOnlyFolders)
{
	std::string file = WriteFile("plain", "x");
	EXPECT_EQ(BDirectory(file.c_str()).InitCheck(), B_NOT_A_DIRECTORY);
	EXPECT_EQ(BDirectory((TestDir() + "/missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);

	// A link to a folder opens the folder.
	ASSERT_EQ(symlink(TestDir().c_str(), (TestDir() + "/up").c_str()), 0);
	BDirectory viaLink((TestDir() + "/up").c_str());
	ASSERT_EQ(viaLink.InitCheck(), B_OK);
	// The path reported is that of the real folder and no longer mentions the link "up".
	EXPECT_EQ(std::string(viaLink.Path()), TestDir());

	node_ref node;
	ASSERT_EQ(viaLink.GetNodeRef(&node), B_OK);
	BDirectory byNode(&node);
	EXPECT_EQ(byNode.InitCheck(), B_OK);
}

TEST(DirectoryTest, CreateDirectoryMakesParents)
{
	std::string deep = TestDir() + "/x/y/z";
	// Neither x nor y exists yet, so one call has to make three levels.
	ASSERT_EQ(create_directory(deep.c_str(), 0775), B_OK);
	struct stat st;
	ASSERT_EQ(stat(deep.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// An existing folder is fine; a file in the way is not.
	EXPECT_EQ(create_directory(deep.c_str(), 0775), B_OK);
	std::string file = WriteFile("blocker", "");
	// The two failures differ: a file used as a parent gives B_NOT_A_DIRECTORY, while a file at
	// the final name itself gives B_FILE_EXISTS.
	EXPECT_EQ(create_directory((file + "/below").c_str(), 0775), B_NOT_A_DIRECTORY);
	EXPECT_EQ(create_directory(file.c_str(), 0775), B_FILE_EXISTS);
}

// A folder, file or node set anew from its own path (or a folder to one of
// its entries through itself): the path was cleared before it was read.
TEST(DirectoryTest, NodesCanBeSetFromTheirOwnPath)
{
	std::string folder = TestDir() + "/own";
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
	ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
	BFile made((folder + "/file").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
	ASSERT_EQ(made.InitCheck(), B_OK);

	BDirectory dir(folder.c_str());
	ASSERT_EQ(dir.SetTo(dir.Path()), B_OK);
	EXPECT_EQ(std::string(dir.Path()), folder);
	// The same object is both the base and the result, so "sub" must be joined to the old path
	// before that path is given up.
	ASSERT_EQ(dir.SetTo(&dir, "sub"), B_OK);
	EXPECT_EQ(std::string(dir.Path()), folder + "/sub");

	BFile file((folder + "/file").c_str(), B_READ_ONLY);
	// The file is also reopened in another mode, so IsWritable shows that the second open really
	// took place.
	ASSERT_EQ(file.SetTo(file.Path(), B_READ_WRITE), B_OK);
	EXPECT_TRUE(file.IsWritable());
	BDirectory parent(folder.c_str());
	// The path is absolute although a parent folder is given. The result must be that path itself
	// and not the folder with the path joined on.
	ASSERT_EQ(file.SetTo(&parent, file.Path(), B_READ_ONLY), B_OK);
	EXPECT_EQ(std::string(file.Path()), folder + "/file");

	BNode node(folder.c_str());
	ASSERT_EQ(node.SetTo(node.Path()), B_OK);
	EXPECT_EQ(std::string(node.Path()), folder);
}
