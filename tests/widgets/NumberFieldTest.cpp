// Integer, decimal and unit fields: typing, limits, formatting, units and
// their menu, reading and writing the value.

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include "LibEditFrame.h"
#include "LibEditFrameUnits.h"
#include "LibEditInt.h"
#include "LibEditNumUnits.h"
#include "LibEditReal.h"
#include "WidgetsFixture.h"

namespace {

// Checks that number fields filter what is typed, hold values within limits, format them and
// convert between units. SetUp builds two decimal fields, an integer field and one with units,
// each inside a labelled frame on a common pane. Typed text is filtered key by key, while the
// range check and the formatting happen when Tab tries to leave the field. For the units field the
// text shows the quantity in the current unit, but Value() and the stored message hold it in base
// units, so tests compare both.
const uint32 kCountChanged = 201;
const uint32 kSizeChanged = 202;
// Units are identified by four-character codes packed into a uint32; the code is also what Write
// stores as "value_type".
const uint32 kBytes = 'byte';
const uint32 kKilo = 'kilo';
const uint32 kMega = 'mega';
const uint32 kGiga = 'giga';

class NumberFieldTest : public WidgetsTest {
protected:
	// Only the frames are added to the pane; each field is handed to its frame. The order matters,
	// as a test expects Tab to go from fCount to fRatio.
	void
	SetUp() override
	{
		WidgetsTest::SetUp();
		fPane = new BView(fWindow->Bounds(), "pane", B_FOLLOW_ALL, B_WILL_DRAW);
		fPane->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		fWindow->AddChild(fPane);

		fCount = new LibEditInt(BPoint(100, 20), "count", 6);
		fPane->AddChild(new LibEditFrame(fCount, "count_frame", "Count", 90));
		// Only this field and fSize get a command, so only their changes can be counted in the
		// window.
		fCount->SetEditCommand(kCountChanged);

		fRatio = new LibEditReal(BPoint(100, 50), "ratio", 8, 2);
		fPane->AddChild(new LibEditFrame(fRatio, "ratio_frame", "Ratio", 90));

		// With 0 decimal places the field refuses the decimal point altogether.
		fWhole = new LibEditReal(BPoint(100, 80), "whole", 8, 0);
		fPane->AddChild(new LibEditFrame(fWhole, "whole_frame", "Whole", 90));

		fSize = new LibEditNumUnits(BPoint(100, 110), "size", 10, 2);
		fSize->AddUnits(kBytes, 1, "Bytes");
		fSize->AddUnits(kKilo, 1024, "KB");
		fSize->AddUnits(kMega, 1048576, "MB");
		fSize->AddUnits(kGiga, 1073741824, "GB");
		// Factors of zero or less are refused, so of the six calls only four leave a unit behind.
		fSize->AddUnits('zero', 0, "Nothing");
		fSize->AddUnits('negt', -5, "Negative");
		fSize->SetMinMax(0, 1e15);
		fSize->SetEditCommand(kSizeChanged);
		fUnitsFrame = new LibEditFrameUnits(fSize, "size_frame", "Disk space", 90, 60);
		fPane->AddChild(fUnitsFrame);
	}

	std::string
	TextOf(BTextView* view)
	{
		std::string text;
		Locked([&] { text = view->Text(); });
		return text;
	}

	// Without a view name the typing goes on in the field that has the focus, which is how tests
	// continue or replace earlier input.
	void
	Type(const char* text, const char* view = nullptr)
	{
		ASSERT_TRUE(vn_test::TypeText(fWindow, text, view));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	// Leaving the field is what triggers validation, so tests press Tab to commit what they typed.
	void
	Tab()
	{
		ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_TAB));
		ASSERT_TRUE(vn_test::WaitForIdle());
	}

	BView* fPane = nullptr;
	LibEditInt* fCount = nullptr;
	LibEditReal* fRatio = nullptr;
	LibEditReal* fWhole = nullptr;
	LibEditNumUnits* fSize = nullptr;
	LibEditFrameUnits* fUnitsFrame = nullptr;
};

TEST_F(NumberFieldTest, NewIntegerFieldIsEmptyAndZero)
{
	ShowWindow();
	// Starts at -1, so that the 0 expected below has to come from the field.
	int value = -1;
	Locked([&] { value = fCount->Value(); });
	EXPECT_EQ(TextOf(fCount), "");
	EXPECT_EQ(value, 0);
	Locked([&] { fCount->SetValue(42); });
	EXPECT_EQ(TextOf(fCount), "42");
}

