/*
 * Tells the X11 window manager which controls a window offers and whether the taskbar and pager
 * list it, by writing properties on the widget's native window. Both entry points do nothing
 * unless Qt runs on xcb with a live connection and the needed atoms resolve. The Motif hints are
 * built afresh and replaced whole, while the window state is read, filtered and written back,
 * since others keep entries in it.
 */
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace vn_gui {

namespace {

	// The Motif window manager hints (five 32-bit values).
	enum : uint32 {
		kHintsFunctions = 1 << 0,
		kHintsDecorations = 1 << 1,
		kFunctionResize = 1 << 1,
		kFunctionMove = 1 << 2,
		kFunctionMinimize = 1 << 3,
		kFunctionMaximize = 1 << 4,
		kFunctionClose = 1 << 5,
		kDecorBorder = 1 << 1,
		kDecorResizeHandle = 1 << 2,
		kDecorTitle = 1 << 3,
		kDecorMenu = 1 << 4,
		kDecorMinimize = 1 << 5,
		kDecorMaximize = 1 << 6,
	};

	xcb_atom_t
	Atom(xcb_connection_t* connection, const char* name)
	{
		// The 0 lets the server create the atom if no client has used the name yet.
		xcb_intern_atom_cookie_t cookie
		    = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
		xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
		if (reply == nullptr)
			return XCB_ATOM_NONE;
		xcb_atom_t atom = reply->atom;
		// xcb hands over the reply as malloc'ed memory, so the atom is copied out first.
		free(reply);
		return atom;
	}

} // namespace

void
SetX11WindowFunctions(QWidget* widget, const WindowFunctions& functions)
{
	if (widget == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
		return;
	auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
	if (x11 == nullptr || x11->connection() == nullptr)
		return;
	xcb_connection_t* connection = x11->connection();
	// Looked up on the first call only; later calls reuse the result and save the server round
	// trip.
	static xcb_atom_t sHintsAtom = Atom(connection, "_MOTIF_WM_HINTS");
	if (sHintsAtom == XCB_ATOM_NONE)
		return;

	// Order: flags, functions, decorations, then two unused values. Resizable and closable alone
	// give 3, 4|2|32 = 38 and 10|4|16 = 30.
	uint32 hints[5]
	    = { kHintsFunctions | kHintsDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0 };
	if (functions.resizable) {
		hints[1] |= kFunctionResize;
		hints[2] |= kDecorResizeHandle;
	}
	if (functions.minimizable) {
		hints[1] |= kFunctionMinimize;
		hints[2] |= kDecorMinimize;
	}
	if (functions.zoomable) {
		hints[1] |= kFunctionMaximize;
		hints[2] |= kDecorMaximize;
	}
	if (functions.closable) {
		hints[1] |= kFunctionClose;
		hints[2] |= kDecorMenu;
	}
	// winId() creates the native window if the widget has none yet.
	xcb_window_t window = xcb_window_t(widget->winId());
	xcb_change_property(
	    connection, XCB_PROP_MODE_REPLACE, window, sHintsAtom, sHintsAtom, 32, 5, hints);
	xcb_flush(connection);
}

void
SetX11SkipTaskbar(QWidget* widget, bool skip)
{
	if (widget == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
		return;
	auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
	if (x11 == nullptr || x11->connection() == nullptr)
		return;
	xcb_connection_t* connection = x11->connection();
	static xcb_atom_t sState = Atom(connection, "_NET_WM_STATE");
	static xcb_atom_t sSkipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
	static xcb_atom_t sSkipPager = Atom(connection, "_NET_WM_STATE_SKIP_PAGER");
	if (sState == XCB_ATOM_NONE || sSkipTaskbar == XCB_ATOM_NONE || sSkipPager == XCB_ATOM_NONE)
		return;
	xcb_window_t window = xcb_window_t(widget->winId());

	// The states already there (Qt's own among them) stay; only ours change.
	std::vector<xcb_atom_t> states;
	// Reads without deleting; the length counts 32-bit units, so up to 64 atoms.
	xcb_get_property_cookie_t cookie
	    = xcb_get_property(connection, 0, window, sState, XCB_ATOM_ATOM, 0, 64);
	if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
		// A property not set yet comes back with format 0, leaving the list empty.
		if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
			const xcb_atom_t* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
			// The length is in bytes: 12 bytes make 3 atoms.
			int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
			for (int i = 0; i < count; i++) {
				// Dropping both atoms first clears them when skip is false and prevents duplicates
				// when it is true.
				if (atoms[i] != sSkipTaskbar && atoms[i] != sSkipPager)
					states.push_back(atoms[i]);
			}
		}
		free(reply);
	}
	if (skip) {
		states.push_back(sSkipTaskbar);
		states.push_back(sSkipPager);
	}
	xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, sState, XCB_ATOM_ATOM, 32,
	    uint32_t(states.size()), states.data());
	// xcb buffers requests; this sends the change now.
	xcb_flush(connection);
}

} // namespace vn_gui
