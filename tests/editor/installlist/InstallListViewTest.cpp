// The install list's rows: adding files, folders, programs and links, the
// configuration it writes and reads back (also from damaged documents),
// missing files and destinations, and renamed custom destinations.

#include "InstallListFixture.h"

#include <unistd.h>

#include <Entry.h>
#include <Path.h>

#include "InstallListItem.h"
#include "LibStringList.h"
#include "MetaListItem.h"

namespace {

// Drives a live install list inside the fixture's host window and checks its rows, the messages it
// writes and the alerts it raises. Rows enter one by one through Add or in bulk through Read, and
// the tests then look attribute rows up by key and compare their values. Direct calls on the list
// run with the window locked; the lock is released before waiting, since the window's thread needs
// it to handle messages. A test that expects an alert queues the answer before the call that
// raises it, then compares the recorded text.
std::vector<std::string>
Labels(InstallListView* list, InstallListItem* row)
{
	std::vector<std::string> labels;
	// Positions come from the full list because the attribute rows of a collapsed file are absent
	// from the visible one. They follow their file directly, so the next row at outline level 0 is
	// another file and ends the walk.
	int32 index = list->FullListIndexOf(row);
	for (int32 i = index + 1;
	     i < list->FullListCountItems() && list->FullListItemAt(i)->OutlineLevel() > 0; i++)
		labels.push_back(
		    std::string(dynamic_cast<MetaListItem*>(list->FullListItemAt(i))->Label()));
	return labels;
}

} // namespace

// The row type is worked out from what lies on disk: a text file, a directory and an executable
// program. Only the program gets the two auto launch rows.
TEST_F(InstallListTest, FilesFoldersAndProgramsGetTheirAttributeRows)
{
	std::string plain = File("in/notes.txt");
	std::string folder = Folder("in/a folder");
	std::string program = Program("in/tool");
	ASSERT_TRUE(Add(plain));
	ASSERT_TRUE(Add(folder));
	ASSERT_TRUE(Add(program));

	fHost->Lock();
	ASSERT_EQ(fList->CountFileItems(), 3);
	// File indexes count file rows alone, so 1 is the second file however many attribute rows lie
	// between.
	InstallListItem* rows[] = { fList->FileItemAt(0), fList->FileItemAt(1), fList->FileItemAt(2) };
	EXPECT_EQ(rows[0]->Type(), FileListItem::kPlainFile);
	EXPECT_EQ(rows[1]->Type(), FileListItem::kFolder);
	EXPECT_EQ(rows[2]->Type(), FileListItem::kApplication);
	const std::vector<std::string> kFive { "Destination", "If Destination Exists", "Place Link In",
		"If Link Exists", "Deinstallable" };
	std::vector<std::string> seven = kFive;
	seven.push_back("Auto Launch");
	seven.push_back("Auto Launch Rational");
	// The comparison covers order as well as content. The full list now holds 3 file rows and 5 +
	// 5 + 7 attribute rows, 20 in all, while CountItems below sees just the 3 that are visible.
	EXPECT_EQ(Labels(fList, rows[0]), kFive);
	EXPECT_EQ(Labels(fList, rows[1]), kFive);
	EXPECT_EQ(Labels(fList, rows[2]), seven);
	// New rows are collapsed and in no group.
	EXPECT_EQ(fList->CountItems(), 3);
	EXPECT_EQ(rows[0]->Groups().Size(), 0);
	EXPECT_STREQ(fList->FindItemUnder(rows[0], "destination")->Value(), "User Selected");
	EXPECT_STREQ(fList->FindItemUnder(rows[0], "link")->Value(), "None");
	EXPECT_STREQ(fList->FindItemUnder(rows[2], "auto_launch")->Value(), "False");
	fHost->Unlock();
}

