#pragma once

// BBitmap: a rectangle of pixels in one colour space, held in memory. The
// pixels are rows of BytesPerRow() bytes (32-bit forms as blue, green, red,
// alpha; B_CMAP8 as indices of the system palette, rows padded to four
// bytes). A bitmap made with acceptsViews can hold views that draw into it:
// the view machinery plugs in through vn_SetViewHooks, and AddChild, Lock
// and the drawing calls of its views then go to an off-screen port whose
// pixels are this bitmap's. The archived form is our own message layout
// (see Archive).

#include <vector>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

class BMessage;
class BView;

/// Creation flags (kept with the archive).
enum {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_IS_LOCKED = 0x00000008,
	B_BITMAP_IS_CONTIGUOUS = 0x00000010,
	B_BITMAP_IS_OFFSCREEN = 0x00000020,
};

class BBitmap {
public:
	BBitmap(
	    BRect bounds, color_space space, bool acceptsViews = false, bool needsContiguous = false);
	BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = -1);
	/// Copies another bitmap's pixels (not its views).
	BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
	/// Restores a bitmap from Archive's message; InitCheck fails on a bad archive.
	BBitmap(BMessage* archive);
	virtual ~BBitmap();

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	/// A new bitmap from an archive, or NULL when it is not a valid one.
	static BBitmap* Instantiate(BMessage* archive);
	/// Stores bounds, colour space and flags; with deep, the pixels too.
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	status_t InitCheck() const;
	bool IsValid() const;

	BRect Bounds() const;
	color_space ColorSpace() const;
	uint32 Flags() const;
	void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;

	/// Copies length bytes of data in colorSpace into the pixels, starting at
	/// byte offset of the bitmap, converting between colour spaces (source
	/// rows are padded to four bytes like the bitmap's own).
	void SetBits(const void* data, int32 length, int32 offset, color_space colorSpace);
	/// Copies (and converts) another bitmap's pixels, as far as both reach.
	status_t ImportBits(const BBitmap* source);
	/// Copies length bytes of rows of bpr bytes in colorSpace.
	status_t ImportBits(
	    const void* data, int32 length, int32 bpr, int32 offset, color_space colorSpace);

	// Views drawing into the bitmap (only with acceptsViews).
	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const;
	bool Lock();
	void Unlock();
	bool IsLocked() const;

	/// How the view machinery gives a bitmap its off-screen port. create
	/// makes the port of a bitmap that accepts views (its pixels are the
	/// bitmap's Bits()); the others act on the port; sync makes sure what
	/// the views drew is in the pixels.
	struct ViewHooks {
		void* (*create)(BBitmap* bitmap);
		void (*destroy)(void* port);
		void (*addChild)(void* port, BView* view);
		bool (*removeChild)(void* port, BView* view);
		int32 (*countChildren)(void* port);
		BView* (*childAt)(void* port, int32 index);
		BView* (*findView)(void* port, const char* name);
		bool (*lock)(void* port);
		void (*unlock)(void* port);
		bool (*isLocked)(void* port);
		void (*sync)(void* port);
	};
	static void vn_SetViewHooks(const ViewHooks& hooks);
	/// The off-screen port of a bitmap that accepts views (NULL otherwise).
	void*
	vn_Port() const
	{
		return fPort;
	}

	/// The colour of one pixel (any colour space; transparent magic values give alpha 0).
	rgb_color vn_ColorAt(int32 x, int32 y) const;
	/// Stores one pixel, converted to the bitmap's colour space.
	void vn_SetColorAt(int32 x, int32 y, rgb_color color);
	/// The whole bitmap as non-premultiplied RGBA rows (4 bytes a pixel, red first).
	void vn_GetRGBA(std::vector<uint8>& rgba) const;
	/// Largest width or height a bitmap may have (larger bounds fail with B_BAD_VALUE).
	static const int32 kMaxDimension = 32768;

private:
	void _Init(BRect bounds, color_space space, uint32 flags, int32 bytesPerRow);
	void _EnsureSynced() const;

	status_t fStatus;
	BRect fBounds;
	color_space fSpace;
	uint32 fFlags;
	int32 fBytesPerRow;
	int32 fWidth;
	int32 fHeight;
	uint8* fBits;
	int32 fLength;
	void* fPort;
	// Views held while no view machinery is plugged in (owned).
	std::vector<BView*> fChildren;
	int32 fLockCount;
};
