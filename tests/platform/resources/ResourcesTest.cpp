#include <Resources.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <File.h>
#include <StorageDefs.h>

#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

const size_t kTrailerSize = 40;

std::string
Pattern(size_t length, unsigned seed)
{
	std::string data(length, '\0');
	for (size_t i = 0; i < length; i++)
		data[i] = char((i * 131 + seed * 7 + (i >> 9)) & 0xff);
	return data;
}

// The whole block, read back through FindResource (which the caller frees).
std::string
Find(BResources& resources, type_code type, int32 id)
{
	size_t length = 0;
	void* data = resources.FindResource(type, id, &length);
	if (data == nullptr)
		return "<none>";
	std::string result(static_cast<const char*>(data), length);
	free(data);
	return result;
}

// Opens a store read-only, as a program would; it becomes writable itself.
struct Store {
	explicit Store(const std::string& path, bool clobber = false)
		: file(path.c_str(), B_READ_ONLY)
		, resources(&file, clobber)
	{
	}

	BFile file;
	BResources resources;
};

void
PutLE(std::string& bytes, size_t at, uint64 value, int size)
{
	for (int i = 0; i < size; i++)
		bytes[at + i] = char(uint8(value >> (8 * i)));
}

uint64
GetLE(const std::string& bytes, size_t at, int size)
{
	uint64 value = 0;
	for (int i = 0; i < size; i++)
		value |= uint64(uint8(bytes[at + i])) << (8 * i);
	return value;
}

} // namespace

TEST(ResourcesTest, RoundTripsByIdAndNameAndSurvivesReopening)
{
	std::string path = WriteFile("plain.bin", "the file's own bytes");
	{
		Store store(path);
		ASSERT_EQ(B_OK, store.resources.InitCheck());
		EXPECT_EQ(0, store.resources.CountResources());
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 2000, "zip data", 8, "Ostrel"));
		ASSERT_EQ(
			B_OK, store.resources.AddResource('CSTR', 2002, "config", 7, "VNK:configuration"));
		uint32 size = 12345;
		ASSERT_EQ(
			B_OK, store.resources.AddResource('ULNG', 2003, &size, 4, "VNK:deinstaller_size"));
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 7, "", 0, nullptr));
		// Adding the same type and id again replaces the block.
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 2000, "new zip", 7, "Ostrel"));
		EXPECT_EQ("new zip", Find(store.resources, 'RAWT', 2000));
	}
	EXPECT_EQ(0, ReadFile(path).compare(0, 20, "the file's own bytes"));

	Store store(path);
	ASSERT_EQ(B_OK, store.resources.InitCheck());
	EXPECT_EQ(4, store.resources.CountResources());
	EXPECT_TRUE(store.resources.HasResource('RAWT', 2000));
	EXPECT_TRUE(store.resources.HasResource('ULNG', "VNK:deinstaller_size"));
	EXPECT_FALSE(store.resources.HasResource('RAWT', 2003));
	EXPECT_FALSE(store.resources.HasResource('RAWT', "VNK:deinstaller_size"));
	EXPECT_EQ(std::string("config\0", 7), Find(store.resources, 'CSTR', 2002));
	EXPECT_EQ("", Find(store.resources, 'RAWT', 7));
	EXPECT_EQ("<none>", Find(store.resources, 'RAWT', 8));

	size_t length = 0;
	void* byName = store.resources.FindResource('ULNG', "VNK:deinstaller_size", &length);
	ASSERT_NE(nullptr, byName);
	EXPECT_EQ(4u, length);
	EXPECT_EQ(12345u, *static_cast<uint32*>(byName));
	free(byName);

	const char* name = nullptr;
	ASSERT_TRUE(store.resources.GetResourceInfo('CSTR', 2002, &name, &length));
	EXPECT_STREQ("VNK:configuration", name);
	EXPECT_EQ(7u, length);
	int32 id = 0;
	ASSERT_TRUE(store.resources.GetResourceInfo('RAWT', "Ostrel", &id, &length));
	EXPECT_EQ(2000, id);

	// By index, in the order the blocks were added (a replaced one goes last).
	std::vector<std::string> listed;
	type_code type;
	for (int32 i = 0; store.resources.GetResourceInfo(i, &type, &id, &name, &length); i++)
		listed.push_back(std::to_string(id) + ":" + name + ":" + std::to_string(length));
	EXPECT_EQ((std::vector<std::string> { "2002:VNK:configuration:7", "2003:VNK:deinstaller_size:4",
				  "7::0", "2000:Ostrel:7" }),
		listed);
	ASSERT_TRUE(store.resources.GetResourceInfo('RAWT', 1, &id, &name, &length));
	EXPECT_EQ(2000, id);
	EXPECT_FALSE(store.resources.GetResourceInfo('RAWT', 2, &id, &name, &length));
	EXPECT_FALSE(store.resources.GetResourceInfo(4, &type, &id, &name, &length));

	// LoadResource keeps the data; it names the block for info and removal.
	const void* loaded = store.resources.LoadResource('RAWT', 2000, &length);
	ASSERT_NE(nullptr, loaded);
	EXPECT_EQ("new zip", std::string(static_cast<const char*>(loaded), length));
	ASSERT_TRUE(store.resources.GetResourceInfo(loaded, &type, &id, &length, &name));
	EXPECT_EQ(2000, id);
	EXPECT_EQ(B_OK, store.resources.RemoveResource(loaded));
	EXPECT_FALSE(store.resources.HasResource('RAWT', 2000));
	EXPECT_EQ(B_BAD_VALUE, store.resources.RemoveResource('RAWT', 2000));
}