// A link is resolved before it is added, so the row carries the target's path and duplicates are
// recognised by that path.
TEST_F(InstallListTest, LinkAddsItsTargetOnce)
{
	std::string target = File("real/data.bin");
	std::string link = VarnookTest::TestDir() + "/link to data";
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
	// symlink succeeds although the target does not exist, which gives a link that leads to no
	// file and so must not become a row.
	std::string dangling = VarnookTest::TestDir() + "/dangling";
	ASSERT_EQ(symlink("/no/such/target", dangling.c_str()), 0);

	// The link goes first, so the row's path can only have come from resolving it. After that the
	// target and the link are both duplicates.
	EXPECT_TRUE(Add(link));
	EXPECT_FALSE(Add(target));
	EXPECT_FALSE(Add(link));
	EXPECT_FALSE(Add(dangling));
	fHost->Lock();
	ASSERT_EQ(fList->CountFileItems(), 1);
	EXPECT_STREQ(fList->FileItemAt(0)->PathText(), target.c_str());
	EXPECT_TRUE(fList->Exists(BPath(target.c_str())));
	fHost->Unlock();
}

// Changes different attributes on different rows, writes the list, reads it back and writes it
// once more. Spreading the values makes one that lands on the wrong row show up.
TEST_F(InstallListTest, ProjectRoundTripsThroughTheConfiguration)
{
	// Names a file manager may hand over: spaces, quotes, a newline, a
	// leading dash, non-ASCII letters.
	std::vector<std::string> paths = { File("p/My File \"quoted\" 'single'.txt"),
		File("p/line\nbreak"), File("p/-rf"), File("p/\xc3\xa9t\xc3\xa9 \xe2\x82\xac.dat"),
		Program("p/run me"), Folder("p/dir with space") };
	for (const std::string& p : paths)
		ASSERT_TRUE(Add(p)) << p;

	fHost->Lock();
	CustomFolder tools("Tools Folder");
	tools.ParentFolder(B_USER_DIRECTORY);
	tools.SubFolder("apps/tools");
	tools.Replace(true);
	// Rows refer to a custom folder by name only, so its definition has to be in Folders for Write
	// to find. Row 0 uses it as destination and row 1 as link, which gives the two entries counted
	// below; "Common Bin" on row 2 adds none.
	fList->Folders().Add(tools);
	fList->FindItemUnder(fList->FileItemAt(0), "destination")->SetValue("Tools Folder");
	fList->FindItemUnder(fList->FileItemAt(1), "link")->SetValue("Tools Folder");
	fList->FindItemUnder(fList->FileItemAt(2), "destination")->SetValue("Common Bin");
	fList->FindItemUnder(fList->FileItemAt(3), "destination_exists")->SetValue("Rename");
	fList->FindItemUnder(fList->FileItemAt(4), "auto_launch")->SetValue("True");
	fList->FindItemUnder(fList->FileItemAt(4), "auto_launch_reason")
	    ->SetValue("Starts the\nservice \xe2\x9c\x93");
	// Row 0 is in both groups and row 5 in one, so after reading "Extras" must count 2 and
	// "Typical" 1.
	fList->FileItemAt(0)->AddGroup("Typical");
	fList->FileItemAt(0)->AddGroup("Extras");
	fList->FileItemAt(5)->AddGroup("Extras");

	BMessage instructions;
	BMessage folders;
	// Write splits its output: one install_file message per file goes into the first argument, the
	// custom folders in use go into the second.
	fList->Write(instructions, folders);
	fHost->Unlock();

	// A custom folder used twice is written twice.
	type_code type;
	int32 count = 0;
	ASSERT_EQ(folders.GetInfo("custom_folder", &type, &count), B_OK);
	EXPECT_EQ(count, 2);
	ASSERT_EQ(instructions.GetInfo("install_file", &type, &count), B_OK);
	ASSERT_EQ(count, 6);

	// Through a flattened document, as a save and an open do.
	BMallocIO buffer;
	ASSERT_EQ(instructions.Flatten(&buffer), B_OK);
	// Flatten leaves the position at the end of the buffer. Without going back to 0, Unflatten
	// would find nothing to read.
	buffer.Seek(0, SEEK_SET);
	BMessage loaded;
	ASSERT_EQ(loaded.Unflatten(&buffer), B_OK);

	fHost->Lock();
	// Read replaces the rows instead of adding to them. The six files are still listed here, and
	// six must be there afterwards, in the order they were written.
	fList->Read(loaded);
	ASSERT_EQ(fList->CountFileItems(), 6);
	for (int32 i = 0; i < 6; i++)
		EXPECT_STREQ(fList->FileItemAt(i)->PathText(), paths[i].c_str()) << i;
	EXPECT_STREQ(
	    fList->FindItemUnder(fList->FileItemAt(0), "destination")->Value(), "Tools Folder");
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(1), "link")->Value(), "Tools Folder");
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(2), "destination")->Value(), "Common Bin");
	EXPECT_STREQ(
	    fList->FindItemUnder(fList->FileItemAt(3), "destination_exists")->Value(), "Rename");
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(4), "auto_launch")->Value(), "True");
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(4), "auto_launch_reason")->Value(),
	    "Starts the\nservice \xe2\x9c\x93");
	EXPECT_EQ(fList->FileItemAt(4)->Type(), FileListItem::kApplication);
	EXPECT_EQ(fList->FileItemAt(5)->Type(), FileListItem::kFolder);
	EXPECT_EQ(fList->CountInGroup("Extras"), 2);
	EXPECT_EQ(fList->CountInGroup("Typical"), 1);
	// Group names are compared with case, so the lower-case spelling matches no row.
	EXPECT_EQ(fList->CountInGroup("typical"), 0);

	// Written again, the instructions are the same but for the measured times.
	BMessage again;
	BMessage againFolders;
	fList->Write(again, againFolders);
	fHost->Unlock();
	for (int32 i = 0; i < 6; i++) {
		BMessage a, b;
		instructions.FindMessage("install_file", i, &a);
		again.FindMessage("install_file", i, &b);
		// The two sides use different defaults. A field missing from both messages gives ""
		// against "-" and fails, where equal defaults would let it pass.
		EXPECT_STREQ(a.GetString("file_name", ""), b.GetString("file_name", "-"));
		EXPECT_STREQ(a.GetString("groups", ""), b.GetString("groups", "-"));
		EXPECT_EQ(a.FindInt8("file_type"), b.FindInt8("file_type"));
		// The stored size is the size read from the document.
		EXPECT_EQ(b.FindInt32("file_size", 1), a.FindInt32("file_size", 0));
		BMessage am, bm;
		a.FindMessage("install_meta", &am);
		b.FindMessage("install_meta", &bm);
		// Equal name counts come first, because the loop walks the first message's fields only and
		// would not notice an extra one in the second.
		EXPECT_EQ(am.CountNames(B_ANY_TYPE), bm.CountNames(B_ANY_TYPE));
		for (int32 f = 0; f < am.CountNames(B_ANY_TYPE); f++) {
			char* name = nullptr;
			// This looks up string fields by index, while the loop's bound counts fields of any
			// type. The two agree as long as install_meta holds nothing but strings.
			am.GetInfo(B_STRING_TYPE, f, &name, &type);
			EXPECT_STREQ(am.GetString(name, ""), bm.GetString(name, "-")) << name;
		}
	}
}

