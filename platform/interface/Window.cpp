/*
 * Ties a window to its tree of views and to the display port that shows it. State changes such as
 * moving, resizing or retitling are stored here and passed on to fPort, while events come back as
 * messages through DispatchMessage(), which hands them to the _Handle methods, and those call the
 * view and window hooks. Drawing is deferred: the port gathers a dirty region, _ScheduleUpdate()
 * posts one update message, and _DoUpdate() paints the tree. fFocus, fMouseOver, fEventMaskView
 * and fLastMouseDownView point into the view tree without owning it, so _ViewRemoved() must clear
 * them when a view leaves. A window starts hidden, and the first Show() starts its looper.
 */
#include "Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <strings.h>

#include <AppKitPrivate.h>
#include <Application.h>
#include <Button.h>
#include <EventLoop.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <Screen.h>
#include <View.h>
#include <WindowPort.h>

#include "GuiPrivate.h"

namespace {

// These hooks are shared by all windows and stay null until the vn_Set...Hook functions fill them,
// so the code tests them before calling. A true result from the shortcut, mouse or key hook means
// the event is used up.
BWindow::DefaultButtonHooks sButtonHooks = { nullptr, nullptr };
bool (*sMenuShortcutHook)(BWindow*, uint32, uint32) = nullptr;
bool (*sMouseDownHook)(BWindow*, BPoint) = nullptr;
bool (*sMenuEventHook)(BWindow*, BMessage*) = nullptr;

// The modifiers a shortcut is told apart by.
const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

// Makes shortcut keys independent of letter case: 'S' (83) becomes 's' (115). Only ASCII goes to
// tolower(), whose argument must fit an unsigned char or be EOF; larger character codes pass
// through unchanged.
uint32
NormalizeKey(uint32 key)
{
	if (key < 128)
		return uint32(tolower(int(key)));
	return key;
}

// Types not listed get the titled look, so a window always has some frame style. Type() maps looks
// back to types and has to be kept in step with this table.
window_look
LookFor(window_type type)
{
	switch (type) {
		case B_DOCUMENT_WINDOW:
			return B_DOCUMENT_WINDOW_LOOK;
		case B_MODAL_WINDOW:
			return B_MODAL_WINDOW_LOOK;
		case B_FLOATING_WINDOW:
			return B_FLOATING_WINDOW_LOOK;
		case B_BORDERED_WINDOW:
			return B_BORDERED_WINDOW_LOOK;
		case B_TITLED_WINDOW:
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}

// Only modal and floating types get a special feel. Document, titled and bordered windows share
// the normal one, so the feel alone cannot tell them apart.
window_feel
FeelFor(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_APP_WINDOW_FEEL;
		case B_FLOATING_WINDOW:
			return B_FLOATING_APP_WINDOW_FEEL;
		default:
			return B_NORMAL_WINDOW_FEEL;
	}
}

// A button that cancels: labelled "Cancel" (an ellipsis after it aside) or
// named "cancel".
bool
IsCancelButton(BButton* button)
{
	const char* name = button->Name();
	if (name != nullptr && strcasecmp(name, "cancel") == 0)
		return true;
	// A missing label becomes an empty string, so that the std::string is never built from a null
	// pointer.
	std::string label = button->Label() != nullptr ? button->Label() : "";
	for (const char* tail : { "\xE2\x80\xA6", "..." }) {
		size_t length = strlen(tail);
		// The strict comparison leaves a label that is nothing but the tail as it is. "Cancel..."
		// has 9 characters and the tail 3, so the erase at position 6 leaves "Cancel".
		if (label.size() > length && label.compare(label.size() - length, length, tail) == 0)
			label.erase(label.size() - length);
	}
	return strcasecmp(label.c_str(), "cancel") == 0;
}

// Searches depth first in child order, so the first match in the tree wins. A hidden view is
// skipped with everything below it, while a disabled Cancel button is passed over and the search
// goes on.
BButton*
FindCancelButton(BView* view)
{
	for (int32 i = 0; i < view->CountChildren(); i++) {
		BView* child = view->ChildAt(i);
		if (child->IsHidden())
			continue;
		BButton* button = dynamic_cast<BButton*>(child);
		if (button != nullptr && button->IsEnabled() && IsCancelButton(button))
			return button;
		if (BButton* found = FindCancelButton(child))
			return found;
	}
	return nullptr;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace) :
    BLooper(title)
{
	// Both constructors end in _Init(); this one first splits the type into the look and feel that
	// the window stores, as the type itself is not kept.
	_Init(frame, title, LookFor(type), FeelFor(type), flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
    uint32 workspace) :
    BLooper(title)
{
	_Init(frame, title, look, feel, flags, workspace);
}

void
BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
    uint32 workspace)
{
	vn_gui::InstallQtEventLoop();
	fFocus = nullptr;
	fMouseOver = nullptr;
	fEventMaskView = nullptr;
	fLastMouseDownView = nullptr;
	fDefaultButton = nullptr;
	fKeyMenuBar = nullptr;
	fTitle = strdup(title != nullptr ? title : "");
	fFrame = frame;
	// An inverted frame is collapsed to zero width or height, keeping the left top corner: left 50
	// and right 20 give right 50.
	if (fFrame.Width() < 0)
		fFrame.right = fFrame.left;
	if (fFrame.Height() < 0)
		fFrame.bottom = fFrame.top;
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fWorkspaces = workspace;
	// The level counts outstanding hides, and the window is visible at zero or below. Starting at
	// 1 keeps a new window hidden until its first Show().
	fShowLevel = 1;
	fActive = false;
	fMinimized = false;
	fUpdatePending = false;
	fUpdatesDisabled = 0;
	fMinWidth = 0;
	fMaxWidth = 32768;
	fMinHeight = 0;
	fMaxHeight = 32768;
	fPulseRate = 500000;
	fLastModifiers = 0;
	fLastButtons = 0;
	fPointerButtons = 0;
	// -1 stands for no timer; _StartPulse() and _StopPulse() both rely on it.
	fPulseTimer = -1;
	fQuitting = false;
	fSwallowRelease = false;
	// The port is made before the top view is attached, because the window's view bookkeeping,
	// such as _ViewRemoved(), goes through fPort without testing it.
	fPort = new vn_gui::WindowPort(this);

	// The top view uses window coordinates, with its left top at (0, 0) whatever the position on
	// screen. It holds the window's children and is kept out of the results of FindView().
	fTopView = new BView(fFrame.OffsetToCopy(0, 0), "_top_view_", B_FOLLOW_ALL, 0);
	fTopView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	fTopView->_Attach(this);
	// Registration comes last, when the port and the view tree are both in place; the destructor
	// undoes it first.
	vn_gui::RegisterWindow(this);
}

BWindow::~BWindow()
{
	vn_gui::UnregisterWindow(this);
	_StopPulse();
	// Views go before the display window, so that their hooks still see a window.
	BView* top = fTopView;
	// Children are taken from the end and detached before they are deleted. The count is read anew
	// each round, so a hook that removes further views does not upset the loop.
	while (top->CountChildren() > 0) {
		BView* child = top->ChildAt(top->CountChildren() - 1);
		top->RemoveChild(child);
		delete child;
	}
	top->_Detach();
	// Cleared before the delete so that a lookup by name made meanwhile finds no tree;
	// FindView(const char*) tests for this.
	fTopView = nullptr;
	delete top;
	// The window owns the messages of its shortcuts from AddShortcut() on, so those still
	// registered are freed here.
	for (Shortcut& s : fShortcuts)
		delete s.message;
	fShortcuts.clear();
	delete fPort;
	fPort = nullptr;
	free(fTitle);
}

// #pragma mark - Hooks

void
BWindow::MessageReceived(BMessage* message)
{
	// Escape that no view used does what the window's Cancel button does.
	if (message->what == B_KEY_DOWN && strcmp(message->GetString("bytes", ""), "\x1b") == 0
	    && (message->GetInt32("modifiers", 0) & kShortcutModifiers) == 0) {
		// Only a plain Escape gets here; with Shift, Command, Control or Option held it goes to
		// the base class, as it does when no usable Cancel button is found.
		if (BButton* cancel = FindCancelButton(fTopView)) {
			cancel->Invoke();
			return;
		}
	}
	BLooper::MessageReceived(message);
}

bool
BWindow::QuitRequested()
{
	return true;
}

void
BWindow::Quit()
{
	if (!IsLocked())
		Lock();
	// Set before the port closes: from here on _ScheduleUpdate() posts nothing and the end of
	// DispatchMessage() leaves the port alone.
	fQuitting = true;
	_StopPulse();
	fPort->Close();
	BLooper::Quit();
}

void
BWindow::WindowActivated(bool)
{
}

void
BWindow::FrameMoved(BPoint)
{
}

void
BWindow::FrameResized(float, float)
{
}

void
BWindow::ScreenChanged(BRect, color_space)
{
}

void
BWindow::WorkspacesChanged(uint32, uint32)
{
}

void
BWindow::WorkspaceActivated(int32, bool)
{
}

void
BWindow::Minimize(bool minimize)
{
	fMinimized = minimize;
	fPort->Minimize(minimize);
}

// Goes through MoveTo() and ResizeTo(), so the size limits apply and FrameMoved() and
// FrameResized() are called for whatever really changes.
void
BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}

