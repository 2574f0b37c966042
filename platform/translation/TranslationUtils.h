#pragma once

// BTranslationUtils: loading pictures as bitmaps. Files are decoded by the
// desktop's image readers (PNG, JPEG, GIF, BMP, ...); resources may hold an
// archived BBitmap message or the bytes of an image file.

#include <SupportDefs.h>

class BBitmap;
class BPositionIO;
class BResources;
struct entry_ref;

class BTranslationUtils {
public:
	/// A file of that path, else the application's resource of that name;
	/// NULL when neither gives a picture. The caller owns the bitmap.
	static BBitmap* GetBitmap(const char* name);
	/// The file that ref names.
	static BBitmap* GetBitmap(const entry_ref* ref);
	/// The application's resource of that type and id (or name).
	static BBitmap* GetBitmap(uint32 type, int32 id);
	static BBitmap* GetBitmap(uint32 type, const char* name);
	/// The file of that path only.
	static BBitmap* GetBitmapFile(const char* name);
	/// A picture held in a stream from its current position to its end.
	static BBitmap* GetBitmap(BPositionIO* stream);

	/// Platform extension: writes a bitmap as an image file (format from the
	/// name's extension, PNG for none or an unknown one).
	static status_t vn_WriteBitmapFile(const BBitmap* bitmap, const char* path);

private:
	static BBitmap* _FromResourceData(const void* data, size_t size);
};
