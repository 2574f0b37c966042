// Messengers by application signature: the program itself and stand-ins
// registered in the program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>

#include <AppDefs.h>
#include <Application.h>
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <SignatureProxy.h>

#include "TestEnvironment.h"

namespace {

const char kBrowser[] = "application/x-vnd.Be-NPOS";

// A looper that counts the messages it is sent.
class CountingLooper : public BLooper {
public:
	CountingLooper() :
	    BLooper("counting")
	{
	}
	void
	MessageReceived(BMessage* message) override
	{
		if (message->what == 'ping')
			pings++;
		else
			BLooper::MessageReceived(message);
	}
	std::atomic<int> pings { 0 };
};

// Sends and waits until the target has handled the message (it answers
// nothing, so the reply is the B_NO_REPLY the kit sends then).
void
SendAndWait(const BMessenger& target, BMessage* message)
{
	BMessage reply;
	ASSERT_EQ(target.SendMessage(message, &reply), B_OK);
}

} // namespace

TEST(MessengerSignature, FindsTheProgramItselfOrFails)
{
	status_t status = B_OK;
	struct Case {
		const char* signature;
		team_id team;
		status_t expected;
	} failures[] = {
		{ nullptr, -1, B_BAD_VALUE },
		{ "", -1, B_BAD_VALUE },
		{ "application/x-vnd.Nobody-Here", -1, B_ERROR },
		{ "application/x-vnd.Varnook-tests", -1, B_ERROR },
		{ "application/x-vnd.Varnook-tests", getpid() + 100000, B_BAD_TEAM_ID },
	};
	for (const Case& c : failures) {
		BMessenger messenger(c.signature, c.team, &status);
		EXPECT_EQ(status, c.expected) << (c.signature ? c.signature : "NULL");
		EXPECT_FALSE(messenger.IsValid());
	}

	BApplication app("application/x-vnd.Varnook-tests");
	for (const char* signature :
	    { "application/x-vnd.Varnook-tests", "Application/X-Vnd.VARNOOK-Tests" }) {
		BMessenger messenger(signature, -1, &status);
		EXPECT_EQ(status, B_OK) << signature;
		BLooper* looper = nullptr;
		messenger.Target(&looper);
		EXPECT_EQ(looper, &app) << signature;
	}
	BMessenger own("application/x-vnd.Varnook-tests", getpid(), &status);
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(own, be_app_messenger);
}

TEST(MessengerSignature, ReachesARegisteredStandInWhileItLives)
{
	const char* signature = "application/x-vnd.Varnook-standin";
	CountingLooper* looper = new CountingLooper();
	looper->Run();
	ASSERT_EQ(vn_register_signature_proxy(signature, looper), B_OK);

	status_t status = B_ERROR;
	BMessenger messenger("APPLICATION/x-vnd.varnook-STANDIN", -1, &status);
	ASSERT_EQ(status, B_OK);
	BMessage ping('ping');
	SendAndWait(messenger, &ping);
	EXPECT_EQ(looper->pings, 1);

	// A registered stand-in takes precedence over the desktop's own.
	ASSERT_EQ(vn_register_signature_proxy(kBrowser, looper), B_OK);
	SendAndWait(BMessenger(kBrowser), &ping);
	EXPECT_EQ(looper->pings, 2);
	ASSERT_EQ(vn_register_signature_proxy(kBrowser, nullptr), B_OK);
	EXPECT_NE(BMessenger(kBrowser), messenger);

	// Once its looper is gone, nothing answers to the signature.
	looper->Lock();
	looper->Quit();
	BMessenger after(signature, -1, &status);
	EXPECT_EQ(status, B_ERROR);
	EXPECT_FALSE(after.IsValid());

	EXPECT_EQ(vn_register_signature_proxy("", nullptr), B_BAD_VALUE);
	BHandler loose("loose");
	EXPECT_EQ(vn_register_signature_proxy(signature, &loose), B_BAD_VALUE);
}
