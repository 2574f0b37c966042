/*
 * Shows what an uninstall will do and, on Remove, undoes the install record on a worker thread.
 * The worker asks through PageUI, which sends a question to the window and blocks until the
 * alert's answer is stored under fAnswerLock. Its final kDone message carries the outcome and any
 * problems; the window then joins it, shows the result and turns Cancel into Close. Until that
 * message is handled, the window refuses to close.
 */
#include "UninstallWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Invoker.h>
#include <Message.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextView.h>
#include <View.h>

#include "InstallUI.h"

namespace {

const float kWidth = 480;
const float kHeight = 320;

std::string
ProductTitle(const InstallRecord& record)
{
	return record.appName + (record.version.empty() ? "" : " " + record.version);
}

} // namespace

// Stays 2 when the person leaves without removing anything; kDone sets 0 for a complete removal
// and 1 for a partial one.
int UninstallWindow::sResult = 2;

// Asks the window about changed files and waits for the answer.
class UninstallWindow::PageUI : public InstallUI {
public:
	explicit PageUI(UninstallWindow* window) :
	    fWindow(window),
	    fMessenger(window)
	{
	}

	// Only Confirm reaches the person; the other questions take their fallback. Problems are shown
	// at the end, from the list that Undo fills.
	void Say(const std::string&) override {}
	void Error(const std::string&) override {}
	int Choose(const std::string&, const std::vector<std::string>&, int fallback) override { return fallback; }
	std::string Ask(const std::string&, const std::string& fallback) override { return fallback; }
	void Progress(int, int, const std::string&) override {}
	bool Unattended() const override { return false; }

	// Runs in the worker and returns true when "Remove It" was pressed. The flag is cleared before
	// sending so that a quick answer is not lost, and a failed send returns the fallback, since no
	// answer would come to end the wait.
	bool
	Confirm(const std::string& question, bool fallback) override
	{
		{
			std::lock_guard<std::mutex> lock(fWindow->fAnswerLock);
			fWindow->fHasAnswer = false;
		}
		BMessage message(kQuestion);
		message.AddString("question", question);
		if (fMessenger.SendMessage(&message) != B_OK)
			return fallback;
		std::unique_lock<std::mutex> lock(fWindow->fAnswerLock);
		fWindow->fAnswered.wait(lock, [this] { return fWindow->fHasAnswer; });
		return fWindow->fAnswer;
	}

private:
	UninstallWindow* fWindow;
	BMessenger fMessenger;
};

// Keeps its own copy of the record, which the worker later undoes.
UninstallWindow::UninstallWindow(const InstallRecord& record) :
    BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), ("Uninstall " + record.appName).c_str(),
        B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
    fRecord(record),
    fDone(false),
    fAnswer(false),
    fHasAnswer(false)
{
	BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	background->SetViewColor(216, 216, 216);
	AddChild(background);
	BStringView* heading = new BStringView(BRect(10, 10, kWidth - 11, 28), "uninstall_title",
	    ("Remove " + ProductTitle(record) + " from " + record.target + "?").c_str());
	heading->SetFont(be_bold_font);
	background->AddChild(heading);

	std::string plan;
	for (const std::string& line : record.Describe())
		plan += line + "\n";
	plan += "\nFiles you changed since they were installed are asked about.";
	// The frame leaves room for the scroll bar on the right and for the buttons below.
	BRect frame(10, 36, kWidth - 11 - B_V_SCROLL_BAR_WIDTH - 2, kHeight - 48);
	BRect textRect = frame.OffsetToCopy(0, 0);
	textRect.InsetBy(4, 4);
	fText = new BTextView(frame, "uninstall_text", textRect, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fText->SetWordWrap(true);
	fText->SetText(plan.c_str());
	fText->MakeEditable(false);
	background->AddChild(new BScrollView("uninstall_scroll", fText, B_FOLLOW_ALL_SIDES, 0, false, true));

	fClose = new BButton(BRect(kWidth - 90, kHeight - 34, kWidth - 11, kHeight - 12), "close",
	    "Cancel", new BMessage(kClose));
	fRemove = new BButton(BRect(kWidth - 180, kHeight - 34, kWidth - 100, kHeight - 12), "remove",
	    "Remove", new BMessage(kRemove));
	background->AddChild(fRemove);
	background->AddChild(fClose);
	SetDefaultButton(fRemove);
	CenterOnScreen();
}

UninstallWindow::~UninstallWindow()
{
	// A std::thread must not be destroyed while joinable.
	if (fWorker.joinable())
		fWorker.join();
}

void
UninstallWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case kRemove:
		// Ignores a second click that was queued before the button went grey; assigning to a
		// running thread would end the program. Remove is not enabled again afterwards.
		if (fWorker.joinable())
			break;
		fRemove->SetEnabled(false);
		fClose->SetEnabled(false);
		fText->SetText("Removing\xE2\x80\xA6");
		fWorker = std::thread([this] {
			PageUI ui(this);
			std::vector<std::string> problems;
			bool complete = fRecord.Undo(&ui, false, problems);
			BMessage done(kDone);
			done.AddBool("complete", complete);
			// Added under one name, the problems form an array that kDone reads back by index.
			for (const std::string& problem : problems)
				done.AddString("problem", problem);
			BMessenger(this).SendMessage(&done);
		});
		break;
	case kQuestion: {
		// Keeping is the default: Enter never removes what the person changed.
		BAlert* alert = new BAlert("Uninstall", message->GetString("question", ""), "Remove It",
		    "Keep It");
		alert->Go(new BInvoker(new BMessage(kAnswer), this));
		break;
	}
	case kAnswer: {
		std::lock_guard<std::mutex> lock(fAnswerLock);
		// Button 0 is "Remove It". A missing index counts as 1, so the file is kept.
		fAnswer = message->GetInt32("which", 1) == 0;
		fHasAnswer = true;
		fAnswered.notify_all();
		break;
	}
	case kDone: {
		// Sending this message was the worker's last step, so the join is short.
		fWorker.join();
		fDone = true;
		bool complete = message->GetBool("complete", false);
		std::string text = complete ? ProductTitle(fRecord) + " was removed."
		                            : ProductTitle(fRecord) + " was removed in part:";
		const char* problem = nullptr;
		// An empty line sets the first problem apart from the heading; the others follow on lines
		// of their own.
		for (int32 i = 0; message->FindString("problem", i, &problem) == B_OK; i++)
			text += std::string(i == 0 ? "\n\n" : "\n") + problem;
		fText->SetText(text.c_str());
		fClose->SetLabel("Close");
		fClose->SetEnabled(true);
		SetDefaultButton(fClose);
		sResult = complete ? 0 : 1;
		break;
	}
	case kClose:
		be_app->PostMessage(B_QUIT_REQUESTED);
		break;
	default:
		BWindow::MessageReceived(message);
	}
}

bool
UninstallWindow::QuitRequested()
{
	// Quitting now would destroy the window under the worker. Once fDone is set, closing also ends
	// the application.
	if (Removing())
		return false;
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
