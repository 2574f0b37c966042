// An installer made from a project installs it unattended into a fresh home
// and prefix, reinstalls it, and its uninstaller removes it again.

#include "InstallerFixture.h"

#include <sys/stat.h>

using namespace RuntimeTest;
using VarnookTest::TestDir;

namespace {

// Shared by the tests below, which look for the paths, names and texts given here; a change has to
// be made in both places.
BMessage
ProductConfiguration()
{
	BMessage configuration;
	configuration.AddString("app_name", "Tarn Editor");
	configuration.AddString("version", "2.1");
	configuration.AddString("company", "Quendel");
	configuration.AddString("license", "Tarn Editor 2.1 is free to use.");
	BMessage groups;
	// The two fields run in parallel: a description belongs to the name with the same index, so
	// both are added in one pass. The order counts as well, since the terminal test picks Optional
	// by its number, 2.
	for (const char* name : { "Typical", "Optional", "Extras" }) {
		groups.AddString("group_name", name);
		groups.AddString("group_description", std::string("The ") + name + " files");
	}
	configuration.AddMessage("groups", &groups);
	BMessage folders, folder;
	folder.AddString("custom_folder_name", "Tarn Docs");
	// Root and sub folder join to Documents/Tarn in the home folder, where the tests look for
	// manual.txt.
	folder.AddInt32("custom_root_dir", B_USER_DIRECTORY);
	folder.AddString("custom_sub_dir", "Documents/Tarn");
	folder.AddBool("custom_replace_existing", false);
	folders.AddMessage("custom_folder", &folder);
	// The name is used on two levels: the configuration holds one message called custom_folder,
	// and the fields of that name inside it are the folders.
	configuration.AddMessage("custom_folder", &folders);
	configuration.AddBool("opt_log", true);
	configuration.AddBool("opt_save_replaced", true);
	// Together with the created folder "Tarn" this leads to Tarn in the home folder, which is
	// fTarget, for runs without --target.
	configuration.AddString("opt_default_folder", "User");
	configuration.AddString("opt_created_folder", "Tarn");
	configuration.AddBool("edit_profile", true);
	configuration.AddString("edit_profile_tag", "Tarn Editor");
	configuration.AddString("edit_profile_contents", "export TARN_HOME=\"$HOME/Tarn\"\n");
	// Switched off, so its text must not turn up: the first test checks that no .profile was made.
	configuration.AddBool("edit_setup_env", false);
	configuration.AddString("edit_setup_env_tag", "Tarn env");
	configuration.AddString("edit_setup_env_contents", "not added: switched off\n");
	return configuration;
}

class InstallTest : public testing::Test {
protected:
	// Writes the product's files, lists them with their options and packs them into a fresh
	// installer, so a test starts with an empty home and nothing installed.
	void
	SetUp() override
	{
		fHome = TestDir() + "/home";
		fSource = TestDir() + "/product";
		mkdir(fHome.c_str(), 0755);
		mkdir(fSource.c_str(), 0755);
		setenv("HOME", fHome.c_str(), 1);
		// With these unset the user folders fall back to their places below HOME, such as .config,
		// where the tests look for them.
		unsetenv("XDG_DATA_HOME");
		unsetenv("XDG_CONFIG_HOME");
		mkdir((fSource + "/tarn").c_str(), 0755);
		mkdir((fSource + "/tarn/lib").c_str(), 0755);
		Write(fSource + "/tarn/lib/core.so", "core library");
		Write(fSource + "/tarn/tarn-run", "#!/bin/sh\necho tarn\n");
		// The execute bit has to survive packing and unpacking, which the first test checks.
		chmod((fSource + "/tarn/tarn-run").c_str(), 0755);
		// Names a shell or a careless tool would take apart.
		fHostile = { "read me \"now\" $HOME.txt", "-rf", "line\nbreak", "Überblick ☃.txt" };
		// The text holds the name, so two files mixed up with each other would show.
		for (const std::string& name : fHostile)
			Write(fSource + "/" + name, "text of " + name);
		Write(fSource + "/settings.conf", "new settings");
		Write(fSource + "/extra.dat", "extra data");
		Write(fSource + "/manual.txt", "the manual");

		fFiles.clear();
		ProjectFile app;
		app.path = fSource + "/tarn";
		// Asks for a link in the user's library folder as well; the tests find it as
		// .local/lib/tarn, pointing to the installed folder.
		app.link = "User Libraries";
		fFiles.push_back(app);
		// Nothing but the path is set: the files go straight into the target folder, and choosing
		// Optional alone leaves them out.
		for (const std::string& name : fHostile) {
			ProjectFile f;
			f.path = fSource + "/" + name;
			fFiles.push_back(f);
		}
		ProjectFile settings;
		settings.path = fSource + "/settings.conf";
		settings.destination = "User Settings";
		settings.destinationExists = "Replace";
		fFiles.push_back(settings);
		ProjectFile extra;
		extra.path = fSource + "/extra.dat";
		// In Extras alone, so an install without --groups must leave it out and the uninstall test
		// has to ask for it.
		extra.groups = "Extras;";
		fFiles.push_back(extra);
		ProjectFile manual;
		manual.path = fSource + "/manual.txt";
		manual.destination = "Tarn Docs";
		// Names end with a semicolon, also the last. Being in Optional too makes the manual the
		// one file that group installs.
		manual.groups = "Typical;Optional;";
		// The uninstaller has to leave this file behind, which the uninstall test checks.
		manual.deinstallable = "False";
		fFiles.push_back(manual);

		fInstaller = TestDir() + "/Tarn Editor Installer";
		MakeInstaller(fInstaller, ProductConfiguration(), fFiles);
		fTarget = fHome + "/Tarn";
	}

