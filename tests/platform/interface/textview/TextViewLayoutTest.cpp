#include <cstring>
#include <memory>
#include <random>
#include <string>

#include <Clipboard.h>
#include <TypeConstants.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "TextViewFixture.h"

using namespace vn_test;

namespace {

std::vector<int32>
LineStarts(const BTextView& view)
{
	std::vector<int32> starts;
	for (int32 i = 0; i < view.CountLines(); i++)
		starts.push_back(view.OffsetAt(i));
	return starts;
}

BTextView*
Unattached(float width, const char* text)
{
	BTextView* view = new BTextView(
	    BRect(0, 0, width + 5, 300), "t", BRect(2, 2, width + 2, 298), B_FOLLOW_NONE, B_WILL_DRAW);
	view->SetText(text);
	return view;
}

} // namespace

TEST_F(GuiTest, WordWrapBreaksBetweenWordsWithinTheTextRect)
{
	const char* text = "The quick brown fox jumps over the lazy dog and keeps on running far away";
	std::unique_ptr<BTextView> view(Unattached(100, text));
	ASSERT_GT(view->CountLines(), 3);
	for (int32 i = 0; i < view->CountLines(); i++) {
		EXPECT_LE(view->LineWidth(i), 100) << "line " << i;
		int32 start = view->OffsetAt(i);
		// Every wrapped line starts at a word.
		if (i > 0) {
			EXPECT_EQ(text[start - 1], ' ') << "line " << i;
		}
	}
	view->SetWordWrap(false);
	EXPECT_EQ(view->CountLines(), 1);
	view->SetWordWrap(true);

	struct Case {
		const char* text;
		int32 lines;
	} cases[] = {
		{ "", 1 },
		{ "a", 1 },
		{ "a\n", 2 },
		{ "a\n\nb", 3 },
		{ "short\nlines\nonly\n", 4 },
	};
	for (const Case& c : cases) {
		view->SetText(c.text);
		EXPECT_EQ(view->CountLines(), c.lines) << c.text;
	}

	// A word wider than the line is broken between characters, never inside one.
	view->SetText("日本語日本語日本語日本語日本語日本語日本語日本語日本語日本語");
	ASSERT_GT(view->CountLines(), 1);
	for (int32 i = 0; i < view->CountLines(); i++) {
		EXPECT_LE(view->LineWidth(i), 100);
		EXPECT_EQ(view->OffsetAt(i) % 3, 0);
	}

	// A wider text rectangle takes more words per line.
	view->SetText(text);
	int32 narrow = view->CountLines();
	view->SetTextRect(BRect(2, 2, 302, 298));
	EXPECT_LT(view->CountLines(), narrow);
}

// A long text without blanks (a damaged document) is broken greedily
// between characters: each line as full as the width allows.
TEST_F(GuiTest, LongUnbrokenWordFillsEachLine)
{
	std::string word;
	for (int i = 0; i < 1500; i++)
		word += (i % 3 == 0) ? "é" : (i % 3 == 1 ? "W" : "i");
	std::string text = "lead " + word + " tail";
	std::unique_ptr<BTextView> view(Unattached(100, text.c_str()));
	BFont font;
	view->GetFontAndColor(0, &font);
	ASSERT_GT(view->CountLines(), 20);
	// The long word starts a line of its own, after the short word.
	EXPECT_EQ(view->OffsetAt(1), 5);
	std::string joined;
	for (int32 i = 0; i < view->CountLines(); i++) {
		int32 start = view->OffsetAt(i);
		int32 end = i + 1 < view->CountLines() ? view->OffsetAt(i + 1) : view->TextLength();
		std::string line = text.substr(start, end - start);
		joined += line;
		EXPECT_NE(uint8(text[start]) & 0xc0, 0x80) << "line " << i;
		EXPECT_LE(view->LineWidth(i), 100) << "line " << i;
		if (i >= 1 && end < 5 + int32(word.size())) {
			// One more character would not have fit.
			int32 next = end + ((uint8(text[end]) & 0x80) != 0 ? 2 : 1);
			EXPECT_GT(font.StringWidth(text.c_str() + start, next - start), 100) << "line " << i;
		}
	}
	EXPECT_EQ(joined, text);
}

