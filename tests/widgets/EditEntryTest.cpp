// Edit fields: typing rules, Tab navigation, change messages, required
// fields, pasted text, the pending-change commit.

#include <Clipboard.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "WidgetsFixture.h"

namespace {

// Exercises LibEditEntry fields inside their LibEditFrame frames in a real window: what may be
// typed, pasted or dropped, how Tab moves between fields, and when an edit is reported. The
// fixture puts three fields into a pane that records keys, each with its own command, and the
// window counts the change messages by command. An edit by the user is held back until the field
// is left or LibCommitPendingEdit() is called, so most tests type first, then press Tab, then
// compare counts. Direct calls on the fields go through Locked(), since the window runs in its own
// thread.
const uint32 kNameChanged = 101;
const uint32 kCityChanged = 102;
const uint32 kZipChanged = 103;

// A view that records the keys its children hand up (Escape, Tab).
class KeyRecordingView : public BView {
public:
	KeyRecordingView(BRect frame, const char* name)
	    : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	}
	void
	KeyDown(const char* bytes, int32 numBytes) override
	{
		// The first byte is enough for Tab and Escape. The key is not passed to the base class, so
		// it ends here.
		if (numBytes > 0)
			keys.push_back(bytes[0]);
	}
	std::string keys;
};

class EditEntryTest : public WidgetsTest {
protected:
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fPane = new KeyRecordingView(fWindow->Bounds(), "pane");
		fWindow->AddChild(fPane);
		// The order of these calls is the Tab order: name, city, zip. The fields lie 30 pixels
		// apart, which the drag test counts on.
		fName = AddField(fPane, "name", "Name", 20, kNameChanged);
		fCity = AddField(fPane, "city", "City", 50, kCityChanged);
		fZip = AddField(fPane, "zip", "Zip", 80, kZipChanged);
	}

	LibEditEntry*
	AddField(BView* parent, const char* name, const char* label, float top, uint32 command)
	{
		LibEditEntry* entry = new LibEditEntry(
		    BRect(90, top, 290, top + 17), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
		// The frame is built around the entry, and the parent is given the frame alone. To move a
		// field among its siblings, move its EditFrame().
		LibEditFrame* frame
		    = new LibEditFrame(entry, (std::string(name) + "_frame").c_str(), label, 80);
		parent->AddChild(frame);
		entry->SetEditCommand(command);
		return entry;
	}

	std::string
	TextOf(LibEditEntry* entry)
	{
		std::string text;
		// The text is copied under the lock, because the pointer from Text() belongs to the view.
		Locked([&] { text = entry->Text(); });
		return text;
	}

	void
	PutOnClipboard(const std::string& text)
	{
		// The clipboard is changed under its lock, and the new data reaches other users of it only
		// with Commit(). The size leaves out the closing zero byte.
		ASSERT_TRUE(be_clipboard->Lock());
		be_clipboard->Clear();
		be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
		be_clipboard->Commit();
		be_clipboard->Unlock();
	}

	void
	Tab(uint32 modifiers = 0)
	{
		ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB, modifiers));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	KeyRecordingView* fPane = nullptr;
	LibEditEntry* fName = nullptr;
	LibEditEntry* fCity = nullptr;
	LibEditEntry* fZip = nullptr;
};

TEST_F(EditEntryTest, TypingThenTabPostsOneChangeAndMovesOn)
{
	ShowWindow();
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Ada", "name"));
	Tab();
	EXPECT_EQ(TextOf(fName), "Ada");
	// Three letters were typed, yet there is one message: the change is reported on leaving, not
	// per key.
	EXPECT_EQ(fWindow->Count(kNameChanged), 1);
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);
	// Leaving the next field without typing reports nothing, and so does a
	// field whose text the program changed, and arrow keys.
	Locked([&] { fZip->SetText("12345"); });
	// This Tab leads from city to zip. The arrow key is pressed there, and the next Tab leaves
	// zip, so both fields have been left when the counts are read.
	Tab();
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_LEFT));
	Tab();
	EXPECT_EQ(fWindow->Count(kCityChanged), 0);
	EXPECT_EQ(fWindow->Count(kZipChanged), 0);
	Screenshot(fWindow, "edit-fields");
}

TEST_F(EditEntryTest, TabAndShiftTabWalkAndWrap)
{
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "city", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(fWindow->CurrentFocus(), fCity);
	Tab(B_SHIFT_KEY);
	EXPECT_EQ(fWindow->CurrentFocus(), fName);
	// From the first control of the top-level view backwards to the last.
	Tab(B_SHIFT_KEY);
	EXPECT_EQ(fWindow->CurrentFocus(), fZip);
	Tab();
	EXPECT_EQ(fWindow->CurrentFocus(), fName);
}

