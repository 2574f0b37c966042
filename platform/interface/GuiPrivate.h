#pragma once

// Internals shared by the interface kit's sources and its display side.

#include <string>
#include <vector>

#include <Point.h>
#include <SupportDefs.h>

class BMessage;
class BView;
class BWindow;

namespace vn_gui {

/// Window-internal messages.
enum {
	/// Run the pending Draw() calls.
	kMsgUpdate = '_UPD',
	/// The window moved to another screen or the screen changed.
	kMsgScreenChanged = '_SCH',
};

/// Makes programs that use windows run their loop on the display's events.
void InstallQtEventLoop();
/// Lets bitmaps that accept views draw through an off-screen window.
void InstallBitmapViewHooks();
/// Makes sure the display connection exists (GUI thread); false without a display.
bool EnsureDisplay();

/// The program's name as its windows show it: the short description of
/// its version resource without the version, else its executable's name
/// with a capital letter.
std::string ProgramDisplayName();

/// The X primary selection: what was selected last (in this program or
/// another), pasted with the middle button. Where the display has none, the
/// program keeps its own.
void SetPrimarySelection(const std::string& text);
std::string PrimarySelection();

/// The program's windows, in creation order (GUI thread).
void RegisterWindow(BWindow* window);
void UnregisterWindow(BWindow* window);
std::vector<BWindow*> AllWindows();
/// Whether window still exists.
bool IsWindowAlive(BWindow* window);

/// The message being dragged within the program, or NULL.
const BMessage* CurrentDragMessage();
/// Starts dragging message (owned from now on) from view; offset is the
/// grab point relative to the drag rectangle.
void BeginDrag(BView* source, BMessage* message, BPoint offset);
/// Ends the drag: the view under screenPoint in window gets the message.
void DeliverDrop(BWindow* window, BView* target, BPoint screenPoint);
/// Forgets the drag without delivering it.
void CancelDrag();

/// The modifier keys as last reported by the display.
void SetCurrentModifiers(uint32 modifiers);

/// Installs the function every view calls as it is destroyed (first thing in
/// ~BView), so that the scroll bars targeting it can forget it.
void SetViewGoneHook(void (*hook)(BView* view));

} // namespace vn_gui
