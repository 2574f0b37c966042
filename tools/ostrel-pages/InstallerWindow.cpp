/*
 * Builds a stack of wizard pages, one visible at a time, and runs the chosen install on a worker
 * thread. Button messages reach MessageReceived, which moves fPage through _ShowPage until
 * _StartInstall checks the input and starts the worker. The worker talks back through PagesUI: it
 * sends progress and questions as messages, and blocks on fAnswered until the window's thread has
 * stored fAnswer. A final kDone message makes the window join the worker, set the exit status and
 * show the last page, from where _Finish starts what is ticked.
 */
#include "InstallerWindow.h"

#include <algorithm>

#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <CheckBox.h>
#include <Invoker.h>
#include <Launch.h>
#include <Message.h>
#include <Messenger.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StatusBar.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include <LibSound.h>

#include "Requirements.h"

namespace {

// BRect edges are inclusive, so a window 560 wide spans 0 to 559; hence the "- 1" where the
// window's frame is made.
const float kWidth = 560;
const float kHeight = 400;
const float kPictureRight = 170; // pages start right of the 150 x 200 picture
// 400 - 34 = 366; the pages end 10 above this line.
const float kButtonTop = kHeight - 34;

// Shows the product's picture (an archived bitmap of the configuration).
class PictureView : public BView {
public:
	// Takes ownership of the bitmap, which is deleted with the view.
	PictureView(BRect frame, BBitmap* bitmap) :
	    BView(frame, "picture", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	    fBitmap(bitmap)
	{
		SetViewColor(216, 216, 216);
	}
	~PictureView() override { delete fBitmap; }

	void
	Draw(BRect) override
	{
		// Drawn unscaled from the corner: what exceeds the view's frame is clipped.
		if (fBitmap != nullptr)
			DrawBitmap(fBitmap, BPoint(0, 0));
		SetHighColor(152, 152, 152);
		StrokeRect(Bounds());
	}

private:
	BBitmap* fBitmap;
};

// Adds a read-only text to the page, with a vertical scroll bar if asked. The page owns the view;
// the returned pointer is only for changing the text later.
BTextView*
AddText(BView* page, BRect frame, const char* name, const std::string& text, bool scroll)
{
	// The text rectangle is given in the view's own coordinates, so it is worked out from a copy
	// of the frame moved to the origin.
	BRect inner = frame.OffsetToCopy(0, 0);
	// Room for the scroll bar is taken off first, so that view and bar together stay within the
	// frame.
	if (scroll)
		inner.right -= B_V_SCROLL_BAR_WIDTH + 2;
	inner.InsetBy(2, 2);
	BRect textRect = inner.OffsetToCopy(0, 0);
	textRect.InsetBy(4, 4);
	BTextView* view = new BTextView(scroll ? inner : frame, name, textRect,
	    B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetWordWrap(true);
	view->SetText(text.c_str());
	view->MakeEditable(false);
	if (scroll) {
		BScrollView* scroller = new BScrollView((std::string(name) + "_scroll").c_str(), view,
		    B_FOLLOW_ALL_SIDES, 0, false, true);
		// The scroll view takes its place from its target, which sits near the origin, so it has
		// to be moved to where the caller wanted it.
		scroller->MoveTo(frame.LeftTop());
		page->AddChild(scroller);
	} else {
		view->SetViewColor(216, 216, 216);
		page->AddChild(view);
	}
	return view;
}

} // namespace

// Starts as 2, the status of a run that ended without an install; kDone changes it to 0 or 1. It
// is static because main reads it after the window has been deleted.
int InstallerWindow::sResult = 2;

// The questions and progress of the install thread, carried to the window.
class InstallerWindow::PagesUI : public InstallUI {
public:
	explicit PagesUI(InstallerWindow* window) :
	    fWindow(window),
	    fMessenger(window)
	{
	}

	// Only Choose brings up an alert. Confirm and Ask return the caller's fallback at once, and
	// what is said is dropped.
	void Say(const std::string&) override {}
	void Error(const std::string& text) override { fWindow->fError = text; }
	bool Confirm(const std::string&, bool fallback) override { return fallback; }
	std::string Ask(const std::string&, const std::string& fallback) override { return fallback; }
	bool Unattended() const override { return false; }

