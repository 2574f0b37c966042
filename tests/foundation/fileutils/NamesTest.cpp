// Unique temporary names, the standard-folder name table, byte counts as
// text and the path helpers.

#include "FileUtilsFixture.h"

#include <ctime>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>

#include "LibFileUtils.h"
#include "LibPathUtils.h"
#include "LibStdDirs.h"
#include "LibSystemUtils.h"
#include "TestEnvironment.h"

using VarnookTest::WriteFile;

namespace {

// Starts from an unset path, so the name lands in the default temporary folder. Each call moves
// the shared counter on.
std::string
UniqueLeaf(const char* prefix)
{
	BPath path;
	EXPECT_TRUE(LibUniqueName(path, prefix));
	return path.Leaf() ? path.Leaf() : "";
}

// The counter in a leaf made since before: what stands between the prefix
// and the process id with the time; -1 when the leaf is not of that form.
int
CounterOf(const std::string& leaf, const char* prefix, time_t before)
{
	// A leaf is prefix, counter, process id and time in seconds run together. The time of creation
	// isn't known exactly, so each second from before up to now is tried as the ending. With
	// prefix "x", process 123 and time 1700000000, the leaf "x71231700000000" gives 7.
	std::string start = prefix;
	for (time_t t = before; t <= time(NULL); t++) {
		std::string end = std::to_string(getpid()) + std::to_string(t);
		// The strict size comparison leaves at least one character for the counter between prefix
		// and ending.
		if (leaf.size() > start.size() + end.size() && leaf.rfind(start, 0) == 0
			&& leaf.compare(leaf.size() - end.size(), end.size(), end) == 0)
			return std::stoi(leaf.substr(start.size(), leaf.size() - start.size() - end.size()));
	}
	return -1;
}

bool
IsLeafFor(const std::string& leaf, const char* prefix, int counter, time_t before)
{
	return CounterOf(leaf, prefix, before) == counter;
}

} // namespace

TEST_F(FileUtilsTest, UniqueNameGoesToCommonTempFolder)
{
	BPath temp;
	ASSERT_EQ(find_directory(B_COMMON_TEMP_DIRECTORY, &temp), B_OK);
	BPath path;
	time_t before = time(NULL);
	ASSERT_TRUE(LibUniqueName(path, "zip"));
	std::string folder = temp.Path();
	EXPECT_EQ(std::string(path.Path()).rfind(folder + "/", 0), 0u) << path.Path();
	int counter = CounterOf(path.Leaf(), "zip", before);
	EXPECT_GE(counter, 1) << path.Leaf();

	// An explicit folder is kept.
	BPath mine(Path("here").c_str());
	ASSERT_TRUE(LibUniqueName(mine, "p"));
	EXPECT_EQ(std::string(mine.Path()).rfind(Path("here/p"), 0), 0u) << mine.Path();
	// Another prefix and another folder still take the next number, because the counter is shared
	// by both calls.
	EXPECT_EQ(CounterOf(mine.Leaf(), "p", before), counter + 1) << mine.Leaf();
}

TEST_F(FileUtilsTest, UniqueNameCounterRestartsAfterTenThousand)
{
	// The counter is one value for the whole process; start from where it is.
	time_t before = time(NULL);
	int counter = CounterOf(UniqueLeaf("t"), "t", before);
	ASSERT_GE(counter, 1);
	std::string leaf;
	// Uses up the numbers through 10000. If the counter already stood at 10000, the loop makes no
	// name and leaf stays empty, which is why the check below is conditional.
	for (; counter < 10000; counter++)
		leaf = UniqueLeaf("t");
	if (!leaf.empty()) {
		EXPECT_TRUE(IsLeafFor(leaf, "t", 10000, before)) << leaf;
	}
	// Taken afresh, so that CounterOf searches from just before the next name and not from the
	// start of the loop.
	before = time(NULL);
	EXPECT_TRUE(IsLeafFor(UniqueLeaf("t"), "t", 1, before));
}

TEST_F(FileUtilsTest, UniqueNameSkipsExistingEntries)
{
	time_t now = time(NULL);
	int counter = CounterOf(UniqueLeaf("x"), "x", now);
	ASSERT_GE(counter, 1);
	// Keeps counter + 3 well away from the restart after 10000, which would break the sums below.
	ASSERT_LT(counter, 9000);
	// Claim the names of the next two counter values, for this second and the next.
	for (time_t t = now; t <= now + 1; t++) {
		for (int next : {counter + 1, counter + 2}) {
			std::string name = "x" + std::to_string(next) + std::to_string(getpid())
				+ std::to_string(t);
			WriteFile("claimed/" + name, "taken");
		}
	}
	BPath path(Path("claimed").c_str());
	ASSERT_TRUE(LibUniqueName(path, "x"));
	EXPECT_FALSE(Exists(path.Path())) << path.Path();
	// The two claimed numbers are passed over, and each one skipped uses up a counter value.
	EXPECT_EQ(CounterOf(path.Leaf(), "x", now), counter + 3) << path.Leaf();
}

