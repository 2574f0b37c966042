#pragma once

// Stand-ins for other applications, by signature. Programs of the platform
// that do not exist here (the desktop shell, the web browser) are served by
// handlers inside this program: BMessenger(signature) reaches the handler
// registered for that signature, so that code written to message those
// applications works unchanged. The desktop's own stand-ins are made on
// first use (platform/desktop); a handler registered here takes precedence.

#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;

/// Makes handler (in its looper) the target of BMessenger(signature),
/// replacing an earlier one; a NULL handler removes it. Signatures compare
/// without regard to case. B_BAD_VALUE for an empty signature or a handler
/// that belongs to no looper.
status_t vn_register_signature_proxy(const char* signature, BHandler* handler);

/// The stand-in for signature: the registered one while its handler lives,
/// else the desktop's own; B_ERROR when there is none.
status_t vn_find_signature_proxy(const char* signature, BMessenger* messenger);
