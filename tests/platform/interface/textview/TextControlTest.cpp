/*
 * Drives a window with two one-line text controls through synthetic keys and clicks, then checks
 * the messages the window received, the focus, the texts and some drawn pixels. Input is handled
 * in the window's own thread, so a test sends it, calls WaitForIdle and only then looks at the
 * result. Views of the shown window are changed under its lock, which is released again before
 * waiting, since the window could not work through its input otherwise. The recorded messages tell
 * a modification from an invocation by their what codes.
 */
#include <cmath>
#include <sys/stat.h>

#include <Button.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "GuiFixture.h"

using namespace vn_test;

namespace {

// The name control gets two codes so that Count can tell a change while typing from a finished
// entry.
enum {
	kNameChanged = 'nmch',
	kNameModified = 'nmmd',
	kCityChanged = 'ctch',
};

class TextControlTest : public GuiTest {
protected:
	// The base fixture is set up first. The controls are added before the window is shown, while
	// its thread is not yet running, and in this order, which is also the order in which Tab
	// visits them.
	void
	SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new RecordingWindow(BRect(100, 100, 419, 379), "Controls");
		fName = new BTextControl(
		    BRect(10, 10, 300, 30), "name", "Name:", "Ann", new BMessage(kNameChanged));
		fName->SetModificationMessage(new BMessage(kNameModified));
		fCity = new BTextControl(
		    BRect(10, 40, 300, 60), "city", "City:", "", new BMessage(kCityChanged));
		fWindow->AddChild(fName);
		fWindow->AddChild(fCity);
		ShowAndWait(fWindow);
	}

	// Walks the recorded messages without taking the window's lock, so call it after WaitForIdle,
	// when no more are being added. The total covers the whole test so far, not the time since the
	// last call.
	int
	Count(uint32 what)
	{
		int n = 0;
		for (const BMessage& m : fWindow->received)
			n += m.what == what ? 1 : 0;
		return n;
	}

	// Copies the text while the lock is held, because Text() returns a pointer into the view's own
	// buffer. If the window cannot be locked the result is an empty string.
	std::string
	NameText()
	{
		std::string text;
		if (fWindow->Lock()) {
			text = fName->Text();
			fWindow->Unlock();
		}
		return text;
	}

	RecordingWindow* fWindow = nullptr;
	BTextControl* fName = nullptr;
	BTextControl* fCity = nullptr;
};

} // namespace

TEST_F(TextControlTest, ModificationOnEveryChangeInvocationOnEnterAndLeaving)
{
	// Focusing selects the text, so typing replaces it.
	ASSERT_TRUE(TypeText(fWindow, "Bo", "name"));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(NameText(), "Bo");
	// Replacing the selection (delete + insert) and the second key: three changes.
	EXPECT_EQ(Count(kNameModified), 3);
	// Typing alone does not invoke the control; that takes Enter or leaving the field.
	EXPECT_EQ(Count(kNameChanged), 0);

	ASSERT_TRUE(TypeKey(fWindow, KEY_ENTER));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Count(kNameChanged), 1);
	EXPECT_EQ(NameText(), "Bo"); // no line break in a one-line field

	// Leaving without a change since Enter sends nothing; after one it does.
	ASSERT_TRUE(TypeKey(fWindow, KEY_TAB));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Count(kNameChanged), 1);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_TRUE(fCity->TextView()->IsFocus());
	fWindow->Unlock();

	// This edit comes after Enter, so leaving now raises the count from 1 to 2.
	ASSERT_TRUE(TypeText(fWindow, "b", "name"));
	ASSERT_TRUE(TypeKey(fWindow, KEY_TAB));
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Count(kNameChanged), 2);

	// The program's SetText is no user change.
	int before = Count(kNameModified);
	ASSERT_TRUE(fWindow->Lock());
	fName->SetText("Carl");
	fWindow->Unlock();
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Count(kNameModified), before);
	EXPECT_EQ(NameText(), "Carl");

	// The invocation carries the control as its source.
	for (const BMessage& m : fWindow->received) {
		// Modification messages are in the same list and are passed over.
		if (m.what == kNameChanged) {
			void* source = nullptr;
			EXPECT_EQ(m.FindPointer("source", &source), B_OK);
			EXPECT_EQ(source, fName);
		}
	}
}

