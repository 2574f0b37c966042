// Attributes, entry sizes, file types, the type filter and folder scans.

#include "FileUtilsFixture.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>
#include <Node.h>
#include <TypeConstants.h>

#include "LibDirectory.h"
#include "LibEntryList.h"
#include "LibNode.h"
#include "LibPathUtils.h"
#include "LibRefFilter.h"
#include "TestEnvironment.h"

using VarnookTest::WriteFile;

namespace fs = std::filesystem;

namespace {

// Probes by writing one byte and removing it again. Nothing stays behind, so the probe doesn't
// change sizes measured later. Tests use the answer to leave out attribute checks on file systems
// without them.
bool
AttributesWork(const std::string& path)
{
	BNode node(path.c_str());
	return node.WriteAttr("probe", B_RAW_TYPE, 0, "x", 1) == 1 && node.RemoveAttr("probe") == B_OK;
}

// Walks the list through its own First and Next, so the list can't be const. The names are sorted
// because the tests compare contents, not the order of the scan.
std::vector<std::string>
Leaves(LibEntryList& list)
{
	std::vector<std::string> leaves;
	for (BEntry* entry = list.First(); entry != NULL; entry = list.Next()) {
		char name[B_FILE_NAME_LENGTH];
		if (entry->GetName(name) == B_OK)
			leaves.push_back(name);
	}
	std::sort(leaves.begin(), leaves.end());
	return leaves;
}

} // namespace

TEST_F(FileUtilsTest, AttributesRoundTrip)
{
	std::string path = WriteFile("node", "");
	if (!AttributesWork(path))
		GTEST_SKIP() << "no extended attributes on this file system";
	LibNode node(path.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);

	BMessage message('TEST');
	message.AddString("name", "value");
	message.AddInt32("number", 42);
	ASSERT_TRUE(node.WriteMessageAttr("message", message));
	BMessage back;
	ASSERT_TRUE(node.ReadMessageAttr("message", back));
	EXPECT_EQ(back.what, uint32('TEST'));
	const char* text = NULL;
	ASSERT_EQ(back.FindString("name", &text), B_OK);
	EXPECT_STREQ(text, "value");

	for (bool value : {true, false}) {
		ASSERT_TRUE(node.WriteBoolAttr("flag", value));
		// Starts as the opposite value, so a read that reports success without storing anything is
		// caught.
		bool read = !value;
		EXPECT_TRUE(node.ReadBoolAttr("flag", read));
		EXPECT_EQ(read, value);
	}
	// Covers zero, a value with all bits set, one whose four bytes differ, which would show a
	// wrong byte order, and the smallest number. The starting 7 below is none of them.
	for (int32 value : {int32(0), int32(-1), int32(0x12345678), INT32_MIN}) {
		ASSERT_TRUE(node.WriteInt32Attr("count", value));
		int32 read = 7;
		EXPECT_TRUE(node.ReadInt32Attr("count", read));
		EXPECT_EQ(read, value);
	}

	// A shorter string replaces a longer one completely.
	ASSERT_TRUE(node.WriteStringAttr("label", "a longer text"));
	ASSERT_TRUE(node.WriteStringAttr("label", "short"));
	LibString label;
	EXPECT_EQ(node.ReadStringAttr("label", label), 5);
	EXPECT_STREQ(label, "short");
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("label", &info), B_OK);
	// The attribute holds the five characters of "short" without a terminating zero, and nothing
	// is left of the longer text.
	EXPECT_EQ(info.type, uint32(B_STRING_TYPE));
	EXPECT_EQ(info.size, 5);
	ASSERT_TRUE(node.WriteStringAttr("empty", ""));
	// An empty string that exists reads as length 0, while a missing attribute gives a negative
	// result.
	EXPECT_EQ(node.ReadStringAttr("empty", label), 0);
	EXPECT_STREQ(label, "");
}

TEST_F(FileUtilsTest, AttributeReadsFailCleanly)
{
	std::string path = WriteFile("node", "");
	if (!AttributesWork(path))
		GTEST_SKIP() << "no extended attributes on this file system";
	LibNode node(path.c_str());
	BMessage message;
	// These starting values have to survive the failed reads, so callers can preset a default and
	// ignore the result.
	bool flag = true;
	int32 number = 5;
	LibString text("kept");
	EXPECT_FALSE(node.ReadMessageAttr("missing", message));
	EXPECT_FALSE(node.ReadBoolAttr("missing", flag));
	EXPECT_FALSE(node.ReadInt32Attr("missing", number));
	EXPECT_LT(node.ReadStringAttr("missing", text), 0);
	EXPECT_TRUE(flag);
	EXPECT_EQ(number, 5);
	EXPECT_STREQ(text, "kept");

	// Values of the wrong size or that are no message are refused.
	ASSERT_TRUE(node.WriteStringAttr("short", "ab"));
	EXPECT_FALSE(node.ReadInt32Attr("short", number));
	EXPECT_EQ(number, 5);
	EXPECT_FALSE(node.ReadMessageAttr("short", message));

	// A node on a path that doesn't exist fails on both writing and reading; the write doesn't
	// create the file.
	LibNode missing(Path("no such file").c_str());
	EXPECT_FALSE(missing.WriteBoolAttr("flag", true));
	EXPECT_FALSE(missing.ReadBoolAttr("flag", flag));
}

