#pragma once

// The uninstaller's page: what removing the product will do, then the result.
// Removing runs in a thread of its own; a file changed since it was installed
// is asked about in an alert of the window (keep it, unless the person agrees
// to remove it).

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <Window.h>

#include "InstallRecord.h"

class BButton;
class BTextView;

class UninstallWindow : public BWindow {
public:
	enum {
		kRemove = 'rmov',
		kClose = 'clos',
		kQuestion = 'ques',
		kAnswer = 'answ',
		kDone = 'done',
	};

	explicit UninstallWindow(const InstallRecord& record);
	~UninstallWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	bool Removing() const { return fWorker.joinable() && !fDone; }
	/// The exit status for the program: 0 when everything was removed.
	static int Result() { return sResult; }

private:
	class PageUI;

	InstallRecord fRecord;
	BTextView* fText;
	BButton* fRemove;
	BButton* fClose;
	std::thread fWorker;
	bool fDone;
	static int sResult;

	std::mutex fAnswerLock;
	std::condition_variable fAnswered;
	bool fAnswer;
	bool fHasAnswer;
};