TEST_F(TextControlTest, TabLeavesForTheNextNavigableViewAndShiftTabComesBack)
{
	BButton* button = nullptr;
	ASSERT_TRUE(fWindow->Lock());
	// The window is already running here, so adding a view and moving the focus both need the
	// lock.
	button = new BButton(BRect(10, 80, 100, 104), "ok", "OK", new BMessage('okay'));
	fWindow->AddChild(button);
	fName->MakeFocus(true);
	fWindow->Unlock();
	// The steps build on each other, starting from "name": Tab goes to "city", "ok" and round to
	// "name" again, then Shift-Tab wraps back to "ok" and "city".
	struct Step {
		uint32 mods;
		const char* focus;
	} steps[] = {
		{ 0, "city" },
		{ 0, "ok" },
		{ 0, "name" },
		{ B_SHIFT_KEY, "ok" },
		{ B_SHIFT_KEY, "city" },
	};
	for (const Step& step : steps) {
		ASSERT_TRUE(TypeKey(fWindow, KEY_TAB, step.mods));
		ASSERT_TRUE(WaitForIdle());
		ASSERT_TRUE(fWindow->Lock());
		// A text control's focus sits in its inner text view, so the parent's name is the one to
		// compare. The button takes the focus itself and is known by its own name. The name is
		// copied before the lock is released.
		BView* focus = fWindow->CurrentFocus();
		std::string name = focus == nullptr ? "none"
		    : focus->Parent() != nullptr && dynamic_cast<BTextControl*>(focus->Parent()) != nullptr
		    ? focus->Parent()->Name()
		    : focus->Name();
		fWindow->Unlock();
		EXPECT_EQ(name, step.focus);
	}
	// No tab character went into a field.
	EXPECT_EQ(NameText(), "Ann");
}

TEST_F(TextControlTest, DividerAlignmentAndPastedLineBreaks)
{
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_GT(fName->Divider(), fName->StringWidth("Name:"));
	fName->SetDivider(80);
	EXPECT_EQ(fName->Divider(), 80);
	// Moving the divider must move the inner text view as well, or the label and the text would
	// overlap.
	EXPECT_GE(fName->TextView()->Frame().left, 80);
	fName->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
	alignment label, text;
	fName->GetAlignment(&label, &text);
	EXPECT_EQ(text, B_ALIGN_RIGHT);
	EXPECT_EQ(fName->TextView()->Alignment(), B_ALIGN_RIGHT);
	// Right-aligned: the text ends at the text rectangle's right edge.
	BTextView* view = fName->TextView();
	// The offset equal to the text length gives the point behind the last character. The tolerance
	// of 1.5 pixels allows for fractional glyph widths.
	BPoint end = view->PointAt(view->TextLength());
	EXPECT_NEAR(end.x, view->TextRect().right, 1.5);
	// The nine bytes are "two", a line break and "lines". The field turns the break into a blank,
	// which keeps the text on one line.
	view->Insert(0, "two\nlines", 9);
	EXPECT_EQ(std::string(fName->Text()), "two linesAnn");
	EXPECT_EQ(view->CountLines(), 1);
	fWindow->Unlock();
}