TEST(ResourcesTest, WritesAtOffsetsGrowBlocksAndReadsParts)
{
	std::string path = WriteFile("grow.bin", "head");
	std::string first = Pattern(10000, 1);
	std::string second = Pattern(3000, 2);
	{
		Store store(path);
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 1, first.data(), 100));
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 2, second.data(), second.size()));
		// Growing the first block, which is not last, moves it; the second
		// must stay intact.
		for (size_t offset = 100; offset < first.size(); offset += 700) {
			size_t piece = std::min<size_t>(700, first.size() - offset);
			ASSERT_EQ(B_OK,
				store.resources.WriteResource(
					'RAWT', 1, first.data() + offset, off_t(offset), piece));
		}
		// Overwrite inside, then write past the end: the gap reads as zeros.
		ASSERT_EQ(B_OK, store.resources.WriteResource('RAWT', 2, "XYZ", 10, 3));
		second.replace(10, 3, "XYZ");
		ASSERT_EQ(B_OK, store.resources.WriteResource('RAWT', 2, "end", 4000, 3));
		second += std::string(1000, '\0') + "end";
		EXPECT_EQ(first, Find(store.resources, 'RAWT', 1));
		EXPECT_EQ(second, Find(store.resources, 'RAWT', 2));
		EXPECT_EQ(B_BAD_VALUE, store.resources.WriteResource('RAWT', 9, "x", 0, 1));
		EXPECT_EQ(B_BAD_VALUE, store.resources.WriteResource('RAWT', 1, "x", -1, 1));
	}
	Store store(path);
	EXPECT_EQ(first, Find(store.resources, 'RAWT', 1));
	EXPECT_EQ(second, Find(store.resources, 'RAWT', 2));
	char buffer[16];
	memset(buffer, '#', sizeof(buffer));
	ASSERT_EQ(B_OK, store.resources.ReadResource('RAWT', 1, buffer, 9995, sizeof(buffer)));
	EXPECT_EQ(first.substr(9995), std::string(buffer, 5));
	EXPECT_EQ('#', buffer[5]);
	EXPECT_EQ(B_OK, store.resources.ReadResource('RAWT', 1, buffer, 10000, 4));
	EXPECT_EQ(B_BAD_VALUE, store.resources.ReadResource('RAWT', 1, buffer, 10001, 4));
	EXPECT_EQ(B_BAD_VALUE, store.resources.ReadResource('RAWT', 3, buffer, 0, 4));
}

