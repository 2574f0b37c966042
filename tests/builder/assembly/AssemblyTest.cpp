// The assembly thread builds a real installer file from a configuration;
// every check looks at the file from outside: it runs, varnook-res reads its
// resources, unzip tests and lists its archives.

#include "AssemblyFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <FindDirectory.h>
#include <Path.h>
#include <TestHooks.h>

#include "../../foundation/zip/ZipMembers.h"
#include "InsertApplications.h"
#include "LibAppResource.h"
#include "TestEnvironment.h"
#include "WavWriter.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

std::string
SoundsFolder()
{
	BPath sounds;
	EXPECT_EQ(find_directory(B_COMMON_SOUNDS_DIRECTORY, &sounds, true), B_OK);
	return sounds.Path();
}

// Files with awkward names: blanks, quotes, '$', a newline, a leading dash,
// non-ASCII letters, and a folder with a nested file.
std::vector<std::string>
HostileFiles()
{
	std::vector<std::string> files;
	files.push_back(WriteFile("project/it's a \"file\" $HOME.txt", std::string(20000, 'a')));
	files.push_back(WriteFile("project/-dash\nline", "dash"));
	WriteFile("project/Ünïcode folder/inner/deep.txt", "deep");
	WriteFile("project/Ünïcode folder/top.txt", "top");
	files.push_back(TestDir() + "/project/Ünïcode folder");
	return files;
}

std::string
UnzipTest(const std::string& archive)
{
	std::string path = TestDir() + "/check.zip";
	fs::remove(path);
	WriteFile("check.zip", archive);
	std::string output;
	int status = RunProgram({ "/usr/bin/unzip", "-tq", path }, &output);
	return status == 0 ? "ok" : output;
}

} // namespace

TEST_F(AssemblyTest, BuildsAnInstallerThatCarriesEverything)
{
	std::vector<std::string> files = HostileFiles();
	std::string wav = MediaTest::MakeWav(22050, 1, 2205);
	std::string soundPath = SoundsFolder() + "/Welcome.wav";
	ASSERT_TRUE(WriteFile("sound.wav", wav).size() > 0);
	fs::copy_file(TestDir() + "/sound.wav", soundPath);

	CreateInstallThread thread;
	thread.Configuration() = Configuration(files);
	thread.Configuration().ReplaceString("audio_file", "Welcome.wav");
	thread.Configuration().ReplaceString("license",
	    "<<APPLICATION>> <<VERSION>> by <<COMPANY>>, <<RELEASE_DATE>>, <<SUPPORT_EMAIL>>");
	thread.UpdateLicense("Tool", "2.1", "2026-12-21", "Quendel", "help@example.com");
	std::string output = Path("project/Tool Installer");
	std::vector<std::string> items;
	ASSERT_EQ(Build(thread, output, &items), 0) << thread.FailureReason();

	EXPECT_EQ(items,
	    (std::vector<std::string> { "Sound", "Installer", "Deinstaller",
	        "it's a \"file\" $HOME.txt", "-dash\nline", "Ünïcode folder" }));
	EXPECT_STREQ(thread.FailedStep(), "");

	// The runtime is the body of the file and still runs.
	std::string ran;
	ASSERT_EQ(RunProgram({ output, "--contents" }, &ran), 0) << ran;
	EXPECT_NE(ran.find("Ostrel: the installer runtime"), std::string::npos) << ran;
	EXPECT_NE(ran.find("3 file archives."), std::string::npos) << ran;

	// The uninstaller archive is the builder's, byte for byte, under its name.
	std::string self = BinDir() + "/test_builder_assembly";
	std::string uninstaller = Resource(output, "RAWT", 2001);
	ASSERT_FALSE(uninstaller.empty());
	EXPECT_EQ(uninstaller, Resource(self, "RAWT", 2001));
	EXPECT_EQ(ZipMembers::MemberNames(uninstaller), std::vector<std::string> { "Delvane" });
	std::string listed = ListResources(output);
	EXPECT_NE(listed.find(" Delvane\n"), std::string::npos) << listed;
	EXPECT_NE(listed.find(" VNK:configuration\n"), std::string::npos) << listed;
	// The builder's own size resource is not copied.
	EXPECT_EQ(Resource(output, "ULNG", 2003), "");

	// The configuration carries the sound, the uninstaller's size and the licence.
	std::string flat = Resource(output, "CSTR", 2002);
	BMessage stored;
	ASSERT_EQ(stored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	EXPECT_STREQ(
	    stored.GetString("license", ""), "Tool 2.1 by Quendel, 2026-12-21, help@example.com");
	BMessage audio;
	EXPECT_EQ(stored.FindMessage("audio_data", &audio), B_OK);
	type_code dataType = 0;
	EXPECT_EQ(audio.GetInfo("data", &dataType), B_OK);
	std::string size = Resource(self, "ULNG", 2003);
	ASSERT_EQ(size.size(), 4u);
	int32 expected = int32(
	    uint8(size[0]) | uint8(size[1]) << 8 | uint8(size[2]) << 16 | uint32(uint8(size[3])) << 24);
	EXPECT_EQ(stored.GetInt32("VNK:deinstaller_size", -1), expected);

	// File i is archive 2100 + i, named and rooted at its leaf name.
	for (size_t i = 0; i < files.size(); i++) {
		std::string archive = Resource(output, "RAWT", 2100 + int(i));
		std::string leaf = fs::path(files[i]).filename().string();
		SCOPED_TRACE(leaf);
		EXPECT_EQ(UnzipTest(archive), "ok");
		std::vector<std::string> members = ZipMembers::MemberNames(archive);
		ASSERT_FALSE(members.empty());
		EXPECT_EQ(members[0].substr(0, leaf.size()), leaf);
		// The listing shows a line break in a name escaped.
		std::string shown = leaf;
		for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at))
			shown.replace(at, 1, "\\n");
		EXPECT_NE(listed.find(" " + shown), std::string::npos) << listed;
	}
	std::vector<std::string> folder = ZipMembers::MemberNames(Resource(output, "RAWT", 2102));
	EXPECT_NE(
	    std::find(folder.begin(), folder.end(), "Ünïcode folder/inner/deep.txt"), folder.end());
	EXPECT_EQ(Resource(output, "RAWT", 2103), "");

	// No temporary archive is left, and the same object builds again.
	EXPECT_EQ(TempEntries(), std::vector<std::string> {});
	thread.Configuration().ReplaceString("audio_file", "None");
	ASSERT_EQ(Build(thread, Path("again"), &items), 0);
	EXPECT_EQ(items.size(), 5u);
}

