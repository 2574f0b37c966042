#pragma once

// BWindow: a looper with a view tree, shown as one top-level window of the
// display. Its messages are dispatched by the one GUI thread like every
// looper's; the display window (made on first Show) only turns pointer, key
// and window events into the platform's messages for this looper and shows
// the window's backing store. The frame is the content area in screen
// coordinates; the title bar and borders lie outside it.
//
// Input routing: pointer messages go to the view under the pointer (or to
// the view that set a pointer event mask, until the release); keys go, in
// this order, to the menu bars' shortcut hook, the window's shortcuts (Ctrl
// is the command key), the window itself for a function key pressed with a
// modifier (Shift+F1), the default button for Enter, and else to the focus
// view's KeyDown(). Tab and Ctrl+Tab reach the focus view too (Ctrl+Tab is
// never a shortcut); BView::KeyDown's default moves the focus on Tab and
// hands every other key to the window's MessageReceived().

#include <mutex>
#include <vector>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMenuBar;
class BMessage;
class BView;

namespace vn_gui {
class WindowPort;
}

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	    uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	    uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();

	// Hooks.
	void DispatchMessage(BMessage* message, BHandler* target) override;
	void MessageReceived(BMessage* message) override;
	/// Asked when the user closes the window; true lets it quit.
	bool QuitRequested() override;
	void Quit() override;
	virtual void WindowActivated(bool active);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void ScreenChanged(BRect screenFrame, color_space depth);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual void WorkspaceActivated(int32 workspace, bool active);
	virtual void Minimize(bool minimize);
	virtual void Zoom(BPoint origin, float width, float height);
	virtual void MenusBeginning();
	virtual void MenusEnded();
	/// Shows the window; Show and Hide are counted: the window shows while
	/// there were at least as many Show calls as Hide calls (and one more).
	virtual void Show();
	virtual void Hide();
	virtual bool IsHidden() const;
	/// Windows are asked to quit when the application quits.
	bool vn_QuitsWithApplication() const override;

	// Views.
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	/// The view with that name anywhere in the window, or NULL.
	BView* FindView(const char* name) const;
	/// The deepest visible view under point (window coordinates), or NULL.
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const;
	/// The view that holds the window's other views (covers the bounds).
	BView*
	vn_TopView() const
	{
		return fTopView;
	}

	// Geometry and look.
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void
	MoveTo(float x, float y)
	{
		MoveTo(BPoint(x, y));
	}
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);
	/// Centres the window on the main screen (or on another window's frame).
	void CenterOnScreen();
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight);
	void SetZoomLimits(float maxWidth, float maxHeight);
	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	void SetTitle(const char* title);
	const char* Title() const;
	status_t SetLook(window_look look);
	window_look Look() const;
	status_t SetFeel(window_feel feel);
	window_feel Feel() const;
	status_t SetFlags(uint32 flags);
	uint32 Flags() const;
	window_type Type() const;
	status_t SetType(window_type type);
	uint32 Workspaces() const;
	void SetWorkspaces(uint32 workspaces);
	bool IsModal() const;
	bool IsFloating() const;
	bool IsMinimized() const;
	void Zoom();

	// Activation and input.
	void Activate(bool active = true);
	bool IsActive() const;
	bool IsFront() const;
	/// Ctrl (the command key) plus key, with the extra modifiers given, sends
	/// message to target (the window when NULL). The window owns the message.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void RemoveShortcut(uint32 key, uint32 modifiers);
	bool HasShortcut(uint32 key, uint32 modifiers);
	/// The menu bar that takes the menu keys (the menu kit sets it).
	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const;
	/// The button invoked by Enter (the button class registers itself).
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;
	/// Moves the focus to the next (direction > 0) or previous navigable view.
	void vn_NavigateFocus(int32 direction, bool jump = false);
	bool NeedsUpdate() const;
	/// Runs the pending Draw() calls now (from the window's thread).
	void UpdateIfNeeded();
	void DisableUpdates();
	void EnableUpdates();
	void BeginViewTransaction();
	void EndViewTransaction();
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;
	/// Shows what was drawn so far.
	void Flush() const;
	void Sync() const;
	status_t SendBehind(const BWindow* window);
	/// The window's current pointer position (screen) and buttons; safe from any thread.
	void vn_GetPointer(BPoint* screenWhere, uint32* buttons) const;
	/// The window this one belongs to (an alert's or a panel's): the window
	/// manager keeps it above that one and does not list it as a program of
	/// its own. Without one, a window that is modal, floating or not
	/// minimizable belongs to the window that is active when it shows.
	void vn_SetOwner(BWindow* owner);
	/// The window it was shown for (NULL when none or gone).
	BWindow* vn_Owner() const;

	/// How the button class plugs in: SetDefaultButton converts the button to
	/// its view with asView and tells it with setDefault; the window then gives
	/// Enter key presses to that view's KeyDown.
	struct DefaultButtonHooks {
		BView* (*asView)(BButton* button);
		void (*setDefault)(BButton* button, bool isDefault);
	};
	static void vn_SetDefaultButtonHooks(const DefaultButtonHooks& hooks);

	/// How menu bars take command-key presses before the window's own
	/// shortcuts: return true when the key chose a menu item.
	static void vn_SetMenuShortcutHook(bool (*hook)(BWindow* window, uint32 key, uint32 modifiers));
	/// How open menus hear of a press in any window (to close when it is
	/// outside them): true when the press closed them, which is then all it
	/// does (neither it nor its release reaches a view).
	static void vn_SetMouseDownHook(bool (*hook)(BWindow* window, BPoint screenWhere));
	/// How open menus hear of the keys typed into a window and of its
	/// activation changes (menu windows never take the activation, so the
	/// keys arrive at the window that keeps it): return true when a key went
	/// to a menu.
	static void vn_SetMenuEventHook(bool (*hook)(BWindow* window, BMessage* message));

	vn_gui::WindowPort*
	vn_Port() const
	{
		return fPort;
	}
	/// Records the pointer as the display reports it (GUI thread).
	void vn_SetPointer(BPoint screenWhere, uint32 buttons);
	/// Whether a Draw() pass or posted message is still waiting.
	bool vn_IsBusy() const;

