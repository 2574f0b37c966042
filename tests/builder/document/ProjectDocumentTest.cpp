/*
 * Checks that a project message survives being written to disk and read back, that damaged or
 * foreign bytes are refused, and that a write which cannot finish leaves the earlier document in
 * place. Messages go through ProjectDocument::Write and come back through Read, where app_name
 * tells which document arrived. Damaged input is cut from flattened messages and written directly,
 * so it bypasses Write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <Message.h>
#include <NodeInfo.h>

#include "ProjectDocument.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

BMessage
Project(const char* name)
{
	BMessage config;
	config.AddString("install_folder_name", "doc");
	config.AddString("app_name", name);
	config.AddInt32("opt_compression", 6);
	return config;
}

std::string
Flat(const BMessage& message)
{
	std::string bytes;
	EXPECT_EQ(message.Flatten(&bytes), B_OK);
	return bytes;
}

std::string
TypeOf(const std::string& path)
{
	// The status of GetType is not looked at, which is why the buffer starts as an empty string.
	BNode node(path.c_str());
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH] = "";
	info.GetType(type);
	return type;
}

} // namespace

TEST(ProjectDocument, WrittenDocumentsReadBackWithTheirType)
{
	std::string path = TestDir() + "/Tool-1.0";
	ASSERT_TRUE(ProjectDocument::Write(path.c_str(), Project("Tool")));
	EXPECT_EQ(TypeOf(path), "text/x-vnprj");
	BMessage read;
	ASSERT_EQ(ProjectDocument::Read(path.c_str(), read), B_OK);
	EXPECT_STREQ(read.GetString("app_name", ""), "Tool");

	// A shorter document over a longer one, and bytes behind the message.
	BMessage longer = Project(std::string(5000, 'x').c_str());
	ASSERT_TRUE(ProjectDocument::Write(path.c_str(), longer));
	ASSERT_TRUE(ProjectDocument::Write(path.c_str(), Project("Short")));
	// Read has to stop at the end of the flattened message instead of rejecting the file for its
	// extra bytes.
	WriteFile("trailing", Flat(Project("Trailing")) + "garbage behind the message");
	ASSERT_EQ(ProjectDocument::Read((TestDir() + "/trailing").c_str(), read), B_OK);
	EXPECT_STREQ(read.GetString("app_name", ""), "Trailing");
	ASSERT_EQ(ProjectDocument::Read(path.c_str(), read), B_OK);
	EXPECT_STREQ(read.GetString("app_name", ""), "Short");
}

TEST(ProjectDocument, DamagedFilesAreRefusedAndChangeNothing)
{
	std::string flat = Flat(Project("Tool"));
	BMessage other('abcd');
	other.AddString("something", "else");
	BMessage wrongTypes;
	wrongTypes.AddInt32("app_name", 3);
	wrongTypes.AddString("groups", "not a message");
	// Bytes that form no message give B_BAD_DATA. A well-formed message with another what code, or
	// with known fields of the wrong type, gives B_BAD_TYPE.
	const std::vector<std::tuple<const char*, std::string, status_t>> cases = {
		{ "empty", "", B_BAD_DATA },
		{ "text", "hello, this is not a message", B_BAD_DATA },
		{ "truncated", flat.substr(0, flat.size() / 2), B_BAD_DATA },
		{ "header only", flat.substr(0, 20), B_BAD_DATA },
		{ "another message", Flat(other), B_BAD_TYPE },
		{ "fields of other types", Flat(wrongTypes), B_BAD_TYPE },
	};
	for (const auto& [label, bytes, expected] : cases) {
		std::string path = WriteFile(std::string("bad/") + label, bytes);
		// The target starts filled, so a Read that cleared or half-filled it before failing would
		// lose "Before".
		BMessage config = Project("Before");
		EXPECT_EQ(ProjectDocument::Read(path.c_str(), config), expected) << label;
		EXPECT_STREQ(config.GetString("app_name", ""), "Before") << label;
	}
	BMessage config;
	EXPECT_EQ(ProjectDocument::Read((TestDir() + "/missing").c_str(), config), B_NO_INIT);
	EXPECT_NE(ProjectDocument::Read(TestDir().c_str(), config), B_OK);
}

TEST(ProjectDocument, AFailedWriteKeepsTheOldDocument)
{
	std::string folder = TestDir() + "/locked";
	fs::create_directory(folder);
	std::string path = folder + "/Tool";
	ASSERT_TRUE(ProjectDocument::Write(path.c_str(), Project("Old")));
	// Without write permission on the folder no entry can be created or renamed in it. The mode is
	// restored before the assertions, so an early exit cannot leave the folder locked.
	chmod(folder.c_str(), 0555);
	bool written = ProjectDocument::Write(path.c_str(), Project("New"));
	chmod(folder.c_str(), 0755);
	// Root is not held back by permission bits, so the outcome of the write is only checked for
	// other users.
	if (geteuid() != 0) {
		EXPECT_FALSE(written);
		BMessage read;
		ASSERT_EQ(ProjectDocument::Read(path.c_str(), read), B_OK);
		EXPECT_STREQ(read.GetString("app_name", ""), "Old");
	}
	// One entry means that neither write left a temporary file beside the document.
	EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
	EXPECT_FALSE(ProjectDocument::Write((TestDir() + "/no/such/folder/Tool").c_str(),
		Project("Nowhere")));
}
