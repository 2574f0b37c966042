// The menu and alert parts of the test hooks, and the answers and records
// they share with the menus and alerts.

#include "MenuHooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include <Alert.h>
#include <GuiPrivate.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <SeparatorItem.h>
#include <TestHooks.h>
#include <Window.h>

namespace vn_gui {

namespace {

	// In microseconds, so an unanswered alert or pop-up waits 10 seconds unless the environment
	// sets another time.
	const bigtime_t kDefaultTestTimeout = 10000000;

	// Answers and records may be touched by a worker thread showing an alert.
	std::mutex sLock;
	// Both answer queues are first in, first out: with answers 1 and 0 queued, the first alert to
	// take one gets 1 and the next gets 0.
	std::deque<int32> sAlertAnswers;
	std::deque<std::vector<std::string>> sPopUpAnswers;
	// A record's number is its index here, so entries are appended and never reordered; only
	// clearing removes them.
	std::vector<vn_test::AlertRecord> sAlertRecords;
	// The alerts on screen, not owned; the most recently shown is last, which is the one
	// ShownAlert() returns.
	std::vector<BAlert*> sShownAlerts;
	std::function<void(BWindow*)> sAlertShownCallback;

	// Searches depth first and returns the first bar found, or null. A bar whose parent is a
	// BMenuField is that field's own and is passed over, so a window's real menu bar is found even
	// when a field comes before it.
	BMenuBar*
	FindMenuBar(BView* view)
	{
		if (BMenuBar* bar = dynamic_cast<BMenuBar*>(view)) {
			if (dynamic_cast<BMenuField*>(bar->Parent()) == nullptr)
				return bar;
		}
		for (int32 i = 0; i < view->CountChildren(); i++) {
			if (BMenuBar* bar = FindMenuBar(view->ChildAt(i)))
				return bar;
		}
		return nullptr;
	}

	std::string
	JoinPath(const std::vector<std::string>& path)
	{
		std::string joined;
		for (const std::string& label : path)
			joined += (joined.empty() ? "" : " > ") + label;
		return joined;
	}

	// Chooses item of a menu tree rooted at a window's view; the window is locked.
	bool
	ChooseResolved(BMenuItem* item, const std::vector<std::string>& path, const std::string& error)
	{
		if (item == nullptr) {
			fprintf(stderr, "vn_test: menu item \"%s\" not found (%s)\n", JoinPath(path).c_str(),
			    error.c_str());
			return false;
		}
		// An item with a submenu opens it rather than being a choice, so a path must lead on to an
		// item inside it.
		if (item->Submenu() != nullptr || !item->IsEnabled()) {
			fprintf(stderr, "vn_test: menu item \"%s\" is %s: not invoked\n",
			    JoinPath(path).c_str(), item->Submenu() != nullptr ? "a submenu" : "disabled");
			return false;
		}
		return BMenu::vn_Choose(item);
	}

	bool
	ChooseMenuItemHook(BWindow* window, const std::vector<std::string>& path)
	{
		// The lock is tried last, so a failed earlier check has nothing to unlock, and the window
		// is known to be alive before it is touched.
		if (window == nullptr || !IsWindowAlive(window) || path.empty() || !window->Lock())
			return false;
		BMenuBar* bar = nullptr;
		for (int32 i = 0; i < window->CountChildren() && bar == nullptr; i++)
			bar = FindMenuBar(window->ChildAt(i));
		bool chosen = false;
		if (bar == nullptr) {
			fprintf(stderr, "vn_test: window \"%s\" has no menu bar\n",
			    window->Title() != nullptr ? window->Title() : "");
		} else {
			// As a person opens the menus: the window hears that menus begin and
			// may update the items first.
			window->MenusBeginning();
			// The path is resolved only after MenusBeginning(): a handler that rebuilds its menus
			// would leave an item found earlier dangling.
			std::string error;
			BMenuItem* item = ResolveMenuPath(bar, path, &error);
			chosen = ChooseResolved(item, path, error);
			window->MenusEnded();
		}
		window->Unlock();
		return chosen;
	}

