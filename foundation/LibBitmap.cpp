/*
 * Loads file icons into a bitmap, makes reduced thumbnails and records bitmaps as pictures. The
 * SetTo methods fill the bitmap's existing pixels and fall back to _Clear when no icon is
 * obtained. Thumbnail picks an output size and a centred part of the source, averages the source
 * pixels that fall into each output pixel, and either stores the averages or maps them to the
 * system palette. Thumbnail and the picture functions return new objects that the caller must
 * delete, or null on failure.
 */
#include "LibBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <Entry.h>
#include <Node.h>
#include <Path.h>
#include <Picture.h>
#include <View.h>

namespace {

// Bytes of 8-bit icon data for bounds: rows padded to four bytes.
int32
IconDataLength(BRect bounds)
{
	int32 rowBytes = int32((bounds.right - bounds.left + 3) / 4) * 4;
	return rowBytes * int32(bounds.bottom - bounds.top + 1);
}

// A B_RGB32 copy of any bitmap, its colour bytes and alpha taken as they are.
BBitmap*
RGB32Copy(const BBitmap* source)
{
	BBitmap* copy = new BBitmap(source->Bounds(), B_RGB32);
	if (copy->InitCheck() != B_OK) {
		delete copy;
		return nullptr;
	}
	int32 width = source->Bounds().IntegerWidth() + 1;
	int32 height = source->Bounds().IntegerHeight() + 1;
	uint8* bits = static_cast<uint8*>(copy->Bits());
	for (int32 y = 0; y < height; y++) {
		// Each row starts at a multiple of BytesPerRow, which may be larger than width times 4.
		uint8* p = bits + int64(y) * copy->BytesPerRow();
		for (int32 x = 0; x < width; x++, p += 4) {
			rgb_color c = source->vn_ColorAt(x, y);
			p[0] = c.blue;
			p[1] = c.green;
			p[2] = c.red;
			p[3] = c.alpha;
		}
	}
	return copy;
}

int32
RoundSize(double value)
{
	return int32(std::floor(value + 0.5));
}

} // namespace

LibBitmap::LibBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous) :
    BBitmap(bounds, space, acceptsViews, needsContiguous)
{
}

LibBitmap::LibBitmap(
    BRect bounds, const void* bits, color_space space, bool acceptsViews, bool needsContiguous) :
    BBitmap(bounds, space, acceptsViews, needsContiguous)
{
	if (InitCheck() != B_OK || bits == nullptr)
		return;
	// The padded 8-bit form is what icon data comes in; other spaces fill
	// the whole bitmap (the 8-bit length would leave most of it unset).
	int32 length = (space == B_CMAP8 || space == B_GRAY8) ? IconDataLength(bounds) : BitsLength();
	// The caller's buffer must hold at least this many bytes, as its real size cannot be checked
	// here.
	SetBits(bits, std::min(length, BitsLength()), 0, space);
}

LibBitmap::LibBitmap(BMessage* archive) :
    BBitmap(archive)
{
}

LibBitmap::~LibBitmap() { }

void
LibBitmap::_Clear()
{
	int32 width = Bounds().IntegerWidth() + 1;
	int32 height = Bounds().IntegerHeight() + 1;
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++)
			vn_SetColorAt(x, y, make_color(0x77, 0x74, 0x77, 0));
	}
}

status_t
LibBitmap::SetTo(BNode& node, icon_size size)
{
	// A bitmap that failed to initialise is not touched and its own error is returned. If only the
	// icon lookup fails, the pixels are cleared so that no earlier icon stays visible.
	if (InitCheck() != B_OK)
		return InitCheck();
	status_t status = vn_get_tracker_icon(&node, this, size);
	if (status != B_OK)
		_Clear();
	return status;
}

status_t
LibBitmap::SetTo(const BEntry& entry, icon_size size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	BPath path;
	status_t status = entry.GetPath(&path);
	if (status == B_OK)
		status = vn_get_tracker_icon(path.Path(), this, size);
	if (status != B_OK)
		_Clear();
	return status;
}

status_t
LibBitmap::SetTo(const char* path, icon_size size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	status_t status = vn_get_tracker_icon(path, this, size);
	if (status != B_OK)
		_Clear();
	return status;
}

