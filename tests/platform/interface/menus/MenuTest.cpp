/*
 * Drives menu bars, pop-up menus and menu fields with simulated clicks, drags, keys and shortcuts,
 * and checks what opens, what is highlighted and which messages reach the window.
 * MakeDocumentWindow() builds the menu bar that many of the tests share, while PopUpWindow and
 * CallbackWindow let one window block in a pop-up as another acts. Input is followed by a wait for
 * idle, because menus open and messages arrive through the windows' loops. The counts of recorded
 * messages add up within a test, so later checks depend on the earlier steps. Several tests also
 * save screenshots, and some compare the drawn pixels.
 */
#include "MenuFixture.h"

#include <Button.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <TextControl.h>
#include <TextView.h>

namespace {

// Each code tells which item was chosen. The items of "Recent" share kRecent and the units share
// kUnit, so these are told apart by fields of the message.
const uint32 kSave = 'SAVE';
const uint32 kSaveAs = 'SAVA';
const uint32 kClose = 'CLSD';
const uint32 kCopy = 'COPY';
const uint32 kRecent = 'RCNT';
const uint32 kUnit = 'UNIT';

/// A document window: File (Save, Save As…, Recent ▸, separator, Close) and
/// Edit (Copy), as a program builds them.
struct DocumentWindow {
	// Plain pointers for the tests. Once everything is attached, the window owns the bar, the bar
	// its menus and the menus their items, so the struct deletes nothing.
	RecordingWindow* window;
	BMenuBar* bar;
	BMenu* file;
	BMenu* edit;
	BMenuItem* save;
	BMenuItem* close;
};

// The window is returned unshown, so a test can change items or add views before ShowAndWait().
// The File menu's indexes are 0 Save, 1 Save As…, 2 Recent, 3 the separator and 4 Close.
DocumentWindow
MakeDocumentWindow(const char* title = "Document")
{
	DocumentWindow d;
	d.window = new RecordingWindow(BRect(100, 100, 459, 299), title);
	d.bar = new BMenuBar(BRect(0, 0, 359, 18), "MainMenuBar");
	d.file = new BMenu("File");
	// Save and Save As… share the letter 'S' and differ only in the Shift key.
	d.save = new BMenuItem("Save", new BMessage(kSave), 'S');
	d.file->AddItem(d.save);
	d.file->AddItem(new BMenuItem("Save As…", new BMessage(kSaveAs), 'S', B_SHIFT_KEY));
	BMenu* recent = new BMenu("Recent");
	recent->AddItem(new BMenuItem("a.txt", new BMessage(kRecent)));
	recent->AddItem(new BMenuItem("b.txt", new BMessage(kRecent)));
	d.file->AddItem(recent);
	d.file->AddSeparatorItem();
	d.close = new BMenuItem("Close", new BMessage(kClose), 'W');
	d.file->AddItem(d.close);
	d.bar->AddItem(d.file);
	d.edit = new BMenu("Edit");
	d.edit->AddItem(new BMenuItem("Copy", new BMessage(kCopy), 'C'));
	d.bar->AddItem(d.edit);
	d.window->AddChild(d.bar);
	return d;
}

/// A window whose handler opens a pop-up synchronously on 'POPU' and records the result.
class PopUpWindow : public RecordingWindow {
public:
	PopUpWindow(BRect frame, const char* title) :
	    RecordingWindow(frame, title)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Not passed on, so 'POPU' does not appear among the recorded messages.
		if (message->what == 'POPU') {
			// The menu lives on the stack, which works because the synchronous Go() returns after
			// it has closed.
			BPopUpMenu menu("menu", false, false);
			menu.AddItem(new BMenuItem("Open Parent Folder", new BMessage('OPPF')));
			menu.AddItem(new BMenuItem("Remove", new BMessage('REMV')));
			// Last chance to act before Go() blocks this handler; the tests use it to queue
			// messages for this window and another one.
			if (beforeGo)
				beforeGo();
			// Returns the chosen item, or null when the menu was cancelled. The second argument
			// says whether the item's message is sent as well.
			BMenuItem* item = menu.Go(BPoint(300, 300), deliver);
			// The label is copied into a string here, since the items are destroyed with the menu
			// at the end of this block.
			chosen.push_back(item != nullptr ? item->Label() : "(none)");
			return;
		}
		RecordingWindow::MessageReceived(message);
	}
	// Passed to Go(); when false, the choice is just returned and no message is sent.
	bool deliver = false;
	std::function<void()> beforeGo;
	std::vector<std::string> chosen;
};

/// A window that runs a callback for 'CALL' (to act while another window is blocked).
class CallbackWindow : public RecordingWindow {
public:
	CallbackWindow(BRect frame, const char* title) :
	    RecordingWindow(frame, title)
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Without a callback, 'CALL' is recorded like other messages.
		if (message->what == 'CALL' && callback) {
			callback();
			return;
		}
		RecordingWindow::MessageReceived(message);
	}
	std::function<void()> callback;
};

} // namespace

