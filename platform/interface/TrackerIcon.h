#pragma once

// File icons as the desktop shows them, drawn into a bitmap of the icon's
// size (16 x 16 or 32 x 32, any colour space a bitmap holds). A node's own
// icon attribute wins; otherwise the icon comes from the desktop's icon
// theme by the node's MIME type, with generic fallbacks, and a built-in
// drawing when no theme is installed, so an existing entry always has one.
// These are the platform's BNodeInfo::GetTrackerIcon and BMimeType::GetIcon
// (kept here because the storage kit has no pictures).

#include <SupportDefs.h>

class BBitmap;
class BNode;
struct entry_ref;

/// Icon sizes in pixels.
enum icon_size {
	B_LARGE_ICON = 32,
	B_MINI_ICON = 16,
};

/// Attributes that hold a node's own icon: B_CMAP8 pixels, 32 x 32 ('ICON')
/// and 16 x 16 ('MICN').
#define VN_LARGE_ICON_ATTRIBUTE "BEOS:L:STD_ICON"
#define VN_MINI_ICON_ATTRIBUTE "BEOS:M:STD_ICON"
#define VN_LARGE_ICON_TYPE 'ICON'
#define VN_MINI_ICON_TYPE 'MICN'

/// Whether icon is a valid bitmap of exactly that icon size.
bool vn_icon_fits(const BBitmap* icon, icon_size which);

/// The icon of the entry ref names (BNodeInfo::GetTrackerIcon(ref, ...)).
/// B_BAD_VALUE when icon is not which x which pixels, B_ENTRY_NOT_FOUND when
/// the entry does not exist.
status_t vn_get_tracker_icon(const entry_ref* ref, BBitmap* icon, icon_size which);
/// The same for a path.
status_t vn_get_tracker_icon(const char* path, BBitmap* icon, icon_size which);
/// The same for an open node (BNodeInfo::GetTrackerIcon(icon, which)).
status_t vn_get_tracker_icon(BNode* node, BBitmap* icon, icon_size which);
/// The icon the desktop shows for files of a MIME type (BMimeType::GetIcon).
status_t vn_get_mime_icon(const char* mimeType, BBitmap* icon, icon_size which);
