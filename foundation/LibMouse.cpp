/*
 * Polls the button state through the view; extra buttons held make it false.
 */
#include "LibMouse.h"

#include <InterfaceDefs.h>
#include <View.h>

bool
LibIsMouseButton3(BView* view)
{
	if (view == NULL)
		return false;
	BPoint where;
	uint32 buttons = 0;
	view->GetMouse(&where, &buttons, true);
	return buttons == B_SECONDARY_MOUSE_BUTTON;
}
