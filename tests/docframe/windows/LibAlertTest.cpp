// The alert functions: the alert type, the empty title, the exact text (cut
// at 511 characters) and the one "OK" button, answered through the hooks.

#include "WindowsFixture.h"

#include <Alert.h>

#include "LibAlert.h"

TEST_F(WindowsTest, AlertFunctionsShowTheirTypeAndText)
{
	struct {
		void (*show)(const char*, ...);
		alert_type type;
	} const kCases[] = {
		{ LibError, B_STOP_ALERT },
		{ LibWarning, B_WARNING_ALERT },
		{ LibInfo, B_INFO_ALERT },
	};
	for (const auto& c : kCases) {
		vn_test::AnswerNextAlert(0);
		c.show("Application '%s' contains '(' or ')'. %d left.", "Tool (beta)", 3);
	}
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 3u);
	for (size_t i = 0; i < alerts.size(); i++) {
		EXPECT_EQ(alerts[i].type, int32(kCases[i].type)) << i;
		EXPECT_EQ(alerts[i].title, "");
		EXPECT_EQ(alerts[i].text, "Application 'Tool (beta)' contains '(' or ')'. 3 left.");
		EXPECT_EQ(alerts[i].buttons, (std::vector<std::string> { "OK" }));
		EXPECT_EQ(alerts[i].answer, 0);
	}
}

TEST_F(WindowsTest, LongTextIsCutAt511Characters)
{
	std::string long600(600, 'x');
	for (int i = 0; i < 600; i += 50)
		long600[i] = char('a' + i / 50);
	vn_test::AnswerNextAlert(0);
	LibError("%s", long600.c_str());

	// A cut never splits a character: a two-byte character across the limit goes.
	std::string accented(510, 'y');
	accented += "\xc3\xa9tail";
	vn_test::AnswerNextAlert(0);
	LibWarning("%s", accented.c_str());

	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 2u);
	EXPECT_EQ(alerts[0].text, long600.substr(0, 511));
	EXPECT_EQ(alerts[1].text, std::string(510, 'y'));
}

TEST_F(WindowsTest, InfoNoWaitReturnsAtOnceAndOClosesIt)
{
	LibInfoNoWait("The installer '%s' was created.", "Tool Installer");
	// Returned with the alert still open.
	BAlert* alert = nullptr;
	ASSERT_TRUE(vn_test::WaitUntil([&] {
		for (BWindow* w : vn_test::Windows()) {
			if ((alert = dynamic_cast<BAlert*>(w)) != nullptr)
				return true;
		}
		return false;
	}));
	std::vector<vn_test::AlertRecord> alerts = vn_test::Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].type, int32(B_INFO_ALERT));
	EXPECT_EQ(alerts[0].text, "The installer 'Tool Installer' was created.");
	EXPECT_EQ(alert->Shortcut(0), 'O');

	ASSERT_TRUE(vn_test::WaitForIdle());
	Screenshot(alert, "alert-info");
	// The button's shortcut O presses it, with or without Shift.
	ASSERT_TRUE(vn_test::TypeText(alert, "o"));
	ASSERT_TRUE(vn_test::WaitUntil([&] {
		for (BWindow* w : vn_test::Windows()) {
			if (dynamic_cast<BAlert*>(w) != nullptr)
				return false;
		}
		return true;
	}));
}