TEST(ResourcesTest, PiecesOfEightKiBRebuildTheData)
{
	// The way archives are stored: the first piece added, the rest written
	// at growing offsets.
	for (size_t size : { size_t(0), size_t(8192), size_t(8193), size_t(3 * 8192 + 17) }) {
		SCOPED_TRACE(size);
		std::string path = WriteFile("pieces-" + std::to_string(size), "ELF");
		std::string data = Pattern(size, unsigned(size));
		{
			Store store(path);
			size_t piece = std::min<size_t>(8192, size);
			ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 2100, data.data(), piece, "a"));
			for (size_t offset = piece; offset < size; offset += 8192) {
				ASSERT_EQ(B_OK,
					store.resources.WriteResource('RAWT', 2100, data.data() + offset, off_t(offset),
						std::min<size_t>(8192, size - offset)));
			}
		}
		Store store(path);
		EXPECT_EQ(data, Find(store.resources, 'RAWT', 2100));
		// A block of a file system block or more starts at a multiple of one.
		struct stat st;
		ASSERT_EQ(0, stat(path.c_str(), &st));
		std::string bytes = ReadFile(path);
		uint64 offset = GetLE(bytes, size_t(GetLE(bytes, bytes.size() - kTrailerSize + 8, 8)) + 8, 8);
		if (size >= size_t(st.st_blksize))
			EXPECT_EQ(0u, offset % uint64(st.st_blksize));
		else
			EXPECT_EQ(3u, offset);
	}
}

TEST(ResourcesTest, RemovingEveryBlockRestoresTheOriginalBytes)
{
	std::string original = Pattern(5000, 9);
	std::string path = WriteFile("restore.bin", original);
	{
		Store store(path);
		for (int32 id = 0; id < 5; id++) {
			std::string data = Pattern(1000 + size_t(id), unsigned(id));
			ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', id, data.data(), data.size()));
		}
	}
	{
		// Removing blocks from the middle leaves gaps that Sync closes.
		Store store(path);
		ASSERT_EQ(B_OK, store.resources.RemoveResource('RAWT', 1));
		ASSERT_EQ(B_OK, store.resources.RemoveResource('RAWT', 3));
		ASSERT_EQ(B_OK, store.resources.Sync());
		EXPECT_EQ(Pattern(1004, 4), Find(store.resources, 'RAWT', 4));
	}
	{
		Store store(path);
		EXPECT_EQ(3, store.resources.CountResources());
		EXPECT_EQ(Pattern(1000, 0), Find(store.resources, 'RAWT', 0));
		EXPECT_EQ(Pattern(1002, 2), Find(store.resources, 'RAWT', 2));
		EXPECT_EQ(Pattern(1004, 4), Find(store.resources, 'RAWT', 4));
		// The store holds exactly the blocks (small ones packed), an index
		// and the trailer.
		size_t index = 3 * (26 + 1);
		EXPECT_EQ(
			original.size() + 1000 + 1002 + 1004 + index + kTrailerSize, ReadFile(path).size());
		for (int32 id : { 0, 2, 4 })
			ASSERT_EQ(B_OK, store.resources.RemoveResource('RAWT', id));
	}
	EXPECT_EQ(original, ReadFile(path));
}

TEST(ResourcesTest, WorksOnFilesOpenedInAnyMode)
{
	// Files the program writes are opened write-only; their resources must
	// still be readable and writable.
	for (uint32 mode : { uint32(B_WRITE_ONLY), uint32(B_READ_WRITE), uint32(B_READ_ONLY) }) {
		SCOPED_TRACE(mode);
		std::string path = WriteFile("mode.bin", "body");
		{
			BFile file(path.c_str(), mode);
			BResources resources(&file);
			ASSERT_EQ(B_OK, resources.InitCheck());
			ASSERT_EQ(B_OK, resources.AddResource('CSTR', 2002, "cfg", 3, "VNK:configuration"));
			EXPECT_EQ("cfg", Find(resources, 'CSTR', 2002));
		}
		Store store(path);
		EXPECT_EQ("cfg", Find(store.resources, 'CSTR', 2002));
	}
}

