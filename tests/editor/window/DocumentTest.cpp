// Projects through their documents: every field of the panes round-trips,
// damaged documents never crash or leave a window that a save would write
// over the file with, and a document never inherits the previous project.

#include "EditorFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <filesystem>
#include <functional>

#include <Bitmap.h>
#include <ListView.h>
#include <StringItem.h>
#include <NodeInfo.h>

#include "FileListItem.h"
#include "InstallAboutPane.h"
#include "InstallCompletionPane.h"
#include "InstallImage.h"
#include "InstallLicensePane.h"
#include "InstallListView.h"
#include "LibPathUtils.h"
#include "LicenseTextView.h"
#include "InstallOptionsPane.h"
#include "InstallRequirementsPane.h"
#include "InstallScriptPane.h"
#include "LibEditEntry.h"
#include "LibEditNumUnits.h"
#include "PreferenceFiles.h"
#include "ProjectDocument.h"
#include "ScriptView.h"

namespace fs = std::filesystem;

namespace {

// Fields that the window owns or that name the file, not the project.
bool
IsFileField(const char* name)
{
	// The whole name must match, so this one field is left out of the project comparison. The
	// first test checks it separately against the name of the document.
	return strcmp(name, "install_folder_name") == 0;
}

// Every field of a that is not a file field, compared by its flattened value.
void
ExpectSameProject(const BMessage& a, const BMessage& b)
{
	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// Walking by index ends when GetInfo fails past the last field. Each pass looks up in b what a
	// holds, so a value that exists in b alone goes unseen here; callers that need equality run
	// the comparison in both directions.
	for (int32 i = 0; a.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
		if (IsFileField(name))
			continue;
		BMessage one, two;
		const void* data = nullptr;
		ssize_t size = 0;
		for (int32 j = 0; j < count; j++) {
			// An ASSERT leaves this helper but not the test that called it, so the test goes on to
			// its next statement after a failure here.
			ASSERT_EQ(a.FindData(name, type, j, &data, &size), B_OK) << name;
			// The bytes are copied because the second FindData reuses data and size. Giving the
			// size also keeps zero bytes inside pictures and nested messages from ending the
			// comparison early.
			std::string left((const char*)data, size);
			ASSERT_EQ(b.FindData(name, type, j, &data, &size), B_OK) << name;
			std::string right((const char*)data, size);
			EXPECT_EQ(left, right) << name << "[" << j << "]";
		}
	}
	// This counts the file fields too, so a field skipped above must still be present in both
	// messages or in neither.
	EXPECT_EQ(a.CountNames(B_ANY_TYPE), b.CountNames(B_ANY_TYPE));
}

// A 150 x 200 picture archived as the About pane stores it.
BMessage
ArchivedPicture()
{
	// BRect edges are inclusive, so 0 to 149 gives 150 columns and 0 to 199 gives 200 rows.
	BBitmap bitmap(BRect(0, 0, 149, 199), B_RGB32);
	uint32* bits = (uint32*)bitmap.Bits();
	// BitsLength is in bytes and a B_RGB32 pixel takes four, so 150 x 200 x 4 = 120000 bytes make
	// 30000 steps. Adding i gives each pixel its own value, so moved or lost pixels show up in the
	// comparison; the last is 0xff33dbc8, with the top byte still ff.
	for (int32 i = 0; i < bitmap.BitsLength() / 4; i++)
		bits[i] = 0xff336699 + i;
	BMessage archive;
	bitmap.Archive(&archive, true);
	return archive;
}

} // namespace

