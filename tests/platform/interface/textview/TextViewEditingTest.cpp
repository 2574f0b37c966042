/*
 * Exercises one BTextView, fText, through typed keys, mouse input, clipboard shortcuts and dropped
 * text, and compares its text and selection after the steps. Selections are written as "start-end"
 * in UTF-8 bytes with an exclusive end, so "é" counts two and "日" three, and equal numbers mean a
 * bare caret. Direct calls on the view go through Locked, while input goes through the window as a
 * user's would. A derived fixture swaps in a view that records its insert and delete hooks. The
 * clipboard is shared by the whole desktop, so a test fills it before pasting from it.
 */
#include <AppDefs.h>
#include <Clipboard.h>
#include <Message.h>
#include <TypeConstants.h>
#include <cmath>

#include "TextViewFixture.h"

using namespace vn_test;

TEST_F(TextViewTest, TypingAndEditingKeysMoveByWholeCharacters)
{
	Type("aé日b");
	EXPECT_EQ(Text(), "aé日b");
	// 1 + 2 + 3 + 1 bytes.
	EXPECT_EQ(Selection(), "7-7");

	// Each step starts from the state the previous one left. Left goes over "b" to 6 and over "日"
	// to 3; after Right, Backspace takes the three bytes of "日" at once, then the two of "é". The
	// last step shows that Backspace in an empty text does nothing.
	struct Step {
		SpecialKey key;
		uint32 mods;
		const char* text;
		const char* selection;
	} steps[] = {
		{ KEY_LEFT, 0, "aé日b", "6-6" },
		{ KEY_LEFT, 0, "aé日b", "3-3" },
		{ KEY_RIGHT, 0, "aé日b", "6-6" },
		{ KEY_BACKSPACE, 0, "aéb", "3-3" },
		{ KEY_BACKSPACE, 0, "ab", "1-1" },
		{ KEY_DELETE, 0, "a", "1-1" },
		{ KEY_HOME, 0, "a", "0-0" },
		{ KEY_DELETE, 0, "", "0-0" },
		{ KEY_BACKSPACE, 0, "", "0-0" },
	};
	for (const Step& step : steps) {
		Key(step.key, step.mods);
		EXPECT_EQ(Text(), step.text);
		EXPECT_EQ(Selection(), step.selection);
	}

	// Selecting with Shift and typing over the selection.
	Type("ü日本 x");
	Key(KEY_HOME);
	Key(KEY_RIGHT, B_SHIFT_KEY);
	Key(KEY_RIGHT, B_SHIFT_KEY);
	// Two characters, but 2 + 3 bytes.
	EXPECT_EQ(Selection(), "0-5");
	Type("Z");
	EXPECT_EQ(Text(), "Z本 x");
	// The caret stands at 1 after the "Z". Shift-End extends to 6 and Shift-Left pulls that end
	// back to 5, so Backspace removes "本" and the blank.
	Key(KEY_END, B_SHIFT_KEY);
	Key(KEY_LEFT, B_SHIFT_KEY);
	EXPECT_EQ(Selection(), "1-5");
	Key(KEY_BACKSPACE);
	EXPECT_EQ(Text(), "Zx");
}

TEST_F(TextViewTest, EnterUpDownAndDocumentEnds)
{
	Type("one\ntwo\nthree");
	EXPECT_EQ(Text(), "one\ntwo\nthree");
	int32 lines = 0;
	Locked([&] { lines = fText->CountLines(); });
	EXPECT_EQ(lines, 3);

	// The lines start at bytes 0, 4 and 8, and the caret is at the end, 13.
	Key(KEY_UP);
	EXPECT_EQ(Selection(), "7-7"); // end of "two", as near the old x as the line allows
	Key(KEY_UP);
	EXPECT_EQ(Selection(), "3-3");
	// There is no line above the first, so Up goes to the start of the text.
	Key(KEY_UP);
	EXPECT_EQ(Selection(), "0-0");
	Key(KEY_DOWN, B_SHIFT_KEY);
	EXPECT_EQ(Selection(), "0-4");
	Key(KEY_END, B_COMMAND_KEY);
	EXPECT_EQ(Selection(), "13-13");
	Key(KEY_HOME, B_COMMAND_KEY | B_SHIFT_KEY);
	EXPECT_EQ(Selection(), "0-13");
	// Left drops the selection and leaves the caret at its start, 0, from where the next key
	// reaches the end of "one".
	Key(KEY_LEFT);
	Key(KEY_RIGHT, B_COMMAND_KEY);
	EXPECT_EQ(Selection(), "3-3"); // word by word
}

