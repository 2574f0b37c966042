#pragma once

// Image files in and out of bitmaps, through Qt's image readers and writers.
// This header has no Qt types, so the translation kit can call it.

#include <stddef.h>

#include <SupportDefs.h>

class BBitmap;

namespace vn_qt {

/// Largest number of pixels a decoded image may have (larger files are refused).
inline constexpr int64 kMaxImagePixels = int64(16384) * 16384;

/// Decodes an image file into a new bitmap (B_RGBA32 when the image has an
/// alpha channel, else B_RGB32); NULL when it is no readable image.
BBitmap* DecodeImageFile(const char* path);
/// The same for image bytes in memory.
BBitmap* DecodeImageData(const void* data, size_t size);
/// Writes a bitmap as an image file; the format ("PNG", "BMP", ...) follows
/// the name's extension when format is NULL (PNG for an unknown one).
status_t EncodeImageFile(const BBitmap* bitmap, const char* path, const char* format = nullptr);

} // namespace vn_qt