	std::string fHome, fSource, fInstaller, fTarget;
	std::vector<std::string> fHostile;
	std::vector<ProjectFile> fFiles;
};

} // namespace

TEST_F(InstallTest, InstallsReinstallsAndUninstallsExactly)
{
	// What was there before: a settings file that the install replaces, a
	// profile with lines of its own.
	mkdir((fHome + "/.config").c_str(), 0755);
	Write(fHome + "/.config/settings.conf", "old settings");
	Write(fHome + "/.bashrc", "alias ll='ls -l'\n");
	std::string before = Listing(fHome);

	std::string output;
	// An unattended run cannot ask, so the licence must be accepted on the command line; without
	// that it ends with status 2.
	ASSERT_EQ(RunProgram({ fInstaller, "--unattended", "--accept-license", "--user" }, &output), 0)
	    << output;

	EXPECT_EQ(Read(fTarget + "/tarn/lib/core.so"), "core library");
	struct stat st;
	ASSERT_EQ(stat((fTarget + "/tarn/tarn-run").c_str(), &st), 0);
	EXPECT_TRUE(st.st_mode & S_IXUSR) << "the program keeps its mode";
	for (const std::string& name : fHostile)
		EXPECT_EQ(Read(fTarget + "/" + name), "text of " + name) << name;
	EXPECT_FALSE(Exists(fTarget + "/extra.dat")) << "Extras was not chosen";
	EXPECT_EQ(Read(fHome + "/.config/settings.conf"), "new settings");
	EXPECT_EQ(Read(fHome + "/.config/.settings.conf.replaced"), "old settings")
	    << "a replaced file is kept";
	EXPECT_EQ(Read(fHome + "/Documents/Tarn/manual.txt"), "the manual");
	// readlink adds no terminator, so the buffer starts zeroed.
	char target[4096] = {};
	ASSERT_GT(readlink((fHome + "/.local/lib/tarn").c_str(), target, sizeof(target)), 0);
	EXPECT_EQ(std::string(target), fTarget + "/tarn");
	std::string bashrc = Read(fHome + "/.bashrc");
	// Found at 0, the user's own line still opens the file and the section comes behind it.
	EXPECT_EQ(bashrc.find("alias ll='ls -l'\n"), 0u);
	EXPECT_NE(bashrc.find("# >>> Tarn Editor >>>"), std::string::npos);
	// The contents end with a newline of their own, so the closing mark must follow on the very
	// next line.
	EXPECT_NE(bashrc.find("export TARN_HOME=\"$HOME/Tarn\"\n# <<< Tarn Editor <<<\n"),
	    std::string::npos);
	EXPECT_FALSE(Exists(fHome + "/.profile")) << "a section switched off is not added";
	std::string log = Read(fTarget + "/Tarn Editor install log.txt");
	EXPECT_NE(log.find("installed " + fTarget + "/tarn"), std::string::npos) << log;
	EXPECT_NE(log.find("replaced " + fHome + "/.config/settings.conf"), std::string::npos);
	ASSERT_TRUE(Exists(fTarget + "/Uninstall Tarn Editor"));

	// A reinstall: the section is replaced, not added twice; a file that asks
	// is renamed on request.
	ASSERT_EQ(RunProgram({ fInstaller, "--unattended", "--accept-license", "--user", "--existing",
	              "rename" },
	              &output),
	    0)
	    << output;
	// When the first and the last hit are the same, the mark is there no more than once.
	bashrc = Read(fHome + "/.bashrc");
	EXPECT_EQ(bashrc.find("# >>> Tarn Editor >>>"), bashrc.rfind("# >>> Tarn Editor >>>"));
	// The first install's file moved to "-rf (old)" and the new copy took its name.
	EXPECT_EQ(Read(fTarget + "/-rf (old)"), "text of -rf");
	EXPECT_EQ(Read(fTarget + "/-rf"), "text of -rf");

	// The uninstaller of the reinstall puts back what it renamed and removes
	// its own files; the first install's files it renamed stay as "(old)".
	ASSERT_EQ(RunProgram({ fTarget + "/Uninstall Tarn Editor", "--unattended" }, &output), 0) << output;
	EXPECT_EQ(Read(fTarget + "/-rf"), "text of -rf") << "the renamed file is back";
	// Both copies hold the same text, so it is the missing "(old)" file that shows the rename was
	// undone.
	EXPECT_FALSE(Exists(fTarget + "/-rf (old)"));
	EXPECT_FALSE(Exists(fTarget + "/Uninstall Tarn Editor"));
}