// An "optional" field puts the file into Optional and Typical, whatever its value. The groups text
// yields Optional and Mine; Optional is already there and is not repeated, Typical is appended,
// and the result is 3 groups.
TEST_F(InstallListTest, OptionalFilesOfOlderProjectsJoinTypicalAndOptional)
{
	BMessage instructions;
	BMessage entry;
	entry.AddString("file_name", File("old/file").c_str());
	entry.AddString("groups", "Optional;Mine;");
	BMessage meta;
	meta.AddString("optional", "whatever");
	// A key that belongs to no attribute row must not keep the rest of the entry from loading.
	meta.AddString("unknown_key", "ignored");
	entry.AddMessage("install_meta", &meta);
	instructions.AddMessage("install_file", &entry);

	fHost->Lock();
	fList->Read(instructions);
	ASSERT_EQ(fList->CountFileItems(), 1);
	LibStringList& groups = fList->FileItemAt(0)->Groups();
	ASSERT_EQ(groups.Size(), 3);
	EXPECT_STREQ(*groups.Get(int32(0)), "Optional");
	EXPECT_STREQ(*groups.Get(int32(1)), "Mine");
	EXPECT_STREQ(*groups.Get(int32(2)), "Typical");
	fHost->Unlock();
}

// Five entries go in: three without a usable file name, a valid one, and the same one again. One
// row must come out, with its unusable values replaced by defaults.
TEST_F(InstallListTest, DamagedInstructionsLoadWhatIsValid)
{
	std::string good = File("ok/good.txt");
	BMessage instructions;
	// No file name, an empty one, a mistyped one: nothing to install.
	BMessage noName;
	noName.AddInt8("file_type", 0);
	instructions.AddMessage("install_file", &noName);
	BMessage emptyName;
	emptyName.AddString("file_name", "");
	instructions.AddMessage("install_file", &emptyName);
	BMessage typedName;
	typedName.AddInt32("file_name", 7);
	instructions.AddMessage("install_file", &typedName);
	// A valid entry with values the menus do not offer.
	BMessage entry;
	entry.AddString("file_name", good.c_str());
	entry.AddInt8("file_type", 77);
	// A row takes its size from the first file_size value, here negative and therefore refused.
	// The large second value does not step in, so the size ends as 0.
	entry.AddInt32("file_size", -100);
	entry.AddInt32("file_size", 2147483647);
	BMessage meta;
	meta.AddString("destination_exists", "Explode");
	meta.AddString("deinstallable", "Maybe");
	// The key is known but the type is wrong; it is treated like an unknown choice and the row
	// keeps "Prompt".
	meta.AddInt32("link_exists", 3);
	meta.AddString("destination", "BeOS Fonts");
	meta.AddString("link", "Someone's Folder");
	entry.AddMessage("install_meta", &meta);
	instructions.AddMessage("install_file", &entry);
	// The same file again.
	instructions.AddMessage("install_file", &entry);

	fHost->Lock();
	fList->Read(instructions);
	ASSERT_EQ(fList->CountFileItems(), 1);
	InstallListItem* row = fList->FileItemAt(0);
	EXPECT_EQ(row->Type(), FileListItem::kPlainFile);
	EXPECT_EQ(row->Size(), 0);
	EXPECT_STREQ(fList->FindItemUnder(row, "destination_exists")->Value(), "Prompt");
	EXPECT_STREQ(fList->FindItemUnder(row, "deinstallable")->Value(), "True");
	EXPECT_STREQ(fList->FindItemUnder(row, "link_exists")->Value(), "Prompt");
	// Folder names are kept: the destinations check decides about them.
	EXPECT_STREQ(fList->FindItemUnder(row, "destination")->Value(), "BeOS Fonts");
	EXPECT_STREQ(fList->FindItemUnder(row, "link")->Value(), "Someone's Folder");
	fHost->Unlock();

	// Instructions that are not messages at all.
	BMessage wrong;
	// The list holds one row at this point, so the count of 0 below shows that Read clears the old
	// rows even when it finds nothing to load.
	wrong.AddString("install_file", "not a message");
	fHost->Lock();
	fList->Read(wrong);
	EXPECT_EQ(fList->CountFileItems(), 0);
	fHost->Unlock();
}

