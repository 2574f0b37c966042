/*
 * Converts between encoded images and BBitmaps through QImage. Both decoders set up a
 * QImageReader, over a file or over memory, and share Decode for the size limits; the encoder
 * picks a format and maps the writer's errors to status codes.
 */
#include "QtImageCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <Bitmap.h>
#include <Errors.h>

#include "QtBitmapImage.h"

namespace vn_qt {

namespace {

	// Reads one image, refusing empty and oversized ones before decoding.
	BBitmap*
	Decode(QImageReader& reader)
	{
		reader.setDecideFormatFromContent(true);
		QSize size = reader.size();
		if (size.isValid()) {
			// The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and
			// pass.
			if (size.width() < 1 || size.height() < 1
			    || int64(size.width()) * size.height() > kMaxImagePixels
			    || size.width() > BBitmap::kMaxDimension || size.height() > BBitmap::kMaxDimension)
				return nullptr;
		}
		QImage image;
		if (!reader.read(&image))
			return nullptr;
		// Some formats cannot tell their size before decoding, so the sides are checked again
		// here.
		if (image.width() > BBitmap::kMaxDimension || image.height() > BBitmap::kMaxDimension)
			return nullptr;
		return BitmapFromImage(image);
	}

} // namespace

BBitmap*
DecodeImageFile(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return nullptr;
	QImageReader reader(QString::fromUtf8(path));
	return Decode(reader);
}

BBitmap*
DecodeImageData(const void* data, size_t size)
{
	if (data == nullptr || size == 0 || size > size_t(0x7fffffff))
		return nullptr;
	// The bytes are not copied; the caller's data must stay valid until Decode returns.
	QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size));
	QBuffer buffer(&bytes);
	if (!buffer.open(QIODevice::ReadOnly))
		return nullptr;
	QImageReader reader(&buffer);
	return Decode(reader);
}

status_t
EncodeImageFile(const BBitmap* bitmap, const char* path, const char* format)
{
	if (bitmap == nullptr || bitmap->InitCheck() != B_OK || path == nullptr)
		return B_BAD_VALUE;
	QImage image = ImageFromBitmap(bitmap);
	if (image.isNull())
		return B_NO_MEMORY;
	QString name = QString::fromUtf8(path);
	QByteArray chosen = format != nullptr ? QByteArray(format).toLower() : QByteArray();
	if (chosen.isEmpty()) {
		// The name's extension when it names a format we can write, else PNG.
		QByteArray suffix = QFileInfo(name).suffix().toLower().toUtf8();
		// "photo.JPG" gives "jpg" if Qt can write it; an unknown suffix gets PNG data under the
		// name as it stands.
		chosen
		    = QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray("png");
	}
	QImageWriter writer(name, chosen);
	if (!writer.write(image))
		return writer.error() == QImageWriter::DeviceError ? B_IO_ERROR : B_BAD_VALUE;
	return B_OK;
}

} // namespace vn_qt