TEST(ResourcesTest, ClobberDropsExistingResources)
{
	std::string path = WriteFile("clobber.bin", "body");
	{
		Store store(path);
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 1, "one", 3));
	}
	{
		Store store(path, true);
		ASSERT_EQ(B_OK, store.resources.InitCheck());
		EXPECT_EQ(0, store.resources.CountResources());
	}
	EXPECT_EQ("body", ReadFile(path));
}

TEST(ResourcesTest, SeesChangesMadeThroughAnotherObject)
{
	// A store with no changes of its own (such as the cached resources of the
	// running program) reads the file again when someone else changed it.
	std::string path = WriteFile("shared.bin", "x");
	Store reader(path);
	EXPECT_FALSE(reader.resources.HasResource('CSTR', 1));
	{
		Store writer(path);
		ASSERT_EQ(B_OK, writer.resources.AddResource('CSTR', 1, "hello", 5));
	}
	EXPECT_EQ("hello", Find(reader.resources, 'CSTR', 1));
}

TEST(ResourcesTest, ElfProgramWithResourcesStillRuns)
{
	std::string program = TestDir() + "/true-copy";
	fs::copy_file("/bin/true", program);
	std::string original = ReadFile(program);
	std::string payload = Pattern(200000, 3);
	{
		Store store(program);
		ASSERT_EQ(B_OK, store.resources.InitCheck());
		EXPECT_EQ(0, store.resources.CountResources());
		ASSERT_EQ(B_OK,
			store.resources.AddResource('RAWT', 2000, payload.data(), payload.size(), "Ostrel"));
		ASSERT_EQ(B_OK, store.resources.AddResource('CSTR', 2002, "cfg", 4, "VNK:configuration"));
	}
	EXPECT_EQ(0, RunProgram({ program }));
	Store store(program);
	EXPECT_EQ(payload, Find(store.resources, 'RAWT', 2000));
	EXPECT_EQ(0, ReadFile(program).compare(0, original.size(), original));
}

