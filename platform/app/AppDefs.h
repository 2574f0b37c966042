#pragma once

// The application kit's standard message codes. System messages start with
// an underscore so that they never collide with an application's own
// four-character commands. (B_NODE_MONITOR lives in NodeMonitor.h.)

#include <SupportDefs.h>

enum {
	// Application and looper life cycle.
	B_QUIT_REQUESTED = '_QUT',
	B_READY_TO_RUN = '_RDY',
	B_ARGV_RECEIVED = '_ARG',
	B_REFS_RECEIVED = '_REF',
	B_PULSE = '_PLS',
	B_ABOUT_REQUESTED = '_ABT',
	B_APP_ACTIVATED = '_AAC',

	// Replies.
	B_NO_REPLY = '_NRP',
	B_REPLY = '_RPY',
	B_MESSAGE_NOT_UNDERSTOOD = '_NUN',
	B_CANCEL = '_CNL',

	// Drag and drop.
	B_SIMPLE_DATA = '_DTA',
	B_MIME_DATA = 'MIME',

	// Input.
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_MOVED = '_MMV',
	B_MOUSE_WHEEL_CHANGED = '_MWH',
	B_KEY_DOWN = '_KDN',
	B_KEY_UP = '_KUP',
	B_UNMAPPED_KEY_DOWN = '_UKD',
	B_UNMAPPED_KEY_UP = '_UKU',
	B_MODIFIERS_CHANGED = '_MCH',

	// Windows.
	B_WINDOW_ACTIVATED = '_WAC',
	B_WINDOW_MOVED = '_WMV',
	B_WINDOW_RESIZED = '_WRS',
	B_MINIMIZE = '_WMN',
	B_ZOOM = '_WZM',
	B_VIEW_MOVED = '_VMV',
	B_VIEW_RESIZED = '_VRS',

	// Editing commands.
	B_COPY = 'COPY',
	B_CUT = 'CCUT',
	B_PASTE = 'PSTE',
	B_SELECT_ALL = 'SALL',
	B_UNDO = 'UNDO',
	B_REDO = 'REDO',
	B_SAVE_REQUESTED = '_SAV',
	B_CONTROL_INVOKED = '_CIV',
	B_CONTROL_MODIFIED = '_CMD',
};

/// Default capacity of a looper's queue (kept for the constructor's signature;
/// our queues grow as needed).
#define B_LOOPER_PORT_DEFAULT_CAPACITY 200