TEST_F(InstallTest, UninstallLeavesTheMachineAsItWas)
{
	// The state that has to be back after the uninstall: a settings file that gets replaced, a
	// profile that gets a section, and a file the installer has nothing to do with.
	mkdir((fHome + "/.config").c_str(), 0755);
	Write(fHome + "/.config/settings.conf", "old settings");
	Write(fHome + "/.bashrc", "alias ll='ls -l'\n");
	Write(fHome + "/unrelated.txt", "mine");
	std::string output;
	// --groups takes names parted by commas. Extras is chosen so that extra.dat is installed and
	// its removal can be checked.
	ASSERT_EQ(RunProgram({ fInstaller, "--unattended", "--accept-license", "--user", "--groups",
	              "Typical,Extras" },
	              &output),
	    0)
	    << output;
	EXPECT_EQ(Read(fTarget + "/extra.dat"), "extra data");
	// A file the user changed since is kept by an unattended uninstall.
	Write(fTarget + "/-rf", "changed by the user");

	ASSERT_EQ(RunProgram({ fTarget + "/Uninstall Tarn Editor", "--unattended" }, &output), 0) << output;
	EXPECT_EQ(Read(fHome + "/.config/settings.conf"), "old settings") << "put back";
	EXPECT_FALSE(Exists(fHome + "/.config/.settings.conf.replaced"));
	// Compared as a whole: the section must go with both its marks and leave no blank line behind.
	EXPECT_EQ(Read(fHome + "/.bashrc"), "alias ll='ls -l'\n");
	EXPECT_FALSE(Exists(fHome + "/.local/lib/tarn"));
	EXPECT_FALSE(Exists(fTarget + "/tarn"));
	EXPECT_FALSE(Exists(fTarget + "/extra.dat"));
	EXPECT_EQ(Read(fTarget + "/-rf"), "changed by the user");
	EXPECT_EQ(Read(fHome + "/Documents/Tarn/manual.txt"), "the manual") << "not removable";
	EXPECT_EQ(Read(fHome + "/unrelated.txt"), "mine");
	EXPECT_NE(output.find("kept the changed file " + fTarget + "/-rf"), std::string::npos) << output;
}