TEST_F(FileUtilsTest, UniqueNamesDifferAcrossThreads)
{
	const int kThreads = 8;
	// 8 * 400 = 3200 names stay below the 10000 counter values, so names made within one second
	// can still all differ.
	const int kNamesEach = 400;
	std::mutex lock;
	std::set<std::string> names;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&] {
			// Names are gathered per thread and merged under the lock once at the end; locking
			// around each call would keep the threads from really competing.
			std::vector<std::string> mine;
			for (int i = 0; i < kNamesEach; i++) {
				// Built anew each time, since LibUniqueName turns the folder in path into the full
				// name.
				BPath path(Path("u").c_str());
				if (LibUniqueName(path, "n"))
					mine.push_back(path.Leaf());
			}
			std::lock_guard<std::mutex> guard(lock);
			names.insert(mine.begin(), mine.end());
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	// The set drops duplicates, and a failed call adds nothing, so either fault makes the count
	// fall short of 3200.
	EXPECT_EQ(names.size(), size_t(kThreads * kNamesEach));
}

TEST_F(FileUtilsTest, StdDirTableBothWays)
{
	// Starts with a different folder, so the comparison below shows that the lookup really wrote
	// its result.
	directory_which which = B_DESKTOP_DIRECTORY;
	EXPECT_TRUE(LibGetStdDirName("Common Temporary", which));
	EXPECT_EQ(which, B_COMMON_TEMP_DIRECTORY);
	EXPECT_EQ(int(which), 2014);
	// The lookup is case sensitive, and empty or NULL names are answered with false.
	EXPECT_FALSE(LibStdDirNameExists("common temporary"));
	EXPECT_FALSE(LibStdDirNameExists(""));
	EXPECT_FALSE(LibStdDirNameExists(NULL));
	EXPECT_TRUE(LibStdDirNameExists("User Settings"));

	LibString name("unchanged");
	EXPECT_FALSE(LibGetStdDirName(directory_which(5000), name));
	EXPECT_STREQ(name, "unchanged");
	EXPECT_TRUE(LibGetStdDirName(B_COMMON_BIN_DIRECTORY, name));
	EXPECT_STREQ(name, "Common Bin");

	// Every row maps back to itself and names a folder the platform knows.
	ASSERT_EQ(LibCountStdDirs(), 51);
	std::set<std::string> seen;
	for (int32 i = 0; i < LibCountStdDirs(); i++) {
		const char* shown = NULL;
		ASSERT_TRUE(LibGetStdDirAt(i, which, shown));
		// insert reports false for a name already seen, so two rows can't share one name.
		EXPECT_TRUE(seen.insert(shown).second) << shown;
		directory_which back;
		ASSERT_TRUE(LibGetStdDirName(shown, back));
		EXPECT_EQ(back, which);
		BPath folder;
		EXPECT_EQ(find_directory(which, &folder), B_OK) << shown;
	}
	const char* none = NULL;
	// Valid indexes run from 0 to 50, so 51 is the first one past the end.
	EXPECT_FALSE(LibGetStdDirAt(51, which, none));
	EXPECT_FALSE(LibGetStdDirAt(-1, which, none));
}

TEST_F(FileUtilsTest, BytesAsText)
{
	struct Case {
		uint32 bytes;
		int precision;
		const char* text;
	};
	// A unit is used only above its limit, not at it: 1024 stays in bytes and 1025 becomes 1.00
	// KB. In the same way 1048576 is still 1024 KB. The last row is 3 MB plus half of 1048576,
	// thus 3.5 MB.
	const Case cases[] = {
		{0, 0, "0 bytes"},
		{1024, 0, "1024 bytes"},
		{1025, 2, "1.00 KB"},
		{2048, 1, "2.0 KB"},
		{1048576, 0, "1024 KB"},
		{1048577, 2, "1.00 MB"},
		{3 * 1048576 + 524288, 1, "3.5 MB"},
	};
	for (const Case& c : cases) {
		LibString text;
		LibBytesToString(c.bytes, text, c.precision);
		EXPECT_STREQ(text, c.text) << c.bytes;
	}
}

