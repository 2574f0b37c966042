// What a text view shows after typing, selecting and re-wrapping is what a
// fresh paint of the same text shows: descenders stay whole and no stray
// pixels stay behind lines that moved.

#include <cmath>
#include <fstream>
#include <iterator>

#include "TextViewFixture.h"

using namespace vn_test;

namespace {

std::string
FileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextViewRepaintTest : public TextViewTest {
protected:
	void
	SetUp() override
	{
		TextViewTest::SetUp();
		// No blinking: the caret looks the same in every picture.
		Locked([&] { fWindow->SetPulseRate(0); });
	}

	/// The window as shown now, and as a full repaint shows it.
	void
	ExpectSameAsFreshPaint(const char* what)
	{
		SCOPED_TRACE(what);
		std::string dir = getenv("HOME");
		std::string shown = dir + "/shown.png";
		std::string fresh = dir + "/fresh.png";
		ASSERT_TRUE(WaitForIdle());
		ASSERT_TRUE(SaveWindowImage(fWindow, shown.c_str()));
		Locked([&] { fText->Invalidate(); });
		ASSERT_TRUE(WaitForIdle());
		ASSERT_TRUE(SaveWindowImage(fWindow, fresh.c_str()));
		EXPECT_TRUE(FileBytes(shown) == FileBytes(fresh))
		    << "compare " << shown << " with " << fresh;
		if (HasFailure()) {
			std::string keep = "/tmp/varnook-shots/textview-" + std::string(what);
			system(("mkdir -p /tmp/varnook-shots && cp " + shown + " " + keep + "-shown.png && cp "
			    + fresh + " " + keep + "-fresh.png")
			           .c_str());
		}
	}
};

} // namespace

TEST_F(TextViewRepaintTest, EditsAndSelectionsRepaintWholeLines)
{
	SetText("gjpqy gjpqy\ngjpqy gjpqy\ngjpqy gjpqy");
	ExpectSameAsFreshPaint("first");
	// The caret at the end of the middle line.
	Locked([&] { fText->Select(23, 23); });
	ExpectSameAsFreshPaint("caret");
	Type("g");
	ExpectSameAsFreshPaint("typed");
	Key(KEY_LEFT, B_SHIFT_KEY);
	Key(KEY_LEFT, B_SHIFT_KEY);
	ExpectSameAsFreshPaint("selected");
	Key(KEY_UP, B_SHIFT_KEY);
	ExpectSameAsFreshPaint("selected-up");
	Key(KEY_BACKSPACE);
	ExpectSameAsFreshPaint("deleted");
}

TEST_F(TextViewRepaintTest, ReWrapClearsWhatMoved)
{
	Locked([&] { fText->SetTextRect(BRect(3, 3, 120, 196)); });
	SetText("jumpy quips: glyphs gyp jiggy pygmy quay; yoga pique jay gypsy");
	ExpectSameAsFreshPaint("wrapped");
	Locked([&] { fText->Select(0, 0); });
	Type("Typing jiggly ");
	ExpectSameAsFreshPaint("rewrapped-longer");
	for (int i = 0; i < 20; i++)
		Key(KEY_DELETE);
	ExpectSameAsFreshPaint("rewrapped-shorter");
	Locked([&] { fText->SetTextRect(BRect(3, 3, 200, 196)); });
	ExpectSameAsFreshPaint("wider");
}

TEST_F(TextViewRepaintTest, TheCaretIsOnePixelWideBesideTheLetters)
{
	for (const char* word : { "gjpqy", "Wy", "ri", "dT" }) {
		SCOPED_TRACE(word);
		SetText(word);
		Locked([&] { fText->Select(fText->TextLength(), fText->TextLength()); });
		ASSERT_TRUE(WaitForIdle());
		BRect frame;
		BPoint end;
		float height = 0;
		Locked([&] {
			frame = fText->vn_FrameInWindow();
			end = fText->PointAt(fText->TextLength(), &height);
		});
		// Dark pixels per column around the end of the text, over the line.
		auto darkIn = [&](float x) {
			int count = 0;
			for (float y = end.y; y < end.y + height; y++) {
				uint8 r = 255, g = 255, b = 255;
				GetPixel(fWindow, BPoint(frame.left + x, frame.top + y), &r, &g, &b);
				count += r < 160 ? 1 : 0;
			}
			return count;
		};
		float caret = -1;
		for (float x = std::floor(end.x) - 2; x <= std::floor(end.x) + 3; x++) {
			if (darkIn(x) >= int(height) - 1)
				caret = x;
		}
		ASSERT_GE(caret, 0) << "no caret";
		EXPECT_LT(darkIn(caret + 1), 2) << "wider than a pixel";
		EXPECT_LT(darkIn(caret - 1), int(height) / 2) << "wider than a pixel";
		// Between the last letter's ink and the caret lies a column of background
		// (letters that reach past their advance, as an f does, aside).
		std::string shown = "/tmp/varnook-shots/textview-caret-" + std::string(word) + ".png";
		SaveWindowImage(fWindow, shown.c_str());
		EXPECT_EQ(darkIn(caret - 1), 0) << "the caret touches the letter before it: " << shown;
	}
}