TEST_F(EditEntryTest, HiddenAndNonNavigableViewsAreSkippedButSearched)
{
	// A plain box between name and city holds an entry of its own; a hidden
	// field follows it.
	BView* box = new BView(BRect(0, 110, 399, 160), "box", B_FOLLOW_NONE, B_WILL_DRAW);
	fPane->AddChild(box, fCity->EditFrame());
	LibEditEntry* inner = AddField(box, "inner", "Inner", 10, 0);
	LibEditEntry* hidden = AddField(fPane, "hidden", "Hidden", 200, 0);
	// AddField() appends, so the frame is taken out and put back in front of city. The order is
	// then name, box with inner, hidden, city, zip.
	fPane->RemoveChild(hidden->EditFrame());
	fPane->AddChild(hidden->EditFrame(), fCity->EditFrame());
	Locked([&] { hidden->Hide(); });
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "name", BPoint(5, 5)));
	Tab();
	// The box takes no focus itself, but the walk looks inside it and finds the inner field.
	EXPECT_EQ(fWindow->CurrentFocus(), inner);
	Tab();
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);
	// Backwards from city, the hidden field is passed over again.
	Tab(B_SHIFT_KEY);
	EXPECT_EQ(fWindow->CurrentFocus(), inner);
}

TEST_F(EditEntryTest, CaseModesConvertTypedLetters)
{
	struct Case {
		FormattedCase mode;
		const char* typed;
		const char* shown;
	};
	const Case cases[] = {
		{ CASE_AS_TYPED, "mixed Case", "mixed Case" },
		{ CASE_UPPER, "shout it", "SHOUT IT" },
		{ CASE_FIRST_UPPER, "first word", "First word" },
		{ CASE_WORDS_UPPER, "hello world", "Hello World" },
		{ CASE_LOWER, "QUIET Please", "quiet please" },
	};
	ShowWindow();
	for (const Case& c : cases) {
		Locked([&] {
			// The field is emptied so that the first typed letter stands at the start of the text;
			// the modes that raise a first letter depend on that.
			fName->SetText("");
			fName->SetCase(c.mode);
		});
		ASSERT_TRUE(vn_test::TypeText(fWindow, c.typed, "name"));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(TextOf(fName), c.shown) << c.mode;
	}
	// A letter typed into the middle of a word stays as typed.
	Locked([&] {
		fName->SetCase(CASE_WORDS_UPPER);
		fName->SetText("Hllo");
		// An empty selection at 1 puts the caret between "H" and "l".
		fName->Select(1, 1);
	});
	ASSERT_TRUE(vn_test::TypeText(fWindow, "e"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fName), "Hello");
}

TEST_F(EditEntryTest, DisallowedClassesAndByteLimitFilterTyping)
{
	Locked([&] {
		fName->DisallowAllSymbols();
		fCity->DisallowNumbers();
		fZip->DisallowCharacters();
		fZip->SetMaxChars(5, '8');
	});
	ShowWindow();
	ASSERT_TRUE(vn_test::TypeText(fWindow, "a-b c_1!", "name"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Route 66 East", "city"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::TypeText(fWindow, "12ab345678", "zip"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The dash, the space, the underscore and the exclamation mark are all refused: "a-b c_1!"
	// leaves "abc1".
	EXPECT_EQ(TextOf(fName), "abc1");
	// The two digits go but the spaces on both sides stay, which leaves two in a row.
	EXPECT_EQ(TextOf(fCity), "Route  East");
	// The refused letters do not use up the limit: "12ab345678" gives the digits 12345678, of
	// which the first five fit.
	EXPECT_EQ(TextOf(fZip), "12345");
}

TEST_F(EditEntryTest, PastedTextObeysTheFieldRulesAndCountsAsEdit)
{
	Locked([&] {
		fName->DisallowNumbers();
		fName->SetCase(CASE_UPPER);
		fName->SetMaxBytes(7);
	});
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "name", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Digits and line breaks go; "é" (two bytes) would cross the limit and
	// is left out whole; pasted text is not case-converted.
	PutOnClipboard("ab1\ncd\r\n2efé");
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'v'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Without digits and breaks, "abcdef" takes six of the seven bytes; "é" would make eight.
	EXPECT_EQ(TextOf(fName), "abcdef");
	PutOnClipboard("xé");
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'v'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// One byte was still free: "x" fills it and "é" finds no room.
	EXPECT_EQ(TextOf(fName), "abcdefx");
	Tab();
	// Two pastes before the field is left make one change.
	EXPECT_EQ(fWindow->Count(kNameChanged), 1);

	// Cutting is an edit too.
	Locked([&] { fCity->SetText("Paris"); });
	ASSERT_TRUE(vn_test::Click(fWindow, "city", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Select all, then cut, empties the field; the focus must stay in city so that the next Tab
	// reports the edit.
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'a'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'x'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);
	Tab();
	EXPECT_EQ(TextOf(fCity), "");
	EXPECT_EQ(fWindow->Count(kCityChanged), 1);
}

TEST_F(EditEntryTest, TextDraggedFromAnotherFieldObeysTheRules)
{
	Locked([&] {
		fCity->DisallowNumbers();
		fName->SetText("Flat 12B");
	});
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "name", BPoint(5, 5)));
	// The text must be selected before the drag, because the drag picks up the selection.
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'a'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// From the selection in "name" down onto "city" (30 pixels below).
	ASSERT_TRUE(vn_test::Drag(fWindow, "name", BPoint(10, 8), BPoint(10, 38)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The dropped text is filtered by the rules of the field that receives it: city refuses the
	// digits and keeps the space.
	EXPECT_EQ(TextOf(fCity), "Flat B");
	Tab();
	EXPECT_EQ(fWindow->Count(kCityChanged), 1);
}

TEST_F(EditEntryTest, EnterValidatesAndSelectsEscapeGoesToTheParent)
{
	Locked([&] { fName->SetText("Ada"); });
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "name", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The start values of -1 cannot be mistaken for a selection; 0 to 3 is the whole of "Ada".
	int32 start = -1, end = -1;
	Locked([&] { fName->GetSelection(&start, &end); });
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 3);
	EXPECT_EQ(TextOf(fName), "Ada");
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_F2));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fName), "Ada");
	// The frame is the entry's parent; its default hands the key on to the window.
	EXPECT_EQ(fWindow->CurrentFocus(), fName);
}