TEST_F(TextControlTest, Screenshot)
{
	ASSERT_TRUE(fWindow->Lock());
	BTextView* text = new BTextView(BRect(12, 80, 290, 250), "notes", BRect(2, 2, 276, 168),
	    B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
	BScrollView* scroll = new BScrollView("notes_scroll", text, B_FOLLOW_ALL, 0, false, true);
	fWindow->AddChild(scroll);
	text->SetText("A multi-line text view wraps its words inside the text rectangle, "
	              "shows the selection and the caret.\n\nSecond paragraph: ünïcödé, 日本語, "
	              "tabs\tand\tmore.\nThe last line");
	// Must come before SetFontAndColor: in a view that is not stylable, a font applies to the
	// whole text and not to a range.
	text->SetStylable(true);
	BFont bold(be_bold_font);
	rgb_color blue = make_color(0, 0, 180);
	// Bytes 2 to 12 are "multi-line"; the end offset is exclusive.
	text->SetFontAndColor(2, 12, &bold, B_FONT_ALL, &blue);
	fCity->SetText("Gdańsk");
	text->MakeFocus(true);
	// Bytes 18 to 22 are the word "view", whose background is sampled below.
	text->Select(18, 22);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForIdle());

	// The selection is drawn in the highlight colour behind its text.
	ASSERT_TRUE(fWindow->Lock());
	BPoint inSelection = text->PointAt(20);
	BPoint onScreen = text->ConvertToParent(text->ConvertToParent(inSelection));
	(void)onScreen;
	BRect frame = text->vn_FrameInWindow();
	// One pixel right of and below the top left corner of the selected "v", where the background
	// shows above the small letter. The view's position in the window is added because GetPixel
	// gets window coordinates.
	BPoint windowPoint(frame.left + text->PointAt(18).x + 1, frame.top + inSelection.y + 1);
	rgb_color highlight = tint_color(text->ViewColor(), B_DARKEN_2_TINT);
	fWindow->Unlock();
	uint8 r = 0, g = 0, b = 0;
	ASSERT_TRUE(GetPixel(fWindow, windowPoint, &r, &g, &b));
	EXPECT_EQ(r, highlight.red);
	EXPECT_EQ(g, highlight.green);

	// The result is ignored because the directory may already exist. If it could not be made,
	// saving the image fails the test.
	mkdir("/tmp/varnook-shots", 0755);
	ASSERT_TRUE(SaveWindowImage(fWindow, "/tmp/varnook-shots/textview.png"));
	ASSERT_TRUE(SaveWindowImage(fWindow, "textview.png"));

	// The caret: with an empty selection a dark line stands at the offset.
	ASSERT_TRUE(fWindow->Lock());
	fName->TextView()->MakeFocus(true);
	fName->TextView()->Select(1, 1);
	BRect nameFrame = fName->TextView()->vn_FrameInWindow();
	float height = 0;
	BPoint caret = fName->TextView()->PointAt(1, &height);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(SaveWindowImage(fWindow, "/tmp/varnook-shots/textview-caret.png"));
	// Samples halfway down the line, one column after the one in which the first letter ends,
	// because the caret is drawn there.
	ASSERT_TRUE(GetPixel(fWindow,
	    BPoint(nameFrame.left + std::floor(caret.x) + 1, nameFrame.top + caret.y + height / 2), &r,
	    &g, &b));
	EXPECT_LT(r, 80);
}

TEST_F(TextControlTest, SelectedTextIsPastedWithTheMiddleButton)
{
	using namespace vn_test;
	// Selecting "Ann" (a double click) makes it the primary selection; the
	// middle button pastes it where it is pressed, the clipboard untouched.
	ASSERT_TRUE(fWindow->Lock());
	fCity->SetText("Rome");
	// Points are in the text view's coordinates. PointAt gives the top of the line, so 4 pixels
	// down lands on the letters.
	BPoint onName = fName->TextView()->PointAt(1) + BPoint(0, 4);
	// Offset 4 is the end of "Rome"; 3 pixels further right is past the last letter.
	BPoint cityEnd = fCity->TextView()->PointAt(4) + BPoint(3, 4);
	fWindow->Unlock();
	ASSERT_TRUE(Click(fWindow, "_input_", onName, 2));
	ASSERT_TRUE(WaitForIdle());
	BTextView* city = fCity->TextView();
	// The name "_input_" led to the first control's inner view, so the second is addressed by the
	// control's own name. That needs the point converted from the text view through the screen to
	// the control.
	ASSERT_TRUE(Click(fWindow, "city", fCity->ConvertFromScreen(city->ConvertToScreen(cityEnd)), 1,
	    0, B_TERTIARY_MOUSE_BUTTON));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_STREQ(fCity->Text(), "RomeAnn");
	EXPECT_STREQ(fName->Text(), "Ann");
	int32 start = 0, end = 0;
	city->GetSelection(&start, &end);
	// The caret ends up behind the pasted text: 4 bytes of "Rome" plus 3 of "Ann".
	EXPECT_EQ(start, 7);
	EXPECT_EQ(end, 7);
	fWindow->Unlock();

	// A hidden (password) field's selection stays private.
	ASSERT_TRUE(fWindow->Lock());
	// Hidden before the text is set, so "secret" is never selectable as plain text.
	fName->TextView()->HideTyping(true);
	fName->SetText("secret");
	fWindow->Unlock();
	ASSERT_TRUE(Click(fWindow, "_input_", onName, 2));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(Click(fWindow, "city", fCity->ConvertFromScreen(city->ConvertToScreen(cityEnd)), 1,
	    0, B_TERTIARY_MOUSE_BUTTON));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(fWindow->Lock());
	// Only the absence of the secret is checked, whatever else the middle button may have pasted.
	EXPECT_EQ(std::string(fCity->Text()).find("secret"), std::string::npos) << fCity->Text();
	fWindow->Unlock();
}
