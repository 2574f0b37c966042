/*
 * Holds a block of pixels in one of several colour spaces and converts between them, with
 * ReadPixel and WritePixel meeting in rgb_color. The constructors all run _Init, which checks the
 * bounds, allocates and clears the pixels and leaves the outcome in fStatus. If view hooks were
 * installed beforehand, a bitmap that accepts views also gets a port; child and lock calls then go
 * to the port, and Bits() syncs it before handing out the memory. Without a port the bitmap keeps
 * its own child list and lock count.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

#include <Message.h>
#include <TypeConstants.h>
#include <View.h>

namespace {

// Shared by all bitmaps in the process.
BBitmap::ViewHooks sHooks = {};
bool sHaveHooks = false;

// Names of the archive fields.
const char* const kClassField = "class";
const char* const kFrameField = "_frame";
const char* const kSpaceField = "_cspace";
const char* const kFlagsField = "_bmflags";
const char* const kRowBytesField = "_rowbytes";
const char* const kDataField = "_data";

// Bits per pixel of the colour spaces a bitmap can hold (0: not supported).
int32
BitsPerPixel(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
			return 32;
		case B_RGB24:
			return 24;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
			return 16;
		case B_CMAP8:
		case B_GRAY8:
			return 8;
		case B_GRAY1:
			return 1;
		default:
			return 0;
	}
}

// Row length in bytes, padded to four bytes.
int32
RowBytes(color_space space, int32 width)
{
	// Rounds up to whole 32-bit units: five B_RGB24 pixels take 120 bits, so the row is 16 bytes.
	// The 64-bit product cannot overflow for a wide row.
	int64 bits = int64(BitsPerPixel(space)) * width;
	return int32(((bits + 31) / 32) * 4);
}

// Widens five bits to eight by repeating the top bits, so 0 stays 0, 16 becomes 132 and 31 becomes
// 255.
uint8
Expand5(uint32 v)
{
	return uint8((v << 3) | (v >> 2));
}

// Does no range check, so callers must keep x inside the row. A space it does not know reads as
// opaque black.
rgb_color
ReadPixel(const uint8* row, int32 x, color_space space)
{
	rgb_color c = { 0, 0, 0, 255 };
	switch (space) {
		case B_RGB32: {
			const uint8* p = row + x * 4;
			c = make_color(p[2], p[1], p[0], 255);
			// This space has no alpha of its own: one reserved colour means transparent, and the
			// fourth byte is not consulted.
			if (p[0] == 0x77 && p[1] == 0x74 && p[2] == 0x77)
				c.alpha = 0;
			break;
		}
		case B_RGBA32: {
			const uint8* p = row + x * 4;
			c = make_color(p[2], p[1], p[0], p[3]);
			break;
		}
		case B_RGB24: {
			const uint8* p = row + x * 3;
			c = make_color(p[2], p[1], p[0], 255);
			break;
		}
		case B_RGB16: {
			// The low byte comes first, whatever the machine's own byte order.
			uint32 v = row[x * 2] | (row[x * 2 + 1] << 8);
			c = make_color(Expand5(v >> 11), uint8(((v >> 5) & 63) << 2 | ((v >> 9) & 3)),
			    Expand5(v & 31), 255);
			break;
		}
		case B_RGB15:
		case B_RGBA15: {
			uint32 v = row[x * 2] | (row[x * 2 + 1] << 8);
			c = make_color(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), 255);
			// B_RGBA15 keeps opacity in its top bit, while B_RGB15 gives up one whole value to
			// mean transparent.
			if (space == B_RGBA15 ? (v & 0x8000) == 0 : v == B_TRANSPARENT_MAGIC_RGBA15)
				c.alpha = 0;
			break;
		}
		case B_CMAP8:
			c = vn_system_color_list()[row[x]];
			break;
		case B_GRAY8:
			c = make_color(row[x], row[x], row[x], 255);
			break;
		case B_GRAY1: {
			// The leftmost pixel is the highest bit, and a set bit is black: x = 10 is mask 0x20
			// in byte 1.
			bool set = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
			uint8 v = set ? 0 : 255;
			c = make_color(v, v, v, 255);
			break;
		}
		default:
			break;
	}
	return c;
}

// Palette colours map to their own index exactly; others through the
// palette's 15-bit table.
uint8
PaletteIndex(rgb_color c)
{
	if (c.alpha < 128)
		return B_TRANSPARENT_MAGIC_CMAP8;
	// Built once, on first use. The loop stops before index 255, and where two entries share a
	// colour the lower index is kept.
	static const std::unordered_map<uint32, uint8> sExact = [] {
		std::unordered_map<uint32, uint8> exact;
		const color_map* map = system_colors();
		for (int i = 0; i < 255; i++) {
			const rgb_color& p = map->color_list[i];
			exact.emplace((uint32(p.red) << 16) | (uint32(p.green) << 8) | p.blue, uint8(i));
		}
		return exact;
	}();
	auto it = sExact.find((uint32(c.red) << 16) | (uint32(c.green) << 8) | c.blue);
	if (it != sExact.end())
		return it->second;
	// Five bits of each part form the table index: pure red gives 31 << 10 = 31744.
	return system_colors()->index_map[((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3)];
}

// The counterpart of ReadPixel. Spaces with fewer bits lose precision, and those that only know
// transparent or opaque split at alpha 128.
void
WritePixel(uint8* row, int32 x, color_space space, rgb_color c)
{
	switch (space) {
		case B_RGB32: {
			uint8* p = row + x * 4;
			// Half-transparent or less is stored as the reserved colour, which ReadPixel turns
			// back into alpha 0.
			if (c.alpha < 128) {
				p[0] = 0x77;
				p[1] = 0x74;
				p[2] = 0x77;
				p[3] = 0;
			} else {
				p[0] = c.blue;
				p[1] = c.green;
				p[2] = c.red;
				p[3] = 255;
			}
			break;
		}
		case B_RGBA32: {
			uint8* p = row + x * 4;
			p[0] = c.blue;
			p[1] = c.green;
			p[2] = c.red;
			p[3] = c.alpha;
			break;
		}
		case B_RGB24: {
			uint8* p = row + x * 3;
			p[0] = c.blue;
			p[1] = c.green;
			p[2] = c.red;
			break;
		}
		case B_RGB16: {
			uint32 v = ((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3);
			row[x * 2] = uint8(v);
			row[x * 2 + 1] = uint8(v >> 8);
			break;
		}
		case B_RGB15:
		case B_RGBA15: {
			uint32 v = ((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3);
			if (space == B_RGBA15 && c.alpha >= 128)
				v |= 0x8000;
			if (space == B_RGB15 && c.alpha < 128)
				v = B_TRANSPARENT_MAGIC_RGBA15;
			row[x * 2] = uint8(v);
			row[x * 2 + 1] = uint8(v >> 8);
			break;
		}
		case B_CMAP8:
			row[x] = PaletteIndex(c);
			break;
		case B_GRAY8:
			// The weights add up to 100, so white stays 255; pure green becomes 150.
			row[x] = uint8((c.red * 30 + c.green * 59 + c.blue * 11) / 100);
			break;
		case B_GRAY1: {
			// Grey below 128 sets the bit and anything else clears it; the other seven pixels in
			// the byte are kept.
			bool dark = (c.red * 30 + c.green * 59 + c.blue * 11) / 100 < 128;
			if (dark)
				row[x >> 3] |= uint8(0x80 >> (x & 7));
			else
				row[x >> 3] &= uint8(~(0x80 >> (x & 7)));
			break;
		}
		default:
			break;
	}
}

// Fills freshly made pixels: transparent where the space can say so, else
// white with B_BITMAP_CLEAR_TO_WHITE, else black.
void
ClearPixels(
    uint8* bits, int32 length, int32 width, int32 height, int32 bpr, color_space space, bool white)
{
	rgb_color fill = white ? make_color(255, 255, 255) : make_color(0x77, 0x74, 0x77, 0);
	switch (space) {
		case B_CMAP8:
			memset(bits, white ? PaletteIndex(fill) : B_TRANSPARENT_MAGIC_CMAP8, length);
			return;
		case B_RGB32:
		case B_RGBA32:
		case B_RGB15:
		case B_RGBA15:
			break;
		default:
			if (!white) {
				memset(bits, 0, length);
				return;
			}
			break;
	}
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++)
			WritePixel(bits + y * bpr, x, space, fill);
	}
}

} // namespace

BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
{
	uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
	    | (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
	_Init(bounds, space, flags, -1);
}

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow)
{
	_Init(bounds, space, flags, bytesPerRow);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
{
	uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0)
	    | (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
	// Even a bad source goes through _Init, because the destructor needs defined members. The
	// default rectangle is invalid, so nothing is allocated.
	if (source == nullptr || source->InitCheck() != B_OK) {
		_Init(BRect(), B_NO_COLOR_SPACE, 0, -1);
		fStatus = B_BAD_VALUE;
		return;
	}
	_Init(source->Bounds(), source->ColorSpace(), flags, -1);
	if (fStatus == B_OK)
		memcpy(fBits, source->Bits(), std::min(fLength, source->BitsLength()));
}

BBitmap::BBitmap(BMessage* archive)
{
	BRect frame;
	int32 space = 0;
	int32 flags = 0;
	// The frame and colour space are required; missing flags just count as none.
	if (archive == nullptr || archive->FindRect(kFrameField, &frame) != B_OK
	    || archive->FindInt32(kSpaceField, &space) != B_OK) {
		_Init(BRect(), B_NO_COLOR_SPACE, 0, -1);
		fStatus = B_BAD_VALUE;
		return;
	}
	if (archive->FindInt32(kFlagsField, &flags) != B_OK)
		flags = 0;
	// Only the flags that say how the bitmap is used survive an archive.
	flags &= B_BITMAP_ACCEPTS_VIEWS | B_BITMAP_IS_CONTIGUOUS;
	_Init(frame, color_space(space), uint32(flags), -1);
	if (fStatus != B_OK)
		return;

	const void* data = nullptr;
	ssize_t size = 0;
	// An archive without pixels, such as a shallow one, still gives a valid bitmap in its cleared
	// state.
	if (archive->FindData(kDataField, B_RAW_TYPE, &data, &size) != B_OK)
		return;
	int32 rowBytes = fBytesPerRow;
	if (archive->FindInt32(kRowBytesField, &rowBytes) != B_OK)
		rowBytes = fBytesPerRow;
	// Both the row length and the total size must match what _Init computed, since the pixels are
	// copied as one block.
	if (rowBytes != fBytesPerRow || size != ssize_t(fLength)) {
		// Pixels that do not fit the bounds are a damaged archive: refuse it
		// rather than show half a picture.
		fStatus = B_BAD_DATA;
		return;
	}
	memcpy(fBits, data, fLength);
}

// The port goes first, while the pixels it was made for still exist. Children still in the
// bitmap's own list are deleted with it.
BBitmap::~BBitmap()
{
	if (fPort != nullptr && sHooks.destroy != nullptr)
		sHooks.destroy(fPort);
	for (BView* view : fChildren)
		delete view;
	delete[] fBits;
}

// Gives every field it manages a harmless value before the first check, so an early return leaves
// an object that can be destroyed.
void
BBitmap::_Init(BRect bounds, color_space space, uint32 flags, int32 bytesPerRow)
{
	fStatus = B_NO_INIT;
	fBounds = bounds;
	fSpace = space;
	fFlags = flags;
	fBytesPerRow = 0;
	fWidth = 0;
	fHeight = 0;
	fBits = nullptr;
	fLength = 0;
	fPort = nullptr;
	fLockCount = 0;

	if (!bounds.IsValid() || !std::isfinite(bounds.left) || !std::isfinite(bounds.right)
	    || !std::isfinite(bounds.top) || !std::isfinite(bounds.bottom)) {
		fStatus = B_BAD_VALUE;
		return;
	}
	// Bounds include both edges, so 0 to 31 is 32 pixels; a fractional 0 to 30.6 also rounds to
	// 32.
	double width = std::floor(double(bounds.right) - bounds.left + 0.5) + 1;
	double height = std::floor(double(bounds.bottom) - bounds.top + 0.5) + 1;
	if (BitsPerPixel(space) == 0 || width < 1 || height < 1 || width > kMaxDimension
	    || height > kMaxDimension) {
		fStatus = B_BAD_VALUE;
		return;
	}
	fWidth = int32(width);
	fHeight = int32(height);
	int32 minimum = RowBytes(space, fWidth);
	// A requested row length counts only if the pixels fit, and is then rounded up to four bytes:
	// 130 becomes 132. The default -1 selects the minimum.
	fBytesPerRow = bytesPerRow >= minimum ? ((bytesPerRow + 3) & ~3) : minimum;
	// Computed in 64 bits so an oversized product is caught here instead of wrapping in the 32-bit
	// fLength.
	int64 length = int64(fBytesPerRow) * fHeight;
	if (length > 0x7fffffff) {
		fStatus = B_NO_MEMORY;
		return;
	}
	fBits = new (std::nothrow) uint8[length];
	if (fBits == nullptr) {
		fStatus = B_NO_MEMORY;
		return;
	}
	fLength = int32(length);
	ClearPixels(fBits, fLength, fWidth, fHeight, fBytesPerRow, fSpace,
	    (flags & B_BITMAP_CLEAR_TO_WHITE) != 0);
	// The status is set before the hook runs, so the hook receives a bitmap that already reports
	// itself usable.
	fStatus = B_OK;

	if ((flags & B_BITMAP_ACCEPTS_VIEWS) != 0 && sHaveHooks && sHooks.create != nullptr)
		fPort = sHooks.create(this);
}

// Accepts an archive with no class name but refuses one that names another class. The caller owns
// the result; a bitmap that failed to initialise is deleted and null returned.
BBitmap*
BBitmap::Instantiate(BMessage* archive)
{
	if (archive == nullptr)
		return nullptr;
	const char* className = nullptr;
	if (archive->FindString(kClassField, &className) == B_OK && strcmp(className, "BBitmap") != 0)
		return nullptr;
	BBitmap* bitmap = new (std::nothrow) BBitmap(archive);
	if (bitmap != nullptr && bitmap->InitCheck() != B_OK) {
		delete bitmap;
		return nullptr;
	}
	return bitmap;
}

// Stops at the first field that cannot be added. A shallow archive describes the bitmap without
// its pixels.
status_t
BBitmap::Archive(BMessage* archive, bool deep) const
{
	if (archive == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	status_t status = archive->AddString(kClassField, "BBitmap");
	if (status == B_OK)
		status = archive->AddRect(kFrameField, fBounds);
	if (status == B_OK)
		status = archive->AddInt32(kSpaceField, int32(fSpace));
	if (status == B_OK)
		status = archive->AddInt32(kFlagsField, int32(fFlags));
	if (status == B_OK)
		status = archive->AddInt32(kRowBytesField, fBytesPerRow);
	if (status == B_OK && deep)
		status = archive->AddData(kDataField, B_RAW_TYPE, Bits(), fLength);
	return status;
}

status_t
BBitmap::InitCheck() const
{
	return fStatus;
}

bool
BBitmap::IsValid() const
{
	return fStatus == B_OK;
}

BRect
BBitmap::Bounds() const
{
	return fBounds;
}

color_space
BBitmap::ColorSpace() const
{
	return fSpace;
}

uint32
BBitmap::Flags() const
{
	return fFlags;
}

// Lets the port finish its drawing into the pixels; does nothing for a bitmap without one.
void
BBitmap::_EnsureSynced() const
{
	if (fPort != nullptr && sHooks.sync != nullptr)
		sHooks.sync(fPort);
}

void*
BBitmap::Bits() const
{
	_EnsureSynced();
	return fBits;
}

int32
BBitmap::BitsLength() const
{
	return fLength;
}

int32
BBitmap::BytesPerRow() const
{
	return fBytesPerRow;
}

// Bad arguments are ignored silently, as there is no status to return.
void
BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
	if (fStatus != B_OK || data == nullptr || length <= 0 || offset < 0 || offset >= fLength)
		return;
	_EnsureSynced();
	if (colorSpace == fSpace || colorSpace == B_NO_COLOR_SPACE) {
		// Data past the end is cut off: with 1024 bytes and offset 1000, only 24 of 100 are
		// copied.
		memcpy(fBits + offset, data, std::min(length, fLength - offset));
		return;
	}
	// Converted data is taken to have this bitmap's width and rows padded to four bytes.
	ImportBits(data, length, RowBytes(colorSpace, fWidth), offset, colorSpace);
}

status_t
BBitmap::ImportBits(const void* data, int32 length, int32 bpr, int32 offset, color_space colorSpace)
{
	if (fStatus != B_OK)
		return fStatus;
	int32 sourceBits = BitsPerPixel(colorSpace);
	if (data == nullptr || length <= 0 || offset < 0 || offset >= fLength || sourceBits == 0
	    || bpr < RowBytes(colorSpace, 1))
		return B_BAD_VALUE;
	_EnsureSynced();
	// The offset names a pixel of this bitmap; the source starts there too.
	int32 ownBits = BitsPerPixel(fSpace);
	// Turns the byte offset into a pixel number without the row padding: at width 10 with 12-byte
	// rows of B_CMAP8, offset 26 is row 2, column 2, so pixel 22.
	int64 startPixel
	    = (int64(offset / fBytesPerRow) * fWidth) + (int64(offset % fBytesPerRow) * 8) / ownBits;
	const uint8* source = static_cast<const uint8*>(data);
	int64 total = int64(fWidth) * fHeight;
	for (int64 i = startPixel, n = 0; i < total; i++, n++) {
		int64 sy = n / fWidth;
		int64 sx = n % fWidth;
		int64 rowStart = sy * bpr;
		// Counts the source bytes up to the end of this pixel, rounding part bytes up: the ninth
		// B_GRAY1 pixel needs two. Short data ends the loop, and the call still returns B_OK.
		int64 needed = rowStart + ((sx + 1) * sourceBits + 7) / 8;
		if (needed > length)
			break;
		int32 x = int32(i % fWidth);
		int32 y = int32(i / fWidth);
		rgb_color c = ReadPixel(source + rowStart, int32(sx), colorSpace);
		WritePixel(fBits + int64(y) * fBytesPerRow, x, fSpace, c);
	}
	return B_OK;
}

status_t
BBitmap::ImportBits(const BBitmap* source)
{
	if (source == nullptr || source->InitCheck() != B_OK || fStatus != B_OK)
		return B_BAD_VALUE;
	// With the same space, width and row length the rows line up, so a plain copy is enough.
	if (source->fSpace == fSpace && source->fWidth == fWidth
	    && source->fBytesPerRow == fBytesPerRow) {
		memcpy(Bits(), source->Bits(), std::min(fLength, source->fLength));
		return B_OK;
	}
	const uint8* bits = static_cast<const uint8*>(source->Bits());
	_EnsureSynced();
	// Otherwise only the shared top left area is converted; pixels outside it keep their values.
	int32 width = std::min(fWidth, source->fWidth);
	int32 height = std::min(fHeight, source->fHeight);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			WritePixel(fBits + y * fBytesPerRow, x, fSpace,
			    ReadPixel(bits + y * source->fBytesPerRow, x, source->fSpace));
		}
	}
	return B_OK;
}

// Outside the bitmap, or if it failed to initialise, the answer is transparent black.
rgb_color
BBitmap::vn_ColorAt(int32 x, int32 y) const
{
	if (fStatus != B_OK || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return make_color(0, 0, 0, 0);
	return ReadPixel(fBits + int64(y) * fBytesPerRow, x, fSpace);
}

void
BBitmap::vn_SetColorAt(int32 x, int32 y, rgb_color color)
{
	if (fStatus != B_OK || x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return;
	WritePixel(fBits + int64(y) * fBytesPerRow, x, fSpace, color);
}

// Produces rows without padding, four bytes a pixel in red, green, blue, alpha order: 16 x 16
// gives 1024 bytes. An invalid bitmap leaves the vector empty.
void
BBitmap::vn_GetRGBA(std::vector<uint8>& rgba) const
{
	rgba.clear();
	if (fStatus != B_OK)
		return;
	const uint8* bits = static_cast<const uint8*>(Bits());
	rgba.resize(size_t(fWidth) * fHeight * 4);
	uint8* out = rgba.data();
	for (int32 y = 0; y < fHeight; y++) {
		const uint8* row = bits + int64(y) * fBytesPerRow;
		for (int32 x = 0; x < fWidth; x++) {
			rgb_color c = ReadPixel(row, x, fSpace);
			*out++ = c.red;
			*out++ = c.green;
			*out++ = c.blue;
			*out++ = c.alpha;
		}
	}
}

// Affects bitmaps created afterwards; earlier ones have no port and stay with their own lists.
void
BBitmap::vn_SetViewHooks(const ViewHooks& hooks)
{
	sHooks = hooks;
	sHaveHooks = true;
}

// Does nothing unless the bitmap was created to accept views. In the bitmap's own list a view is
// entered once, however often it is added.
void
BBitmap::AddChild(BView* view)
{
	if (view == nullptr || (fFlags & B_BITMAP_ACCEPTS_VIEWS) == 0)
		return;
	if (fPort != nullptr && sHooks.addChild != nullptr) {
		sHooks.addChild(fPort, view);
		return;
	}
	if (std::find(fChildren.begin(), fChildren.end(), view) == fChildren.end())
		fChildren.push_back(view);
}

bool
BBitmap::RemoveChild(BView* view)
{
	if (fPort != nullptr && sHooks.removeChild != nullptr)
		return sHooks.removeChild(fPort, view);
	// The view is only taken off the list, not deleted, so the caller has to free it.
	auto it = std::find(fChildren.begin(), fChildren.end(), view);
	if (it == fChildren.end())
		return false;
	fChildren.erase(it);
	return true;
}

int32
BBitmap::CountChildren() const
{
	if (fPort != nullptr && sHooks.countChildren != nullptr)
		return sHooks.countChildren(fPort);
	return int32(fChildren.size());
}

BView*
BBitmap::ChildAt(int32 index) const
{
	if (fPort != nullptr && sHooks.childAt != nullptr)
		return sHooks.childAt(fPort, index);
	if (index < 0 || index >= int32(fChildren.size()))
		return nullptr;
	return fChildren[index];
}

BView*
BBitmap::FindView(const char* name) const
{
	if (fPort != nullptr && sHooks.findView != nullptr)
		return sHooks.findView(fPort, name);
	for (BView* view : fChildren) {
		// Asks each child in turn, in the order they were added, and returns the first match.
		if (BView* found = view->FindView(name))
			return found;
	}
	return nullptr;
}

// Looks at direct children only. Where frames overlap, the lowest index wins.
BView*
BBitmap::FindView(BPoint point) const
{
	for (int32 i = 0; i < CountChildren(); i++) {
		BView* view = ChildAt(i);
		if (view != nullptr && view->Frame().Contains(point))
			return view;
	}
	return nullptr;
}

// Without a port this only counts: two calls need two Unlock calls before IsLocked is false. A
// bitmap that takes no views cannot be locked this way.
bool
BBitmap::Lock()
{
	if (fPort != nullptr && sHooks.lock != nullptr)
		return sHooks.lock(fPort);
	if ((fFlags & B_BITMAP_ACCEPTS_VIEWS) == 0)
		return false;
	fLockCount++;
	return true;
}

void
BBitmap::Unlock()
{
	if (fPort != nullptr && sHooks.unlock != nullptr) {
		sHooks.unlock(fPort);
		return;
	}
	// An extra Unlock leaves the count at zero, so the next Lock still registers.
	if (fLockCount > 0)
		fLockCount--;
}

bool
BBitmap::IsLocked() const
{
	if (fPort != nullptr && sHooks.isLocked != nullptr)
		return sHooks.isLocked(fPort);
	return fLockCount > 0;
}
