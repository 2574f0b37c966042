#pragma once

// BNodeInfo reads and writes the type information kept with a node: its
// MIME type (attribute "BEOS:TYPE", mirrored in the desktop's
// "user.mime_type"), its preferred application and its application hint.
// A node without a stored type reports the type sniffed from its content.

#include "Mime.h"
#include "Node.h"

// icon_size (the icons themselves are drawn by the GUI library).
#include <TrackerIcon.h>

class BBitmap;

class BNodeInfo {
public:
	BNodeInfo();
	BNodeInfo(BNode* node);
	virtual ~BNodeInfo();

	status_t SetTo(BNode* node);
	status_t InitCheck() const;

	/// The stored type, else the sniffed one (B_MIME_TYPE_LENGTH bytes).
	status_t GetType(char* type) const;
	/// Stores the type (NULL removes it); B_BAD_VALUE for an invalid type.
	status_t SetType(const char* type);
	/// The signature of the application that opens the node; B_ENTRY_NOT_FOUND when none.
	status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
	status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);
	status_t GetAppHint(entry_ref* ref) const;
	status_t SetAppHint(const entry_ref* ref);

	/// Platform extension: the type of a path whether or not it can be opened
	/// as a node (links and unreadable files too).
	static status_t GetTypeForPath(const char* path, char* type);

	/// The icon the desktop shows for the node, drawn into icon (a bitmap of
	/// which x which pixels; B_BAD_VALUE otherwise). Needs the GUI library.
	status_t GetTrackerIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	/// The same for the entry ref names; B_ENTRY_NOT_FOUND when it does not exist.
	static status_t GetTrackerIcon(
	    const entry_ref* ref, BBitmap* icon, icon_size which = B_LARGE_ICON);

private:
	status_t _ReadString(const char* attribute, char* buffer, size_t size) const;
	status_t _WriteString(const char* attribute, type_code type, const char* text);

	BNode* fNode;
	status_t fStatus;
};