TEST_F(AssemblyTest, ParallelBuildIsByteForByteTheSerialOne)
{
	std::vector<std::string> files = HostileFiles();
	for (int i = 0; i < 9; i++) {
		std::string text;
		for (int line = 0; line < 2000 * (i + 1); line++)
			text += "row " + std::to_string(i) + " line " + std::to_string(line * 7919 % 1000)
			    + "\n";
		files.push_back(WriteFile("project/file " + std::to_string(i) + ".txt", text));
	}

	// zip stores the access times it finds; the first read of a new file
	// moves them, so every build below reads files read once already.
	ASSERT_EQ(RunProgram({ "/usr/bin/zip", "-rq", Path("warm.zip"), "project" }), 0);

	CreateInstallThread parallel;
	parallel.SetJobs(8);
	parallel.Configuration() = Configuration(files);
	std::vector<std::string> items;
	ASSERT_EQ(Build(parallel, Path("parallel"), &items), 0) << parallel.FailureReason();
	// One step per row, in list order.
	ASSERT_EQ(items.size(), files.size() + 2);
	for (size_t i = 0; i < files.size(); i++)
		EXPECT_EQ(items[i + 2], fs::path(files[i]).filename().string());

	CreateInstallThread single;
	single.SetJobs(1);
	single.Configuration() = Configuration(files);
	ASSERT_EQ(Build(single, Path("single")), 0);

	// The serial build done by hand: runtime, uninstaller, configuration,
	// then one AddEntry after another.
	std::string serial = Path("serial");
	{
		LibAppResource builder((BinDir() + "/test_builder_assembly").c_str(), B_READ_ONLY);
		ASSERT_TRUE(builder.ExtractEntry(2000, serial.c_str(), true));
		LibAppResource installer(serial.c_str(), B_READ_WRITE);
		ASSERT_TRUE(builder.CopyResource(2001, 'RAWT', installer));
		std::string flat = Resource(Path("parallel"), "CSTR", 2002);
		ASSERT_EQ(
		    installer.AddResource('CSTR', 2002, flat.data(), flat.size(), "VNK:configuration"),
		    B_OK);
		ASSERT_EQ(installer.Sync(), B_OK);
		for (size_t i = 0; i < files.size(); i++) {
			ASSERT_TRUE(installer.AddEntry(
			    files[i].c_str(), 2100 + long(i), fs::path(files[i]).filename().c_str(), 6));
		}
	}
	std::string expected = ReadFile(serial);
	ASSERT_GT(expected.size(), 100000u);
	EXPECT_TRUE(ReadFile(Path("parallel")) == expected);

	EXPECT_TRUE(ReadFile(Path("single")) == expected);
}