TEST_F(FileUtilsTest, EntrySizes)
{
	WriteFile("tree/a", std::string(1000, 'a'));
	WriteFile("tree/sub/b", std::string(200, 'b'));
	WriteFile("big", std::string(5000, 'c'));
	fs::create_symlink(Path("big"), Path("tree/link"));
	struct stat folder;
	struct stat sub;
	ASSERT_EQ(lstat(Path("tree").c_str(), &folder), 0);
	ASSERT_EQ(lstat(Path("tree/sub").c_str(), &sub), 0);
	// A symbolic link's own size is the length of its target path. The 5000 bytes of "big" must
	// not show up, since links aren't followed.
	int32 linkSize = int32(Path("big").size());
	// A folder counts its own size as lstat reports it plus everything below it: here two folders,
	// two files and the link.
	int32 expected = int32(folder.st_size + sub.st_size) + 1000 + 200 + linkSize;

	EXPECT_EQ(LibEntrySize(Path("tree/a").c_str(), false), 1000);
	EXPECT_EQ(LibEntrySize(Path("tree/link").c_str(), false), linkSize);
	EXPECT_EQ(LibEntrySize(Path("tree").c_str(), false), expected);
	EXPECT_EQ(LibEntrySize(Path("missing").c_str(), true), 0);

	if (AttributesWork(Path("tree/a"))) {
		LibNode node(Path("tree/sub/b").c_str());
		// The five characters of the attribute raise 200 to 205 when attributes are counted, and
		// the enclosing tree grows by the same 5.
		ASSERT_TRUE(node.WriteStringAttr("note", "12345"));
		EXPECT_EQ(LibEntrySize(Path("tree/sub/b").c_str(), true), 205);
		EXPECT_EQ(LibEntrySize(Path("tree").c_str(), true), expected + 5);
	}
}

// One look at an entry gives what the separate calls give: the size with
// attributes (a folder's whole content counted), the times of lstat and the
// creation time of BEntry.
TEST_F(FileUtilsTest, MeasuredEntriesMatchTheSeparateCalls)
{
	WriteFile("tree/a", std::string(1000, 'a'));
	WriteFile("tree/sub/b", std::string(200, 'b'));
	WriteFile("tree/sub/deeper/c", std::string(30, 'c'));
	WriteFile("big", std::string(5000, 'c'));
	fs::create_symlink(Path("big"), Path("tree/link"));
	bool attributes = AttributesWork(Path("tree/a"));
	if (attributes) {
		ASSERT_TRUE(LibNode(Path("tree/a").c_str()).WriteStringAttr("note", "12345"));
		ASSERT_TRUE(LibNode(Path("tree/sub/deeper/c").c_str()).WriteStringAttr("n", "xy"));
		// A value large enough to be kept outside the file's own attributes.
		ASSERT_TRUE(LibNode(Path("tree/sub").c_str()).WriteStringAttr("long",
		    std::string(5000, 'l').c_str()));
	}

	// Plain files, nested folders and a link take different ways through the measuring, so each
	// kind is compared.
	for (const char* name : { "tree/a", "tree/sub/b", "tree/sub", "tree", "tree/link", "big" }) {
		SCOPED_TRACE(name);
		std::string path = Path(name);
		LibEntryFacts facts;
		ASSERT_TRUE(LibMeasureEntry(path.c_str(), true, facts));
		EXPECT_EQ(facts.size, LibEntrySize64(path.c_str(), true));
		LibEntryFacts plain;
		ASSERT_TRUE(LibMeasureEntry(path.c_str(), false, plain));
		EXPECT_EQ(plain.size, LibEntrySize64(path.c_str(), false));
		struct stat st;
		// lstat and not stat, so that "tree/link" is compared with the link's own times and not
		// with those of "big".
		ASSERT_EQ(lstat(path.c_str(), &st), 0);
		EXPECT_EQ(facts.modified, st.st_mtime);
		EXPECT_EQ(facts.accessed, st.st_atime);
		BEntry entry(path.c_str());
		time_t created = 0;
		ASSERT_EQ(entry.GetCreationTime(&created), B_OK);
		EXPECT_EQ(facts.created, created);
	}
	if (attributes) {
		LibEntryFacts facts;
		ASSERT_TRUE(LibMeasureEntry(Path("tree/a").c_str(), true, facts));
		// 1000 bytes of content plus the 5 of the attribute "note".
		EXPECT_EQ(facts.size, 1005);
		ASSERT_TRUE(LibMeasureEntry(Path("tree/sub").c_str(), true, facts));
		struct stat sub, deeper;
		ASSERT_EQ(lstat(Path("tree/sub").c_str(), &sub), 0);
		ASSERT_EQ(lstat(Path("tree/sub/deeper").c_str(), &deeper), 0);
		// In order: the folder itself, its long attribute, file b, the nested folder, file c and
		// the two-character attribute on c.
		EXPECT_EQ(facts.size, sub.st_size + 5000 + 200 + deeper.st_size + 30 + 2);
	}

	LibEntryFacts missing;
	// A leftover value shows that a failed measurement clears the result to zero instead of
	// leaving old numbers in it.
	missing.size = 7;
	EXPECT_FALSE(LibMeasureEntry(Path("missing").c_str(), true, missing));
	EXPECT_EQ(missing.size, 0);
	EXPECT_EQ(missing.modified, 0);
	EXPECT_FALSE(LibMeasureEntry(nullptr, true, missing));
	// A 64-bit size beyond the int32 range stops at the maximum and doesn't wrap to a negative
	// number.
	EXPECT_EQ(LibClampSize(int64(INT32_MAX) + 10), INT32_MAX);
	EXPECT_EQ(LibClampSize(12), 12);
}