private:
	friend class BView;
	friend class vn_gui::WindowPort;

	struct Shortcut {
		uint32 key;
		uint32 modifiers;
		BMessage* message;
		BHandler* target;
	};

	void _Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	    uint32 workspace);
	void _SetFocus(BView* view);
	void _ViewRemoved(BView* view);
	bool _HandleShortcut(BMessage* message);
	void _HandleKeyDown(BMessage* message);
	void _HandleKeyUp(BMessage* message);
	void _HandleMouse(BMessage* message);
	void _HandleDrop(BMessage* message);
	void _HandleResized(BMessage* message);
	void _HandleMoved(BMessage* message);
	void _HandlePulse();
	void _DoUpdate();
	void _ScheduleUpdate();
	BView* _MouseTarget(BPoint where) const;
	void _SendTransits(BPoint where, BView* over, const BMessage* dragMessage, uint32 buttons);
	void _GetMouse(BPoint* screenWhere, uint32* buttons, bool checkQueue);
	void _StartPulse();
	void _StopPulse();

	BView* fTopView;
	BView* fFocus;
	BView* fMouseOver;
	BView* fEventMaskView;
	BView* fLastMouseDownView;
	BButton* fDefaultButton;
	BMenuBar* fKeyMenuBar;
	vn_gui::WindowPort* fPort;
	char* fTitle;
	BRect fFrame;
	window_look fLook;
	window_feel fFeel;
	uint32 fFlags;
	uint32 fWorkspaces;
	int32 fShowLevel;
	bool fActive;
	bool fMinimized;
	bool fUpdatePending;
	int32 fUpdatesDisabled;
	float fMinWidth;
	float fMaxWidth;
	float fMinHeight;
	float fMaxHeight;
	bigtime_t fPulseRate;
	std::vector<Shortcut> fShortcuts;
	uint32 fLastModifiers;
	uint32 fLastButtons;
	BPoint fLastWhere;
	mutable std::mutex fPointerLock;
	BPoint fPointerWhere;
	uint32 fPointerButtons;
	int32 fPulseTimer;
	bool fQuitting;
	// The press that closed the open menus was swallowed; so is its release.
	bool fSwallowRelease;
};
