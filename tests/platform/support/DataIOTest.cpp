/*
 * Checks reading, writing and seeking in memory with BMallocIO, whose buffer grows, and BMemoryIO,
 * which is bound to the caller's buffer.
 */
#include <DataIO.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TEST(DataIO, MallocIOGrowsAndFillsGaps)
{
	BMallocIO io;
	// Writing 2 bytes at offset 4 of an empty buffer makes it 6 long, with bytes 0 to 3 filled
	// with zeros.
	ASSERT_EQ(io.WriteAt(4, "ab", 2), 2);
	EXPECT_EQ(io.BufferLength(), 6u);
	EXPECT_EQ(memcmp(io.Buffer(), "\0\0\0\0ab", 6), 0);
	EXPECT_EQ(io.Seek(0, SEEK_END), 6);
	ASSERT_EQ(io.Write("cd", 2), 2);
	char buf[8] = {};
	io.Seek(4, SEEK_SET);
	// Four bytes lie between offset 4 and the end at 8, so the read comes back short; the next one
	// gives 0.
	EXPECT_EQ(io.Read(buf, sizeof(buf)), 4);
	EXPECT_STREQ(buf, "abcd");
	EXPECT_EQ(io.Read(buf, 1), 0);
}

TEST(DataIO, MemoryIOStaysInsideItsBuffer)
{
	char store[4] = {};
	BMemoryIO io(store, sizeof(store));
	// Two bytes fit between offset 2 and the end at 4, so "xyz" is cut short. A write that starts
	// past the end gives 0, not an error.
	EXPECT_EQ(io.WriteAt(2, "xyz", 3), 2);
	EXPECT_EQ(io.WriteAt(9, "x", 1), 0);
	EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
	const char text[] = "hello";
	// The text is const, which makes the object read-only.
	BMemoryIO ro(text, 5);
	EXPECT_EQ(ro.WriteAt(0, "x", 1), B_NOT_ALLOWED);
	char out[6] = {};
	EXPECT_EQ(ro.ReadExactly(out, 5), B_OK);
	EXPECT_EQ(ro.ReadExactly(out, 1), B_BAD_DATA);
}