// Damaged stores: each case changes a real store's bytes; opening must give
// B_BAD_DATA (or, where the trailer is no longer recognisable, no resources)
// and never read or allocate past the file.
TEST(ResourcesTest, DamagedStoresAreRefused)
{
	std::string path = WriteFile("good.bin", "body of the file");
	{
		Store store(path);
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 1, "first block", 11, "one"));
		ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 2, "second", 6, "two"));
	}
	const std::string good = ReadFile(path);
	const size_t t = good.size() - kTrailerSize;
	const size_t index = size_t(GetLE(good, t + 8, 8));
	// The first entry's fields.
	const size_t offset1 = index + 8;
	const size_t length1 = index + 16;
	const size_t nameLength1 = index + 24;
	const size_t name1 = index + 26;

	struct Case {
		const char* what;
		std::function<void(std::string&)> damage;
		status_t expected;
	};
	const Case cases[] = {
		{ "empty file", [](std::string& b) { b.clear(); }, B_OK },
		{ "trailer cut short", [](std::string& b) { b.resize(b.size() - 1); }, B_OK },
		{ "only the trailer", [](std::string& b) { b = b.substr(b.size() - kTrailerSize); },
			B_BAD_DATA },
		{ "index offset past the end", [&](std::string& b) { PutLE(b, t + 8, 1ull << 40, 8); },
			B_BAD_DATA },
		{ "index size too large", [&](std::string& b) { PutLE(b, t + 16, 0xffffffff, 4); },
			B_BAD_DATA },
		{ "huge count", [&](std::string& b) { PutLE(b, t + 20, 0xffffffff, 4); }, B_BAD_DATA },
		{ "count too large for the index", [&](std::string& b) { PutLE(b, t + 20, 3, 4); },
			B_BAD_DATA },
		{ "count too small", [&](std::string& b) { PutLE(b, t + 20, 1, 4); }, B_BAD_DATA },
		{ "base past the index", [&](std::string& b) { PutLE(b, t, index + 1, 8); }, B_BAD_DATA },
		{ "unknown version", [&](std::string& b) { PutLE(b, t + 24, 2, 4); }, B_BAD_DATA },
		{ "wrong trailer size", [&](std::string& b) { PutLE(b, t + 28, 41, 4); }, B_BAD_DATA },
		{ "block past the end", [&](std::string& b) { PutLE(b, offset1, 1ull << 62, 8); },
			B_BAD_DATA },
		{ "block length past the index",
			[&](std::string& b) { PutLE(b, length1, 0xffffffffffffffffull, 8); }, B_BAD_DATA },
		{ "block inside the file's own bytes", [&](std::string& b) { PutLE(b, offset1, 0, 8); },
			B_BAD_DATA },
		{ "overlapping blocks",
			[&](std::string& b) {
				// The second entry follows the first one's name "one".
				uint64 second = GetLE(good, index + 30 + 8, 8);
				PutLE(b, length1, second - GetLE(good, offset1, 8) + 1, 8);
			},
			B_BAD_DATA },
		{ "same type and id twice", [&](std::string& b) { PutLE(b, index + 4, 2, 4); },
			B_BAD_DATA },
		{ "name without terminator", [&](std::string& b) { b[name1 + 3] = 'x'; }, B_BAD_DATA },
		{ "name with a NUL inside", [&](std::string& b) { b[name1 + 1] = '\0'; }, B_BAD_DATA },
		{ "name length zero", [&](std::string& b) { PutLE(b, nameLength1, 0, 2); }, B_BAD_DATA },
		{ "name length past the index", [&](std::string& b) { PutLE(b, nameLength1, 0xffff, 2); },
			B_BAD_DATA },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string bytes = good;
		c.damage(bytes);
		std::string damaged = WriteFile("damaged.bin", bytes);
		{
			Store store(damaged);
			EXPECT_EQ(c.expected, store.resources.InitCheck());
			if (c.expected == B_OK)
				EXPECT_EQ(0, store.resources.CountResources());
			else
				EXPECT_FALSE(store.resources.HasResource('RAWT', 1));
		}
		// Nothing was written to a store that could not be read.
		EXPECT_EQ(bytes, ReadFile(damaged));
		if (c.expected == B_BAD_DATA) {
			// Clobbering starts afresh and leaves a readable file.
			{
				Store store(damaged, true);
				ASSERT_EQ(B_OK, store.resources.InitCheck());
				ASSERT_EQ(B_OK, store.resources.AddResource('RAWT', 5, "new", 3));
			}
			Store store(damaged);
			EXPECT_EQ(B_OK, store.resources.InitCheck());
			EXPECT_EQ("new", Find(store.resources, 'RAWT', 5));
		}
	}
}

TEST(ResourcesTest, RandomTruncationsAndFlipsNeverCrash)
{
	std::string path = WriteFile("real.bin", Pattern(3000, 4));
	{
		Store store(path);
		for (int32 id = 0; id < 20; id++) {
			std::string data = Pattern(50 + size_t(id) * 13, unsigned(id));
			std::string name = "block " + std::to_string(id);
			ASSERT_EQ(B_OK,
				store.resources.AddResource('RAWT', id, data.data(), data.size(), name.c_str()));
		}
	}
	const std::string good = ReadFile(path);
	std::mt19937 random(1234);
	for (int round = 0; round < 300; round++) {
		std::string bytes = good;
		if (round % 2 == 0) {
			bytes.resize(random() % bytes.size());
		} else {
			// Flip a few bytes in the index and trailer.
			for (int i = 0; i < 3; i++)
				bytes[bytes.size() - 1 - random() % 700] ^= char(1 + random() % 255);
		}
		std::string damaged = WriteFile("damaged.bin", bytes);
		Store store(damaged);
		status_t status = store.resources.InitCheck();
		ASSERT_TRUE(status == B_OK || status == B_BAD_DATA) << strerror_be(status);
		// Whatever was accepted can be read without going past the file.
		for (int32 i = 0; i < store.resources.CountResources(); i++) {
			type_code type;
			int32 id;
			const char* name;
			size_t length;
			ASSERT_TRUE(store.resources.GetResourceInfo(i, &type, &id, &name, &length));
			ASSERT_LE(length, bytes.size());
			size_t found = 0;
			void* data = store.resources.FindResource(type, id, &found);
			ASSERT_NE(nullptr, data);
			free(data);
		}
	}
}

