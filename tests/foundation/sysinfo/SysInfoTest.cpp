// System facts, the hand-overs to the browser, the mail program and the
// session, the link label and the about box.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <Application.h>
#include <StringView.h>
#include <TestHooks.h>
#include <Window.h>

#include "LibAboutView.h"
#include "LibAboutWindow.h"
#include "LibSysInfo.h"
#include "LibWebLink.h"
#include "TestEnvironment.h"
#include "WebLinkStringView.h"

namespace {

/// Records every request of the desktop launcher, one argument per line.
class Recorder {
public:
	Recorder()
	{
		fRecord = VarnookTest::TestDir() + "/requests";
		std::string launcher = VarnookTest::TestDir() + "/launcher";
		// The temporary stream is destroyed at the end of this statement, so the script is flushed
		// and closed before it is made executable and run. The inner quotes keep a record path
		// with spaces whole.
		std::ofstream(launcher) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
		                        << fRecord << "'\n";
		chmod(launcher.c_str(), 0755);
		// The variable has to name the script before the code under test makes a request, so a
		// test creates its Recorder first.
		setenv("VARNOOK_DESKTOP_LAUNCHER", launcher.c_str(), 1);
	}
	// The environment outlives the test; without this a later test in the same process would still
	// be sent to this script.
	~Recorder() { unsetenv("VARNOOK_DESKTOP_LAUNCHER"); }
	std::string
	Requests() const
	{
		return VarnookTest::ReadFile(fRecord);
	}
	// The script runs as a process of its own, so the record is polled until the text turns up;
	// false means that it did not in time.
	bool
	WaitFor(const std::string& text) const
	{
		return vn_test::WaitUntil(
		    [&] { return Requests().find(text) != std::string::npos; }, 5000000);
	}

private:
	std::string fRecord;
};

system_info
Machine(int64 pages, int64 cpuHz, int64 busHz)
{
	system_info info {};
	info.cpu_count = 2;
	info.cpu_type = cpu_types(4199);
	info.platform_type = B_AT_CLONE_PLATFORM;
	info.cpu_clock_speed = cpuHz;
	info.bus_clock_speed = busHz;
	info.max_pages = pages;
	info.cpu_revision = 0x60f01;
	snprintf(info.kernel_build_date, sizeof(info.kernel_build_date), "Feb  1 2024");
	snprintf(info.kernel_build_time, sizeof(info.kernel_build_time), "12:34:56");
	return info;
}

class SysInfoTest : public testing::Test {
protected:
	void SetUp() override { fApp = new BApplication("application/x-vnd.Varnook-sysinfo-test"); }
	void
	TearDown() override
	{
		// Closes the windows a test left open, also when an ASSERT ended it early. Quit() needs
		// the window's lock and deletes the window. The application object goes last, after the
		// windows have had time to end.
		for (BWindow* w : vn_test::Windows()) {
			if (w->Lock())
				w->Quit();
		}
		vn_test::WaitForIdle(1000000);
		delete fApp;
	}
	BApplication* fApp = nullptr;
};

} // namespace

TEST(LibSysInfo, ArithmeticAndNames)
{
	// 128 MB; 300.6 MHz rounds up, 300.5 MHz does not; 16 GB and more
	// is computed in 64 bits and clamped.
	LibSysInfo small(Machine(134217728 / 4096, 300600000, 100500000), B_RGB32,
	    BRect(0, 0, 1023, 767));
	EXPECT_EQ(small.fMemory, 128);
	EXPECT_EQ(small.fCpuClock, 301);
	EXPECT_EQ(small.fBusClock, 100);
	// The edges of a BRect are inclusive, so 0 to 1023 is 1024 pixels.
	EXPECT_EQ(small.fScreenWidth, 1024);
	EXPECT_EQ(small.fScreenHeight, 768);
	EXPECT_STREQ((const char*)small.fKernelBuild, "Feb  1 2024, 12:34:56");
	LibString text;
	small.Description(text);
	EXPECT_STREQ((const char*)text, "AT Clone (2-Intel Pentium III@301/100MHz) 128MB RAM");
	EXPECT_STREQ(small.ScreenDepthStr(), "32 bit color");

	EXPECT_EQ(LibSysInfo::MegaHertz(300500000), 300);
	// 64 GB is 16777216 pages of 4096 bytes. The byte count, 68719476736, does not fit 32 bits,
	// but the result in megabytes does.
	EXPECT_EQ(LibSysInfo::MegaBytes(int64(64) * 1024 * 1024 * 1024 / 4096), 65536);
	// This page count times 4096 would overflow even 64 bits, so the result has to stop at the
	// largest int32. A negative count gives zero.
	EXPECT_EQ(LibSysInfo::MegaBytes(INT64_MAX / 2), INT32_MAX);
	EXPECT_EQ(LibSysInfo::MegaBytes(-1), 0);

	struct {
		int32 value;
		const char* name;
	} processors[] = { { 1, "601" }, { 15, "x86" }, { 4096, "Intel x86" }, { 4352, "AMD x86" },
		{ 5200, "Rise mP6" }, { 6, "Unknown" }, { 99999, "Unknown" } };
	for (auto& p : processors)
		EXPECT_STREQ(LibSysInfo::ProcessorName(p.value), p.name) << p.value;
	EXPECT_STREQ(LibSysInfo::PlatformName(0), "BeBox");
	EXPECT_STREQ(LibSysInfo::PlatformName(13), "Nintendo 64");
	EXPECT_STREQ(LibSysInfo::PlatformName(14), "Unknown");
	EXPECT_STREQ(LibSysInfo::PlatformName(B_OTHER_PLATFORM), "Unknown");
	EXPECT_STREQ(LibSysInfo::DepthName(B_CMAP8), "8 bit color");
	EXPECT_STREQ(LibSysInfo::DepthName(B_RGB15), "15 bit color");
	EXPECT_STREQ(LibSysInfo::DepthName(color_space(0x7777)), "Unknown");
}

