// Edit fields: typing rules, Tab navigation, change messages, required fields.

#include <Clipboard.h>
#include <View.h>

#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "WidgetsFixture.h"

namespace {

const uint32 kNameChanged = 101;
const uint32 kCityChanged = 102;

class EditEntryTest : public WidgetsTest {
protected:
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fPane = new BView(fWindow->Bounds(), "pane", B_FOLLOW_ALL, B_WILL_DRAW);
		fPane->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		fWindow->AddChild(fPane);
		fName = AddField("name", "Name", 20, kNameChanged);
		fCity = AddField("city", "City", 50, kCityChanged);
		fZip = AddField("zip", "Zip", 80, 0);
	}

	LibEditEntry*
	AddField(const char* name, const char* label, float top, uint32 command)
	{
		LibEditEntry* entry = new LibEditEntry(BRect(90, top, 290, top + 17), name,
		    B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
		LibEditFrame* frame = new LibEditFrame(
		    entry, (std::string(name) + "_frame").c_str(), label, 80);
		fPane->AddChild(frame);
		entry->SetEditCommand(command);
		return entry;
	}

	std::string
	TextOf(LibEditEntry* entry)
	{
		std::string text;
		Locked([&] { text = entry->Text(); });
		return text;
	}

	BView* fPane = nullptr;
	LibEditEntry* fName = nullptr;
	LibEditEntry* fCity = nullptr;
	LibEditEntry* fZip = nullptr;
};

TEST_F(EditEntryTest, TypingThenTabPostsOneChangeAndMovesOn)
{
	ShowWindow();
	ASSERT_TRUE(vn_test::TypeText(fWindow, "Ada", "name"));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(TextOf(fName), "Ada");
	EXPECT_EQ(fWindow->Count(kNameChanged), 1);
	EXPECT_EQ(fWindow->CurrentFocus(), fCity);
	// Leaving the next field without typing reports nothing.
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->Count(kCityChanged), 0);
	EXPECT_EQ(fWindow->CurrentFocus(), fZip);
	Screenshot(fWindow, "edit-fields");
}

} // namespace