TEST_F(AssemblyTest, CompressionLevelComesFromTheConfiguration)
{
	std::string file = WriteFile("project/text.txt", std::string(50000, 'x'));
	for (auto [level, method] : { std::tuple<int, const char*> { 0, "Stored" }, { 9, "Defl:X" } }) {
		CreateInstallThread thread;
		thread.Configuration() = Configuration({ file });
		thread.Configuration().ReplaceInt32("opt_compression", level);
		std::string output = Path("level" + std::to_string(level));
		ASSERT_EQ(Build(thread, output), 0);
		WriteFile("level.zip", Resource(output, "RAWT", 2100));
		std::string verbose;
		RunProgram({ "/usr/bin/unzip", "-v", Path("level.zip") }, &verbose);
		EXPECT_NE(verbose.find(method), std::string::npos) << verbose;
	}
}

// Every failing step ends the build with an error that names the step and
// the file, and no incomplete installer is left.
TEST_F(AssemblyTest, FailuresAreReportedAndLeaveNoOutput)
{
	std::string good = WriteFile("project/good.txt", "good");
	std::string missing = TestDir() + "/project/gone.txt";
	WriteFile("sounds-not-audio.txt", "not a sound at all");
	fs::copy_file(Path("sounds-not-audio.txt"), SoundsFolder() + "/Broken.wav");

	// A builder that carries only the uninstaller.
	std::string noRuntime = Path("builder-without-runtime");
	fs::copy_file(BinDir() + "/mimeset", noRuntime);
	chmod(noRuntime.c_str(), 0755);
	{
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path((BinDir() + "/Delvane").c_str(), &ref), B_OK);
		LibString report;
		ASSERT_TRUE(InsertApplications::Add(ref, report, noRuntime.c_str())) << (const char*)report;
	}

	struct Case {
		const char* name;
		std::vector<std::string> files;
		const char* sound;
		std::string builder;
		bool brokenZip;
		std::string step;
		std::string file;
	};
	const std::vector<Case> cases = {
		{ "missing file", { good, missing }, "None", "", false, "gone.txt", missing },
		{ "sound that does not load", { good }, "Broken.wav", "", false, "Sound",
		    SoundsFolder() + "/Broken.wav" },
		{ "sound that is gone", { good }, "Gone.wav", "", false, "Sound",
		    SoundsFolder() + "/Gone.wav" },
		{ "no runtime", { good }, "None", noRuntime, false, "Installer", noRuntime },
		{ "zip fails", { good }, "None", "", true, "good.txt", good },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		setenv("PATH", kToolPath, 1);
		if (c.brokenZip)
			FakeTool("zip", "echo 'zip: out of luck' >&2; exit 15");
		CreateInstallThread thread;
		thread.Configuration() = Configuration(c.files);
		thread.Configuration().ReplaceString("audio_file", c.sound);
		if (!c.builder.empty())
			thread.SetBuilderPath(c.builder.c_str());
		std::string output = Path("project/Tool Installer");
		EXPECT_EQ(Build(thread, output), B_ERROR);
		EXPECT_EQ(thread.FailedStep(), c.step);
		EXPECT_EQ(thread.FailedFile(), c.file);
		EXPECT_STRNE(thread.FailureReason(), "");
		EXPECT_FALSE(fs::exists(fs::symlink_status(output)));
		EXPECT_EQ(TempEntries(), std::vector<std::string> {});
	}
}

