/*
 * Runs the editor's application for one test at a time and drives its project windows. SetUp has
 * to come first, since NewWindow goes through fApp, and TearDown quits the windows before it
 * deletes the application. The helpers that send input wait for idle before they return, so a test
 * can check the outcome on the next line. Calls that go straight to a window's state, such as
 * GetConfiguration, are made under its lock.
 */
#include "EditorFixture.h"

#include <Entry.h>
#include <ListView.h>
#include <StringItem.h>
#include <View.h>

#include <cstring>

#include "ProjectDocument.h"

void
EditorTest::SetUp()
{
	fApp = new TestEditorApp();
	vn_test::ClearAlerts();
}

void
EditorTest::TearDown()
{
	for (BWindow* w : vn_test::Windows()) {
		// Quit() needs a locked window and takes the lock away with it, so no Unlock() follows.
		if (w->Lock())
			w->Quit();
	}
	// Windows end in their own threads, so they get time to finish before the application is
	// deleted.
	vn_test::WaitForIdle(1000000);
	delete fApp;
}

InstallDevWin*
EditorTest::NewWindow()
{
	InstallDevWin* window = static_cast<InstallDevWin*>(fApp->NewWindow(true));
	vn_test::WaitForIdle();
	return window;
}

void
EditorTest::ClickTopic(InstallDevWin* window, const char* topic)
{
	BListView* list = window->TopicList();
	for (int32 i = 0; i < list->CountItems(); i++) {
		BRect row = list->ItemFrame(i);
		BStringItem* item = dynamic_cast<BStringItem*>(list->ItemAt(i));
		if (item != nullptr && strcmp(item->Text(), topic) == 0) {
			// A failed assertion returns from this helper only; the calling test goes on.
			ASSERT_TRUE(vn_test::Click(window, "items", BPoint(row.left + 10, row.top + 5)));
			vn_test::WaitForIdle();
			return;
		}
	}
	FAIL() << "no topic " << topic;
}

void
EditorTest::TypeInto(InstallDevWin* window, const char* view, const char* text)
{
	ASSERT_TRUE(vn_test::TypeText(window, text, view)) << view;
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, 0, view)) << view;
	vn_test::WaitForIdle();
}

void
EditorTest::Screenshot(BWindow* window, const std::string& name)
{
	std::vector<std::string> paths { VarnookTest::TestDir() + "/editor-" + name + ".png" };
	if (const char* dir = getenv("VARNOOK_SCREENSHOT_DIR"))
		paths.push_back(std::string(dir) + "/editor-" + name + ".png");
	for (const std::string& path : paths)
		EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str())) << path;
}

BMessage
EditorTest::Configuration(InstallDevWin* window)
{
	BMessage config;
	window->Lock();
	window->GetConfiguration(config);
	window->Unlock();
	return config;
}

std::string
EditorTest::WriteDocument(const std::string& name, const BMessage& config)
{
	std::string bytes;
	config.Flatten(&bytes);
	return VarnookTest::WriteFile(name, bytes);
}

status_t
EditorTest::Load(InstallDevWin* window, const std::string& path)
{
	entry_ref ref;
	// A path that gives no ref returns before the window is touched.
	if (get_ref_for_path(path.c_str(), &ref) != B_OK)
		return B_ENTRY_NOT_FOUND;
	status_t status = window->Load(ref);
	vn_test::WaitForIdle();
	return status;
}

std::vector<std::string>
EditorTest::AlertTexts()
{
	std::vector<std::string> texts;
	for (const vn_test::AlertRecord& alert : vn_test::Alerts())
		texts.push_back(alert.text);
	vn_test::ClearAlerts();
	return texts;
}
