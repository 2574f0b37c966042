/*
 * Shows BAlert windows and checks how they are answered, recorded, laid out and cancelled.
 * Synchronous alerts return the button index from Go(), so an answer is queued beforehand or given
 * by a hook while Go() waits. Asynchronous ones return at once and send a kAnswer message whose
 * "which" field holds the index; the tests then wait for idle before they look at the result.
 * AskingWindow covers the case of Go() being called inside a message handler, and
 * ExpectUnclipped() holds the layout checks shared by several tests.
 */
#include "MenuFixture.h"

#include <Alert.h>
#include <Button.h>
#include <Invoker.h>
#include <Screen.h>
#include <TextControl.h>
#include <TextView.h>

namespace {

// Code of the message that asynchronous alerts send when a button is pressed.
const uint32 kAnswer = 'ANSW';

/// A window that shows a synchronous alert on 'ALRT' and records Go()'s result.
class AskingWindow : public RecordingWindow {
public:
	AskingWindow() :
	    RecordingWindow(BRect(80, 80, 279, 179), "Asking")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		// Handled here without passing it on, so 'ALRT' does not show up among the recorded
		// messages.
		if (message->what == 'ALRT') {
			BAlert* alert = new BAlert("", "Do you want to save changes to 'x' before closing?",
			    "Don't Save", "Cancel", "Save", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
			// Go() blocks this handler until a button is chosen. The alert is gone when it
			// returns, so the pointer must not be used again.
			results.push_back(alert->Go());
			return;
		}
		RecordingWindow::MessageReceived(message);
	}
	// Button indexes in the order in which the alerts were answered.
	std::vector<int32> results;
};

/// The alert's text, buttons and frame must fit inside it.
void
ExpectUnclipped(BAlert* alert)
{
	// Takes the lock itself. A failed ASSERT leaves just this helper, and past this line there are
	// only EXPECTs, so the Unlock() at the end is reached.
	ASSERT_TRUE(alert->Lock());
	BRect bounds = alert->Bounds();
	BTextView* text = alert->TextView();
	BRect textFrame = text->Frame();
	EXPECT_TRUE(bounds.Contains(textFrame));
	int32 lines = text->CountLines();
	// The height of a BRect is bottom minus top, one less than the rows of pixels it covers, hence
	// the + 1.
	EXPECT_LE(text->TextHeight(0, lines - 1), textFrame.Height() + 1);
	// ButtonAt() returns null past the last button, which ends the loop for alerts with one, two
	// or three buttons.
	for (int32 i = 0; alert->ButtonAt(i) != nullptr; i++) {
		BButton* button = alert->ButtonAt(i);
		BRect frame = button->Frame();
		EXPECT_TRUE(bounds.Contains(frame)) << button->Label();
		EXPECT_GT(frame.top, textFrame.bottom) << button->Label();
		// The label needs at least 10 pixels of room beyond its own width.
		EXPECT_GE(frame.Width(), button->StringWidth(button->Label()) + 10) << button->Label();
		// Buttons run from left to right, and each must end before the next one starts.
		if (alert->ButtonAt(i + 1) != nullptr) {
			EXPECT_LT(frame.right, alert->ButtonAt(i + 1)->Frame().left);
		}
	}
	alert->Unlock();
}

} // namespace

TEST_F(PlatformMenuTest, AlertsAreRecordedWithTheirTextAndAnsweredByIndex)
{
	// Records from earlier alerts would shift the indexes compared below.
	vn_test::ClearAlerts();
	struct Case {
		alert_type type;
		const char* text;
		std::vector<const char*> buttons;
		int32 answer;
	};
	const Case cases[] = {
		{ B_STOP_ALERT, "Image file not current supported", { "OK" }, 0 },
		{ B_WARNING_ALERT, "Do you want to save changes to 'Untitled' before closing?",
		    { "Don't Save", "Cancel", "Save" }, 1 },
		{ B_INFO_ALERT, "Are you certain you wisth to remove 'Apps'?", { "No", "Yes" }, 1 },
		{ B_IDEA_ALERT, "An idea", { "A", "B", "C" }, 2 },
		{ B_EMPTY_ALERT, "Nothing to see", { "OK" }, 0 },
	};
	for (const Case& c : cases) {
		// The answer must be queued before Go(), which otherwise waits for one.
		vn_test::AnswerNextAlert(c.answer);
		// Buttons that a case does not have are passed as null.
		BAlert* alert = new BAlert("title", c.text, c.buttons[0],
		    c.buttons.size() > 1 ? c.buttons[1] : nullptr,
		    c.buttons.size() > 2 ? c.buttons[2] : nullptr, B_WIDTH_AS_USUAL, c.type);
		EXPECT_EQ(alert->Go(), c.answer) << c.text;
	}
	std::vector<vn_test::AlertRecord> records = vn_test::Alerts();
	// Fatal on a mismatch, because the loop uses the same index for the records and the cases.
	ASSERT_EQ(records.size(), std::size(cases));
	for (size_t i = 0; i < records.size(); i++) {
		EXPECT_EQ(records[i].type, cases[i].type);
		EXPECT_EQ(records[i].title, "title");
		EXPECT_EQ(records[i].text, cases[i].text);
		ASSERT_EQ(records[i].buttons.size(), cases[i].buttons.size());
		for (size_t b = 0; b < records[i].buttons.size(); b++)
			EXPECT_EQ(records[i].buttons[b], cases[i].buttons[b]);
		EXPECT_EQ(records[i].answer, cases[i].answer);
	}
	vn_test::ClearAlerts();
	EXPECT_TRUE(vn_test::Alerts().empty());
	// Each alert's window must be gone once its Go() has returned.
	EXPECT_TRUE(vn_test::Windows().empty());
}

