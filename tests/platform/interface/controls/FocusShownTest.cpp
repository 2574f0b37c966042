// Only the active window shows its focus: the focus mark and the caret go
// when another window is activated and come back with the activation.

#include <cmath>

#include <CheckBox.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ControlsFixture.h"

namespace {

/// How many pixels of the keyboard navigation colour the window shows in rect.
int
FocusPixels(BWindow* window, BRect rect)
{
	rgb_color mark = keyboard_navigation_color();
	int count = 0;
	// Both edges are included, as a BRect contains its right and bottom pixels. GetPixel is tested
	// first, so r, g and b are not looked at when the read fails.
	for (float y = rect.top; y <= rect.bottom; y++) {
		for (float x = rect.left; x <= rect.right; x++) {
			uint8 r, g, b;
			if (vn_test::GetPixel(window, BPoint(x, y), &r, &g, &b) && r == mark.red
			    && g == mark.green && b == mark.blue)
				count++;
		}
	}
	return count;
}

} // namespace

TEST_F(ControlsTest, OnlyTheActiveWindowShowsFocusAndCaret)
{
	MessageWindow* window = NewWindow(300, 200, "Focus");
	// BTextView blinks its caret on pulses. Without them the caret stays put, and a single pixel
	// read later is enough.
	window->SetPulseRate(0);
	BCheckBox* box = new BCheckBox(BRect(10, 10, 150, 30), "box", "Option", nullptr);
	fPanel->AddChild(box);
	BTextControl* field = new BTextControl(BRect(10, 40, 280, 60), "field", "Name:", "", nullptr);
	fPanel->AddChild(field);
	BTextView* text = new BTextView(BRect(0, 0, 200, 80), "text", BRect(2, 2, 198, 78),
	    B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	fPanel->AddChild(new BScrollView("scroll", text, B_FOLLOW_NONE, 0, false, true));
	// The scroll view takes its place from its target at (0, 0), so it is moved below the field
	// afterwards.
	window->FindView("scroll")->MoveTo(10, 80);
	ShowAndWait(window);
	BRect all = window->Bounds();

	struct Case {
		BView* focus;
		BRect where;
	};
	// The field takes the focus through its inner text view, but its mark is looked for in the
	// whole control's frame.
	const Case cases[] = {
		{ box, box->Frame() },
		{ field->TextView(), field->Frame() },
		{ text, window->FindView("scroll")->Frame() },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.focus->Name());
		// The previous pass left this window inactive. Activation arrives asynchronously, hence
		// the wait before the focus is set.
		window->Activate();
		ASSERT_TRUE(vn_test::WaitUntil([&] { return window->IsActive(); }));
		ASSERT_TRUE(window->Lock());
		c.focus->MakeFocus(true);
		window->Unlock();
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_GT(FocusPixels(window, c.where), 0);

		MessageWindow* other = new MessageWindow(BRect(400, 50, 499, 149), "Other");
		ShowAndWait(other);
		ASSERT_TRUE(vn_test::WaitUntil([&] { return !window->IsActive(); }));
		ASSERT_TRUE(vn_test::WaitForIdle());
		// Searches the whole window, so a mark left anywhere would count.
		EXPECT_EQ(FocusPixels(window, all), 0);
		ASSERT_TRUE(other->Lock());
		other->Quit();
	}

	// The caret: a dark line at the insertion point while active only.
	window->Activate();
	ASSERT_TRUE(vn_test::WaitUntil([&] { return window->IsActive(); }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The last pass left the focus in the text view, so its caret is the one that returns. Its
	// position goes from view to screen to window coordinates; the offsets then pick a whole pixel
	// column and a row inside the first line.
	BPoint caret = window->ConvertFromScreen(text->ConvertToScreen(text->PointAt(0)));
	caret.x = std::floor(caret.x) + 1;
	caret.y += 4;
	uint8 r, g, b;
	ASSERT_TRUE(vn_test::GetPixel(window, caret, &r, &g, &b));
	EXPECT_LT(r, 100) << "no caret while active";
	// Left open at the end, since the fixture's TearDown quits the remaining windows.
	MessageWindow* other = new MessageWindow(BRect(400, 50, 499, 149), "Other");
	ShowAndWait(other);
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_TRUE(vn_test::GetPixel(window, caret, &r, &g, &b));
	EXPECT_EQ(r, 255) << "a caret while inactive";
}
