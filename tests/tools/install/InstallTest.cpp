// `cmake --install` into a temporary prefix: the program with its payloads,
// the tools' folder, the menu entry, the icons, the guide and the project
// type; the desktop's own tools (shared MIME database, GIO) then type a
// saved project as "text/x-vnprj" by its content and name Varnook as its
// default program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>

#include <File.h>
#include <Launch.h>
#include <Message.h>
#include <Resources.h>

#include "SoundModule.h"
#include "TestEnvironment.h"
#include "WavWriter.h"

namespace {

bool
Exists(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0;
}

bool
HaveTool(const char* name)
{
	std::string path;
	return vn_find_program(name, path);
}

} // namespace

TEST(Install, TheDesktopKnowsAnInstalledVarnookAndItsProjects)
{
	for (const char* tool : { "gio", "update-mime-database", "update-desktop-database" }) {
		if (!HaveTool(tool))
			GTEST_SKIP() << tool << " is missing (Debian packages libglib2.0-bin, "
			                        "shared-mime-info, desktop-file-utils)";
	}
	std::string prefix = VarnookTest::TestDir() + "/installed";
	std::string output;
	ASSERT_EQ(VarnookTest::RunProgram(
	              { VARNOOK_CMAKE, "--install", VARNOOK_BUILD_DIR, "--prefix", prefix }, &output),
	    0)
	    << output;

	for (const char* part : { "bin/varnook", "lib/varnook/varnook-sound.so",
	         "lib/varnook/bin/mimeset", "lib/varnook/bin/cp",
	         "share/applications/varnook.desktop", "share/mime/packages/varnook.xml",
	         "share/icons/hicolor/16x16/apps/varnook.png",
	         "share/icons/hicolor/256x256/apps/varnook.png",
	         "share/icons/hicolor/scalable/apps/varnook.svg",
	         "share/doc/Varnook/VarnookSUM.html" })
		EXPECT_TRUE(Exists(prefix + "/" + part)) << part;

	// The installed program carries the runtime, the uninstaller and its icons.
	BFile program((prefix + "/bin/varnook").c_str(), B_READ_ONLY);
	BResources resources(&program);
	EXPECT_TRUE(resources.HasResource('RAWT', 2000));
	EXPECT_TRUE(resources.HasResource('RAWT', 2001));
	EXPECT_TRUE(resources.HasResource('ULNG', 2003));
	EXPECT_TRUE(resources.HasResource('MICN', 101));
	EXPECT_TRUE(resources.HasResource('ICON', 101));

	// Sounds play: the installed program finds its sound module, which
	// decodes a sound file.
	void* module = dlopen((prefix + "/lib/varnook/varnook-sound.so").c_str(), RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(module, nullptr) << dlerror();
	typedef const vn_qt::SoundModuleFunctions* (*Entry)();
	Entry entry = reinterpret_cast<Entry>(dlsym(module, "vn_sound_module"));
	ASSERT_NE(entry, nullptr);
	const vn_qt::SoundModuleFunctions* sound = entry();
	ASSERT_EQ(sound->version, vn_qt::kSoundModuleVersion);
	std::string tone = VarnookTest::WriteFile("tone.wav", MediaTest::MakeWav(22050, 1, 2205));
	vn_qt::DecodedSound decoded;
	ASSERT_EQ(sound->decode(tone.c_str(), off_t(1) << 20, &decoded), B_OK);
	EXPECT_EQ(decoded.size, size_t(2205 * 2));
	EXPECT_EQ(decoded.frameRate, 22050.0f);
	free(decoded.data);

	// The user's data folder is the installed share folder; the databases are
	// made as the package's triggers make them.
	std::string share = prefix + "/share";
	setenv("XDG_DATA_HOME", share.c_str(), 1);
	setenv("XDG_DATA_DIRS", (VarnookTest::TestDir() + "/no-system-data").c_str(), 1);
	ASSERT_EQ(VarnookTest::RunProgram({ "update-mime-database", share + "/mime" }, &output), 0)
	    << output;
	ASSERT_EQ(
	    VarnookTest::RunProgram({ "update-desktop-database", share + "/applications" }, &output), 0)
	    << output;

	// A saved project: a flattened configuration, no type attribute, no extension.
	BMessage project;
	project.AddString("install_folder_name", "Quill");
	project.AddString("app_name", "Quill");
	std::string flat;
	ASSERT_EQ(project.Flatten(&flat), B_OK);
	std::string document = VarnookTest::WriteFile("Quill project", flat);
	std::string settings;
	BMessage preferences;
	preferences.AddString("last_folder", "/tmp");
	preferences.Flatten(&settings);
	std::string prefs = VarnookTest::WriteFile("Settings", settings);

	ASSERT_EQ(VarnookTest::RunProgram(
	              { "gio", "info", "-a", "standard::content-type", document }, &output),
	    0)
	    << output;
	EXPECT_NE(output.find("standard::content-type: text/x-vnprj"), std::string::npos) << output;
	ASSERT_EQ(VarnookTest::RunProgram(
	              { "gio", "info", "-a", "standard::content-type", prefs }, &output),
	    0);
	EXPECT_EQ(output.find("text/x-vnprj"), std::string::npos) << output;

	ASSERT_EQ(VarnookTest::RunProgram({ "gio", "mime", "text/x-vnprj" }, &output), 0) << output;
	EXPECT_NE(output.find("Default application for \xE2\x80\x9Ctext/x-vnprj\xE2\x80\x9D: varnook.desktop"),
	    std::string::npos)
	    << output;
	unsetenv("XDG_DATA_DIRS");
}
