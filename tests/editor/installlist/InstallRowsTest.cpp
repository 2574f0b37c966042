// The file rows and attribute rows: display texts, the install file entry
// they write and read (groups, sizes, icons, damaged fields) and how an
// attribute value is shown.

#include "InstallListFixture.h"

#include <Bitmap.h>
#include <Font.h>

#include "InstallListItem.h"
#include "MetaListItem.h"

// Checks file rows and attribute rows mostly as free-standing objects: a row is built from a path
// or read from an entry message, and its texts, type, size, groups and icon are compared. The
// entries have the same form as the list's own install_file messages. Only shortening a long path
// involves the live list, since it depends on the view's width. The tests still use the fixture
// because bitmaps and fonts need a running application.
TEST_F(InstallListTest, RowShowsFullPathOrLeaf)
{
	std::string path = File("docs/Read Me.txt");
	// With the last argument false the row starts out showing the leaf; SetShowFullPath changes
	// the text at once, without a redraw.
	InstallListItem row(path.c_str(), true, false);
	EXPECT_STREQ(row.DisplayText(), "Read Me.txt");
	row.SetShowFullPath(true);
	EXPECT_STREQ(row.DisplayText(), path.c_str());

	// A row without a path shows nothing and a blank icon.
	InstallListItem empty(true);
	EXPECT_STREQ(empty.DisplayText(), "");
	ASSERT_NE(empty.Icon(), nullptr);
	EXPECT_TRUE(empty.Icon()->IsValid());
}

TEST_F(InstallListTest, LongPathLosesItsBeginningInANarrowList)
{
	// Two folder names of 40 letters make the path too wide for the list, however short the test
	// folder's own path is.
	std::string path = File(std::string(40, 'd') + "/" + std::string(40, 'e') + "/tail-end.txt");
	// Allocated with new because it stays in the list after this function returns, unlike the row
	// on the stack further down.
	InstallListItem* row = new InstallListItem(path.c_str(), true, true);
	fHost->Lock();
	fList->AddItem(row);
	std::string shown(row->DisplayText());
	fHost->Unlock();
	EXPECT_LT(shown.size(), path.size());
	EXPECT_NE(shown.find("tail-end.txt"), std::string::npos);
	// The test folder is the start of the path. Its absence, with the leaf still present, shows
	// that the text is cut from the left.
	EXPECT_EQ(shown.find(VarnookTest::TestDir()), std::string::npos);

	// Truncate mode 0 never shortens.
	FileListItem plain(path.c_str(), true, true);
	BFont font;
	// This row is not in the list, so Update is called by hand to let it measure itself.
	plain.Update(fList, &font);
	EXPECT_STREQ(plain.DisplayText(), path.c_str());
	EXPECT_EQ(plain.Height(), 18);
}

TEST_F(InstallListTest, InstallRowRoundTripsThroughItsEntry)
{
	std::string path = File("app/tool data.bin", std::string(1000, 'x'));
	InstallListItem row(path.c_str(), true, true);
	row.SetType(FileListItem::kApplication);
	// Differs from the file's real size on purpose, to tell the two stored sizes apart.
	row.SetSize(4242);
	row.AddGroup("Typical");
	row.AddGroup("Extras \xc3\xa9");

	BMessage entry;
	row.Write(entry);
	EXPECT_STREQ(entry.GetString("file_name", ""), path.c_str());
	EXPECT_EQ(entry.FindInt8("file_type"), 1);
	EXPECT_GE(entry.FindInt32("file_size", 0), 1000);
	// file_size holds two values: first the size measured while writing, then the one the row
	// held. Read takes the first, so 4242 is not what comes back.
	EXPECT_EQ(entry.FindInt32("file_size", 1), 4242);
	// Each group is followed by a semicolon, the last one too.
	EXPECT_STREQ(entry.GetString("groups", ""), "Typical;Extras \xc3\xa9;");
	EXPECT_TRUE(entry.HasInt64("file_creation"));
	EXPECT_TRUE(entry.HasInt64("file_modified"));
	EXPECT_TRUE(entry.HasInt64("file_accessed"));
	EXPECT_TRUE(entry.HasMessage("file_icon"));

	InstallListItem back(true);
	back.Read(entry);
	EXPECT_STREQ(back.PathText(), path.c_str());
	EXPECT_EQ(back.Type(), FileListItem::kApplication);
	EXPECT_EQ(back.Size(), entry.FindInt32("file_size", 0));
	ASSERT_EQ(back.Groups().Size(), 2);
	EXPECT_STREQ(*back.Groups().Get(int32(0)), "Typical");
	EXPECT_STREQ(*back.Groups().Get(int32(1)), "Extras \xc3\xa9");

	// No groups give the empty text.
	InstallListItem none(path.c_str(), true, true);
	BMessage noneEntry;
	none.Write(noneEntry);
	// The default "x" would show up if the field were missing, so the field is written even
	// without groups.
	EXPECT_STREQ(noneEntry.GetString("groups", "x"), "");
}