TEST(ResourcesTest, UnboundStoreFailsEveryCall)
{
	BResources resources;
	EXPECT_EQ(B_NO_INIT, resources.InitCheck());
	EXPECT_NE(B_OK, resources.AddResource('RAWT', 1, "x", 1));
	EXPECT_EQ(nullptr, resources.FindResource('RAWT', 1, nullptr));
	EXPECT_FALSE(resources.HasResource('RAWT', 1));
	BFile missing("does-not-exist", B_READ_ONLY);
	EXPECT_NE(B_OK, resources.SetTo(&missing));
	EXPECT_EQ(B_BAD_VALUE, resources.SetTo(nullptr));
}

// The test helper program stores a text in its own resources while it runs
// and reads it back; Linux does not let a running program be opened for
// writing, so this goes through a copy renamed over the program.
TEST(ResourcesTest, RunningProgramChangesItsOwnResources)
{
	std::string program = TestDir() + "/selfwriter";
	fs::copy_file(BinDir() + "/test-res-selfwriter", program);
	ASSERT_EQ(0, chmod(program.c_str(), 0751));
	// The program's attributes (its file type, say) move to the replacement.
	bool attributes = setxattr(program.c_str(), "user.test", "value", 5, 0) == 0;
	std::string output;
	ASSERT_EQ(0, RunProgram({ program, "write", "first text" }, &output)) << output;
	EXPECT_EQ("first text\n", output);
	ASSERT_EQ(0, RunProgram({ program, "write", "second" }, &output)) << output;
	EXPECT_EQ("second\n", output);
	// The program still runs, keeps its permissions and finds the text.
	ASSERT_EQ(0, RunProgram({ program, "read" }, &output)) << output;
	EXPECT_EQ("second\n", output);
	struct stat st;
	ASSERT_EQ(0, stat(program.c_str(), &st));
	EXPECT_EQ(0751u, st.st_mode & 07777);
	if (attributes) {
		char value[16];
		ASSERT_EQ(5, getxattr(program.c_str(), "user.test", value, sizeof(value)));
		EXPECT_EQ("value", std::string(value, 5));
	}
	// No copy is left behind.
	int files = 0;
	for (const auto& entry : fs::directory_iterator(TestDir())) {
		(void)entry;
		files++;
	}
	EXPECT_EQ(3, files); // home, tmp and the program
}

TEST(ResourcesTest, RunningProgramInUnwritableFolderFailsWithReason)
{
	std::string folder = TestDir() + "/locked";
	fs::create_directories(folder);
	std::string program = folder + "/selfwriter";
	fs::copy_file(BinDir() + "/test-res-selfwriter", program);
	std::vector<std::string> argv = { program, "write", "text" };
	if (geteuid() == 0) {
		// Root may write anywhere: the helper gives up root for a user that
		// owns the program but not the folder.
		const uid_t nobody = 65534;
		ASSERT_EQ(0, chmod(TestDir().c_str(), 0755));
		ASSERT_EQ(0, chown(program.c_str(), nobody, nobody));
		setenv("VARNOOK_TEST_UID", std::to_string(nobody).c_str(), 1);
	}
	ASSERT_EQ(0, chmod(program.c_str(), 0755));
	ASSERT_EQ(0, chmod(folder.c_str(), 0555));
	std::string before = ReadFile(program);
	std::string output;
	int status = RunProgram(argv, &output);
	unsetenv("VARNOOK_TEST_UID");
	EXPECT_EQ(1, status);
	EXPECT_EQ("error: Permission denied\n", output);
	EXPECT_EQ(before, ReadFile(program));
	int files = 0;
	for (const auto& entry : fs::directory_iterator(folder)) {
		(void)entry;
		files++;
	}
	EXPECT_EQ(1, files);
	chmod(folder.c_str(), 0755);
}
