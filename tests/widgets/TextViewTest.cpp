// Text views: change and focus messages, dropped text files, tag trees.

#include <Clipboard.h>
#include <InterfaceDefs.h>

#include "LibTextView.h"
#include "WidgetsFixture.h"
#include "xmlTag.h"

namespace {

// Checks LibTextView by typing, pasting and dropping files as a user would, then comparing its
// text and the messages it posted to the window. Each test starts with two views: one that reports
// changes and focus, and a quiet one whose commands are 0. The window's list grows over a whole
// test, so counts add up unless it is cleared. The last test skips input and hands the view a tag
// tree to render as text.
const uint32 kChanged = 'chng';
// RecordingWindow::MessageReceived() lists this code and kChanged by value, since both are above
// 0x10000. A new value here has to be entered there too, or the counts stay 0.
const uint32 kFocus = 'focu';

// The eight bytes every PNG file starts with, and a little more.
const char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

class TextViewTest : public WidgetsTest {
protected:
	// The base call comes first because it makes the window the views go into. The window stays
	// hidden, so a test can still prepare the text.
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fText = new LibTextView(BRect(10, 10, 300, 200), "text", kChanged, kFocus);
		fWindow->AddChild(fText);
		fQuiet = new LibTextView(BRect(10, 210, 300, 280), "quiet", 0, 0);
		fWindow->AddChild(fQuiet);
	}

	// Copies the text while the lock is held, so the result stays valid after the view changes.
	// The explicit length avoids relying on a terminating zero.
	std::string
	TextOf(BTextView* view)
	{
		std::string text;
		Locked([&] { text = std::string(view->Text(), view->TextLength()); });
		return text;
	}

	LibTextView* fText = nullptr;
	LibTextView* fQuiet = nullptr;
};

TEST_F(TextViewTest, EditsAndFocusChangesAreReported)
{
	ShowWindow();
	// Two keys make two change messages, but the focus arrives once, before the first of them,
	// which is why it is entry 0.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "ab", "text"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->Count(kChanged), 2);
	ASSERT_EQ(fWindow->Count(kFocus), 1);
	EXPECT_TRUE(fWindow->received[0].GetBool("focus", false));
	// Moving the caret changes nothing.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_LEFT));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->Count(kChanged), 2);

	// A paste is an edit like a key.
	ASSERT_TRUE(be_clipboard->Lock());
	// The order matters: Clear() drops the old contents, and Commit() publishes the new ones
	// before the lock goes.
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "xyz", 3);
	be_clipboard->Commit();
	be_clipboard->Unlock();
	// The caret stands between a and b after the left key, so the paste gives "axyzb". Three
	// characters at once count as one change: 2 + 1 = 3.
	ASSERT_TRUE(vn_test::PressShortcut(fWindow, 'v'));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fText), "axyzb");
	EXPECT_EQ(fWindow->Count(kChanged), 3);

	// The other view has no commands: typing into it posts nothing.
	fWindow->received.clear();
	// Typing here moves the focus, so the one message left is the first view reporting its loss.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "quiet", "quiet"));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fQuiet), "quiet");
	EXPECT_EQ(fWindow->Count(kChanged), 0);
	ASSERT_EQ(fWindow->Count(kFocus), 1);
	EXPECT_FALSE(fWindow->received[0].GetBool("focus", true));
}

TEST_F(TextViewTest, ADroppedTextFileReplacesTheText)
{
	std::string path = VarnookTest::WriteFile("notes.txt", "First line\nSecond line\n");
	// The length is passed because the array contains zero bytes; without it the string would end
	// after the first eight.
	std::string picture = VarnookTest::WriteFile("picture.png", std::string(kPngStart, sizeof(kPngStart)));
	Locked([&] { fText->SetText("old text"); });
	ShowWindow();

	ASSERT_TRUE(vn_test::HoverFiles(fWindow, "text", BPoint(50, 50), { path }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	uint8 r = 0, g = 0, b = 0;
	rgb_color focus = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
	// x = 10 is the left edge of the view, where the frame shows the focus colour while a file
	// hovers over it. After the drop the same pixel is read again to see the highlight gone.
	ASSERT_TRUE(vn_test::GetShownPixel(fWindow, BPoint(10, 100), &r, &g, &b));
	EXPECT_EQ(r, focus.red);
	EXPECT_EQ(b, focus.blue);
	Screenshot(fWindow, "text-view-hover");
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "text", BPoint(50, 50), { path }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fText), "First line\nSecond line\n");
	// The whole drop is one change, and the SetText() call above added none.
	EXPECT_EQ(fWindow->Count(kChanged), 1);
	ASSERT_TRUE(vn_test::GetShownPixel(fWindow, BPoint(10, 100), &r, &g, &b));
	EXPECT_EQ(r, 255);

	// A read-only view keeps its text.
	Locked([&] {
		fQuiet->SetText("fixed");
		fQuiet->MakeEditable(false);
	});
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "quiet", BPoint(20, 20), { path }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fQuiet), "fixed");

	// A picture, a folder: nothing changes.
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "text", BPoint(50, 50), { picture }));
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "text", BPoint(50, 50), { VarnookTest::HomeDir() }));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fText), "First line\nSecond line\n");
	EXPECT_EQ(fWindow->Count(kChanged), 1);
}

