/*
 * Checks font metrics and string truncation, then draws labels in a window to see that glyphs stay
 * inside boxes of fixed height. Widths are compared with each other or with loose bounds, so only
 * the relations between them have to hold. The last test turns to the GuiTest fixture: it draws
 * through a real view and reads the pixels back row by row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include <Font.h>

namespace {
const char kEllipsis[] = "\xE2\x80\xA6";

bool
StartsWith(const std::string& s, const std::string& prefix)
{
	return s.compare(0, prefix.size(), prefix) == 0;
}

bool
EndsWith(const std::string& s, const std::string& suffix)
{
	// The size test must come first: the subtraction is unsigned, so a shorter s would wrap to a
	// huge position and compare would throw.
	return s.size() >= suffix.size()
	    && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

// Metrics need no application and no window.
TEST(FontTest, MetricsOfTheSystemFonts)
{
	EXPECT_EQ(be_plain_font->Size(), 10);
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_EQ(be_bold_font->Face() & B_BOLD_FACE, B_BOLD_FACE);
	BFont font(be_plain_font);
	font.SetSize(12);
	EXPECT_EQ(font.StringWidth(""), 0);
	EXPECT_EQ(font.StringWidth((const char*)nullptr), 0);
	float one = font.StringWidth("Install");
	EXPECT_GT(one, 20);
	EXPECT_LT(one, 60);
	EXPECT_GT(font.StringWidth("Install Groups"), one);
	// The length limits how much is measured: the first 7 bytes are "Install", so the width must
	// match the one taken above.
	EXPECT_EQ(font.StringWidth("Install Groups", 7), one);
	EXPECT_GT(be_bold_font->StringWidth("Install"), be_plain_font->StringWidth("Install"));
	EXPECT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));

	font_height height;
	font.GetHeight(&height);
	EXPECT_GT(height.ascent, 7);
	EXPECT_GT(height.descent, 1);
	EXPECT_LT(height.ascent + height.descent, 18);
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(family, "DejaVu Sans");
	font.SetFace(B_BOLD_FACE);
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ(style, "Bold");
}

TEST(FontTest, TruncationModes)
{
	const BFont* font = be_plain_font;
	const char* path = "/boot/home/projects/installer/files/readme.txt";
	// Sixty percent of the full width forces a cut in every mode.
	float width = font->StringWidth(path) * 0.6f;
	struct Case {
		uint32 mode;
		const char* starts;
		const char* ends;
	} cases[] = {
		{ B_TRUNCATE_END, "/boot/home", kEllipsis },
		{ B_TRUNCATE_BEGINNING, kEllipsis, "readme.txt" },
		{ B_TRUNCATE_MIDDLE, "/boot/", ".txt" },
		{ B_TRUNCATE_SMART, "/boot/", "/readme.txt" },
	};
	for (const Case& c : cases) {
		const char* in[1] = { path };
		char buffer[128];
		char* out[1] = { buffer };
		font->GetTruncatedStrings(in, 1, c.mode, width, out);
		std::string result(buffer);
		EXPECT_LE(font->StringWidth(buffer), width) << c.mode;
		EXPECT_NE(result.find(kEllipsis), std::string::npos) << c.mode;
		EXPECT_TRUE(StartsWith(result, c.starts)) << c.mode << ": " << result;
		EXPECT_TRUE(EndsWith(result, c.ends)) << c.mode << ": " << result;
	}

	// A string that fits stays whole; a width too small for anything gives "".
	const char* shortText[1] = { "OK" };
	char buffer[16];
	char* out[1] = { buffer };
	font->GetTruncatedStrings(shortText, 1, B_TRUNCATE_END, 100, out);
	EXPECT_STREQ(buffer, "OK");
	font->GetTruncatedStrings(shortText, 1, B_TRUNCATE_MIDDLE, 1, out);
	EXPECT_STREQ(buffer, "");
}

#include "GuiFixture.h"

// The system fonts at the sizes the layouts use fit the boxes they are
// drawn in: text in a 20-pixel control at size 12 and in a 14-pixel label
// at size 10 leaves ink neither above nor below its box.
TEST_F(GuiTest, TextFitsTheClassicBoxHeights)
{
	class LabelView : public BView {
	public:
		LabelView(BRect frame, float size) :
		    BView(frame, "label", B_FOLLOW_NONE, B_WILL_DRAW)
		{
			SetViewColor(255, 255, 255);
			SetFontSize(size);
		}
		void
		Draw(BRect) override
		{
			font_height h;
			GetFontHeight(&h);
			BRect b = Bounds();
			// Centres ascent plus descent in the box and rounds down to a whole pixel row. With an
			// ascent of 11 and a descent of 3, a 20-row box gives (20 - 14) / 2 + 11 = 14.
			float base
			    = b.top + std::floor((b.Height() + 1 - (h.ascent + h.descent)) / 2 + h.ascent);
			SetHighColor(0, 0, 0);
			DrawString("Dependent Applications gjpqy", BPoint(2, base));
		}
	};
	RecordingWindow* window = new RecordingWindow(BRect(0, 0, 219, 59), "Labels");
	// Both edges of a BRect are inclusive, so 5 to 24 is 20 rows and 35 to 48 below is 14.
	window->AddChild(new LabelView(BRect(0, 5, 219, 24), 12));
	window->AddChild(new LabelView(BRect(0, 35, 219, 48), 10));
	ShowAndWait(window);
	// White and the 216 grey count as blank. A pixel that can't be read comes back as "none" and
	// so counts as ink, which makes the clear-row checks fail rather than pass unnoticed.
	auto rowHasInk = [&](int y) {
		for (int x = 0; x < 220; x++) {
			std::string p = PixelAt(window, BPoint(x, y));
			if (p != "255,255,255" && p != "216,216,216")
				return true;
		}
		return false;
	};
	// The rows just inside each box stay clear, so nothing was cut off.
	EXPECT_FALSE(rowHasInk(5));
	EXPECT_FALSE(rowHasInk(24));
	EXPECT_FALSE(rowHasInk(35));
	EXPECT_FALSE(rowHasInk(48));
	// Without these two rows from inside the boxes, a window that drew no text would pass.
	EXPECT_TRUE(rowHasInk(15));
	EXPECT_TRUE(rowHasInk(42));
	std::string path = VarnookTest::TestDir() + "/labels.png";
	EXPECT_TRUE(vn_test::SaveWindowImage(window, path.c_str()));
	if (const char* keep = getenv("VARNOOK_KEEP_SCREENSHOTS"))
		vn_test::SaveWindowImage(window, (std::string(keep) + "/labels.png").c_str());
}
