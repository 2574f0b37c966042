#pragma once

// Test hooks: drive the GUI as a person would and look at what it shows,
// from tests above the platform layer. Every call is made on the thread that
// runs the GUI loop (a test's main thread, after creating the BApplication)
// and goes through the same path as real input: a click becomes display
// events, then B_MOUSE_DOWN/B_MOUSE_UP messages in the window's queue, then
// the view's hooks. Input calls queue the events and return; call
// WaitForIdle() to let the windows handle them. Views are found by name
// (BWindow::FindView); points are in the view's own coordinates. Calls that
// cannot find their window or view return false.

#include <functional>
#include <string>
#include <vector>

#include <Rect.h>
#include <SupportDefs.h>

class BView;
class BWindow;

namespace vn_test {

/// Special keys for TypeKey (the byte a view receives, or a function key).
enum SpecialKey {
	KEY_TAB,
	KEY_ENTER,
	KEY_ESCAPE,
	KEY_BACKSPACE,
	KEY_DELETE,
	KEY_INSERT,
	KEY_LEFT,
	KEY_RIGHT,
	KEY_UP,
	KEY_DOWN,
	KEY_HOME,
	KEY_END,
	KEY_PAGE_UP,
	KEY_PAGE_DOWN,
	KEY_SPACE,
	KEY_F1,
	KEY_F2,
	KEY_F3,
	KEY_F4,
	KEY_F5,
	KEY_F6,
	KEY_F7,
	KEY_F8,
	KEY_F9,
	KEY_F10,
	KEY_F11,
	KEY_F12,
};

// Finding things.

/// The first window (in creation order) with that title, or NULL.
BWindow* FindWindow(const char* title);
/// Every window of the program, in creation order.
std::vector<BWindow*> Windows();
/// The view of that name in window (NULL when either is missing).
BView* FindView(BWindow* window, const char* viewName);

// Waiting.

/// Runs the GUI loop until every posted message is handled, every pending
/// redraw done and the display idle; false when that took longer than
/// timeout (microseconds).
bool WaitForIdle(bigtime_t timeout = 5000000);
/// Runs the GUI loop until condition() is true; false on timeout.
bool WaitUntil(const std::function<bool()>& condition, bigtime_t timeout = 5000000);

// Mouse. modifiers are B_SHIFT_KEY, B_COMMAND_KEY, ... ; buttons
// B_PRIMARY_MOUSE_BUTTON, ...

/// Presses and releases a button at point; clicks = 2 makes a double click.
bool Click(BWindow* window, const char* viewName, BPoint point, int32 clicks = 1,
    uint32 modifiers = 0, uint32 buttons = 1);
bool MouseDown(BWindow* window, const char* viewName, BPoint point, int32 clicks = 1,
    uint32 modifiers = 0, uint32 buttons = 1);
bool MouseUp(BWindow* window, const char* viewName, BPoint point, uint32 modifiers = 0);
/// Moves the pointer over point (transits arrive as the pointer enters and leaves views).
bool MouseMove(BWindow* window, const char* viewName, BPoint point, uint32 modifiers = 0);
/// Presses at from, moves in steps to to (in the same view's coordinates) and releases.
bool Drag(BWindow* window, const char* viewName, BPoint from, BPoint to, int32 steps = 8,
    uint32 modifiers = 0);
/// Moves the pointer out of every window.
bool MouseLeave(BWindow* window);
/// Moves the pointer over point and turns the wheel by notches (positive:
/// down and right, as the platform counts; fractions as a fine wheel or a
/// touchpad sends them).
bool Wheel(BWindow* window, const char* viewName, BPoint point, float deltaX, float deltaY);

// Keyboard.

/// Types UTF-8 text into the focus view of window (or into the named view,
/// which gets the focus first when it does not have it).
bool TypeText(BWindow* window, const char* text, const char* viewName = nullptr);
bool TypeKey(BWindow* window, SpecialKey key, uint32 modifiers = 0, const char* viewName = nullptr);
/// Presses the command key (Ctrl) with key plus the extra modifiers.
bool PressShortcut(BWindow* window, char key, uint32 modifiers = 0);

// Windows.

/// Closes window as the title bar's close button does (asks QuitRequested).
bool CloseWindow(BWindow* window);
/// Resizes the content area as the user would by dragging the border.
bool ResizeWindow(BWindow* window, float width, float height);
/// Saves the window's backing store as a PNG at scale 1 (or at the screen's
/// scale when atDeviceScale); false when the file cannot be written.
bool SaveWindowImage(BWindow* window, const char* path, bool atDeviceScale = false);
/// The colour of one pixel of the window's backing store (window coordinates, scale 1).
bool GetPixel(BWindow* window, BPoint point, uint8* red, uint8* green, uint8* blue);
/// The colour of one pixel as the display shows the window: the backing
/// store and what is drawn over it (a tracking outline); false before the
/// window has been shown.
bool GetShownPixel(BWindow* window, BPoint point, uint8* red, uint8* green, uint8* blue);

/// The text the window's title bar shows ("" before it was shown).
std::string ShownTitle(BWindow* window);
/// Whether the display keeps window above owner as a dialog of it (on X:
/// WM_TRANSIENT_FOR and the dialog type).
bool ShownAbove(BWindow* window, BWindow* owner);

// Drag and drop from other programs.

/// Drops files (absolute paths) on a view, as a file manager does.
bool DropFiles(
    BWindow* window, const char* viewName, BPoint point, const std::vector<std::string>& paths);
/// Moves files (absolute paths) dragged from a file manager over a view: the
/// first call brings the drag into the window, later ones move it. DropFiles
/// then drops them; HoverLeave takes the drag out of the window again.
bool HoverFiles(
    BWindow* window, const char* viewName, BPoint point, const std::vector<std::string>& paths);
bool HoverLeave(BWindow* window);

// Extension points for the kits above: alerts, menus and file panels
// register here; tests use the functions below. Each registered function
// returns false when it cannot do what was asked.

/// A shown alert, as recorded for tests.
struct AlertRecord {
	int32 type;
	std::string title;
	std::string text;
	std::vector<std::string> buttons;
	int32 answer;
};

struct Hooks {
	/// Answers the next alerts with button indices (queued, one per alert).
	std::function<void(int32 buttonIndex)> answerNextAlert;
	/// The alerts shown so far.
	std::function<std::vector<AlertRecord>()> alerts;
	std::function<void()> clearAlerts;
	/// Chooses a menu item by its label path ({"File", "Save As..."}) in a window's menu bar.
	std::function<bool(BWindow* window, const std::vector<std::string>& path)> chooseMenuItem;
	/// Answers the next pop-up menu (Go()) with the item of that label path (empty: cancel).
	std::function<void(const std::vector<std::string>& path)> answerNextPopUp;
	/// Chooses entries in an open panel (absolute paths) and confirms.
	std::function<bool(const std::vector<std::string>& paths)> chooseInOpenPanel;
	/// Chooses a folder and a name in a save panel and confirms.
	std::function<bool(const std::string& folder, const std::string& name)> chooseInSavePanel;
	/// Cancels the open file panel.
	std::function<bool()> cancelPanel;
	/// The names the most recently shown file panel lists in its folder.
	std::function<std::vector<std::string>()> panelEntries;
	/// Why the last choice made through the panel hooks was refused ("" when it was not).
	std::function<std::string()> panelRefusal;
	/// Saves the most recently shown file panel (menu bar and dialog) as a PNG.
	std::function<bool(const char* path)> savePanelImage;
	/// Types text into the shown panel's name field key by key, then
	/// presses Enter there when confirm.
	std::function<bool(const std::string& text, bool confirm)> typeInPanel;
	/// Whether a file panel's completion list is on screen.
	std::function<bool()> panelCompletionShown;
};

/// The hooks the kits have registered (fill in the members you provide).
Hooks& RegisteredHooks();

/// Convenience wrappers over RegisteredHooks() (false / empty when not registered).
void AnswerNextAlert(int32 buttonIndex);
std::vector<AlertRecord> Alerts();
bool ChooseMenuItem(BWindow* window, const std::vector<std::string>& path);
bool ChooseInOpenPanel(const std::vector<std::string>& paths);
bool ChooseInSavePanel(const std::string& folder, const std::string& name);
bool CancelPanel();
std::vector<std::string> PanelEntries();
std::string PanelRefusal();
bool SavePanelImage(const char* path);
bool TypeInPanel(const std::string& text, bool confirm);
bool PanelCompletionShown();


// Menus and alerts (defined by the menu kit). A synchronous alert or pop-up
// that shows with no answer queued waits VARNOOK_TEST_ANSWER_TIMEOUT seconds
// (default 10) on the offscreen display, then stops the run with a message.

/// Forgets the alerts recorded so far.
void ClearAlerts();
/// Presses button buttonIndex of the alert on screen (the last one shown,
/// e.g. by Go(invoker)); false when none is shown or the index is bad.
bool AnswerShownAlert(int32 buttonIndex);
/// The alert on screen (the last one shown), or NULL.
BWindow* ShownAlert();
/// Calls callback with each alert that shows without a queued answer, once
/// it has drawn (from within a synchronous Go() too): it may save the
/// window's image and answer with AnswerShownAlert. An empty callback stops.
void OnAlertShown(const std::function<void(BWindow* alert)>& callback);
/// Queues the item (label path) the next pop-up menu's Go() returns; empty: cancelled.
void AnswerNextPopUp(const std::vector<std::string>& path);
/// Chooses by label path in the open menus (from the outermost), as a click
/// does; false (and a note on stderr) when none is open, or the item is
/// missing or disabled.
bool ChooseInOpenMenu(const std::vector<std::string>& path);
/// Chooses by label path in the menu of the named menu field, as a person does.
bool ChooseInMenuField(BWindow* window, const char* fieldName,
	const std::vector<std::string>& path);

} // namespace vn_test