void
BWindow::Zoom()
{
	BScreen screen(this);
	BRect frame = screen.Frame();
	// Leaves 5 at the left, right and bottom and 30 at the top, hence 10 off the width and 35 off
	// the height. A screen frame 1919 wide and 1079 high gives a window of 1909 by 1044, unless
	// the maximum size is smaller.
	Zoom(BPoint(frame.left + 5, frame.top + 30), std::min(fMaxWidth, frame.Width() - 10),
	    std::min(fMaxHeight, frame.Height() - 35));
}

void
BWindow::MenusBeginning()
{
}

void
BWindow::MenusEnded()
{
}

void
BWindow::Show()
{
	// Show() and Hide() nest: after two Hide() calls it takes two Show() calls to bring the window
	// back. The state before and after is compared so that the port and the pulse timer are
	// touched only when visibility really changes.
	bool wasHidden = IsHidden();
	fShowLevel--;
	// The first Show() starts the window's looper (and gives up the lock
	// its constructor took).
	if (!vn_IsRunning())
		Run();
	if (wasHidden && !IsHidden()) {
		fTopView->Invalidate();
		fPort->Show();
		_StartPulse();
	}
}

void
BWindow::Hide()
{
	bool wasHidden = IsHidden();
	fShowLevel++;
	if (!wasHidden && IsHidden()) {
		fPort->Hide();
		_StopPulse();
	}
}

bool
BWindow::IsHidden() const
{
	return fShowLevel > 0;
}

bool
BWindow::vn_QuitsWithApplication() const
{
	return true;
}

// #pragma mark - Views

void
BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView*
BWindow::FindView(const char* name) const
{
	if (name == nullptr || fTopView == nullptr)
		return nullptr;
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		if (BView* found = fTopView->ChildAt(i)->FindView(name))
			return found;
	}
	return nullptr;
}

// The point is in window coordinates. Null comes back both for a point outside the window and for
// one where only the top view lies.
BView*
BWindow::FindView(BPoint point) const
{
	if (!Bounds().Contains(point))
		return nullptr;
	BView* view = fTopView->vn_ViewAt(point);
	return view == fTopView ? nullptr : view;
}