TEST_F(TextViewTest, InputMethodTextArrivesAsOneKey)
{
	// A composed text from an input method is one B_KEY_DOWN with many bytes.
	Type("[]");
	Key(KEY_LEFT);
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", "日本語");
	key.AddInt32("modifiers", 0);
	// Posted straight to the view as its handler, since no single key could produce these bytes.
	ASSERT_EQ(fWindow->PostMessage(&key, fText), B_OK);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Text(), "[日本語]");
	// The caret was at 1, behind the bracket, and three characters of three bytes each went in.
	EXPECT_EQ(Selection(), "10-10");
}

TEST_F(TextViewTest, MouseSelectsByDragWordAndLine)
{
	SetText("hello brave world\nsecond line");
	// A point 2 pixels left of a CharPoint picks the offset before that character, 2 pixels right
	// the one after it. That is why ending on character 4 selects up to 5.
	ASSERT_TRUE(Drag(fWindow, "text", CharPoint(0) - BPoint(2, 0), CharPoint(4) + BPoint(2, 0)));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Selection(), "0-5");

	// A double click is sent as a click with count 1 followed by one with count 2, as a mouse
	// would. Offset 8 lies in "brave", bytes 6 to 11.
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(8), 1));
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(8), 2));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Selection(), "6-11");

	ASSERT_TRUE(Click(fWindow, "text", CharPoint(20), 1));
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(20), 2));
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(20), 3));
	ASSERT_TRUE(WaitForIdle());
	// The first line has 17 bytes and a line break, so the second starts at 18 and ends at 29.
	EXPECT_EQ(Selection(), "18-29");

	// A click puts the caret; Shift-click extends from it.
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(2) - BPoint(2, 0)));
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(13) - BPoint(2, 0), 1, B_SHIFT_KEY));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Selection(), "2-13");

	// A click below the text puts the caret at its end.
	ASSERT_TRUE(Click(fWindow, "text", BPoint(20, 180)));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Selection(), "29-29");
}

TEST_F(TextViewTest, ClipboardRoundTripAndUndo)
{
	Type("hello world");
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(8), 1));
	ASSERT_TRUE(Click(fWindow, "text", CharPoint(8), 2));
	ASSERT_TRUE(WaitForIdle());
	Shortcut('c');
	// Drops the selection and goes to the end; otherwise the paste would replace "world" with
	// itself.
	Key(KEY_END, B_COMMAND_KEY);
	Shortcut('v');
	EXPECT_EQ(Text(), "hello worldworld");

	// The desktop clipboard holds the copied text.
	ASSERT_TRUE(be_clipboard->Lock());
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size), "world");
	be_clipboard->Unlock();

	Shortcut('z');
	EXPECT_EQ(Text(), "hello world");
	bool isRedo = false;
	undo_state state = B_UNDO_UNAVAILABLE;
	// The first undo took back only the paste, so the next step is the typing, which one more undo
	// removes as a whole.
	Locked([&] { state = fText->UndoState(&isRedo); });
	EXPECT_EQ(state, B_UNDO_TYPING);
	EXPECT_FALSE(isRedo);
	Shortcut('z');
	EXPECT_EQ(Text(), "");
	// With nothing left to undo, Undo redoes.
	Shortcut('z');
	EXPECT_EQ(Text(), "hello world");

	Shortcut('a');
	EXPECT_EQ(Selection(), "0-11");
	Shortcut('x');
	EXPECT_EQ(Text(), "");
	Shortcut('z');
	EXPECT_EQ(Text(), "hello world");
	// Undoing the cut brings back the selection along with the text.
	EXPECT_EQ(Selection(), "0-11");
	// An edit by the program makes the old undo steps meaningless.
	Locked([&] { fText->Insert(0, "X", 1); });
	Locked([&] { state = fText->UndoState(nullptr); });
	EXPECT_EQ(state, B_UNDO_UNAVAILABLE);
}

