#include "LibWatchMouse.h"

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

LibWatchMouse::LibWatchMouse(const uint32& stopMode)
    : fStopMode(stopMode)
    , fSerial(0)
{
}

LibWatchMouse::~LibWatchMouse()
{
	Stop();
}

int32
LibWatchMouse::Action()
{
	BMessenger* target = Target();
	if (target == NULL)
		return fSerial;
	BMessage message(kMouseMoved);
	message.AddPoint("where", BPoint(0, 0));
	message.AddInt32("buttons", 0);
	message.AddInt32("modifiers", 0);
	message.AddInt32("serial", fSerial);

	bool first = true;
	BPoint lastWhere;
	uint32 lastButtons = 0;
	while (!StopRequested()) {
		// A short timeout keeps a stop request from waiting behind a window
		// that is busy (or being torn down) in the GUI thread.
		status_t locked = target->LockTargetWithTimeout(20000);
		if (locked == B_TIMED_OUT)
			continue;
		if (locked != B_OK)
			break;
		BLooper* looper = NULL;
		BView* view = dynamic_cast<BView*>(target->Target(&looper));
		BWindow* window = view != NULL ? view->Window() : NULL;
		if (view == NULL || window == NULL || window->IsHidden() || view->IsHidden()) {
			looper->Unlock();
			break;
		}
		BPoint where;
		uint32 buttons = 0;
		view->GetMouse(&where, &buttons, false);
		bool send = false;
		if (!first && (buttons != lastButtons || where != lastWhere)) {
			if (buttons != lastButtons)
				message.what = buttons != 0 ? kMouseDown : kMouseUp;
			else
				message.what = kMouseMoved;
			message.ReplacePoint("where", where);
			message.ReplaceInt32("buttons", int32(buttons));
			message.ReplaceInt32("modifiers", int32(modifiers()));
			send = true;
		}
		looper->Unlock();
		if (send && target->SendMessage(&message) != B_OK)
			break;
		first = false;
		if ((fStopMode == kStopOnUp && buttons == 0) || (fStopMode == kStopOnDown && buttons != 0))
			break;
		lastWhere = where;
		lastButtons = buttons;
		if (snooze(kInterval) != B_OK)
			break;
	}
	// The end report carries the serial too, so that its receiver can tell
	// which press it belongs to.
	return fSerial;
}

void
LibWatchMouse::Cancel()
{
	Stop();
}
