#pragma once

// DialogWindow: a dialog frame of fixed size with a content view "view" and
// an ActionView "action_view" holding its buttons, either as a column along
// the right edge or as a strip along the bottom. Derived dialogs put their
// controls into the content view and their buttons into the action view.

#include <InterfaceDefs.h>

#include "LibWindow.h"

class ActionView;

class DialogWindow : public LibWindow {
public:
	/// Width added to the button width for a vertical button column.
	static constexpr float kColumnExtra = 20;
	/// Height of a horizontal button strip.
	static constexpr float kStripHeight = 45;

	DialogWindow(BRect frame, const char* name, const short& buttons, const short& buttonWidth,
	    const orientation& direction);
	virtual ~DialogWindow();

	/// The content view ("view").
	BView*
	ContentView() const
	{
		return fView;
	}
	/// The button strip ("action_view").
	ActionView*
	Actions() const
	{
		return fActionView;
	}

protected:
	BView* fView;
	ActionView* fActionView;
};
