// The icon calls of BAppFileInfo. They need bitmaps, so they live in the GUI
// library although the class itself is part of the core.

#include "AppFileInfo.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Bitmap.h"

namespace {

// The program's icons are resources of the same shape as a node's icon
// attributes: 8-bit palette pixels, one byte per pixel, rows unpadded.
const int32 kIconID = 101;

type_code
IconType(icon_size which)
{
	return which == B_LARGE_ICON ? VN_LARGE_ICON_TYPE : VN_MINI_ICON_TYPE;
}

const char*
IconName(icon_size which)
{
	return which == B_LARGE_ICON ? VN_LARGE_ICON_ATTRIBUTE : VN_MINI_ICON_ATTRIBUTE;
}

bool
IsIconSize(icon_size which)
{
	return which == B_LARGE_ICON || which == B_MINI_ICON;
}

} // namespace

status_t
BAppFileInfo::GetIcon(BBitmap* icon, icon_size which) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsIconSize(which) || !vn_icon_fits(icon, which))
		return B_BAD_VALUE;
	size_t length = 0;
	void* data = fResources.FindResource(IconType(which), kIconID, &length);
	if (data == nullptr)
		return B_NAME_NOT_FOUND;
	size_t expected = size_t(which) * size_t(which);
	status_t status = B_BAD_DATA;
	if (length == expected) {
		icon->SetBits(data, int32(length), 0, B_CMAP8);
		status = B_OK;
	}
	free(data);
	return status;
}

status_t
BAppFileInfo::SetIcon(const BBitmap* icon, icon_size which)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsIconSize(which))
		return B_BAD_VALUE;
	if (icon == nullptr)
		return _Remove(IconType(which), kIconID);
	if (!vn_icon_fits(icon, which))
		return B_BAD_VALUE;
	BBitmap pixels(icon->Bounds(), B_CMAP8);
	status_t status = pixels.ImportBits(icon);
	if (status != B_OK)
		return status;
	// Copy row by row: the bitmap pads its rows, the resource does not.
	int32 size = int32(which);
	std::string packed(size_t(size) * size_t(size), '\0');
	const uint8* bits = static_cast<const uint8*>(pixels.Bits());
	for (int32 y = 0; y < size; y++)
		memcpy(&packed[size_t(y) * size_t(size)], bits + y * pixels.BytesPerRow(), size_t(size));
	return _Store(IconType(which), kIconID, packed.data(), packed.size(), IconName(which));
}
