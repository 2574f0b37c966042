#pragma once

// Requests to the desktop around the program: open an entry or a web address,
// show an entry's information in the file manager, start a mail message.
// They use the freedesktop means: xdg-open for entries, addresses and mailto:
// addresses, and the file manager's D-Bus interface
// org.freedesktop.FileManager1 (through dbus-send or gdbus) for information.
// Every helper is started directly with an argument vector and detached: the
// caller never waits for the program that handles the request.
//
// The environment variable VARNOOK_DESKTOP_LAUNCHER names a program that
// replaces all of them (tests use it to record what was asked). It is run as
//     <launcher> open <absolute path or address>
//     <launcher> info <absolute path>
//     <launcher> mail <mailto: address>
// and, unlike the desktop's helpers, it is waited for: its exit status 0
// means the request was handled.

#include <Entry.h>
#include <SupportDefs.h>

/// Opens a file or folder (a path, made absolute from the working directory
/// when relative) or an address with a scheme ("https://...", "mailto:...").
/// B_OK when the request was handed over; B_ENTRY_NOT_FOUND for a path that
/// does not exist; B_LAUNCH_FAILED_APP_NOT_FOUND when nothing can handle it.
status_t vn_desktop_open(const char* pathOrUrl);

/// Opens an address that must start with a scheme; B_BAD_VALUE otherwise.
status_t vn_desktop_open_url(const char* url);

/// Asks the file manager to show the information (properties) of the entry.
status_t vn_desktop_show_info(const entry_ref& ref);

/// Same as vn_desktop_show_info for a path.
status_t vn_desktop_show_info_path(const char* path);

/// Starts a mail message to address with an optional subject and body; the
/// parts are percent-encoded into one mailto: address.
status_t vn_desktop_mail(const char* address, const char* subject = NULL, const char* body = NULL);
