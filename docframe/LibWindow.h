#pragma once

// LibWindow: the base of the program's windows. It remembers the main
// screen's frame, places itself on the screen by a named position, keeps its
// relative place when the screen changes, never lets the platform's
// show/hide counting accumulate, and turns Shift+F1 over a view into a
// context-help request ('help') to the application. It runs on its own
// looper like every window.

#include <Window.h>

class BMessage;
class BView;

class LibWindow : public BWindow {
public:
	/// The places SetPosition knows.
	enum ScreenPosition : int32 {
		SP_TOP_LEFT = 0,
		SP_TOP_CENTER = 1,
		SP_TOP_RIGHT = 2,
		SP_MIDDLE_LEFT = 3,
		SP_CENTER = 4,
		SP_MIDDLE_RIGHT = 5,
		SP_BOTTOM_LEFT = 6,
		SP_BOTTOM_CENTER = 7,
		SP_BOTTOM_RIGHT = 8,
	};

	/// The context-help request posted to the application.
	static const uint32 kHelpRequest = 'help';
	/// Pixels left above titled windows for their title bar.
	static constexpr float kTitleAllowance = 30;
	/// Distance from the screen's edges for the edge positions.
	static constexpr float kScreenMargin = 10;
	/// The key code of F1.
	static const int32 kHelpKeyCode = 2;

	LibWindow(BRect frame, const char* name, window_look look, window_feel feel, uint32 flags,
	    uint32 workspaces = B_CURRENT_WORKSPACE);
	virtual ~LibWindow();

	void MessageReceived(BMessage* message) override;
	/// When the screen frame changed, keeps the window's left and top at the
	/// same proportion of the screen's width and height.
	void ScreenChanged(BRect newFrame, color_space space) override;
	/// Shows only a hidden window.
	void Show() override;
	/// Hides only a shown window.
	void Hide() override;
	/// Adds what a help request about view should carry to message; true
	/// when it added something (it then goes along as "inserts").
	virtual bool InsertHelpRequest(BView* view, BMessage& message);

	/// Moves the window to position on the screen (or, with relativeTo, on
	/// that window's frame, kept on the screen).
	void SetPosition(const ScreenPosition& position, BWindow* relativeTo = nullptr);
	/// Under the lock: into the current workspace, shown, and in front.
	void Pop();

	/// The screen frame the window goes by.
	BRect
	ScreenFrame() const
	{
		return fScreenFrame;
	}

private:
	BView* _HelpView();
	void _PostHelpRequest(BView* view);

	BRect fScreenFrame;
};
