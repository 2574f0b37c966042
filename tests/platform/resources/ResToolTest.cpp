/*
 * Runs the varnook-res program as a separate process and checks its exit status, its printed text
 * and the files it leaves. Res builds the command line, and the tests work on files in their own
 * test directory. Two of them use a copy of a real executable and run it afterwards, to show that
 * attached resources do not stop a program from working. The last test goes through the failures,
 * from bad arguments to a damaged store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// Returns the exit status of the tool. The output holds error messages too, which the failure
// tests depend on.
int
Res(const std::vector<std::string>& arguments, std::string* output)
{
	std::vector<std::string> argv = { BinDir() + "/varnook-res" };
	argv.insert(argv.end(), arguments.begin(), arguments.end());
	return RunProgram(argv, output);
}

} // namespace

TEST(ResToolTest, AddsListsExtractsAndRemoves)
{
	std::string program = TestDir() + "/prog";
	// A real program that exits with 0, so that running the copy at the end is a meaningful check.
	fs::copy_file("/bin/true", program);
	std::string data(100000, 'z');
	// An ending unlike the rest, so that lost or shifted bytes at the end would show. The size
	// becomes 100004, as listed below.
	data += "tail";
	std::string dataFile = WriteFile("payload.zip", data);
	std::string output;
	ASSERT_EQ(0, Res({ "add", program, "RAWT", "2000", dataFile, "Ostrel" }, &output)) << output;
	// The type code may be given in quotes, the id may be negative and the name may be left out.
	ASSERT_EQ(0, Res({ "add", program, "'CSTR'", "-5", WriteFile("s", "text") }, &output))
		<< output;
	ASSERT_EQ(0, Res({ "list", program }, &output));
	// Entries appear in the order they were added. An entry without a name still ends in the space
	// that would come before it.
	EXPECT_EQ("RAWT        2000       100004 Ostrel\n"
			  "CSTR          -5            4 \n",
		output);
	ASSERT_EQ(0, Res({ "extract", program, "RAWT", "2000", "out.zip" }, &output)) << output;
	EXPECT_EQ(data, ReadFile("out.zip"));
	ASSERT_EQ(0, Res({ "remove", program, "CSTR", "-5" }, &output)) << output;
	ASSERT_EQ(0, Res({ "list", program }, &output));
	EXPECT_EQ("RAWT        2000       100004 Ostrel\n", output);
	// The copy has had one resource added and kept and another added and removed, and must still
	// run.
	EXPECT_EQ(0, RunProgram({ program }));
}

TEST(ResToolTest, SetsAndShowsApplicationFacts)
{
	std::string program = WriteFile("app", "bytes");
	std::string output;
	// Without a value the command shows what is stored; with one it stores it. The version and
	// types commands work the same way.
	EXPECT_EQ(1, Res({ "signature", program }, &output));
	EXPECT_EQ("varnook-res: " + program + " has no signature\n", output);
	ASSERT_EQ(0, Res({ "signature", program, "application/x-vnd.Test-App" }, &output)) << output;
	ASSERT_EQ(0, Res({ "signature", program }, &output));
	EXPECT_EQ("application/x-vnd.Test-App\n", output);
	ASSERT_EQ(0, Res({ "version", program, "2.3.4", "Short", "Long info" }, &output)) << output;
	ASSERT_EQ(0, Res({ "version", program }, &output));
	// Variety and internal number were not given when the version was set, so they show as final
	// and 0.
	EXPECT_EQ("version: 2.3.4\nvariety: final\ninternal: 0\nshort info: Short\n"
			  "long info: Long info\n",
		output);
	ASSERT_EQ(0, Res({ "types", program, "text/x-vnprj", "text/plain" }, &output)) << output;
	ASSERT_EQ(0, Res({ "types", program }, &output));
	EXPECT_EQ("text/x-vnprj\ntext/plain\n", output);
}

TEST(ResToolTest, AppliesTheProgramsOwnDefinitions)
{
	std::string program = TestDir() + "/varnook-copy";
	fs::copy_file("/bin/true", program);
	std::string output;
	ASSERT_EQ(0, Res({ "apply", program, SourceDir() + "/resources/Varnook.rsrc.txt" }, &output))
		<< output;
	// Applying twice gives the same result (the build applies after every link).
	ASSERT_EQ(0, Res({ "apply", program, SourceDir() + "/resources/Varnook.rsrc.txt" }, &output))
		<< output;
	ASSERT_EQ(0, Res({ "signature", program }, &output));
	EXPECT_EQ("application/x-vnd.Quendel.Vnbd\n", output);
	ASSERT_EQ(0, Res({ "types", program }, &output));
	EXPECT_EQ("text/x-vnprj\n", output);
	ASSERT_EQ(0, Res({ "version", program }, &output));
	// Finding the text at position 0 makes this a test of how the output begins; the long info
	// that follows is left open.
	EXPECT_EQ(0u,
		output.find("version: 1.0.0\nvariety: final\ninternal: 0\n"
					"short info: Varnook 1.0.0\n"))
		<< output;
	EXPECT_EQ(0, RunProgram({ program }));

	// A definition file may add resources of its own from files beside it.
	WriteFile("defs/blob.bin", "blob bytes");
	// The definition names blob.bin without a directory. It lies in defs, so the name is resolved
	// from the place of the definition file and not from the working directory.
	std::string defs = WriteFile("defs/app.rsrc.txt",
		"# test\nsignature application/x-vnd.Other\nresource RAWT 2100 blob.bin \"my blob\"\n");
	ASSERT_EQ(0, Res({ "apply", program, defs }, &output)) << output;
	ASSERT_EQ(0, Res({ "extract", program, "RAWT", "2100", "blob.out" }, &output)) << output;
	EXPECT_EQ("blob bytes", ReadFile("blob.out"));
}

TEST(ResToolTest, FailuresSayWhyAndExitNonZero)
{
	std::string program = WriteFile("app", "bytes");
	std::string missing = TestDir() + "/missing";
	struct Case {
		std::vector<std::string> arguments;
		// The tool exits with 2 for a missing or unknown command, a bad type code or a bad id, and
		// with 1 for the other failures here.
		int status;
		// Only a part of the output has to match, so a case can leave out the text around it. The
		// 64-byte short info is refused because its field also needs room for a terminator.
		std::string message;
	};
	const std::vector<Case> cases = {
		{ {}, 2, "usage: varnook-res list <file>" },
		{ { "frobnicate", program }, 2, "varnook-res: unknown command \"frobnicate\"" },
		{ { "list", missing }, 1, "varnook-res: cannot open " + missing + ":" },
		{ { "add", program, "RAW", "1", program }, 2, "\"RAW\" is not a type code" },
		{ { "add", program, "RAWT", "x1", program }, 2, "\"x1\" is not a resource id" },
		{ { "add", program, "RAWT", "1", missing }, 1, "varnook-res: cannot read " + missing },
		{ { "extract", program, "RAWT", "9", "out" }, 1, "has no resource RAWT 9" },
		{ { "remove", program, "RAWT", "9" }, 1, "has no resource RAWT 9" },
		{ { "signature", program, "bad" }, 1, "\"bad\" is not a MIME type" },
		{ { "version", program, "1.x.0" }, 1, "\"1.x.0\" is not a version number" },
		{ { "version", program, "1.0.0", std::string(64, 's') }, 1, "the short info is 64 bytes" },
		{ { "types", program, "plain" }, 1, "\"plain\" is not a MIME type" },
		{ { "apply", program, WriteFile("bad.txt", "signature a/b\nfoo bar\n") }, 1,
			"bad.txt:2: unknown statement \"foo\"" },
		{ { "apply", program, missing }, 1, "cannot read " + missing },
	};
	for (const Case& c : cases) {
		std::string output;
		int status = Res(c.arguments, &output);
		EXPECT_EQ(c.status, status) << output;
		EXPECT_NE(std::string::npos, output.find(c.message)) << output;
	}
	// The failed extract must not leave an empty output file behind.
	EXPECT_FALSE(fs::exists("out"));
	// One of the cases applies a definition file whose first line is a valid signature and whose
	// second is not a statement. Since the program is unchanged, nothing is written unless the
	// whole file can be read.
	EXPECT_EQ("bytes", ReadFile(program));

	// A damaged store is reported as such, and left as it is.
	std::string damaged
		= WriteFile("damaged", std::string(60, 'x') + std::string(32, '\0') + "VNKRSRC1");
	std::string output;
	// The file ends in the VNKRSRC1 mark, with zeros in the 32 bytes before it. It must be
	// reported as damaged and not listed as a file without resources.
	EXPECT_EQ(1, Res({ "list", damaged }, &output));
	EXPECT_NE(std::string::npos, output.find("the resources of this file are damaged")) << output;
}
