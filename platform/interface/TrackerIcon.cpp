/*
 * Fills a caller's bitmap with the icon of an entry, an open node or a MIME type. An entry_ref is
 * turned into a path; the path and node calls try the node's own attribute first and then settle
 * on a MIME type, which goes to the icon theme and, failing that, to a drawing made here. The
 * bitmap's size is checked before a pixel is written, because the later steps take it to be which
 * x which pixels.
 */
#include "TrackerIcon.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <Entry.h>
#include <Mime.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <StorageDefs.h>

#include "QtIconTheme.h"

namespace {

// A node's own icon from its attribute; false when it has none (or a damaged one).
bool
ReadOwnIcon(BNode* node, BBitmap* icon, icon_size which)
{
	if (node == nullptr || node->InitCheck() != B_OK)
		return false;
	const char* name = which == B_LARGE_ICON ? VN_LARGE_ICON_ATTRIBUTE : VN_MINI_ICON_ATTRIBUTE;
	type_code type = which == B_LARGE_ICON ? VN_LARGE_ICON_TYPE : VN_MINI_ICON_TYPE;
	// One byte for each pixel, 256 or 1024 in all. The data goes through a buffer, so a missing or
	// short attribute leaves the bitmap untouched.
	size_t size = size_t(which) * size_t(which);
	std::vector<uint8> data(size);
	ssize_t read = node->ReadAttr(name, type, 0, data.data(), size);
	if (read != ssize_t(size))
		return false;
	icon->SetBits(data.data(), int32(size), 0, B_CMAP8);
	return true;
}

// The right and bottom edges are included, and nothing is clipped here, so callers keep within the
// bitmap.
void
Fill(BBitmap* icon, int32 left, int32 top, int32 right, int32 bottom, rgb_color color)
{
	for (int32 y = top; y <= bottom; y++) {
		for (int32 x = left; x <= right; x++)
			icon->vn_SetColorAt(x, y, color);
	}
}

// A plain drawing for when no icon theme is installed: a folder, or a page
// with a folded corner.
void
DrawBuiltInIcon(const char* mimeType, BBitmap* icon, icon_size which)
{
	int32 s = int32(which);
	// One unit is 1 pixel at 16 x 16 and 2 pixels at 32 x 32; the outlines stay one pixel wide at
	// both sizes.
	int32 u = s / 16;
	rgb_color clear = make_color(0x77, 0x74, 0x77, 0);
	rgb_color outline = make_color(64, 64, 64);
	Fill(icon, 0, 0, s - 1, s - 1, clear);
	bool folder = mimeType != nullptr
	    && (strcmp(mimeType, B_DIRECTORY_MIME_TYPE) == 0
	        || strcmp(mimeType, B_VOLUME_MIME_TYPE) == 0);
	if (folder) {
		rgb_color body = make_color(255, 203, 0);
		Fill(icon, 1 * u, 2 * u, 6 * u, 4 * u - 1, outline);
		Fill(icon, 1 * u + 1, 2 * u + 1, 6 * u - 1, 4 * u - 1, body);
		// At 16 x 16 the body covers 1 to 14 across and 4 to 13 down. Its top outline closes the
		// tab, which is open at its lower edge.
		Fill(icon, 1 * u, 4 * u, s - 1 * u - 1, s - 3 * u, outline);
		Fill(icon, 1 * u + 1, 4 * u + 1, s - 1 * u - 2, s - 3 * u - 1, body);
		return;
	}
	rgb_color paper = make_color(255, 255, 255);
	int32 left = 3 * u, right = s - 3 * u - 1, top = 1 * u, bottom = s - 1 * u - 1;
	int32 fold = 4 * u;
	Fill(icon, left, top, right, bottom, outline);
	Fill(icon, left + 1, top + 1, right - 1, bottom - 1, paper);
	// The folded corner: cut the top right triangle and outline the fold.
	for (int32 i = 0; i < fold; i++) {
		// At 16 x 16 the page ends at column 12 and the fold is 4: row 1 clears columns 9 to 12,
		// row 4 only column 12, and the diagonal runs one pixel left of the cut.
		for (int32 x = right - fold + 1 + i; x <= right; x++)
			icon->vn_SetColorAt(x, top + i, clear);
		icon->vn_SetColorAt(right - fold + i, top + i, outline);
		icon->vn_SetColorAt(right - fold, top + i, outline);
	}
	Fill(icon, right - fold, top + fold, right, top + fold, outline);
}

status_t
IconForType(const char* type, BBitmap* icon, icon_size which)
{
	if (!vn_qt::DrawThemeIcon(type, icon))
		DrawBuiltInIcon(type, icon, which);
	return B_OK;
}

} // namespace

bool
vn_icon_fits(const BBitmap* icon, icon_size which)
{
	if (icon == nullptr || icon->InitCheck() != B_OK)
		return false;
	BRect bounds = icon->Bounds();
	// A bitmap 32 pixels wide has bounds from 0 to 31 and so an integer width of 31, hence the
	// added 1.
	return bounds.IntegerWidth() + 1 == int32(which) && bounds.IntegerHeight() + 1 == int32(which);
}

status_t
vn_get_mime_icon(const char* mimeType, BBitmap* icon, icon_size which)
{
	if (!vn_icon_fits(icon, which))
		return B_BAD_VALUE;
	return IconForType(mimeType, icon, which);
}

status_t
vn_get_tracker_icon(const char* path, BBitmap* icon, icon_size which)
{
	if (!vn_icon_fits(icon, which) || path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	struct stat st;
	// lstat does not follow a link, so a link whose target is gone still counts as an existing
	// entry.
	if (lstat(path, &st) != 0)
		return B_ENTRY_NOT_FOUND;
	BNode node(path);
	if (node.InitCheck() == B_OK && ReadOwnIcon(&node, icon, which))
		return B_OK;
	char type[B_MIME_TYPE_LENGTH] = "";
	// When no type can be found, the mode from lstat still tells a directory from other entries.
	if (BNodeInfo::GetTypeForPath(path, type) != B_OK)
		strcpy(type, S_ISDIR(st.st_mode) ? B_DIRECTORY_MIME_TYPE : B_FILE_MIME_TYPE);
	return IconForType(type, icon, which);
}

status_t
vn_get_tracker_icon(const entry_ref* ref, BBitmap* icon, icon_size which)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	BPath path(ref);
	if (path.InitCheck() != B_OK)
		return B_ENTRY_NOT_FOUND;
	return vn_get_tracker_icon(path.Path(), icon, which);
}

status_t
vn_get_tracker_icon(BNode* node, BBitmap* icon, icon_size which)
{
	if (!vn_icon_fits(icon, which) || node == nullptr || node->InitCheck() != B_OK)
		return B_BAD_VALUE;
	if (ReadOwnIcon(node, icon, which))
		return B_OK;
	BNodeInfo info(node);
	char type[B_MIME_TYPE_LENGTH] = "";
	if (info.InitCheck() != B_OK || info.GetType(type) != B_OK)
		strcpy(type, B_FILE_MIME_TYPE);
	return IconForType(type, icon, which);
}

status_t
BNodeInfo::GetTrackerIcon(BBitmap* icon, icon_size which) const
{
	if (fStatus != B_OK || fNode == nullptr)
		return B_NO_INIT;
	return vn_get_tracker_icon(fNode, icon, which);
}

status_t
BNodeInfo::GetTrackerIcon(const entry_ref* ref, BBitmap* icon, icon_size which)
{
	return vn_get_tracker_icon(ref, icon, which);
}