TEST_F(EditEntryTest, TabToParentTellsEveryAncestorPassed)
{
	// An entry straight in the pane (no frame), as a table's cell editor sits.
	LibEditEntry* cell = new LibEditEntry(BPoint(90, 120), 100, "cell", B_FOLLOW_NONE, 2);
	// Added last, the cell comes after zip in the walk.
	fPane->AddChild(cell);
	Locked([&] {
		cell->SetTabToParent(true);
		cell->MakeFocus(true);
	});
	ShowWindow();
	// No field is named here, so the text goes to the cell, which was given the focus before the
	// window was shown.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "x"));
	Tab();
	EXPECT_EQ(fPane->keys, "\t");
	// The pane was the last branch: the walk wrapped to the first field.
	EXPECT_EQ(fWindow->CurrentFocus(), fName);
}

TEST_F(EditEntryTest, CheckEmptyAlertsWithTheLabelAndTakesTheFocus)
{
	// A field that holds nothing but spaces counts as empty.
	Locked([&] { fCity->SetText("   "); });
	ShowWindow();
	// The answer must be set beforehand, because CheckEmpty() raises the alert within the call
	// below.
	vn_test::AnswerNextAlert(0);
	// Starting from true, a false result can only come from the call.
	bool result = true;
	Locked([&] { result = fCity->CheckEmpty(true); });
	EXPECT_FALSE(result);
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "");
	EXPECT_EQ(alerts[0].text, "City is required.");
	EXPECT_EQ(alerts[0].buttons, std::vector<std::string> { "OK" });
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);

	Locked([&] {
		fName->SetText(" x");
		result = fName->CheckEmpty(true);
	});
	EXPECT_TRUE(result);
	// A leading space does not make " x" empty, so no second alert was added.
	EXPECT_EQ(vn_test::Alerts().size(), 1u);
}

TEST_F(EditEntryTest, ShowAndHideAreCountedOnceAndMoveTheFrame)
{
	ShowWindow();
	Locked([&] {
		// A plain BView counts its Hide() calls, so two of them and one Show() would leave it
		// hidden. Here one Show() is enough.
		fCity->Hide();
		fCity->Hide();
		fCity->Show();
	});
	ASSERT_TRUE(vn_test::WaitForIdle());
	bool hidden = true;
	Locked([&] { hidden = fCity->EditFrame()->IsHidden() || fCity->IsHidden(); });
	EXPECT_FALSE(hidden);
	Locked([&] { fCity->Hide(); });
	// Hiding the entry hides its frame as well.
	Locked([&] { hidden = fCity->EditFrame()->IsHidden(); });
	EXPECT_TRUE(hidden);
}

TEST_F(EditEntryTest, SwitchingOffTheFocusedFieldMovesTheFocusOn)
{
	ShowWindow();
	ASSERT_TRUE(vn_test::Click(fWindow, "name", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	Locked([&] { fName->SetEditable(false); });
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);
	Screenshot(fWindow, "edit-not-editable");
	ASSERT_TRUE(vn_test::TypeText(fWindow, "typed", "name"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Text sent to the field by name leaves it empty while it is not editable.
	EXPECT_EQ(TextOf(fName), "");
}

TEST_F(EditEntryTest, PendingEditIsCommittedAtOnceAndOnlyOnce)
{
	ShowWindow();
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Ada", "name"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	bool committed = false;
	int countAtCommit = -1;
	Locked([&] {
		committed = LibCommitPendingEdit(fWindow);
		// Delivered within the call: a Save handled right after sees it.
		countAtCommit = fWindow->Count(kNameChanged);
	});
	EXPECT_TRUE(committed);
	EXPECT_EQ(countAtCommit, 1);
	// Nothing more is pending, not even when the focus leaves.
	Locked([&] { committed = LibCommitPendingEdit(fWindow); });
	EXPECT_FALSE(committed);
	Tab();
	EXPECT_EQ(fWindow->Count(kNameChanged), 1);
	// Typing again makes a new change.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "x", "name"));
	Tab();
	// One change from the commit and one from the Tab after the new typing make two.
	EXPECT_EQ(fWindow->Count(kNameChanged), 2);
}

} // namespace