TEST_F(NumberFieldTest, MinusSignAndDecimalPointFollowTheLimitsAndPlaces)
{
	ShowWindow();
	// The letter and the point are refused in an integer field, and the minus is refused under the
	// limits the field starts with. That leaves 125.
	Type("-12a.5", "count");
	EXPECT_EQ(TextOf(fCount), "125");
	Locked([&] {
		fCount->SetText("");
		// A lower limit below zero is what lets the minus sign through.
		fCount->SetMinMax(-10, 10);
	});
	Type("-5-");
	// An integer field does not restrict where the minus goes.
	EXPECT_EQ(TextOf(fCount), "-5-");

	Locked([&] { fRatio->SetMinMax(-10, 10); });
	// The minus is dropped because it is not at the start, and the second point because there is
	// one already: 1.25 remains.
	Type("1-.2.5", "ratio");
	EXPECT_EQ(TextOf(fRatio), "1.25");
	Locked([&] { fRatio->SetText(""); });
	// The leading minus stays and the later one is dropped, giving -3.5.
	Type("-3.-5");
	EXPECT_EQ(TextOf(fRatio), "-3.5");

	Type("3.75", "whole");
	EXPECT_EQ(TextOf(fWhole), "375");
}

TEST_F(NumberFieldTest, ValidateFormatsButKeepsThePrecisionTyped)
{
	Locked([&] { fRatio->SetMinMax(0, 10); });
	ShowWindow();
	Type("3.14159", "ratio");
	Tab();
	double value = 0;
	Locked([&] { value = fRatio->Value(); });
	EXPECT_EQ(TextOf(fRatio), "3.14");
	// The field keeps the typed number apart from its rounded text. Parsing the text again would
	// give 3.14 and lose the remaining digits.
	EXPECT_DOUBLE_EQ(value, 3.14159);
}

TEST_F(NumberFieldTest, OutOfRangeKeepsTheFocusAndPostsNoChange)
{
	Locked([&] { fCount->SetMinMax(1, 100); });
	ShowWindow();
	Type("500", "count");
	Tab();
	// 500 is above the limit of 100, so the field holds on to the focus and selects all three
	// characters, ready to be typed over.
	EXPECT_EQ(fWindow->CurrentFocus(), fCount);
	int32 start = -1, end = -1;
	Locked([&] { fCount->GetSelection(&start, &end); });
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 3);
	// Typed over with a good number, the field lets the focus go and reports it.
	Type("50");
	Tab();
	EXPECT_EQ(fWindow->CurrentFocus(), fRatio);
	// One message for the accepted 50; the refused 500 sent none.
	EXPECT_EQ(fWindow->Count(kCountChanged), 1);
	int value = 0;
	Locked([&] { value = fCount->Value(); });
	EXPECT_EQ(value, 50);
}

TEST_F(NumberFieldTest, HugeTextIsClampedIntoTheIntegerRange)
{
	ShowWindow();
	struct Case {
		const char* text;
		int value;
	};
	// Whole numbers beyond the int range stop at its ends. 1e400 is too large even for a double
	// and reads as 0, a fraction is cut towards zero, and empty text is 0.
	const Case cases[] = {
		{ "99999999999999", INT_MAX },
		{ "-99999999999999", INT_MIN },
		{ "1e400", 0 },
		{ "-7.9", -7 },
		{ "", 0 },
	};
	for (const Case& c : cases) {
		int value = 1;
		Locked([&] {
			// SetText does not go through the key filter, so signs, points and exponents reach
			// Value() here that typing would have refused.
			fCount->SetText(c.text);
			value = fCount->Value();
		});
		EXPECT_EQ(value, c.value) << c.text;
	}
	std::string shown;
	Locked([&] {
		fRatio->SetValue(1e300);
		shown = fRatio->Text();
	});
	// 1e300 has 301 digits before the point; with the point and two decimals that makes 304
	// characters, none cut off.
	EXPECT_EQ(shown.size(), 304u);
}

