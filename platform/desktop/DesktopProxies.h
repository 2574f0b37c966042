#pragma once

// The desktop's stand-ins for two applications of the platform, made on
// first use as loopers of their own:
// - the desktop shell "application/x-vnd.Be-TRAK": B_REFS_RECEIVED opens
//   every entry of "refs" (vn_desktop_open), 'Tinf' shows the information of
//   every entry of "refs" (vn_desktop_show_info);
// - the web browser "application/x-vnd.Be-NPOS": B_ARGV_RECEIVED opens the
//   addresses among its "argv" strings after the first (the program's
//   name). Only http:, https: and mailto: addresses, and file: addresses of
//   existing files, are opened; others are refused, since the address may
//   come from a document.

#include <Messenger.h>
#include <SupportDefs.h>

/// The stand-in for signature (made on first use); B_ERROR when the desktop
/// has none for it.
status_t vn_desktop_proxy(const char* signature, BMessenger* messenger);

/// Whether the web browser's stand-in opens url (see above).
bool vn_desktop_browser_accepts(const char* url);