// VerifyFiles gathers the missing files first and asks once for them together, instead of raising
// one alert per file.
TEST_F(InstallListTest, MissingFilesAreKeptOrRemovedOnOneQuestion)
{
	std::string kept = File("v/kept.txt");
	std::string gone1 = File("v/gone one.txt");
	// The %s is part of the file name and must reach the alert unchanged, which would not happen
	// if the path were used as a format string.
	std::string gone2 = File("v/gone%s two.txt");
	for (const std::string& p : { kept, gone1, gone2 })
		ASSERT_TRUE(Add(p));

	fHost->Lock();
	EXPECT_TRUE(fList->VerifyFiles());
	fHost->Unlock();
	EXPECT_TRUE(vn_test::Alerts().empty());

	unlink(gone1.c_str());
	unlink(gone2.c_str());
	// "Keep": nothing changes, and the check still fails.
	vn_test::AnswerNextAlert(0);
	// Starts as true so that the false expected below must have been written by VerifyFiles.
	bool removed = true;
	fHost->Lock();
	EXPECT_FALSE(fList->VerifyFiles(&removed));
	EXPECT_FALSE(removed);
	EXPECT_EQ(fList->CountFileItems(), 3);
	fHost->Unlock();
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	// The paths appear one per line in row order, with a blank line before the question.
	EXPECT_EQ(alerts[0].text,
	    std::string(InstallListView::kMissingFilesText) + gone1 + "\n" + gone2 + "\n\n"
	        + InstallListView::kMissingFilesQuestion);
	EXPECT_EQ(alerts[0].buttons, (std::vector<std::string> { "Keep", "Remove" }));

	// "Remove": both go, the window hears of it.
	vn_test::AnswerNextAlert(1);
	fHost->Lock();
	// The result tells what the check found, not the state it leaves: it is false although the
	// missing rows are gone by now. A caller learns of the removal from the argument.
	EXPECT_FALSE(fList->VerifyFiles(&removed));
	EXPECT_TRUE(removed);
	ASSERT_EQ(fList->CountFileItems(), 1);
	EXPECT_STREQ(fList->FileItemAt(0)->PathText(), kept.c_str());
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The host counts the message in its own thread, hence the wait above. Two rows were removed,
	// but one message covers both.
	EXPECT_EQ(fHost->Count(InstallListView::kFileRemoved), 1);
}