// Fills every pane of the window with a product's details.
static void
FillProject(InstallDevWin* window)
{
	// The window runs in its own thread, so its panes are touched only while it is locked. The
	// lock is taken here, and callers need not hold it.
	window->Lock();
	InstallAboutPane* about = window->AboutPane();
	BMessage config;
	config.AddString("app_name", "Quillmate");
	config.AddString("version", "2.4.1");
	config.AddString("release_date", "21 December 2026");
	config.AddString("company", "Fenwick Software");
	config.AddString("support_email", "help@fenwick.example");
	BMessage picture = ArchivedPicture();
	config.AddMessage("about_image", &picture);
	config.AddString("audio_file", "None");
	about->SetConfiguration(config);
	// The markers in double angle brackets must reach the document unreplaced; the round-trip test
	// looks for this exact text on disk.
	window->LicensePane()->SetText("Licence for <<APPLICATION>> <<VERSION>>.\n");

	BMessage options;
	options.AddBool("opt_log", false);
	options.AddBool("opt_create_startup", true);
	options.AddBool("opt_save_replaced", true);
	// This differs from "User", which a document without the field gives, so a leftover from this
	// project can be told from a default. The same goes for the MB unit, the profile switch and
	// the application list below.
	options.AddString("opt_default_folder", "Common Apps");
	options.AddString("opt_created_folder", "Quillmate");
	window->OptionsPane()->SetConfiguration(options);

	BMessage requirements;
	requirements.AddBool("req_disk_space_needed", true);
	requirements.AddBool("req_disk_space_required", true);
	BMessage amount;
	// The code has two trailing spaces that are part of its value. The amount is kept in bytes, 25
	// x 1048576 = 26214400, with the unit and its factor beside it.
	amount.AddInt32("value_type", 'mb  ');
	amount.AddFloat("value_conversion", 1048576.0f);
	amount.AddDouble("value", 25.0 * 1048576.0);
	requirements.AddMessage("req_disk_space_amount", &amount);
	requirements.AddBool("req_boot_vol_only", true);
	requirements.AddBool("req_removable_vol_ok", false);
	requirements.AddBool("req_shared_vol_ok", true);
	requirements.AddBool("req_ram_needed", true);
	requirements.AddBool("req_ram_required", false);
	requirements.AddInt32("req_ram_amount", 256);
	BMessage libraries;
	BListView* list = window->RequirementsPane()->LibraryList();
	// The libraries listed depend on the system the test runs on, so the first one found is used.
	// With an empty list there is no item to ask for a name, and the project simply gets no
	// library name.
	if (list->CountItems() > 0) {
		libraries.AddString(
			"req_shared_library_name", static_cast<FileListItem*>(list->ItemAt(0))->Leaf());
	}
	libraries.AddBool("req_shared_librry_req", true);
	requirements.AddMessage("req_shared_library", &libraries);
	BMessage apps;
	apps.AddString("req_app_name", "Pencil (application/x-vnd.Fenwick-Pencil)");
	// A second item under the same name, this one with nothing between its parentheses, so the
	// round trip covers a list of several entries and both forms of entry.
	apps.AddString("req_app_name", "notes ()");
	apps.AddBool("req_app_req", true);
	requirements.AddMessage("req_apps", &apps);
	window->RequirementsPane()->SetConfiguration(requirements);

	BMessage scripts;
	scripts.AddBool("edit_bootscript", true);
	scripts.AddString("edit_bootscript_tag", "FENWICK_QUILL");
	scripts.AddString("edit_bootscript_contents", "/boot/apps/quill --daemon &\n");
	// A section that is switched off but has a tag: the tag must survive the round trip although
	// the section is not in use.
	scripts.AddBool("edit_setup_env", false);
	scripts.AddString("edit_setup_env_tag", "FENWICK_ENV");
	scripts.AddString("edit_setup_env_contents", "");
	scripts.AddBool("edit_profile", true);
	scripts.AddString("edit_profile_tag", "FENWICK_PROFILE");
	scripts.AddString("edit_profile_contents", "alias q=quill\n");
	window->ScriptPane()->SetConfiguration(scripts);

	BMessage completion;
	completion.AddString("complete_comments", "Thank you for installing Quillmate.");
	completion.AddBool("complete_restart", true);
	completion.AddBool("complete_display_folder", false);
	window->CompletionPane()->SetConfiguration(completion);
	window->Groups().Add("Extras");
	window->Unlock();
}

