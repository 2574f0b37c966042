// The progress window: its look, its range and steps, shown during a build.

#include "AssemblyFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <StatusBar.h>
#include <TestHooks.h>
#include <Window.h>

#include "CreateStatusWin.h"
#include "TestEnvironment.h"

using namespace VarnookTest;
namespace fs = std::filesystem;

namespace {

// Saves the window into the test folder, and also into VARNOOK_SCREENSHOT_DIR when that is set. A
// failed save is reported with its path but does not end the test.
void
Screenshot(BWindow* window, const std::string& name)
{
	std::vector<std::string> paths { TestDir() + "/" + name + ".png" };
	if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
		paths.push_back(std::string(dir) + "/" + name + ".png");
	for (const std::string& path : paths)
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
}

// Passes the build's progress to the status window, as the project window does.
class ProgressLooper : public BLooper {
public:
	explicit ProgressLooper(CreateStatusWin* status) :
	    BLooper("progress"),
	    fStatus(status)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		const char* item = nullptr;
		if (message->what == LibThread::kThreadChange
		    && message->FindString("item", &item) == B_OK) {
			fStatus->Update(item);
			// Read after Update(), so each entry shows the step just begun, for example "Installer
			// 1/5".
			texts.push_back(
			    std::string(fStatus->Bar()->Text()) + " " + fStatus->Bar()->TrailingText());
			// With five steps these are the last two: the short name "Tool" and the long name that
			// the bar shortens.
			if (texts.size() == 4 || texts.size() == 5) {
				vn_test::WaitForIdle(1000000);
				Screenshot(fStatus, "status-during-build-" + std::to_string(texts.size()));
			}
		} else if (message->what == LibThread::kThreadChange) {
			ended = true;
			fStatus->Lock();
			fStatus->Hide();
			fStatus->Unlock();
		}
	}
	CreateStatusWin* fStatus;
	std::vector<std::string> texts;
	bool ended = false;
};

} // namespace

TEST_F(AssemblyTest, StatusWindowShowsEveryStepOfABuild)
{
	CreateStatusWin* status = new CreateStatusWin();
	status->Run();
	ASSERT_TRUE(status->Lock());
	EXPECT_STREQ(status->Title(), "Status");
	EXPECT_EQ(status->Feel(), B_FLOATING_SUBSET_WINDOW_FEEL);
	EXPECT_EQ(status->Flags() & (B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE),
	    uint32(B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE));
	// A BRect includes its right edge: the window spans 0 to 250 and the bar 3 to 247, which
	// leaves 3 units on both sides.
	EXPECT_EQ(status->Bounds(), BRect(0, 0, 250, 35));
	BStatusBar* bar = dynamic_cast<BStatusBar*>(status->FindView("bar"));
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->Frame().left, 3);
	EXPECT_EQ(bar->Frame().right, 247);
	EXPECT_NE(status->FindView("view"), nullptr);
	status->SetPosition(LibWindow::SP_CENTER);
	status->Unlock();

	std::vector<std::string> files;
	for (const char* name : { "Read Me.txt", "Tool", "a rather long file name for the bar.txt" })
		files.push_back(WriteFile(std::string("project/") + name, std::string(30000, 'r')));
	// Slow enough to look at the window while it works.
	FakeTool("zip", "sleep 0.2; exec /usr/bin/zip \"$@\"");

	// A close from the window manager leaves it to its owner.
	status->Show();
	ASSERT_TRUE(vn_test::CloseWindow(status));
	vn_test::WaitForIdle();
	std::vector<BWindow*> windows = vn_test::Windows();
	// The pointer is used until the end of the test, so the window must still exist after the
	// close request.
	ASSERT_NE(std::find(windows.begin(), windows.end(), status), windows.end());

	// Three files plus the "Installer" and "Deinstaller" steps make 5. The configuration's audio
	// file is "None", so no sound step is counted.
	status->SetRange(int(files.size()) + 2);
	status->Pop();
	ASSERT_TRUE(status->Lock());
	EXPECT_STREQ(bar->Label(), "Processing: ");
	EXPECT_EQ(bar->MaxValue(), 5);
	EXPECT_EQ(bar->CurrentValue(), 0);
	status->Unlock();

	ProgressLooper* progress = new ProgressLooper(status);
	progress->Run();
	CreateInstallThread thread;
	thread.Configuration() = Configuration(files);
	thread.SetOutputPath(Path("project/Tool Installer").c_str());
	ASSERT_EQ(thread.Start(new BMessenger(progress)), B_OK);
	// The timeout is in microseconds, so this waits at most 60 seconds.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return progress->ended; }, 60000000));

	// The last name has 39 characters. The bar keeps the first 19 and the last 18 and puts an
	// ellipsis in place of "na", so both the start and the extension stay readable.
	EXPECT_EQ(progress->texts,
	    (std::vector<std::string> { "Installer 1/5", "Deinstaller 2/5", "Read Me.txt 3/5",
	        "Tool 4/5", "a rather long file …me for the bar.txt 5/5" }));
	ASSERT_TRUE(status->Lock());
	EXPECT_TRUE(status->IsHidden());
	EXPECT_EQ(bar->CurrentValue(), 5);
	// A new range starts over.
	status->SetRange(3);
	EXPECT_EQ(bar->CurrentValue(), 0);
	EXPECT_STREQ(bar->Text(), "");
	status->Unlock();
	// The progress looper holds a pointer to the status window, so it goes first.
	if (progress->Lock())
		progress->Quit();
	if (status->Lock())
		status->Quit();
}