BView*
BWindow::CurrentFocus() const
{
	return fFocus;
}

// Only records the focus and tells the old view; the new one is not called here. The early return
// also ends the recursion should a view's MakeFocus() lead back here with the same view.
void
BWindow::_SetFocus(BView* view)
{
	if (view == fFocus)
		return;
	BView* previous = fFocus;
	fFocus = view;
	// The view losing the focus hears of it after the new one is recorded,
	// so that its MakeFocus(false) sees that it lost it.
	if (previous != nullptr && previous->fWindow == this)
		previous->MakeFocus(false);
}

// Drops the window's pointers to a view that is leaving or to any view below it, found by walking
// up the fParent links. Those links must therefore still be intact inside the removed subtree. The
// focus is cleared without a MakeFocus(false) call.
void
BWindow::_ViewRemoved(BView* view)
{
	for (BView* v = fFocus; v != nullptr; v = v->fParent) {
		if (v == view) {
			fFocus = nullptr;
			break;
		}
	}
	auto inside = [view](BView* v) {
		for (; v != nullptr; v = v->fParent) {
			if (v == view)
				return true;
		}
		return false;
	};
	if (inside(fMouseOver))
		fMouseOver = nullptr;
	if (inside(fEventMaskView))
		fEventMaskView = nullptr;
	if (inside(fLastMouseDownView))
		fLastMouseDownView = nullptr;
	if (fDefaultButton != nullptr && sButtonHooks.asView != nullptr
	    && inside(sButtonHooks.asView(fDefaultButton)))
		fDefaultButton = nullptr;
	fPort->GeometryChanged();
}

void
BWindow::vn_NavigateFocus(int32 direction, bool jump)
{
	// The navigable views in tree order; the focus moves to the next (or
	// previous) one after the current focus, wrapping around.
	uint32 flag = jump ? B_NAVIGABLE_JUMP : B_NAVIGABLE;
	// Collects parents before their children, in child order. A hidden view is left out along with
	// its subtree, but a visible view without the flag is still searched for navigable children.
	std::vector<BView*> order;
	std::vector<BView*> stack;
	std::function<void(BView*)> collect = [&](BView* v) {
		for (int32 i = 0; i < v->CountChildren(); i++) {
			BView* child = v->ChildAt(i);
			if (child->fHiddenCount > 0)
				continue;
			if ((child->Flags() & flag) != 0)
				order.push_back(child);
			collect(child);
		}
	};
	collect(fTopView);
	if (order.empty())
		return;
	int32 count = int32(order.size());
	int32 index = -1;
	for (int32 i = 0; i < count; i++) {
		if (order[i] == fFocus)
			index = i;
	}
	if (index < 0) {
		// Start from the view after the focus in tree order when the focus
		// itself is not navigable.
		index = direction > 0 ? -1 : count;
	}
	// Adding count before the second remainder keeps the result from going negative. With 3 views
	// and index 0, a step back gives (-1 % 3 + 3) % 3 = 2, the last one. When the focus is not in
	// the list, forward lands on the first entry and backward on the last.
	int32 next = ((index + (direction > 0 ? 1 : -1)) % count + count) % count;
	if (order[next] != fFocus)
		order[next]->MakeFocus(true);
}

// #pragma mark - Geometry

BRect
BWindow::Frame() const
{
	return fFrame;
}

BRect
BWindow::Bounds() const
{
	return fFrame.OffsetToCopy(0, 0);
}

void
BWindow::MoveTo(BPoint where)
{
	// The frame keeps the position asked for; the display gets whole pixels.
	if (where == fFrame.LeftTop())
		return;
	// The frame is stored before the port is told, so that when the display reports the move back,
	// _HandleMoved() finds the position already known and does not call FrameMoved() a second
	// time.
	fFrame.OffsetTo(where);
	fPort->SetFrame(fFrame);
	FrameMoved(where);
}

void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void
BWindow::ResizeTo(float width, float height)
{
	// The limits are applied first, then the size is rounded to whole units, and only that result
	// is compared with the frame. A request for 200.4 on a window 200 wide thus changes nothing
	// and calls no hook.
	width = std::round(std::clamp(width, fMinWidth, fMaxWidth));
	height = std::round(std::clamp(height, fMinHeight, fMaxHeight));
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fPort->SetFrame(fFrame);
	fPort->Resized();
	// The views are laid out and invalidated before FrameResized() runs, so the hook sees the new
	// layout.
	fTopView->ResizeTo(width, height);
	fTopView->Invalidate();
	FrameResized(width, height);
}

void
BWindow::ResizeBy(float dw, float dh)
{
	ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void
BWindow::CenterOnScreen()
{
	BRect screen = BScreen(this).Frame();
	// Rounding keeps the window on whole pixels: a screen width of 1919 and a window width of 400
	// give (1919 - 400) / 2 = 759.5, which becomes 760 on a screen starting at 0.
	MoveTo(std::round(screen.left + (screen.Width() - fFrame.Width()) / 2),
	    std::round(screen.top + (screen.Height() - fFrame.Height()) / 2));
}

void
BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	// Negative minimums become 0 and a maximum below its minimum is raised to it, so 300 and 200
	// end as 300 and 300. std::clamp() here and in ResizeTo() needs the lower bound not to exceed
	// the upper.
	fMinWidth = std::max(0.0f, minWidth);
	fMaxWidth = std::max(fMinWidth, maxWidth);
	fMinHeight = std::max(0.0f, minHeight);
	fMaxHeight = std::max(fMinHeight, maxHeight);
	fPort->SetSizeLimits(fMinWidth, fMaxWidth, fMinHeight, fMaxHeight);
	float width = std::clamp(fFrame.Width(), fMinWidth, fMaxWidth);
	float height = std::clamp(fFrame.Height(), fMinHeight, fMaxHeight);
	ResizeTo(width, height);
}