TEST_F(PlatformMenuTest, ShortcutsInvokeEnabledItemsOnly)
{
	DocumentWindow d = MakeDocumentWindow();
	ShowAndWait(d.window);
	// Adding the bar was enough to make it the one that handles the window's shortcuts.
	EXPECT_EQ(d.window->KeyMenuBar(), d.bar);

	// The lower-case letter matches the item's 'S'. With Shift held, the press must reach Save As…
	// and leave Save at one message.
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 's'));
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 's', B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 'c'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kSave), 1);
	EXPECT_EQ(d.window->Count(kSaveAs), 1);
	EXPECT_EQ(d.window->Count(kCopy), 1);
	const BMessage* save = d.window->Last(kSave);
	ASSERT_NE(save, nullptr);
	// The sent message also carries the item's position in its menu, and Save comes first in File.
	EXPECT_EQ(save->GetInt32("index", -1), 0);

	// A disabled item, or an item of a disabled menu, does nothing; the key
	// does not fall through to the window's own Ctrl+W either.
	d.save->SetEnabled(false);
	d.close->SetEnabled(false);
	d.edit->SetEnabled(false);
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 's'));
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 'w'));
	// Copy itself was left enabled; its menu is what stops the shortcut.
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 'c'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kSave), 1);
	EXPECT_EQ(d.window->Count(kClose), 0);
	EXPECT_EQ(d.window->Count(kCopy), 1);
	// Close is disabled, and the window must not be asked to quit in its place.
	EXPECT_EQ(d.window->quitAsked, 0);
	EXPECT_FALSE(d.save->IsEnabled());
	// An item of a disabled menu reports itself as disabled too.
	EXPECT_FALSE(d.edit->ItemAt(0)->IsEnabled());
}

TEST_F(PlatformMenuTest, ChoosesItemsByLabelPath)
{
	DocumentWindow d = MakeDocumentWindow();
	ShowAndWait(d.window);

	struct Case {
		std::vector<std::string> path;
		bool chosen;
		uint32 what;
	};
	// A path must end at an item that can be invoked. "Recent" ends at a submenu, and "Copy" has
	// no submenu in which "Deeper" could be found.
	const Case cases[] = {
		{ { "File", "Save As…" }, true, kSaveAs },
		{ { "File", "Recent", "b.txt" }, true, kRecent },
		{ { "File", "Recent" }, false, 0 },
		{ { "File", "Missing" }, false, 0 },
		{ { "Nothing" }, false, 0 },
		{ { "Edit", "Copy", "Deeper" }, false, 0 },
	};
	for (const Case& c : cases) {
		// Comparing the total shows that a choice delivers exactly one message and a failed one
		// delivers none.
		size_t before = d.window->received.size();
		EXPECT_EQ(vn_test::ChooseMenuItem(d.window, c.path), c.chosen) << c.path.back();
		ASSERT_TRUE(vn_test::WaitForIdle());
		if (c.chosen) {
			ASSERT_EQ(d.window->received.size(), before + 1) << c.path.back();
			EXPECT_EQ(d.window->received.back().what, c.what);
		} else {
			EXPECT_EQ(d.window->received.size(), before) << c.path.back();
		}
	}
	const BMessage* recent = d.window->Last(kRecent);
	ASSERT_NE(recent, nullptr);
	// The index counts within "Recent", where b.txt is second, and not within File.
	EXPECT_EQ(recent->GetInt32("index", -1), 1);
	EXPECT_GE(d.window->menusBeginning, 2);
	// Each opening that was announced to the window must also have been ended, including for the
	// paths that failed.
	EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);

	// Disabled: reported, not invoked.
	d.save->SetEnabled(false);
	EXPECT_FALSE(vn_test::ChooseMenuItem(d.window, { "File", "Save" }));
	d.file->SetEnabled(false);
	// Save As… is enabled, but the disabled File menu above it blocks the path.
	EXPECT_FALSE(vn_test::ChooseMenuItem(d.window, { "File", "Save As…" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kSave), 0);
	// The one message is from the first case of the table.
	EXPECT_EQ(d.window->Count(kSaveAs), 1);
}