BBitmap*
LibBitmap::Thumbnail(BBitmap* source, const int32& size, const bool& dither)
{
	if (source == nullptr || source->InitCheck() != B_OK)
		return nullptr;
	const double w = source->Bounds().IntegerWidth() + 1;
	const double h = source->Bounds().IntegerHeight() + 1;
	const double n = size;

	// 1. Output size and the part of the source used.
	double outWidth, outHeight, usedWidth = w, usedHeight = h;
	// Shapes up to 3:1 keep their proportions and are used whole: 200 x 100 at size 50 becomes 50
	// x 25. Taking the minimum with the source size means nothing is enlarged.
	if (w > h && w <= 3 * h) {
		outWidth = std::min(w, n);
		outHeight = std::max(1.0, h * outWidth / w);
	} else if (w <= h && h <= 3 * w) {
		outHeight = std::min(h, n);
		outWidth = std::max(1.0, w * outHeight / h);
	} else {
		// Longer shapes are cropped along the long side instead. At size 50, 400 x 100 uses its
		// middle 100 x 100 and becomes 50 x 50, while 400 x 20 uses 50 x 20 and keeps that size.
		outWidth = std::min(w, n);
		outHeight = std::min(h, n);
		double longSide = std::max(w, h);
		double shortSide = std::min(w, h);
		double used;
		if (shortSide > n)
			used = shortSide;
		else if (n < longSide)
			used = n;
		else
			used = longSide;
		if (w > h)
			usedWidth = used;
		else
			usedHeight = used;
	}
	const int32 ow = RoundSize(outWidth);
	const int32 oh = RoundSize(outHeight);
	const int32 uw = RoundSize(usedWidth);
	const int32 uh = RoundSize(usedHeight);
	// A size of zero or less also ends here, before any bitmap is created.
	if (ow <= 0 || oh <= 0 || uw <= 0 || uh <= 0)
		return nullptr;
	const int32 startX = (int32(w) - uw) / 2;
	const int32 startY = (int32(h) - uh) / 2;

	// 2. Work on 32-bit pixels.
	std::unique_ptr<BBitmap> copy;
	// Borrowed from either the source or copy, so copy has to live until the end of the method.
	const BBitmap* pixels = source;
	if (source->ColorSpace() != B_RGB32) {
		copy.reset(RGB32Copy(source));
		if (!copy)
			return nullptr;
		pixels = copy.get();
	}
	BBitmap* result = new BBitmap(BRect(0, 0, ow - 1, oh - 1), dither ? B_CMAP8 : B_RGB32);
	if (result->InitCheck() != B_OK) {
		delete result;
		return nullptr;
	}

	// 3. Which output column each used source column falls into.
	std::vector<int32> columnOf(uw);
	std::vector<int32> columnCount(ow, 0);
	{
		int32 column = 0;
		// Spreads the source columns evenly without division, starting half a step in. For 5
		// source and 2 output columns the accumulator goes 1, 3, then 5, which wraps to 0 and
		// moves on, so the columns receive 2 and 3. One subtraction per step is enough because the
		// output is never wider than the used source.
		int32 accumulator = ow / 2;
		for (int32 s = 0; s < uw; s++) {
			int32 c = std::min(column, ow - 1);
			columnOf[s] = c;
			columnCount[c]++;
			accumulator += ow;
			if (accumulator >= uw) {
				accumulator -= uw;
				column++;
			}
		}
	}

	const uint8* sourceBits = static_cast<const uint8*>(pixels->Bits());
	const int32 sourceRowBytes = pixels->BytesPerRow();
	uint8* outBits = static_cast<uint8*>(result->Bits());
	const int32 outRowBytes = result->BytesPerRow();
	const color_map* map = system_colors();

	std::vector<uint32> sums(size_t(ow) * 4, 0);
	std::vector<int32> average(size_t(ow) * 4, 0);
	// Dither state: the errors stored per column for the next row (never cleared).
	std::vector<int32> columnError(size_t(ow) * 3, 0);

	int32 outRow = 0;
	int32 rowsInOutput = 0;
	int32 accumulator = oh / 2;
	for (int32 s = 0; s < uh && outRow < oh; s++) {
		const uint8* row = sourceBits + int64(startY + s) * sourceRowBytes + int64(startX) * 4;
		for (int32 x = 0; x < uw; x++) {
			uint32* sum = &sums[size_t(columnOf[x]) * 4];
			const uint8* p = row + x * 4;
			sum[0] += p[0];
			sum[1] += p[1];
			sum[2] += p[2];
			sum[3] += p[3];
		}
		rowsInOutput++;
		accumulator += oh;
		// Rows are grouped by the same stepping as columns, and sums keep growing until a group is
		// full. The last used source row closes its group in either case.
		if (accumulator < uh && s != uh - 1)
			continue;
		if (accumulator >= uh)
			accumulator -= uh;

		// The averages of this output row, as blue, green, red, alpha.
		for (int32 c = 0; c < ow; c++) {
			// The number of source pixels summed: 3 columns over 2 rows divide by 6.
			uint32 count = uint32(columnCount[c]) * uint32(rowsInOutput);
			for (int k = 0; k < 4; k++) {
				uint32 v = count > 0 ? sums[size_t(c) * 4 + k] / count : 0;
				average[size_t(c) * 4 + k] = int32(std::min<uint32>(v, 255));
			}
		}
		uint8* out = outBits + int64(outRow) * outRowBytes;
		if (!dither) {
			// 4. Stored as blue, green, red, alpha.
			for (int32 c = 0; c < ow; c++) {
				for (int k = 0; k < 4; k++)
					out[c * 4 + k] = uint8(average[size_t(c) * 4 + k]);
			}
		} else {
			// 5. Error diffusion, the first row right to left, then alternating.
			bool rightToLeft = (outRow % 2) == 0;
			int32 carry[3] = { 0, 0, 0 };
			for (int32 i = 0; i < ow; i++) {
				int32 c = rightToLeft ? ow - 1 - i : i;
				int32 ahead = rightToLeft ? c - 1 : c + 1;
				int32 behind = rightToLeft ? c + 1 : c - 1;
				// Channels in red, green, blue order.
				int32 avg[3] = { average[size_t(c) * 4 + 2], average[size_t(c) * 4 + 1],
					average[size_t(c) * 4 + 0] };
				int32 v[3];
				// The clamp also protects the lookup below: each channel is cut to 5 bits, so 255
				// gives 31 and the combined index stays within 0 to 32767.
				for (int k = 0; k < 3; k++)
					v[k] = std::clamp(avg[k] + carry[k] + columnError[size_t(c) * 3 + k], 0, 255);
				uint8 index
				    = map->index_map[((v[0] >> 3) << 10) | ((v[1] >> 3) << 5) | (v[2] >> 3)];
				out[c] = index;
				const rgb_color& chosen = map->color_list[index];
				int32 palette[3] = { chosen.red, chosen.green, chosen.blue };
				for (int k = 0; k < 3; k++) {
					// Measured against the plain average, not the adjusted value, so the stored
					// errors accumulate rather than being replaced at each pixel.
					int32 error = avg[k] - palette[k];
					int32 e5 = error * 5 / 16;
					int32 e3 = error * 3 / 16;
					int32 e7 = error * 7 / 16;
					carry[k] += e5;
					if (ahead >= 0 && ahead < ow)
						columnError[size_t(ahead) * 3 + k] += e3;
					columnError[size_t(c) * 3 + k] += e7;
					// This share is the remainder, so truncated divisions lose nothing: an error
					// of 10 splits into 3, 1 and 4, leaving 2. Shares that would fall outside the
					// row are dropped.
					if (behind >= 0 && behind < ow)
						columnError[size_t(behind) * 3 + k] += error - e7 - e3 - e5;
				}
			}
		}
		std::fill(sums.begin(), sums.end(), 0);
		rowsInOutput = 0;
		outRow++;
	}
	return result;
}