TEST_F(InstallTest, ListsHelpsAndAsksForTheLicence)
{
	std::string output;
	// Listing needs no accepted licence and writes nothing, as the missing target folder below
	// shows.
	ASSERT_EQ(RunProgram({ fInstaller, "--list", "--user" }, &output), 0) << output;
	EXPECT_NE(output.find("tarn -> " + fTarget + "/tarn, link in " + fHome + "/.local/lib"),
	    std::string::npos)
	    << output;
	EXPECT_NE(output.find("manual.txt -> " + fHome + "/Documents/Tarn/manual.txt"),
	    std::string::npos);
	EXPECT_EQ(output.find("extra.dat"), std::string::npos);
	EXPECT_FALSE(Exists(fTarget));

	ASSERT_EQ(RunProgram({ fInstaller, "--help" }, &output), 0);
	EXPECT_NE(output.find("--unattended"), std::string::npos);

	// Status 2 stands for a run stopped by what was chosen: here the licence not accepted, below
	// an unknown group and the answer "n".
	EXPECT_EQ(RunProgram({ fInstaller, "--unattended", "--user" }, &output), 2);
	EXPECT_NE(output.find("The licence agreement was not accepted (give --accept-license to accept it)."),
	    std::string::npos)
	    << output;
	EXPECT_EQ(RunProgram({ fInstaller, "--unattended", "--accept-license", "--user", "--groups", "Nope" },
	              &output),
	    2);
	EXPECT_NE(output.find("There is no installation group \"Nope\"."), std::string::npos);
	EXPECT_FALSE(Exists(fTarget));

	// In the terminal the licence is asked for; "n" stops before anything is written.
	EXPECT_EQ(RunProgram({ fInstaller, "--user" }, &output, "n\n"), 2);
	EXPECT_NE(output.find("Do you accept the licence agreement?"), std::string::npos) << output;
	EXPECT_FALSE(Exists(fTarget));
	// Answered through: yes, the second group, the default folder.
	EXPECT_EQ(RunProgram({ fInstaller, "--user" }, &output, "y\n2\n\n"), 0) << output;
	EXPECT_EQ(Read(fHome + "/Documents/Tarn/manual.txt"), "the manual");
	EXPECT_FALSE(Exists(fTarget + "/tarn")) << "Optional holds only the manual";
}

TEST_F(InstallTest, RequiredThingsMissingStopBeforeAnythingIsWritten)
{
	BMessage configuration = ProductConfiguration();
	BMessage libraries;
	// One requirement that is not met and one that is: the output must name the library and keep
	// quiet about sh. A check that called everything missing would fail here.
	libraries.AddString("req_shared_library_name", "libnot-on-this-machine.so.7");
	libraries.AddBool("req_shared_librry_req", true);
	configuration.AddMessage("req_shared_library", &libraries);
	BMessage apps;
	apps.AddString("req_app_name", "sh ()");
	apps.AddBool("req_app_req", true);
	configuration.AddMessage("req_apps", &apps);
	// Takes the place of the installer from SetUp, with the same files and the added requirements.
	MakeInstaller(fInstaller, configuration, fFiles);
	std::string output;
	// Status 3 is for a missing requirement, apart from the 2 of a declined licence and the 1 of a
	// failed installation. The licence is accepted so that it cannot be what stops the run.
	EXPECT_EQ(RunProgram({ fInstaller, "--unattended", "--accept-license", "--user" }, &output), 3);
	EXPECT_NE(output.find("The shared library 'libnot-on-this-machine.so.7' is not installed on this machine."),
	    std::string::npos)
	    << output;
	EXPECT_EQ(output.find("The application 'sh'"), std::string::npos) << "sh is on PATH";
	EXPECT_FALSE(Exists(fTarget));
}

TEST_F(InstallTest, WithoutAUsableDisplayTheTerminalAsks)
{
	// A display is named but cannot be reached: the pages cannot start, and
	// the same questions come in the terminal.
	setenv("DISPLAY", ":4711", 1);
	// Makes Qt use its X11 plugin, so that it tries the unreachable display and does not turn to
	// another platform that might work on this machine.
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	std::string output;
	// Status, question and untouched target are those of a plain terminal run: falling back
	// changes where the questions appear, not what an answer does.
	EXPECT_EQ(RunProgram({ fInstaller, "--user" }, &output, "n\n"), 2);
	EXPECT_NE(output.find("The installer's window cannot be shown here; going on in the terminal."),
	    std::string::npos)
	    << output;
	EXPECT_NE(output.find("Do you accept the licence agreement?"), std::string::npos) << output;
	EXPECT_FALSE(Exists(fTarget));
}
