#pragma once

// The display font that draws a BFont, and its metrics device.

#include <QFont>

class BFont;

namespace vn_gui {

/// The font at the BFont's display size (in window pixels at 72 dpi).
QFont QtFontFor(const BFont& font);

} // namespace vn_gui
