#pragma once

// Conversions between bitmaps and QImage for the Qt side of the layer (the
// painter drawing a BBitmap, the image codecs, the icon theme).

#include <QImage>

class BBitmap;

namespace vn_qt {

/// The bitmap as a QImage in Format_ARGB32 (not premultiplied): B_RGB32 is
/// opaque except the transparent magic colour, B_CMAP8 takes the system
/// palette with B_TRANSPARENT_MAGIC_CMAP8 transparent. A null image for an
/// invalid bitmap.
QImage ImageFromBitmap(const BBitmap* bitmap);

/// A new bitmap holding the image (B_RGBA32 with alpha, else B_RGB32); NULL
/// for a null image or when the bitmap cannot be made.
BBitmap* BitmapFromImage(const QImage& image);

/// Draws the image into an existing bitmap (scaled to its bounds, converted
/// to its colour space). False when either is invalid.
bool DrawImageIntoBitmap(const QImage& image, BBitmap* bitmap);

} // namespace vn_qt