// A long list is measured in pieces by several threads; every result must
// still land at its own path's place.
TEST_F(FileUtilsTest, MeasuringManyEntriesKeepsTheirOrder)
{
	// File i holds i bytes, so a result stored at the wrong place shows up as a wrong size. Each
	// seventh name, starting with 3, is not created and must measure 0 without shifting its
	// neighbours.
	std::vector<std::string> names;
	for (int i = 0; i < 700; i++) {
		std::string name = "many/" + std::to_string(i);
		if (i % 7 != 3)
			WriteFile(name, std::string(size_t(i), 'x'));
		names.push_back(Path(name));
	}
	// The pointers refer into the strings of names, so they are taken after that vector is
	// complete; growing it could move the strings. It must also outlive the measuring.
	std::vector<const char*> paths;
	for (const std::string& name : names)
		paths.push_back(name.c_str());
	paths.push_back(nullptr);
	// Begins with the wrong length on purpose: the call has to resize it to one result per path,
	// 701 with the null path at the end.
	std::vector<LibEntryFacts> facts(3);
	LibMeasureEntries(paths, true, facts);
	ASSERT_EQ(facts.size(), paths.size());
	for (int i = 0; i < 700; i++)
		EXPECT_EQ(facts[size_t(i)].size, i % 7 == 3 ? 0 : i) << names[size_t(i)];
	EXPECT_EQ(facts.back().size, 0);

	// An empty list must also remove the results of the earlier call.
	LibMeasureEntries({}, true, facts);
	EXPECT_TRUE(facts.empty());
}

TEST_F(FileUtilsTest, MimeTypesAndKinds)
{
	WriteFile("notes.txt", "plain words\n");
	fs::create_directories(Path("folder"));
	fs::create_symlink(Path("notes.txt"), Path("link"));
	struct Case {
		const char* name;
		const char* kind;
	};
	// With true as the last argument the call gives a readable kind instead of a MIME type. A
	// plain text file has none and shows "Unknown", and the link is described as itself, not as
	// the file it points to.
	const Case cases[] = {
		{"notes.txt", "Unknown"},
		{"folder", "Folder"},
		{"link", "Symbolic Link"},
	};
	for (const Case& c : cases) {
		entry_ref ref;
		ASSERT_TRUE(LibGetEntryRef(Path(c.name).c_str(), ref));
		// Cleared for each case, so the kind of the previous entry can't pass for this one.
		char type[B_MIME_TYPE_LENGTH] = "";
		LibGetMimeType(ref, type, true);
		EXPECT_STREQ(type, c.kind) << c.name;
	}

	entry_ref ref;
	ASSERT_TRUE(LibGetEntryRef(Path("notes.txt").c_str(), ref));
	char type[B_MIME_TYPE_LENGTH] = "";
	ASSERT_TRUE(LibGetMimeType(ref, type, false));
	EXPECT_STREQ(type, "text/plain");
	// Storing a type needs attributes. Once stored, it takes precedence over the text/plain found
	// before.
	if (AttributesWork(Path("notes.txt"))) {
		ASSERT_TRUE(LibSetMimeType(Path("notes.txt").c_str(), "text/x-vnprj"));
		ASSERT_TRUE(LibGetMimeType(ref, type, false));
		EXPECT_STREQ(type, "text/x-vnprj");
		EXPECT_TRUE(LibSetFileType(Path("notes.txt").c_str(), "text/x-vnprj",
			"application/x-vnd.Quendel.Vnbd"));
	}
	EXPECT_FALSE(LibSetMimeType(Path("missing").c_str(), "text/plain"));
}

