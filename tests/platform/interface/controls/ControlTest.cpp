/*
 * Drives buttons, check boxes, radio buttons and picture buttons with synthetic mouse and key
 * input, and checks their values, the messages they post and some of their pixels. Each test
 * builds a window through the fixture, adds controls to fPanel, shows the window and then
 * alternates input with WaitForIdle, because the window handles input on its own time and results
 * may be read only after it has settled. Posted messages pile up in the MessageWindow for the
 * whole test, so the counts taken from With() are running totals. Click points are relative to the
 * named control, while PixelAt takes window coordinates, which equal the panel's because the panel
 * starts at the window's origin.
 */
#include "ControlsFixture.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Picture.h>
#include <PictureButton.h>
#include <RadioButton.h>

namespace {

const uint32 kOk = 'okay';
const uint32 kCancel = 'cncl';
const uint32 kCheck = 'chck';
const uint32 kRadio = 'radi';
const uint32 kPicture = 'pict';

} // namespace

TEST_F(ControlsTest, ClickingAButtonPostsItsMessageWithTheStandardFields)
{
	MessageWindow* window = NewWindow(200, 100);
	// The button takes ownership of the message, and the panel takes ownership of the button, so
	// the test deletes neither.
	BMessage* message = new BMessage(kOk);
	message->AddString("extra", "kept");
	BButton* button = new BButton(BRect(10, 10, 89, 24), "ok", "OK", message);
	fPanel->AddChild(button);
	ShowAndWait(window);

	ASSERT_TRUE(vn_test::Click(window, "ok", BPoint(20, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// What arrives is a copy of the button's message with the standard fields added, so the
	// "extra" string must still be in it.
	std::vector<BMessage> sent = window->With(kOk);
	ASSERT_EQ(sent.size(), 1u);
	void* source = nullptr;
	ASSERT_EQ(sent[0].FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, static_cast<void*>(button));
	EXPECT_TRUE(sent[0].HasInt64("when"));
	EXPECT_TRUE(sent[0].HasInt32("be:value"));
	EXPECT_STREQ(sent[0].GetString("extra", ""), "kept");
	// The invoker's own message stays as it was.
	EXPECT_FALSE(button->Message()->HasInt64("when"));
}

TEST_F(ControlsTest, AButtonPostsToTheTargetItWasGiven)
{
	// Made before the main window because NewWindow points fPanel at the newest window's panel; in
	// the other order the button would end up in "Other".
	MessageWindow* other = NewWindow(100, 60, "Other");
	ShowAndWait(other);
	MessageWindow* window = NewWindow(200, 100);
	BButton* button = new BButton(BRect(10, 10, 89, 24), "ok", "OK", new BMessage(kOk));
	fPanel->AddChild(button);
	ShowAndWait(window);
	// Without this the button would post to the window it sits in.
	ASSERT_EQ(button->SetTarget(other), B_OK);
	EXPECT_EQ(button->Target(), static_cast<BHandler*>(other));

	ASSERT_TRUE(vn_test::Click(window, "ok", BPoint(20, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(other->With(kOk).size(), 1u);
	EXPECT_TRUE(window->With(kOk).empty());

	// A target that has gone makes Invoke fail, quietly.
	ASSERT_TRUE(other->Lock());
	// Quit() needs the lock and deletes the window, so "other" must not be touched again. The
	// button still refers to it and has to find out that it is gone.
	other->Quit();
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::Click(window, "ok", BPoint(20, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(window->With(kOk).empty());
	// The test thread calls the button directly from here on, so it holds the window's lock as the
	// window's own thread would.
	ASSERT_TRUE(window->Lock());
	EXPECT_NE(button->Invoke(), B_OK);
	EXPECT_EQ(button->Target(), nullptr);
	// With a live target set again, the B_BAD_VALUE can only come from the missing message.
	button->SetMessage(nullptr);
	button->SetTarget(window);
	EXPECT_EQ(button->Invoke(), B_BAD_VALUE);
	window->Unlock();
}

TEST_F(ControlsTest, APressReleasedOutsideDoesNothing)
{
	MessageWindow* window = NewWindow(200, 100);
	BButton* button = new BButton(BRect(10, 10, 89, 24), "ok", "OK", new BMessage(kOk));
	BCheckBox* check
	    = new BCheckBox(BRect(10, 50, 150, 64), "check", "Check", new BMessage(kCheck));
	fPanel->AddChild(button);
	fPanel->AddChild(check);
	ShowAndWait(window);

	// The point (5, 40) lies below either control. For the button it is (15, 50) in the window,
	// which is the top row of the check box, so a release over another control must not operate
	// that one either.
	for (const char* name : { "ok", "check" }) {
		SCOPED_TRACE(name);
		ASSERT_TRUE(vn_test::MouseDown(window, name, BPoint(5, 5)));
		ASSERT_TRUE(vn_test::MouseMove(window, name, BPoint(5, 40)));
		ASSERT_TRUE(vn_test::MouseUp(window, name, BPoint(5, 40)));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
	EXPECT_TRUE(window->With(kOk).empty());
	EXPECT_TRUE(window->With(kCheck).empty());
	EXPECT_EQ(check->Value(), B_CONTROL_OFF);

	// Dragged out and back in before the release counts.
	ASSERT_TRUE(vn_test::MouseDown(window, "ok", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::MouseMove(window, "ok", BPoint(5, 40)));
	ASSERT_TRUE(vn_test::MouseMove(window, "ok", BPoint(6, 6)));
	ASSERT_TRUE(vn_test::MouseUp(window, "ok", BPoint(6, 6)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The total is exactly one, so the cancelled press from the loop has not been posted late.
	EXPECT_EQ(window->With(kOk).size(), 1u);
}

TEST_F(ControlsTest, ACheckBoxTogglesAndPostsItsNewValue)
{
	MessageWindow* window = NewWindow(200, 60);
	BCheckBox* check
	    = new BCheckBox(BRect(10, 10, 150, 24), "check", "Check", new BMessage(kCheck));
	fPanel->AddChild(check);
	ShowAndWait(window);

	ASSERT_TRUE(vn_test::Click(window, "check", BPoint(5, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(check->Value(), B_CONTROL_ON);
	// A click on the label counts as well.
	ASSERT_TRUE(vn_test::Click(window, "check", BPoint(40, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(check->Value(), B_CONTROL_OFF);

	// Each message carries the value at the time it was posted, so the first still says on
	// although the box is off by now. The default of -1 tells a missing field from B_CONTROL_OFF,
	// which is 0.
	std::vector<BMessage> sent = window->With(kCheck);
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[0].GetInt32("be:value", -1), B_CONTROL_ON);
	EXPECT_EQ(sent[1].GetInt32("be:value", -1), B_CONTROL_OFF);

	// SetValue in code sends nothing.
	check->SetValue(B_CONTROL_ON);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->With(kCheck).size(), 2u);
}

TEST_F(ControlsTest, RadioButtonsOfOneParentAreExclusive)
{
	MessageWindow* window = NewWindow(300, 120);
	BBox* group = new BBox(BRect(5, 5, 140, 110), "group");
	fPanel->AddChild(group);
	BRadioButton* radios[3];
	const char* names[3] = { "r0", "r1", "r2" };
	// The index lets the test tell which button posted, as all three share one what. The frames
	// are in the box's coordinates, 25 apart: the third runs from 70 to 84.
	for (int i = 0; i < 3; i++) {
		BMessage* message = new BMessage(kRadio);
		message->AddInt32("index", i);
		radios[i] = new BRadioButton(
		    BRect(10, 20 + i * 25, 120, 34 + i * 25), names[i], names[i], message);
		group->AddChild(radios[i]);
	}
	// A radio button in another parent is a group of its own.
	BRadioButton* outside
	    = new BRadioButton(BRect(150, 20, 280, 34), "outside", "Outside", nullptr);
	fPanel->AddChild(outside);
	// Both groups start with a button on, so the click on "r2" has one to turn off in its own
	// group and one to leave alone outside it.
	radios[0]->SetValue(B_CONTROL_ON);
	outside->SetValue(B_CONTROL_ON);
	ShowAndWait(window);

	ASSERT_TRUE(vn_test::Click(window, "r2", BPoint(5, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(radios[0]->Value(), B_CONTROL_OFF);
	EXPECT_EQ(radios[1]->Value(), B_CONTROL_OFF);
	EXPECT_EQ(radios[2]->Value(), B_CONTROL_ON);
	EXPECT_EQ(outside->Value(), B_CONTROL_ON);

	// A click on the one that is on keeps it on and posts again.
	ASSERT_TRUE(vn_test::Click(window, "r2", BPoint(5, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(radios[2]->Value(), B_CONTROL_ON);
	std::vector<BMessage> sent = window->With(kRadio);
	// Two clicks, two messages: "r0" going off as a side effect posted nothing.
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(sent[1].GetInt32("index", -1), 2);

	// Turning one on in code turns the others off too.
	radios[1]->SetValue(B_CONTROL_ON);
	EXPECT_EQ(radios[2]->Value(), B_CONTROL_OFF);
	EXPECT_EQ(radios[1]->Value(), B_CONTROL_ON);
}

TEST_F(ControlsTest, DisabledControlsIgnoreClicksAndKeys)
{
	MessageWindow* window = NewWindow(200, 120);
	BButton* button = new BButton(BRect(10, 10, 89, 24), "ok", "OK", new BMessage(kOk));
	BCheckBox* check
	    = new BCheckBox(BRect(10, 45, 150, 59), "check", "Check", new BMessage(kCheck));
	BRadioButton* radio
	    = new BRadioButton(BRect(10, 70, 150, 84), "radio", "Radio", new BMessage(kRadio));
	fPanel->AddChild(button);
	fPanel->AddChild(check);
	fPanel->AddChild(radio);
	// The element type is spelled out because pointers to three different classes do not form a
	// list by themselves.
	for (BControl* c : std::vector<BControl*> { button, check, radio })
		c->SetEnabled(false);
	ShowAndWait(window);

	// Each control gets both a click and a space, the key being addressed to it by name with no
	// modifiers.
	for (const char* name : { "ok", "check", "radio" }) {
		ASSERT_TRUE(vn_test::Click(window, name, BPoint(5, 7)));
		ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_SPACE, 0, name));
	}
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(window->With(kOk).empty());
	EXPECT_TRUE(window->With(kCheck).empty());
	EXPECT_TRUE(window->With(kRadio).empty());
	EXPECT_EQ(check->Value(), B_CONTROL_OFF);
	EXPECT_EQ(radio->Value(), B_CONTROL_OFF);

	// Enabled again, they work.
	check->SetEnabled(true);
	// The same click point as in the loop now works, which shows that the earlier silence came
	// from the disabled state and not from a miss.
	ASSERT_TRUE(vn_test::Click(window, "check", BPoint(5, 7)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(check->Value(), B_CONTROL_ON);
}

TEST_F(ControlsTest, SpaceOperatesTheFocusedControl)
{
	MessageWindow* window = NewWindow(200, 100);
	BButton* button = new BButton(BRect(10, 10, 89, 24), "ok", "OK", new BMessage(kOk));
	BCheckBox* check
	    = new BCheckBox(BRect(10, 50, 150, 64), "check", "Check", new BMessage(kCheck));
	fPanel->AddChild(button);
	fPanel->AddChild(check);
	ShowAndWait(window);

	// TypeKey is given no view name here, so the key goes wherever the focus is.
	check->MakeFocus(true);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_SPACE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(check->Value(), B_CONTROL_ON);
	EXPECT_EQ(window->With(kCheck).size(), 1u);

	// Moving the focus is the only change, yet the same key now presses the button.
	button->MakeFocus(true);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_SPACE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->With(kOk).size(), 1u);
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonWhereverTheFocusIs)
{
	MessageWindow* window = NewWindow(240, 100);
	BButton* cancel = new BButton(BRect(10, 60, 89, 74), "cancel", "Cancel", new BMessage(kCancel));
	BButton* ok = new BButton(BRect(120, 60, 199, 74), "ok", "OK", new BMessage(kOk));
	BCheckBox* check
	    = new BCheckBox(BRect(10, 10, 150, 24), "check", "Check", new BMessage(kCheck));
	fPanel->AddChild(check);
	fPanel->AddChild(cancel);
	fPanel->AddChild(ok);
	// Asked for before the button is in a window: it becomes the default
	// once it is.
	BButton* later = new BButton(BRect(0, 0, 50, 10), "later", "Later", nullptr);
	later->MakeDefault(true);
	EXPECT_TRUE(later->IsDefault());
	// It was never added to a parent, so nothing else would delete it.
	delete later;

	ok->MakeDefault(true);
	ShowAndWait(window);
	EXPECT_EQ(window->DefaultButton(), ok);
	EXPECT_TRUE(ok->IsDefault());

	// The focus sits on the check box so that Enter has another control it could operate. The box
	// must stay off while the default button posts.
	check->MakeFocus(true);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->With(kOk).size(), 1u);
	EXPECT_EQ(check->Value(), B_CONTROL_OFF);

	// Another default takes over; the first loses its look.
	cancel->MakeDefault(true);
	EXPECT_FALSE(ok->IsDefault());
	EXPECT_TRUE(cancel->IsDefault());
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->With(kCancel).size(), 1u);

	// A disabled default button does nothing.
	cancel->SetEnabled(false);
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Still the one message from the Enter before the button was disabled.
	EXPECT_EQ(window->With(kCancel).size(), 1u);
}

TEST_F(ControlsTest, ButtonsGrowToTheirFontAndTheDefaultFrameIsThicker)
{
	MessageWindow* window = NewWindow(240, 100);
	BButton* plain = new BButton(BRect(10, 10, 89, 24), "plain", "Plain", nullptr);
	BButton* main = new BButton(BRect(120, 10, 199, 24), "main", "Main", nullptr);
	fPanel->AddChild(plain);
	fPanel->AddChild(main);
	main->MakeDefault(true);
	// A 15-pixel-high button is too short for its label and grows down.
	EXPECT_GT(plain->Bounds().Height(), 14);
	// Height() is bottom minus top, so the frame from 10 to 24 started with 14. The top must stay
	// at 10, since the pixel rows read below count from it.
	EXPECT_EQ(plain->Frame().top, 10);
	ShowAndWait(window);

	// The outer rim is dark on both; one pixel in, the default button has
	// its second frame while the plain one shows its lit bevel.
	rgb_color rimPlain = PixelAt(window, BPoint(40, 10));
	rgb_color rimMain = PixelAt(window, BPoint(150, 10));
	EXPECT_LT(rimPlain.red, 140) << Str(rimPlain);
	EXPECT_LT(rimMain.red, 140) << Str(rimMain);
	EXPECT_EQ(Str(PixelAt(window, BPoint(40, 11))), "255,255,255");
	EXPECT_NE(Str(PixelAt(window, BPoint(150, 11))), "255,255,255");
	// Two rows in, the default button must still be dark.
	EXPECT_LT(PixelAt(window, BPoint(150, 12)).red, 140);
}

TEST_F(ControlsTest, TabMovesTheFocusAcrossTheControlsInOrder)
{
	MessageWindow* window = NewWindow(240, 160);
	BButton* first = new BButton(BRect(10, 10, 89, 24), "first", "First", nullptr);
	BCheckBox* check = new BCheckBox(BRect(10, 45, 150, 59), "check", "Check", nullptr);
	BCheckBox* disabled = new BCheckBox(BRect(10, 70, 150, 84), "disabled", "Disabled", nullptr);
	BRadioButton* radio = new BRadioButton(BRect(10, 95, 150, 109), "radio", "Radio", nullptr);
	BButton* last = new BButton(BRect(10, 120, 89, 134), "last", "Last", nullptr);
	// The order in which the views are added is the order Tab is expected to follow.
	for (BView* v : std::vector<BView*> { first, check, disabled, radio, last })
		fPanel->AddChild(v);
	disabled->SetEnabled(false);
	ShowAndWait(window);

	// Nothing has the focus at first, so the first Tab reaches "first". The disabled box is
	// skipped, and the fifth Tab wraps round from the last control to the first.
	std::vector<BView*> expected = { first, check, radio, last, first };
	for (BView* view : expected) {
		ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(window->CurrentFocus(), view) << (view != nullptr ? view->Name() : "none");
	}
	// From the first control, Shift-Tab wraps backwards to the last one.
	ASSERT_TRUE(vn_test::TypeKey(window, vn_test::KEY_TAB, B_SHIFT_KEY));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->CurrentFocus(), last);

	// The focus shows: a line in the navigation colour under the label.
	bool marked = false;
	// The whole frame is searched because the height of the line depends on the font. The scan
	// stops at the first match.
	BRect frame = last->Frame();
	for (float y = frame.top; y <= frame.bottom && !marked; y++) {
		for (float x = frame.left; x <= frame.right && !marked; x++)
			marked = PixelAt(window, BPoint(x, y)) == keyboard_navigation_color();
	}
	EXPECT_TRUE(marked);
}

namespace {

/// A picture of a filled square in one colour.
BPicture*
SquarePicture(BView* recorder, rgb_color color)
{
	// Between BeginPicture and EndPicture the drawing goes into the picture and not to the screen.
	// The square covers 0 to 19, the full 20 pixels of the buttons below. The caller owns the
	// picture returned.
	BPicture* picture = new BPicture;
	recorder->BeginPicture(picture);
	recorder->SetHighColor(color);
	recorder->FillRect(BRect(0, 0, 19, 19));
	recorder->EndPicture();
	return picture;
}

} // namespace

TEST_F(ControlsTest, PictureButtonsShowTheirStatesAndPost)
{
	MessageWindow* window = NewWindow(120, 60);
	ShowAndWait(window);
	// The test thread records pictures and adds views itself, so it needs the window's lock for
	// all of it.
	ASSERT_TRUE(window->Lock());
	const rgb_color red = make_color(255, 0, 0);
	const rgb_color green = make_color(0, 160, 0);
	const rgb_color grey = make_color(128, 128, 128);
	BPicture* off = SquarePicture(fPanel, red);
	BPicture* on = SquarePicture(fPanel, green);
	BPicture* disabledOff = SquarePicture(fPanel, grey);
	BPictureButton* one = new BPictureButton(
	    BRect(10, 10, 29, 29), "one", off, on, new BMessage(kPicture), B_ONE_STATE_BUTTON);
	BPictureButton* two = new BPictureButton(
	    BRect(50, 10, 69, 29), "two", off, on, new BMessage(kPicture), B_TWO_STATE_BUTTON);
	// Only the disabled picture for the off state is set, which is enough as this button is off
	// when it gets disabled.
	two->SetDisabledOff(disabledOff);
	// The buttons keep copies: the originals can go.
	delete off;
	delete on;
	delete disabledOff;
	fPanel->AddChild(one);
	fPanel->AddChild(two);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());

	// The point (15, 15) in the window is (5, 5) in the first button, whose frame starts at (10,
	// 10).
	EXPECT_EQ(Str(PixelAt(window, BPoint(15, 15))), "255,0,0");
	// One state: "on" only while pressed; the value stays off.
	ASSERT_TRUE(vn_test::MouseDown(window, "one", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Read between press and release, the only time a one-state button shows its "on" picture.
	EXPECT_EQ(Str(PixelAt(window, BPoint(15, 15))), "0,160,0");
	ASSERT_TRUE(vn_test::MouseUp(window, "one", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Str(PixelAt(window, BPoint(15, 15))), "255,0,0");
	EXPECT_EQ(one->Value(), B_CONTROL_OFF);

	// Two states: each click toggles.
	ASSERT_TRUE(vn_test::Click(window, "two", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(two->Value(), B_CONTROL_ON);
	EXPECT_EQ(Str(PixelAt(window, BPoint(55, 15))), "0,160,0");
	ASSERT_TRUE(vn_test::Click(window, "two", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(two->Value(), B_CONTROL_OFF);
	// One message from the press of "one" and two from the clicks on "two"; both buttons share the
	// same what.
	EXPECT_EQ(window->With(kPicture).size(), 3u);

	// Disabled: the disabled picture, and clicks do nothing.
	ASSERT_TRUE(window->Lock());
	// The last click left the value off, so this shows the grey picture and not the red one.
	two->SetEnabled(false);
	window->Unlock();
	ASSERT_TRUE(vn_test::Click(window, "two", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(Str(PixelAt(window, BPoint(55, 15))), "128,128,128");
	EXPECT_EQ(window->With(kPicture).size(), 3u);
}
