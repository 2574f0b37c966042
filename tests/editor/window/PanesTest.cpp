// The panes' own behaviour in a running window: the licence preview and
// default, the About picture, the sound list, dependent applications and
// the document file followed on disk.

#include "EditorFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <Button.h>
#include <CheckBox.h>
#include <FindDirectory.h>
#include <ListView.h>
#include <Path.h>
#include <StringItem.h>
#include <TabView.h>

#include "InstallAboutPane.h"
#include "InstallImage.h"
#include "InstallLicensePane.h"
#include "InstallRequirementsPane.h"
#include "LibEditEntry.h"
#include "LibMenuButton.h"
#include "LicenseTextView.h"
#include "PreferenceFiles.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP picture of that size.
std::string
MakeBmp(int32 width, int32 height)
{
	// Each row is padded to a multiple of four bytes, as BMP requires: 150 pixels take 450 bytes
	// and are stored in 452, 151 pixels take 453 and are stored in 456.
	int32 rowBytes = (width * 3 + 3) & ~3;
	std::string out;
	// BMP numbers are stored low byte first, so 54 becomes the bytes 36 00 00 00 in hex.
	auto u32 = [&out](uint32 v) {
		for (int i = 0; i < 4; i++)
			out.push_back(char((v >> (8 * i)) & 0xff));
	};
	auto u16 = [&out](uint16 v) {
		out.push_back(char(v & 0xff));
		out.push_back(char(v >> 8));
	};
	out += "BM";
	// The whole file's size is 14 bytes of file header, 40 of picture header and the rows: 54 +
	// 452 * 200 = 90454 for a picture of 150x200.
	u32(54 + rowBytes * height);
	u32(0);
	u32(54);
	u32(40);
	u32(width);
	// A positive height means that the rows are stored from the bottom up, so y = 0 below is the
	// lowest row of the picture.
	u32(height);
	u16(1);
	u16(24);
	u32(0);
	u32(rowBytes * height);
	u32(2835);
	u32(2835);
	u32(0);
	u32(0);
	for (int32 y = 0; y < height; y++) {
		// Starting from zeros leaves the padding bytes at the row's end at zero, as the loop
		// writes only width * 3 of them.
		std::string row(rowBytes, '\0');
		for (int32 x = 0; x < width; x++) {
			// A pixel's bytes are blue, green and red. Green follows x and red follows y, so the
			// picture is a gradient in both directions.
			row[x * 3] = char(200);
			row[x * 3 + 1] = char(x);
			row[x * 3 + 2] = char(y);
		}
		out += row;
	}
	return out;
}

} // namespace

TEST_F(EditorTest, TheLicencePreviewFillsTheTagsAndGivesTheTextBack)
{
	InstallDevWin* window = NewWindow();
	TypeInto(window, "appname", "Tool");
	TypeInto(window, "version", "2.1");
	ClickTopic(window, "License");
	// The first two tags have values typed above. No release date is typed, so <<DATE>> has
	// nothing to stand for it and is expected to stay as it is.
	const char* text = "Version <<VERSION>> of <<APPLICATION>>, <<DATE>>.";
	ASSERT_TRUE(vn_test::TypeText(window, text, "license_text"));
	vn_test::WaitForIdle();
	EXPECT_TRUE(window->IsDirty());

	// This check box switches the preview: one click turns it on, the next turns it off.
	ASSERT_TRUE(vn_test::Click(window, "license_text_rect", BPoint(5, 8)));
	vn_test::WaitForIdle();
	InstallLicensePane* pane = window->LicensePane();
	EXPECT_STREQ(pane->TextView()->Text(), "Version 2.1 of Tool, <<DATE>>.");
	EXPECT_FALSE(pane->TextView()->IsEditable());
	// While the preview shows, the text can neither be edited nor be saved as the default, so
	// filled-in values cannot replace the tags.
	EXPECT_FALSE(static_cast<BButton*>(window->FindView("license_save"))->IsEnabled());
	Screenshot(window, "License-preview");
	// A save during the preview stores the text with its tags.
	EXPECT_STREQ(Configuration(window).GetString("license", ""), text);

	ASSERT_TRUE(vn_test::Click(window, "license_text_rect", BPoint(5, 8)));
	vn_test::WaitForIdle();
	// The text must come back with its tags, not with the values that the preview put in their
	// place.
	EXPECT_STREQ(pane->TextView()->Text(), text);
	EXPECT_TRUE(pane->TextView()->IsEditable());

	// Loading a document while previewing shows the document's text, editable.
	ASSERT_TRUE(vn_test::Click(window, "license_text_rect", BPoint(5, 8)));
	vn_test::WaitForIdle();
	BMessage config;
	config.AddString("app_name", "Other");
	config.AddString("license", "Loaded <<COMPANY>>");
	ASSERT_EQ(Load(window, WriteDocument("other", config)), B_OK);
	EXPECT_FALSE(pane->IsPreviewing());
	EXPECT_STREQ(pane->TextView()->Text(), "Loaded <<COMPANY>>");
	EXPECT_TRUE(pane->TextView()->IsEditable());
	EXPECT_EQ(static_cast<BCheckBox*>(window->FindView("license_text_rect"))->Value(),
		B_CONTROL_OFF);

	// An empty licence has nothing to preview.
	window->Lock();
	// The text is set from the test's thread, so the window has to be locked around the call.
	pane->SetText("");
	window->Unlock();
	ASSERT_TRUE(vn_test::Click(window, "license_text_rect", BPoint(5, 8)));
	vn_test::WaitForIdle();
	EXPECT_FALSE(pane->IsPreviewing());
	EXPECT_TRUE(pane->TextView()->IsEditable());
}