TEST_F(InstallListTest, DamagedEntryFieldsAreRefused)
{
	struct Case {
		const char* name;
		void (*damage)(BMessage&);
		FileListItem::FileType type;
		int32 size;
		// Groups left after reading. ";A;;A;B" splits into five parts; the empty ones and the
		// second A are dropped, which leaves 2.
		int32 groups;
		bool keepsBlankIcon;
	};
	const Case kCases[] = {
		{ "unknown type", [](BMessage& m) { m.AddInt8("file_type", 9); }, FileListItem::kPlainFile,
		    0, 0, true },
		{ "negative size", [](BMessage& m) { m.AddInt32("file_size", -5); },
		    FileListItem::kPlainFile, 0, 0, true },
		{ "empty and repeated groups", [](BMessage& m) { m.AddString("groups", ";A;;A;B"); },
		    FileListItem::kPlainFile, 0, 2, true },
		{ "mistyped fields",
		    [](BMessage& m) {
		        m.AddString("file_type", "2");
		        m.AddString("file_size", "12");
		        m.AddInt32("groups", 3);
		        m.AddString("file_icon", "x");
		    },
		    FileListItem::kPlainFile, 0, 0, true },
		{ "oversized icon",
		    [](BMessage& m) {
		        BMessage icon;
		        // Frames include both edges, so this is 32768 by 32768 pixels at 4 bytes each, or
		        // 4 GiB.
		        icon.AddRect("_frame", BRect(0, 0, 32767, 32767));
		        icon.AddInt32("_cspace", B_RGB32);
		        m.AddMessage("file_icon", &icon);
		    },
		    FileListItem::kPlainFile, 0, 0, true },
		{ "icon without pixels",
		    [](BMessage& m) {
		        BMessage icon;
		        icon.AddRect("_frame", BRect(0, 0, 15, 15));
		        icon.AddInt32("_cspace", B_CMAP8);
		        // A frame of 16 by 16 pixels at one byte each needs 256 bytes, and 2 are given.
		        icon.AddData("_data", B_RAW_TYPE, "ab", 2);
		        m.AddMessage("file_icon", &icon);
		    },
		    FileListItem::kPlainFile, 0, 0, true },
	};
	for (const Case& c : kCases) {
		BMessage entry;
		// The file does not exist, so no type, size or icon can be taken from disk in place of the
		// damaged field.
		entry.AddString("file_name", "/no/such/file");
		c.damage(entry);
		InstallListItem row(true);
		// Kept for comparing pointers: a refused icon must leave the row's own blank bitmap in
		// place, not an equal copy.
		BBitmap* blank = row.Icon();
		row.Read(entry);
		EXPECT_EQ(row.Type(), c.type) << c.name;
		EXPECT_EQ(row.Size(), c.size) << c.name;
		EXPECT_EQ(row.Groups().Size(), c.groups) << c.name;
		if (c.keepsBlankIcon) {
			EXPECT_EQ(row.Icon(), blank) << c.name;
		}
	}
}

// Up to 22 bytes are shown whole; a longer value is cut to at most 23 bytes and gets dots. In the
// last case byte 23 is the first half of a two-byte letter, so the cut moves back to 22.
TEST_F(InstallListTest, AttributeValueIsShownUpTo22Characters)
{
	struct {
		std::string value;
		std::string shown;
	} const kCases[] = {
		{ std::string(22, 'a'), std::string(22, 'a') },
		{ std::string(23, 'b'), std::string(23, 'b') + "..." },
		{ std::string(40, 'c'), std::string(23, 'c') + "..." },
		// A cut never splits a letter.
		{ std::string(22, 'd') + "\xc3\xa9\xc3\xa9", std::string(22, 'd') + "..." },
	};
	for (const auto& c : kCases) {
		MetaListItem item("auto_launch_reason", "Auto Launch Rational", c.value.c_str());
		EXPECT_EQ(std::string(item.ShownValue()), c.shown) << c.value;
	}
}