void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight)
{
	if (minWidth != nullptr)
		*minWidth = fMinWidth;
	if (maxWidth != nullptr)
		*maxWidth = fMaxWidth;
	if (minHeight != nullptr)
		*minHeight = fMinHeight;
	if (maxHeight != nullptr)
		*maxHeight = fMaxHeight;
}

void
BWindow::SetZoomLimits(float, float)
{
}

void
BWindow::ConvertToScreen(BPoint* point) const
{
	*point += fFrame.LeftTop();
}

BPoint
BWindow::ConvertToScreen(BPoint point) const
{
	return point + fFrame.LeftTop();
}

void
BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= fFrame.LeftTop();
}

BPoint
BWindow::ConvertFromScreen(BPoint point) const
{
	return point - fFrame.LeftTop();
}

void
BWindow::ConvertToScreen(BRect* rect) const
{
	rect->OffsetBy(fFrame.LeftTop());
}

BRect
BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}

void
BWindow::ConvertFromScreen(BRect* rect) const
{
	rect->OffsetBy(BPoint(0, 0) - fFrame.LeftTop());
}

BRect
BWindow::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(BPoint(0, 0) - fFrame.LeftTop());
}

void
BWindow::SetTitle(const char* title)
{
	free(fTitle);
	fTitle = strdup(title != nullptr ? title : "");
	SetName(fTitle);
	fPort->SetTitle(fTitle);
}

// The string belongs to the window and is freed by the next SetTitle() or by the destructor, so
// callers who need it longer must copy it.
const char*
BWindow::Title() const
{
	return fTitle;
}

status_t
BWindow::SetLook(window_look look)
{
	fLook = look;
	fPort->SetAppearance(fLook, fFeel, fFlags);
	return B_OK;
}

window_look
BWindow::Look() const
{
	return fLook;
}

status_t
BWindow::SetFeel(window_feel feel)
{
	fFeel = feel;
	fPort->SetAppearance(fLook, fFeel, fFlags);
	return B_OK;
}

window_feel
BWindow::Feel() const
{
	return fFeel;
}

status_t
BWindow::SetFlags(uint32 flags)
{
	fFlags = flags;
	fPort->SetAppearance(fLook, fFeel, fFlags);
	return B_OK;
}

uint32
BWindow::Flags() const
{
	return fFlags;
}

// Derived from the look alone, so SetLook() can change the reported type while SetFeel() cannot.
window_type
BWindow::Type() const
{
	switch (fLook) {
		case B_DOCUMENT_WINDOW_LOOK:
			return B_DOCUMENT_WINDOW;
		case B_MODAL_WINDOW_LOOK:
			return B_MODAL_WINDOW;
		case B_FLOATING_WINDOW_LOOK:
			return B_FLOATING_WINDOW;
		case B_BORDERED_WINDOW_LOOK:
			return B_BORDERED_WINDOW;
		case B_TITLED_WINDOW_LOOK:
			return B_TITLED_WINDOW;
		default:
			return B_UNTYPED_WINDOW;
	}
}

status_t
BWindow::SetType(window_type type)
{
	fLook = LookFor(type);
	fFeel = FeelFor(type);
	fPort->SetAppearance(fLook, fFeel, fFlags);
	return B_OK;
}

uint32
BWindow::Workspaces() const
{
	return fWorkspaces;
}

void
BWindow::SetWorkspaces(uint32 workspaces)
{
	fWorkspaces = workspaces;
}

bool
BWindow::IsModal() const
{
	return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL
	    || fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

bool
BWindow::IsFloating() const
{
	return fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL
	    || fFeel == B_FLOATING_ALL_WINDOW_FEEL;
}

bool
BWindow::IsMinimized() const
{
	return fMinimized;
}

// #pragma mark - Activation and input

void
BWindow::Activate(bool active)
{
	// Only a request to become active is passed on; Activate(false) and calls on a hidden window
	// do nothing. fActive itself changes later, when B_WINDOW_ACTIVATED arrives.
	if (!active || IsHidden())
		return;
	fPort->Activate();
}

bool
BWindow::IsActive() const
{
	return fActive;
}

bool
BWindow::IsFront() const
{
	return fActive;
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, nullptr);
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == nullptr)
		return;
	// A shortcut with the same key and modifiers is replaced, and its message deleted, so the list
	// holds no duplicates. Command is added to the modifiers: 'S' with Shift is stored as 's' with
	// Shift and Command, the form that _HandleShortcut() compares with.
	RemoveShortcut(key, modifiers);
	fShortcuts.push_back(
	    { NormalizeKey(key), (modifiers | B_COMMAND_KEY) & kShortcutModifiers, message, target });
}

void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	key = NormalizeKey(key);
	modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	for (auto it = fShortcuts.begin(); it != fShortcuts.end(); ++it) {
		if (it->key == key && it->modifiers == modifiers) {
			delete it->message;
			fShortcuts.erase(it);
			// Returning at once matters because erase() invalidates the iterator; one match is
			// enough, as AddShortcut() keeps the entries unique.
			return;
		}
	}
}

bool
BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	key = NormalizeKey(key);
	modifiers = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
	for (const Shortcut& s : fShortcuts) {
		if (s.key == key && s.modifiers == modifiers)
			return true;
	}
	return false;
}

void
BWindow::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
	BButton* previous = fDefaultButton;
	// The new button is recorded before the hooks run, so they already see it through
	// DefaultButton(). The old button is unmarked before the new one is marked.
	fDefaultButton = button;
	if (sButtonHooks.setDefault != nullptr) {
		if (previous != nullptr)
			sButtonHooks.setDefault(previous, false);
		if (button != nullptr)
			sButtonHooks.setDefault(button, true);
	}
}