TEST_F(PlatformMenuTest, SynchronousAlertFromAHandlerReturnsTheQueuedAnswers)
{
	AskingWindow* window = new AskingWindow();
	ShowAndWait(window);
	// Answers are used in the order they were queued: the first 'ALRT' gets 2 and the second gets
	// 0.
	vn_test::AnswerNextAlert(2);
	vn_test::AnswerNextAlert(0);
	window->PostMessage('ALRT');
	window->PostMessage('ALRT');
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(window->results.size(), 2u);
	EXPECT_EQ(window->results[0], 2);
	EXPECT_EQ(window->results[1], 0);
	ASSERT_EQ(vn_test::Alerts().size(), 2u);
	EXPECT_EQ(vn_test::Alerts()[0].type, B_WARNING_ALERT);
	EXPECT_EQ(vn_test::Alerts()[0].buttons[1], "Cancel");

	// No answer queued: the test sees the alert while Go() waits, looks at
	// it and answers it; the asking window's own messages wait meanwhile.
	int shown = 0;
	// Starts at -1, so that a hook that did not run cannot pass for one that counted no pings.
	int pingsWhileShown = -1;
	// The callback refers to local variables and is therefore removed again below, before the test
	// ends.
	vn_test::OnAlertShown([&](BWindow* alert) {
		shown++;
		pingsWhileShown = window->Count('PING');
		EXPECT_EQ(alert, vn_test::ShownAlert());
		ShotNow(alert, "alert-close-document");
		EXPECT_TRUE(vn_test::AnswerShownAlert(1));
	});
	// 'PING' is queued behind 'ALRT', whose handler is still inside Go() when the hook runs. The
	// count is thus 0 in the hook and 1 afterwards.
	window->PostMessage('ALRT');
	window->PostMessage('PING');
	ASSERT_TRUE(vn_test::WaitForIdle());
	vn_test::OnAlertShown(nullptr);
	EXPECT_EQ(shown, 1);
	EXPECT_EQ(pingsWhileShown, 0);
	EXPECT_EQ(window->Count('PING'), 1);
	ASSERT_EQ(window->results.size(), 3u);
	EXPECT_EQ(window->results[2], 1);
	// Just the asking window is left.
	EXPECT_EQ(vn_test::Windows().size(), 1u);
}

