/*
 * Checks how file types are sniffed, stored and updated, and how type strings are judged, through
 * BNodeInfo, BMimeType, update_mime_info and the mimeset program. The tests make real files in the
 * test folder, run one of these over them and read the result back. type_of asks for a type by
 * path and so may get a sniffed one, while stored_type reads the BEOS:TYPE attribute itself and so
 * shows whether something was written. The folder has to lie on a file system that takes user
 * extended attributes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <Entry.h>
#include <Mime.h>
#include <Node.h>
#include <NodeInfo.h>

#include "TestEnvironment.h"

using VarnookTest::BinDir;
using VarnookTest::RunProgram;
using VarnookTest::TestDir;
using VarnookTest::WriteFile;

namespace {

// Holds NUL bytes, so its users pass sizeof(kPngBytes) - 1 as the length: a string made from the
// bare pointer would end at the first NUL. The - 1 drops the literal's own terminator.
const char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0";

// Turns a failure into "(error)", which equals none of the expected types, so a failed lookup
// shows up as a plain mismatch.
std::string
type_of(const std::string& path)
{
	char type[B_MIME_TYPE_LENGTH] = {};
	if (BNodeInfo::GetTypeForPath(path.c_str(), type) != B_OK)
		return "(error)";
	return type;
}

// Empty when the attribute is missing or cannot be read, which sets "nothing stored" apart from a
// type that was merely sniffed.
std::string
stored_type(const std::string& path)
{
	BNode node(path.c_str());
	char type[B_MIME_TYPE_LENGTH] = {};
	attr_info info;
	if (node.GetAttrInfo("BEOS:TYPE", &info) != B_OK)
		return "";
	// One byte is held back: the buffer starts zeroed, so the text stays terminated even when the
	// attribute carries no NUL or fills the buffer.
	if (node.ReadAttr("BEOS:TYPE", B_MIME_STRING_TYPE, 0, type, sizeof(type) - 1) <= 0)
		return "";
	return type;
}

} // namespace

TEST(MimeTest, SniffsKindsNamesAndContent)
{
	ASSERT_EQ(mkdir((TestDir() + "/folder").c_str(), 0755), 0);
	ASSERT_EQ(symlink("folder", (TestDir() + "/link").c_str()), 0);
	struct Case {
		std::string path;
		const char* type;
	};
	// The link leads to a folder and "/" is a folder too, yet they have types of their own: the
	// link is not followed, and the root counts as a volume. "notes" and "picture" have no
	// extension, so their types must come from the content.
	const Case cases[] = {
		{ TestDir() + "/folder", B_DIRECTORY_MIME_TYPE },
		{ TestDir() + "/link", B_SYMLINK_MIME_TYPE },
		{ "/", B_VOLUME_MIME_TYPE },
		{ "/bin/true", B_APP_MIME_TYPE },
		{ WriteFile("notes", "just some words\n"), "text/plain" },
		{ WriteFile("page.html", "<html></html>"), "text/html" },
		{ WriteFile("picture", std::string(kPngBytes, sizeof(kPngBytes) - 1)), "image/png" },
		{ WriteFile("binary", std::string("\x01\x02\x00\x03\xff", 5)), B_FILE_MIME_TYPE },
	};
	for (const Case& c : cases)
		EXPECT_EQ(type_of(c.path), c.type) << c.path;
}

// By name and content project.html would be text/html, so getting text/x-vnprj back shows that the
// stored type goes before both.
TEST(MimeTest, ExplicitTypeWinsAndIsMirrored)
{
	std::string path = WriteFile("project.html", "<html></html>");
	BNode node(path.c_str());
	BNodeInfo info(&node);
	ASSERT_EQ(info.SetType("text/x-vnprj"), B_OK);
	char type[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-vnprj");
	char mirror[64] = {};
	// 12 is the length of "text/x-vnprj" without a NUL: the mirror holds the bare text, and the
	// zeroed buffer supplies the end for the comparison below.
	ASSERT_EQ(getxattr(path.c_str(), "user.mime_type", mirror, sizeof(mirror) - 1), 12);
	EXPECT_STREQ(mirror, "text/x-vnprj");
	EXPECT_EQ(info.SetType("not a type"), B_BAD_VALUE);

	ASSERT_EQ(info.SetPreferredApp("application/x-vnd.Quendel.Vnbd"), B_OK);
	char app[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetPreferredApp(app), B_OK);
	EXPECT_STREQ(app, "application/x-vnd.Quendel.Vnbd");

	// The desktop's own attribute alone is honoured too.
	std::string other = WriteFile("other", "x");
	// 9 counts "image/gif" without its NUL. The content "x" is no GIF, so the answer has to come
	// from the attribute.
	ASSERT_EQ(setxattr(other.c_str(), "user.mime_type", "image/gif", 9, 0), 0);
	EXPECT_EQ(type_of(other), "image/gif");
}

TEST(MimeTest, UpdateMimeInfoStoresAndForces)
{
	std::string text = WriteFile("tree/some words", "words\n");
	std::string png = WriteFile("tree/sub/image", std::string(kPngBytes, sizeof(kPngBytes) - 1));
	// Recursive and synchronous: the walk reaches tree/sub, and the types are stored by the time
	// the call returns, so they can be read at once.
	ASSERT_EQ(update_mime_info((TestDir() + "/tree").c_str(), true, true, 0), B_OK);
	EXPECT_EQ(stored_type(text), "text/plain");
	EXPECT_EQ(stored_type(png), "image/png");
	EXPECT_EQ(stored_type(TestDir() + "/tree/sub"), B_DIRECTORY_MIME_TYPE);

	BNode node(text.c_str());
	BNodeInfo info(&node);
	// Differs from the sniffed text/plain, so the two updates below can be told apart: without
	// force it stays, with B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL it is sniffed afresh and
	// overwritten.
	ASSERT_EQ(info.SetType("text/x-vnprj"), B_OK);
	ASSERT_EQ(update_mime_info(text.c_str(), false, true, B_UPDATE_MIME_INFO_NO_FORCE), B_OK);
	EXPECT_EQ(stored_type(text), "text/x-vnprj");
	ASSERT_EQ(
			update_mime_info(text.c_str(), false, true, B_UPDATE_MIME_INFO_FORCE_UPDATE_ALL), B_OK);
	EXPECT_EQ(stored_type(text), "text/plain");
	EXPECT_EQ(update_mime_info((TestDir() + "/absent").c_str(), false, true, 0), B_ENTRY_NOT_FOUND);
}

TEST(MimeTest, MimeTypeStrings)
{
	struct Case {
		const char* type;
		bool valid;
	};
	// A supertype alone is valid. An empty part on either side of the slash, a second slash, a
	// space or a semicolon is not.
	const Case cases[] = { { "text/plain", true }, { "audio", true },
		{ "application/x-vnd.Be-elfexecutable", true }, { "", false }, { "a/b/c", false },
		{ "/plain", false }, { "text/", false }, { "text/pl ain", false }, { "text/a;b", false } };
	for (const Case& c : cases)
		EXPECT_EQ(BMimeType::IsValid(c.type), c.valid) << c.type;

	BMimeType type("audio/x-wav");
	BMimeType super;
	ASSERT_EQ(type.GetSupertype(&super), B_OK);
	EXPECT_STREQ(super.Type(), "audio");
	EXPECT_TRUE(super.IsSupertypeOnly());
	// Containing runs one way: audio holds audio/x-wav, but not the reverse.
	EXPECT_TRUE(super.Contains(&type));
	EXPECT_FALSE(type.Contains(&super));
	EXPECT_TRUE(type == "Audio/X-WAV");
	// A supertype has none above it, so asking for one is an error.
	EXPECT_EQ(super.GetSupertype(&type), B_BAD_VALUE);
	BMimeType bad("bad type");
	EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
	// Its own text, which SetTo clears before taking the new one.
	BMimeType again("audio/x-wav");
	ASSERT_EQ(again.SetTo(again.Type()), B_OK);
	EXPECT_STREQ(again.Type(), "audio/x-wav");
}

TEST(MimeTest, MimesetFromTheCommandLine)
{
	std::string mimeset = BinDir() + "/mimeset";
	std::string file = WriteFile("docs/page.html", "<html></html>");
	std::string output;
	// Given the folder and not the file: page.html has to be found by the walk.
	ASSERT_EQ(RunProgram({ mimeset, "-f", TestDir() + "/docs" }, &output), 0) << output;
	EXPECT_EQ(stored_type(file), "text/html");

	// The failure must reach both the exit status and the output, which names the path.
	EXPECT_NE(RunProgram({ mimeset, "-f", TestDir() + "/nothing here" }, &output), 0);
	EXPECT_NE(output.find("nothing here"), std::string::npos) << output;
	EXPECT_NE(RunProgram({ mimeset }, &output), 0);
	EXPECT_NE(RunProgram({ mimeset, "-x", file }, &output), 0);
}

TEST(MimeTest, BinFolderHoldsTheTools)
{
	for (const char* tool : { "cp", "mv", "rm", "ln", "tar", "mimeset" })
		EXPECT_EQ(access((BinDir() + "/" + tool).c_str(), X_OK), 0) << tool;
}

// A tree deeper than a path of 1 KiB: every file in it is typed, and an
// entry that cannot be typed is named by its own path, the others still typed.
TEST(MimeTest, MimesetTypesDeepTreesAndNamesEachFailure)
{
	std::string mimeset = BinDir() + "/mimeset";
	std::string relative = "deep";
	// A level adds 29 characters and its digits: 10 levels of 30 and 50 of 31 make 1850, with
	// "deep" 1854, which is past the 1800 checked below and well under the 4096 of PATH_MAX.
	for (int level = 0; level < 60; level++)
		relative += "/folder-at-level-" + std::to_string(level) + "-of-the-tree";
	ASSERT_GT(relative.size(), 1800u);
	std::string page = WriteFile(relative + "/page.html", "<html></html>");
	std::string pipe = TestDir() + "/" + relative + "/pipe";
	// Linux takes user extended attributes on regular files and folders but not on a FIFO, so this
	// entry cannot be given a type.
	ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
	// Sorts behind "pipe", so in a walk by name it comes after the failure and shows that the walk
	// went on.
	std::string later = WriteFile(relative + "/zz-after.html", "<html></html>");

	std::string output;
	EXPECT_EQ(RunProgram({ mimeset, "-f", TestDir() + "/deep" }, &output), 1) << output;
	char type[B_MIME_TYPE_LENGTH] = {};
	for (const std::string& file : { page, later }) {
		SCOPED_TRACE(file);
		ssize_t length = getxattr(file.c_str(), "user.mime_type", type, sizeof(type) - 1);
		ASSERT_GT(length, 0);
		// getxattr adds no terminator and both files share the buffer, so the returned length
		// marks where the text ends.
		EXPECT_EQ(std::string(type, size_t(length)), "text/html");
	}
	EXPECT_NE(output.find("mimeset: " + pipe + ": "), std::string::npos) << output;
	// The failure belongs to the pipe's own path, not to the folder given on the command line.
	EXPECT_EQ(output.find("mimeset: " + TestDir() + "/deep: "), std::string::npos) << output;
}
