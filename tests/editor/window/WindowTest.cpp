// The project window as a person sees and uses it: the topics, the panes
// with a real product filled in, and what makes the project dirty.

#include "EditorFixture.h"

#include <Bitmap.h>
#include <Clipboard.h>
#include <Box.h>
#include <CheckBox.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuItem.h>
#include <TabView.h>

#include "InstallAboutPane.h"
#include "InstallImage.h"
#include "InstallInstallationPane.h"
#include "InstallOptionsPane.h"
#include "InstallRequirementsPane.h"
#include "MainMenuBar.h"
#include "WindowCommands.h"
#include "ScriptView.h"
#include "InstallScriptPane.h"
#include "LibEditEntry.h"

#include <functional>
#include <tuple>

// The About fields are filled first so that the pictures show real text. The test asserts which
// topic is current; the layout itself is only recorded in the pictures.
TEST_F(EditorTest, EveryTopicShowsItsPaneUnclipped)
{
	InstallDevWin* window = NewWindow();
	TypeInto(window, "appname", "Quillmate");
	TypeInto(window, "version", "2.4.1");
	TypeInto(window, "release_date", "21 December 2026");
	TypeInto(window, "company", "Fenwick Software");
	TypeInto(window, "support_email", "help@fenwick.example");
	Screenshot(window, "about");
	for (const char* topic : InstallDevWin::kTopics) {
		ClickTopic(window, topic);
		EXPECT_STREQ(window->CurrentTopic(), topic);
		Screenshot(window, topic);
	}
}

namespace {

// A command without a menu item counts as disabled, so a false result does not tell a missing item
// from a disabled one.
bool
ItemEnabled(InstallDevWin* window, uint32 command)
{
	BMenuItem* item = window->MenuBar()->FindItem(command);
	return item != nullptr && item->IsEnabled();
}

// A missing view, or one that is no check box, counts as off. A check for "off" therefore passes
// in that case too.
bool
CheckBoxOn(InstallDevWin* window, const char* name)
{
	BCheckBox* box = dynamic_cast<BCheckBox*>(window->FindView(name));
	return box != nullptr && box->Value() == B_CONTROL_ON;
}

} // namespace

TEST_F(EditorTest, SubTabsShowTheirControlsUnclipped)
{
	InstallDevWin* window = NewWindow();
	ClickTopic(window, "Requirements");
	// These names go only into the picture names; the tabs are chosen by index, so the order here
	// has to follow that of the tabs.
	const char* tabs[] = { "Volume", "Resources", "Libraries", "Applications" };
	for (int32 i = 0; i < 4; i++) {
		window->Lock();
		window->RequirementsPane()->Tabs()->Select(i);
		window->Unlock();
		// The new tab has to be drawn before the picture is taken.
		vn_test::WaitForIdle();
		Screenshot(window, std::string("Requirements-") + tabs[i]);
	}
	ClickTopic(window, "User Scripts");
	for (int32 i = 0; i < 3; i++) {
		window->Lock();
		window->ScriptPane()->Tabs()->Select(i);
		window->Unlock();
		vn_test::WaitForIdle();
		Screenshot(window, "Scripts-" + std::to_string(i));
	}
}

