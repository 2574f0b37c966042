#pragma once

// Handing work to other programs: a web or file address to the web browser,
// a mail message to the mail program. Every hand-over passes its parts as
// separate arguments (never through a shell) and never waits for the other
// program.

#include <SupportDefs.h>

#include "LibString.h"

/// Opens url in the web browser ("application/x-vnd.Be-NPOS"): the running
/// browser gets a B_ARGV_RECEIVED message with "argv" "NetPositive" and url;
/// otherwise the browser is started with it. Returns at once.
status_t WebLinkTo(const char* url);

/// Starts a mail message to address (subject and body may be NULL) in the
/// mail program with that signature; where no such program is known, the
/// desktop's mail program is asked with a mailto: address.
status_t EmailTo(
    const char* address, const char* subject, const char* body, const char* signature);
/// The same, starting the mail program's executable with the arguments
/// "mailto:<address>", "-subject", subject, "-body", body.
status_t EmailToCommand(
    const char* address, const char* subject, const char* body, const char* signature);

/// The "file://" address of an absolute path, every byte outside the
/// unreserved characters and '/' percent-encoded.
LibString LibFileUrl(const char* path);
