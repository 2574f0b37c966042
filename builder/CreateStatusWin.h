#pragma once

// CreateStatusWin: the small floating window that shows the steps of an
// installer build in one status bar ("Processing: <step>", "n/m" at the
// right). Created once per project window and then hidden and shown again.
// SetRange and Update run in the project window's thread and take this
// window's lock.

#include "LibWindow.h"

class BStatusBar;

class CreateStatusWin : public LibWindow {
public:
	static constexpr const char* kLabel = "Processing: ";

	CreateStatusWin();
	virtual ~CreateStatusWin();

	/// Starts over: value 0, maximum steps.
	void SetRange(const int& steps);
	/// Advances by one step showing item and "current/maximum".
	void Update(const char* item);
	void MessageReceived(BMessage* message) override;

	BStatusBar*
	Bar() const
	{
		return fBar;
	}

private:
	BStatusBar* fBar;
};