TEST_F(EditorTest, SaveAsDefaultGivesNewWindowsTheLicence)
{
	InstallDevWin* window = NewWindow();
	ClickTopic(window, "License");
	ASSERT_TRUE(vn_test::TypeText(window, "All rights reserved by <<COMPANY>>.", "license_text"));
	ASSERT_TRUE(vn_test::Click(window, "license_save", BPoint(10, 10)));
	vn_test::WaitForIdle();
	// The second window is made only after the save, and its licence must come from the stored
	// default because nothing is typed or loaded into it.
	InstallDevWin* second = NewWindow();
	EXPECT_STREQ(second->LicensePane()->TextView()->Text(), "All rights reserved by <<COMPANY>>.");

	// A folder that cannot be written is reported.
	std::string folder = (const char*)PreferenceFiles::PathOf(nullptr);
	chmod(folder.c_str(), 0555);
	// Root can write to the folder in spite of its mode, so the failing save is tried only for
	// other users.
	if (geteuid() != 0) {
		// The answer is queued before the click, because the alert comes up while the click is
		// being handled.
		vn_test::AnswerNextAlert(0);
		ASSERT_TRUE(vn_test::Click(window, "license_save", BPoint(10, 10)));
		vn_test::WaitForIdle();
		EXPECT_EQ(AlertTexts(), std::vector<std::string> { "The default license could not be saved to '" + folder + "/License'." });
	}
	// Write permission is given back so that the folder can be used again after this test.
	chmod(folder.c_str(), 0755);
}

// Three files are dropped in turn: a picture of the expected size, a text that is no picture, and
// a picture one pixel too wide. The first sets the picture and marks the project, the second must
// change neither, and the third is accepted with a warning.
TEST_F(EditorTest, APictureIsReplacedOnlyByOneThatLoads)
{
	InstallDevWin* window = NewWindow();
	InstallImage* image = window->AboutPane()->Image();
	std::string good = VarnookTest::WriteFile("good.bmp", MakeBmp(150, 200));
	std::string wide = VarnookTest::WriteFile("wide.bmp", MakeBmp(151, 200));
	std::string text = VarnookTest::WriteFile("notes.txt", "not a picture");

	ASSERT_TRUE(vn_test::DropFiles(window, "InstallImage", BPoint(50, 50), { good }));
	vn_test::WaitForIdle();
	EXPECT_TRUE(image->HasImage());
	EXPECT_TRUE(AlertTexts().empty());
	EXPECT_TRUE(window->IsDirty());
	Screenshot(window, "About-picture");

	window->Lock();
	// The first drop marked the project. Clearing the mark lets the check below show that a
	// refused file does not set it again.
	window->Dirty(false);
	window->Unlock();
	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::DropFiles(window, "InstallImage", BPoint(50, 50), { text }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { "Image file not current supported" });
	EXPECT_TRUE(image->HasImage());
	EXPECT_FALSE(window->IsDirty());

	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::DropFiles(window, "InstallImage", BPoint(50, 50), { wide }));
	vn_test::WaitForIdle();
	// A width of 151 instead of 150 brings up a warning, not a refusal.
	EXPECT_EQ(AlertTexts(),
		std::vector<std::string> { "Image is not the correct size of 150x200. You may use this "
								   "image, but it will appear in the installer as shown here." });
	EXPECT_TRUE(image->HasImage());

	// A primary click toggles between the picture and the preview.
	EXPECT_TRUE(image->ShowsPicture());
	ASSERT_TRUE(vn_test::Click(window, "InstallImage", BPoint(50, 50)));
	vn_test::WaitForIdle();
	EXPECT_FALSE(image->ShowsPicture());
}

