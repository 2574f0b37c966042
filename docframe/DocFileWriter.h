#pragma once

// DocFileWriter: the one way documents are written. The new content goes
// into a new file beside the document, which takes over the old file's
// attributes (its type among them) and permissions, is flushed to the disk
// and then renamed over the old file. A save that fails or is interrupted
// (disk full, folder read-only, the program killed) leaves the old document
// whole; the temporary file is removed. A document reached through a
// symbolic link is written where the link points, and the link stays.

#include <string>

#include <SupportDefs.h>

class DocFileWriter {
public:
	/// Writes size bytes of data as the whole file at path. With mimeType the
	/// file gets that type, and with preferredApp that preferred program.
	/// B_OK, or why nothing was changed.
	static status_t Write(const char* path, const void* data, size_t size,
	    const char* mimeType = nullptr, const char* preferredApp = nullptr);

	/// The prefix of the temporary files (".<leaf>" + kTempSuffix + random).
	static constexpr const char* kTempSuffix = ".vnsave-";

private:
	static status_t _CopyAttributes(const char* from, const char* to);
};