TEST_F(PlatformMenuTest, ShownAlertIsAnsweredByClickAndKeysAndPostsWhich)
{
	RecordingWindow* window = new RecordingWindow(BRect(80, 80, 279, 179), "Owner");
	ShowAndWait(window);

	// A click on a button.
	BAlert* alert = new BAlert("", "Remove it?", "Cancel", "Remove");
	// With an invoker, Go() returns at once, and the choice arrives later as a message to the
	// window.
	ASSERT_EQ(alert->Go(new BInvoker(new BMessage(kAnswer), window)), B_OK);
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(vn_test::ShownAlert(), alert);
	EXPECT_FALSE(alert->IsHidden());
	// "_b1_" names the button with index 1, here "Remove".
	ASSERT_TRUE(vn_test::Click(alert, "_b1_", BPoint(5, 5)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	ASSERT_EQ(window->Count(kAnswer), 1);
	// The default of -1 keeps a missing field from looking like button 0.
	EXPECT_EQ(window->Last(kAnswer)->GetInt32("which", -1), 1);
	EXPECT_EQ(vn_test::ShownAlert(), nullptr);
	EXPECT_EQ(vn_test::Alerts().back().answer, 1);

	// Keys: Escape presses the button with B_ESCAPE, Enter the last one,
	// a letter the button with that shortcut; other keys nothing.
	struct Case {
		// Used when text is null. The rows with text carry KEY_TAB as a filler that is not typed.
		vn_test::SpecialKey key;
		const char* text;
		int32 which;
	};
	// Button 0 has B_ESCAPE and button 1 has 'd' as shortcut. Enter takes the last button, index
	// 2, and the letter works in both cases.
	const Case cases[] = {
		{ vn_test::KEY_ESCAPE, nullptr, 0 },
		{ vn_test::KEY_ENTER, nullptr, 2 },
		{ vn_test::KEY_TAB, "d", 1 },
		{ vn_test::KEY_TAB, "D", 1 },
	};
	for (const Case& c : cases) {
		BAlert* keyed = new BAlert("", "Do you want to save changes?", "Cancel", "Don't Save",
		    "Save", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
		keyed->SetShortcut(0, B_ESCAPE);
		keyed->SetShortcut(1, 'd');
		EXPECT_EQ(keyed->Shortcut(1), 'd');
		ASSERT_EQ(keyed->Go(new BInvoker(new BMessage(kAnswer), window)), B_OK);
		ASSERT_TRUE(vn_test::WaitForIdle());
		// A key that is no shortcut leaves the alert up.
		ASSERT_TRUE(vn_test::TypeText(keyed, "x"));
		ASSERT_TRUE(vn_test::WaitForIdle());
		// Still the same alert, so the "x" neither answered nor closed it.
		ASSERT_EQ(vn_test::ShownAlert(), keyed);
		if (c.text != nullptr)
			ASSERT_TRUE(vn_test::TypeText(keyed, c.text));
		else
			ASSERT_TRUE(vn_test::TypeKey(keyed, c.key));
		ASSERT_TRUE(vn_test::WaitForIdle());
		EXPECT_EQ(vn_test::ShownAlert(), nullptr);
		EXPECT_EQ(window->Last(kAnswer)->GetInt32("which", -1), c.which)
		    << (c.text != nullptr ? c.text : "key");
	}

	// Answering the shown alert through the hook; a bad index is refused.
	BAlert* hooked = new BAlert("", "Hooked", "One", "Two");
	ASSERT_EQ(hooked->Go(new BInvoker(new BMessage(kAnswer), window)), B_OK);
	// The alert has two buttons, so index 5 is refused and it stays up for the valid answer that
	// follows.
	EXPECT_FALSE(vn_test::AnswerShownAlert(5));
	EXPECT_TRUE(vn_test::AnswerShownAlert(0));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(window->Last(kAnswer)->GetInt32("which", -1), 0);
	// The alert has been answered and none is shown any more, so there is nothing to answer.
	EXPECT_FALSE(vn_test::AnswerShownAlert(0));
	// One click, four keyed alerts and the hooked one make six messages. The refused answers sent
	// none.
	EXPECT_EQ(window->Count(kAnswer), 6);

	// Without an invoker (an alert that does not wait) it still goes away.
	BAlert* noWait = new BAlert("", "Done.", "OK");
	ASSERT_EQ(noWait->Go(nullptr), B_OK);
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The owner and the alert. After the answer just the owner remains.
	EXPECT_EQ(vn_test::Windows().size(), 2u);
	EXPECT_TRUE(vn_test::AnswerShownAlert(0));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(vn_test::Windows().size(), 1u);
	EXPECT_EQ(vn_test::Alerts().back().answer, 0);
}

TEST_F(PlatformMenuTest, AlertLayoutWrapsLongTextsAndSizesButtons)
{
	// The text contains four line breaks and so fills at least four lines even before wrapping.
	// The last path has no spaces and is there to test the breaking of an overlong word.
	std::string text = "Some files have been deleted or removed, and so could not be addeed. "
	                   "These files include:\n/boot/home/projects/a-rather-long-folder-name/"
	                   "and-a-file-with-a-long-name.txt\n/boot/home/b.txt\n"
	                   "/boot/home/AFolderNameWithoutAnyPlaceToBreakItThatGoesOnAndOnForever\n";
	BAlert* alert = new BAlert("", text.c_str(), "OK");
	ASSERT_EQ(alert->Go(new BInvoker(new BMessage(kAnswer), be_app)), B_OK);
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_STREQ(alert->TextView()->Text(), text.c_str());
	EXPECT_GE(alert->TextView()->CountLines(), 4);
	ExpectUnclipped(alert);
	// This alert is not shown; its layout can be measured right after construction. A longer text
	// must make the alert higher but not wider.
	BAlert* shortOne = new BAlert("", "Short.", "OK");
	EXPECT_GT(alert->Bounds().Height(), shortOne->Bounds().Height());
	EXPECT_EQ(alert->Bounds().Width(), shortOne->Bounds().Width());
	// Centred on the screen.
	BRect frame = alert->Frame();
	BRect screen = BScreen().Frame();
	// Allows one pixel for rounding. Only the horizontal position is compared.
	EXPECT_NEAR((frame.left + frame.right) / 2, (screen.left + screen.right) / 2, 1);
	Shot(alert, "alert-long-text");
	EXPECT_TRUE(vn_test::AnswerShownAlert(0));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// Quit() needs the window locked and also deletes it, which disposes of an alert that no Go()
	// has shown.
	shortOne->Lock();
	shortOne->Quit();

	// Button widths: usual (at least 75), from the widest, from each label.
	struct Case {
		button_width width;
		bool equal;
	};
	const Case cases[] = {
		{ B_WIDTH_AS_USUAL, false },
		{ B_WIDTH_FROM_WIDEST, true },
		{ B_WIDTH_FROM_LABEL, false },
	};
	for (const Case& c : cases) {
		BAlert* sized = new BAlert(
		    "", "Widths", "OK", "A much longer label here", nullptr, c.width, B_INFO_ALERT);
		sized->Lock();
		// Converts the BRect width to a pixel count: a frame from 0 to 74 has width 74 and covers
		// 75 pixels.
		float ok = sized->ButtonAt(0)->Frame().Width() + 1;
		float longer = sized->ButtonAt(1)->Frame().Width() + 1;
		if (c.equal) {
			EXPECT_EQ(ok, longer);
		} else {
			EXPECT_LT(ok, longer);
		}
		// "OK" is short enough to get the minimum of 75 pixels. Sized from its label alone, below,
		// it must come out narrower.
		if (c.width == B_WIDTH_AS_USUAL) {
			EXPECT_EQ(ok, 75);
		}
		if (c.width == B_WIDTH_FROM_LABEL) {
			EXPECT_LT(ok, 75);
		}
		// Released here because ExpectUnclipped() does its own locking.
		sized->Unlock();
		ExpectUnclipped(sized);
		sized->Lock();
		sized->Quit();
	}

	// Many wide buttons widen the alert instead of overlapping.
	BAlert* wide = new BAlert("", "Wide", "The first long button", "The second long button",
	    "The third long button", B_WIDTH_FROM_WIDEST, B_OFFSET_SPACING, B_STOP_ALERT);
	ExpectUnclipped(wide);
	// The text is a single short word, so the extra width can come from the three buttons alone.
	EXPECT_GT(wide->Bounds().Width(), 310);
	wide->Lock();
	wide->Quit();
}

TEST_F(PlatformMenuTest, ScreenshotsOfEachAlertType)
{
	struct Case {
		alert_type type;
		const char* name;
		const char* text;
	};
	const Case cases[] = {
		{ B_STOP_ALERT, "alert-stop", "Image file not current supported" },
		{ B_WARNING_ALERT, "alert-warning",
		    "Do you want to save changes to 'Untitled' before closing?" },
		{ B_INFO_ALERT, "alert-info",
		    "The file 'App Installer' already exists. Do you wish to "
		    "replace it?" },
		{ B_IDEA_ALERT, "alert-idea", "Try dropping files on the list." },
		{ B_EMPTY_ALERT, "alert-empty", "An alert without an icon." },
	};
	for (const Case& c : cases) {
		// Three buttons with offset spacing go with the warning; the other types use the
		// constructor without a spacing argument and two buttons.
		BAlert* alert = c.type == B_WARNING_ALERT
		    ? new BAlert("", c.text, "Don't Save", "Cancel", "Save", B_WIDTH_AS_USUAL,
		        B_OFFSET_SPACING, c.type)
		    : new BAlert("", c.text, "Cancel", "OK", nullptr, B_WIDTH_AS_USUAL, c.type);
		ASSERT_EQ(alert->Go(new BInvoker(new BMessage(kAnswer), be_app)), B_OK);
		Shot(alert, c.name);
		ExpectUnclipped(alert);
		// Closes this alert before the next case shows its own. The answer goes to be_app and is
		// not checked.
		EXPECT_TRUE(vn_test::AnswerShownAlert(0));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}
}

TEST_F(PlatformMenuTest, UnansweredSynchronousAlertStopsTheRunInsteadOfHanging)
{
	// In this style the child process runs the test binary anew instead of continuing from a fork,
	// which matters in a program with several threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The block runs in the child process, so the changed environment variable does not affect
	// other tests. The last argument is matched against what the child writes to stderr.
	EXPECT_DEATH(
	    {
		    setenv("VARNOOK_TEST_ANSWER_TIMEOUT", "0.3", 1);
		    BAlert* alert = new BAlert("", "Nobody answers this", "OK");
		    alert->Go();
	    },
	    "nobody gave: \"Nobody answers this\"");
}

TEST_F(PlatformMenuTest, EscapeCancelsAlertsAndDialogs)
{
	RecordingWindow* window = new RecordingWindow(BRect(80, 80, 279, 179), "Owner");
	ShowAndWait(window);

	// An alert: Escape is its Cancel button, or its only button; with
	// neither, Escape leaves it up.
	struct Case {
		std::vector<const char*> buttons;
		int32 which;
	};
	// The button is found by its label, wherever it stands: index 1 in the first row, and index 0
	// in the second, where more characters follow the word. -1 means that Escape must not choose.
	const Case cases[] = {
		{ { "Don't Save", "Cancel", "Save" }, 1 },
		{ { "Cancel\xE2\x80\xA6", "Remove" }, 0 },
		{ { "OK" }, 0 },
		{ { "No", "Yes" }, -1 },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.buttons[0]);
		BAlert* alert
		    = new BAlert("", "Escape?", c.buttons[0], c.buttons.size() > 1 ? c.buttons[1] : nullptr,
		        c.buttons.size() > 2 ? c.buttons[2] : nullptr);
		// Read anew for each case, since closing the "No"/"Yes" alert below may also send an
		// answer.
		int before = window->Count(kAnswer);
		ASSERT_EQ(alert->Go(new BInvoker(new BMessage(kAnswer), window)), B_OK);
		ASSERT_TRUE(vn_test::WaitForIdle());
		ASSERT_TRUE(vn_test::TypeKey(alert, vn_test::KEY_ESCAPE));
		ASSERT_TRUE(vn_test::WaitForIdle());
		if (c.which < 0) {
			EXPECT_EQ(vn_test::ShownAlert(), alert);
			EXPECT_EQ(window->Count(kAnswer), before);
			// Closes the alert that Escape left up, so that it does not stay for what follows.
			ASSERT_TRUE(vn_test::AnswerShownAlert(0));
			ASSERT_TRUE(vn_test::WaitForIdle());
			continue;
		}
		EXPECT_EQ(vn_test::ShownAlert(), nullptr);
		ASSERT_EQ(window->Count(kAnswer), before + 1);
		EXPECT_EQ(window->Last(kAnswer)->GetInt32("which", -1), c.which);
	}

	// A dialog: Escape does what its Cancel button does, also from a text
	// field; a window without one hears the key as before.
	const uint32 kCancel = 'CNCL';
	const uint32 kOk = 'OKAY';
	RecordingWindow* dialog = new RecordingWindow(BRect(100, 100, 399, 199), "Dialog");
	dialog->AddChild(new BTextControl(BRect(10, 10, 289, 30), "name", "Name:", "", nullptr));
	dialog->AddChild(
	    new BButton(BRect(110, 60, 189, 84), "cancel", "Cancel", new BMessage(kCancel)));
	BButton* ok = new BButton(BRect(200, 60, 279, 84), "ok", "OK", new BMessage(kOk));
	dialog->AddChild(ok);
	ShowAndWait(dialog);
	// Types into the field's inner text view, so the Escape after it comes while the user is
	// editing.
	ASSERT_TRUE(vn_test::TypeText(dialog, "abc", "_input_"));
	ASSERT_TRUE(vn_test::TypeKey(dialog, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->Count(kCancel), 1);
	EXPECT_EQ(dialog->Count(kOk), 0);
	// A hidden Cancel button no longer counts, so the second Escape must not raise kCancel above
	// 1.
	dialog->FindView("cancel")->Hide();
	ASSERT_TRUE(vn_test::TypeKey(dialog, vn_test::KEY_ESCAPE));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(dialog->Count(kCancel), 1);
	// Five keys were typed, three letters and two Escapes, but just two reach the window as
	// B_KEY_DOWN.
	EXPECT_EQ(dialog->Count(B_KEY_DOWN), 2);
}