BPicture*
LibBitmapToPicture(BBitmap* source)
{
	if (source == nullptr || source->InitCheck() != B_OK)
		return nullptr;
	// The last argument lets the bitmap accept child views; recording needs a view that is
	// attached and locked.
	BBitmap offscreen(source->Bounds(), source->ColorSpace(), true);
	if (offscreen.InitCheck() != B_OK)
		return nullptr;
	// The off-screen bitmap owns the view and deletes it with itself.
	BView* view = new BView(source->Bounds(), "", B_FOLLOW_NONE, B_WILL_DRAW);
	offscreen.AddChild(view);
	if (!offscreen.Lock())
		return nullptr;
	BPicture* picture = new BPicture;
	view->BeginPicture(picture);
	view->DrawBitmap(source, BPoint(0, 0));
	BPicture* recorded = view->EndPicture();
	offscreen.Unlock();
	// EndPicture hands back the picture given to BeginPicture when recording worked; anything else
	// counts as failure, and the unused picture is freed.
	if (recorded != picture) {
		delete picture;
		return nullptr;
	}
	return picture;
}

BPicture*
LibBitmapToPicture(BRect bounds, const void* bits, const color_space& space)
{
	BBitmap bitmap(bounds, space);
	if (bitmap.InitCheck() != B_OK || bits == nullptr)
		return nullptr;
	// The buffer must cover the whole bitmap, including any padding at the end of its rows.
	bitmap.SetBits(bits, bitmap.BitsLength(), 0, space);
	return LibBitmapToPicture(&bitmap);
}