TEST_F(TextViewTest, DisallowedCharactersAndByteLimit)
{
	Locked([&] {
		fText->DisallowChar(';');
		fText->DisallowChar(0x65e5); // 日
		fText->SetMaxBytes(6);
	});
	// The semicolon and "日" are dropped, leaving 3 bytes. "本" then fills the limit of 6 exactly,
	// and "d" would be the seventh.
	Type("a;b日c");
	EXPECT_EQ(Text(), "abc");
	Type("本");
	EXPECT_EQ(Text(), "abc本");
	Type("d");
	EXPECT_EQ(Text(), "abc本"); // past the limit
	// From here on only "日" is refused, so the semicolon in the pasted text stays.
	Locked([&] { fText->AllowChar(';'); });

	// Pasted text loses disallowed characters and is cut to the limit at a
	// character boundary.
	auto setClipboard = [](const std::string& text) {
		ASSERT_TRUE(be_clipboard->Lock());
		// Clear empties the old contents first, and Commit hands the new ones to the system;
		// without it the change would stay local.
		be_clipboard->Clear();
		be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
		be_clipboard->Commit();
		be_clipboard->Unlock();
	};
	SetText("ab");
	Locked([&] { fText->Select(2, 2); });
	setClipboard("日x;üyz");
	Shortcut('v');
	// "ab" leaves 4 bytes free. Without "日", the characters "x", ";" and "ü" use up 1 + 1 + 2 of
	// them, and "yz" is cut off.
	EXPECT_EQ(Text(), "abx;ü");
	EXPECT_EQ(Selection(), "6-6");
	// The selection's bytes make room; the second ü does not fit.
	Locked([&] { fText->Select(1, 3); });
	// Replacing "bx" leaves 4 bytes of text and room for 2, enough for one "ü".
	setClipboard("üü");
	Shortcut('v');
	EXPECT_EQ(Text(), "aü;ü");
}

namespace {

// Records the hooks and upper-cases what is inserted, as an edit field might.
class HookView : public BTextView {
public:
	HookView() :
	    BTextView(BRect(10, 10, 309, 209), "text", BRect(3, 3, 296, 196), B_FOLLOW_ALL,
	        B_WILL_DRAW | B_NAVIGABLE)
	{
	}
	// Insert and delete calls share one list, so their order can be checked too.
	std::vector<std::string> calls;

protected:
	// Upper-casing works byte by byte, which keeps the length but suits only ASCII text. The cast
	// to uint8 is needed because toupper is undefined for negative values. The call is logged
	// before the base class makes the change, and without that base call nothing would be
	// inserted.
	void
	InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs) override
	{
		std::string upper(text, length);
		for (char& c : upper)
			c = char(toupper(uint8(c)));
		calls.push_back("insert " + upper + " at " + std::to_string(offset));
		BTextView::InsertText(upper.data(), length, offset, runs);
	}
	void
	DeleteText(int32 from, int32 to) override
	{
		calls.push_back("delete " + std::to_string(from) + "-" + std::to_string(to));
		BTextView::DeleteText(from, to);
	}
};

// Runs the same fixture on a HookView. The cast in Hooks() is valid only because MakeView()
// creates that type.
class HookViewTest : public TextViewTest {
protected:
	BTextView*
	MakeView() override
	{
		return new HookView;
	}
	HookView*
	Hooks()
	{
		return static_cast<HookView*>(fText);
	}
};

} // namespace

TEST_F(HookViewTest, HooksSeeTypingProgramEditsAndUndo)
{
	Type("ab");
	Key(KEY_BACKSPACE);
	Locked([&] {
		fText->Insert(0, "xy", 2);
		fText->Delete(0, 1);
		fText->Select(0, 2);
	});
	// The text has gone from "AB" to "A", "XYA" and "YA", now all selected. Typing over it calls
	// the delete hook and then the insert hook, and a single undo reverses both.
	Type("q");
	Shortcut('z');
	EXPECT_EQ(Text(), "YA");
	std::vector<std::string> expected = {
		"insert A at 0",
		"insert B at 1",
		"delete 1-2",
		"insert XY at 0",
		"delete 0-1",
		"delete 0-2",
		"insert Q at 0",
		// Undo goes through the hooks too.
		"delete 0-1",
		"insert YA at 0",
	};
	EXPECT_EQ(Hooks()->calls, expected);
}

