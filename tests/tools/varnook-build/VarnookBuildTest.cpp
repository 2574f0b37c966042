// From a saved project to an installed and uninstalled product, from the
// command line: varnook-build makes the installer, which installs
// unattended into a fresh home, and its uninstaller takes everything out.

#include "InstallerFixture.h"

#include "ProjectDocument.h"

using namespace RuntimeTest;
using VarnookTest::TestDir;

// Builds a project document in code, turns it into an installer with varnook-build, runs that
// installer and then the uninstaller it leaves behind, all as separate programs. Three
// instructions cover different destinations: a folder with a link to it, a file for a custom
// folder, and a settings file that replaces an existing one. After each run the files under the
// test's home show what was put in place and what was taken out or restored.
TEST(VarnookBuild, AProjectBecomesAnInstallerThatInstallsAndUninstalls)
{
	std::string home = TestDir() + "/home";
	// The programs started below inherit this HOME, so it must be set before they run.
	setenv("HOME", home.c_str(), 1);
	std::string source = TestDir() + "/product";
	mkdir(source.c_str(), 0755);
	mkdir((source + "/bin").c_str(), 0755);
	Write(source + "/bin/quill", "#!/bin/sh\necho quill\n");
	chmod((source + "/bin/quill").c_str(), 0755);
	// Quotes, spaces and a dollar sign must reach the disk unchanged, with nothing expanded or
	// split on the way.
	Write(source + "/quill \"notes\" $1.txt", "notes");
	mkdir((home + "/.config").c_str(), 0755);
	// This file must exist before the install, so that there is something to replace and to bring
	// back.
	Write(home + "/.config/quill.conf", "old");
	Write(source + "/quill.conf", "new");

	BMessage config;
	config.AddString("app_name", "Quill");
	config.AddString("version", "3.0");
	config.AddString("license", "Free for <<APPLICATION>> <<VERSION>> users.");
	BMessage groups;
	for (const char* name : { "Typical", "Docs", "All" }) {
		groups.AddString("group_name", name);
		groups.AddString("group_description", "");
	}
	config.AddMessage("groups", &groups);
	BMessage folders, folder;
	folder.AddString("custom_folder_name", "Quill Notes");
	// The user directory and the sub-folder together give Notes/Quill under the home.
	folder.AddInt32("custom_root_dir", B_USER_DIRECTORY);
	folder.AddString("custom_sub_dir", "Notes/Quill");
	folder.AddBool("custom_replace_existing", false);
	folders.AddMessage("custom_folder", &folder);
	config.AddMessage("custom_folder", &folders);
	config.AddString("opt_default_folder", "User");
	config.AddString("opt_created_folder", "Quill");
	config.AddBool("opt_save_replaced", true);
	config.AddBool("edit_setup_env", true);
	config.AddString("edit_setup_env_tag", "QUILL");
	config.AddString("edit_setup_env_contents", "export QUILL=1\n");
	BMessage instructions;
	ProjectFile program;
	program.path = source + "/bin";
	program.link = "User Libraries";
	program.groups = "Typical;All;";
	AddInstruction(instructions, program);
	ProjectFile notes;
	notes.path = source + "/quill \"notes\" $1.txt";
	notes.destination = "Quill Notes";
	notes.groups = "Docs;All;";
	AddInstruction(instructions, notes);
	ProjectFile settings;
	settings.path = source + "/quill.conf";
	settings.destination = "User Settings";
	settings.destinationExists = "Replace";
	settings.groups = "Typical;All;";
	AddInstruction(instructions, settings);
	config.AddMessage("install_instructions", &instructions);
	std::string document = TestDir() + "/Quill Project";
	ASSERT_TRUE(ProjectDocument::Write(document.c_str(), config));

	std::string output;
	ASSERT_EQ(RunProgram({ BinDir() + "/varnook-build", document }, &output), 0) << output;
	std::string installer = TestDir() + "/Quill Installer";
	ASSERT_TRUE(Exists(installer)) << output;

	// "All" is named by all three instructions; "Typical" would leave out the notes and "Docs"
	// would bring nothing else.
	ASSERT_EQ(RunProgram({ installer, "--unattended", "--accept-license", "--user", "--groups",
	              "All" },
	              &output),
	    0)
	    << output;
	std::string target = home + "/Quill";
	EXPECT_EQ(Read(target + "/bin/quill"), "#!/bin/sh\necho quill\n");
	EXPECT_EQ(Read(home + "/Notes/Quill/quill \"notes\" $1.txt"), "notes");
	EXPECT_EQ(Read(home + "/.config/quill.conf"), "new");
	// readlink() adds no end mark; the zeroed buffer supplies it for a target shorter than the
	// buffer.
	char link[4096] = {};
	ASSERT_GT(readlink((home + "/.local/lib/bin").c_str(), link, sizeof(link)), 0);
	EXPECT_EQ(std::string(link), target + "/bin");
	EXPECT_NE(Read(home + "/.profile").find("export QUILL=1\n# <<< QUILL <<<"), std::string::npos);

	ASSERT_EQ(RunProgram({ target + "/Uninstall Quill", "--unattended" }, &output), 0) << output;
	// The replaced file was saved during the install and comes back with its old content.
	EXPECT_EQ(Read(home + "/.config/quill.conf"), "old");
	EXPECT_FALSE(Exists(target));
	EXPECT_FALSE(Exists(home + "/.local/lib/bin"));
	EXPECT_FALSE(Exists(home + "/Notes/Quill/quill \"notes\" $1.txt"));
	// The tag stands in the export line and in the closing mark, so one search covers both.
	EXPECT_EQ(Read(home + "/.profile").find("QUILL"), std::string::npos);
}