void
BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fKeyMenuBar = bar;
}

BMenuBar*
BWindow::KeyMenuBar() const
{
	return fKeyMenuBar;
}

BButton*
BWindow::DefaultButton() const
{
	return fDefaultButton;
}

void
BWindow::vn_SetDefaultButtonHooks(const DefaultButtonHooks& hooks)
{
	sButtonHooks = hooks;
}

void
BWindow::vn_SetMenuShortcutHook(bool (*hook)(BWindow*, uint32, uint32))
{
	sMenuShortcutHook = hook;
}

void
BWindow::vn_SetMouseDownHook(bool (*hook)(BWindow*, BPoint))
{
	sMouseDownHook = hook;
}

void
BWindow::vn_SetMenuEventHook(bool (*hook)(BWindow*, BMessage*))
{
	sMenuEventHook = hook;
}

bool
BWindow::NeedsUpdate() const
{
	return fPort->HasPendingUpdate();
}

void
BWindow::UpdateIfNeeded()
{
	// Paints at once instead of waiting for the update message, but only on the dispatch thread; a
	// call from another thread does nothing.
	if (!vn_app::IsDispatchThread())
		return;
	_DoUpdate();
}

void
BWindow::DisableUpdates()
{
	fUpdatesDisabled++;
}

void
BWindow::EnableUpdates()
{
	// Calls nest with DisableUpdates(), and only the one that brings the count to 0 schedules
	// drawing. Surplus calls are ignored, so the count cannot go below 0.
	if (fUpdatesDisabled > 0 && --fUpdatesDisabled == 0)
		_ScheduleUpdate();
}

void
BWindow::BeginViewTransaction()
{
	DisableUpdates();
}

void
BWindow::EndViewTransaction()
{
	EnableUpdates();
}

void
BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate;
	// A running timer keeps the rate it was made with, so it is replaced. A rate of zero or less
	// leaves the pulse off, since _StartPulse() refuses it.
	_StopPulse();
	if (!IsHidden())
		_StartPulse();
}

bigtime_t
BWindow::PulseRate() const
{
	return fPulseRate;
}

void
BWindow::_StartPulse()
{
	if (fPulseTimer >= 0 || fPulseRate <= 0)
		return;
	// The timer holds a messenger instead of the window pointer, so a pulse that fires late does
	// not touch a deleted window. The pulse arrives as a message and is handled in turn with the
	// others.
	BMessenger target(this);
	fPulseTimer = EventLoop::AddTimer(fPulseRate, true, [target] {
		BMessage pulse(B_PULSE);
		// A window that is gone no longer takes pulses; nothing to do then.
		(void)target.SendMessage(&pulse);
	});
}

void
BWindow::_StopPulse()
{
	if (fPulseTimer >= 0) {
		EventLoop::RemoveTimer(fPulseTimer);
		fPulseTimer = -1;
	}
}

void
BWindow::Flush() const
{
	fPort->Flush();
}

void
BWindow::Sync() const
{
	fPort->Flush();
}

status_t
BWindow::SendBehind(const BWindow*)
{
	return B_OK;
}

void
BWindow::vn_GetPointer(BPoint* screenWhere, uint32* buttons) const
{
	// The lock keeps the position and buttons together as one consistent pair when vn_SetPointer()
	// runs on another thread. Either argument may be null.
	std::lock_guard<std::mutex> guard(fPointerLock);
	if (screenWhere != nullptr)
		*screenWhere = fPointerWhere;
	if (buttons != nullptr)
		*buttons = fPointerButtons;
}

void
BWindow::vn_SetOwner(BWindow* owner)
{
	// A window cannot own itself; such a request clears the owner.
	fPort->SetOwner(owner != this ? owner : nullptr);
}

BWindow*
BWindow::vn_Owner() const
{
	return fPort->Owner();
}

void
BWindow::vn_SetPointer(BPoint screenWhere, uint32 buttons)
{
	std::lock_guard<std::mutex> guard(fPointerLock);
	fPointerWhere = screenWhere;
	fPointerButtons = buttons;
}

bool
BWindow::vn_IsBusy() const
{
	// A window that never ran (not shown yet, or a bitmap's) has nothing in progress.
	if (!vn_IsRunning())
		return false;
	// Work can sit in three places: an update message already posted, a dirty region not yet
	// scheduled, or other messages in the queue.
	return fUpdatePending || fPort->HasPendingUpdate() || IsMessageWaiting();
}

void
BWindow::_GetMouse(BPoint* screenWhere, uint32* buttons, bool checkQueue)
{
	// Serves views that poll the pointer in a loop while handling a message. Without the queue
	// check, without the lock or on another thread, the last position stored by vn_SetPointer() is
	// returned instead.
	if (checkQueue && vn_app::IsDispatchThread() && IsLocked()) {
		// Let the display deliver what happened meanwhile (this window's own
		// messages wait), then take the first pointer message off the queue.
		// A release stays queued so that MouseUp() still runs.
		(void)BLooper::vn_RunNested([] { return true; }, 0);
		BMessageQueue* queue = MessageQueue();
		queue->Lock();
		BMessage* found = nullptr;
		for (int32 i = 0; BMessage* m = queue->FindMessage(i); i++) {
			if (m->what == B_MOUSE_MOVED || m->what == B_MOUSE_UP) {
				found = m;
				break;
			}
		}
		if (found != nullptr) {
			BPoint where = found->FindPoint("where");
			uint32 held = found->what == B_MOUSE_UP ? 0 : uint32(found->GetInt32("buttons", 0));
			// A move is used up, so that each poll advances to the next one. A release is left in
			// place, so further polls keep finding it and report no buttons until it is
			// dispatched.
			if (found->what == B_MOUSE_MOVED) {
				queue->RemoveMessage(found);
				delete found;
			}
			queue->Unlock();
			fLastWhere = where;
			fLastButtons = held;
			*screenWhere = ConvertToScreen(where);
			*buttons = held;
			return;
		}
		queue->Unlock();
	}
	vn_GetPointer(screenWhere, buttons);
}

