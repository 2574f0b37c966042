// The about box, the system window and the help command of the document
// application.

#include "DocFixture.h"

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include <FindDirectory.h>
#include <StringView.h>
#include <TabView.h>

#include "AboutSysWindow.h"
#include "LibAboutWindow.h"
#include "LibHelp.h"
#include "LibSysInfo.h"
#include "LibTabView.h"

using namespace doctest;

namespace {

std::string
TextOf(BWindow* window, const char* name)
{
	BStringView* view = dynamic_cast<BStringView*>(window->FindView(name));
	return view != nullptr ? std::string(view->Text()) : std::string("<none>");
}

// The checked image goes into the test folder and disappears with it. Set VARNOOK_SCREENSHOT_DIR
// to keep a second copy, whose result is not checked.
void
Screenshot(BWindow* window, const std::string& name)
{
	std::string path = VarnookTest::TestDir() + "/" + name + ".png";
	EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str()));
	if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
		vn_test::SaveWindowImage(window, (std::string(dir) + "/" + name + ".png").c_str());
}

} // namespace

// Choosing each menu item twice must still leave one window. After closing, the application's
// pointer has to be null, as it would otherwise refer to a deleted window.
TEST_F(DocTest, AboutAndSystemWindowsExistOnceAndAreForgottenWhenClosed)
{
	fApp->ReadyToRun();
	DocWindow* window = Window(0);
	for (int i = 0; i < 2; i++) {
		ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "#", "About Doctest..." }));
		vn_test::WaitForIdle();
	}
	std::vector<BWindow*> about;
	for (BWindow* w : vn_test::Windows()) {
		if (strcmp(w->Name(), "AboutWindow") == 0)
			about.push_back(w);
	}
	ASSERT_EQ(about.size(), 1u);
	EXPECT_EQ(fApp->AboutWindow(), about[0]);
	EXPECT_STREQ(about[0]->Title(), "About Doctest");
	EXPECT_EQ(TextOf(about[0], "rel_date"), "Released: December 2026");
	ASSERT_TRUE(vn_test::CloseWindow(about[0]));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->AboutWindow(), nullptr);

	for (int i = 0; i < 2; i++) {
		ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "#", "System..." }));
		vn_test::WaitForIdle();
	}
	int systems = 0;
	// Each comparison adds 1 for a match and 0 otherwise.
	for (BWindow* w : vn_test::Windows())
		systems += strcmp(w->Name(), "AboutSysWindow") == 0;
	EXPECT_EQ(systems, 1);
	ASSERT_NE(fApp->SysWindow(), nullptr);
	EXPECT_STREQ(fApp->SysWindow()->Title(), "About BeOS System");
	ASSERT_TRUE(vn_test::CloseWindow(fApp->SysWindow()));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->SysWindow(), nullptr);
}

// Feeds the window made-up facts, so that the expected texts do not depend on the machine.
TEST_F(DocTest, TheSystemWindowShowsTheMachinesFacts)
{
	system_info info {};
	info.cpu_count = 8;
	info.cpu_type = B_CPU_AMD_X86;
	info.platform_type = B_AT_CLONE_PLATFORM;
	// In hertz: 2995.6 MHz, which the window must round up to 2996 rather than cut to 2995.
	info.cpu_clock_speed = 2995600000LL;
	info.cpu_revision = 0x190101;
	info.max_pages = 4194304;
	snprintf(info.kernel_build_date, sizeof(info.kernel_build_date), "2024-02-01");
	snprintf(info.kernel_build_time, sizeof(info.kernel_build_time), "10:00:00");
	AboutSysWindow* window
	    = new AboutSysWindow(fApp, LibSysInfo(info, B_RGB32, BRect(0, 0, 1919, 1079)));
	window->Show();
	vn_test::WaitForIdle();
	EXPECT_STREQ(window->Name(), "AboutSysWindow");
	EXPECT_EQ(window->TabView()->Selection(), 0);
	// The host name is not part of the given facts, so it is compared with that of the real
	// machine.
	char host[256] = "";
	gethostname(host, sizeof(host));
	EXPECT_EQ(TextOf(window, "hostname"), std::string("Host Name : ") + host);
	EXPECT_EQ(TextOf(window, "platform"), "Platform : AT Clone");
	EXPECT_EQ(TextOf(window, "kernel_built"), "OS Built : 2024-02-01, 10:00:00");
	// Only the start of the line is checked: rfind with position 0 returns 0 when the text begins
	// with the label.
	EXPECT_EQ(TextOf(window, "kernel_version").rfind("OS Version : ", 0), 0u);
	EXPECT_EQ(TextOf(window, "color_bits"), "Color : 32 bit color");
	EXPECT_EQ(TextOf(window, "screen_size"), "Size : 1920 x 1080");
	EXPECT_EQ(TextOf(window, "nbr_cpu"), "Quantity : 8");
	EXPECT_EQ(TextOf(window, "cpu_type"), "Type : AMD x86");
	// The revision appears as a decimal number, here 1638657.
	EXPECT_EQ(TextOf(window, "cpu_revision"), "Revision : " + std::to_string(0x190101));
	EXPECT_EQ(TextOf(window, "cpu_clock_speed"), "Clock Speed : 2996 MHz");
	const char* names[] = { "system-machine", "system-screen", "system-cpu" };
	for (int32 tab = 0; tab < 3; tab++) {
		// The window runs in a thread of its own, so the test must hold its lock while it switches
		// the tab.
		ASSERT_TRUE(window->Lock());
		window->TabView()->Select(tab);
		window->Unlock();
		vn_test::WaitForIdle();
		Screenshot(window, names[tab]);
	}

	// The real machine's window, as the menu shows it.
	AboutSysWindow* real = new AboutSysWindow(fApp);
	real->Show();
	vn_test::WaitForIdle();
	Screenshot(real, "system-this-machine");
}

