#pragma once

// The installer's pages in a window: welcome, licence, requirements, install
// groups, destination, progress and completion, with Back, Next and Cancel.
// The window runs in the application's thread; the install itself runs in a
// thread of its own that reports progress as messages and asks its
// questions (an item that already exists) through an alert of the window.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Window.h>

#include "InstallConfig.h"
#include "InstallPackage.h"
#include "InstallSession.h"
#include "InstallUI.h"

class BButton;
class BCheckBox;
class BRadioButton;
class BStatusBar;
class BStringView;
class BTextControl;
class BTextView;
class BView;
class LibSound;

class InstallerWindow : public BWindow {
public:
	enum {
		kBack = 'back',
		kNext = 'next',
		kCancel = 'cncl',
		kAccept = 'acpt',
		kProgress = 'prog',
		kQuestion = 'ques',
		kAnswer = 'answ',
		kDone = 'done',
	};
	enum Page { kWelcome, kLicence, kRequirements, kGroups, kDestination, kProgressPage, kFinished };

	/// The window over an opened installer; options hold what the command
	/// line gave (target, groups).
	InstallerWindow(InstallPackage& package, const InstallOptions& options);
	~InstallerWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	Page CurrentPage() const { return fPage; }
	/// The exit status for the program: 0 when everything was installed
	/// (kept after the window is gone).
	static int Result() { return sResult; }

private:
	class PagesUI;
	friend class PagesUI;

	BView* _MakePage(const char* name);
	void _BuildPages();
	void _ShowPage(Page page);
	void _CheckRequirements();
	void _StartInstall();
	void _Finish();
	std::string _ChosenTarget() const;

	InstallPackage& fPackage;
	InstallConfig fConfig;
	InstallOptions fOptions;
	Page fPage;
	static int sResult;

	BView* fBackground;
	std::vector<BView*> fPages;
	std::vector<bool> fPageShown;
	BButton* fBack;
	BButton* fNext;
	BButton* fCancel;
	BCheckBox* fAccept;
	BTextView* fRequirementsText;
	bool fRequirementsFailed;
	std::vector<BRadioButton*> fGroupButtons;
	BTextControl* fTarget;
	BStatusBar* fProgressBar;
	BStringView* fProgressText;
	BTextView* fFinishedText;
	BCheckBox* fOpenFolder;
	std::vector<BCheckBox*> fLaunch;
	BCheckBox* fRestart;
	LibSound* fSound;

	std::thread fWorker;
	bool fInstalled;
	std::string fError;

	// The install thread waits here for the answer to its question.
	std::mutex fAnswerLock;
	std::condition_variable fAnswered;
	int fAnswer;
	bool fHasAnswer;
};
