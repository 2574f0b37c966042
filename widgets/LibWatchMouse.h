#pragma once

// LibWatchMouse: a short-lived thread that follows the mouse for a view
// while a button is held (or until one is pressed) and sends the view
// 'mwdn', 'mwmv' and 'mwup' messages with "where" (view coordinates),
// "buttons" and "modifiers". It reads only the pointer state the window
// kit publishes, with the view's window locked around each reading, and
// reaches the view only through its messenger; it ends when the stop
// condition is met, when the view or its window goes away or hides, or
// when it is stopped.

#include <SupportDefs.h>

#include "LibThread.h"

class LibWatchMouse : public LibThread {
public:
	/// The buttons changed and some button is down.
	static constexpr uint32 kMouseDown = 'mwdn';
	/// The buttons are unchanged and the pointer moved.
	static constexpr uint32 kMouseMoved = 'mwmv';
	/// All buttons are up.
	static constexpr uint32 kMouseUp = 'mwup';
	/// Stop modes: when all buttons are up, or when a button is down.
	static constexpr uint32 kStopOnUp = '_MUP';
	static constexpr uint32 kStopOnDown = '_MDN';
	/// Time between two readings.
	static constexpr bigtime_t kInterval = 50000;

	explicit LibWatchMouse(const uint32& stopMode);
	~LibWatchMouse() override;

	/// Reads the pointer until the stop condition; the result ("status" of
	/// the end report) is the serial.
	int32 Action() override;
	/// Ends a running watcher and waits until it has.
	void Cancel();
	/// A number every message of the next run carries ("serial").
	void SetSerial(const int32& serial) { fSerial = serial; }

private:
	uint32 fStopMode;
	int32 fSerial;
};
