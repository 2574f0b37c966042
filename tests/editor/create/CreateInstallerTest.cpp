// Create Installer from the File menu of a real project window, end to end,
// and every refusal of the command with its exact text.

#include "CreateFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <FindDirectory.h>
#include <StatusBar.h>
#include <Path.h>

#include "../../foundation/zip/ZipMembers.h"
#include "CreateInstallerCommand.h"
#include "CreateStatusWin.h"
#include "InsertApplications.h"
#include "InstallAboutPane.h"
#include "InstallLicensePane.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "LibAppResource.h"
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

// A 150 x 200 BMP picture.
std::string
MakeBmp(int width, int height)
{
	std::string out;
	auto u32 = [&out](uint32_t v) {
		for (int i = 0; i < 4; i++)
			out.push_back(char((v >> (8 * i)) & 0xff));
	};
	auto u16 = [&out](uint16_t v) {
		out.push_back(char(v & 0xff));
		out.push_back(char(v >> 8));
	};
	uint32_t row = uint32_t(width) * 3;
	row = (row + 3) & ~3u;
	out += "BM";
	u32(54 + row * height);
	u32(0);
	u32(54);
	u32(40);
	u32(width);
	u32(height);
	u16(1);
	u16(24);
	u32(0);
	u32(row * height);
	u32(2835);
	u32(2835);
	u32(0);
	u32(0);
	for (int y = 0; y < height; y++) {
		for (uint32_t x = 0; x < row; x++)
			out.push_back(char((x * 7 + y) & 0xff));
	}
	return out;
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

TEST_F(CreateTest, AFilledProjectBecomesAnInstaller)
{
	// Files and folders with hostile names, a sound, a picture.
	WriteFile("dev/it's \"quoted\" $PATH.txt", std::string(5000, 'q'));
	WriteFile("dev/-leading dash", "dash");
	WriteFile("dev/new\nline", "newline");
	WriteFile("dev/Ünïcode Földer/inner/deep.txt", "deep");
	WriteFile("dev/Ünïcode Földer/top.txt", "top");
	std::string wav = MediaTest::MakeWav(22050, 1, 4000);
	WriteFile("Chime.wav", wav);
	fs::copy_file(Path("Chime.wav"), SoundsFolder() + "/Chime.wav");
	std::string picture = WriteFile("picture.bmp", MakeBmp(150, 200));
	// A zip slow enough to see the progress window at work.
	std::string fake = WriteFile("fake/zip", "#!/bin/sh\nsleep 0.3\nexec /usr/bin/zip \"$@\"\n");
	chmod(fake.c_str(), 0755);

	InstallDevWin* window = NewWindow();
	fApp->Pulse();
	vn_test::WaitForIdle();
	Type(window, "appname", "Tool");
	Type(window, "version", "2.1");
	Type(window, "release_date", "2026-12-21");
	Type(window, "company", "Quendel & Co");
	Type(window, "support_email", "help@example.com");
	ASSERT_TRUE(vn_test::DropFiles(window, "InstallImage", BPoint(50, 50), { picture }));
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::ChooseInMenuField(window, "menu", { "Chime.wav" }));
	vn_test::WaitForIdle();
	window->Lock();
	ASSERT_STREQ(window->AboutPane()->Sound(), "Chime.wav");
	window->Unlock();

	TypeCreatedFolder(window, "Tool");
	window->Lock();
	window->ChangeTopic("License");
	window->Unlock();
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::TypeText(window,
	    "<<APPLICATION>> <<VERSION>> of <<RELEASE_DATE>> by <<COMPANY>> (<<SUPPORT_EMAIL>>)",
	    "license_text"));
	vn_test::WaitForIdle();

	std::vector<std::string> files = { Path("dev/it's \"quoted\" $PATH.txt"),
		Path("dev/-leading dash"), Path("dev/new\nline"), Path("dev/Ünïcode Földer") };
	DropFiles(window, files);
	window->Lock();
	InstallListView* list = window->InstallList();
	ASSERT_EQ(list->CountFileItems(), 4);
	// Three groups: every file is Typical, some are Extras or Docs too.
	window->Groups().Add("Extras");
	window->Groups().Add("Docs");
	for (int32 i = 0; i < 4; i++)
		list->FileItemAt(i)->AddGroup("Typical");
	list->FileItemAt(1)->AddGroup("Extras");
	list->FileItemAt(3)->AddGroup("Extras");
	list->FileItemAt(2)->AddGroup("Docs");
	window->Dirty(true);
	window->Unlock();
	SaveAs(window, "Tool Project");
	EXPECT_TRUE(AlertTexts().empty());

	setenv("PATH", ("/nonexistent-first:" + Path("fake") + ":/usr/bin:/bin").c_str(), 1);
	ChooseCreate(window);
	CreateStatusWin* status = window->InstallerCommand()->StatusWindow();
	ASSERT_NE(status, nullptr);
	ASSERT_TRUE(vn_test::WaitUntil([status] {
		status->Lock();
		bool far = status->Bar()->CurrentValue() >= 4;
		status->Unlock();
		return far;
	}));
	EXPECT_FALSE(status->IsHidden());
	status->Lock();
	EXPECT_EQ(status->Bar()->MaxValue(), 7);
	status->Unlock();
	Screenshot(status, "progress");
	Screenshot(window, "window-during-build");
	ASSERT_TRUE(WaitForBuild(window));
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_TRUE(status->IsHidden());
	EXPECT_EQ(Opened(), std::vector<std::string> { "open " + Path("project") });

	// The installer next to the document, checked from outside.
	std::string output = Path("project/Tool Installer");
	std::string ran;
	ASSERT_TRUE(fs::exists(output)) << RunProgram({ "/bin/ls", "-la", Path("project") }, &ran) << ran;
	ASSERT_EQ(RunProgram({ output }, &ran), 0) << ran;
	EXPECT_NE(ran.find("Ostrel: the installer runtime stand-in"), std::string::npos);
	EXPECT_NE(ran.find("4 file archives."), std::string::npos) << ran;
	std::string self = BinDir() + "/test_editor_create";
	EXPECT_EQ(Resource(output, "RAWT", 2001), Resource(self, "RAWT", 2001));

	std::string flat = Resource(output, "CSTR", 2002);
	BMessage stored;
	ASSERT_EQ(stored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	EXPECT_STREQ(stored.GetString("license", ""),
	    "Tool 2.1 of 2026-12-21 by Quendel & Co (help@example.com)");
	EXPECT_STREQ(stored.GetString("audio_file", ""), "Chime.wav");
	BMessage audio;
	EXPECT_EQ(stored.FindMessage("audio_data", &audio), B_OK);
	std::string size = Resource(self, "ULNG", 2003);
	ASSERT_EQ(size.size(), 4u);
	EXPECT_EQ(uint32(stored.GetInt32("VNK:deinstaller_size", -1)),
	    uint32(uint8(size[0])) | uint32(uint8(size[1])) << 8 | uint32(uint8(size[2])) << 16
	        | uint32(uint8(size[3])) << 24);
	BMessage image;
	EXPECT_EQ(stored.FindMessage("about_image", &image), B_OK);
	EXPECT_FALSE(image.IsEmpty());
	BMessage groups;
	ASSERT_EQ(stored.FindMessage("groups", &groups), B_OK);
	const char* second = "";
	const char* third = "";
	EXPECT_EQ(groups.FindString("group_name", 1, &second), B_OK);
	EXPECT_EQ(groups.FindString("group_name", 2, &third), B_OK);
	EXPECT_STREQ(second, "Extras");
	EXPECT_STREQ(third, "Docs");

	BMessage instructions;
	ASSERT_EQ(stored.FindMessage("install_instructions", &instructions), B_OK);
	for (int32 i = 0; i < 4; i++) {
		BMessage file;
		ASSERT_EQ(instructions.FindMessage("install_file", i, &file), B_OK);
		std::string path = file.GetString("file_name", "");
		std::string leaf = fs::path(path).filename().string();
		SCOPED_TRACE(leaf);
		std::string archive = Resource(output, "RAWT", 2100 + i);
		EXPECT_EQ(UnzipTest(archive), "ok");
		std::vector<std::string> members = ZipMembers::MemberNames(archive);
		ASSERT_FALSE(members.empty());
		EXPECT_EQ(members[0].substr(0, leaf.size()), leaf);
	}

	// The project document holds none of the installer's own fields.
	BMessage document;
	std::string saved = ReadFile(Path("project/Tool Project"));
	ASSERT_EQ(document.Unflatten(saved.data(), ssize_t(saved.size())), B_OK);
	EXPECT_FALSE(document.HasMessage("audio_data"));
	EXPECT_FALSE(document.HasInt32("VNK:deinstaller_size"));
}
