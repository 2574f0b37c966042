/*
 * Reads, writes, seeks and resizes files through BFile, and checks what each open mode allows.
 * Read and Write move the file position, while ReadAt and WriteAt take their own offset and leave
 * it alone. Contents are confirmed by reading the path separately, after the BFile has been unset
 * or has gone out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <Directory.h>
#include <Entry.h>
#include <File.h>

#include "TestEnvironment.h"

using VarnookTest::ReadFile;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

TEST(FileTest, WriteReadSeekAndSize)
{
	std::string path = TestDir() + "/data.bin";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_TRUE(file.IsReadable());
	EXPECT_TRUE(file.IsWritable());
	ASSERT_EQ(file.Write("hello world", 11), 11);
	EXPECT_EQ(file.Position(), 11);
	EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
	char buffer[16] = {};
	// From position 6 only 5 of the 11 bytes remain, so a request for 16 returns 5. The next read,
	// at the end of the file, returns 0 and not an error.
	ASSERT_EQ(file.Read(buffer, sizeof(buffer)), 5);
	EXPECT_STREQ(buffer, "world");
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);

	ASSERT_EQ(file.WriteAt(0, "J", 1), 1);
	memset(buffer, 0, sizeof(buffer));
	ASSERT_EQ(file.ReadAt(0, buffer, 5), 5);
	EXPECT_STREQ(buffer, "Jello");
	// ReadAt and WriteAt leave the position alone.
	EXPECT_EQ(file.Position(), 11);

	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	ASSERT_EQ(file.SetSize(5), B_OK);
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	// After the cut to 5 bytes, two back from the end is position 3.
	EXPECT_EQ(file.Seek(-2, SEEK_END), 3);
	file.Unset();
	EXPECT_EQ(ReadFile(path), "Jello");
}

TEST(FileTest, OpenModes)
{
	std::string path = WriteFile("modes.txt", "12345");
	{
		// Opened write-only and created when missing, without truncation.
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(file.InitCheck(), B_OK);
		EXPECT_FALSE(file.IsReadable());
		// Two bytes replace the first two of "12345" and the rest stays, giving "ab345".
		ASSERT_EQ(file.Write("ab", 2), 2);
		char c;
		EXPECT_EQ(file.Read(&c, 1), B_NOT_ALLOWED);
	}
	EXPECT_EQ(ReadFile(path), "ab345");
	{
		BFile file(path.c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
		// Opening at the end puts the position at 5, so "!" becomes the sixth byte; the X at
		// offset 0 then gives "Xb345!".
		EXPECT_EQ(file.Position(), 5);
		ASSERT_EQ(file.Write("!", 1), 1);
		// Open-at-end does not send WriteAt to the end.
		ASSERT_EQ(file.WriteAt(0, "X", 1), 1);
	}
	EXPECT_EQ(ReadFile(path), "Xb345!");
	{
		BFile file(path.c_str(), B_READ_WRITE | B_ERASE_FILE);
		// Nothing is written in this block: opening with B_ERASE_FILE alone empties the file.
		ASSERT_EQ(file.InitCheck(), B_OK);
	}
	EXPECT_EQ(ReadFile(path), "");
	{
		BFile file(path.c_str(), B_READ_ONLY);
		ASSERT_EQ(file.InitCheck(), B_OK);
		EXPECT_EQ(file.Write("x", 1), B_NOT_ALLOWED);
		// Resizing counts as writing and is refused on a file opened for reading only.
		EXPECT_EQ(file.SetSize(10), B_NOT_ALLOWED);
	}

	BFile exclusive(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	EXPECT_EQ(exclusive.InitCheck(), B_FILE_EXISTS);
	BFile missing((TestDir() + "/missing").c_str(), B_READ_ONLY);
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
	BFile folder(TestDir().c_str(), B_READ_ONLY);
	EXPECT_EQ(folder.InitCheck(), B_IS_A_DIRECTORY);
	// The failed open leaves an object that can still be called; the write just returns a negative
	// value.
	EXPECT_LT(folder.Write("x", 1), 0);
}

TEST(FileTest, OpensFromRefEntryAndFolder)
{
	std::string path = WriteFile("sub/ref file.txt", "ref");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	char buffer[8] = {};

	BFile byRef(&ref, B_READ_ONLY);
	ASSERT_EQ(byRef.Read(buffer, 3), 3);
	EXPECT_STREQ(buffer, "ref");

	BEntry entry(path.c_str());
	BFile byEntry(&entry, B_READ_ONLY);
	EXPECT_EQ(byEntry.InitCheck(), B_OK);

	BDirectory dir((TestDir() + "/sub").c_str());
	// The name is taken relative to the folder object, so no full path is needed.
	BFile byDir(&dir, "ref file.txt", B_READ_ONLY);
	EXPECT_EQ(byDir.InitCheck(), B_OK);
	EXPECT_GE(byDir.FD(), 0);
}
