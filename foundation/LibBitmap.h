#pragma once

// LibBitmap: a bitmap that can show a file's desktop icon and make reduced
// copies (thumbnails) of other bitmaps; and the conversion of a bitmap into
// a recorded picture, as picture buttons use them.

#include <Bitmap.h>
#include <TrackerIcon.h>

class BEntry;
class BMessage;
class BNode;
class BPicture;

class LibBitmap : public BBitmap {
public:
	LibBitmap(
	    BRect bounds, color_space space, bool acceptsViews = false, bool needsContiguous = false);
	/// Copies bits in: rows of one byte per pixel padded to four bytes (8-bit
	/// icon data), or the whole bitmap for the other colour spaces.
	LibBitmap(BRect bounds, const void* bits, color_space space, bool acceptsViews = false,
	    bool needsContiguous = false);
	LibBitmap(BMessage* archive);
	~LibBitmap() override;

	/// Draws the file's desktop icon into this bitmap (blank when there is none).
	status_t SetTo(BNode& node, icon_size size);
	status_t SetTo(const BEntry& entry, icon_size size);
	status_t SetTo(const char* path, icon_size size);

	/// A new bitmap, owned by the caller, showing source reduced to fit size
	/// (B_CMAP8 with dither, else B_RGB32); NULL when a size comes out empty.
	static BBitmap* Thumbnail(BBitmap* source, const int32& size, const bool& dither);

private:
	void _Clear();
};

/// A new picture (owned by the caller) that draws source at the origin.
BPicture* LibBitmapToPicture(BBitmap* source);
/// The same for raw pixels of bounds in space; NULL when the bitmap cannot be made.
BPicture* LibBitmapToPicture(BRect bounds, const void* bits, const color_space& space);
