/*
 * Copies pixels between BBitmap and QImage, in both directions. Bitmaps already in B_RGBA32 are
 * copied row by row, while other colour spaces pass through an RGBA buffer on the way out. A new
 * bitmap is filled by row copies, but an existing one is written pixel by pixel because its colour
 * space may be any. Invalid input gives a null image, a null pointer or false, so callers must
 * check the result.
 */
#include "QtBitmapImage.h"

#include <cstring>
#include <new>
#include <vector>

#include <Bitmap.h>

namespace vn_qt {

QImage
ImageFromBitmap(const BBitmap* bitmap)
{
	if (bitmap == nullptr || bitmap->InitCheck() != B_OK)
		return QImage();
	BRect bounds = bitmap->Bounds();
	// Bounds include both edges: 0 to 15 is 16 pixels, hence the added 1.
	int width = bounds.IntegerWidth() + 1;
	int height = bounds.IntegerHeight() + 1;
	QImage image(width, height, QImage::Format_ARGB32);
	if (image.isNull())
		return image;
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	// A bitmap row may be longer than width * 4 bytes, so source rows are found by this stride,
	// never by the width.
	int32 bpr = bitmap->BytesPerRow();
	if (bitmap->ColorSpace() == B_RGBA32) {
		// Same byte order as Format_ARGB32 on a little-endian machine.
		for (int y = 0; y < height; y++)
			memcpy(image.scanLine(y), bits + int64(y) * bpr, size_t(width) * 4);
		return image;
	}
	std::vector<uint8> rgba;
	bitmap->vn_GetRGBA(rgba);
	for (int y = 0; y < height; y++) {
		QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
		const uint8* p = rgba.data() + size_t(y) * width * 4;
		for (int x = 0; x < width; x++, p += 4)
			line[x] = qRgba(p[0], p[1], p[2], p[3]);
	}
	return image;
}

BBitmap*
BitmapFromImage(const QImage& source)
{
	if (source.isNull() || source.width() < 1 || source.height() < 1)
		return nullptr;
	bool alpha = source.hasAlphaChannel();
	// Both formats take 4 bytes per pixel, which lets the single row copy below serve either case.
	QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
	if (image.isNull())
		return nullptr;
	BBitmap* bitmap = new (std::nothrow)
	    BBitmap(BRect(0, 0, image.width() - 1, image.height() - 1), alpha ? B_RGBA32 : B_RGB32);
	if (bitmap == nullptr)
		return nullptr;
	if (bitmap->InitCheck() != B_OK) {
		delete bitmap;
		return nullptr;
	}
	uint8* bits = static_cast<uint8*>(bitmap->Bits());
	int32 bpr = bitmap->BytesPerRow();
	for (int y = 0; y < image.height(); y++)
		memcpy(bits + int64(y) * bpr, image.constScanLine(y), size_t(image.width()) * 4);
	return bitmap;
}

bool
DrawImageIntoBitmap(const QImage& source, BBitmap* bitmap)
{
	if (source.isNull() || bitmap == nullptr || bitmap->InitCheck() != B_OK)
		return false;
	BRect bounds = bitmap->Bounds();
	int width = bounds.IntegerWidth() + 1;
	int height = bounds.IntegerHeight() + 1;
	QImage image = source;
	if (image.width() != width || image.height() != height)
		image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
	// Done after scaling, since smooth scaling may return another format, and the loop needs plain
	// QRgb values whose colours are not multiplied by alpha.
	image = image.convertToFormat(QImage::Format_ARGB32);
	if (image.isNull())
		return false;
	for (int y = 0; y < height; y++) {
		const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
		for (int x = 0; x < width; x++) {
			QRgb p = line[x];
			bitmap->vn_SetColorAt(x, y, make_color(qRed(p), qGreen(p), qBlue(p), qAlpha(p)));
		}
	}
	return true;
}

} // namespace vn_qt
