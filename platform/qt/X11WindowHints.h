#pragma once

// What an X11 window manager is told about a window beyond Qt's own flags:
// the Motif hints that say which buttons and functions (close, minimize,
// maximize, resize) a window offers. Qt offers every function when a window
// asks for none of close, minimize and maximize, so a dialog would get them
// all; these hints say exactly what the window's flags allow. Nothing happens
// on other displays (offscreen, Wayland).

#include <SupportDefs.h>

class QWidget;

namespace vn_gui {

/// What the window manager may offer for a framed window.
struct WindowFunctions {
	bool closable;
	bool minimizable;
	bool zoomable;
	bool resizable;
};

/// Writes the Motif hints of widget's native window (created if needed).
void SetX11WindowFunctions(QWidget* widget, const WindowFunctions& functions);
/// Keeps a window that belongs to another out of the taskbar and the pager
/// (or lets it in again); for a window not yet shown, where the window
/// manager reads it.
void SetX11SkipTaskbar(QWidget* widget, bool skip);

} // namespace vn_gui