TEST_F(TextViewTest, TabIsTextInAnEditableViewAndNavigatesOtherwise)
{
	Type("a\tb");
	EXPECT_EQ(Text(), "a\tb");
	BView* other = nullptr;
	Locked([&] {
		// Gives Tab another navigable view to go to once the text view no longer takes it as text.
		other
		    = new BView(BRect(320, 10, 380, 30), "other", B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
		fWindow->AddChild(other);
		fText->MakeEditable(false);
	});
	Key(KEY_TAB);
	bool moved = false;
	Locked([&] { moved = other->IsFocus(); });
	EXPECT_TRUE(moved);
	EXPECT_EQ(Text(), "a\tb");
}

TEST_F(TextViewTest, NonEditableTextIsStillSelectableAndCopyable)
{
	SetText("read only");
	Locked([&] { fText->MakeEditable(false); });
	Type("zz");
	Key(KEY_BACKSPACE);
	EXPECT_EQ(Text(), "read only");
	// Selects the 4 bytes of "read". Copy must work on it, while cut and paste must leave the text
	// alone.
	ASSERT_TRUE(Drag(fWindow, "text", CharPoint(0) - BPoint(2, 0), CharPoint(3) + BPoint(2, 0)));
	ASSERT_TRUE(WaitForIdle());
	Shortcut('c');
	Shortcut('x');
	Shortcut('v');
	EXPECT_EQ(Text(), "read only");
	ASSERT_TRUE(be_clipboard->Lock());
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size), "read");
	be_clipboard->Unlock();
}

namespace {

// Starts dragging a text when pressed.
class DragSource : public BView {
public:
	DragSource() :
	    BView(BRect(320, 10, 380, 60), "source", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}
	// Starts the drag right at the press, while the button is held. The 8 bytes include the
	// trailing blank that separates the words after the drop.
	void
	MouseDown(BPoint) override
	{
		BMessage drag(B_SIMPLE_DATA);
		drag.AddData("text/plain", B_MIME_TYPE, "dropped ", 8);
		DragMessage(&drag, Bounds());
	}
};

} // namespace

TEST_F(TextViewTest, DroppedTextGoesWhereItIsDropped)
{
	SetText("one two");
	Locked([&] { fWindow->AddChild(new DragSource); });
	ASSERT_TRUE(WaitForIdle());
	// The target point in the source's coordinates (it sits at 320, 10).
	BPoint target = CharPoint(4) - BPoint(2, 0) + BPoint(10, 10) - BPoint(320, 10);
	// The text view starts at 10, 10 in the window, so x shifts by 10 - 320 = -310 and y stays the
	// same.
	ASSERT_TRUE(Drag(fWindow, "source", BPoint(10, 10), target));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Text(), "one dropped two");
	// The dropped text is left selected: 4 + 8 = 12.
	EXPECT_EQ(Selection(), "4-12");
}

TEST_F(TextViewTest, CaretBlinksWhileTheViewHasTheFocus)
{
	// Between two blanks nothing but the caret is drawn.
	Type("o  o");
	BPoint where;
	Locked([&] {
		float height = 0;
		BPoint caret = fText->PointAt(2, &height);
		fText->Select(2, 2);
		BRect frame = fText->vn_FrameInWindow();
		// The caret stands in the column after the one the letter before ends in.
		where = BPoint(frame.left + std::floor(caret.x) + 1, frame.top + caret.y + height / 2);
	});
	// Starts from white, so a pixel that could not be read counts as not dark.
	auto dark = [&] {
		uint8 r = 255, g = 255, b = 255;
		GetPixel(fWindow, where, &r, &g, &b);
		return r < 100;
	};
	ASSERT_TRUE(WaitForIdle());
	// Waiting for the light phase and then for the dark one proves a change; a caret that stayed
	// on would fail the first wait.
	EXPECT_TRUE(WaitUntil([&] { return !dark(); }));
	EXPECT_TRUE(WaitUntil([&] { return dark(); }));
	// Without the focus there is no caret.
	Locked([&] { fText->MakeFocus(false); });
	ASSERT_TRUE(WaitForIdle());
	EXPECT_FALSE(dark());
}

TEST_F(TextViewTest, DraggingTheSelectionMovesItAndAClickOnItPlacesTheCaret)
{
	SetText("one two three");
	Locked([&] { fText->Select(4, 7); });
	// The press has to fall inside the selection to move it; elsewhere it would begin a new one.
	// The drop is at 13, the end of the text.
	ASSERT_TRUE(Drag(fWindow, "text", CharPoint(5), CharPoint(12) + BPoint(3, 0)));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Text(), "one  threetwo");
	// Taking out the three bytes of "two" moves the drop offset from 13 to 10, and both blanks
	// around the word remain.
	EXPECT_EQ(Selection(), "10-13");
	// One undo reverses removal and insertion together and restores the old selection.
	Shortcut('z');
	EXPECT_EQ(Text(), "one two three");
	EXPECT_EQ(Selection(), "4-7");

	ASSERT_TRUE(Click(fWindow, "text", CharPoint(5) - BPoint(2, 0)));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Selection(), "5-5");
}