// First looks for the alert that names the expected path, then creates the guide at that path and
// checks what is handed to the desktop launcher.
TEST_F(DocTest, HelpOpensTheGuideOrSaysWhereItLooked)
{
	fApp->ReadyToRun();
	DocWindow* window = Window(0);
	std::string record = VarnookTest::TestDir() + "/requests";
	std::string launcher = VarnookTest::TestDir() + "/launcher";
	// This script stands in for the launcher and appends each argument it gets to the record file
	// on a line of its own.
	std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record << "'\n";
	chmod(launcher.c_str(), 0755);
	setenv("VARNOOK_DESKTOP_LAUNCHER", launcher.c_str(), 1);
	setenv("XDG_DATA_DIRS", (VarnookTest::TestDir() + "/nowhere").c_str(), 1);

	BPath docs;
	ASSERT_EQ(find_directory(B_COMMON_DOCUMENTATION_DIRECTORY, &docs), B_OK);
	std::string guide = std::string(docs.Path()) + "/Doctest/DoctestSUM.html";
	LibString found;
	// Only when the program's own folders hold no guide of that name.
	if (!LibHelp::Find("Doctest", found)) {
		// The answer is set up before the menu choice that brings up the alert.
		vn_test::AnswerNextAlert(0);
		ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "#", "Help..." }));
		vn_test::WaitForIdle();
		ASSERT_EQ(vn_test::Alerts().size(), 1u);
		EXPECT_EQ(vn_test::Alerts()[0].text,
		    "Unable to find help file for Doctest in '" + guide + "'");
	}

	// WriteFile wants a path relative to the test folder, so that folder and the slash after it
	// are cut off the front of guide.
	VarnookTest::WriteFile(guide.substr(VarnookTest::TestDir().size() + 1), "<html></html>");
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "#", "Help..." }));
	vn_test::WaitForIdle();
	// The launcher is a separate process and may write its record after the windows are idle.
	EXPECT_TRUE(vn_test::WaitUntil(
	    [&] { return VarnookTest::ReadFile(record).find("DoctestSUM.html") != std::string::npos; }));
	// Comparing the whole record also shows that the launcher was asked just once.
	EXPECT_EQ(VarnookTest::ReadFile(record), "open\nfile://" + guide + "\n");
	// The environment belongs to the whole process, so the setting would otherwise reach the tests
	// that follow.
	unsetenv("VARNOOK_DESKTOP_LAUNCHER");
}

TEST_F(DocTest, TheAboutBoxShowsEveryLineWholeAndEscapeClosesIt)
{
	fApp->ReadyToRun();
	ASSERT_TRUE(vn_test::ChooseMenuItem(Window(0), { "#", "About Doctest..." }));
	vn_test::WaitForIdle();
	BWindow* about = fApp->AboutWindow();
	ASSERT_NE(about, nullptr);
	Screenshot(about, "about-box");
	const char* lines[] = { "app_name", "version", "rel_date", "company", "url", "rights", "email" };
	// Starts below 0 so that a first line right at the top edge still passes.
	float previousBottom = -1;
	ASSERT_TRUE(about->Lock());
	for (const char* name : lines) {
		BStringView* line = dynamic_cast<BStringView*>(about->FindView(name));
		ASSERT_NE(line, nullptr) << name;
		float needed = 0;
		line->GetPreferredSize(nullptr, &needed);
		BRect frame = line->Frame();
		// Each line must be at least as high as it asks for, start below the previous one and end
		// inside the window. The names are listed from top to bottom, and the check depends on
		// that order.
		EXPECT_GE(frame.Height(), needed) << name << " is cut";
		EXPECT_GT(frame.top, previousBottom) << name << " overlaps the line above";
		EXPECT_LE(frame.bottom, about->Bounds().bottom) << name;
		previousBottom = frame.bottom;
	}
	// The lock is given back before the key is sent, so that the window's thread can handle it and
	// close the window.
	about->Unlock();

	ASSERT_TRUE(vn_test::TypeKey(about, vn_test::KEY_ESCAPE));
	vn_test::WaitForIdle();
	EXPECT_EQ(fApp->AboutWindow(), nullptr);
}