TEST_F(FileUtilsTest, RefFilterByType)
{
	WriteFile("file", "x");
	fs::create_directories(Path("folder"));
	// The filter is called directly, so the test has to supply the node and stat data itself.
	struct stat fileStat;
	struct stat folderStat;
	ASSERT_EQ(stat(Path("file").c_str(), &fileStat), 0);
	ASSERT_EQ(stat(Path("folder").c_str(), &folderStat), 0);
	BNode fileNode(Path("file").c_str());
	BNode folderNode(Path("folder").c_str());

	LibRefFilter filter;
	// Types are compared as whole strings: a charset parameter, other capitals or a missing type
	// all fail to match. The folder passes because its own type is in the list.
	filter.AddType("text/plain");
	filter.AddType("application/x-vnd.Be-directory");
	EXPECT_TRUE(filter.Filter(NULL, &fileNode, &fileStat, "text/plain"));
	EXPECT_FALSE(filter.Filter(NULL, &fileNode, &fileStat, "text/plain; charset=x"));
	EXPECT_FALSE(filter.Filter(NULL, &fileNode, &fileStat, "TEXT/PLAIN"));
	EXPECT_FALSE(filter.Filter(NULL, &fileNode, &fileStat, NULL));
	EXPECT_TRUE(filter.Filter(NULL, &folderNode, &folderStat, "application/x-vnd.Be-directory"));

	// Allowing all files covers files of unknown type and even calls without stat data, but it
	// doesn't let folders through.
	LibRefFilter all;
	all.AllowAllFiles(true);
	EXPECT_TRUE(all.Filter(NULL, &fileNode, &fileStat, "image/png"));
	EXPECT_TRUE(all.Filter(NULL, &fileNode, NULL, NULL));
	EXPECT_FALSE(all.Filter(NULL, &folderNode, &folderStat, "application/x-vnd.Be-directory"));

	// The copy has to carry over both the list of types and the flag for all files.
	LibRefFilter copy(filter);
	EXPECT_TRUE(copy.HasType("text/plain"));
	EXPECT_FALSE(copy.AllowsAllFiles());
}

TEST_F(FileUtilsTest, ScanFindsTypedFilesAndEndsOnLinkCycles)
{
	WriteFile("root/a.txt", "text\n");
	WriteFile("root/sub/b.txt", "more text\n");
	WriteFile("root/sub/deeper/c.txt", "even more\n");
	WriteFile("elsewhere/d.txt", "outside\n");
	fs::create_directories(Path("root/empty"));
	// Links back to an ancestor and to the folder itself, and one out of the tree.
	fs::create_symlink(Path("root"), Path("root/sub/deeper/up"));
	// A relative target is resolved from the link's own folder, so "." leads back to root/sub.
	fs::create_symlink(".", Path("root/sub/self"));
	fs::create_symlink(Path("elsewhere"), Path("root/out"));
	fs::create_symlink(Path("gone"), Path("root/broken"));

	entry_ref ref;
	ASSERT_TRUE(LibGetEntryRef(Path("root").c_str(), ref));
	LibDirectory folder(&ref);
	ASSERT_EQ(folder.InitCheck(), B_OK);
	// The filter is set up before Scan, which picks entries by it.
	folder.Filter().AddType("text/plain");
	LibEntryList list;
	folder.Scan(list);
	// Each file appears once although "up" and "self" lead back into folders already seen. d.txt
	// is reached through the link "out", so links to folders are followed.
	EXPECT_EQ(Leaves(list), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));

	LibDirectory everything(&ref);
	everything.Filter().AllowAllFiles(true);
	LibEntryList all;
	everything.Scan(all);
	// The broken link leads to no folder and is listed as an entry of its own. Folders, and links
	// to folders, are not in the result.
	EXPECT_EQ(Leaves(all),
		(std::vector<std::string>{"a.txt", "b.txt", "broken", "c.txt", "d.txt"}));

	// With no type added and all files not allowed, the filter accepts nothing, so the list stays
	// empty.
	LibDirectory none(&ref);
	LibEntryList nothing;
	none.Scan(nothing);
	EXPECT_EQ(nothing.Size(), 0);
}
