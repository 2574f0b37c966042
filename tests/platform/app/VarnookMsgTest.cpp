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
