/*
 * Adds placement, guarded show and hide, and help requests to BWindow. fScreenFrame, taken at
 * construction, is the base both for SetPosition and for rescaling in ScreenChanged, which
 * replaces it after each change. For help, MessageReceived picks a view with _HelpView, and
 * _PostHelpRequest describes it to the application, with extras from subclasses that override
 * InsertHelpRequest.
 */
#include "LibWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <Screen.h>
#include <View.h>

#include "LibRect.h"

LibWindow::LibWindow(BRect frame, const char* name, window_look look, window_feel feel,
    uint32 flags, uint32 workspaces) :
    BWindow(frame, name, look, feel, flags, workspaces),
    fScreenFrame(BScreen(B_MAIN_SCREEN_ID).Frame())
{
}

LibWindow::~LibWindow() { }

void
LibWindow::MessageReceived(BMessage* message)
{
	if (message->what == B_KEY_DOWN && message->GetInt32("key", 0) == kHelpKeyCode
	    && (message->GetInt32("modifiers", 0) & B_SHIFT_KEY) != 0) {
		BView* view = _HelpView();
		if (view != nullptr)
			_PostHelpRequest(view);
	}
	// The key press still goes to the base class, whether or not it led to a help request.
	BWindow::MessageReceived(message);
}

void
LibWindow::ScreenChanged(BRect newFrame, color_space space)
{
	if (newFrame != fScreenFrame) {
		float oldWidth = fScreenFrame.Width();
		float oldHeight = fScreenFrame.Height();
		// Guards the divisions below against an empty old frame.
		if (oldWidth > 0 && oldHeight > 0) {
			BRect frame = Frame();
			// Only the position scales, not the size: going from a width of 800 to 1600 moves a
			// left of 200 to 400.
			MoveTo(frame.left / oldWidth * newFrame.Width(),
			    frame.top / oldHeight * newFrame.Height());
		}
		fScreenFrame = newFrame;
	}
	BWindow::ScreenChanged(newFrame, space);
}

void
LibWindow::Show()
{
	// BWindow counts nested Hide calls, so without these guards two hides would need two shows.
	if (IsHidden())
		BWindow::Show();
}

void
LibWindow::Hide()
{
	if (!IsHidden())
		BWindow::Hide();
}

bool
LibWindow::InsertHelpRequest(BView*, BMessage&)
{
	// By default nothing is added, and the request goes out without "inserts".
	return false;
}

void
LibWindow::SetPosition(const ScreenPosition& position, BWindow* relativeTo)
{
	BRect area = fScreenFrame;
	if (relativeTo != nullptr)
		area = relativeTo->Frame();

	window_type type = Type();
	// A window's frame covers its content only and the title tab sits above it, so the top
	// positions must leave room for the tab.
	float allowance = type == B_TITLED_WINDOW || type == B_DOCUMENT_WINDOW ? kTitleAllowance : 0;
	BRect bounds = Bounds();
	float left = area.left + kScreenMargin;
	// In an area from 0 to 1023, a window with a Width() of 399 gets centerX (1023 - 399) / 2 =
	// 312 and right 1023 - 10 - 399 = 614.
	float centerX = area.left + (area.right - area.left - bounds.Width()) / 2;
	float right = area.right - kScreenMargin - bounds.Width();
	float top = area.top + allowance;
	float centerY = area.top + (area.bottom - area.top - bounds.Height()) / 2;
	float bottom = area.bottom - kScreenMargin - bounds.Height();

	BPoint where;
	switch (position) {
		case SP_TOP_LEFT:
			where.Set(left, top);
			break;
		case SP_TOP_CENTER:
			where.Set(centerX, top);
			break;
		case SP_TOP_RIGHT:
			where.Set(right, top);
			break;
		case SP_MIDDLE_LEFT:
			where.Set(left, centerY);
			break;
		case SP_CENTER:
			where.Set(centerX, centerY);
			break;
		case SP_MIDDLE_RIGHT:
			where.Set(right, centerY);
			break;
		case SP_BOTTOM_LEFT:
			where.Set(left, bottom);
			break;
		case SP_BOTTOM_CENTER:
			where.Set(centerX, bottom);
			break;
		case SP_BOTTOM_RIGHT:
			where.Set(right, bottom);
			break;
		default:
			// A value outside the enum leaves the window where it is.
			return;
	}
	if (relativeTo != nullptr) {
		// Placed on another window, the window still stays on the screen.
		BRect placed = LibFitInScreen(LibRect(where.x, where.y, bounds.Width(), bounds.Height()));
		where.Set(placed.left, placed.top);
	}
	MoveTo(where);
}

void
LibWindow::Pop()
{
	if (!Lock())
		return;
	// The workspace comes first, so that the window appears and is activated where the user is
	// now.
	SetWorkspaces(B_CURRENT_WORKSPACE);
	if (IsHidden())
		Show();
	if (!IsFront())
		Activate();
	Unlock();
}

BView*
LibWindow::_HelpView()
{
	// The view under the pointer is the one asked about; without one, the focus.
	BPoint screenWhere;
	uint32 buttons = 0;
	vn_GetPointer(&screenWhere, &buttons);
	BPoint where = ConvertFromScreen(screenWhere);
	BView* view = Bounds().Contains(where) ? FindView(where) : nullptr;
	// Reaching only the top view means that the pointer is over none of the window's own views, so
	// the focus decides.
	if (view == vn_TopView())
		view = nullptr;
	if (view == nullptr)
		view = CurrentFocus();
	// Can be null when nothing has the focus; the caller then sends no request.
	return view;
}

void
LibWindow::_PostHelpRequest(BView* view)
{
	BMessage request(kHelpRequest);
	request.AddString("window", Title() != nullptr ? Title() : "");
	// Names run from the view outwards through its parents. An unnamed view adds an empty string,
	// so the index still tells the depth.
	for (BView* v = view; v != nullptr; v = v->Parent())
		request.AddString("view", v->Name() != nullptr ? v->Name() : "");
	BMessage inserts;
	if (InsertHelpRequest(view, inserts))
		request.AddMessage("inserts", &inserts);
	if (be_app_messenger.IsValid())
		be_app_messenger.SendMessage(&request);
}
