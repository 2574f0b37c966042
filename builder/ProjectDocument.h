#pragma once

// The project document on disk: one flattened configuration message from
// the start of the file (bytes behind it are ignored), of MIME type
// "text/x-vnprj" with Varnook as its preferred application. Writing goes
// through a new file beside the old one that replaces it only once it is
// whole, so a failed save leaves the previous document as it was.

#include <Message.h>
#include <SupportDefs.h>

class ProjectDocument {
public:
	static constexpr const char* kMimeType = "text/x-vnprj";
	static constexpr const char* kAppSignature = "application/x-vnd.Quendel.Vnbd";

	/// Reads the document at path into config (unchanged on failure):
	/// B_NO_INIT when it cannot be opened, B_BAD_DATA when it does not start
	/// with a flattened message, B_BAD_TYPE when that message is no project.
	static status_t Read(const char* path, BMessage& config);
	/// Writes config as the document at path and sets its type; false (the
	/// old file untouched) when it cannot be written.
	static bool Write(const char* path, const BMessage& config);

	/// Writes one flattened message as the whole file at path, safely.
	static bool WriteMessage(const char* path, const BMessage& message);
	/// Whether a message holds at least one field of a project, with its type.
	static bool IsProject(const BMessage& message);
};