TEST_F(TextViewTest, ALargeTextFileLoadsWhole)
{
	std::string line = "The quick brown fox jumps over the lazy dog, again and again.\n";
	std::string big;
	big.reserve(24 * 1024 * 1024);
	// The last line overshoots the limit a little, so later checks compare with big.size() and not
	// with 24 MB.
	while (big.size() < 24 * 1024 * 1024)
		big += line;
	std::string path = VarnookTest::WriteFile("big.txt", big);
	ShowWindow();
	ASSERT_TRUE(vn_test::DropFiles(fWindow, "text", BPoint(50, 50), { path }));
	// The text goes in piece by piece: the window answers meanwhile, and the
	// view takes no typing until the whole file is in.
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fText->IsLoading() && fText->TextLength() > 0; }));
	const uint32 kPing = 999;
	fWindow->PostMessage(kPing);
	ASSERT_TRUE(vn_test::WaitUntil([&] { return fWindow->Count(kPing) == 1; }));
	// Still loading after the ping was answered: the window handled it between two pieces, not
	// after the last. The file must be large enough for that.
	EXPECT_TRUE(fText->IsLoading());
	EXPECT_FALSE(fText->IsEditable());
	ASSERT_TRUE(vn_test::WaitForIdle(60000000));
	EXPECT_FALSE(fText->IsLoading());
	EXPECT_TRUE(fText->IsEditable());
	EXPECT_EQ(fWindow->Count(kChanged), 1);
	int32 length = 0;
	Locked([&] { length = fText->TextLength(); });
	EXPECT_EQ(size_t(length), big.size());
	// The window still takes keys.
	ASSERT_TRUE(vn_test::TypeText(fWindow, "!", "text"));
	ASSERT_TRUE(vn_test::WaitForIdle(60000000));
	Locked([&] { length = fText->TextLength(); });
	EXPECT_EQ(size_t(length), big.size() + 1);
}

TEST_F(TextViewTest, TagTreeRendersBreaksParagraphsAndBoldText)
{
	xmlTag root;
	root.SetName("BODY");
	for (char c : std::string("Hello world. Bye."))
		root.AddContent(c);
	// Makes a tag whose location is an offset into the parent's own text, not into the rendered
	// result.
	auto child = [](const char* name, int32 at, const char* content) {
		xmlTag tag;
		tag.SetName(name);
		for (const char* p = content; *p != '\0'; p++)
			tag.AddContent(*p);
		tag.SetParentLocation(at);
		return tag;
	};
	// In "Hello world. Bye." offset 6 is the w, 12 the space after the full stop and 13 the B.
	root.AddChild(child("B", 6, "big "));
	root.AddChild(child("BR", 12, ""));
	root.AddChild(child("P", 13, ""));
	// Shares offset 13 with the paragraph; neither this tag nor its content shows up in the
	// result.
	root.AddChild(child("I", 13, "ignored"));
	// Far past the 17 characters of the parent, so its break lands at the end.
	root.AddChild(child("BR", 500, ""));
	Locked([&] { fText->SetXml(root); });
	// BR at 12 gives the newline before the space, P at 13 the two newlines before "Bye.", and BR
	// at 500 the last one.
	EXPECT_EQ(TextOf(fText), "Hello big world.\n \n\nBye.\n");
	xmlTag* bold = root.Children().First();
	// Rendering leaves the caller's tree as it was, offsets included.
	EXPECT_EQ(bold->ParentLocation(), 6);
	ShowWindow();
	Screenshot(fWindow, "text-view-xml");
}

} // namespace