TEST_F(GuiTest, EditsBreakLinesAsAFreshLayoutDoes)
{
	std::string text;
	for (int i = 0; i < 40; i++)
		text += "Paragraph " + std::to_string(i) + " has some words, ünïcode and 日本 in it.\n";
	std::unique_ptr<BTextView> view(Unattached(150, text.c_str()));
	std::mt19937 random(7);
	const char* pieces[] = { "x", " ", "\n", "long-word-without-breaks", "é", "日本", "a b c " };
	for (int step = 0; step < 300; step++) {
		int32 length = view->TextLength();
		int32 offset = int32(random() % (length + 1));
		if (random() % 3 == 0 && length > 0) {
			int32 end = std::min(length, offset + int32(random() % 30));
			view->Delete(offset, end);
		} else {
			const char* piece = pieces[random() % 7];
			view->Insert(offset, piece, int32(strlen(piece)));
		}
		std::unique_ptr<BTextView> fresh(Unattached(150, view->Text()));
		ASSERT_EQ(LineStarts(*view), LineStarts(*fresh)) << "after step " << step;
		ASSERT_EQ(view->TextHeight(0, view->CountLines() - 1),
		    fresh->TextHeight(0, fresh->CountLines() - 1));
	}
}

TEST_F(TextViewTest, PointAndOffsetAgree)
{
	SetText("first line\nsecond ü line\n\nlast");
	Locked([&] {
		for (int32 offset = 0; offset <= fText->TextLength(); offset++) {
			if ((fText->ByteAt(offset) & 0xc0) == 0x80)
				continue;
			float height = 0;
			BPoint p = fText->PointAt(offset, &height);
			EXPECT_EQ(fText->OffsetAt(p + BPoint(0.5, height / 2)), offset) << offset;
			EXPECT_EQ(fText->LineAt(p + BPoint(0, 1)), fText->LineAt(offset));
		}
		// An offset inside a character moves to its start.
		fText->Select(19, 19);
		int32 start;
		fText->GetSelection(&start, nullptr);
		EXPECT_EQ(start, 18);
	});
}

TEST_F(TextViewTest, StyleRunsFollowTheText)
{
	SetText("plain bold plain");
	rgb_color red = make_color(200, 0, 0);
	BFont big(be_bold_font);
	big.SetSize(24);
	float before = 0;
	Locked([&] {
		before = fText->LineHeight(0);
		// Not stylable: the whole text takes the colour.
		fText->SetFontAndColor(6, 10, nullptr, 0, &red);
		rgb_color color;
		fText->GetFontAndColor(0, nullptr, &color);
		EXPECT_EQ(color, red);
		rgb_color black = make_color(0, 0, 0);
		fText->SetFontAndColor(0, 16, nullptr, 0, &black);

		fText->SetStylable(true);
		fText->SetFontAndColor(6, 10, &big, B_FONT_ALL, &red);
		EXPECT_GT(fText->LineHeight(0), before);
		text_run_array* runs = fText->RunArray(0, fText->TextLength());
		ASSERT_NE(runs, nullptr);
		ASSERT_EQ(runs->count, 3);
		EXPECT_EQ(runs->runs[1].offset, 6);
		EXPECT_EQ(runs->runs[2].offset, 10);
		EXPECT_EQ(runs->runs[1].color, red);
		EXPECT_EQ(runs->runs[1].font.Size(), 24);

		// Text inserted inside a run takes its style; the runs move with the text.
		fText->Insert(8, "XX", 2);
		fText->Insert(0, ">>", 2);
		BFont font;
		rgb_color color2;
		fText->GetFontAndColor(10, &font, &color2);
		EXPECT_EQ(color2, red);
		text_run_array* moved = fText->RunArray(0, fText->TextLength());
		ASSERT_EQ(moved->count, 3);
		EXPECT_EQ(moved->runs[1].offset, 8);
		EXPECT_EQ(moved->runs[2].offset, 14);

		// A run array set with the text gives the same runs back.
		BTextView copy(BRect(0, 0, 100, 100), "copy", BRect(0, 0, 100, 100), B_FOLLOW_NONE, 0);
		copy.SetStylable(true);
		copy.SetText(fText->Text(), moved);
		text_run_array* again = copy.RunArray(0, copy.TextLength());
		ASSERT_EQ(again->count, 3);
		EXPECT_EQ(again->runs[2].offset, 14);
		EXPECT_EQ(again->runs[1].font, big);

		// Deleting a whole run removes it.
		fText->Delete(8, 14);
		text_run_array* fewer = fText->RunArray(0, fText->TextLength());
		EXPECT_EQ(fewer->count, 1);
		BTextView::FreeRunArray(runs);
		BTextView::FreeRunArray(moved);
		BTextView::FreeRunArray(again);
		BTextView::FreeRunArray(fewer);
	});
}