TEST_F(PlatformMenuTest, ClickingTheBarOpensTheMenuAndClickingAnItemChoosesIt)
{
	DocumentWindow d = MakeDocumentWindow();
	ShowAndWait(d.window);

	// The frame is in the bar's coordinates, which is what a click on the "MainMenuBar" view
	// expects.
	BRect fileTitle = d.bar->ItemAt(0)->Frame();
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	// An open menu is shown in a window of its own, separate from the document window.
	BWindow* menuWindow = d.file->Window();
	ASSERT_NE(menuWindow, nullptr);
	EXPECT_NE(menuWindow, d.window);
	EXPECT_EQ(d.window->menusBeginning, 1);
	// The menu opens under its title.
	BRect titleOnScreen = d.bar->ConvertToScreen(fileTitle);
	EXPECT_EQ(menuWindow->Frame().left, titleOnScreen.left);
	// Rectangles include their bottom edge, so the first row below the title is bottom + 1.
	EXPECT_EQ(menuWindow->Frame().top, titleOnScreen.bottom + 1);
	Shot(menuWindow, "menu-file-open");

	// Hovering "Recent" opens its submenu; clicking an item there chooses it.
	BMenu* recent = d.file->SubmenuAt(2);
	// Inside its window the menu is found as a view by its name, "File". Moving the mouse is
	// enough; no click is made on "Recent".
	ASSERT_TRUE(vn_test::MouseMove(
	    menuWindow, "File", d.file->ItemAt(2)->Frame().LeftTop() + BPoint(10, 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(recent->vn_IsOpen());
	BWindow* subWindow = recent->Window();
	ASSERT_TRUE(
	    vn_test::Click(subWindow, "Recent", recent->ItemAt(0)->Frame().LeftTop() + BPoint(10, 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kRecent), 1);
	// Choosing in the submenu closes the whole chain, and the window is told once that the menus
	// ended.
	EXPECT_FALSE(d.file->vn_IsOpen());
	EXPECT_FALSE(recent->vn_IsOpen());
	EXPECT_EQ(d.window->menusEnded, 1);

	// A click on a disabled item leaves the menu open; Escape closes it.
	d.save->SetEnabled(false);
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	// Asked for again after the reopening instead of reusing the pointer from the first one.
	menuWindow = d.file->Window();
	ASSERT_TRUE(vn_test::Click(menuWindow, "File", d.save->Frame().LeftTop() + BPoint(10, 4)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kSave), 0);
	EXPECT_TRUE(d.file->vn_IsOpen());
	ASSERT_TRUE(vn_test::TypeKey(menuWindow, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(d.file->vn_IsOpen());

	// Moving to the other title switches menus; a click in the window
	// outside the menus closes them.
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	ASSERT_TRUE(vn_test::MouseMove(
	    d.window, "MainMenuBar", d.bar->ItemAt(1)->Frame().LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(d.file->vn_IsOpen());
	EXPECT_TRUE(d.edit->vn_IsOpen());
	// A null view name means the point is in window coordinates; it lies well below the bar.
	ASSERT_TRUE(vn_test::Click(d.window, nullptr, BPoint(200, 150)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(d.edit->vn_IsOpen());
	EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);

	// Press on the title, drag into the menu, release over an item.
	ASSERT_TRUE(vn_test::MouseDown(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	// The drag below takes both of its points in the bar's coordinates, so the item's position
	// goes through the screen. It is worked out now because the conversion needs the menu to be
	// open.
	BPoint saveAs = d.bar->ConvertFromScreen(
	    d.file->ConvertToScreen(d.file->ItemAt(1)->Frame().LeftTop() + BPoint(10, 4)));
	ASSERT_TRUE(vn_test::MouseUp(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// (A click leaves the menu open; the drag below presses again, which closes
	// and reopens it, moves with the button held and releases over the item.)
	vn_test::MouseDown(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_FALSE(d.file->vn_IsOpen());
	ASSERT_TRUE(vn_test::MouseUp(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::Drag(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5), saveAs));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The drag alone sent this message; the presses and releases on the title before it chose
	// nothing.
	EXPECT_EQ(d.window->Count(kSaveAs), 1);
	EXPECT_FALSE(d.file->vn_IsOpen());

	// Keyboard: Down, Down, Enter chooses the second enabled item.
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	menuWindow = d.file->Window();
	ASSERT_NE(menuWindow, nullptr);
	// Save was disabled above. It must be enabled again for the first Down to land on it and the
	// second on Save As….
	d.save->SetEnabled(true);
	ASSERT_TRUE(vn_test::TypeKey(menuWindow, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(menuWindow, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(menuWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// One from the drag and one from the keyboard.
	EXPECT_EQ(d.window->Count(kSaveAs), 2);
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());
}

TEST_F(PlatformMenuTest, ItemsAndRadioMode)
{
	BMenu menu("Format");
	menu.SetRadioMode(true);
	BMenuItem* text = new BMenuItem("Text", new BMessage('TEXT'));
	BMenuItem* html = new BMenuItem("HTML", new BMessage('HTML'));
	menu.AddItem(text);
	// Inserted at index 0, so the order becomes HTML, Text, separator, More.
	menu.AddItem(html, 0);
	menu.AddSeparatorItem();
	BMenu* more = new BMenu("More");
	BMenuItem* rtf = new BMenuItem("RTF", new BMessage('RTF '));
	more->AddItem(rtf);
	menu.AddItem(more);

	EXPECT_EQ(menu.CountItems(), 4);
	EXPECT_EQ(menu.IndexOf(text), 1);
	EXPECT_EQ(menu.IndexOf(more), 3);
	EXPECT_EQ(menu.ItemAt(0), html);
	EXPECT_EQ(menu.ItemAt(9), nullptr);
	// The search also goes into submenus: "RTF" is an item of "More".
	EXPECT_EQ(menu.FindItem("RTF"), rtf);
	EXPECT_EQ(menu.FindItem('TEXT'), text);
	EXPECT_EQ(menu.FindItem('NONE'), nullptr);
	EXPECT_EQ(rtf->Menu(), more);
	EXPECT_EQ(more->Supermenu(), &menu);
	// Adding a submenu creates an item for it in the parent menu, here at index 3.
	EXPECT_EQ(more->Superitem(), menu.ItemAt(3));
	EXPECT_NE(dynamic_cast<BSeparatorItem*>(menu.ItemAt(2)), nullptr);
	EXPECT_EQ(menu.FindMarked(), nullptr);

	// In radio mode the later mark wins, so marking HTML takes the mark away from Text.
	text->SetMarked(true);
	html->SetMarked(true);
	EXPECT_FALSE(text->IsMarked());
	EXPECT_EQ(menu.FindMarked(), html);
	EXPECT_EQ(menu.FindMarkedIndex(), 0);
	// Outside radio mode marks are independent.
	menu.SetRadioMode(false);
	text->SetMarked(true);
	EXPECT_TRUE(html->IsMarked());

	// A removed item belongs to the caller, who deletes it. Removing it a second time finds
	// nothing and returns false.
	EXPECT_TRUE(menu.RemoveItem(text));
	EXPECT_EQ(text->Menu(), nullptr);
	EXPECT_EQ(menu.CountItems(), 3);
	EXPECT_FALSE(menu.RemoveItem(text));
	delete text;
	// The cast selects the overload that takes an index; a plain 0 could also mean a null pointer.
	BMenuItem* taken = menu.RemoveItem(int32(0));
	EXPECT_EQ(taken, html);
	delete taken;
	EXPECT_EQ(menu.RemoveItem(int32(7)), nullptr);
	EXPECT_TRUE(menu.RemoveItem(more));
	EXPECT_EQ(more->Superitem(), nullptr);
	// Also deletes the RTF item, which still belongs to this menu. The separator is then the one
	// item left.
	delete more;
	EXPECT_EQ(menu.CountItems(), 1);

	BMenuItem shortcut("Quit", nullptr, 'Q', B_SHIFT_KEY);
	uint32 modifiers = 0;
	EXPECT_EQ(shortcut.Shortcut(&modifiers), 'Q');
	// The command key is added to a shortcut's modifiers without being asked for.
	EXPECT_EQ(modifiers, uint32(B_SHIFT_KEY | B_COMMAND_KEY));
}

TEST_F(PlatformMenuTest, MenuFieldShowsAndSendsTheChosenItem)
{
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 399, 199), "Field");
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	BPopUpMenu* menu = new BPopUpMenu("");
	const char* units[] = { "Bytes", "KB", "MB", "GB" };
	for (const char* unit : units) {
		// The messages share one code and carry the unit's name, so the receiver can tell the
		// choices apart.
		BMessage* message = new BMessage(kUnit);
		message->AddString("unit", unit);
		menu->AddItem(new BMenuItem(unit, message));
	}
	// Marked before the field exists, so the field must pick up "KB" as its first label.
	menu->ItemAt(1)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(10, 10, 209, 34), "size", "Size:", menu);
	panel->AddChild(field);
	ShowAndWait(window);

	EXPECT_STREQ(field->MenuItem()->Label(), "KB");
	EXPECT_EQ(field->Menu(), menu);
	EXPECT_GT(field->Divider(), field->StringWidth("Size:"));

	ASSERT_TRUE(vn_test::ChooseInMenuField(window, "size", { "MB" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(field->MenuItem()->Label(), "MB");
	EXPECT_TRUE(menu->ItemAt(2)->IsMarked());
	EXPECT_FALSE(menu->ItemAt(1)->IsMarked());
	const BMessage* sent = window->Last(kUnit);
	ASSERT_NE(sent, nullptr);
	EXPECT_STREQ(sent->GetString("unit", ""), "MB");
	// Besides its own "unit" string the message gets the item's index, 2 for "MB".
	EXPECT_EQ(sent->GetInt32("index", -1), 2);

	// A click opens the menu under the field; choosing there works alike.
	BPoint onBar = field->MenuBar()->Frame().LeftTop() + BPoint(20, 5);
	ASSERT_TRUE(vn_test::Click(window, "size", onBar));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(menu->vn_IsOpen());
	Shot(window, "menu-field-open-owner");
	Shot(menu->Window(), "menu-field-open");
	ASSERT_TRUE(vn_test::ChooseInOpenMenu({ "GB" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(menu->vn_IsOpen());
	EXPECT_STREQ(field->MenuItem()->Label(), "GB");
	// One message for "MB" and one for "GB".
	EXPECT_EQ(window->Count(kUnit), 2);

	// Disabled: no menu, no choice. Marking in code sends nothing.
	field->SetEnabled(false);
	EXPECT_FALSE(vn_test::ChooseInMenuField(window, "size", { "Bytes" }));
	ASSERT_TRUE(vn_test::Click(window, "size", onBar));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(menu->vn_IsOpen());
	field->SetEnabled(true);
	menu->ItemAt(0)->SetMarked(true);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(field->MenuItem()->Label(), "Bytes");
	// Marking changed the label to "Bytes" but left the count at two.
	EXPECT_EQ(window->Count(kUnit), 2);

	field->SetDivider(80);
	EXPECT_EQ(field->Divider(), 80);
	// The divider is the x position, within the field, at which the part with the choice begins.
	EXPECT_EQ(field->MenuBar()->Frame().left, 80);
}

TEST_F(PlatformMenuTest, SynchronousPopUpBlocksOnlyItsCaller)
{
	PopUpWindow* caller = new PopUpWindow(BRect(50, 50, 249, 149), "Caller");
	CallbackWindow* other = new CallbackWindow(BRect(300, 50, 499, 149), "Other");
	ShowAndWait(caller);
	ShowAndWait(other);

	// While Go() waits, the caller's own messages wait in its queue and the
	// other window keeps working: it picks the item as the user would.
	int callerPingsSeenByOther = -1;
	bool menuWasOpen = false;
	// Runs inside the caller's handler. 'PING' has to wait behind the running 'POPU', while 'CALL'
	// goes to a window that is free to handle it.
	caller->beforeGo = [&] {
		caller->PostMessage('PING');
		other->PostMessage('CALL');
	};
	// Runs in the other window while the caller is blocked in Go(). Choosing the item here is what
	// lets Go() return.
	other->callback = [&] {
		callerPingsSeenByOther = caller->Count('PING');
		menuWasOpen = !BMenu::vn_OpenMenus().empty();
		EXPECT_TRUE(vn_test::ChooseInOpenMenu({ "Remove" }));
	};
	caller->deliver = false;
	caller->PostMessage('POPU');
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(caller->chosen.size(), 1u);
	EXPECT_EQ(caller->chosen[0], "Remove");
	EXPECT_TRUE(menuWasOpen);
	EXPECT_EQ(callerPingsSeenByOther, 0);
	EXPECT_EQ(caller->Count('PING'), 1);
	// Without deliversMessage the item's message is not sent.
	EXPECT_EQ(caller->Count('REMV'), 0);

	// Answers given beforehand: an item (delivered to the caller's window),
	// and a cancel.
	caller->beforeGo = nullptr;
	caller->deliver = true;
	// The answers are used in order. The empty path cancels, so the second Go() returns null and
	// is recorded as "(none)".
	vn_test::AnswerNextPopUp({ "Open Parent Folder" });
	vn_test::AnswerNextPopUp({});
	caller->PostMessage('POPU');
	caller->PostMessage('POPU');
	ASSERT_TRUE(vn_test::WaitForIdle());
	// One choice from the first part and two from here.
	ASSERT_EQ(caller->chosen.size(), 3u);
	EXPECT_EQ(caller->chosen[1], "Open Parent Folder");
	EXPECT_EQ(caller->chosen[2], "(none)");
	// Just the accepted choice was delivered; the cancelled pop-up sent nothing.
	EXPECT_EQ(caller->Count('OPPF'), 1);
}

TEST_F(PlatformMenuTest, AsynchronousPopUpInvokesTheChoiceAndDeletesItself)
{
	RecordingWindow* window = new RecordingWindow(BRect(50, 50, 249, 149), "Async");
	ShowAndWait(window);
	// On the heap, because an asynchronous pop-up outlives the call to Go() and this one deletes
	// itself after closing.
	BPopUpMenu* menu = new BPopUpMenu("units", true, true);
	menu->AddItem(new BMenuItem("KB", new BMessage('KB  ')));
	menu->AddItem(new BMenuItem("MB", new BMessage('MB  ')));
	// The menu belongs to no window, so the items need an explicit target.
	menu->SetTargetForItems(window);
	menu->SetAsyncAutoDestruct(true);
	// Returns null at once, since nothing has been chosen yet; the choice comes later as a
	// message.
	EXPECT_EQ(menu->Go(BPoint(60, 60), true, false, true), nullptr);
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(menu->vn_IsOpen());
	// There is no "GB" item. The failed choice must leave the menu open, so that the next line can
	// still choose "MB".
	EXPECT_FALSE(vn_test::ChooseInOpenMenu({ "GB" }));
	ASSERT_TRUE(vn_test::ChooseInOpenMenu({ "MB" }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->Count('MB  '), 1);
	// The menu has deleted itself by now, so the list of open menus is asked and not the pointer.
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());

	// An empty menu does not open unless asked to.
	BPopUpMenu empty("empty");
	// The third argument, openAnyway, is false. Nothing opens, so the menu can stay on the stack
	// even though the call is asynchronous.
	EXPECT_EQ(empty.Go(BPoint(10, 10), false, false, true), nullptr);
	EXPECT_FALSE(empty.vn_IsOpen());
}

TEST_F(PlatformMenuTest, MenuHeightFollowsTheMenuFontSize)
{
	// The menu settings apply to the whole program and are put back at the end for the tests that
	// follow.
	menu_info saved;
	ASSERT_EQ(get_menu_info(&saved), B_OK);
	EXPECT_EQ(saved.font_size, 12);
	struct Case {
		float size;
		float height;
	};
	// The height does not grow evenly with the font: sizes 11 and 12 both give 18, while 10 gives
	// 15.
	const Case cases[] = { { 10, 15 }, { 11, 18 }, { 12, 18 }, { 14, 20 }, { 18, 25 } };
	for (const Case& c : cases) {
		menu_info info = saved;
		info.font_size = c.size;
		ASSERT_EQ(set_menu_info(&info), B_OK);
		EXPECT_EQ(BMenuBar::vn_BarHeight(), c.height) << c.size;
	}
	ASSERT_EQ(set_menu_info(&saved), B_OK);
}

TEST_F(PlatformMenuTest, ScreenshotOfAWindowWithMenuBarAndMenuField)
{
	DocumentWindow d = MakeDocumentWindow("Menus");
	// Starts at 19, directly below the bar, which covers 0 to 18.
	BView* panel = new BView(BRect(0, 19, 359, 199), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	d.window->AddChild(panel);
	BPopUpMenu* menu = new BPopUpMenu("");
	// The items have no message, as this test only looks at what is displayed.
	menu->AddItem(new BMenuItem("Installation Folder", nullptr));
	menu->AddItem(new BMenuItem("User Selected", nullptr));
	menu->ItemAt(0)->SetMarked(true);
	panel->AddChild(new BMenuField(BRect(10, 20, 300, 44), "dest", "Destination:", menu));
	// With both flags false the menu is not in radio mode and does not take its label from a
	// marked item, so the field keeps showing "Choose…".
	BPopUpMenu* plain = new BPopUpMenu("Choose…", false, false);
	plain->AddItem(new BMenuItem("One", nullptr));
	BMenuField* disabled = new BMenuField(BRect(10, 60, 300, 84), "off", "Disabled:", plain);
	disabled->SetEnabled(false);
	panel->AddChild(disabled);
	d.save->SetEnabled(false);
	ShowAndWait(d.window);
	Shot(d.window, "menubar-and-field");

	// The field shows the marked item, the plain one its menu's name.
	EXPECT_STREQ(static_cast<BMenuField*>(d.window->FindView("dest"))->MenuItem()->Label(),
	    "Installation Folder");
	EXPECT_STREQ(disabled->MenuItem()->Label(), "Choose…");
}

namespace {

/// The box around the dark (text) pixels of a window area, as shown.
BRect
InkBounds(BWindow* window, BRect area)
{
	// Starts inside out, so the first dark pixel sets all four edges: a single one at (12, 20)
	// gives a box from (12, 20) to (12, 20). Without dark pixels the box stays invalid, which
	// callers check with IsValid().
	BRect ink(1e6, 1e6, -1e6, -1e6);
	for (float y = area.top; y <= area.bottom; y++) {
		for (float x = area.left; x <= area.right; x++) {
			uint8 r = 0, g = 0, b = 0;
			// Tells dark from light by the red channel alone, with 128 as the limit. Pixels that
			// cannot be read are skipped.
			if (!vn_test::GetPixel(window, BPoint(x, y), &r, &g, &b) || r >= 128)
				continue;
			ink.left = std::min(ink.left, x);
			ink.top = std::min(ink.top, y);
			ink.right = std::max(ink.right, x);
			ink.bottom = std::max(ink.bottom, y);
		}
	}
	return ink;
}

} // namespace

TEST_F(PlatformMenuTest, MenuFieldLooksLikeATextControl)
{
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 339, 179), "Labels");
	BView* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	window->AddChild(panel);
	// The text control and the field have the same label, left edge and width, so their pixels can
	// be compared directly.
	BTextControl* text
	    = new BTextControl(BRect(10, 10, 220, 30), "name", "Sound:", "Chime", nullptr);
	panel->AddChild(text);
	BPopUpMenu* menu = new BPopUpMenu("");
	menu->AddItem(new BMenuItem("Chime", nullptr));
	menu->AddItem(new BMenuItem("Beep", nullptr));
	menu->ItemAt(0)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(10, 40, 220, 64), "sound", "Sound:", menu);
	panel->AddChild(field);
	ShowAndWait(window);
	Shot(window, "polish-menufield");

	// Both labels and the choice shown are in the plain font; only the open
	// menu has the menu font.
	BFont textFont;
	BFont fieldFont;
	BFont barFont;
	text->GetFont(&textFont);
	field->GetFont(&fieldFont);
	field->MenuBar()->GetFont(&barFont);
	menu_info info;
	ASSERT_EQ(get_menu_info(&info), B_OK);
	EXPECT_EQ(fieldFont.Size(), be_plain_font->Size());
	EXPECT_EQ(fieldFont.Size(), textFont.Size());
	EXPECT_EQ(barFont.Size(), fieldFont.Size());
	BFont menuFont;
	menu->GetFont(&menuFont);
	EXPECT_EQ(menuFont.Size(), info.font_size);

	// The same label shows at the same size in both.
	BRect textInk = InkBounds(window, BRect(10, 10, 10 + text->Divider() - 2, 30));
	BRect fieldInk = InkBounds(window, BRect(10, 40, 10 + field->Divider() - 2, 64));
	ASSERT_TRUE(textInk.IsValid());
	ASSERT_TRUE(fieldInk.IsValid());
	EXPECT_EQ(fieldInk.Height(), textInk.Height());
	EXPECT_EQ(fieldInk.Width(), textInk.Width());

	// So does the same choice in the field and the same text in the text field.
	float word = std::ceil(text->StringWidth("Chime")) + 2;
	// Converted to the panel's coordinates, which equal the window's, because the panel fills the
	// window from its top left corner.
	BRect textField = text->ConvertToParent(text->TextView()->Frame());
	BRect bar = field->ConvertToParent(field->MenuBar()->Frame());
	// The inset of 1 pixel here, and of 3 for the bar below, keeps the edges of the controls out
	// of the measured ink.
	BRect textWord = InkBounds(window,
	    BRect(textField.left + 1, textField.top + 1, textField.left + word, textField.bottom - 1));
	BRect barWord
	    = InkBounds(window, BRect(bar.left + 3, bar.top + 3, bar.left + 6 + word, bar.bottom - 3));
	ASSERT_TRUE(textWord.IsValid());
	ASSERT_TRUE(barWord.IsValid());
	EXPECT_EQ(barWord.Height(), textWord.Height());
	// (The word may start between pixels in one of them.)
	EXPECT_NEAR(barWord.Width(), textWord.Width(), 1);
}

TEST_F(PlatformMenuTest, OpenMenusLeaveTheActivationAndTheKeysWithTheirWindow)
{
	DocumentWindow d = MakeDocumentWindow();
	ShowAndWait(d.window);
	ASSERT_TRUE(d.window->IsActive());
	BRect fileTitle = d.bar->ItemAt(0)->Frame();

	// The menu opens without taking the activation; the keys typed into the
	// document window steer it.
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	EXPECT_TRUE(d.window->IsActive());
	EXPECT_FALSE(d.file->Window()->IsActive());
	// The keys go to the document window, not to the menu's. Two Downs highlight Save and then
	// Save As….
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kSaveAs), 1);
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());

	// Into a submenu and out again: the keys go to the newest open menu.
	BMenu* recent = d.file->SubmenuAt(2);
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Save, Save As… and Recent, so that Right then opens the submenu.
	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_RIGHT));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(recent->vn_IsOpen());
	EXPECT_TRUE(d.window->IsActive());
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Both items of "Recent" send kRecent, so this proves that a choice was made there but not
	// which one.
	EXPECT_EQ(d.window->Count(kRecent), 1);
	// Escape closes without a choice.
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeKey(d.window, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(d.file->vn_IsOpen());
	// Escape must not invoke an item on its way out.
	EXPECT_EQ(d.window->Count(kSave), 0);
	EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);

	// Going to another window closes the menus.
	RecordingWindow* other = new RecordingWindow(BRect(500, 100, 599, 199), "Other");
	ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(d.file->vn_IsOpen());
	ShowAndWait(other);
	EXPECT_TRUE(other->IsActive());
	EXPECT_FALSE(d.file->vn_IsOpen());
	EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);
}

TEST_F(PlatformMenuTest, AClickThatClosesAMenuDoesNothingElse)
{
	DocumentWindow d = MakeDocumentWindow();
	const uint32 kPressed = 'PRSD';
	BButton* button
	    = new BButton(BRect(20, 60, 119, 84), "button", "Press", new BMessage(kPressed));
	d.window->AddChild(button);
	BCheckBox* box = new BCheckBox(BRect(20, 100, 159, 119), "box", "Option", nullptr);
	d.window->AddChild(box);
	ShowAndWait(d.window);
	BRect fileTitle = d.bar->ItemAt(0)->Frame();

	struct Case {
		const char* view;
		BPoint where;
	};
	// The points are relative to the named view and lie on the button and on the check box.
	for (const Case& c : { Case { "button", BPoint(50, 12) }, Case { "box", BPoint(8, 8) } }) {
		SCOPED_TRACE(c.view);
		ASSERT_TRUE(vn_test::Click(d.window, "MainMenuBar", fileTitle.LeftTop() + BPoint(5, 5)));
		ASSERT_TRUE(vn_test::WaitForIdle());
		ASSERT_TRUE(d.file->vn_IsOpen());
		// The click beside the menu only closes it.
		ASSERT_TRUE(vn_test::Click(d.window, c.view, c.where));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_FALSE(d.file->vn_IsOpen());
		// Neither control may react in either round. The repeat of the same clicks after the loop
		// shows that the points do hit them.
		EXPECT_EQ(d.window->Count(kPressed), 0);
		EXPECT_EQ(box->Value(), B_CONTROL_OFF);
		EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);
	}
	// With no menu open, the same clicks act.
	ASSERT_TRUE(vn_test::Click(d.window, "button", BPoint(50, 12)));
	ASSERT_TRUE(vn_test::Click(d.window, "box", BPoint(8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(d.window->Count(kPressed), 1);
	EXPECT_EQ(box->Value(), B_CONTROL_ON);
}

TEST_F(PlatformMenuTest, KeyboardOpensMovesBetweenAndChoosesInMenus)
{
	DocumentWindow d = MakeDocumentWindow();
	ShowAndWait(d.window);
	// Sends the key to the document window and waits, so the next line sees its effect. A failed
	// ASSERT in here leaves the lambda but not the test.
	auto key = [&](vn_test::SpecialKey k, uint32 mods = 0) {
		ASSERT_TRUE(vn_test::TypeKey(d.window, k, mods));
		ASSERT_TRUE(vn_test::WaitForIdle());
	};
	auto letter = [&](const char* text) {
		ASSERT_TRUE(vn_test::TypeText(d.window, text));
		ASSERT_TRUE(vn_test::WaitForIdle());
	};
	BMenuItem* saveAs = d.file->ItemAt(1);
	BMenuItem* copy = d.edit->ItemAt(0);

	// F10 opens the first menu with its first item highlighted; F10 again closes it.
	key(vn_test::KEY_F10);
	ASSERT_TRUE(d.file->vn_IsOpen());
	EXPECT_TRUE(d.save->IsSelected());
	EXPECT_EQ(d.window->menusBeginning, 1);
	Shot(d.file->Window(), "menu-f10-file");
	key(vn_test::KEY_F10);
	EXPECT_FALSE(d.file->vn_IsOpen());
	EXPECT_EQ(d.window->menusEnded, 1);

	// Up and Down wrap; Right and Left go to the menu beside, wrapping too.
	key(vn_test::KEY_F10);
	// Up from the first item wraps to the last one, Close.
	key(vn_test::KEY_UP);
	EXPECT_TRUE(d.close->IsSelected());
	key(vn_test::KEY_DOWN);
	EXPECT_TRUE(d.save->IsSelected());
	key(vn_test::KEY_RIGHT);
	EXPECT_FALSE(d.file->vn_IsOpen());
	ASSERT_TRUE(d.edit->vn_IsOpen());
	EXPECT_TRUE(copy->IsSelected());
	// Edit is the last menu, so Right wraps around to File, and Left then wraps back to Edit.
	key(vn_test::KEY_RIGHT);
	EXPECT_TRUE(d.file->vn_IsOpen());
	EXPECT_FALSE(d.edit->vn_IsOpen());
	key(vn_test::KEY_LEFT);
	EXPECT_TRUE(d.edit->vn_IsOpen());
	// Left in a submenu goes back to its parent menu instead.
	key(vn_test::KEY_LEFT);
	ASSERT_TRUE(d.file->vn_IsOpen());
	BMenu* recent = d.file->SubmenuAt(2);
	// Just one item starts with "r", so the letter acts on it at once. As it has a submenu, that
	// opens with its first item highlighted.
	letter("r");
	ASSERT_TRUE(recent->vn_IsOpen());
	EXPECT_TRUE(recent->ItemAt(0)->IsSelected());
	key(vn_test::KEY_LEFT);
	EXPECT_FALSE(recent->vn_IsOpen());
	EXPECT_TRUE(d.file->vn_IsOpen());
	// Two openings with F10 make two, although the keys moved between menus several times;
	// switching does not count as a new beginning.
	EXPECT_EQ(d.window->menusBeginning, 2);

	// A letter that starts several items moves between them; one that
	// starts one item chooses it.
	letter("s");
	EXPECT_TRUE(d.save->IsSelected());
	// Case does not matter: the capital letter moves on from Save to Save As… just as a small one
	// would.
	letter("S");
	EXPECT_TRUE(saveAs->IsSelected());
	letter("s");
	EXPECT_TRUE(d.save->IsSelected());
	// No item starts with "x", so the menu stays open and unchanged.
	letter("x");
	EXPECT_TRUE(d.file->vn_IsOpen());
	letter("c");
	EXPECT_FALSE(d.file->vn_IsOpen());
	EXPECT_EQ(d.window->Count(kClose), 1);
	// A trigger goes before the first letters.
	saveAs->SetTrigger('a');
	key(vn_test::KEY_F10);
	letter("a");
	EXPECT_EQ(d.window->Count(kSaveAs), 1);

	// A shortcut works while a menu is open: the menu closes and the item acts.
	key(vn_test::KEY_F10);
	// Moves to Edit first, to show that a shortcut from File works while another menu is open.
	key(vn_test::KEY_RIGHT);
	ASSERT_TRUE(d.edit->vn_IsOpen());
	ASSERT_TRUE(vn_test::PressShortcut(d.window, 's'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());
	EXPECT_EQ(d.window->Count(kSave), 1);
	EXPECT_EQ(d.window->menusBeginning, d.window->menusEnded);
	// Also when the key reaches the menu's own window.
	key(vn_test::KEY_F10);
	ASSERT_TRUE(vn_test::PressShortcut(d.file->Window(), 's'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());
	// One from the document window's shortcut and one from the menu window's.
	EXPECT_EQ(d.window->Count(kSave), 2);
}

TEST_F(PlatformMenuTest, MenuFieldOpensAtItsMarkedItem)
{
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 399, 199), "Field");
	BPopUpMenu* menu = new BPopUpMenu("");
	for (const char* unit : { "Bytes", "KB", "MB", "GB" })
		menu->AddItem(new BMenuItem(unit, new BMessage(kUnit)));
	menu->ItemAt(2)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(10, 10, 209, 34), "size", "Size:", menu);
	window->AddChild(field);
	ShowAndWait(window);

	ASSERT_TRUE(
	    vn_test::Click(window, "size", field->MenuBar()->Frame().LeftTop() + BPoint(20, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(menu->vn_IsOpen());
	// The marked item "MB" is highlighted as soon as the menu opens, before a key is typed.
	EXPECT_TRUE(menu->ItemAt(2)->IsSelected());
	Shot(menu->Window(), "menu-field-open-at-marked");
	// The keys go on from there.
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_FALSE(menu->vn_IsOpen());
	EXPECT_STREQ(field->MenuItem()->Label(), "GB");
}