// #pragma mark - Dispatching

void
BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (message == nullptr)
		return;
	if (target == nullptr)
		target = this;
	// A message aimed at the window itself is routed further, by pointer position or focus. One
	// aimed at a view goes straight to that view's hook, with "where" taken as already being in
	// the view's coordinates.
	bool forWindow = target == this;
	BView* targetView = forWindow ? nullptr : dynamic_cast<BView*>(target);

	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
		case B_MOUSE_WHEEL_CHANGED:
			if (forWindow)
				_HandleMouse(message);
			else if (targetView != nullptr) {
				BPoint where = message->FindPoint("where");
				if (message->what == B_MOUSE_DOWN)
					targetView->MouseDown(where);
				else if (message->what == B_MOUSE_UP)
					targetView->MouseUp(where);
				else if (message->what == B_MOUSE_MOVED)
					targetView->MouseMoved(where, B_INSIDE_VIEW, nullptr);
				else
					targetView->MessageReceived(message);
			} else
				target->MessageReceived(message);
			break;

		case B_KEY_DOWN:
			if (forWindow)
				_HandleKeyDown(message);
			else if (targetView != nullptr) {
				const char* bytes = message->GetString("bytes", "");
				targetView->KeyDown(bytes, int32(strlen(bytes)));
			} else
				target->MessageReceived(message);
			break;

		case B_KEY_UP:
			if (forWindow)
				_HandleKeyUp(message);
			else if (targetView != nullptr) {
				const char* bytes = message->GetString("bytes", "");
				targetView->KeyUp(bytes, int32(strlen(bytes)));
			} else
				target->MessageReceived(message);
			break;

		case B_MODIFIERS_CHANGED:
			if (forWindow && fFocus != nullptr)
				fFocus->MessageReceived(message);
			else
				target->MessageReceived(message);
			break;

		case B_WINDOW_ACTIVATED:
			if (forWindow) {
				bool active = message->GetBool("active", false);
				// Repeated reports of the same state are dropped, so WindowActivated() and the
				// view tree hear only of real changes.
				if (active != fActive) {
					fActive = active;
					WindowActivated(active);
					fTopView->_ActivateTree(active);
					// The focus mark (drawn by the view or around it by its
					// parent) shows only in the active window.
					if (fFocus != nullptr) {
						fFocus->Invalidate();
						if (fFocus->Parent() != nullptr && fFocus->Parent() != fTopView)
							fFocus->Parent()->Invalidate();
					}
					if (sMenuEventHook != nullptr)
						sMenuEventHook(this, message);
				}
			} else
				target->MessageReceived(message);
			break;

		case B_WINDOW_MOVED:
			if (forWindow)
				_HandleMoved(message);
			else
				target->MessageReceived(message);
			break;

		case B_WINDOW_RESIZED:
			if (forWindow)
				_HandleResized(message);
			else
				target->MessageReceived(message);
			break;

		case B_PULSE:
			if (forWindow)
				_HandlePulse();
			else
				target->MessageReceived(message);
			break;

		case vn_gui::kMsgUpdate:
			// Cleared before drawing: if a Draw() hook invalidates something, the check at the end
			// of this method can then post a new update. While the flag is set, _ScheduleUpdate()
			// returns early.
			fUpdatePending = false;
			_DoUpdate();
			break;

		case vn_gui::kMsgScreenChanged:
			if (forWindow) {
				BScreen screen(this);
				fPort->Resized();
				fTopView->Invalidate();
				ScreenChanged(screen.Frame(), screen.ColorSpace());
			}
			break;

		case B_MINIMIZE:
			if (forWindow)
				Minimize(message->GetBool("minimize", true));
			else
				target->MessageReceived(message);
			break;

		case B_ZOOM:
			if (forWindow)
				Zoom();
			else
				target->MessageReceived(message);
			break;

		case B_CUT:
		case B_COPY:
		case B_PASTE:
		case B_SELECT_ALL:
		case B_UNDO:
		case B_REDO:
			// Editing commands sent to the window are meant for the focus view.
			if (forWindow && fFocus != nullptr)
				fFocus->MessageReceived(message);
			else
				BLooper::DispatchMessage(message, target);
			break;

		default:
			if (forWindow && message->WasDropped()) {
				_HandleDrop(message);
				break;
			}
			BLooper::DispatchMessage(message, target);
			break;
	}

	// What the handler drew shows at once; what it invalidated is drawn
	// after the messages already waiting.
	if (!fQuitting && fPort != nullptr) {
		if (fPort->HasPendingUpdate())
			_ScheduleUpdate();
		fPort->Flush();
	}
}

void
BWindow::_ScheduleUpdate()
{
	// Before the first Show() the region waits; showing draws it.
	if (fUpdatePending || fUpdatesDisabled > 0 || fQuitting || !vn_IsRunning())
		return;
	fUpdatePending = true;
	BMessage update(vn_gui::kMsgUpdate);
	if (PostMessage(&update, this) != B_OK)
		fUpdatePending = false;
}

void
BWindow::_DoUpdate()
{
	if (fUpdatesDisabled > 0 || !fPort->HasPendingUpdate())
		return;
	BRegion dirty = fPort->TakeDirty();
	// The port gets the exact dirty region, the view tree only its bounding rectangle. Two small
	// dirty spots in opposite corners therefore make the tree consider the whole area between
	// them.
	fPort->BeginUpdate(dirty);
	fTopView->_DrawTree(dirty.Frame());
	fPort->EndUpdate();
	fPort->Flush();
}

