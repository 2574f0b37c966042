// The installer's pages driven as a person would: welcome with the product's
// picture, the licence that must be accepted, the requirements, the install
// groups, the destination, the progress and the end. Screenshots of every
// page go to the test folder and to /tmp/varnook-shots.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <CheckBox.h>
#include <RadioButton.h>
#include <TestHooks.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "InstallerFixture.h"
#include "InstallerWindow.h"
#include "UninstallWindow.h"

using namespace RuntimeTest;
using VarnookTest::TestDir;

namespace {

// Builds a real installer file for a made-up product and walks its windows page by page, pressing
// buttons by view name and reading texts back. SetUp() writes the payload files, packs them with a
// configuration and opens the result as fPackage, which the tests hand to an InstallerWindow or an
// InstallSession. One test follows the whole way to an installed product, one runs into a
// destination that cannot be made, and one removes a product that was installed without a window.
// Outcomes are checked on the pages, on the disk and through the static Result() of the window
// classes.
const char* kShotDir = "/tmp/varnook-shots";

class InstallerPagesTest : public testing::Test {
protected:
	void
	SetUp() override
	{
		fApp = new BApplication("application/x-vnd.Quendel.Ostrk-pages");
		std::string home = TestDir() + "/home";
		// HOME points into the test folder, so an install for the user stays out of the real home.
		setenv("HOME", home.c_str(), 1);
		Write(TestDir() + "/tool", "#!/bin/sh\n");
		Write(TestDir() + "/guide.txt", "the guide");

		BMessage configuration;
		configuration.AddString("app_name", "Tarn Editor");
		configuration.AddString("version", "2.1");
		configuration.AddString("company", "Quendel");
		configuration.AddString("release_date", "December 21, 2026");
		configuration.AddString("support_email", "help@example.com");
		configuration.AddString("license", "Tarn Editor 2.1 may be used by anyone.\n\nNo warranty.");
		configuration.AddString("complete_comments", "Thank you for installing Tarn Editor.");
		configuration.AddBool("complete_display_folder", true);
		// Names and descriptions are parallel lists: the second description belongs to the second
		// name, so they are added in pairs.
		BMessage groups;
		groups.AddString("group_name", "Typical");
		groups.AddString("group_description", "the editor");
		groups.AddString("group_name", "Full");
		groups.AddString("group_description", "the editor and its guide");
		configuration.AddMessage("groups", &groups);
		configuration.AddBool("req_ram_needed", true);
		configuration.AddBool("req_ram_required", false);
		// 1 << 30 still fits an int32 and asks for more memory than a test machine has. With
		// "required" false the shortfall gives a suggestion and does not block the page.
		configuration.AddInt32("req_ram_amount", 1 << 30);
		// A picture of the product, as the builder stores it.
		BBitmap picture(BRect(0, 0, 149, 199), B_RGBA32);
		// BRect edges are inclusive, so 0 to 149 and 0 to 199 make 150 by 200 pixels, the limits
		// of the loops below.
		uint8* bits = (uint8*)picture.Bits();
		for (int32 y = 0; y < 200; y++) {
			for (int32 x = 0; x < 150; x++) {
				// The row offset uses BytesPerRow() because rows may be padded; a pixel takes four
				// bytes.
				uint8* p = bits + y * picture.BytesPerRow() + x * 4;
				// B_RGBA32 keeps blue, green, red and alpha in this order. Blue falls from 200 to
				// 101 down the picture and green rises from 80 to 154 across it, so both stay
				// within a byte.
				p[0] = uint8(200 - y / 2);
				p[1] = uint8(80 + x / 2);
				p[2] = 40;
				p[3] = 255;
			}
		}
		BMessage archive;
		ASSERT_EQ(picture.Archive(&archive, true), B_OK);
		configuration.AddMessage("about_image", &archive);

		ProjectFile tool;
		tool.path = TestDir() + "/tool";
		// The tool is in both groups and the guide just in "Full", so the presence of the guide
		// tells which group was installed.
		tool.groups = "Typical;Full;";
		ProjectFile guide;
		guide.path = TestDir() + "/guide.txt";
		guide.groups = "Full;";
		fInstaller = TestDir() + "/Tarn Editor Installer";
		MakeInstaller(fInstaller, configuration, { tool, guide });
		std::string error;
		// The tests work from the package as read back from the file, not from the configuration
		// message above.
		ASSERT_TRUE(fPackage.Open(fInstaller, error)) << error;
		// The result is ignored, since the folder may be there from an earlier run.
		mkdir(kShotDir, 0755);
	}

