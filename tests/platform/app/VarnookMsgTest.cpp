/*
 * Runs the varnook-msg program on flattened messages and on other input, and checks its exit
 * status and printed text. A test writes its input with WriteFile or names a path directly, hands
 * it to RunProgram and searches the captured output for exact fragments. Status 0 goes with a
 * printed message, 1 with input that cannot be read or is no message, and 2 with a missing
 * argument.
 */
#include <Message.h>

#include <gtest/gtest.h>

#include <string>

#include "TestEnvironment.h"

using VarnookTest::BinDir;
using VarnookTest::RunProgram;
using VarnookTest::WriteFile;

TEST(VarnookMsg, PrintsFieldsWithNestedMessagesIndented)
{
	BMessage file('FILE');
	file.AddString("name", "readme.txt");
	file.AddInt64("size", 1234);
	BMessage project('VNKP');
	project.AddString("product", "Demo");
	project.AddBool("compress", true);
	project.AddMessage("files", &file);
	std::string bytes;
	ASSERT_EQ(project.Flatten(&bytes), B_OK);
	std::string path = WriteFile("project.vnk", bytes);

	std::string output;
	ASSERT_EQ(RunProgram({ BinDir() + "/varnook-msg", path }, &output), 0) << output;
	EXPECT_NE(output.find("BMessage('VNKP') {"), std::string::npos) << output;
	// The leading spaces belong to the expected text: four for a field of the outer message, eight
	// for one of the nested message. The byte count of "Demo" is 4, so it leaves out the
	// terminating NUL.
	EXPECT_NE(output.find("    product = string(\"Demo\", 4 bytes)"), std::string::npos) << output;
	EXPECT_NE(output.find("    compress = bool(true)"), std::string::npos) << output;
	EXPECT_NE(output.find("    files = BMessage('FILE') {"), std::string::npos) << output;
	EXPECT_NE(output.find("        size = int64(1234)"), std::string::npos) << output;
}

TEST(VarnookMsg, RejectsWhatIsNotAMessage)
{
	std::string output;
	std::string path = WriteFile("notes.txt", "just some text, not a message");
	EXPECT_EQ(RunProgram({ BinDir() + "/varnook-msg", path }, &output), 1);
	EXPECT_NE(output.find("not a flattened message"), std::string::npos) << output;
	EXPECT_EQ(RunProgram({ BinDir() + "/varnook-msg", path + ".missing" }, &output), 1);
	EXPECT_NE(output.find("cannot read"), std::string::npos) << output;
	EXPECT_EQ(RunProgram({ BinDir() + "/varnook-msg" }, &output), 2);
}

// A device never ends: reading stops where a message would have to.
TEST(VarnookMsg, StopsReadingWhatCannotBeAMessage)
{
	std::string output;
	EXPECT_EQ(RunProgram({ BinDir() + "/varnook-msg", "/dev/zero" }, &output), 1);
	EXPECT_NE(output.find("not a flattened message"), std::string::npos) << output;
}

TEST(VarnookMsg, EscapesFieldNamesAndPrintsLargeMessages)
{
	BMessage message('TEST');
	message.AddString("plain", "value");
	// Printed raw, this name would colour the terminal and its newline would start a line that
	// looks like a separate field.
	message.AddInt32("red\x1b[31m\nfake = int32(1)", 7);
	// Enough fields that a lookup per field by scanning would show.
	for (int i = 0; i < 20000; i++)
		message.AddInt32(("field " + std::to_string(i)).c_str(), i);
	std::string bytes;
	ASSERT_EQ(message.Flatten(&bytes), B_OK);
	std::string output;
	ASSERT_EQ(RunProgram({ BinDir() + "/varnook-msg", WriteFile("names.msg", bytes) }, &output), 0);
	EXPECT_EQ(output.find('\x1b'), std::string::npos);
	// The doubled backslashes stand for single ones in the output, so the whole name stays on one
	// line, before its real value 7.
	EXPECT_NE(output.find("    red\\x1b[31m\\nfake = int32(1) = int32(7)\n"), std::string::npos);
	EXPECT_NE(output.find("    field 19999 = int32(19999)\n"), std::string::npos);
}