void
BWindow::_HandlePulse()
{
	fTopView->_PulseTree();
}

void
BWindow::_HandleMoved(BMessage* message)
{
	BPoint where = (message->HasPoint("where") ? message->FindPoint("where") : fFrame.LeftTop());
	// The display reports whole pixels: a position within a pixel of ours is ours.
	if (std::fabs(where.x - fFrame.left) < 1 && std::fabs(where.y - fFrame.top) < 1)
		return;
	fFrame.OffsetTo(where);
	FrameMoved(where);
}

void
BWindow::_HandleResized(BMessage* message)
{
	float width = std::round(message->GetFloat("width", fFrame.Width()));
	float height = std::round(message->GetFloat("height", fFrame.Height()));
	// A size that ResizeTo() has already stored comes back equal and stops here, so FrameResized()
	// is not called twice. A size set from the display's side is taken as reported, without
	// applying the limits.
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fPort->Resized();
	fTopView->ResizeTo(width, height);
	fTopView->Invalidate();
	FrameResized(width, height);
}

bool
BWindow::_HandleShortcut(BMessage* message)
{
	uint32 mods = uint32(message->GetInt32("modifiers", 0));
	// Returns true when the key is used up. Only keys with Command held are considered, in a fixed
	// order: the menus, then the window's own shortcuts, then the built-in command keys. A
	// shortcut added for 'c' thus takes precedence over copying.
	if ((mods & B_COMMAND_KEY) == 0)
		return false;
	uint32 key = uint32(message->GetInt32("raw_char", 0));
	// Without a raw character the first byte of the text is used; an empty text gives key 0, which
	// none of the built-in commands match.
	if (key == 0) {
		const char* bytes = message->GetString("bytes", "");
		key = uint8(bytes[0]);
	}
	key = NormalizeKey(key);
	// Ctrl+Tab is Tab for the focus view, not a shortcut.
	if (key == B_TAB)
		return false;
	if (sMenuShortcutHook != nullptr && sMenuShortcutHook(this, key, mods & kShortcutModifiers))
		return true;
	for (const Shortcut& s : fShortcuts) {
		if (s.key == key && s.modifiers == (mods & kShortcutModifiers)) {
			// A copy is sent because the registered message must stay intact for the next key
			// press; the time of the event is added to the copy only.
			BMessage copy(*s.message);
			copy.AddInt64("when", message->GetInt64("when", 0));
			BHandler* target = s.target != nullptr ? s.target : this;
			if (target->Looper() == this)
				PostMessage(&copy, target);
			else
				BMessenger(target).SendMessage(&copy);
			return true;
		}
	}
	// The platform's own command keys.
	BView* focus = fFocus;
	uint32 command = 0;
	switch (key) {
		case 'x':
			command = B_CUT;
			break;
		case 'c':
			command = B_COPY;
			break;
		case 'v':
			command = B_PASTE;
			break;
		case 'a':
			command = B_SELECT_ALL;
			break;
		case 'z':
			command = B_UNDO;
			break;
		case 'w':
			if ((fFlags & B_NOT_CLOSABLE) == 0 && (mods & B_SHIFT_KEY) == 0) {
				PostMessage(B_QUIT_REQUESTED);
				return true;
			}
			return false;
		case 'q':
			if (be_app != nullptr) {
				be_app->PostMessage(B_QUIT_REQUESTED);
				return true;
			}
			return false;
		default:
			return false;
	}
	// The editing commands need a focus view to act on. Without one the key is reported as unused,
	// and _HandleKeyDown() goes on with it.
	if (focus == nullptr)
		return false;
	PostMessage(command, focus);
	return true;
}