	void
	TearDown() override
	{
		// Windows go before the application they depend on. Quit() consumes the lock taken here.
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle();
		delete fApp;
	}

	void
	Shot(BWindow* window, const char* name)
	{
		SCOPED_TRACE(name);
		// A busy machine may keep the window's loop going for a while.
		ASSERT_TRUE(vn_test::WaitForIdle(20000000));
		std::string file = std::string("installer-") + name + ".png";
		EXPECT_TRUE(vn_test::SaveWindowImage(window, (TestDir() + "/" + file).c_str()));
		// This copy is a convenience: its failure does not fail the test, unlike that of the copy
		// in the test folder.
		vn_test::SaveWindowImage(window, (std::string(kShotDir) + "/" + file).c_str());
	}

	void
	Press(BWindow* window, const char* button)
	{
		// Many presses share these lines, so the trace adds the button's name to a failure.
		SCOPED_TRACE(button);
		ASSERT_TRUE(vn_test::Click(window, button, BPoint(10, 8)));
		ASSERT_TRUE(vn_test::WaitForIdle(20000000));
	}

	std::string
	Text(BWindow* window, const char* name)
	{
		window->Lock();
		// The text is copied while the window is locked, because its thread may replace it
		// afterwards. A missing view, or one that is no text view, gives an empty string.
		BTextView* view = dynamic_cast<BTextView*>(vn_test::FindView(window, name));
		std::string text = view != nullptr ? view->Text() : "";
		window->Unlock();
		return text;
	}

	bool
	Enabled(BWindow* window, const char* name)
	{
		window->Lock();
		BControl* control = dynamic_cast<BControl*>(vn_test::FindView(window, name));
		// A view that is missing or is no BControl counts as not enabled.
		bool enabled = control != nullptr && control->IsEnabled();
		window->Unlock();
		return enabled;
	}

	BApplication* fApp = nullptr;
	std::string fInstaller;
	InstallPackage fPackage;
};

} // namespace

TEST_F(InstallerPagesTest, APersonGoesThroughEveryPageAndGetsTheProductInstalled)
{
	InstallOptions options;
	options.systemWide = false;
	InstallerWindow* window = new InstallerWindow(fPackage, options);
	window->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(vn_test::FindWindow("Tarn Editor Installer"), window);
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kWelcome);
	EXPECT_NE(Text(window, "welcome_text").find("From Quendel."), std::string::npos);
	EXPECT_FALSE(Enabled(window, "back"));
	Shot(window, "welcome");

	Press(window, "next");
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kLicence);
	EXPECT_EQ(Text(window, "licence_text"), "Tarn Editor 2.1 may be used by anyone.\n\nNo warranty.");
	EXPECT_FALSE(Enabled(window, "next")) << "the licence must be accepted first";
	// A press on the disabled button must change nothing, so the page is still the licence.
	Press(window, "next");
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kLicence);
	Press(window, "accept");
	EXPECT_TRUE(Enabled(window, "next"));
	Shot(window, "licence");

	Press(window, "next");
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kRequirements);
	// A gigabyte of memory times a thousand is suggested, not required.
	EXPECT_NE(Text(window, "requirements_text").find("Suggested: The product needs"),
	    std::string::npos)
	    << Text(window, "requirements_text");
	EXPECT_TRUE(Enabled(window, "next"));
	Shot(window, "requirements");

	Press(window, "next");
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kGroups);
	// Group views are numbered from zero: "group_1" is the second group, "Full".
	Press(window, "group_1");
	Shot(window, "groups");

	Press(window, "next");
	EXPECT_EQ(window->CurrentPage(), InstallerWindow::kDestination);
	std::string target = TestDir() + "/Programs/Tarn";
	window->Lock();
	BTextControl* folder = dynamic_cast<BTextControl*>(vn_test::FindView(window, "target"));
	ASSERT_NE(folder, nullptr);
	EXPECT_EQ(std::string(folder->Text()), TestDir()) << "the installer's own folder";
	// The path is set directly and not typed; the page has to take it from the control when "next"
	// is pressed. Neither "Programs" nor "Tarn" is created by the test, so the installer must make
	// both.
	folder->SetText(target.c_str());
	window->Unlock();
	Shot(window, "destination");

	Press(window, "next");
	// This press starts the installation, so the test waits for the last page to come up, with a
	// limit of its own.
	ASSERT_TRUE(vn_test::WaitUntil(
	    [&] { return window->CurrentPage() == InstallerWindow::kFinished; }, 30000000));
	EXPECT_NE(Text(window, "finished_text").find("Tarn Editor 2.1 is installed in " + target + "."),
	    std::string::npos)
	    << Text(window, "finished_text");
	EXPECT_NE(Text(window, "finished_text").find("Thank you for installing Tarn Editor."),
	    std::string::npos);
	EXPECT_EQ(Read(target + "/tool"), "#!/bin/sh\n");
	EXPECT_EQ(Read(target + "/guide.txt"), "the guide") << "the Full group was chosen";
	EXPECT_TRUE(Exists(target + "/Uninstall Tarn Editor"));
	EXPECT_EQ(InstallerWindow::Result(), 0);
	Shot(window, "finished");
}