TEST_F(FileUtilsTest, TextAsBytes)
{
	struct Case {
		const char* text;
		uint32 bytes;
	};
	// Only numbers followed by KB or MB in capitals convert, as in 1.5 * 1048576 = 1572864.
	// Refused text, including negative amounts and plain byte counts, gives 0, so a caller can't
	// tell it from a real zero.
	const Case cases[] = {
		{"2 KB", 2048},
		{"1.5 MB", 1572864},
		{"0.5 KB", 512},
		{"3 kb", 0},
		{"1024 bytes", 0},
		{"abc KB", 0},
		{"12", 0},
		{"-1 KB", 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(LibStringToBytes(c.text), c.bytes) << c.text;
}

TEST_F(FileUtilsTest, PathHelpers)
{
	WriteFile("folder/file name", "x");
	entry_ref ref;
	ASSERT_TRUE(LibGetEntryRef(Path("folder/file name").c_str(), ref));
	LibString full;
	ASSERT_TRUE(LibGetFullPath(ref, full));
	EXPECT_STREQ(full, Path("folder/file name").c_str());

	entry_ref parent = LibGetParentRef(ref);
	ASSERT_TRUE(LibGetFullPath(parent, full));
	EXPECT_STREQ(full, Path("folder").c_str());

	BPath joined;
	ASSERT_TRUE(LibGetPath(parent, "other", joined));
	EXPECT_STREQ(joined.Path(), Path("folder/other").c_str());

	LibString folder;
	ASSERT_TRUE(LibGetParentPath(Path("folder/file name").c_str(), folder));
	EXPECT_STREQ(folder, Path("folder").c_str());

	char leaf[B_FILE_NAME_LENGTH];
	ASSERT_TRUE(LibGetChildName(Path("folder/file name").c_str(), leaf));
	EXPECT_STREQ(leaf, "file name");
	// Longer than the buffer: the name is cut to leave room for the terminating zero, and the call
	// still succeeds.
	std::string longName(400, 'n');
	ASSERT_TRUE(LibGetChildName(("/x/" + longName).c_str(), leaf));
	EXPECT_EQ(strlen(leaf), size_t(B_FILE_NAME_LENGTH - 1));

	// Eight bytes hold seven characters of the path and the zero; here too a cut result counts as
	// success.
	char settings[8];
	ASSERT_TRUE(LibGetSettingsPath(settings, int(sizeof(settings))));
	EXPECT_EQ(strlen(settings), sizeof(settings) - 1);
	LibString settingsPath;
	ASSERT_TRUE(LibGetSettingsPath(settingsPath));
	EXPECT_EQ(std::string(settingsPath).rfind(VarnookTest::HomeDir(), 0), 0u);

	// The folder reported is the one holding the running program, not the shell's current
	// directory, so it is compared with the link in /proc.
	BPath program;
	ASSERT_TRUE(LibGetWorkingDirectory(program));
	char self[PATH_MAX];
	// readlink writes no terminating zero. One byte is held back for it and it is set by hand
	// below.
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	self[length] = '\0';
	EXPECT_EQ(std::string(program.Path()) + "/", std::string(self).substr(0, std::string(self).rfind('/') + 1));
}

TEST_F(FileUtilsTest, FilePathFromSavePanelReply)
{
	entry_ref folder;
	ASSERT_TRUE(LibGetEntryRef(VarnookTest::TestDir().c_str(), folder));
	struct Case {
		const char* name;
		int32 length;
		const char* leaf;
	};
	// Blanks and tabs around the name are trimmed before its length is returned, so the first row
	// gives 10. A name of blanks alone counts as empty and returns 0.
	const Case cases[] = {
		{"  report.txt \t", 10, "report.txt"},
		{"   ", 0, NULL},
		{"", 0, NULL},
	};
	for (const Case& c : cases) {
		BMessage reply('SAVE');
		reply.AddRef("directory", &folder);
		reply.AddString("name", c.name);
		BPath path;
		EXPECT_EQ(LibGetFilePath(&reply, path), c.length) << c.name;
		if (c.leaf != NULL) {
			EXPECT_STREQ(path.Path(), Path(c.leaf).c_str());
		}
	}
	// A reply without fields, or no reply at all, is reported as length 0 as well.
	BMessage empty('SAVE');
	BPath path;
	EXPECT_EQ(LibGetFilePath(&empty, path), 0);
	EXPECT_EQ(LibGetFilePath(NULL, path), 0);
}