TEST_F(EditorTest, EveryWindowGetsTheSoundsOfTheOneSoundsFolder)
{
	BPath user, common;
	// The third argument has the folder created if it does not exist, so that the sound can be
	// written into it below.
	ASSERT_EQ(find_directory(B_USER_SOUNDS_DIRECTORY, &user, true), B_OK);
	ASSERT_EQ(find_directory(B_COMMON_SOUNDS_DIRECTORY, &common, true), B_OK);
	// Both constants have to lead to the same folder; the sound is written through one of them
	// only.
	EXPECT_STREQ(user.Path(), common.Path());
	std::string wav = MediaTest::MakeWav(22050, 1, 2000);
	FILE* file = fopen((std::string(common.Path()) + "/Chime.wav").c_str(), "wb");
	ASSERT_NE(file, nullptr);
	fwrite(wav.data(), 1, wav.size(), file);
	fclose(file);

	InstallDevWin* first = NewWindow();
	InstallDevWin* second = NewWindow();
	BMessage config;
	config.AddString("app_name", "Sound");
	config.AddString("audio_file", "Chime.wav");
	// The project is loaded before any Pulse(), when its window has no list yet in which to find
	// the sound. The name must survive until the list is there.
	ASSERT_EQ(Load(second, WriteDocument("sound", config)), B_OK);
	// Saved before the list is filled, the project keeps its sound.
	EXPECT_STREQ(Configuration(second).GetString("audio_file", ""), "Chime.wav");
	// Pulse() is called directly instead of waiting for the application's timer. One call must
	// fill the lists of both open windows.
	fApp->Pulse();
	vn_test::WaitForIdle();
	EXPECT_TRUE(first->SoundsScanned());
	EXPECT_TRUE(second->SoundsScanned());
	// The first window's project names no sound, so it stays at "None" even though its menu now
	// offers the new file.
	EXPECT_STREQ(first->AboutPane()->Sound(), "None");
	EXPECT_STREQ(second->AboutPane()->Sound(), "Chime.wav");
	LibMenuButton* menu = dynamic_cast<LibMenuButton*>(first->FindView("audio_welcome"));
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(menu->InMenu("Chime.wav"));
	// A window made later fills its list at once.
	InstallDevWin* third = NewWindow();
	EXPECT_TRUE(third->SoundsScanned());
}

// Two copies of one program are used: "Pencil", which can be added, and "Pen(cil)", whose name is
// refused.
TEST_F(EditorTest, DependentApplicationsComeFromThePanelOnce)
{
	InstallDevWin* window = NewWindow();
	std::string program = VarnookTest::TestDir() + "/Pencil";
	fs::copy_file(VarnookTest::BinDir() + "/Ostrel", program);
	std::string odd = VarnookTest::TestDir() + "/Pen(cil)";
	fs::copy_file(VarnookTest::BinDir() + "/Ostrel", odd);
	ClickTopic(window, "Requirements");
	window->Lock();
	// Tab 3 holds the applications; the add and remove buttons clicked below are on it.
	window->RequirementsPane()->Tabs()->Select(3);
	window->Dirty(false);
	window->Unlock();
	vn_test::WaitForIdle();
	BListView* list = window->RequirementsPane()->AppList();
	// The same program is chosen twice, and the second round must not add a second row.
	for (int round = 0; round < 2; round++) {
		ASSERT_TRUE(vn_test::Click(window, "dep_app_add_btn", BPoint(10, 10)));
		vn_test::WaitForIdle();
		ASSERT_TRUE(vn_test::ChooseInOpenPanel({ program })) << round;
		vn_test::WaitForIdle();
	}
	ASSERT_EQ(list->CountItems(), 1);
	// A row shows the file's name and then the program's signature in parentheses. The name is
	// that of the copy, not of the program it was made from.
	EXPECT_STREQ(static_cast<BStringItem*>(list->ItemAt(0))->Text(),
		"Pencil (application/x-vnd.Quendel.Ostrk)");
	EXPECT_TRUE(window->IsDirty());

	vn_test::AnswerNextAlert(0);
	ASSERT_TRUE(vn_test::Click(window, "dep_app_add_btn", BPoint(10, 10)));
	vn_test::WaitForIdle();
	ASSERT_TRUE(vn_test::ChooseInOpenPanel({ odd }));
	vn_test::WaitForIdle();
	EXPECT_EQ(AlertTexts(),
		std::vector<std::string> { "Application 'Pen(cil)' contains '(' or ')'. Unable to add it "
								   "to list until parentheses are removed." });
	EXPECT_EQ(list->CountItems(), 1);

	// "Remove" without a selection does nothing; with one it removes the row.
	ASSERT_TRUE(vn_test::Click(window, "dep_app_rem_btn", BPoint(10, 10)));
	vn_test::WaitForIdle();
	EXPECT_EQ(list->CountItems(), 1);
	window->Lock();
	list->Select(0);
	window->Unlock();
	ASSERT_TRUE(vn_test::Click(window, "dep_app_rem_btn", BPoint(10, 10)));
	vn_test::WaitForIdle();
	EXPECT_EQ(list->CountItems(), 0);

	// The panel is the window's: it goes when the window closes.
	ASSERT_TRUE(vn_test::Click(window, "dep_app_add_btn", BPoint(10, 10)));
	vn_test::WaitForIdle();
	// At least two windows are open now, the project window and its panel.
	EXPECT_GE(vn_test::Windows().size(), 2u);
	window->Lock();
	// The mark is cleared so that unsaved changes play no part in the close.
	window->Dirty(false);
	window->Unlock();
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "File", "Close" }));
	vn_test::WaitForIdle();
	for (BWindow* left : vn_test::Windows())
		ADD_FAILURE() << "still open: " << left->Title();
}