TEST_F(EditorTest, FieldsLineUpAndLookAsTheyWork)
{
	InstallDevWin* window = NewWindow();
	// Reads one pixel near the view's right end, at half its height, away from text that starts at
	// the left. The point goes through screen coordinates because GetPixel() is given a point in
	// the window, whatever views lie between. The colours are returned as int, so that a failed
	// comparison prints numbers and not characters.
	auto background = [window](BView* view) {
		window->Lock();
		BRect bounds = view->Bounds();
		BPoint point = window->ConvertFromScreen(
			view->ConvertToScreen(BPoint(bounds.right - 4, floorf(bounds.Height() / 2))));
		window->Unlock();
		uint8 r = 0, g = 0, b = 0;
		EXPECT_TRUE(vn_test::GetPixel(window, point, &r, &g, &b));
		return std::make_tuple(int(r), int(g), int(b));
	};
	// The views compared have different parents, so their own frames would not share an origin;
	// screen coordinates do.
	auto screenLeft = [window](BView* view) {
		window->Lock();
		float left = view->ConvertToScreen(view->Bounds().LeftTop()).x;
		window->Unlock();
		return left;
	};
	const auto white = std::make_tuple(255, 255, 255);

	// The disk space amount looks and is disabled while its box is off.
	ClickTopic(window, "Requirements");
	BView* amount = window->FindView("req_disk_space_needed");
	ASSERT_NE(amount, nullptr);
	EXPECT_FALSE(CheckBoxOn(window, "req_disk_space"));
	EXPECT_NE(background(amount), white);
	// Without B_NAVIGABLE the Tab key passes over the field, so the flag is checked together with
	// the colour.
	EXPECT_EQ(amount->Flags() & B_NAVIGABLE, 0u);
	Screenshot(window, "Requirements-disk-off");
	ASSERT_TRUE(vn_test::Click(window, "req_disk_space", BPoint(7, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(CheckBoxOn(window, "req_disk_space"));
	EXPECT_EQ(background(amount), white);
	EXPECT_NE(amount->Flags() & B_NAVIGABLE, 0u);
	ASSERT_TRUE(vn_test::TypeText(window, "12", "req_disk_space_needed"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Only the typed digits are looked for, so the field may hold other text as well.
	EXPECT_NE(std::string(static_cast<LibEditEntry*>(amount)->Text()).find("12"), std::string::npos);
	ASSERT_TRUE(vn_test::Click(window, "req_disk_space", BPoint(7, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The field must look disabled again even though it now holds an amount.
	EXPECT_NE(background(amount), white);

	// "Physical RAM:" stands clear of the menu field beside it.
	window->Lock();
	// Tab 1 is "Resources", where the memory fields are.
	window->RequirementsPane()->Tabs()->Select(1);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	BView* ramMenu = window->FindView("req_phys_ram_enforcement");
	BView* ramFrame = window->FindView("ram_frame");
	ASSERT_NE(ramMenu, nullptr);
	ASSERT_NE(ramFrame, nullptr);
	// The gap is measured from the menu's right edge to the left edge of the field's frame, and
	// has to be at least 6 pixels.
	EXPECT_GE(ramFrame->Frame().left - ramMenu->Frame().right, 6);

	// Options: the labels start, and the colons and the fields stand, in
	// one column each, as in the About pane.
	for (const char* topic : { "About", "Options" }) {
		ClickTopic(window, topic);
		bool about = strcmp(topic, "About") == 0;
		BView* menu = window->FindView(about ? "audio_welcome" : "opt_default_folder");
		BView* frame = window->FindView(about ? "support_email_frame" : "opt_install_folder_frame");
		ASSERT_NE(menu, nullptr);
		ASSERT_NE(frame, nullptr);
		EXPECT_EQ(screenLeft(menu), screenLeft(frame)) << topic;
		// "colon" is looked up inside each control, as both have a view of that name. The colons
		// may differ by one pixel, while the controls' left edges must be equal.
		EXPECT_NEAR(screenLeft(menu->FindView("colon")), screenLeft(frame->FindView("colon")), 1)
			<< topic;
	}
	Screenshot(window, "Options-aligned");
}

// Fixes what a project starts with: title, size, topic, group and the options that are on. Later
// steps switch topics, and the last check shows that looking around does not count as a change.
TEST_F(EditorTest, ANewWindowIsACleanNewProject)
{
	InstallDevWin* window = NewWindow();
	EXPECT_STREQ(window->Title(), "Varnook");
	EXPECT_STREQ(window->Name(), "InstallDevWin");
	EXPECT_EQ(window->Bounds().Width(), 580);
	EXPECT_EQ(window->Bounds().Height(), 285);
	EXPECT_FALSE(window->IsDirty());
	EXPECT_STREQ(window->CurrentTopic(), "About");
	EXPECT_FALSE(window->AboutPane()->IsHidden());
	EXPECT_TRUE(window->FindView("License")->IsHidden());
	ASSERT_EQ(window->Groups().Size(), 1);
	EXPECT_STREQ(window->Groups().First()->Name(), "Typical");
	EXPECT_TRUE(CheckBoxOn(window, "opt_log"));
	EXPECT_TRUE(CheckBoxOn(window, "opt_save_replacements"));
	EXPECT_FALSE(CheckBoxOn(window, "opt_create_startup"));
	EXPECT_TRUE(CheckBoxOn(window, "complete_show_folder"));
	EXPECT_FALSE(CheckBoxOn(window, "complete_reboot"));
	// The exact amount is left open; it only has to lie between 1 and 999.
	int32 ram = window->RequirementsPane()->RamAmount();
	EXPECT_GT(ram, 0);
	EXPECT_LE(ram, 999);

	// "Show BeOS Destinations" only for the Installation topic.
	EXPECT_FALSE(ItemEnabled(window, kShowBeOSFolders));
	ClickTopic(window, "Installation");
	EXPECT_TRUE(ItemEnabled(window, kShowBeOSFolders));
	EXPECT_TRUE(window->AboutPane()->IsHidden());
	EXPECT_FALSE(window->InstallationPane()->IsHidden());
	ClickTopic(window, "Options");
	EXPECT_FALSE(ItemEnabled(window, kShowBeOSFolders));

	// A click below the topics keeps the topic shown and selected.
	ASSERT_TRUE(vn_test::Click(window, "items", BPoint(40, 200)));
	vn_test::WaitForIdle();
	EXPECT_STREQ(window->CurrentTopic(), "Options");
	// Index 3 is the row of "Options", the topic clicked last.
	EXPECT_EQ(window->TopicList()->CurrentSelection(), 3);
	EXPECT_FALSE(window->OptionsPane()->IsHidden());
	EXPECT_FALSE(window->IsDirty());
}

// Each entry names a topic to show and an edit to make there. The loop clears the mark before
// every edit, so each one has to set it by itself.
TEST_F(EditorTest, EveryEditMarksTheProjectDirty)
{
	InstallDevWin* window = NewWindow();
	struct Edit {
		const char* label;
		const char* topic;
		std::function<void()> act;
	};
	// The edits capture by reference and run in the loop below, while the window and the other
	// locals still exist.
	const std::vector<Edit> edits = {
		{ "about field", "About", [&] { TypeInto(window, "version", "1"); } },
		{ "completion comments", "Completion",
			[&] { vn_test::TypeText(window, "Enjoy.", "post_instructions"); } },
		{ "script contents", "User Scripts",
			[&] {
				// The section has to be on before its text can be edited. That click is a change
				// too, so its mark is cleared and the mark checked later comes from the typing
				// alone.
				vn_test::Click(window, "UserBootscript_selected", BPoint(5, 7));
				vn_test::WaitForIdle();
				window->Lock();
				window->Dirty(false);
				window->Unlock();
				vn_test::TypeText(window, "export X=1\n", "UserBootscript_content");
			} },
		{ "licence arrow key", "License",
			[&] { vn_test::TypeKey(window, vn_test::KEY_DOWN, 0, "license_text"); } },
		{ "disk space amount", "Requirements",
			[&] {
				// The amount takes input only while its box is on. The mark set by the box is
				// cleared, so that the amount is what gets tested.
				vn_test::Click(window, "req_disk_space", BPoint(5, 7));
				vn_test::WaitForIdle();
				window->Lock();
				window->Dirty(false);
				window->Unlock();
				TypeInto(window, "req_disk_space_needed", "12");
			} },
		{ "disk space unit", "Requirements",
			[&] {
				BView* frame = window->FindView("req_disk_space_frame");
				ASSERT_NE(frame, nullptr);
				// The choice is queued before the click, since the pop-up opens during it.
				vn_test::AnswerNextPopUp({ "MB" });
				// The point is 8 pixels from the frame's right edge, at half its height, which is
				// where the unit's menu is.
				vn_test::Click(window, "req_disk_space_frame",
					BPoint(frame->Bounds().right - 8, frame->Bounds().Height() / 2));
			} },
		{ "picture removed", "About",
			[&] {
				window->Lock();
				// A BRect includes both edges, so 0 to 149 and 0 to 199 give a picture of 150x200.
				BBitmap bitmap(BRect(0, 0, 149, 199), B_RGB32);
				BMessage archive;
				// The deep archive, asked for with true, carries the pixels as well as the
				// bitmap's properties; SetImage() is given that archive.
				bitmap.Archive(&archive, true);
				window->AboutPane()->Image()->SetImage(archive);
				window->Unlock();
				vn_test::AnswerNextPopUp({ "Remove" });
				// The third mouse button brings up the picture's menu; a primary click would
				// toggle the preview instead.
				vn_test::Click(window, "InstallImage", BPoint(70, 100), 1, 0,
					B_TERTIARY_MOUSE_BUTTON);
				vn_test::WaitForIdle();
				EXPECT_FALSE(window->AboutPane()->Image()->HasImage());
			} },
		{ "option check box", "Options",
			[&] { vn_test::Click(window, "opt_create_startup", BPoint(5, 7)); } },
	};
	for (const Edit& edit : edits) {
		ClickTopic(window, edit.topic);
		window->Lock();
		// The mark is cleared after the topic is chosen, so that nothing before the edit can
		// count.
		window->Dirty(false);
		window->Unlock();
		edit.act();
		vn_test::WaitForIdle();
		EXPECT_TRUE(window->IsDirty()) << edit.label;
	}
}

// The tag, the footer and the standard text of a section are made from the About fields. The test
// follows three sections: one that keeps its standard text and two that get text of their own, one
// while on and one while off.
TEST_F(EditorTest, TheAboutDetailsFillTheScriptSections)
{
	InstallDevWin* window = NewWindow();
	ScriptView* boot = window->ScriptPane()->BootScript();
	ScriptView* profile = window->ScriptPane()->Profile();
	// The profile section is on and has text of its own; it keeps the text.
	window->Lock();
	profile->SetOn(true);
	profile->SetContents("alias ll='ls -l'\n");
	window->ScriptPane()->ProfileSelected();
	window->Unlock();

	TypeInto(window, "appname", "Tool");
	TypeInto(window, "company", "Acme");
	TypeInto(window, "support_email", "help@acme.example");
	window->Lock();
	// The tag is the company and the application name joined by "_" in capitals: "Acme" and "Tool"
	// give ACME_TOOL, the same for all three sections.
	EXPECT_STREQ(boot->Tag(), "ACME_TOOL");
	EXPECT_STREQ(window->ScriptPane()->SetupEnv()->Tag(), "ACME_TOOL");
	EXPECT_STREQ(profile->Tag(), "ACME_TOOL");
	EXPECT_STREQ(boot->Footer(), "#END_ACME_TOOL");
	// Nobody wrote into this section, so it holds the standard text with the name and the address
	// filled in.
	EXPECT_STREQ(boot->Contents(),
		"#\n# This section was placed by Tool.\n# If you are having trouble with these "
		"commands,\n# please contact help@acme.example.\n# Any alterations done in this "
		"section may be lost\n# during the next installation of this product.\n#");
	EXPECT_STREQ(profile->Contents(), "alias ll='ls -l'\n");
	// A section turned off keeps text its developer wrote.
	window->ScriptPane()->SetupEnv()->SetContents("export PATH=$PATH:/opt/tool\n");
	window->Unlock();
	// The "2" is added to the name already there, so the application is now called "Tool2".
	TypeInto(window, "appname", "2");
	window->Lock();
	EXPECT_STREQ(window->ScriptPane()->SetupEnv()->Contents(), "export PATH=$PATH:/opt/tool\n");
	// The standard text follows the new name, while the developer's own text above stays
	// untouched.
	EXPECT_NE(std::string((const char*)boot->Contents()).find("placed by Tool2."),
		std::string::npos);
	EXPECT_STREQ(boot->Tag(), "ACME_TOOL2");
	window->Unlock();
	EXPECT_TRUE(window->IsDirty());
}

TEST_F(EditorTest, TheScriptTagKeepsToTheTagFieldsRules)
{
	// Refused characters give one "_" between words, letters are upper-cased
	// in any alphabet, the cut at 30 bytes keeps whole characters.
	const std::vector<std::pair<std::string, std::string>> cases = {
		{ "Quendel & Sons_Tarn \xC3\x89" "dition \"Q\"", "QUENDEL_SONS_TARN_\xC3\x89" "DITION_Q" },
		{ "Acme_Tool", "ACME_TOOL" },
		{ " a--b  _ c! ", "A--B_C" },
		{ "\xD0\xB6\xD1\x83\xD0\xBA_\xCE\xB2\xCE\xAE\xCF\x84\xCE\xB1",
			"\xD0\x96\xD0\xA3\xD0\x9A_\xCE\x92\xCE\x89\xCE\xA4\xCE\x91" },
		{ "Abcdefghijklmnopqrstuvwxyz12 \xC3\xA9t\xC3\xA9", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12" },
		{ "Abcdefghijklmnopqrstuvwxyz1 \xC3\xA9t\xC3\xA9", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1_\xC3\x89" },
	};
	// At the limit of 30 bytes, the 26 letters with "12", "_" and the two bytes of "\xC3\x89"
	// would make 31, so that character is dropped, and the "_" that would end the tag goes too.
	// With "1" alone they make exactly 30, and the rest is cut.
	for (const auto& [text, tag] : cases)
		EXPECT_STREQ(ScriptView::MakeTag(text.c_str()), tag.c_str()) << text;

	// The tag made from the About details is one the field takes as typed:
	// typing it in lower case gives the same tag.
	InstallDevWin* window = NewWindow();
	TypeInto(window, "company", "Quendel & Sons");
	// The literal is split after \x89 because the "d" that follows is a hex digit and would be
	// read as part of the escape.
	TypeInto(window, "appname", "Tarn \xC3\x89" "dition \"Q\"");
	ScriptView* boot = window->ScriptPane()->BootScript();
	window->Lock();
	// The tag is copied, because retyping it below changes the one the view holds.
	std::string made = (const char*)boot->Tag();
	EXPECT_EQ(made, "QUENDEL_SONS_TARN_\xC3\x89" "DITION_Q");
	EXPECT_STREQ(boot->Footer(), ("#END_" + made).c_str());
	// The section is turned on and its field emptied, so the tag read at the end comes only from
	// what is typed.
	boot->SetOn(true);
	window->ScriptPane()->BootScriptSelected();
	BView* field = window->FindView("UserBootscript_header");
	ASSERT_NE(field, nullptr);
	static_cast<LibEditEntry*>(field)->SetText("");
	window->Unlock();
	ASSERT_TRUE(vn_test::TypeText(window, "quendel_sons_tarn_\xC3\xA9" "dition_q", "UserBootscript_header"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	window->Lock();
	// The typed lower-case \xC3\xA9 has to become the capital \xC3\x89, as it did in the tag made
	// from the details.
	EXPECT_EQ(std::string(boot->Tag()), made);
	window->Unlock();
}

TEST_F(EditorTest, TheCreatedFolderIsOneFolderName)
{
	InstallDevWin* window = NewWindow();
	ClickTopic(window, "Options");
	const char* field = "opt_install_folder_name";
	LibEditEntry* entry = dynamic_cast<LibEditEntry*>(window->FindView(field));
	ASSERT_NE(entry, nullptr);
	// "/" is refused as it is typed and as it is pasted.
	ASSERT_TRUE(vn_test::TypeText(window, "../../x y", field));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(entry->Text(), "....x y");
	window->Lock();
	entry->SetText("");
	if (be_clipboard->Lock()) {
		be_clipboard->Clear();
		// The 13 bytes are the text without its closing zero.
		be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "/opt/My Tool/", 13);
		be_clipboard->Commit();
		be_clipboard->Unlock();
	}
	window->Unlock();
	// The paste goes to the view that has the focus, which is still the field typed into above.
	// Its three slashes are dropped and the rest is joined to "optMy Tool".
	ASSERT_TRUE(vn_test::PressShortcut(window, 'v'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(entry->Text(), "optMy Tool");

	// "." and ".." are refused with a warning when the field is left, and
	// the focus stays in it.
	for (const char* name : { "..", "." }) {
		window->Lock();
		entry->SetText("");
		window->Unlock();
		ASSERT_TRUE(vn_test::TypeText(window, name, field));
		// Tab makes the field check its name, and the alert appears then, so its answer has to be
		// waiting already.
		vn_test::AnswerNextAlert(0);
		ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, 0, field));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(AlertTexts(), std::vector<std::string> { "'" + std::string(name)
			+ "' cannot be the name of the Created Folder. Please type the name of one folder, "
			  "without '/'." });
		EXPECT_EQ(window->CurrentFocus(), entry) << name;
	}
	// A name with dots in it is a name.
	window->Lock();
	entry->SetText("");
	window->Unlock();
	ASSERT_TRUE(vn_test::TypeText(window, "..tool", field));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, 0, field));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(AlertTexts().empty());
	// An accepted name lets the focus move on, unlike the two refused ones.
	EXPECT_NE(window->CurrentFocus(), entry);
	EXPECT_STREQ(window->OptionsPane()->CreatedFolder(), "..tool");
}

TEST_F(EditorTest, SavingChecksTheProjectFirst)
{
	InstallDevWin* window = NewWindow();
	// Two blanks are typed because a name made only of blanks has to count as missing.
	TypeInto(window, "appname", "  ");
	// Another topic is shown before saving, so the check below can tell that the failed save
	// brought the About pane back.
	ClickTopic(window, "Options");
	vn_test::AnswerNextAlert(0);
	window->Lock();
	EXPECT_FALSE(window->AboutToSave());
	window->Unlock();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { "Application Name missing" });
	EXPECT_STREQ(window->CurrentTopic(), "About");

	LibString name;
	window->Lock();
	window->AboutPane()->AppNameEntry()->SetText("Tool");
	// Without a version the suggested file name is the application name followed by "Folder"; with
	// one it becomes the name, "-" and the version, as the end of the test shows.
	window->SaveFileName(name);
	EXPECT_STREQ(name, "ToolFolder");
	window->Unlock();
	TypeInto(window, "version", "2.0");
	window->Lock();
	window->SaveFileName(name);
	window->Unlock();
	EXPECT_STREQ(name, "Tool-2.0");
}

TEST_F(EditorTest, FieldsTakeOnlyWhatTheyMayHold)
{
	InstallDevWin* window = NewWindow();
	// The second value is the length in bytes at which the field must stop.
	const std::vector<std::tuple<const char*, size_t>> about = {
		{ "appname", 32 }, { "version", 15 }, { "release_date", 30 }, { "company", 50 },
		{ "support_email", 40 },
	};
	for (const auto& [name, limit] : about) {
		// Once ";" is refused, 82 characters are left, more than the largest limit of 50, so every
		// field has to cut. "appname" ends up with "ab" and 30 times "x".
		ASSERT_TRUE(vn_test::TypeText(window, ("a;b" + std::string(80, 'x')).c_str(), name));
		vn_test::WaitForIdle();
		LibEditEntry* entry = dynamic_cast<LibEditEntry*>(window->FindView(name));
		ASSERT_NE(entry, nullptr) << name;
		std::string text = entry->Text();
		EXPECT_EQ(text.size(), limit) << name;
		EXPECT_EQ(text.find(';'), std::string::npos) << name;
	}

	ClickTopic(window, "User Scripts");
	ASSERT_TRUE(vn_test::Click(window, "UserBootscript_selected", BPoint(5, 7)));
	vn_test::WaitForIdle();
	LibEditEntry* tag = dynamic_cast<LibEditEntry*>(window->FindView("UserBootscript_header"));
	ASSERT_NE(tag, nullptr);
	window->Lock();
	// The tag made from the About fields is removed, so that only typed characters are compared.
	tag->SetText("");
	window->Unlock();
	ASSERT_TRUE(vn_test::TypeText(window, "my tag-1_x!", "UserBootscript_header"));
	vn_test::WaitForIdle();
	// Here the blank is dropped like the "!", while a tag made from the About details would get
	// "_" between the words.
	EXPECT_STREQ(tag->Text(), "MYTAG-1_X");
	// The field still holds nine characters, so 21 of the 40 fit before the limit of 30.
	ASSERT_TRUE(vn_test::TypeText(window, std::string(40, 'z').c_str(), "UserBootscript_header"));
	vn_test::WaitForIdle();
	EXPECT_EQ(strlen(tag->Text()), 30u);

	// A section that is on needs a tag before the project can be saved.
	window->Lock();
	// A tag of blanks alone counts as none, and the section is still on from the click above.
	tag->SetText("   ");
	window->Unlock();
	vn_test::AnswerNextAlert(0);
	window->Lock();
	EXPECT_FALSE(window->ScriptPane()->Verify());
	window->Unlock();
	EXPECT_EQ(AlertTexts(), std::vector<std::string> { "UserBootscript tag is required." });
}
