// The in-place editors of the install list: opened over the selected
// attribute row, tied to that row, committed when the selection moves on,
// taken when the list is written, closed when rows go; values the menus do
// not offer are kept; the context menu.

#include "InstallListFixture.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TextView.h>

#include "InstallListItem.h"
#include "LibMenuField.h"
#include "MetaListItem.h"
#include "MetaTextWindow.h"

namespace {

/// The labels of a menu field's entries, separators as "-".
std::vector<std::string>
Entries(LibMenuField* field)
{
	std::vector<std::string> labels;
	BMenu* menu = field->Menu();
	for (int32 i = 0; i < menu->CountItems(); i++) {
		const char* label = menu->ItemAt(i)->Label();
		// The null test comes first because a separator may have no label at all.
		labels.push_back(label != nullptr && label[0] != '\0' ? label : "-");
	}
	return labels;
}

} // namespace

class InstallEditorsTest : public InstallListTest {
protected:
	void
	SetUp() override
	{
		InstallListTest::SetUp();
		// The order matters: the tests address the text file as file 0 and the program as file 1.
		ASSERT_TRUE(Add(File("e/first file.txt")));
		ASSERT_TRUE(Add(Program("e/program")));
		fHost->Lock();
		// Attribute rows can be clicked only while their file is expanded. FileItemAt() counts
		// files, not rows, so expanding the first does not shift the index of the second.
		fList->Expand(fList->FileItemAt(0));
		fList->Expand(fList->FileItemAt(1));
		fHost->Unlock();
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	MetaListItem*
	Attribute(int32 file, const char* key)
	{
		// Looked up by the attribute's key, which can differ from the label shown:
		// "auto_launch_reason" appears as "Auto Launch Rational".
		return fList->FindItemUnder(fList->FileItemAt(file), key);
	}
	/// Clicks the row as a person does.
	void
	ClickRow(BListItem* row, uint32 buttons = 1)
	{
		fHost->Lock();
		BRect frame = fList->ItemFrame(fList->IndexOf(row));
		BRect shown = fList->Bounds();
		// Scrolls only when the row is not wholly in view, leaving 20 pixels above it. The frame
		// stays valid afterwards, because scrolling moves the list's bounds and not the
		// coordinates of its items.
		if (frame.top < shown.top || frame.bottom > shown.bottom)
			fList->ScrollTo(BPoint(0, frame.top - 20));
		fHost->Unlock();
		ASSERT_TRUE(vn_test::WaitForIdle());
		// The height is taken from the row's own frame, so the click follows the row wherever it
		// was scrolled to.
		ASSERT_TRUE(
		    vn_test::Click(fHost, "InstallListView", BPoint(200, frame.top + 8), 1, 0, buttons));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
};

TEST_F(InstallEditorsTest, ChoosingCommitsWhenTheSelectionMovesOn)
{
	MetaListItem* exists = Attribute(0, "destination_exists");
	ClickRow(exists);
	LibMenuField* menu = fList->MenuEditor();
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(fList->EditedRow(), exists);
	EXPECT_TRUE(exists->BeingEdited());
	EXPECT_EQ(Entries(menu), (std::vector<std::string> { "Prompt", "Replace", "Rename" }));
	EXPECT_EQ(menu->Frame().left, MetaListItem::kValueLeft);
	EXPECT_STREQ(menu->Text(), "Prompt");

	// The choice marks the project changed at once ...
	ASSERT_TRUE(vn_test::ChooseInMenuField(fHost, "current_view", { "Replace" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The first notice comes from the choice alone; the row still holds its old value.
	EXPECT_EQ(fHost->Count(InstallInstallationPane::kAttributeChanged), 1);
	EXPECT_STREQ(exists->Value(), "Prompt");
	// ... and goes into the row when another row is selected.
	ClickRow(Attribute(0, "deinstallable"));
	EXPECT_STREQ(exists->Value(), "Replace");
	EXPECT_FALSE(exists->BeingEdited());
	// The second notice comes from the commit. The editor for "deinstallable" that opened at the
	// same time adds none.
	EXPECT_EQ(fHost->Count(InstallInstallationPane::kAttributeChanged), 2);
	ASSERT_NE(fList->MenuEditor(), nullptr);
	EXPECT_EQ(Entries(fList->MenuEditor()), (std::vector<std::string> { "True", "False" }));

	// Selecting the file row closes the editor without a change.
	ClickRow(fList->FileItemAt(0));
	EXPECT_EQ(fList->MenuEditor(), nullptr);
	// "deinstallable" was opened but not changed, so closing its editor leaves the count at 2.
	EXPECT_EQ(fHost->Count(InstallInstallationPane::kAttributeChanged), 2);
	EXPECT_EQ(vn_test::FindView(fHost, "current_view"), nullptr);
}

TEST_F(InstallEditorsTest, DestinationMenusOfferTheirEntriesInOrder)
{
	fHost->Lock();
	// Without custom folders the menus hold just their fixed entries, which keeps the counts below
	// exact.
	fList->Folders().Clear();
	fHost->Unlock();
	ClickRow(Attribute(0, "link"));
	std::vector<std::string> link = Entries(fList->MenuEditor());
	ClickRow(Attribute(0, "destination"));
	std::vector<std::string> destination = Entries(fList->MenuEditor());
	ASSERT_GE(link.size(), 4u);
	// Only "link" can be "None"; from "User Selected" on, both menus begin alike.
	EXPECT_EQ(std::vector<std::string>(link.begin(), link.begin() + 4),
	    (std::vector<std::string> { "None", "User Selected", "-", "Desktop" }));
	EXPECT_EQ(std::vector<std::string>(destination.begin(), destination.begin() + 3),
	    (std::vector<std::string> { "User Selected", "-", "Desktop" }));
	// 36 standard folders and their two separators, no "BeOS" ones.
	EXPECT_EQ(destination.size(), 2u + 36u + 2u);

	fHost->Lock();
	CustomFolder mine("Mine");
	mine.ParentFolder(B_USER_DIRECTORY);
	mine.SubFolder("mine");
	// The folder is added and the BeOS folders are switched on while the editor for "destination"
	// is open, so its menu has to be refilled in place.
	fList->Folders().Add(mine);
	fList->SetShowBeOSFolders(true);
	destination = Entries(fList->MenuEditor());
	fHost->Unlock();
	EXPECT_EQ(std::vector<std::string>(destination.begin(), destination.begin() + 5),
	    (std::vector<std::string> { "User Selected", "-", "Mine", "-", "Desktop" }));
	// "User Selected", "Mine" and a separator after each make 4. The 15 BeOS folders raise 36 to
	// 51, and four groups need three separators: 58 in all.
	EXPECT_EQ(destination.size(), 4u + 51u + 3u);
}

TEST_F(InstallEditorsTest, ValueTheMenuDoesNotOfferIsKept)
{
	MetaListItem* destination = Attribute(0, "destination");
	// Set directly on the row, as the menu lists no BeOS folders at this point.
	destination->SetValue("BeOS Fonts");
	ClickRow(destination);
	ASSERT_NE(fList->MenuEditor(), nullptr);
	EXPECT_STREQ(fList->MenuEditor()->Text(), "BeOS Fonts");
	// Leaving it, toggling the system folders and writing keep it.
	ClickRow(Attribute(0, "link"));
	EXPECT_STREQ(destination->Value(), "BeOS Fonts");
	ClickRow(destination);
	fHost->Lock();
	// Switching on makes the value a regular entry, and switching off takes that entry away again.
	// The text must survive both.
	fList->SetShowBeOSFolders(true);
	EXPECT_STREQ(fList->MenuEditor()->Text(), "BeOS Fonts");
	fList->SetShowBeOSFolders(false);
	BMessage instructions, folders;
	fList->Write(instructions, folders);
	fHost->Unlock();
	BMessage entry, meta;
	// The attributes lie two levels deep: an "install_file" message for a file, with its values in
	// "install_meta".
	instructions.FindMessage("install_file", 0, &entry);
	entry.FindMessage("install_meta", &meta);
	EXPECT_STREQ(meta.GetString("destination", ""), "BeOS Fonts");
	// Opening, leaving, toggling and writing are not edits, so the project must not be marked as
	// changed.
	EXPECT_EQ(fHost->Count(InstallInstallationPane::kAttributeChanged), 0);

	// Choosing another entry changes it.
	ASSERT_TRUE(vn_test::ChooseInMenuField(fHost, "current_view", { "Common Bin" }));
	ClickRow(Attribute(0, "link"));
	EXPECT_STREQ(destination->Value(), "Common Bin");
}

TEST_F(InstallEditorsTest, WritingTakesTheOpenEditorsValue)
{
	MetaListItem* destination = Attribute(0, "destination");
	ClickRow(destination);
	ASSERT_TRUE(vn_test::ChooseInMenuField(fHost, "current_view", { "User Settings" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	fHost->Lock();
	BMessage instructions, folders;
	// The selection has not moved, so the row has not been given the choice by a commit. Write()
	// has to fetch it from the open menu.
	fList->Write(instructions, folders);
	fHost->Unlock();
	BMessage entry, meta;
	instructions.FindMessage("install_file", 0, &entry);
	entry.FindMessage("install_meta", &meta);
	EXPECT_STREQ(meta.GetString("destination", ""), "User Settings");
	// The editor stays open over its row.
	EXPECT_EQ(fList->EditedRow(), destination);
}

TEST_F(InstallEditorsTest, EditorOfARemovedRowIsDropped)
{
	MetaListItem* exists = Attribute(1, "link_exists");
	ClickRow(exists);
	// Leaves a choice pending in the editor, so the removal meets an editor with an uncommitted
	// value.
	ASSERT_TRUE(vn_test::ChooseInMenuField(fHost, "current_view", { "Rename" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	vn_test::AnswerNextAlert(1);
	fHost->Lock();
	// RemoveFile() takes an index into the full list, which counts collapsed rows too, unlike the
	// IndexOf() used for clicking. The index of an attribute row removes the file it belongs to.
	ASSERT_TRUE(fList->RemoveFile(fList->FullListIndexOf(exists)));
	// Checked under the same lock, so the editor must be gone when RemoveFile() returns and not
	// only after some later message.
	EXPECT_EQ(fList->MenuEditor(), nullptr);
	EXPECT_EQ(fList->EditedRow(), nullptr);
	EXPECT_EQ(fList->CountFileItems(), 1);
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fHost->Count(InstallListView::kFileRemoved), 1);
	EXPECT_EQ(vn_test::Alerts().back().text,
	    "Are you certain you wish to remove '" + VarnookTest::TestDir()
	        + "/e/program' from the installation?");

	// Reading a project while an editor is open closes it too.
	ClickRow(Attribute(0, "deinstallable"));
	ASSERT_NE(fList->MenuEditor(), nullptr);
	BMessage empty;
	fHost->Lock();
	// An empty message is a project without files, so the remaining file goes as well.
	fList->Read(empty);
	EXPECT_EQ(fList->MenuEditor(), nullptr);
	EXPECT_EQ(fList->CountFileItems(), 0);
	fHost->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
}

TEST_F(InstallEditorsTest, FreeTextIsEditedInAFloatingWindow)
{
	MetaListItem* reason = Attribute(1, "auto_launch_reason");
	reason->SetValue("old");
	ClickRow(reason);
	// This attribute opens a window of its own instead of a menu inside the list.
	MetaTextWindow* window = fList->TextEditor();
	ASSERT_NE(window, nullptr);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(window->Title(), "Auto Launch Rational");
	EXPECT_STREQ(window->Text(), "old");
	EXPECT_EQ(window->Bounds().Width(), 400);

	// Moves the caret behind "old", so that the typed text is appended. The last character is two
	// bytes in UTF-8 and checks that typing is not limited to ASCII.
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_END, 0, "text_view"));
	ASSERT_TRUE(vn_test::TypeText(window, " and new \xc3\xa9", "text_view"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Typing tells the project window at once.
	EXPECT_GE(fHost->Count(InstallInstallationPane::kAttributeChanged), 1);
	Screenshot(window, "install-text-editor");

	ClickRow(Attribute(1, "auto_launch"));
	EXPECT_STREQ(reason->Value(), "old and new \xc3\xa9");
	// The list lets go of the editor at once, while the window closes in its own time; hence the
	// wait below.
	EXPECT_EQ(fList->TextEditor(), nullptr);
	ASSERT_TRUE(
	    vn_test::WaitUntil([] { return vn_test::FindWindow("Auto Launch Rational") == nullptr; }));
}

TEST_F(InstallEditorsTest, ContextMenuRemovesTheWholeFile)
{
	// Both answers are set up before the click, as the menu and then the alert appear in the
	// course of it.
	vn_test::AnswerNextPopUp({ "Remove" });
	vn_test::AnswerNextAlert(1);
	ClickRow(Attribute(0, "link"), B_SECONDARY_MOUSE_BUTTON);
	ASSERT_TRUE(vn_test::WaitForIdle());
	fHost->Lock();
	ASSERT_EQ(fList->CountFileItems(), 1);
	// The click was on an attribute of the text file, so the program is what remains, now as file
	// 0.
	EXPECT_EQ(fList->FileItemAt(0)->Type(), FileListItem::kApplication);
	fHost->Unlock();
	EXPECT_EQ(fHost->Count(InstallListView::kFileRemoved), 1);

	// A cancelled menu changes nothing.
	vn_test::AnswerNextPopUp({});
	ClickRow(fList->FileItemAt(0), B_SECONDARY_MOUSE_BUTTON);
	fHost->Lock();
	EXPECT_EQ(fList->CountFileItems(), 1);
	fHost->Unlock();
}

TEST_F(InstallEditorsTest, ClosingTheWindowClosesAnOpenEditor)
{
	ClickRow(Attribute(1, "auto_launch_reason"));
	ASSERT_NE(fList->TextEditor(), nullptr);
	ASSERT_TRUE(vn_test::WaitForIdle());
	fHost->Lock();
	// Quit() deletes the host and the list inside it, so from here on windows are only looked up
	// by title.
	fHost->Quit();
	ASSERT_TRUE(
	    vn_test::WaitUntil([] { return vn_test::FindWindow("Auto Launch Rational") == nullptr; }));
	EXPECT_EQ(vn_test::FindWindow("Host"), nullptr);
}

TEST_F(InstallEditorsTest, MenuEditorLiesOverItsRowsValue)
{
	// The rows of dark (text) pixels between x0 and x1 in a row of the list,
	// counted from the row's top.
	auto textLines = [this](BRect row, float x0, float x1) {
		std::vector<int> lines;
		fHost->Lock();
		// Pixels are read in the host window's coordinates, while the row is given in the list's,
		// so the corner is converted by way of the screen.
		BPoint origin = fHost->ConvertFromScreen(fList->ConvertToScreen(row.LeftTop()));
		fHost->Unlock();
		for (int y = 0; y <= int(row.Height()); y++) {
			for (float x = x0; x <= x1; x++) {
				// Starts as white, so a pixel that is not filled in counts as background.
				uint8 r = 255, g = 255, b = 255;
				vn_test::GetPixel(fHost, BPoint(origin.x + x - row.left, origin.y + y), &r, &g, &b);
				// The sum runs up to 765. A dark grey of 80 in each channel gives 240 and counts
				// as text; a middle grey of 128 gives 384 and does not.
				if (r + g + b < 250) {
					lines.push_back(y);
					// One dark pixel is enough, so each line is listed once and in ascending
					// order: front() and back() are the top and bottom of the text.
					break;
				}
			}
		}
		return lines;
	};
	MetaListItem* exists = Attribute(0, "destination_exists");
	// This row holds the same value but stays uncovered, so it shows how the list itself draws
	// that text.
	MetaListItem* other = Attribute(0, "link_exists");
	ASSERT_STREQ(exists->Value(), other->Value());
	fHost->Lock();
	BRect otherRow = fList->ItemFrame(fList->IndexOf(other));
	fHost->Unlock();
	float x0 = MetaListItem::kValueLeft + 1, x1 = MetaListItem::kValueLeft + 60;
	// Measured before any editor opens, to serve as the reference for the menu.
	std::vector<int> drawn = textLines(otherRow, x0, x1);
	ASSERT_FALSE(drawn.empty());
	// The row's text stays inside the row.
	EXPECT_GT(drawn.front(), 0);
	EXPECT_LT(drawn.back(), int(otherRow.Height()));

	ClickRow(exists);
	LibMenuField* menu = fList->MenuEditor();
	ASSERT_NE(menu, nullptr);
	ASSERT_TRUE(vn_test::WaitForIdle());
	fHost->Lock();
	BRect row = fList->ItemFrame(fList->IndexOf(exists));
	BRect frame = menu->Frame();
	fHost->Unlock();
	// Exactly over the row's value ...
	EXPECT_EQ(frame.top, row.top);
	EXPECT_EQ(frame.bottom, row.bottom);
	EXPECT_EQ(frame.left, MetaListItem::kValueLeft);
	// ... with its choice where the row drew it (inside the menu's border).
	std::vector<int> shown = textLines(row, x0 + 3, x1);
	std::vector<int> inside;
	for (int y : shown) {
		if (y > 2 && y < int(row.Height()) - 2)
			inside.push_back(y);
	}
	ASSERT_FALSE(inside.empty());
	// One pixel of difference is allowed at the top and at the bottom; more would make the text
	// jump visibly when the editor opens.
	EXPECT_NEAR(inside.front(), drawn.front(), 1);
	EXPECT_NEAR(inside.back(), drawn.back(), 1);
	Screenshot(fHost, "install-menu-editor");
}