	// Fills the hook table from its constructor, during static initialization, so no explicit
	// setup call is needed.
	struct Registrar {
		Registrar()
		{
			vn_test::Hooks& hooks = vn_test::RegisteredHooks();
			hooks.answerNextAlert = [](int32 index) {
				std::lock_guard<std::mutex> lock(sLock);
				sAlertAnswers.push_back(index);
			};
			hooks.alerts = [] {
				// The lambda returns by value, so the caller gets a copy made under the lock and
				// can read it while new alerts are recorded.
				std::lock_guard<std::mutex> lock(sLock);
				return sAlertRecords;
			};
			hooks.clearAlerts = [] {
				std::lock_guard<std::mutex> lock(sLock);
				sAlertRecords.clear();
			};
			hooks.chooseMenuItem = &ChooseMenuItemHook;
			hooks.answerNextPopUp = [](const std::vector<std::string>& path) {
				std::lock_guard<std::mutex> lock(sLock);
				sPopUpAnswers.push_back(path);
			};
		}
	};

	// Declared after the lock, queues and records, because objects in one source file are
	// constructed in order of declaration.
	Registrar sRegistrar;

} // namespace

// Removes the answer it hands out, so each serves one pop-up; when the queue is empty, path is
// left unchanged.
bool
TakePopUpAnswer(std::vector<std::string>* path)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (sPopUpAnswers.empty())
		return false;
	*path = sPopUpAnswers.front();
	sPopUpAnswers.pop_front();
	return true;
}

bool
TakeAlertAnswer(int32* buttonIndex)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (sAlertAnswers.empty())
		return false;
	*buttonIndex = sAlertAnswers.front();
	sAlertAnswers.pop_front();
	return true;
}

bigtime_t
UnansweredTimeout()
{
	const char* platform = getenv("QT_QPA_PLATFORM");
	if (platform == nullptr || strcmp(platform, "offscreen") != 0)
		return B_INFINITE_TIMEOUT;
	const char* setting = getenv("VARNOOK_TEST_ANSWER_TIMEOUT");
	if (setting != nullptr) {
		// atof() gives 0 for text that is not a number, so such a setting, like zero or a negative
		// one, falls through to the default. "2.5" gives 2500000 microseconds.
		double seconds = atof(setting);
		if (seconds > 0)
			return bigtime_t(seconds * 1000000);
	}
	return kDefaultTestTimeout;
}

void
FailUnanswered(const char* what, const std::string& text)
{
	fprintf(stderr,
	    "vn_test: a %s waited for an answer nobody gave: \"%s\"\n"
	    "vn_test: queue one before it shows (vn_test::AnswerNextAlert, AnswerNextPopUp)\n",
	    what, text.c_str());
	// abort() need not flush open streams, so the message is written out first.
	fflush(stderr);
	abort();
}

// Looks up one label per menu level. For {"File", "Recent", "a.txt"} it finds File in menu, Recent
// in File's submenu and a.txt in Recent's. An empty path gives null and leaves error untouched.
BMenuItem*
ResolveMenuPath(BMenu* menu, const std::vector<std::string>& path, std::string* error)
{
	BMenuItem* item = nullptr;
	for (size_t level = 0; level < path.size(); level++) {
		if (menu == nullptr) {
			if (error != nullptr)
				*error = "\"" + path[level - 1] + "\" has no submenu";
			return nullptr;
		}
		item = nullptr;
		for (int32 i = 0; i < menu->CountItems(); i++) {
			BMenuItem* candidate = menu->ItemAt(i);
			// Separators are ruled out before labels are compared. The match is exact, including
			// case, and the first of several equal labels wins.
			if (dynamic_cast<BSeparatorItem*>(candidate) == nullptr
			    && path[level] == candidate->Label()) {
				item = candidate;
				break;
			}
		}
		if (item == nullptr) {
			if (error != nullptr)
				*error = "no item \"" + path[level] + "\"";
			return nullptr;
		}
		// Null here is fine for the last label; it becomes an error only when another label
		// follows.
		menu = item->Submenu();
	}
	return item;
}

int32
RecordAlert(int32 type, const std::string& title, const std::string& text,
    const std::vector<std::string>& buttons)
{
	std::lock_guard<std::mutex> lock(sLock);
	// The answer stays -1 until RecordAlertAnswer() stores the button's index under the number
	// returned here.
	sAlertRecords.push_back({ type, title, text, buttons, -1 });
	return int32(sAlertRecords.size()) - 1;
}

