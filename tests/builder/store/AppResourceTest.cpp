/*
 * Checks that files and folders packed into zip archives and kept as 'RAWT' resources of another
 * file come back unchanged, and that a failed operation leaves earlier entries alone. AddEntry has
 * the zip program build a temporary archive and stores its bytes under an id and a name.
 * ExtractEntry writes out either the unpacked entry or the archive itself, and unpacking depends
 * on the resource name matching the archive member. Several tests also require an empty temporary
 * folder afterwards, or swap the tools on PATH to force failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <StorageDefs.h>

#include "../../foundation/zip/ZipMembers.h"
#include "LibAppResource.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// Tests that store several entries count upwards from this id.
const int32 kFileID = 2100;

// The stored resource's bytes.
std::string
Stored(LibAppResource& store, int32 id)
{
	size_t length = 0;
	// The buffer belongs to the caller and is released with free once its bytes are copied. A
	// missing resource and an empty one both give an empty string, so callers that must tell them
	// apart use HasResource.
	void* data = store.FindResource('RAWT', id, &length);
	std::string bytes = data != nullptr ? std::string((const char*)data, length) : std::string();
	free(data);
	return bytes;
}

TEST_F(StoreTest, FileRoundTripAndRawExtraction)
{
	std::string content;
	// The numbers make 108,890 bytes without a repeating block, so a lost or misplaced part would
	// show in the comparison.
	for (int i = 0; i < 20000; i++)
		content += std::to_string(i) + ",";
	WriteFile("src/notes.txt", content);
	std::string storePath = WriteFile("store.bin", "the file's own bytes");
	{
		// The inner scope ends this store before the listing program runs and before the file is
		// opened again, so later checks see what reached the disk.
		LibAppResource store(storePath.c_str(), B_READ_WRITE);
		ASSERT_EQ(store.InitCheck(), B_OK);
		ASSERT_TRUE(store.AddEntry(Path("src/notes.txt").c_str(), kFileID, "notes.txt", 6));
		// The member carries the leaf name alone, without the "src/" it was read from.
		EXPECT_EQ(ZipMembers::MemberNames(Stored(store, kFileID)),
		    std::vector<std::string> { "notes.txt" });
	}
	// The temporary archive is gone, and another program sees the entry.
	EXPECT_TRUE(List(TestDir() + "/tmp").empty());
	std::string listing = ListResources(storePath);
	EXPECT_NE(listing.find("RAWT"), std::string::npos) << listing;
	EXPECT_NE(listing.find(" 2100 "), std::string::npos) << listing;
	EXPECT_NE(listing.find("notes.txt"), std::string::npos) << listing;

	LibAppResource store(storePath.c_str(), B_READ_ONLY);
	fs::create_directories(Path("out"));
	// The target path decides the name of the result; it need not match the stored name. Read-only
	// access to the store is enough for extraction.
	ASSERT_TRUE(store.ExtractEntry(kFileID, Path("out/notes copy.txt").c_str(), true));
	EXPECT_EQ(ReadFile(Path("out/notes copy.txt")), content);
	// With false the archive is written as it is stored, without unpacking. The four bytes checked
	// below are the signature that opens a zip member.
	ASSERT_TRUE(store.ExtractEntry(kFileID, Path("out/raw.zip").c_str(), false));
	EXPECT_EQ(ReadFile(Path("out/raw.zip")), Stored(store, kFileID));
	EXPECT_EQ(ReadFile(Path("out/raw.zip")).compare(0, 4, "PK\x03\x04", 4), 0);
	EXPECT_TRUE(List(TestDir() + "/tmp").empty());
	// The file's own bytes are untouched by its resources.
	EXPECT_EQ(ReadFile(storePath).compare(0, 20, "the file's own bytes"), 0);
}

TEST_F(StoreTest, FolderIsStoredWithEverythingBelowIt)
{
	WriteFile("src/Product/bin/tool", "tool");
	WriteFile("src/Product/docs/read me", "docs");
	fs::create_directories(Path("src/Product/empty"));
	std::string storePath = WriteFile("store.bin", "");
	LibAppResource store(storePath.c_str(), B_READ_WRITE);
	ASSERT_TRUE(store.AddEntry(Path("src/Product").c_str(), kFileID + 1, "Product", 9));

	std::vector<std::string> names = ZipMembers::MemberNames(Stored(store, kFileID + 1));
	// The order of members in the archive is not part of what is checked, so the names are sorted
	// first.
	std::sort(names.begin(), names.end());
	// Folders are members of their own, marked by a trailing slash. Without its own member the
	// empty folder could not be recreated on extraction.
	EXPECT_EQ(names,
	    (std::vector<std::string> { "Product/", "Product/bin/", "Product/bin/tool", "Product/docs/",
	        "Product/docs/read me", "Product/empty/" }));
	fs::create_directories(Path("installed"));
	ASSERT_TRUE(store.ExtractEntry(kFileID + 1, Path("installed/Product").c_str(), true));
	EXPECT_EQ(ReadFile(Path("installed/Product/bin/tool")), "tool");
	EXPECT_EQ(ReadFile(Path("installed/Product/docs/read me")), "docs");
	EXPECT_TRUE(fs::is_directory(Path("installed/Product/empty")));
}

TEST_F(StoreTest, HostileNamesSurviveStoreAndExtraction)
{
	std::string storePath = WriteFile("store.bin", "");
	LibAppResource store(storePath.c_str(), B_READ_WRITE);
	fs::create_directories(Path("out"));
	int32 id = kFileID;
	for (const std::string& name : ZipMembers::HostileNames()) {
		// The content includes the name, so two entries that got mixed up would not compare equal.
		std::string content = "bytes of " + name;
		WriteFile("src/" + name, content);
		ASSERT_TRUE(store.AddEntry(Path("src/" + name).c_str(), id, name.c_str(), 6)) << name;
		// Exactly one member with exactly this name: a name that was split, escaped or taken as a
		// pattern would fail here.
		EXPECT_EQ(ZipMembers::MemberNames(Stored(store, id)), std::vector<std::string> { name });
		const char* stored = nullptr;
		size_t length = 0;
		ASSERT_TRUE(store.GetResourceInfo('RAWT', id, &stored, &length));
		EXPECT_STREQ(stored, name.c_str());
		ASSERT_TRUE(store.ExtractEntry(id, Path("out/" + name).c_str(), true)) << name;
		EXPECT_EQ(ReadFile(Path("out/" + name)), content) << name;
		id++;
	}
	// Names that print plainly are listed exactly by unzip too.
	std::string listing;
	ASSERT_TRUE(store.ExtractEntry(kFileID, Path("first.zip").c_str(), false));
	// This mode of unzip prints one member name per line, which is why a newline is added to the
	// expected name.
	ASSERT_EQ(RunProgram({ "unzip", "-Z1", Path("first.zip") }, &listing), 0);
	EXPECT_EQ(listing, ZipMembers::HostileNames()[0] + "\n");
	EXPECT_FALSE(fs::exists(Path("pwned")));
	// One result per name: if two names fell together, or one landed elsewhere, the count would be
	// off.
	EXPECT_EQ(List(Path("out")).size(), ZipMembers::HostileNames().size());
}

TEST_F(StoreTest, ArchivesAroundOnePieceAreStoredWhole)
{
	// A stored (level 0) archive is the file plus a fixed overhead; size the
	// file so that the archive is exactly 8192 and 8193 bytes.
	std::string storePath = WriteFile("store.bin", "");
	LibAppResource store(storePath.c_str(), B_READ_WRITE);
	WriteFile("src/piece", std::string(100, 'p'));
	ASSERT_TRUE(store.AddEntry(Path("src/piece").c_str(), kFileID, "piece", 0));
	// At level 0 the data is not compressed, so what exceeds the 100 bytes of content is overhead.
	// It stays the same for the other sizes because the member name does not change.
	size_t overhead = Stored(store, kFileID).size() - 100;

	// With pieces of 8192 bytes the archives are 8192, 8193 and 24581 bytes long: one full piece,
	// one byte more, and three pieces with a short rest.
	for (size_t archiveSize : { LibAppResource::kPieceSize, LibAppResource::kPieceSize + 1,
	         3 * LibAppResource::kPieceSize + 5 }) {
		std::string content;
		// The values run 0, 131, 11 and so on, and repeat every 251 bytes. That period does not
		// divide the piece size, so a repeated or swapped piece would change the content.
		for (size_t i = 0; i < archiveSize - overhead; i++)
			content += char(i * 131 % 251);
		WriteFile("src/piece", content);
		ASSERT_TRUE(store.AddEntry(Path("src/piece").c_str(), kFileID, "piece", 0));
		EXPECT_EQ(Stored(store, kFileID).size(), archiveSize);
		// The previous result is removed, so what is read below can only come from this
		// extraction.
		fs::remove(Path("out"));
		ASSERT_TRUE(store.ExtractEntry(kFileID, Path("out").c_str(), true));
		EXPECT_EQ(ReadFile(Path("out")), content) << archiveSize;
	}
}

TEST_F(StoreTest, FailingOrMissingZipFailsAndKeepsTheOldEntry)
{
	WriteFile("src/file", "new");
	WriteFile("old/file", "old");
	std::string storePath = WriteFile("store.bin", "");
	LibAppResource store(storePath.c_str(), B_READ_WRITE);
	ASSERT_TRUE(store.AddEntry(Path("old/file").c_str(), kFileID, "file", 6));
	std::string old = Stored(store, kFileID);

	// The tool reports failure, reports success without making an archive, or reports success
	// after leaving an empty file at its second argument. An exit status of 0 is therefore not
	// enough for AddEntry, which must also find a usable archive.
	for (const char* body : { "exit 1", "exit 0", "echo -n > \"$2\"; exit 0" }) {
		FakeTool("zip", body);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(store.AddEntry(Path("src/file").c_str(), kFileID, "file", 6)) << body;
		std::string messages = testing::internal::GetCapturedStderr();
		// The message has to name the temporary archive, whose name starts with zip_resource_file-
		// and ends in .zip.
		EXPECT_NE(messages.find("/zip_resource_file-"), std::string::npos) << messages;
		EXPECT_NE(messages.find(".zip failed\n"), std::string::npos) << messages;
		// The old archive must still be there byte for byte, so the entry may be replaced only
		// after the new archive is complete.
		EXPECT_EQ(Stored(store, kFileID), old) << body;
		EXPECT_TRUE(List(TestDir() + "/tmp").empty()) << body;
	}
	// Neither folder holds a zip program, so this covers a tool that cannot be started at all.
	setenv("PATH", "/nonexistent-first:/nonexistent", 1);
	testing::internal::CaptureStderr();
	EXPECT_FALSE(store.AddEntry(Path("src/file").c_str(), kFileID, "file", 6));
	// The captured text is not needed, but the capture has to be ended so that stderr is restored.
	testing::internal::GetCapturedStderr();
	EXPECT_FALSE(store.AddEntry(Path("src/missing").c_str(), kFileID + 1, "missing", 6));
	EXPECT_FALSE(store.HasResource('RAWT', kFileID + 1));

	// A failing unzip fails the extraction and writes nothing.
	setenv("PATH", kToolPath, 1);
	// The old entry is still stored under this id, so the extraction gets as far as running the
	// replaced unzip.
	FakeTool("unzip", "exit 3");
	EXPECT_FALSE(store.ExtractEntry(kFileID, Path("out").c_str(), true));
	EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(StoreTest, ExtractEntryNeedsTheEntryAndItsName)
{
	WriteFile("src/real name", "x");
	std::string storePath = WriteFile("store.bin", "");
	LibAppResource store(storePath.c_str(), B_READ_WRITE);
	EXPECT_FALSE(store.ExtractEntry(kFileID, Path("out").c_str(), true));
	EXPECT_FALSE(store.ExtractEntry(kFileID, Path("out").c_str(), false));
	// The archive holds "real name", the resource is called otherwise.
	ASSERT_TRUE(store.AddEntry(Path("src/real name").c_str(), kFileID, "other name", 6));
	// Unpacking looks for a member called "other name" and finds none, so it fails without leaving
	// an output or temporary file. Writing the raw archive does not depend on the name and still
	// works below.
	EXPECT_FALSE(store.ExtractEntry(kFileID, Path("out").c_str(), true));
	EXPECT_FALSE(fs::exists(Path("out")));
	EXPECT_TRUE(List(TestDir() + "/tmp").empty());
	EXPECT_TRUE(store.ExtractEntry(kFileID, Path("out").c_str(), false));
}

TEST_F(StoreTest, CopyResourceAndFindString)
{
	std::string sourcePath = WriteFile("source.bin", "");
	std::string targetPath = WriteFile("target.bin", "");
	LibAppResource source(sourcePath.c_str(), B_READ_WRITE);
	LibAppResource target(targetPath.c_str(), B_READ_WRITE);
	// The length of 19 covers the text without its terminating NUL, since resource data is counted
	// in bytes.
	ASSERT_EQ(source.AddResource('RAWT', 2001, "uninstaller archive", 19, "Delvane"), B_OK);
	ASSERT_EQ(target.AddResource('RAWT', 2001, "old", 3, "Old"), B_OK);

	// The target already has a resource with this type and id. Copying replaces its name as well
	// as its data.
	ASSERT_TRUE(source.CopyResource(2001, 'RAWT', target));
	const char* name = nullptr;
	size_t length = 0;
	ASSERT_TRUE(target.GetResourceInfo('RAWT', 2001, &name, &length));
	EXPECT_STREQ(name, "Delvane");
	EXPECT_EQ(Stored(target, 2001), "uninstaller archive");
	// Nothing to copy is no failure and changes nothing.
	EXPECT_TRUE(source.CopyResource(2002, 'RAWT', target));
	EXPECT_FALSE(target.HasResource('RAWT', 2002));
	// A store whose file does not exist cannot take the copy, and the same source resource that
	// was copied before now gives false.
	LibAppResource unbound(Path("missing").c_str(), B_READ_WRITE);
	EXPECT_FALSE(source.CopyResource(2001, 'RAWT', unbound));

	// The lengths decide these cases: 5 includes the NUL of "text", 1 is a NUL alone, 0 is no
	// data, and 6 is "no end" without its NUL. FindString has to add the missing terminator
	// itself.
	ASSERT_EQ(source.AddResource('CSTR', 1, "text", 5, "full"), B_OK);
	ASSERT_EQ(source.AddResource('CSTR', 2, "", 1, "only NUL"), B_OK);
	ASSERT_EQ(source.AddResource('CSTR', 3, "", 0, "no bytes"), B_OK);
	ASSERT_EQ(source.AddResource('CSTR', 4, "no end", 6, "unterminated"), B_OK);
	// An empty string gives nullptr just like a missing id, so a caller cannot tell the two apart.
	const std::vector<std::pair<int32, const char*>> strings
	    = { { 1, "text" }, { 2, nullptr }, { 3, nullptr }, { 4, "no end" }, { 5, nullptr } };
	for (const auto& [id, expected] : strings) {
		char* text = source.FindString(id);
		if (expected == nullptr)
			EXPECT_EQ(text, nullptr) << id;
		else
			EXPECT_STREQ(text, expected) << id;
		// The caller owns the returned text and releases it with delete[], which accepts null as
		// well.
		delete[] text;
	}
}

TEST_F(StoreTest, MissingFileLeavesTheStoreUnbound)
{
	WriteFile("src/file", "x");
	LibAppResource store(Path("no such file").c_str(), B_READ_WRITE);
	EXPECT_NE(store.InitCheck(), B_OK);
	EXPECT_FALSE(store.AddEntry(Path("src/file").c_str(), kFileID, "file", 6));
	EXPECT_FALSE(store.ExtractEntry(kFileID, Path("out").c_str(), true));
	EXPECT_EQ(store.FindString(1), nullptr);
	// Opening for reading and writing, or trying to add an entry, must not create the missing
	// file.
	EXPECT_FALSE(fs::exists(Path("no such file")));
}

TEST_F(StoreTest, TwoEntriesCanBeAddedAtTheSameTime)
{
	const int kRounds = 8;
	std::vector<std::string> contents;
	std::vector<std::string> stores;
	for (int i = 0; i < 2; i++) {
		std::string content;
		// The letters advance by 3 in the first content (a, d, g) and by 4 in the second (a, e,
		// i), so an archive that ended up in the wrong store would be noticed.
		for (int j = 0; j < 200000; j++)
			content += char('a' + (j * (i + 3)) % 26);
		contents.push_back(content);
		// Same leaf name in both, in different folders.
		WriteFile("src" + std::to_string(i) + "/data", content);
		// Each thread gets its own store file, so the two share the process and its temporary
		// folder but no stored data.
		stores.push_back(WriteFile("store" + std::to_string(i) + ".bin", ""));
	}
	// Each thread writes only its own row, so the array needs no lock.
	bool results[2][kRounds] = {};
	auto work = [&](int i) {
		// The store is created inside the thread that uses it; no LibAppResource object is shared.
		LibAppResource store(stores[i].c_str(), B_READ_WRITE);
		std::string source = Path("src" + std::to_string(i) + "/data");
		for (int round = 0; round < kRounds; round++)
			results[i][round] = store.AddEntry(source.c_str(), kFileID + round, "data", 6);
	};
	std::thread first(work, 0);
	std::thread second(work, 1);
	// Both threads must have finished before the results and the stores are read below.
	first.join();
	second.join();

	for (int i = 0; i < 2; i++) {
		LibAppResource store(stores[i].c_str(), B_READ_ONLY);
		for (int round = 0; round < kRounds; round++) {
			EXPECT_TRUE(results[i][round]) << i << " " << round;
			std::string out = Path("out" + std::to_string(i) + "-" + std::to_string(round));
			// Each round has its own id, 2100 to 2107, so every archive made during the overlap is
			// unpacked and compared, not just the last one.
			ASSERT_TRUE(store.ExtractEntry(kFileID + round, out.c_str(), true));
			EXPECT_EQ(ReadFile(out), contents[i]) << i << " " << round;
		}
	}
}

} // namespace