TEST(LibSysInfo, ThisMachine)
{
	// The default constructor describes the real machine, so only lower bounds can be checked.
	LibSysInfo info;
	EXPECT_GE(info.fCpuCount, 1);
	EXPECT_GT(info.fMemory, 0);
	LibString version("unchanged");
	LibGetOSVersion(version);
	EXPECT_FALSE(version == "");
}

TEST_F(SysInfoTest, HandOversGoThroughTheDesktopWithArgumentVectors)
{
	Recorder recorder;
	// A file address is percent-encoded, whatever the name holds.
	EXPECT_STREQ((const char*)LibFileUrl("/tmp/a b/#x%y/été"),
	    "file:///tmp/a%20b/%23x%25y/%C3%A9t%C3%A9");
	EXPECT_EQ(WebLinkTo("https://www.quendel.example/a?b=c;d"), B_OK);
	ASSERT_TRUE(recorder.WaitFor("https://www.quendel.example/a?b=c;d"));
	// The whole record is compared: two arguments, with the address in one piece. A shell would
	// have cut it at the semicolon.
	EXPECT_EQ(recorder.Requests(), "open\nhttps://www.quendel.example/a?b=c;d\n");

	// No mail program of that signature: the desktop's, through one mailto: address.
	EXPECT_EQ(EmailTo("help@quendel.example", "Hi; there", "a & b", "application/x-vnd.No-Mail"),
	    B_OK);
	ASSERT_TRUE(recorder.WaitFor("mail"));
	EXPECT_NE(recorder.Requests().find("mailto:help@quendel.example?subject=Hi%3B%20there"),
	    std::string::npos)
	    << recorder.Requests();

	// The session is asked, never the machine itself.
	EXPECT_EQ(LibShutdown(true), B_OK);
	ASSERT_TRUE(recorder.WaitFor("reboot"));
	// The record still holds the earlier requests, so the two arguments of this one are searched
	// for, not compared with the whole.
	EXPECT_NE(recorder.Requests().find("power\nreboot\n"), std::string::npos);
}

TEST_F(SysInfoTest, ALinkOpensOnlyWhenReleasedInside)
{
	Recorder recorder;
	BWindow* window = new BWindow(BRect(50, 50, 249, 99), "Link", B_TITLED_WINDOW, 0);
	WebLinkStringView* link = new WebLinkStringView(BRect(10, 10, 189, 29), "link",
	    "Quendel", "https://www.quendel.example/");
	window->AddChild(link);
	window->Show();
	vn_test::WaitForIdle();

	// Pressed, moved out and back, released inside: not opened.
	vn_test::MouseDown(window, "link", BPoint(20, 8));
	// The link is 20 pixels high, so y = 40 lies below it. Leaving once has to cancel the press,
	// although the button is released inside.
	vn_test::MouseMove(window, "link", BPoint(20, 40));
	vn_test::MouseMove(window, "link", BPoint(22, 8));
	vn_test::MouseUp(window, "link", BPoint(22, 8));
	vn_test::WaitForIdle();
	// An absence cannot be waited for, so a launcher started by mistake gets time to write its
	// record.
	snooze(100000);
	EXPECT_EQ(recorder.Requests(), "");
	EXPECT_EQ(link->HighColor(), WebLinkStringView::kLinkColor);

	vn_test::Click(window, "link", BPoint(20, 8));
	vn_test::WaitForIdle();
	ASSERT_TRUE(recorder.WaitFor("https://www.quendel.example/"));
	EXPECT_EQ(link->HighColor(), WebLinkStringView::kVisitedColor);
}

TEST_F(SysInfoTest, TheAboutBoxShowsEveryLineWhole)
{
	LibAboutWindow* window = new LibAboutWindow(fApp, "Varnook", "December 21, 2026");
	window->Show();
	vn_test::WaitForIdle();
	EXPECT_STREQ(window->Title(), "About Varnook");
	EXPECT_STREQ(window->Name(), "AboutWindow");
	// Height() is bottom minus top, one less than the number of pixel rows.
	EXPECT_EQ(window->Bounds().Height() + 1, LibAboutWindow::kHeight);
	auto text = [&](const char* name) {
		BStringView* view = dynamic_cast<BStringView*>(window->FindView(name));
		return view != nullptr ? std::string(view->Text()) : std::string("<none>");
	};
	EXPECT_EQ(text("app_name"), "Varnook");
	// rfind() from position 0 can match only at the start, so the prefix is checked and the
	// version itself is left open.
	EXPECT_EQ(text("version").rfind("Version: ", 0), 0u);
	EXPECT_EQ(text("rel_date"), "Released: December 21, 2026");
	EXPECT_EQ(text("company"), "Quendel");
	EXPECT_EQ(text("url"), LibAboutView::kCompanyUrl);
	EXPECT_EQ(text("email"), LibAboutView::kSupportEmail);
	LibAboutView* view = window->AboutView();
	EXPECT_GE(window->Bounds().Width(), view->WidestLine());
	EXPECT_LE(view->LinesHeight(), LibAboutWindow::kHeight);
	std::string shot = VarnookTest::TestDir() + "/about.png";
	EXPECT_TRUE(vn_test::SaveWindowImage(window, shot.c_str()));
	if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
		vn_test::SaveWindowImage(window, (std::string(dir) + "/about-window.png").c_str());
}
