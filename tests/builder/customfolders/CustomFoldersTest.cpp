/*
 * Checks that custom folders survive the three forms they are stored in: a configuration message,
 * preference fields with an index, and one line of attribute text. It also checks the list that
 * holds them, which keeps names unique, tells the developer's own folders from common ones and
 * applies add and change requests. The helpers build folders and requests and compare results.
 * Every test makes its own objects, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <Message.h>

#include "CustomFolders.h"

namespace {

// The parent is a plain number that is cast, so tests can also use values such as 0, 1 or 5 where
// the folder is only stored and compared.
CustomFolder
MakeFolder(const char* name, int32 parent, const char* sub, bool replace, bool common = false)
{
	CustomFolder folder(name);
	folder.ParentFolder(directory_which(parent));
	folder.SubFolder(sub);
	folder.Replace(replace);
	folder.CommonDef(common);
	return folder;
}

// Leaves the common flag out of the comparison; tests that depend on it check CommonDef()
// themselves.
void
ExpectFolder(
    const CustomFolder& folder, const char* name, int32 parent, const char* sub, bool replace)
{
	EXPECT_STREQ(folder.Name(), name);
	EXPECT_EQ(folder.ParentFolder(), parent);
	EXPECT_STREQ(folder.SubFolder(), sub);
	EXPECT_EQ(folder.Replace(), replace);
}

// Parent, sub folder and replace are the same in every request, so a folder added from one has
// "apps/Tool" below the user directory. A change finds its folder by originalName and gives it
// name.
BMessage
Request(bool add, const char* name, const char* originalName = "", bool common = false)
{
	BMessage request(CustomFolders::kAddRequest);
	request.AddBool("add", add);
	request.AddString("name", name);
	request.AddString("orig_name", originalName);
	request.AddInt32("parent", B_USER_DIRECTORY);
	request.AddString("sub", "apps/Tool");
	request.AddBool("replace", true);
	request.AddBool("special", common);
	return request;
}

// Returns the names in list order, so comparing the result checks positions as well as content.
std::vector<std::string>
Names(CustomFolders& folders)
{
	std::vector<std::string> names;
	for (CustomFolder* folder = folders.First(); folder != NULL; folder = folders.Next())
		names.push_back((const char*)folder->Name());
	return names;
}

} // namespace

TEST(CustomFolder, DefaultsCopiesAndEquality)
{
	CustomFolder folder;
	EXPECT_STREQ(folder.Name(), "");
	EXPECT_TRUE(folder.Replace());
	EXPECT_FALSE(folder.CommonDef());
	EXPECT_EQ(folder.ParentFolder(), CustomFolder::kUnsetParent);

	CustomFolder tools = MakeFolder("Tools", B_COMMON_BIN_DIRECTORY, "tools", false, true);
	CustomFolder copy(tools);
	ExpectFolder(copy, "Tools", B_COMMON_BIN_DIRECTORY, "tools", false);
	EXPECT_TRUE(copy.CommonDef());
	// Equality looks at the name alone: parent, sub folder, replace and common flag all differ
	// here.
	EXPECT_TRUE(copy == MakeFolder("Tools", 0, "other", true));
	EXPECT_FALSE(copy == CustomFolder("tools"));
	EXPECT_TRUE(CustomFolder("b") > CustomFolder("a"));
	// The order is case-sensitive: 'B' (66) comes before 'a' (97). An order that ignored case
	// would put "B" after "a" and fail here.
	EXPECT_FALSE(CustomFolder("B") > CustomFolder("a"));
}

TEST(CustomFolder, ConfigurationMessageRoundTrip)
{
	BMessage message;
	ASSERT_EQ(MakeFolder("Docs", B_USER_DIRECTORY, "doc/tool", false, true).Write(message), B_OK);
	EXPECT_STREQ(message.FindString("custom_folder_name"), "Docs");
	EXPECT_EQ(message.FindInt32("custom_root_dir"), int32(B_USER_DIRECTORY));
	EXPECT_STREQ(message.FindString("custom_sub_dir"), "doc/tool");
	EXPECT_FALSE(message.FindBool("custom_replace_existing"));
	// The folder was made common, yet the message has no field for it, so the flag does not travel
	// with the configuration.
	EXPECT_FALSE(message.HasBool("custom_common"));

	CustomFolder read;
	read.CommonDef(true);
	read.Read(message);
	ExpectFolder(read, "Docs", B_USER_DIRECTORY, "doc/tool", false);

	// Missing fields read as empty, 0 and false.
	CustomFolder empty = MakeFolder("x", 5, "y", true);
	// Each field is overwritten even when the message lacks it, so no old value such as the parent
	// 5 may remain.
	empty.Read(BMessage());
	ExpectFolder(empty, "", 0, "", false);
}

TEST(CustomFolder, PreferenceFieldsCarryTheIndex)
{
	BMessage message;
	ASSERT_EQ(MakeFolder("Docs", B_USER_DIRECTORY, "doc", true).WritePref(12, message), B_OK);
	// The index is part of the field name, which lets many folders share one message. The names
	// also differ from the configuration's: the parent is "custom_folder_parent_12" here and
	// "custom_root_dir" there.
	EXPECT_STREQ(message.FindString("custom_folder_name_12"), "Docs");
	EXPECT_EQ(message.FindInt32("custom_folder_parent_12"), int32(B_USER_DIRECTORY));
	EXPECT_STREQ(message.FindString("custom_folder_sub_dir_12"), "doc");
	EXPECT_TRUE(message.FindBool("custom_folder_replace_12"));

	CustomFolder read;
	ASSERT_TRUE(read.ReadPref(12, message));
	ExpectFolder(read, "Docs", B_USER_DIRECTORY, "doc", true);
	CustomFolder untouched = MakeFolder("keep", 1, "k", true);
	// Only index 12 was written. Unlike Read(), ReadPref() reports a missing entry and leaves the
	// folder as it was.
	EXPECT_FALSE(untouched.ReadPref(3, message));
	ExpectFolder(untouched, "keep", 1, "k", true);
}

TEST(CustomFolder, AttributeText)
{
	// The text is name, parent number, sub folder and replace, each closed by a semicolon. In
	// "Odd;3000;a;b;1;" the sub folder itself holds a semicolon, so reading cannot simply cut at
	// each one: "Odd" and 3000 come from the front, 1 from the back, and what is left between them
	// is "a;b". An empty name or sub folder is accepted.
	struct Case {
		CustomFolder folder;
		const char* text;
	} cases[] = {
		{ MakeFolder("Tools", B_USER_DIRECTORY, "apps/Tools", true), "Tools;3000;apps/Tools;1;" },
		{ MakeFolder("Boot", B_COMMON_BOOT_DIRECTORY, "", false), "Boot;2003;;0;" },
		{ MakeFolder("Odd", B_USER_DIRECTORY, "a;b", true), "Odd;3000;a;b;1;" },
		{ MakeFolder("", 0, "x", false), ";0;x;0;" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_STREQ(c.folder.AttrDescription(), c.text);
		CustomFolder read;
		ASSERT_TRUE(read.SetFromAttrDescription(LibString(c.text)));
		ExpectFolder(read, c.folder.Name(), c.folder.ParentFolder(), c.folder.SubFolder(),
		    c.folder.Replace());
	}

	CustomFolder read;
	// The replace field is read as a number, and 7 counts as true just as 1 does.
	ASSERT_TRUE(read.SetFromAttrDescription(LibString("My Tools;3000;apps/My Tools;7;")));
	ExpectFolder(read, "My Tools", B_USER_DIRECTORY, "apps/My Tools", true);

	// In turn: no text, no separators, too few fields, a parent that is not a number, no closing
	// semicolon, a replace value that is not a number, and empty fields where numbers must stand.
	const char* malformed[] = { "", "Tools", "Tools;3000;", "Tools;x;sub;1;", "Tools;3000;sub;1",
		"Tools;3000;sub;yes;", ";;;;" };
	for (const char* text : malformed) {
		SCOPED_TRACE(text);
		EXPECT_FALSE(read.SetFromAttrDescription(LibString(text)));
		// The text must be checked in full before anything is stored: the folder still holds the
		// values of the last good text after every failure.
		ExpectFolder(read, "My Tools", B_USER_DIRECTORY, "apps/My Tools", true);
	}
}

TEST(CustomFolders, PreferencesHoldOnlyOneKind)
{
	CustomFolders folders;
	folders.AddStartUpFolder();
	ASSERT_EQ(folders.Size(), 1);
	CustomFolder* startUp = folders.Find("StartUp");
	ASSERT_NE(startUp, nullptr);
	ExpectFolder(*startUp, "StartUp", B_COMMON_BOOT_DIRECTORY, "StartUp", false);
	EXPECT_TRUE(startUp->CommonDef());

	BMessage fresh;
	ASSERT_EQ(folders.WritePref(fresh, true), B_OK);
	// StartUp is a common folder, so writing the own kind gives a quantity of 0 and no entries.
	EXPECT_EQ(fresh.FindInt32("custom_folder_qty"), 0);
	EXPECT_FALSE(fresh.HasString("custom_folder_name_0"));

	CustomFolder own = MakeFolder("Mine", B_USER_DIRECTORY, "mine", true);
	CustomFolder shared = MakeFolder("Shared", B_COMMON_DIRECTORY, "shared", false, true);
	CustomFolder second = MakeFolder("Second", B_USER_DIRECTORY, "second", false);
	folders.Add(own);
	folders.Add(shared);
	folders.Add(second);
	EXPECT_EQ(folders.CountCommonCustom(), 2);

	// Indexes count within the kind written, not within the list. The list is StartUp, Mine,
	// Shared, Second, so the own kind stores Mine as 0 and Second as 1, although they stand at
	// positions 1 and 3. Reading relies on this numbering without gaps.
	BMessage ownPrefs, commonPrefs;
	ASSERT_EQ(folders.WritePref(ownPrefs, true), B_OK);
	ASSERT_EQ(folders.WritePref(commonPrefs, false), B_OK);
	EXPECT_EQ(ownPrefs.FindInt32("custom_folder_qty"), 2);
	EXPECT_STREQ(ownPrefs.FindString("custom_folder_name_0"), "Mine");
	EXPECT_STREQ(ownPrefs.FindString("custom_folder_name_1"), "Second");
	EXPECT_EQ(commonPrefs.FindInt32("custom_folder_qty"), 2);
	EXPECT_STREQ(commonPrefs.FindString("custom_folder_name_0"), "StartUp");
	EXPECT_STREQ(commonPrefs.FindString("custom_folder_name_1"), "Shared");

	// Reading own preferences into a fresh list: the developer's folders come back.
	CustomFolders restored;
	restored.AddStartUpFolder();
	restored.ReadPref(ownPrefs, true);
	// Folders that are read are appended, so StartUp stays in front.
	EXPECT_EQ(Names(restored), (std::vector<std::string> { "StartUp", "Mine", "Second" }));
	EXPECT_FALSE(restored.Find("Mine")->CommonDef());
	ExpectFolder(*restored.Find("Second"), "Second", B_USER_DIRECTORY, "second", false);
	EXPECT_EQ(restored.CountCommonCustom(), 1);
}

// When a common folder arrives under a name that is taken, the newcomer gets the name. The folder
// already there keeps its position and its values but becomes "Shared Renamed", so nothing in the
// list is lost.
TEST(CustomFolders, ReadingCommonFoldersRenamesExistingOnes)
{
	CustomFolders folders;
	folders.AddStartUpFolder();
	CustomFolder shared = MakeFolder("Shared", B_USER_DIRECTORY, "old", true);
	folders.Add(shared);

	BMessage prefs;
	prefs.AddInt32("custom_folder_qty", 1);
	MakeFolder("Shared", B_COMMON_DIRECTORY, "new", false).WritePref(0, prefs);
	folders.ReadPref(prefs, false);
	EXPECT_EQ(Names(folders), (std::vector<std::string> { "StartUp", "Shared Renamed", "Shared" }));
	ExpectFolder(*folders.Find("Shared Renamed"), "Shared Renamed", B_USER_DIRECTORY, "old", true);
	ExpectFolder(*folders.Find("Shared"), "Shared", B_COMMON_DIRECTORY, "new", false);
	// The stored folder was not marked common; the false passed to ReadPref() decides the kind.
	EXPECT_TRUE(folders.Find("Shared")->CommonDef());
}

// The stored quantity is only an upper limit. A claim of 1000000 with two entries gives 2 folders,
// a claim of 1 gives 1, and a missing or negative quantity gives none even though two entries are
// there.
TEST(CustomFolders, DamagedPreferencesAddOnlyWhatIsThere)
{
	struct Case {
		const char* what;
		bool hasQuantity;
		int32 quantity;
		int32 expectedSize;
	} cases[] = {
		{ "missing quantity", false, 0, 0 },
		{ "zero", true, 0, 0 },
		{ "negative", true, -5, 0 },
		{ "more claimed than stored", true, 1000000, 2 },
		{ "fewer claimed than stored", true, 1, 1 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		BMessage prefs;
		if (c.hasQuantity)
			prefs.AddInt32("custom_folder_qty", c.quantity);
		MakeFolder("A", B_USER_DIRECTORY, "a", true).WritePref(0, prefs);
		MakeFolder("B", B_USER_DIRECTORY, "b", true).WritePref(1, prefs);
		CustomFolders folders;
		folders.ReadPref(prefs, true);
		EXPECT_EQ(folders.Size(), c.expectedSize);
	}
}

TEST(CustomFolders, AddChangeAndRemoveRequests)
{
	CustomFolders folders;
	folders.AddStartUpFolder();

	// A refusal has two forms: "User Selected" is answered with kNameReserved, while "Common Bin"
	// and an empty name merely leave the list unchanged.
	EXPECT_EQ(folders.ApplyRequest(Request(true, "User Selected")), CustomFolders::kNameReserved);
	EXPECT_EQ(folders.ApplyRequest(Request(true, "Common Bin")), CustomFolders::kListUnchanged);
	EXPECT_EQ(folders.ApplyRequest(Request(true, "")), CustomFolders::kListUnchanged);
	EXPECT_EQ(folders.Size(), 1);

	// ASSERT rather than EXPECT, because the results of Find() are dereferenced below and would be
	// null if adding had failed.
	ASSERT_EQ(folders.ApplyRequest(Request(true, "Tools")), CustomFolders::kListChanged);
	ASSERT_EQ(folders.ApplyRequest(Request(true, "Docs", "", true)), CustomFolders::kListChanged);
	ExpectFolder(*folders.Find("Tools"), "Tools", B_USER_DIRECTORY, "apps/Tool", true);
	EXPECT_FALSE(folders.Find("Tools")->CommonDef());
	EXPECT_TRUE(folders.Find("Docs")->CommonDef());
	// A name that exists already is not added again.
	EXPECT_EQ(folders.ApplyRequest(Request(true, "Tools")), CustomFolders::kListUnchanged);
	EXPECT_EQ(folders.Size(), 3);

	// Changing keeps the position, also under a new name.
	ASSERT_EQ(
	    folders.ApplyRequest(Request(false, "Helpers", "Tools")), CustomFolders::kListChanged);
	EXPECT_EQ(Names(folders), (std::vector<std::string> { "StartUp", "Helpers", "Docs" }));
	EXPECT_FALSE(folders.IsCustom("Tools"));
	// Changing a folder that is not there, or onto another folder's name, does nothing.
	EXPECT_EQ(folders.ApplyRequest(Request(false, "X", "Missing")), CustomFolders::kListUnchanged);
	EXPECT_EQ(
	    folders.ApplyRequest(Request(false, "Docs", "Helpers")), CustomFolders::kListUnchanged);
	// The reserved name is refused for a change too, and Docs keeps its old name.
	EXPECT_EQ(folders.ApplyRequest(Request(false, "User Selected", "Docs")),
	    CustomFolders::kNameReserved);
	EXPECT_EQ(Names(folders), (std::vector<std::string> { "StartUp", "Helpers", "Docs" }));

	EXPECT_TRUE(folders.RemoveFolder("Helpers"));
	// Removing a name that is already gone, or NULL, returns false and leaves the other folders in
	// order.
	EXPECT_FALSE(folders.RemoveFolder("Helpers"));
	EXPECT_FALSE(folders.RemoveFolder(NULL));
	EXPECT_EQ(Names(folders), (std::vector<std::string> { "StartUp", "Docs" }));
	EXPECT_EQ(folders.Find(NULL), nullptr);
}
