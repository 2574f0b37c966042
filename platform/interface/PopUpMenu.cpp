/*
 * Runs one menu session per Go() call and reports its outcome through fChosen and fDone. Go()
 * resets that state, then takes a prepared answer or opens the menu. The session ends in
 * vn_Deliver() or vn_SessionEnded(), both of which set fDone and finish in _Finished(). A
 * synchronous call waits for fDone in a nested loop; an asynchronous one has already returned.
 */
#include "PopUpMenu.h"

#include <cstdio>

#include <GuiPrivate.h>
#include <Looper.h>
#include <MenuItem.h>
#include <Window.h>

#include "MenuHooks.h"
#include "MenuWindow.h"

// When several windows qualify, the last in the list wins; NULL when none does.
BWindow*
vn_gui::CallingWindow()
{
	BWindow* caller = nullptr;
	for (BWindow* window : vn_gui::AllWindows()) {
		if (window->IsLocked() && !vn_gui::MenuWindow::IsMenuWindow(window))
			caller = window;
	}
	return caller;
}

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout) :
    BMenu(name, layout),
    fChosen(nullptr),
    fAutoDestruct(false),
    fDelivers(false),
    fAsync(false),
    fGoing(false),
    fDone(false)
{
	SetRadioMode(radioMode);
	if (radioMode && labelFromMarked)
		SetLabelFromMarked(true);
}

BPopUpMenu::~BPopUpMenu() { }

BMenuItem*
BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, bool async)
{
	return Go(where, deliversMessage, openAnyway, BRect(), async);
}

BMenuItem*
BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, BRect, bool async)
{
	// A second Go() during a session would overwrite the flags the first still depends on.
	if (fGoing || vn_IsOpen())
		return nullptr;
	fChosen = nullptr;
	fDone = false;
	fDelivers = deliversMessage;
	fAsync = async;
	if (Superitem() == nullptr)
		vn_SetOwnerWindow(vn_gui::CallingWindow());

	// A test may have said beforehand what the user picks.
	std::vector<std::string> answer;
	if (vn_gui::TakePopUpAnswer(&answer)) {
		BMenuItem* item = nullptr;
		if (!answer.empty()) {
			std::string error;
			item = vn_gui::ResolveMenuPath(this, answer, &error);
			if (item == nullptr || item->Submenu() != nullptr || !item->IsEnabled()) {
				fprintf(stderr, "vn_test: pop-up menu \"%s\": cannot choose the answer (%s)\n",
				    Name() != nullptr ? Name() : "",
				    item == nullptr ? error.c_str() : "item not choosable");
				item = nullptr;
			}
		}
		bool async = fAsync;
		if (item != nullptr)
			vn_Deliver(item);
		else
			vn_SessionEnded();
		// An asynchronous menu may have deleted itself.
		return async ? nullptr : item;
	}

	if (CountItems() == 0 && !openAnyway)
		return nullptr;
	if (!vn_Open(where, this))
		return nullptr;
	if (async)
		return nullptr;

	// While set, this refuses re-entry and keeps _Finished() from deleting the menu under the
	// waiting call.
	fGoing = true;
	status_t status
	    = BLooper::vn_RunNested([this] { return fDone.load(); }, vn_gui::UnansweredTimeout());
	fGoing = false;
	if (status == B_TIMED_OUT)
		vn_gui::FailUnanswered("pop-up menu", Name() != nullptr ? Name() : "");
	// The loop can end without a choice, for example by timing out, and the menu must then be
	// closed here.
	if (!fDone)
		vn_CloseSession();
	return fChosen;
}

void
BPopUpMenu::SetAsyncAutoDestruct(bool on)
{
	fAutoDestruct = on;
}

bool
BPopUpMenu::AsyncAutoDestruct() const
{
	return fAutoDestruct;
}

void
BPopUpMenu::vn_Deliver(BMenuItem* item)
{
	vn_MarkChosen(item);
	fChosen = item;
	fDone = true;
	if (fDelivers || fAsync) {
		// A gone target is the item's business, not the menu's.
		(void)item->Invoke();
	}
	// Must stay last, since the menu may no longer exist afterwards.
	_Finished();
}

void
BPopUpMenu::vn_SessionEnded()
{
	fDone = true;
	_Finished();
}

void
BPopUpMenu::_Finished()
{
	if (fAsync && fAutoDestruct && !fGoing) {
		// Cleared first, so another _Finished() during destruction cannot delete twice.
		fAsync = false;
		delete this;
	}
}
