/*
 * Checks that BPath cleans paths as text, joins a leaf to a folder, resolves links when asked to,
 * and reports bad input through InitCheck. Cleaning works on the text alone, so most paths used
 * here need not exist; the normalizing test makes a real folder and a link to it. A relative path
 * is completed with the working folder when the BPath is made.
 */
#include <gtest/gtest.h>

#include <string>

#include <Path.h>

#include "TestEnvironment.h"

using VarnookTest::TestDir;

TEST(PathTest, CleansPathsLexically)
{
	struct Case {
		const char* path;
		const char* leaf;
		const char* expected;
	};
	// ".." takes away the part before it: /usr/./lib/../share loses "." and then "lib", leaving
	// /usr/share. At the root there is nothing to take away, so "/.." stays "/".
	const Case cases[] = {
		{ "/usr/lib", nullptr, "/usr/lib" },
		{ "/usr//lib/", nullptr, "/usr/lib" },
		{ "/usr/./lib/../share", nullptr, "/usr/share" },
		{ "/", nullptr, "/" },
		{ "/..", nullptr, "/" },
		{ "/usr", "lib/x", "/usr/lib/x" },
		{ "/usr/", "a b/ü.txt", "/usr/a b/ü.txt" },
	};
	for (const Case& c : cases) {
		BPath path(c.path, c.leaf);
		ASSERT_EQ(path.InitCheck(), B_OK) << c.path;
		EXPECT_STREQ(path.Path(), c.expected) << c.path;
	}
}

TEST(PathTest, RelativePathsStartAtTheWorkingFolder)
{
	BPath path("sub/file");
	ASSERT_EQ(path.InitCheck(), B_OK);
	// The working folder is the test folder.
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	EXPECT_EQ(std::string(path.Path()), std::string(cwd) + "/sub/file");
}

TEST(PathTest, LeafParentAppend)
{
	BPath path("/a/b/c.txt");
	EXPECT_STREQ(path.Leaf(), "c.txt");
	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), "/a/b");
	ASSERT_EQ(parent.Append("d/e"), B_OK);
	EXPECT_STREQ(parent.Path(), "/a/b/d/e");
	// The part to append must be relative, as must a leaf given to the constructor.
	EXPECT_EQ(parent.Append("/abs"), B_BAD_VALUE);

	// The root has an empty leaf, not a null one; null is the answer of a path that is not set.
	BPath root("/");
	EXPECT_STREQ(root.Leaf(), "");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST(PathTest, InvalidAndUnsetPaths)
{
	// An empty text is bad input, while a path not yet set, or unset again, is B_NO_INIT. The two
	// errors tell a caller which of these happened.
	BPath empty("");
	EXPECT_EQ(empty.InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(empty.Path(), nullptr);
	BPath none;
	EXPECT_EQ(none.InitCheck(), B_NO_INIT);
	EXPECT_EQ(none.Leaf(), nullptr);
	BPath path("/a", "/b");
	EXPECT_EQ(path.InitCheck(), B_BAD_VALUE);
	BPath set("/x");
	set.Unset();
	EXPECT_EQ(set.InitCheck(), B_NO_INIT);
}

TEST(PathTest, NormalizeResolvesLinksAndNeedsTheFolder)
{
	std::string real = TestDir() + "/real";
	ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
	std::string link = TestDir() + "/link";
	ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);

	// The third argument asks for normalizing: the link in the folder part gives way to its
	// target, while "file" itself need not exist. The comparison counts on TestDir() being free of
	// links.
	BPath path((link + "/file").c_str(), nullptr, true);
	ASSERT_EQ(path.InitCheck(), B_OK);
	EXPECT_EQ(std::string(path.Path()), real + "/file");

	BPath missing((TestDir() + "/nowhere/file").c_str(), nullptr, true);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(PathTest, Comparison)
{
	BPath a("/x/y");
	BPath b("/x//y/");
	EXPECT_TRUE(a == b);
	EXPECT_TRUE(a == "/x/y");
	EXPECT_TRUE(a != "/x/z");
	BPath c;
	c = a;
	EXPECT_TRUE(c == a);
}

// The arguments may point into the path itself, which is cleared before the
// new one is made: they were read after that and the path came out unset.
TEST(PathTest, SetFromItsOwnPathOrLeaf)
{
	BPath path("/tmp/one");
	ASSERT_EQ(path.SetTo(path.Path(), "two"), B_OK);
	EXPECT_STREQ(path.Path(), "/tmp/one/two");
	// Leaf points into the middle of the path's own text, at the "two" of /tmp/one/two.
	ASSERT_EQ(path.SetTo("/var", path.Leaf()), B_OK);
	EXPECT_STREQ(path.Path(), "/var/two");
	path = path.Path();
	EXPECT_STREQ(path.Path(), "/var/two");
}