	// Called in the install thread, and blocks it until the alert is answered. Returns the index
	// of the chosen button, or the fallback when the question cannot be delivered or the answer is
	// negative.
	int
	Choose(const std::string& question, const std::vector<std::string>& choices, int fallback) override
	{
		{
			// Cleared before the question is sent: clearing it afterwards could wipe out an answer
			// that had already come, and the wait would never end.
			std::lock_guard<std::mutex> lock(fWindow->fAnswerLock);
			fWindow->fHasAnswer = false;
		}
		BMessage message(kQuestion);
		message.AddString("question", question);
		for (const std::string& choice : choices)
			message.AddString("choice", choice);
		// Without a delivered question no answer would ever come, so this must not fall through to
		// the wait.
		if (fMessenger.SendMessage(&message) != B_OK)
			return fallback;
		std::unique_lock<std::mutex> lock(fWindow->fAnswerLock);
		// The predicate covers both an answer given before the wait starts and a spurious wake-up.
		// The lock is released while waiting, so the window's thread can store the answer.
		fWindow->fAnswered.wait(lock, [this] { return fWindow->fHasAnswer; });
		return fWindow->fAnswer >= 0 ? fWindow->fAnswer : fallback;
	}

	// Sends the numbers as a message instead of touching the status bar, because views belong to
	// the window's thread.
	void
	Progress(int step, int steps, const std::string& item) override
	{
		BMessage message(kProgress);
		message.AddInt32("step", step);
		message.AddInt32("steps", steps);
		message.AddString("item", item);
		fMessenger.SendMessage(&message);
	}

private:
	InstallerWindow* fWindow;
	BMessenger fMessenger;
};

InstallerWindow::InstallerWindow(InstallPackage& package, const InstallOptions& options) :
    BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), "Installer", B_TITLED_WINDOW,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
    fPackage(package),
    fOptions(options),
    fPage(kWelcome),
    fRequirementsFailed(false),
    fOpenFolder(nullptr),
    fRestart(nullptr),
    fSound(nullptr),
    fInstalled(false),
    fAnswer(-1),
    fHasAnswer(false)
{
	// The configuration has to be read first: the default target, the title and all pages are made
	// from it.
	fConfig.Read(package.Configuration());
	if (fOptions.target.empty())
		fOptions.target = InstallFolders::DefaultTarget(fConfig, package.Path(), fOptions.systemWide);
	std::string title = fConfig.appName.empty() ? "Installer" : fConfig.appName + " Installer";
	SetTitle(title.c_str());
	// Must come before _ShowPage, which uses the pages and buttons made here.
	_BuildPages();
	_ShowPage(kWelcome);
	CenterOnScreen();

	BMessage sound;
	if (package.Configuration().FindMessage("audio_data", &sound) == B_OK) {
		fSound = new LibSound(sound, "AudioFile");
		fSound->Play();
	}
}

InstallerWindow::~InstallerWindow()
{
	// Destroying a std::thread that is still joinable ends the program, and the worker uses this
	// window's members, so it has to end first.
	if (fWorker.joinable())
		fWorker.join();
	delete fSound;
}

// Makes an empty page in the area between picture and buttons. Its size is 379 x 346, the same
// numbers that _BuildPages works out as pageWidth and pageHeight.
BView*
InstallerWindow::_MakePage(const char* name)
{
	BView* page = new BView(BRect(kPictureRight, 10, kWidth - 11, kButtonTop - 10), name,
	    B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	page->SetViewColor(216, 216, 216);
	fBackground->AddChild(page);
	// A page's position in fPages must equal its value in the Page enum, so _BuildPages has to
	// make the pages in the enum's order.
	fPages.push_back(page);
	// A new view counts as shown; the first _ShowPage then hides each page except the welcome
	// page.
	fPageShown.push_back(true);
	return page;
}

// Makes every page up front, including those that _ShowPage will pass over, so the pointers to
// controls are valid whichever pages appear. Only fOpenFolder and fRestart may stay null, when the
// configuration does not ask for them.
void
InstallerWindow::_BuildPages()
{
	fBackground = new BView(Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fBackground->SetViewColor(216, 216, 216);
	AddChild(fBackground);

	BBitmap* picture = nullptr;
	BMessage archive;
	if (fPackage.Configuration().FindMessage("about_image", &archive) == B_OK && !archive.IsEmpty()) {
		picture = BBitmap::Instantiate(&archive);
		// A picture far larger than its 150 x 200 place is left out altogether. Instantiate may
		// also give null, and the page is then built without a picture.
		if (picture != nullptr && (picture->Bounds().Width() > 400 || picture->Bounds().Height() > 400)) {
			delete picture;
			picture = nullptr;
		}
	}
	if (picture != nullptr)
		fBackground->AddChild(new PictureView(BRect(10, 10, 159, 209), picture));

	const float pageWidth = kWidth - 11 - kPictureRight;
	const float pageHeight = kButtonTop - 20;
	std::string product = fConfig.appName + (fConfig.version.empty() ? "" : " " + fConfig.version);

	BView* welcome = _MakePage("welcome");
	BStringView* heading = new BStringView(BRect(0, 0, pageWidth, 20), "welcome_title",
	    ("Welcome to " + product).c_str());
	heading->SetFont(be_bold_font);
	welcome->AddChild(heading);
	std::string about = "This installs " + product + " on this computer.";
	if (!fConfig.company.empty())
		about += "\n\nFrom " + fConfig.company + ".";
	if (!fConfig.releaseDate.empty())
		about += "\nReleased " + fConfig.releaseDate + ".";
	if (!fConfig.supportEmail.empty())
		about += "\nSupport: " + fConfig.supportEmail;
	about += "\n\nClick Next to go on.";
	AddText(welcome, BRect(0, 30, pageWidth, pageHeight), "welcome_text", about, false);

	BView* licence = _MakePage("licence");
	licence->AddChild(new BStringView(BRect(0, 0, pageWidth, 16), "licence_title",
	    "Please read the licence agreement:"));
	AddText(licence, BRect(0, 22, pageWidth, pageHeight - 30), "licence_text", fConfig.license, true);
	// Each click sends kAccept to the window, which switches Next on or off.
	fAccept = new BCheckBox(BRect(0, pageHeight - 22, pageWidth, pageHeight), "accept",
	    "I accept the licence agreement", new BMessage(kAccept));
	licence->AddChild(fAccept);

	BView* requirements = _MakePage("requirements");
	requirements->AddChild(new BStringView(BRect(0, 0, pageWidth, 16), "requirements_title",
	    "What the product needs:"));
	// Stays empty until _CheckRequirements fills it when the page is shown.
	fRequirementsText = AddText(requirements, BRect(0, 22, pageWidth, pageHeight),
	    "requirements_text", "", true);

	BView* groups = _MakePage("groups");
	groups->AddChild(new BStringView(BRect(0, 0, pageWidth, 16), "groups_title",
	    "Which installation would you like?"));
	float y = 26;
	for (size_t i = 0; i < fConfig.groups.size(); i++) {
		const InstallGroup& group = fConfig.groups[i];
		std::string label = group.name;
		if (!group.description.empty())
			label += ": " + group.description;
		BRadioButton* radio = new BRadioButton(BRect(0, y, pageWidth, y + 18),
		    ("group_" + std::to_string(i)).c_str(), label.c_str(), nullptr);
		// With no groups on the command line the first one is preselected, otherwise those named
		// there.
		bool chosen = fOptions.groups.empty() ? i == 0
		                                      : std::find(fOptions.groups.begin(), fOptions.groups.end(),
		                                            group.name) != fOptions.groups.end();
		radio->SetValue(chosen ? B_CONTROL_ON : B_CONTROL_OFF);
		groups->AddChild(radio);
		// Button i stands for fConfig.groups[i]; _StartInstall relies on the two running in
		// parallel.
		fGroupButtons.push_back(radio);
		y += 24;
	}

	BView* destination = _MakePage("destination");
	destination->AddChild(new BStringView(BRect(0, 0, pageWidth, 16), "destination_title",
	    "Where should it be installed?"));
	fTarget = new BTextControl(BRect(0, 26, pageWidth, 46), "target", "Folder:",
	    fOptions.target.c_str(), nullptr);
	fTarget->SetDivider(50);
	destination->AddChild(fTarget);
	AddText(destination, BRect(0, 60, pageWidth, 120), "destination_note",
	    "The folder is created when it does not exist. Click Install to begin.", false);

	BView* progress = _MakePage("progress");
	progress->AddChild(new BStringView(BRect(0, 0, pageWidth, 16), "progress_title",
	    ("Installing " + product + "\xE2\x80\xA6").c_str()));
	fProgressBar = new BStatusBar(BRect(0, 30, pageWidth, 70), "progress_bar", "Installing: ");
	progress->AddChild(fProgressBar);
	fProgressText = new BStringView(BRect(0, 80, pageWidth, 96), "progress_item", "");
	progress->AddChild(fProgressText);

	BView* finished = _MakePage("finished");
	fFinishedText = AddText(finished, BRect(0, 0, pageWidth, pageHeight - 90), "finished_text", "", true);
	// The boxes start at 346 - 84 = 262 and go down in steps of 22.
	y = pageHeight - 84;
	if (fConfig.openFolder) {
		fOpenFolder = new BCheckBox(BRect(0, y, pageWidth, y + 18), "open_folder",
		    "Open the installation folder", nullptr);
		fOpenFolder->SetValue(B_CONTROL_ON);
		finished->AddChild(fOpenFolder);
		y += 22;
	}
	for (const InstallFile& file : fConfig.files) {
		// A box may start at 306 at the latest. With the folder box at 262, launch boxes fit at
		// 284 and 306; the next would be at 328, which is left for the restart box, ending at 346,
		// the page's height. Files beyond that get no box and are not started.
		if (!file.autoLaunch || file.type != 1 || y > pageHeight - 40)
			continue;
		std::string label = "Start " + file.leaf;
		if (!file.autoLaunchReason.empty())
			label += " (" + file.autoLaunchReason + ")";
		BCheckBox* box = new BCheckBox(BRect(0, y, pageWidth, y + 18),
		    ("launch_" + std::to_string(file.index)).c_str(), label.c_str(), nullptr);
		box->SetValue(B_CONTROL_ON);
		finished->AddChild(box);
		fLaunch.push_back(box);
		y += 22;
	}
	if (fConfig.askRestart) {
		fRestart = new BCheckBox(BRect(0, y, pageWidth, y + 18), "restart",
		    "Restart the computer now", nullptr);
		finished->AddChild(fRestart);
	}

	fCancel = new BButton(BRect(kWidth - 90, kButtonTop, kWidth - 11, kButtonTop + 22), "cancel",
	    "Cancel", new BMessage(kCancel));
	fNext = new BButton(BRect(kWidth - 180, kButtonTop, kWidth - 100, kButtonTop + 22), "next",
	    "Next", new BMessage(kNext));
	fBack = new BButton(BRect(kWidth - 270, kButtonTop, kWidth - 190, kButtonTop + 22), "back",
	    "Back", new BMessage(kBack));
	fBackground->AddChild(fBack);
	fBackground->AddChild(fNext);
	fBackground->AddChild(fCancel);
	SetDefaultButton(fNext);
}

// Drops trailing slashes but keeps a lone one: "/opt/app//" gives "/opt/app", and "/" stays "/".
std::string
InstallerWindow::_ChosenTarget() const
{
	std::string target = fTarget->Text();
	while (target.size() > 1 && target.back() == '/')
		target.pop_back();
	return target;
}

// Lists failures before warnings; only failures set fRequirementsFailed and so block Next. The
// check uses the folder in the text field, which at the first visit is still the preset one.
void
InstallerWindow::_CheckRequirements()
{
	RequirementResult result = Requirements::Check(fConfig, _ChosenTarget());
	std::string text;
	for (const std::string& failure : result.failures)
		text += "Required: " + failure + "\n\n";
	for (const std::string& warning : result.warnings)
		text += "Suggested: " + warning + "\n\n";
	if (text.empty())
		text = "This computer has everything the product needs.";
	else if (!result.failures.empty())
		text += "The installation cannot go on until the required things are there.";
	else
		text += "The installation can go on; the product may not work fully.";
	fRequirementsText->SetText(text.c_str());
	fRequirementsFailed = !result.failures.empty();
}

// The single place where fPage changes after construction. It picks the page, switches the views
// and sets the buttons to match. When a page is passed over, the old fPage tells the direction:
// with no licence, going on from welcome (0) leads to requirements (2), and going back from 2
// leads to welcome.
void
InstallerWindow::_ShowPage(Page page)
{
	// Pages that have nothing to show are passed over.
	if (page == kLicence && fConfig.license.empty())
		page = fPage < kLicence ? kRequirements : kWelcome;
	// A choice needs at least two groups. Going back from destination this turns into the
	// requirements page, so the check below has to come after it.
	if (page == kGroups && fConfig.groups.size() < 2)
		page = fPage < kGroups ? kDestination : kRequirements;
	if (page == kRequirements)
		_CheckRequirements();
	fPage = page;
	// Show and Hide nest, so each page's state is kept here.
	for (size_t i = 0; i < fPages.size(); i++) {
		// Only pages whose state differs are touched; a second Hide would need a second Show to
		// undo it.
		bool show = i == size_t(page);
		if (show != fPageShown[i]) {
			if (show)
				fPages[i]->Show();
			else
				fPages[i]->Hide();
			fPageShown[i] = show;
		}
	}
	fBack->SetEnabled(page > kWelcome && page < kProgressPage);
	fNext->SetLabel(page == kDestination ? "Install" : page == kFinished ? "Finish" : "Next");
	bool next = true;
	if (page == kLicence)
		next = fAccept->Value() == B_CONTROL_ON;
	if (page == kRequirements)
		next = !fRequirementsFailed;
	if (page == kProgressPage)
		next = false;
	fNext->SetEnabled(next);
	fCancel->SetEnabled(page != kProgressPage && page != kFinished);
}

// Validates first and leaves the destination page up when something is wrong. Go with a null
// invoker returns at once, so the alerts do not hold up the window.
void
InstallerWindow::_StartInstall()
{
	fOptions.target = _ChosenTarget();
	if (fOptions.target.empty() || fOptions.target[0] != '/') {
		(new BAlert("Installer", "Please give the folder as a full path, starting with \"/\".", "OK"))
		    ->Go(nullptr);
		return;
	}
	// Checked again because the folder may have been changed after the requirements page was
	// shown.
	RequirementResult result = Requirements::Check(fConfig, fOptions.target);
	if (!result.failures.empty()) {
		(new BAlert("Installer", result.failures.front().c_str(), "OK"))->Go(nullptr);
		return;
	}
	// The buttons replace the groups from the command line, which only served to preselect them.
	fOptions.groups.clear();
	for (size_t i = 0; i < fGroupButtons.size(); i++) {
		if (fGroupButtons[i]->Value() == B_CONTROL_ON)
			fOptions.groups.push_back(fConfig.groups[i].name);
	}
	// Shown before the worker starts: from here on the buttons are disabled and QuitRequested
	// refuses, so fOptions stays unchanged while the worker reads it.
	_ShowPage(kProgressPage);
	fProgressBar->Reset("Installing: ");
	// Sending kDone is the worker's last step, so the join in its handler has next to nothing to
	// wait for. Error's text travels in the message because the session ends with this thread.
	fWorker = std::thread([this] {
		PagesUI ui(this);
		InstallSession work(fPackage, fConfig, ui);
		bool ok = work.Install(fOptions, work.Selected(fOptions.groups));
		BMessage done(kDone);
		done.AddBool("ok", ok);
		done.AddString("error", work.Error());
		BMessenger(this).SendMessage(&done);
	});
}

// Starts the ticked programs, then the folder, then the restart, and quits. After a failed install
// it only quits.
void
InstallerWindow::_Finish()
{
	if (fInstalled) {
		InstallFolders folders(fConfig, fOptions.target, fOptions.systemWide);
		size_t box = 0;
		for (const InstallFile& file : fConfig.files) {
			// The same files in the same order as in _BuildPages, so that each box meets its own
			// file; the bound on box stops at the files that found no room there.
			if (!file.autoLaunch || file.type != 1 || box >= fLaunch.size())
				continue;
			// The index moves on even when the box is not ticked or the folder cannot be resolved,
			// otherwise the next file would be matched with the wrong box.
			BCheckBox* launch = fLaunch[box++];
			std::string folder;
			if (launch->Value() != B_CONTROL_ON || !folders.Resolve(file.destination, folder))
				continue;
			std::string program = folder + "/" + file.leaf;
			// The argument list ends with a null pointer, and program must outlive the call
			// because the list points into it.
			const char* argv[] = { program.c_str(), nullptr };
			vn_start_program(argv);
		}
		if (fOpenFolder != nullptr && fOpenFolder->Value() == B_CONTROL_ON) {
			const char* argv[] = { "xdg-open", fOptions.target.c_str(), nullptr };
			vn_start_program(argv);
		}
		if (fRestart != nullptr && fRestart->Value() == B_CONTROL_ON) {
			const char* argv[] = { "systemctl", "reboot", nullptr };
			vn_start_program(argv);
		}
	}
	be_app->PostMessage(B_QUIT_REQUESTED);
}

void
InstallerWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case kBack:
		if (fPage > kWelcome && fPage < kProgressPage)
			_ShowPage(Page(fPage - 1));
		break;
	case kNext:
		if (fPage == kDestination)
			_StartInstall();
		else if (fPage == kFinished)
			_Finish();
		else if (fPage < kDestination && fNext->IsEnabled())
			_ShowPage(Page(fPage + 1));
		break;
	case kAccept:
		if (fPage == kLicence)
			fNext->SetEnabled(fAccept->Value() == B_CONTROL_ON);
		break;
	case kCancel:
		// Also checked here because a click may already be queued when the page changes.
		if (fPage < kProgressPage) {
			sResult = 2;
			be_app->PostMessage(B_QUIT_REQUESTED);
		}
		break;
	case kProgress: {
		int32 step = message->GetInt32("step", 0);
		int32 steps = message->GetInt32("steps", 1);
		fProgressBar->SetMaxValue(float(steps));
		std::string trailing = std::to_string(step) + "/" + std::to_string(steps);
		// Update adds to the bar instead of setting it, so each message moves it by 1 and the step
		// number appears only in the text: step 3 of 8 reads "3/8".
		fProgressBar->Update(1, message->GetString("item", ""), trailing.c_str());
		fProgressText->SetText(message->GetString("item", ""));
		break;
	}
	// The labels are fixed and only the number of choices decides how many buttons there are, so
	// the caller's choices must come in the order replace, rename, keep. With two choices,
	// "Rename" is button 1 and gives index 1.
	case kQuestion: {
		std::vector<std::string> choices;
		const char* choice = nullptr;
		for (int32 i = 0; message->FindString("choice", i, &choice) == B_OK; i++)
			choices.push_back(choice);
		BAlert* alert = new BAlert("Installer", message->GetString("question", ""),
		    choices.size() > 0 ? "Replace" : "OK", choices.size() > 1 ? "Rename" : nullptr,
		    choices.size() > 2 ? "Keep" : nullptr);
		// The alert runs on its own and sends kAnswer with the button's index as "which". The
		// window keeps handling messages while the worker waits.
		alert->Go(new BInvoker(new BMessage(kAnswer), this));
		break;
	}
	case kAnswer: {
		std::lock_guard<std::mutex> lock(fAnswerLock);
		// A missing index becomes -1, which Choose turns into its fallback.
		fAnswer = message->GetInt32("which", -1);
		fHasAnswer = true;
		fAnswered.notify_all();
		break;
	}
	case kDone: {
		// After the join the worker no longer uses the window's members.
		if (fWorker.joinable())
			fWorker.join();
		fInstalled = message->GetBool("ok", false);
		std::string product = fConfig.appName + (fConfig.version.empty() ? "" : " " + fConfig.version);
		std::string text;
		if (fInstalled) {
			text = product + " is installed in " + fOptions.target + ".";
			if (!fConfig.comments.empty())
				text += "\n\n" + fConfig.comments;
			sResult = 0;
		} else {
			text = "The installation failed; nothing was left installed.\n\n"
			    + std::string(message->GetString("error", ""));
			sResult = 1;
		}
		fFinishedText->SetText(text.c_str());
		// There is nothing to start or open after a failure, so the boxes are taken away.
		if (!fInstalled) {
			for (BCheckBox* box : fLaunch)
				box->Hide();
			if (fOpenFolder != nullptr)
				fOpenFolder->Hide();
			if (fRestart != nullptr)
				fRestart->Hide();
		}
		_ShowPage(kFinished);
		break;
	}
	default:
		BWindow::MessageReceived(message);
	}
}

bool
InstallerWindow::QuitRequested()
{
	// The install is never cut off halfway: closing waits for its end.
	if (fPage == kProgressPage)
		return false;
	// Closing the window ends the application too. sResult is left as it is, and programs ticked
	// on the last page are not started this way, only through Finish.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