TEST_F(GuiTest, ScrollsToTheCaretInsideAScrollView)
{
	BWindow* window = new BWindow(BRect(100, 100, 399, 299), "Scroll", B_TITLED_WINDOW, 0);
	BTextView* text = new BTextView(
	    BRect(0, 0, 200, 150), "text", BRect(2, 2, 198, 148), B_FOLLOW_ALL, B_WILL_DRAW);
	BScrollView* scroll = new BScrollView("scroll", text, B_FOLLOW_ALL, 0, false, true);
	window->AddChild(scroll);
	std::string lines;
	for (int i = 0; i < 200; i++)
		lines += "line " + std::to_string(i) + "\n";
	text->SetText(lines.c_str());
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	text->MakeFocus(true);
	window->Unlock();
	ASSERT_TRUE(TypeKey(window, KEY_END, B_COMMAND_KEY));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(window->Lock());
	BRect bounds = text->Bounds();
	float height = 0;
	BPoint caret = text->PointAt(text->TextLength(), &height);
	EXPECT_GT(bounds.top, 0);
	EXPECT_GE(caret.y, bounds.top);
	EXPECT_LE(caret.y + height - 1, bounds.bottom);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->Value(), bounds.top);
	float min = 0, max = 0;
	bar->GetRange(&min, &max);
	EXPECT_GE(max, bounds.top);
	window->Unlock();

	// Typing at the end keeps the caret in view; Ctrl+Home goes back up.
	ASSERT_TRUE(TypeText(window, "more\nand more\n"));
	ASSERT_TRUE(TypeKey(window, KEY_HOME, B_COMMAND_KEY));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(text->Bounds().top, 0);
	window->Unlock();

	// The wheel over the text scrolls it by its bar's steps, the caret stays.
	float small = 0, large = 0;
	bar->GetSteps(&small, &large);
	ASSERT_GT(small, 0);
	int32 caretStart = 0, caretEnd = 0;
	text->GetSelection(&caretStart, &caretEnd);
	ASSERT_TRUE(vn_test::Wheel(window, "text", BPoint(50, 50), 0, 2));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(text->Bounds().top, 2 * 3 * small);
	EXPECT_EQ(bar->Value(), text->Bounds().top);
	int32 nowStart = -1, nowEnd = -1;
	text->GetSelection(&nowStart, &nowEnd);
	EXPECT_EQ(nowStart, caretStart);
	window->Unlock();
}

TEST_F(GuiTest, OneLineFieldScrollsSidewaysToTheCaret)
{
	// An edit field's shape: one line, no wrap, a text rectangle that starts
	// above the view's top.
	BWindow* window = new BWindow(BRect(100, 100, 299, 159), "Field", B_TITLED_WINDOW, 0);
	BTextView* field = new BTextView(BRect(10, 10, 110, 26), "field", BRect(1, -2, 98, 12),
		B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE);
	field->SetWordWrap(false);
	window->AddChild(field);
	ShowAndWait(window);
	ASSERT_TRUE(TypeText(window, "a rather long text that cannot fit", "field"));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(field->CountLines(), 1);
	BRect bounds = field->Bounds();
	BPoint caret = field->PointAt(field->TextLength());
	EXPECT_GT(bounds.left, 0);
	EXPECT_GE(caret.x, bounds.left);
	EXPECT_LE(caret.x, bounds.right);
	// Vertically nothing moves: the line stays where the owner put it.
	EXPECT_EQ(bounds.top, 0);
	window->Unlock();
	ASSERT_TRUE(TypeKey(window, KEY_HOME));
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(field->Bounds().left, 0);

	// A hidden (password) text shows bullets and never leaves the view.
	field->HideTyping(true);
	field->SelectAll();
	field->Copy(be_clipboard);
	window->Unlock();
	ASSERT_TRUE(be_clipboard->Lock());
	const void* data = nullptr;
	ssize_t size = 0;
	bool copied = be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK
		&& std::string(static_cast<const char*>(data), size).find("rather") != std::string::npos;
	be_clipboard->Unlock();
	EXPECT_FALSE(copied);
}