void
BWindow::_HandleKeyDown(BMessage* message)
{
	const char* bytes = message->GetString("bytes", "");
	int32 numBytes = int32(strlen(bytes));
	uint32 mods = uint32(message->GetInt32("modifiers", 0));
	fLastModifiers = mods;

	// The order decides who gets a key first: the menu hook, shortcuts, modified function keys,
	// the default button, and then the focus view. With no focus, Tab moves to a navigable view
	// and other keys go to MessageReceived(), where Escape can reach the Cancel button.
	if (sMenuEventHook != nullptr && sMenuEventHook(this, message))
		return;
	if (_HandleShortcut(message))
		return;

	// A function key with a modifier (Shift+F1 for help) is the window's.
	if (numBytes > 0 && bytes[0] == B_FUNCTION_KEY
	    && (mods & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0) {
		MessageReceived(message);
		return;
	}

	// Enter goes to the default button unless the focus is on a button.
	if (numBytes == 1 && bytes[0] == B_ENTER && fDefaultButton != nullptr
	    && sButtonHooks.asView != nullptr) {
		BView* button = sButtonHooks.asView(fDefaultButton);
		// A focus that already lies on the default button gets Enter by the normal path below. A
		// button that is hidden or belongs to another window is passed over, and the focus view
		// receives the key.
		if (button != nullptr && button != fFocus && button->Window() == this
		    && !button->IsHidden()) {
			button->KeyDown(bytes, numBytes);
			return;
		}
	}

	if (fFocus != nullptr)
		fFocus->KeyDown(bytes, numBytes);
	else if (numBytes == 1 && bytes[0] == B_TAB)
		vn_NavigateFocus((mods & B_SHIFT_KEY) != 0 ? -1 : 1);
	else
		MessageReceived(message);
}

void
BWindow::_HandleKeyUp(BMessage* message)
{
	const char* bytes = message->GetString("bytes", "");
	if (fFocus != nullptr)
		fFocus->KeyUp(bytes, int32(strlen(bytes)));
	else
		MessageReceived(message);
}

BView*
BWindow::_MouseTarget(BPoint where) const
{
	// A view that captured the pointer gets the events wherever they happen, even outside its
	// bounds. Otherwise the view under the point is used, which can be the top view itself.
	if (fEventMaskView != nullptr)
		return fEventMaskView;
	BView* view = fTopView->vn_ViewAt(where);
	return view;
}

void
BWindow::_HandleMouse(BMessage* message)
{
	BPoint where = message->FindPoint("where");
	uint32 buttons = uint32(message->GetInt32("buttons", 0));
	fLastWhere = where;
	fLastButtons = message->what == B_MOUSE_UP ? 0 : buttons;
	// A message without modifiers keeps the last known ones, since the old value serves as the
	// default.
	fLastModifiers = uint32(message->GetInt32("modifiers", int32(fLastModifiers)));
	const BMessage* drag = vn_gui::CurrentDragMessage();
	// A drag from another program brings its would-be drop along.
	BMessage displayDrag;
	if (drag == nullptr && message->FindMessage("vn:drag_message", &displayDrag) == B_OK)
		drag = &displayDrag;

	switch (message->what) {
		case B_MOUSE_DOWN: {
			fSwallowRelease = false;
			if (sMouseDownHook != nullptr && sMouseDownHook(this, ConvertToScreen(where))) {
				// The click closed the menus; it does not act on what lies under them.
				fSwallowRelease = true;
				break;
			}
			BView* view = _MouseTarget(where);
			// Enter and exit calls go out before MouseDown(), so the view has already been told
			// that the pointer is over it. They follow the view really under the pointer, not the
			// one that captured it.
			_SendTransits(where, fTopView->vn_ViewAt(where), nullptr, buttons);
			fLastMouseDownView = view;
			BPoint local = where;
			view->_ConvertFromWindow(&local);
			// "where" is rewritten from window to view coordinates because the view may read it
			// from the message as well as from the argument of its hook.
			message->ReplacePoint("where", local);
			message->AddPoint("be:view_where", local);
			view->MouseDown(local);
			break;
		}
		case B_MOUSE_UP: {
			// The release belonging to a press that closed the menus is dropped too, so no view
			// gets a MouseUp() without its MouseDown(). The flag is cleared here and at the next
			// press.
			if (fSwallowRelease) {
				fSwallowRelease = false;
				break;
			}
			BView* view = _MouseTarget(where);
			if (drag != nullptr) {
				// The drag ends: the view under the pointer receives the
				// message, the source hears the release as usual.
				// Released outside the window: the display drag (if any)
				// delivers it; ours ends without a drop.
				if (Bounds().Contains(where))
					vn_gui::DeliverDrop(this, FindView(where), ConvertToScreen(where));
				else
					vn_gui::CancelDrag();
			}
			BPoint local = where;
			view->_ConvertFromWindow(&local);
			message->ReplacePoint("where", local);
			message->AddPoint("be:view_where", local);
			view->MouseUp(local);
			// Capture ends after MouseUp(), so the capturing view still receives the release. The
			// member is read afresh because the hook may have removed the view, in which case
			// _ViewRemoved() has cleared it.
			if (fEventMaskView != nullptr) {
				fEventMaskView->fEventMask = 0;
				fEventMaskView = nullptr;
			}
			break;
		}
		case B_MOUSE_MOVED: {
			// Once the pointer has left the window no view counts as being under it, so the
			// previous one is sent B_EXITED_VIEW.
			BView* over = message->GetBool("vn:left", false) ? nullptr : fTopView->vn_ViewAt(where);
			_SendTransits(where, over, drag, buttons);
			break;
		}
		default:
			if (BView* view = _MouseTarget(where))
				view->MessageReceived(message);
			break;
	}
}

void
BWindow::_SendTransits(BPoint where, BView* over, const BMessage* dragMessage, uint32)
{
	// The top view counts as no view, so moving onto bare window background only produces an exit.
	if (over == fTopView)
		over = nullptr;
	auto send = [&](BView* view, uint32 transit) {
		BPoint local = where;
		view->_ConvertFromWindow(&local);
		view->MouseMoved(local, transit, dragMessage);
	};
	BView* previous = fMouseOver;
	if (over != previous) {
		// Recorded before the hooks run, so that they see the new state. The exit hook may change
		// the tree, hence the test that the same view is still recorded before it is sent
		// B_ENTERED_VIEW.
		fMouseOver = over;
		fPort->CursorChanged(over);
		if (previous != nullptr && previous->fWindow == this)
			send(previous, B_EXITED_VIEW);
		if (over != nullptr && over->fWindow == this && fMouseOver == over)
			send(over, B_ENTERED_VIEW);
	} else if (over != nullptr) {
		send(over, B_INSIDE_VIEW);
	}
	// A view that asked for the pointer events hears of moves outside it too.
	BView* captured = fEventMaskView;
	// The view just entered, left or moved over has had its call already; leaving those out keeps
	// the capturing view from getting two calls for one move.
	if (captured != nullptr && captured != over && captured != previous
	    && captured->fWindow == this)
		send(captured, B_OUTSIDE_VIEW);
}

void
BWindow::_HandleDrop(BMessage* message)
{
	BPoint screen = message->DropPoint();
	// The drop point is in screen coordinates and must be converted before the view lookup. A drop
	// on bare background, or where no view is found, goes to the window.
	BPoint where = ConvertFromScreen(screen);
	BView* view = fTopView->vn_ViewAt(where);
	if (view == nullptr || view == fTopView)
		MessageReceived(message);
	else
		view->MessageReceived(message);
}