TEST_F(EditorTest, ARenamedDocumentMarksTheProjectChanged)
{
	InstallDevWin* window = NewWindow();
	BMessage config;
	config.AddString("app_name", "Renamed");
	std::string path = WriteDocument("before", config);
	ASSERT_EQ(Load(window, path), B_OK);
	EXPECT_FALSE(window->IsDirty());
	fs::rename(path, VarnookTest::TestDir() + "/after");
	// News of the rename reaches the window from outside its own messages, so the test waits for
	// the mark itself, up to a limit, rather than for idle.
	vn_test::WaitUntil([&] { return window->IsDirty(); }, 3000000);
	EXPECT_TRUE(window->IsDirty());
	// The title keeps the name the document was loaded under, although the file is now called
	// "after".
	EXPECT_STREQ(window->Title(), "before");
}

TEST_F(EditorTest, ShowBeOSDestinationsTogglesItsMark)
{
	InstallDevWin* window = NewWindow();
	// The menu item is enabled only while the Installation topic is shown, so the topic comes
	// first.
	ClickTopic(window, "Installation");
	ASSERT_TRUE(vn_test::ChooseMenuItem(window, { "Options", "Show BeOS Destinations" }));
	vn_test::WaitForIdle();
	EXPECT_TRUE(Configuration(window).GetBool("opt_show_beos_folders", false));
	EXPECT_TRUE(window->IsDirty());
}

TEST_F(EditorTest, ADroppedTextFileGoesIntoTheLicenceAtTheDropPoint)
{
	InstallDevWin* window = NewWindow();
	ClickTopic(window, "License");
	ASSERT_TRUE(vn_test::TypeText(window, "Hello world", "license_text"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	BTextView* view = dynamic_cast<BTextView*>(window->FindView("license_text"));
	ASSERT_NE(view, nullptr);
	window->Lock();
	window->Dirty(false);
	float height = 0;
	// Offset 6 is the "w" of "Hello world". PointAt() gives the upper left corner of that
	// character; moving half a line down and one pixel right puts the drop inside it, so the text
	// goes in before "world".
	BPoint at = view->PointAt(6, &height);
	window->Unlock();
	at.y += height / 2;
	at.x += 1;

	// A plain-text file (a licence, no file type set) goes in at the point.
	std::string licence = VarnookTest::WriteFile("drop/LICENSE.txt", std::string("free \xC3\xA9\0 text, ", 15));
	ASSERT_TRUE(vn_test::DropFiles(window, "license_text", at, { licence }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(view->Text(), "Hello free \xC3\xA9 text, world");
	EXPECT_TRUE(window->IsDirty());

	// A program and a folder change nothing.
	std::string program = VarnookTest::WriteFile("drop/program", VarnookTest::ReadFile("/bin/true"));
	std::string folder = VarnookTest::TestDir() + "/drop";
	// Both are dropped at the same point as the text file, so any insertion would show up in the
	// comparison.
	for (const std::string& path : { program, folder }) {
		ASSERT_TRUE(vn_test::DropFiles(window, "license_text", at, { path }));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_STREQ(view->Text(), "Hello free \xC3\xA9 text, world") << path;
	}
}