TEST_F(EditorTest, AProjectComesBackWithEveryField)
{
	InstallDevWin* first = NewWindow();
	// The window gets its file by loading a document, then saves into it.
	std::string path = WriteDocument("Quillmate-2.4.1", Configuration(first));
	ASSERT_EQ(Load(first, path), B_OK);
	FillProject(first);
	// Taken before the save, so the comparison below is against what the panes held and not
	// against anything that saving or loading may have changed.
	BMessage saved = Configuration(first);
	first->Lock();
	ASSERT_TRUE(first->SaveDoc());
	first->Unlock();

	// The type starts out empty, so a file without a type fails the comparison instead of
	// comparing uninitialised bytes.
	char type[B_MIME_TYPE_LENGTH] = "";
	BNode node(path.c_str());
	BNodeInfo(&node).GetType(type);
	EXPECT_STREQ(type, "text/x-vnprj");
	BMessage onDisk;
	ASSERT_EQ(ProjectDocument::Read(path.c_str(), onDisk), B_OK);
	// ExpectSameProject skips this field, so it is checked here: it takes the file name of the
	// document.
	EXPECT_STREQ(onDisk.GetString("install_folder_name", ""), "Quillmate-2.4.1");
	// FillProject sets no compression, so the 6 comes from the window itself. The fallback of 0
	// makes a missing field fail.
	EXPECT_EQ(onDisk.GetInt32("opt_compression", 0), 6);
	EXPECT_EQ(onDisk.GetString("license", ""),
		std::string("Licence for <<APPLICATION>> <<VERSION>>.\n"));

	// A fresh window has none of the first one's state, so whatever it shows has come through the
	// file.
	InstallDevWin* second = NewWindow();
	ASSERT_EQ(Load(second, path), B_OK);
	EXPECT_FALSE(second->IsDirty());
	EXPECT_STREQ(second->Title(), "Quillmate-2.4.1");
	BMessage loaded = Configuration(second);
	// The first call finds fields and items that were lost, the second those that were added. If a
	// name had one item when saved and two when loaded, the first call would pass and the second
	// would fail at index 1.
	ExpectSameProject(saved, loaded);
	ExpectSameProject(loaded, saved);
	second->Lock();
	EXPECT_TRUE(second->AboutPane()->Image()->HasImage());
	EXPECT_EQ(second->Groups().Size(), 2);
	// The footer is built from the tag that was loaded, FENWICK_QUILL, so this shows that the tag
	// reached the script view and not just the configuration.
	EXPECT_STREQ(second->ScriptPane()->BootScript()->Footer(), "#END_FENWICK_QUILL");
	second->Unlock();
	// The StartUp folder goes along because its option is on.
	BMessage folders;
	// The same name is used on two levels: the outer message is the list, and each folder inside
	// it is again a "custom_folder". The second lookup takes the first folder of the list.
	ASSERT_EQ(loaded.FindMessage("custom_folder", &folders), B_OK);
	BMessage startUp;
	ASSERT_EQ(folders.FindMessage("custom_folder", &startUp), B_OK);
	EXPECT_STREQ(startUp.GetString("custom_folder_name", ""), "StartUp");
	EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(EditorTest, ALoadedDocumentNeverInheritsThePreviousProject)
{
	InstallDevWin* window = NewWindow();
	std::string path = WriteDocument("full", Configuration(window));
	ASSERT_EQ(Load(window, path), B_OK);
	FillProject(window);
	window->Lock();
	// This text goes straight into the view, past the pane's own SetText, so loading has to clear
	// what the view holds for the licence to come back empty.
	window->LicensePane()->TextView()->SetText("old licence");
	window->Unlock();

	// An older document: only a name, no groups, no profile section.
	BMessage older;
	older.AddString("app_name", "Oldtool");
	older.AddString("edit_setup_env_tag", "OLD_ENV");
	ASSERT_EQ(Load(window, WriteDocument("older", older)), B_OK);
	BMessage config = Configuration(window);
	EXPECT_STREQ(config.GetString("app_name", ""), "Oldtool");
	// The fallback "?" tells a missing field from an empty one: the configuration must contain the
	// version, with an empty text. The true fallbacks of the switches below work the same way.
	EXPECT_STREQ(config.GetString("version", "?"), "");
	EXPECT_STREQ(config.GetString("opt_default_folder", ""), "User");
	EXPECT_FALSE(config.GetBool("opt_log", true));
	EXPECT_FALSE(config.GetBool("req_disk_space_needed", true));
	EXPECT_FALSE(config.GetBool("edit_profile", true));
	// A document without a profile tag takes the tag of its environment section, here OLD_ENV, and
	// not the FENWICK_PROFILE left by the previous project.
	EXPECT_STREQ(config.GetString("edit_profile_tag", ""), "OLD_ENV");
	EXPECT_STREQ(config.GetString("license", "?"), "");
	BMessage apps;
	config.FindMessage("req_apps", &apps);
	EXPECT_FALSE(apps.HasString("req_app_name"));
	BMessage amount;
	config.FindMessage("req_disk_space_amount", &amount);
	EXPECT_EQ(amount.GetInt32("value_type", 0), int32('kb  '));
	window->Lock();
	EXPECT_FALSE(window->AboutPane()->Image()->HasImage());
	ASSERT_EQ(window->Groups().Size(), 2);
	// First() has to come before Next(): Next() is given no position and continues from where the
	// list stands.
	EXPECT_STREQ(window->Groups().First()->Name(), "Typical");
	EXPECT_STREQ(window->Groups().Next()->Name(), "Optional");
	window->Unlock();
}

TEST_F(EditorTest, DamagedDocumentsGiveAnErrorOrTheDefaults)
{
	BMessage good;
	good.AddString("app_name", "Good");
	std::string flat;
	// These bytes serve the truncated case below, which drops the last five of them.
	good.Flatten(&flat);

	// The name has the right type and must load, while each other field has a type the editor does
	// not expect and must give its default without an alert or a failed load.
	BMessage wrongTypes;
	wrongTypes.AddString("app_name", "Typed");
	wrongTypes.AddInt32("version", 7);
	wrongTypes.AddString("groups", "not a message");
	wrongTypes.AddInt32("license", 1);
	wrongTypes.AddString("req_ram_amount", "lots");
	wrongTypes.AddString("req_disk_space_amount", "big");
	wrongTypes.AddInt32("opt_log", 1);

	BMessage huge;
	huge.AddString("app_name", std::string(1 << 20, 'A').c_str());
	huge.AddString("company", (std::string(60, 'x') + "\xc3\xa9").c_str());
	std::string longLicence;
	// Each round adds 80 bytes, so the loop ends after 13108 rounds with 1048640 bytes. The check
	// below wants more than 1048576 back: unlike the names and the tag, a licence is not cut to a
	// short length.
	while (longLicence.size() < (1 << 20))
		longLicence += std::string(79, 'L') + "\n";
	huge.AddString("license", longLicence.c_str());
	huge.AddString("edit_bootscript_tag", std::string(1000, 'T').c_str());

	BMessage badPicture;
	badPicture.AddString("app_name", "Pictures");
	BMessage claim;
	// The frame claims 100000 x 100000 pixels, which at four bytes each would be 40000000000
	// bytes, far more than 32 bits can count, and the archive carries no pixel data at all.
	claim.AddRect("_frame", BRect(0, 0, 99999, 99999));
	claim.AddInt32("_cspace", B_RGB32);
	badPicture.AddMessage("about_image", &claim);

	BMessage noPixels;
	noPixels.AddString("app_name", "Pictures");
	BMessage broken = ArchivedPicture();
	// The old data must go first, because AddData appends: the good pixels would otherwise stay at
	// index 0 and be found. Two bytes now stand where the frame calls for 120000.
	broken.RemoveName("_data");
	broken.AddData("_data", B_RAW_TYPE, "xx", 2);
	noPixels.AddMessage("about_image", &broken);

	BMessage names;
	// Used as a printf format, %s would read and %n would write through arguments that were not
	// passed. These names must come through as plain text.
	names.AddString("app_name", "%s%n");
	names.AddString("version", "%s%n%x");
	BMessage libs;
	libs.AddString("req_shared_library_name", "%s%n.so");
	libs.AddString("req_shared_library_name", "");
	names.AddMessage("req_shared_library", &libs);
	BMessage folders;
	// Of these five names only the last may become a custom folder; the other four are refused and
	// the document still loads.
	const char* folderNames[] = { "", "User Selected", "Common Bin", "a;b", "%s%n" };
	for (const char* name : folderNames) {
		// A new message for each name, since AddString on a reused one would append and leave the
		// first name at index 0.
		BMessage folder;
		folder.AddString("custom_folder_name", name);
		folder.AddInt32("custom_root_dir", B_USER_DIRECTORY);
		folder.AddString("custom_sub_dir", "x");
		folder.AddBool("custom_replace_existing", true);
		folders.AddMessage("custom_folder", &folder);
	}
	names.AddMessage("custom_folder", &folders);

	BMessage groups;
	BMessage groupList;
	groupList.AddString("group_name", "First");
	groupList.AddString("group_name", "Second");
	// Two names but one description: the first group gets it and the second must end up with an
	// empty one.
	groupList.AddString("group_description", "only one");
	groups.AddMessage("groups", &groupList);
	groups.AddString("app_name", "Groups");

	auto flatOf = [](const BMessage& m) {
		std::string bytes;
		m.Flatten(&bytes);
		return bytes;
	};

	struct Case {
		// The label is also the file name of the damaged document, so it appears in the expected
		// alert text and must be usable as a file name.
		const char* label;
		std::string bytes;
		bool loads;
		int answers; ///< alerts that wait for "OK"
		int shown; ///< every alert shown
		// Called only for documents that load, with the window locked; the cases that fail to load
		// leave it null.
		std::function<void(InstallDevWin*, const BMessage&)> check;
	};
	const std::vector<Case> cases = {
		{ "not a message", "This is a plain text file, not a project.\n", false, 1, 1, nullptr },
		{ "empty", "", false, 1, 1, nullptr },
		{ "truncated", flat.substr(0, flat.size() - 5), false, 1, 1, nullptr },
		{ "another kind of message", flatOf(BMessage('abcd')), false, 1, 1, nullptr },
		{ "fields of the wrong type", flatOf(wrongTypes), true, 0, 0,
			[](InstallDevWin* w, const BMessage& c) {
				EXPECT_STREQ(c.GetString("app_name", ""), "Typed");
				EXPECT_STREQ(c.GetString("version", "?"), "");
				EXPECT_STREQ(c.GetString("license", "?"), "");
				EXPECT_FALSE(c.GetBool("opt_log", true));
				EXPECT_EQ(w->Groups().Size(), 2);
			} },
		{ "huge strings", flatOf(huge), true, 0, 0,
			[](InstallDevWin*, const BMessage& c) {
				EXPECT_EQ(strlen(c.GetString("app_name", "")), 32u);
				// Cut before the two-byte letter, never inside it.
				EXPECT_EQ(strlen(c.GetString("company", "")), 50u);
				EXPECT_GT(strlen(c.GetString("license", "")), size_t(1 << 20));
				EXPECT_EQ(strlen(c.GetString("edit_bootscript_tag", "")), 30u);
			} },
		{ "a picture claiming a huge size", flatOf(badPicture), true, 0, 0,
			[](InstallDevWin* w, const BMessage&) {
				EXPECT_FALSE(w->AboutPane()->Image()->HasImage());
			} },
		{ "a picture without its pixels", flatOf(noPixels), true, 0, 0,
			[](InstallDevWin* w, const BMessage&) {
				EXPECT_FALSE(w->AboutPane()->Image()->HasImage());
			} },
		{ "names with formats and empty names", flatOf(names), true, 1, 2,
			[](InstallDevWin* w, const BMessage& c) {
				EXPECT_STREQ(c.GetString("app_name", ""), "%s%n");
				EXPECT_FALSE(w->Folders().IsCustom(""));
				EXPECT_FALSE(w->Folders().IsCustom("User Selected"));
				EXPECT_FALSE(w->Folders().IsCustom("Common Bin"));
				EXPECT_FALSE(w->Folders().IsCustom("a;b"));
				EXPECT_TRUE(w->Folders().IsCustom("%s%n"));
			} },
		{ "group lists of different lengths", flatOf(groups), true, 0, 0,
			[](InstallDevWin* w, const BMessage&) {
				// An ASSERT here leaves just this function, so the loop below still unlocks the
				// window.
				ASSERT_EQ(w->Groups().Size(), 2);
				EXPECT_STREQ(w->Groups().First()->Description(), "only one");
				EXPECT_STREQ(w->Groups().Next()->Description(), "");
			} },
	};

	// One window serves all the cases, so each round first loads a good document and then marks it
	// with a change of its own.
	InstallDevWin* window = NewWindow();
	std::string previous = WriteDocument("previous", Configuration(window));
	for (const Case& c : cases) {
		ASSERT_EQ(Load(window, previous), B_OK) << c.label;
		window->Lock();
		// The application name "Previous" and the title "previous" differ in case, so the checks
		// can tell the project's field from the name of its file.
		window->AboutPane()->AppNameEntry()->SetText("Previous");
		window->Dirty(true);
		window->Unlock();
		// The result is dropped on purpose: the call empties the record, so the counts below cover
		// this case alone.
		AlertTexts();
		std::string path = VarnookTest::WriteFile(std::string("damaged/") + c.label, c.bytes);
		// The answers are queued before the load, because an alert waiting for its button would
		// hold the load up.
		for (int i = 0; i < c.answers; i++)
			vn_test::AnswerNextAlert(0);
		status_t status = Load(window, path);
		BMessage config = Configuration(window);
		if (!c.loads) {
			EXPECT_NE(status, B_OK) << c.label;
			// Nothing changed: the previous project, its file and its changes.
			EXPECT_STREQ(config.GetString("app_name", ""), "Previous") << c.label;
			EXPECT_STREQ(window->Title(), "previous") << c.label;
			EXPECT_TRUE(window->IsDirty()) << c.label;
			EXPECT_EQ(AlertTexts(),
				std::vector<std::string> { "'" + std::string(c.label) + "' could not be opened." })
				<< c.label;
			// The damaged file keeps its bytes, so a failed load has not written anything over it.
			EXPECT_EQ(VarnookTest::ReadFile(path), c.bytes) << c.label;
		} else {
			EXPECT_EQ(status, B_OK) << c.label;
			EXPECT_FALSE(window->IsDirty()) << c.label;
			EXPECT_EQ(int(AlertTexts().size()), c.shown) << c.label;
			window->Lock();
			c.check(window, config);
			window->Unlock();
		}
	}
}

TEST_F(EditorTest, AlertsShowDocumentTextsAsTheyAre)
{
	InstallDevWin* window = NewWindow();
	BMessage config;
	config.AddString("app_name", "Formats");
	BMessage libs;
	libs.AddString("req_shared_library_name", "libnowhere-%s%n.so");
	// The library is listed twice, and so is the folder below. Each must be reported once and kept
	// once.
	libs.AddString("req_shared_library_name", "libnowhere-%s%n.so");
	config.AddMessage("req_shared_library", &libs);
	BMessage folders;
	BMessage folder;
	folder.AddString("custom_folder_name", "Tools %s%n");
	folder.AddInt32("custom_root_dir", B_USER_DIRECTORY);
	folder.AddString("custom_sub_dir", "tools");
	folder.AddBool("custom_replace_existing", false);
	folders.AddMessage("custom_folder", &folder);
	folders.AddMessage("custom_folder", &folder);
	config.AddMessage("custom_folder", &folders);
	vn_test::AnswerNextAlert(0);
	std::string path = WriteDocument("formats", config);
	ASSERT_EQ(Load(window, path), B_OK);
	// The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
	// comma between the two texts would split the macro's arguments.
	EXPECT_EQ(AlertTexts(),
		(std::vector<std::string> {
			"The shared library 'libnowhere-%s%n.so' could not be found",
			"The following custom destinations were added, since they did not already "
			"exist:\nTools %s%n\n" }));

	// The missing library stays in the project and is saved again.
	BMessage saved = Configuration(window);
	BMessage savedLibs;
	ASSERT_EQ(saved.FindMessage("req_shared_library", &savedLibs), B_OK);
	EXPECT_STREQ(savedLibs.GetString("req_shared_library_name", ""), "libnowhere-%s%n.so");
	type_code type;
	int32 count = 0;
	// GetString shows just the first item, so the count is read separately to prove that the
	// duplicate is gone.
	savedLibs.GetInfo("req_shared_library_name", &type, &count);
	EXPECT_EQ(count, 1);

	// The new folder is in the preferences.
	BMessage settings;
	ASSERT_TRUE(PreferenceFiles::Read(PreferenceFiles::kSettingsFile, settings));
	EXPECT_EQ(settings.GetInt32("custom_folder_qty", 0), 1);
	EXPECT_STREQ(settings.GetString("custom_folder_name_0", ""), "Tools %s%n");
}

TEST_F(EditorTest, PreferencesKeepTheFoldersOfEveryWindow)
{
	InstallDevWin* first = NewWindow();
	InstallDevWin* second = NewWindow();
	// The request goes through the window's message queue and is handled in its thread. Waiting
	// for idle makes sure the preferences are written before the test reads them.
	auto add = [](InstallDevWin* window, const char* name) {
		BMessage request(CustomFolders::kAddRequest);
		request.AddBool("add", true);
		request.AddString("name", name);
		request.AddString("orig_name", "");
		request.AddInt32("parent", B_USER_DIRECTORY);
		request.AddString("sub", "apps");
		request.AddBool("replace", true);
		request.AddBool("special", false);
		window->PostMessage(&request);
		vn_test::WaitForIdle();
	};
	add(first, "Alpha");
	// The second window was opened before Alpha existed. Its own save must still keep Alpha, so
	// both folders are expected.
	add(second, "Beta");
	BMessage settings;
	ASSERT_TRUE(PreferenceFiles::Read(PreferenceFiles::kSettingsFile, settings));
	EXPECT_EQ(settings.GetInt32("custom_folder_qty", 0), 2);
	BMessage remove(CustomFolders::kRemoveRequest);
	remove.AddString("name", "Alpha");
	first->PostMessage(&remove);
	vn_test::WaitForIdle();
	ASSERT_TRUE(PreferenceFiles::Read(PreferenceFiles::kSettingsFile, settings));
	EXPECT_EQ(settings.GetInt32("custom_folder_qty", 0), 1);
	// Entries are numbered from 0 without gaps: once Alpha is removed, Beta is found at 0.
	EXPECT_STREQ(settings.GetString("custom_folder_name_0", ""), "Beta");
	// A third window starts with the folders of the preferences.
	InstallDevWin* third = NewWindow();
	third->Lock();
	EXPECT_TRUE(third->Folders().IsCustom("Beta"));
	EXPECT_FALSE(third->Folders().IsCustom("Alpha"));
	third->Unlock();
}

TEST_F(EditorTest, SizesOver2GiBAndLateTimesTravelWhole)
{
	// A sparse file of 3 GiB takes no room on the disk.
	std::string path = VarnookTest::WriteFile("big/huge.bin", "");
	// The cast comes before the shift, since 3 << 30 = 3221225472 does not fit in a 32-bit int,
	// whose maximum is 2147483647.
	const int64 size = int64(3) << 30;
	ASSERT_EQ(truncate(path.c_str(), size), 0);
	// 1 January 2100, beyond what 32 bits of seconds hold.
	const int64 late = 4102444800LL;
	struct timespec times[2] = { { time_t(late), 0 }, { time_t(late), 0 } };
	ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

	EXPECT_EQ(LibEntrySize(path.c_str(), false), INT32_MAX);
	EXPECT_EQ(LibEntrySize64(path.c_str(), false), size);

	InstallDevWin* window = NewWindow();
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	window->Lock();
	window->InstallList()->AddFile(ref);
	window->Unlock();
	BMessage config = Configuration(window);
	BMessage instructions, file;
	ASSERT_EQ(config.FindMessage("install_instructions", &instructions), B_OK);
	ASSERT_EQ(instructions.FindMessage("install_file", &file), B_OK);
	// The 32-bit field stops at its maximum, where plain truncation would give -1073741824. The
	// full size travels beside it in file_size64.
	EXPECT_EQ(file.GetInt32("file_size", 0), INT32_MAX);
	EXPECT_EQ(file.GetInt64("file_size64", 0), size);
	EXPECT_EQ(file.GetInt64("file_modified", 0), late);
}

TEST_F(EditorTest, AProjectOpenedWithMissingFilesIsDrawnBehindTheQuestion)
{
	// A project whose only file has gone since it was saved.
	InstallDevWin* first = NewWindow();
	std::string gone = VarnookTest::WriteFile("drawn/gone.txt", "text");
	BEntry entry(gone.c_str());
	first->Lock();
	ASSERT_TRUE(first->InstallList()->AddFile(entry));
	first->Unlock();
	std::string path = WriteDocument("drawn/Gone project", Configuration(first));
	// The file is deleted only now, because it had to exist while it was added to the list and
	// written into the project.
	ASSERT_EQ(unlink(gone.c_str()), 0);

	// When the question shows, the new window is on screen and drawn.
	bool asked = false, shown = false, drawn = false;
	// Set before the window is opened, so the question cannot appear unobserved. The hook writes
	// to local variables of this test, so it is cleared again below.
	vn_test::OnAlertShown([&](BWindow* alert) {
		asked = true;
		BWindow* window = vn_test::FindWindow("Gone project");
		if (window != nullptr) {
			uint8 r = 0, g = 0, b = 0;
			shown = !window->IsHidden();
			// The topic list's white background, below the topics.
			drawn = vn_test::GetPixel(window, BPoint(50, 200), &r, &g, &b) && r == 255
				&& g == 255 && b == 255;
		}
		(void)alert;
		// The answer comes after the pixel has been read, so the check sees the window while the
		// question is still open.
		vn_test::AnswerShownAlert(0);
	});
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	fApp->OpenWindow(ref);
	ASSERT_TRUE(vn_test::WaitUntil([&] { return asked; }));
	vn_test::OnAlertShown({});
	// asked is set at the start of the hook, so the test waits on for the answer and the rest of
	// the loading before it reads the other results.
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(shown);
	EXPECT_TRUE(drawn);
	std::vector<std::string> texts = AlertTexts();
	ASSERT_FALSE(texts.empty());
	// Searching backwards from position 0 can match only at the start, so this tests for a prefix;
	// whatever follows the fixed text is not compared.
	EXPECT_EQ(texts[0].rfind(InstallListView::kMissingFilesText, 0), 0u) << texts[0];
	// Kept: the file is still listed.
	BWindow* opened = vn_test::FindWindow("Gone project");
	ASSERT_NE(opened, nullptr);
	opened->Lock();
	EXPECT_EQ(static_cast<InstallDevWin*>(opened)->InstallList()->CountFileItems(), 1);
	opened->Unlock();
}