TEST_F(AssemblyTest, UninstallerSizeOnlyFromAFullResource)
{
	std::string builder = Path("builder");
	fs::copy_file(BinDir() + "/test_builder_assembly", builder);
	chmod(builder.c_str(), 0755);
	std::string file = WriteFile("project/a.txt", "a");
	for (auto [bytes, expected] : { std::tuple<std::string, int32> { "", -1 }, { "\x01\x02", -1 },
	         { std::string("\x10\x00\x00\x80\x55", 5), int32(0x80000010u) } }) {
		{
			LibAppResource resources(builder.c_str(), B_READ_WRITE);
			resources.RemoveResource('ULNG', 2003);
			ASSERT_EQ(resources.AddResource(
			              'ULNG', 2003, bytes.data(), bytes.size(), "VNK:deinstaller_size"),
			    B_OK);
			ASSERT_EQ(resources.Sync(), B_OK);
		}
		CreateInstallThread thread;
		thread.SetBuilderPath(builder.c_str());
		thread.Configuration() = Configuration({ file });
		std::string output = Path("out" + std::to_string(bytes.size()));
		ASSERT_EQ(Build(thread, output), 0);
		std::string flat = Resource(output, "CSTR", 2002);
		BMessage stored;
		ASSERT_EQ(stored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
		EXPECT_EQ(stored.GetInt32("VNK:deinstaller_size", -1), expected) << bytes.size();
	}
}

TEST_F(AssemblyTest, BuildsNeverOverlapAndCancelRemovesTheOutput)
{
	// A slow zip, so that the build is still running when it is asked to stop.
	FakeTool("zip", "sleep 0.3; exec /usr/bin/zip \"$@\"");
	std::vector<std::string> files;
	for (int i = 0; i < 12; i++)
		files.push_back(WriteFile("project/f" + std::to_string(i), "data"));

	CreateInstallThread first;
	first.SetJobs(2);
	first.Configuration() = Configuration(files);
	std::string output = Path("project/Tool Installer");
	first.SetOutputPath(output.c_str());
	ASSERT_EQ(first.Start(new BMessenger(fLooper)), B_OK);
	EXPECT_TRUE(CreateInstallThread::BuildRunning());

	// No second build anywhere in the process, and not again in this one.
	CreateInstallThread second;
	second.Configuration() = Configuration(files);
	second.SetOutputPath(Path("other").c_str());
	EXPECT_EQ(second.Start(new BMessenger(fLooper)), B_BUSY);
	EXPECT_EQ(first.Start(new BMessenger(fLooper)), B_BUSY);

	vn_test::WaitUntil([this] { return fLooper->Items().size() >= 4; });
	ASSERT_GE(fLooper->Items().size(), 4u);
	first.CancelAndWait();
	EXPECT_FALSE(first.Building());
	EXPECT_FALSE(CreateInstallThread::BuildRunning());
	EXPECT_FALSE(fs::exists(output));
	EXPECT_FALSE(fs::exists(Path("other")));
	EXPECT_LT(fLooper->Items().size(), files.size() + 2);
	// Running zips were let finish; nothing is left behind.
	EXPECT_EQ(TempEntries(), std::vector<std::string> {});

	// Cancel() alone ends the build with B_CANCELED and its end report.
	second.SetJobs(1);
	ASSERT_EQ(second.Start(new BMessenger(fLooper)), B_OK);
	second.Cancel();
	EXPECT_EQ(fLooper->WaitForEnd(), B_CANCELED);
	EXPECT_FALSE(fs::exists(Path("other")));
}

TEST_F(AssemblyTest, TheBuildCarriesThePayload)
{
	// The program that creates installers carries both programs from the build.
	std::string listed = ListResources(BinDir() + "/varnook");
	for (const char* line :
	    { "RAWT", " Ostrel\n", " Delvane\n", "ULNG", " VNK:deinstaller_size\n" })
		EXPECT_NE(listed.find(line), std::string::npos) << line << "\n" << listed;
	std::string runtime = Resource(BinDir() + "/varnook", "RAWT", 2000);
	EXPECT_EQ(ZipMembers::MemberNames(runtime), std::vector<std::string> { "Ostrel" });
	EXPECT_EQ(UnzipTest(runtime), "ok");
}
