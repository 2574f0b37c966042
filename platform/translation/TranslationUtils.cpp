/*
 * Loads pictures from paths, entry_refs, application resources and streams, with NULL as the one
 * sign of failure. Paths and refs end in GetBitmapFile(), which hands regular files to the image
 * codec. Resources and streams are first reduced to a block of bytes and meet in
 * _FromResourceData(), which decides between an archived bitmap and image file data. Writing goes
 * straight to the codec.
 */
#include "TranslationUtils.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <DataIO.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "QtImageCodec.h"

namespace {

// Longest picture stream read into memory.
const off_t kMaxStreamBytes = off_t(512) * 1024 * 1024;

// stat() follows symbolic links, so a link to a picture passes, while folders, devices and pipes
// do not.
bool
IsRegularFile(const char* path)
{
	struct stat st;
	return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

BBitmap*
BTranslationUtils::GetBitmap(const char* name)
{
	if (name == nullptr || name[0] == '\0')
		return nullptr;
	// An existing regular file settles the matter: if it cannot be decoded the result is NULL, and
	// no resource of that name is tried.
	if (IsRegularFile(name))
		return GetBitmapFile(name);
	return GetBitmap(B_ANY_TYPE, name);
}

BBitmap*
BTranslationUtils::GetBitmap(const entry_ref* ref)
{
	if (ref == nullptr)
		return nullptr;
	BPath path(ref);
	if (path.InitCheck() != B_OK)
		return nullptr;
	return GetBitmapFile(path.Path());
}

BBitmap*
BTranslationUtils::GetBitmapFile(const char* name)
{
	if (!IsRegularFile(name))
		return nullptr;
	return vn_qt::DecodeImageFile(name);
}

BBitmap*
BTranslationUtils::GetBitmap(uint32 type, int32 id)
{
	BResources* resources = BApplication::AppResources();
	if (resources == nullptr)
		return nullptr;
	size_t size = 0;
	const void* data = nullptr;
	// An id may occur under several types, so the walk takes the first match in resource order,
	// whatever its type. Without a match data stays NULL, which _FromResourceData() turns into a
	// NULL result.
	if (type == B_ANY_TYPE) {
		type_code foundType;
		int32 foundId;
		const char* foundName;
		size_t foundSize;
		for (int32 i = 0;
		     resources->GetResourceInfo(i, &foundType, &foundId, &foundName, &foundSize); i++) {
			if (foundId == id) {
				data = resources->LoadResource(foundType, id, &size);
				break;
			}
		}
	} else
		data = resources->LoadResource(type, id, &size);
	return _FromResourceData(data, size);
}

BBitmap*
BTranslationUtils::GetBitmap(uint32 type, const char* name)
{
	BResources* resources = BApplication::AppResources();
	if (resources == nullptr || name == nullptr)
		return nullptr;
	size_t size = 0;
	const void* data = nullptr;
	if (type == B_ANY_TYPE) {
		type_code foundType;
		int32 foundId;
		const char* foundName;
		size_t foundSize;
		for (int32 i = 0;
		     resources->GetResourceInfo(i, &foundType, &foundId, &foundName, &foundSize); i++) {
			// Resources may have no name, and strcmp() must not be given NULL.
			if (foundName != nullptr && strcmp(foundName, name) == 0) {
				data = resources->LoadResource(foundType, foundId, &size);
				break;
			}
		}
	} else
		data = resources->LoadResource(type, name, &size);
	return _FromResourceData(data, size);
}

BBitmap*
BTranslationUtils::GetBitmap(BPositionIO* stream)
{
	if (stream == nullptr)
		return nullptr;
	off_t size = 0;
	off_t position = stream->Position();
	// These checks come before the allocation, so its size is positive and at most 512 MiB. A
	// stream of 1000 bytes at position 200 yields 800 bytes to read.
	if (stream->GetSize(&size) != B_OK || position < 0 || size <= position
	    || size - position > kMaxStreamBytes)
		return nullptr;
	std::vector<char> bytes(size_t(size - position));
	ssize_t read = stream->ReadAt(position, bytes.data(), bytes.size());
	if (read <= 0)
		return nullptr;
	// Passes on the number of bytes really read, because a short read leaves the tail of the
	// buffer as zero filler.
	return _FromResourceData(bytes.data(), size_t(read));
}

BBitmap*
BTranslationUtils::_FromResourceData(const void* data, size_t size)
{
	if (data == nullptr || size == 0)
		return nullptr;
	// An archived bitmap first; anything else is taken as image file bytes.
	BMessage archive;
	// Bytes that unflatten as a message but give no bitmap still go on to the image decoder below.
	if (archive.Unflatten(static_cast<const char*>(data), ssize_t(size)) == B_OK) {
		if (BBitmap* bitmap = BBitmap::Instantiate(&archive))
			return bitmap;
	}
	return vn_qt::DecodeImageData(data, size);
}

status_t
BTranslationUtils::vn_WriteBitmapFile(const BBitmap* bitmap, const char* path)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	return vn_qt::EncodeImageFile(bitmap, path);
}