TEST_F(NumberFieldTest, UnitsMenuKeepsTheQuantity)
{
	Locked([&] {
		fSize->SetCurrentUnits(kKilo);
		fSize->SetValue(2048);
	});
	ShowWindow();
	Screenshot(fWindow, "number-fields");
	double before = 0;
	Locked([&] { before = fSize->Value(); });
	// 2048 KB times 1024 is 2097152, the quantity in bytes.
	EXPECT_DOUBLE_EQ(before, 2097152);
	EXPECT_EQ(fSize->CountUnits(), 4);

	// A click beside the arrow does nothing.
	ASSERT_TRUE(vn_test::Click(fWindow, "size_frame", BPoint(fUnitsFrame->ArrowRect().left - 20, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fSize->CurrentUnits()->name, "KB");

	// The answer has to be set before the click, because the click is what opens the menu.
	vn_test::AnswerNextPopUp({ "MB" });
	BRect arrow = fUnitsFrame->ArrowRect();
	ASSERT_TRUE(vn_test::Click(fWindow, "size_frame", BPoint(arrow.left + 8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	double after = 0;
	Locked([&] { after = fSize->Value(); });
	EXPECT_EQ(fSize->CurrentUnits()->name, "MB");
	// The quantity stays and the text is worked out anew: 2097152 / 1048576 = 2.00.
	EXPECT_EQ(TextOf(fSize), "2.00");
	EXPECT_DOUBLE_EQ(after, 2097152);
	// Picking another unit is a change the window hears of; the same one is not.
	EXPECT_EQ(fWindow->Count(kSizeChanged), 1);
	vn_test::AnswerNextPopUp({ "MB" });
	ASSERT_TRUE(vn_test::Click(fWindow, "size_frame", BPoint(arrow.left + 8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_EQ(fWindow->Count(kSizeChanged), 1);
	Screenshot(fWindow, "number-fields-mb");
}

TEST_F(NumberFieldTest, UnitIndexIsClampedAndUnknownTypeClearsTheUnit)
{
	// An index past either end goes to the nearest unit: 99 to the last, -3 to the first.
	Locked([&] { fSize->SetCurrentUnitsIndex(99); });
	EXPECT_EQ(fSize->CurrentUnits()->name, "GB");
	Locked([&] { fSize->SetCurrentUnitsIndex(-3); });
	EXPECT_EQ(fSize->CurrentUnits()->name, "Bytes");
	Locked([&] { fSize->SetCurrentUnits(uint32('none')); });
	// After an unknown type there is no current unit, so callers of CurrentUnits() must expect
	// null.
	EXPECT_EQ(fSize->CurrentUnits(), nullptr);
	// A name that is not a unit changes nothing.
	Locked([&] {
		fSize->SetCurrentUnits(kMega);
		fSize->SetCurrentUnits("TB");
	});
	EXPECT_EQ(fSize->CurrentUnits()->name, "MB");
}

TEST_F(NumberFieldTest, ReadRestoresWhatWriteStored)
{
	BMessage stored;
	Locked([&] {
		fSize->SetCurrentUnits(kMega);
		fSize->SetValue(3.5);
		fSize->Write(stored);
		// Written twice, the message still holds one value of each.
		fSize->Write(stored);
		// Moves the field away from the stored state, so that Read has both a unit and a value to
		// restore.
		fSize->SetCurrentUnits(kBytes);
		fSize->SetValue(1);
	});
	EXPECT_EQ(stored.GetInt32("value_type", 0), int32(kMega));
	EXPECT_FLOAT_EQ(stored.GetFloat("value_conversion", 0), 1048576.0f);
	// The value is stored in base units: 3.5 MB becomes 3670016. The factor travels beside it as a
	// float, which holds 1048576 exactly.
	EXPECT_DOUBLE_EQ(stored.GetDouble("value", 0), 3.5 * 1048576);
	int32 count = 0;
	stored.GetInfo("value", nullptr, &count);
	EXPECT_EQ(count, 1);

	Locked([&] { fSize->Read(stored); });
	double value = 0;
	Locked([&] { value = fSize->Value(); });
	EXPECT_EQ(fSize->CurrentUnits()->name, "MB");
	EXPECT_EQ(TextOf(fSize), "3.50");
	EXPECT_DOUBLE_EQ(value, 3.5 * 1048576);
}

TEST_F(NumberFieldTest, ReadSurvivesBadConversionsAndWrongTypes)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	struct Case {
		const char* what;
		bool hasConversion;
		float conversion;
		double value;
		const char* shown;
	};
	// The value is in base units; the current unit is KB. A usable factor
	// divides it, an unusable one gives way to the current unit's; a value
	// that is not a number is ignored.
	const Case cases[] = {
		{ "good factor", true, 1048576.0f, 2097152, "2.00" },
		{ "no factor", false, 0, 4096, "4.00" },
		{ "zero factor", true, 0, 102400, "100.00" },
		{ "negative factor", true, -2, 102400, "100.00" },
		{ "infinite factor", true, float(inf), 102400, "100.00" },
		{ "not-a-number factor", true, float(nan), 102400, "100.00" },
		{ "not-a-number value", true, 1, nan, "7.00" },
		{ "infinite value", true, 1, inf, "7.00" },
	};
	for (const Case& c : cases) {
		BMessage message;
		message.AddInt32("value_type", int32(kKilo));
		if (c.hasConversion)
			message.AddFloat("value_conversion", c.conversion);
		message.AddDouble("value", c.value);
		Locked([&] {
			// Each case starts from 7 KB, so "7.00" afterwards means that Read left the value
			// alone. With the unit's own factor, 102400 / 1024 shows as 100.00.
			fSize->SetCurrentUnits(kKilo);
			fSize->SetValue(7);
			fSize->Read(message);
		});
		EXPECT_EQ(TextOf(fSize), c.shown) << c.what;
	}

	// Fields of the wrong type change nothing.
	BMessage wrong;
	// A string stands where an int32 is expected, and a float where a double is. Neither is
	// converted, so the unit stays KB and the value 7.
	wrong.AddString("value_type", "MB");
	wrong.AddFloat("value", 99);
	Locked([&] {
		fSize->SetCurrentUnits(kKilo);
		fSize->SetValue(7);
		fSize->Read(wrong);
	});
	EXPECT_EQ(fSize->CurrentUnits()->name, "KB");
	EXPECT_EQ(TextOf(fSize), "7.00");
}

TEST_F(NumberFieldTest, UnitsMenuOffersEveryUnitEnabledOnlyWhenEditable)
{
	Locked([&] { fSize->SetCurrentUnits(kGiga); });
	BMenu menu("units");
	Locked([&] { fSize->BuildMenu(&menu); });
	ASSERT_EQ(menu.CountItems(), 4);
	EXPECT_STREQ(menu.ItemAt(0)->Label(), "Bytes");
	// The mark is on the current unit, GB, the last of the four.
	EXPECT_TRUE(menu.ItemAt(3)->IsMarked());
	EXPECT_TRUE(menu.ItemAt(0)->IsEnabled());
	// A fresh menu is filled after SetEditable(false), because BuildMenu sets the enabled state of
	// the items as it adds them.
	BMenu disabled("units");
	Locked([&] {
		fSize->SetEditable(false);
		fSize->BuildMenu(&disabled);
	});
	EXPECT_FALSE(disabled.ItemAt(0)->IsEnabled());
}

TEST_F(NumberFieldTest, UnitsMenuIsSteeredByTheKeyboard)
{
	Locked([&] {
		fSize->SetCurrentUnits(kKilo);
		fSize->SetValue(2048);
	});
	ShowWindow();
	BRect arrow = fUnitsFrame->ArrowRect();
	ASSERT_TRUE(vn_test::Click(fWindow, "size_frame", BPoint(arrow.left + 8, 8)));
	ASSERT_TRUE(vn_test::WaitForIdle());
	// The menu must be open before the keys are sent, as otherwise they would not steer it.
	ASSERT_FALSE(BMenu::vn_OpenMenus().empty());
	// The menu opens while the window keeps its keys: they steer it.
	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_DOWN));
	ASSERT_TRUE(vn_test::TypeKey(fWindow, vn_test::KEY_ENTER));
	ASSERT_TRUE(vn_test::WaitForIdle());
	EXPECT_TRUE(BMenu::vn_OpenMenus().empty());
	// Three steps down end on MB, the third item. The first step therefore lands on Bytes, and the
	// walk does not begin at the marked KB.
	EXPECT_EQ(fSize->CurrentUnits()->name, "MB");
}

} // namespace
