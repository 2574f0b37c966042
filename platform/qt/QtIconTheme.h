#pragma once

// File icons from the desktop's icon theme (freedesktop icon naming), looked
// up by MIME type. No Qt types appear here, so the interface kit can call it.

class BBitmap;

namespace vn_qt {

/// Draws the theme's icon for a MIME type into bitmap (scaled to its
/// bounds, converted to its colour space): the type's own icon, then its
/// generic icon, then general fallbacks. False when the theme has none (the
/// caller then draws a built-in icon).
bool DrawThemeIcon(const char* mimeType, BBitmap* bitmap);

} // namespace vn_qt
