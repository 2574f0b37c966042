// Menu fields, menu buttons, labelled controls and tab views.

#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>
#include <StringView.h>

#include "LibLabelControl.h"
#include "LibMenuButton.h"
#include "LibMenuField.h"
#include "LibTabView.h"
#include "WidgetsFixture.h"

namespace {

// Checks how the label and menu widgets behave inside a window, both when called directly and when
// driven by simulated clicks and keys. SetUp attaches one menu field and one menu button, and
// tests that need other widgets attach their own. Most widget changes go through Locked, and tests
// that simulate input call ShowWindow first and wait for the application to go idle before they
// look at the result. Widgets report choices as messages to fWindow, which a test counts by their
// what code.
const uint32 kChoice = 301;
const uint32 kTabChanged = 302;

class MenuFieldTest : public WidgetsTest {
protected:
	// The base SetUp runs first, because the rest works on fWindow. The window is not shown here;
	// tests that send input do that themselves once their items are in place.
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fField = new LibMenuField(BRect(10, 10, 200, 30), "field", 0, true);
		fWindow->AddChild(fField);
		fButton = new LibMenuButton(BPoint(10, 50), "button", "Destination", 100, 160);
		fWindow->AddChild(fButton);
	}

	// Waits for idle after the key, so a caller may read the new state at once. A failed ASSERT
	// ends only this helper, and the calling test runs on.
	void
	Key(vn_test::SpecialKey key)
	{
		ASSERT_TRUE(vn_test::TypeKey(fWindow, key));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	// The text is copied into a std::string inside Locked, so the result stays valid when the
	// field changes its items later.
	std::string
	Marked()
	{
		std::string text;
		Locked([&] { text = fField->Text(); });
		return text;
	}

	// Once added, the field and the button belong to the window, which deletes its views; tests
	// must not delete them.
	LibMenuField* fField = nullptr;
	LibMenuButton* fButton = nullptr;
};

TEST_F(MenuFieldTest, SetToRefillsAndKeepsThePreviousChoice)
{
	BMessage choices;
	for (const char* s : { "Apples", "Pears", "Plums" })
		choices.AddString("fruit", s);
	// Each string under "fruit" becomes one item. Nothing was chosen before, so the first one ends
	// up marked.
	Locked([&] { fField->SetTo(choices, "fruit", kChoice); });
	EXPECT_EQ(fField->CountItems(), 3);
	EXPECT_EQ(Marked(), "Apples");
	Locked([&] { fField->SetText("Plums"); });

	// A message without the field, or with a field of another type, changes nothing.
	BMessage other;
	other.AddInt32("fruit", 7);
	Locked([&] {
		fField->SetTo(BMessage(), "fruit", kChoice);
		fField->SetTo(other, "fruit", kChoice);
	});
	EXPECT_EQ(fField->CountItems(), 3);
	EXPECT_EQ(Marked(), "Plums");

	BMessage again;
	for (const char* s : { "Cherries", "Plums" })
		again.AddString("fruit", s);
	// The old choice is found again by its text and not by its position: "Plums" was item 2 and is
	// now item 1.
	Locked([&] { fField->SetTo(again, "fruit", kChoice); });
	EXPECT_EQ(fField->CountItems(), 2);
	EXPECT_EQ(Marked(), "Plums");
	EXPECT_EQ(fField->CurrentSelection(), 1);
	ASSERT_NE(fField->ItemAt(0)->Message(), nullptr);
	EXPECT_EQ(fField->ItemAt(0)->Message()->what, kChoice);

	BMessage fresh;
	fresh.AddString("fruit", "Kiwis");
	// "Plums" is not in this list, so the mark falls back to the first item. A command of 0 gives
	// items without a message.
	Locked([&] { fField->SetTo(fresh, "fruit", 0); });
	EXPECT_EQ(Marked(), "Kiwis");
	EXPECT_EQ(fField->ItemAt(0)->Message(), nullptr);
}

TEST_F(MenuFieldTest, ArrowKeysStepWrapAndSkipSeparators)
{
	// The rows are One 0, separator 1, Two 2, Three 3, separator 4. The separator at the end
	// matters: wrapping in either direction and the End key must all pass over row 4.
	Locked([&] {
		fField->Add("One", new BMessage(kChoice), -1);
		fField->AddSeparatorItem();
		fField->Add("Two", new BMessage(kChoice), -1);
		fField->Add("Three", nullptr, -1);
		fField->AddSeparatorItem();
	});
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "field", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The click opened the menu; Escape closes it, the field keeps the focus.
	vn_test::ChooseInOpenMenu({});
	Key(vn_test::KEY_ESCAPE);
	Locked([&] { fField->MakeFocus(true); });
	// Drops whatever the click and Escape caused, so the count below covers the key steps alone.
	fWindow->received.clear();

	struct Step {
		vn_test::SpecialKey key;
		const char* marked;
	};
	// Starting on One, the marked row goes 0, 2, 3, 0, 3, 0, 3, 2, 0. The third step wraps forward
	// over row 4 and the fourth wraps back over it.
	const Step steps[] = {
		{ vn_test::KEY_DOWN, "Two" },
		{ vn_test::KEY_DOWN, "Three" },
		{ vn_test::KEY_DOWN, "One" },
		{ vn_test::KEY_UP, "Three" },
		{ vn_test::KEY_HOME, "One" },
		{ vn_test::KEY_END, "Three" },
		{ vn_test::KEY_UP, "Two" },
		{ vn_test::KEY_UP, "One" },
	};
	for (const Step& s : steps) {
		Key(s.key);
		EXPECT_EQ(Marked(), s.marked);
	}
	// "Three" has no message; every other step sent the item's.
	EXPECT_EQ(fWindow->Count(kChoice), 5);
	Screenshot(fWindow, "menu-fields");
}

TEST_F(MenuFieldTest, KeysDoNothingWithoutAMarkedItem)
{
	// The last argument is false here and true for fField. With false, adding items marks none of
	// them, so the arrow keys have no row to start from.
	LibMenuField* loose = new LibMenuField(BRect(10, 100, 200, 120), "loose", 0, false);
	Locked([&] {
		fWindow->AddChild(loose);
		loose->Add("A", new BMessage(kChoice), -1);
		loose->Add("B", new BMessage(kChoice), -1);
	});
	ShowWindow();
	Locked([&] { loose->MakeFocus(true); });
	Key(vn_test::KEY_DOWN);
	// Starts as "?" so that an empty result can only come from Text().
	std::string text = "?";
	Locked([&] { text = loose->Text(); });
	EXPECT_EQ(text, "");
	EXPECT_EQ(loose->CurrentSelection(), -1);
	EXPECT_EQ(fWindow->Count(kChoice), 0);
}

TEST_F(MenuFieldTest, StandardFoldersInTheirGroups)
{
	// Tells separators from real items by their class, and resets both counters itself, so it can
	// be called again with the same variables.
	auto count = [](LibMenuField* field, int* items, int* separators) {
		*items = *separators = 0;
		for (int32 i = 0; i < field->CountItems(); i++) {
			if (dynamic_cast<BSeparatorItem*>(field->ItemAt(i)) != nullptr)
				(*separators)++;
			else
				(*items)++;
		}
	};
	int items = 0, separators = 0;
	Locked([&] { fField->AddStdFolders(false, kChoice); });
	count(fField, &items, &separators);
	EXPECT_EQ(items, 36);
	EXPECT_EQ(separators, 2);
	EXPECT_EQ(Marked(), "Desktop");

	Locked([&] {
		// The field is emptied first, so that the counts below describe the second list alone: 15
		// more items and one more separator than the first.
		fField->Clear();
		fField->AddStdFolders(true, 0);
	});
	count(fField, &items, &separators);
	EXPECT_EQ(items, 51);
	EXPECT_EQ(separators, 3);
	EXPECT_TRUE(fField->InMenu("Common Bin"));
}

TEST_F(MenuFieldTest, ItemsByLabelAndIndex)
{
	Locked([&] {
		fField->Add("Alpha", nullptr, -1);
		fField->Add("Gamma", nullptr, -1);
		// Inserting at index 1 pushes Gamma down, giving Alpha 0, Beta 1, Gamma 2; SetItem(2)
		// below therefore marks Gamma.
		fField->Add("Beta", nullptr, 1);
	});
	EXPECT_STREQ(fField->ItemAt(1)->Label(), "Beta");
	EXPECT_EQ(Marked(), "Alpha");
	Locked([&] {
		fField->SetEnableItem("Beta", false);
		fField->SetItem(2);
	});
	EXPECT_FALSE(fField->IsItemEnabled("Beta"));
	// An index past the end and an unknown label both count as not enabled.
	EXPECT_FALSE(fField->IsItemEnabled(7));
	EXPECT_FALSE(fField->IsItemEnabled("Nothing"));
	EXPECT_EQ(Marked(), "Gamma");
	Locked([&] {
		// Neither an index out of range nor an unknown text moves the mark.
		fField->SetItem(9);
		fField->SetText("Nothing");
	});
	EXPECT_EQ(Marked(), "Gamma");
	EXPECT_TRUE(fField->Replace("Gamma", "Delta"));
	// "Gamma" was renamed by the call before, so there is nothing left to replace.
	EXPECT_FALSE(fField->Replace("Gamma", "Epsilon"));
	EXPECT_EQ(Marked(), "Delta");
	BMenuItem* taken = nullptr;
	// RemoveItem hands the item over to the caller, who has to delete it. When nothing matches it
	// returns null.
	Locked([&] { taken = fField->RemoveItem("Alpha"); });
	ASSERT_NE(taken, nullptr);
	delete taken;
	EXPECT_EQ(fField->RemoveItem("Alpha"), nullptr);
	EXPECT_EQ(fField->RemoveItem(long(5)), nullptr);
	EXPECT_EQ(fField->CountItems(), 2);
	// Delta carries the mark at this point, so toggling takes it away.
	Locked([&] { fField->ToggleMarked("Delta"); });
	EXPECT_FALSE(fField->IsMarked("Delta"));
}

TEST_F(MenuFieldTest, MenuButtonShowsItsLabelAndForwards)
{
	EXPECT_STREQ(fButton->LabelText(), "Destination");
	EXPECT_STREQ(fButton->Text(), "");
	Locked([&] {
		// Radio mode goes off before the items are added. Afterwards the text is still empty, so
		// adding marks neither of them.
		fButton->MenuField()->PopUp()->SetRadioMode(false);
		fButton->AddItem("Desktop");
		fButton->AddItem(LibString("Home"));
	});
	EXPECT_STREQ(fButton->Text(), "");
	Locked([&] { fButton->SetText(LibString("Home")); });
	EXPECT_STREQ(fButton->Text(), "Home");
	EXPECT_EQ(fButton->CurrentSelection(), 1);
	ShowWindow();
	vn_test::ChooseInMenuField(fWindow, "menu", { "Desktop" });
	ASSERT_TRUE(vn_test::WaitForIdle());
	Screenshot(fWindow, "menu-button");
	Locked([&] { fButton->SetEnabled(false); });
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Disabling the button reaches the menu field inside it, and so does giving it the focus
	// further down.
	EXPECT_FALSE(fButton->MenuField()->IsEnabled());
	BStringView* label = dynamic_cast<BStringView*>(fButton->FindView("label"));
	ASSERT_NE(label, nullptr);
	Locked([&] { fButton->MakeFocus(true); });
	EXPECT_EQ(fWindow->CurrentFocus(), fButton->MenuField());
}

TEST_F(MenuFieldTest, LabelControlWithoutLabelOrColon)
{
	LibLabelControl* bare = new LibLabelControl(BRect(10, 100, 200, 120), 80, "bare", nullptr, 3, nullptr);
	LibLabelControl* plain = new LibLabelControl(BRect(10, 130, 200, 150), 80, "plain", "Plain", 3, nullptr);
	Locked([&] {
		fWindow->AddChild(bare);
		fWindow->AddChild(plain);
	});
	// A null label reads back as an empty string, not as null, and creates no child view.
	EXPECT_STREQ(bare->LabelText(), "");
	EXPECT_EQ(bare->CountChildren(), 0);
	EXPECT_STREQ(plain->LabelText(), "Plain");
	EXPECT_EQ(plain->FindView("colon"), nullptr);
	// Frame() is in the control's own coordinates, so 78 counts from the control's left edge and
	// not from the window's.
	EXPECT_EQ(plain->FindView("label")->Frame().right, 78);
}

TEST_F(MenuFieldTest, TabViewAnnouncesTabChanges)
{
	LibTabView* tabs = new LibTabView(BRect(10, 100, 390, 290), "tabs");
	Locked([&] {
		fWindow->AddChild(tabs);
		tabs->AddTab(new BView(BRect(0, 0, 10, 10), "General", B_FOLLOW_ALL, 0));
		tabs->AddTab(new BView(BRect(0, 0, 10, 10), "Advanced", B_FOLLOW_ALL, 0));
	});
	ShowWindow();
	BRect second = tabs->TabFrame(1);
	// The click point is relative to the tab view: 10 right of and 5 below the corner of the tab's
	// frame.
	ASSERT_TRUE(vn_test::Click(fWindow, "tabs", BPoint(second.left + 10, second.top + 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tabs->Selection(), 1);
	// The tab did change, but no message is sent until SetTabSelection has given the view a
	// command.
	EXPECT_EQ(fWindow->Count(kTabChanged), 0);

	Locked([&] { tabs->SetTabSelection(kTabChanged); });
	BRect first = tabs->TabFrame(0);
	ASSERT_TRUE(vn_test::Click(fWindow, "tabs", BPoint(first.left + 10, first.top + 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(tabs->Selection(), 0);
	ASSERT_EQ(fWindow->Count(kTabChanged), 1);
	for (const BMessage& m : fWindow->received) {
		if (m.what == kTabChanged) {
			// The message carries the index of the newly selected tab. The default of -1 makes a
			// missing field fail, since 0 is the expected answer.
			EXPECT_EQ(m.GetInt32("tab", -1), 0);
		}
	}
	Screenshot(fWindow, "tab-view");
}

} // namespace