TEST_F(InstallerPagesTest, AFailedInstallIsShownAsAFailure)
{
	// The destination cannot be made: a file stands where its folder should be.
	Write(TestDir() + "/blocked", "a file");
	InstallOptions options;
	options.systemWide = false;
	options.target = TestDir() + "/blocked/Tarn";
	InstallerWindow* window = new InstallerWindow(fPackage, options);
	window->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	Press(window, "next");
	Press(window, "accept");
	// After the licence is accepted, three presses lead through requirements and groups to the
	// destination, which already holds the target from the options.
	for (int i = 0; i < 3; i++)
		Press(window, "next");
	ASSERT_EQ(window->CurrentPage(), InstallerWindow::kDestination);
	Press(window, "next");
	// A failed installation ends on the same page as a good one; the text and Result() tell them
	// apart.
	ASSERT_TRUE(vn_test::WaitUntil(
	    [&] { return window->CurrentPage() == InstallerWindow::kFinished; }, 30000000));
	EXPECT_NE(Text(window, "finished_text").find("The installation failed; nothing was left installed."),
	    std::string::npos)
	    << Text(window, "finished_text");
	EXPECT_EQ(InstallerWindow::Result(), 1);
	Shot(window, "failed");
}

TEST_F(InstallerPagesTest, TheUninstallerPageRemovesTheProductAndAsksAboutChangedFiles)
{
	InstallOptions options;
	options.systemWide = false;
	options.target = TestDir() + "/Tarn";
	options.groups = { "Full" };
	// The product is installed through the session alone, with no window, because this test is
	// about the removal.
	UnattendedUI quiet(true);
	InstallConfig config;
	config.Read(fPackage.Configuration());
	InstallSession session(fPackage, config, quiet);
	ASSERT_TRUE(session.Install(options, session.Selected(options.groups))) << session.Error();
	// Changed after the install, the guide no longer matches what was installed, which is what
	// makes the uninstaller ask.
	Write(options.target + "/guide.txt", "my own notes");

	InstallRecord record;
	// The uninstaller file itself carries the record of what was installed.
	ASSERT_TRUE(InstallRecord::ReadFrom(options.target + "/Uninstall Tarn Editor", record));
	UninstallWindow* window = new UninstallWindow(record);
	window->Show();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_NE(Text(window, "uninstall_text").find("remove " + options.target + "/tool"),
	    std::string::npos)
	    << Text(window, "uninstall_text");
	Shot(window, "uninstall");

	// Earlier alerts are cleared so that the count of one below belongs to this removal. The
	// answer is set before the press that leads to the question.
	vn_test::ClearAlerts();
	vn_test::AnswerNextAlert(1); // "Keep It", the default
	Press(window, "remove");
	// Result() stays at 2 until the removal has ended.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return UninstallWindow::Result() != 2; }, 30000000));
	ASSERT_TRUE(vn_test::WaitForIdle());
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].text,
	    "'" + options.target + "/guide.txt' was changed since it was installed. Remove it anyway?");
	EXPECT_EQ(alerts[0].buttons, (std::vector<std::string> { "Remove It", "Keep It" }));
	EXPECT_EQ(Read(options.target + "/guide.txt"), "my own notes");
	EXPECT_FALSE(Exists(options.target + "/tool"));
	EXPECT_FALSE(Exists(options.target + "/Uninstall Tarn Editor"));
	EXPECT_NE(Text(window, "uninstall_text").find("Tarn Editor 2.1 was removed."), std::string::npos)
	    << Text(window, "uninstall_text");
	// Keeping the changed file does not count as a failure.
	EXPECT_EQ(UninstallWindow::Result(), 0);
	Shot(window, "uninstalled");
}