TEST_F(InstallListTest, DestinationsThatNoLongerExistAreReverted)
{
	std::string path = File("d/file.txt");
	ASSERT_TRUE(Add(path));
	fHost->Lock();
	InstallListItem* row = fList->FileItemAt(0);
	fList->FindItemUnder(row, "destination")->SetValue("Gone Folder");
	// "Common Bin" is not among the custom folders and still counts as existing, so of the two
	// attributes only the destination is reverted and the check returns 1.
	fList->FindItemUnder(row, "link")->SetValue("Common Bin");
	fHost->Unlock();
	vn_test::AnswerNextAlert(0);
	fHost->Lock();
	EXPECT_EQ(fList->VerifyDestinationsExist(), 1);
	EXPECT_STREQ(fList->FindItemUnder(row, "destination")->Value(), "User Selected");
	EXPECT_STREQ(fList->FindItemUnder(row, "link")->Value(), "Common Bin");
	fHost->Unlock();
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	// The text names the file by its leaf instead of its full path, then the attribute by its
	// label.
	EXPECT_EQ(alerts[0].text,
	    "file.txt Destination of 'Gone Folder' does not exist. Reverting to 'User Selected'");
}

// Rows store the folder's name as text, so a rename has to reach every attribute that mentions it,
// links as well as destinations.
TEST_F(InstallListTest, RenamingACustomDestinationRenamesItsRows)
{
	ASSERT_TRUE(Add(File("r/one")));
	ASSERT_TRUE(Add(File("r/two")));
	fHost->Lock();
	CustomFolder folder("Old Name");
	folder.ParentFolder(B_USER_DIRECTORY);
	folder.SubFolder("old");
	fList->Folders().Add(folder);
	CustomFolder other("Taken");
	other.ParentFolder(B_USER_DIRECTORY);
	other.SubFolder("taken");
	fList->Folders().Add(other);
	fList->FindItemUnder(fList->FileItemAt(0), "destination")->SetValue("Old Name");
	fList->FindItemUnder(fList->FileItemAt(1), "link")->SetValue("Old Name");
	fHost->Unlock();

	BMessage rename(CustomFolders::kAddRequest);
	// With "add" false the request edits the folder found under "orig_name"; the other fields
	// carry its new settings.
	rename.AddBool("add", false);
	rename.AddString("name", "New Name");
	rename.AddString("orig_name", "Old Name");
	rename.AddInt32("parent", B_USER_DIRECTORY);
	rename.AddString("sub", "new");
	rename.AddBool("replace", true);
	rename.AddBool("special", false);
	fHost->Lock();
	EXPECT_EQ(fList->ApplyDestinationRequest(rename), CustomFolders::kListChanged);
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(0), "destination")->Value(), "New Name");
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(1), "link")->Value(), "New Name");
	fHost->Unlock();

	// Onto a name another folder has: refused, nothing renamed.
	BMessage clash(rename);
	// The copy keeps the remaining fields, so the names alone decide the outcome. "orig_name" has
	// to be "New Name", the name the folder has had since the first request.
	clash.ReplaceString("name", "Taken");
	clash.ReplaceString("orig_name", "New Name");
	vn_test::AnswerNextAlert(0);
	fHost->Lock();
	EXPECT_EQ(fList->ApplyDestinationRequest(clash), CustomFolders::kListUnchanged);
	EXPECT_STREQ(fList->FindItemUnder(fList->FileItemAt(0), "destination")->Value(), "New Name");
	EXPECT_NE(fList->Folders().Find("New Name"), nullptr);
	fHost->Unlock();
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].text, "A custom destination named 'Taken' already exists.");

	// "User Selected" is reserved.
	BMessage reserved(rename);
	// The refused clash left the folder as "New Name", so it can still be addressed by that name
	// here. A reserved name has its own result code, apart from the one for a name already taken.
	reserved.ReplaceString("name", "User Selected");
	reserved.ReplaceString("orig_name", "New Name");
	vn_test::AnswerNextAlert(0);
	fHost->Lock();
	EXPECT_EQ(fList->ApplyDestinationRequest(reserved), CustomFolders::kNameReserved);
	fHost->Unlock();
	EXPECT_EQ(vn_test::Alerts().back().text,
	    "You may not have a custom destination named 'User Selected'");
}

// Read also drops duplicates. Comparing each entry with all earlier ones would take about 5
// billion comparisons for this many rows, so the lookup must not be a plain search.
TEST_F(InstallListTest, HundredThousandRowsLoad)
{
	BMessage instructions;
	for (int i = 0; i < 100000; i++) {
		BMessage entry;
		// None of these paths exists. Loading keeps such rows, as looking for missing files is
		// left to VerifyFiles.
		entry.AddString("file_name", ("/nowhere/file " + std::to_string(i)).c_str());
		// The remainder is 0 for 33334 entries and 1 or 2 for 33333 each, so 66667 rows are of
		// type 0 or 2.
		entry.AddInt8("file_type", int8(i % 3));
		instructions.AddMessage("install_file", &entry);
	}
	fHost->Lock();
	fList->Read(instructions);
	EXPECT_EQ(fList->CountFileItems(), 100000);
	EXPECT_TRUE(fList->Exists(BPath("/nowhere/file 99999")));
	// Types 0 and 2 get five rows, type 1 seven.
	EXPECT_EQ(fList->FullListCountItems(), 100000 + 5 * 66667 + 7 * 33333);
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
}