void
RecordAlertAnswer(int32 record, int32 buttonIndex)
{
	std::lock_guard<std::mutex> lock(sLock);
	// The record may have been cleared by a test meanwhile.
	if (record >= 0 && record < int32(sAlertRecords.size()))
		sAlertRecords[size_t(record)].answer = buttonIndex;
}

void
NotifyAlertShown(BAlert* alert)
{
	if (!sAlertShownCallback)
		return;
	// Let the alert draw first, so that the callback sees what a person sees.
	BLooper::vn_RunNested(
	    [alert] { return !IsWindowAlive(alert) || !alert->vn_IsBusy(); }, 1000000);
	// Handlers run during the nested wait and may have closed the alert, so the pointer is tested
	// again before use.
	if (IsWindowAlive(alert))
		sAlertShownCallback(alert);
}

void
AlertShown(BAlert* alert)
{
	// Drops an earlier entry, so an alert shown again is listed once and moves to the end. It must
	// run before the lock is taken, since AlertGone() takes the same non-recursive mutex.
	AlertGone(alert);
	std::lock_guard<std::mutex> lock(sLock);
	sShownAlerts.push_back(alert);
}

// Does nothing for an alert that is not listed, so it may be called more than once for the same
// one.
void
AlertGone(BAlert* alert)
{
	std::lock_guard<std::mutex> lock(sLock);
	sShownAlerts.erase(
	    std::remove(sShownAlerts.begin(), sShownAlerts.end(), alert), sShownAlerts.end());
}

} // namespace vn_gui

namespace vn_test {

void
ClearAlerts()
{
	// Calling an empty std::function throws, so an unregistered hook is skipped.
	if (RegisteredHooks().clearAlerts)
		RegisteredHooks().clearAlerts();
}

bool
AnswerShownAlert(int32 buttonIndex)
{
	// The cast holds because the list behind ShownAlert() contains only BAlert pointers. The lock
	// is already released here, so code reached from vn_Answer() can take it again.
	BAlert* alert = static_cast<BAlert*>(ShownAlert());
	return alert != nullptr && alert->vn_Answer(buttonIndex);
}

void
OnAlertShown(const std::function<void(BWindow* alert)>& callback)
{
	// Replaces the previous callback; an empty function turns the notification off.
	vn_gui::sAlertShownCallback = callback;
}

BWindow*
ShownAlert()
{
	std::lock_guard<std::mutex> lock(vn_gui::sLock);
	return vn_gui::sShownAlerts.empty() ? nullptr : vn_gui::sShownAlerts.back();
}

void
AnswerNextPopUp(const std::vector<std::string>& path)
{
	if (RegisteredHooks().answerNextPopUp)
		RegisteredHooks().answerNextPopUp(path);
}

// The path starts at the first menu opened, not at the newest submenu: the list has the newest
// menu last, so front() is the root of the open chain.
bool
ChooseInOpenMenu(const std::vector<std::string>& path)
{
	std::vector<BMenu*> open = BMenu::vn_OpenMenus();
	if (open.empty() || path.empty()) {
		fprintf(stderr, "vn_test: no menu is open to choose \"%s\" in\n",
		    vn_gui::JoinPath(path).c_str());
		return false;
	}
	std::string error;
	BMenuItem* item = vn_gui::ResolveMenuPath(open.front(), path, &error);
	return vn_gui::ChooseResolved(item, path, error);
}

bool
ChooseInMenuField(BWindow* window, const char* fieldName, const std::vector<std::string>& path)
{
	if (window == nullptr || !vn_gui::IsWindowAlive(window) || !window->Lock())
		return false;
	BMenuField* field = dynamic_cast<BMenuField*>(window->FindView(fieldName));
	bool chosen = false;
	if (field == nullptr) {
		fprintf(stderr, "vn_test: no menu field \"%s\"\n", fieldName != nullptr ? fieldName : "");
	} else if (!field->IsEnabled()) {
		fprintf(stderr, "vn_test: menu field \"%s\" is disabled\n", fieldName);
	} else {
		std::string error;
		BMenuItem* item = vn_gui::ResolveMenuPath(field->Menu(), path, &error);
		chosen = vn_gui::ChooseResolved(item, path, error);
	}
	// Every outcome after the lock was taken arrives here, so the lock is released exactly once.
	window->Unlock();
	return chosen;
}

} // namespace vn_test
