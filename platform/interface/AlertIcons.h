#pragma once

// The alert icons (stop, warning, information, idea), drawn with the view's
// own drawing calls into a 32 x 32 square.

#include <Alert.h>
#include <Point.h>

class BView;

namespace vn_gui {

/// Draws the icon of type with its top left corner at where; nothing for B_EMPTY_ALERT.
void DrawAlertIcon(BView* view, alert_type type, BPoint where);

} // namespace vn_gui
