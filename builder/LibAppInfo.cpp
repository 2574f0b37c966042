/*
 * Reads and writes what a program file says about itself. The functions for the running program
 * get its path from LibAppResource::GetAppPath, open the file read-only and leave the access to
 * BAppFileInfo. Both setters first read what is stored and write only when it differs or cannot be
 * read. The signature lookup takes a file from the caller instead and first checks that its type
 * is that of an executable.
 */
#include "LibAppInfo.h"

#include <cstring>
#include <string>
#include <vector>

#include <AppFileInfo.h>
#include <File.h>
#include <Message.h>
#include <Mime.h>
#include <NodeInfo.h>
#include <Path.h>

#include "LibAppResource.h"

namespace {

const char* kTypesField = "types";

// The running program's file, opened read-only: Linux will not open a
// running program for writing, and the resources write on their own.
bool
open_app_file(BFile& file)
{
	BPath path;
	return LibAppResource::GetAppPath(path) && file.SetTo(path.Path(), B_READ_ONLY) == B_OK;
}

void
copy_text(char* target, size_t size, const char* text)
{
	if (text == NULL)
		text = "";
	// strncpy writes no terminator when the text fills the space, so the last byte is set by hand:
	// with size 4, "abcdef" becomes "abc" and a zero.
	strncpy(target, text, size - 1);
	target[size - 1] = '\0';
}

bool
same_version(const version_info& a, const version_info& b)
{
	return a.major == b.major && a.middle == b.middle && a.minor == b.minor
	    && a.variety == b.variety && a.internal == b.internal
	    && strcmp(a.short_info, b.short_info) == 0 && strcmp(a.long_info, b.long_info) == 0;
}

} // namespace

bool
LibSetAppVersion(const unsigned long& major, const unsigned long& middle,
    const unsigned long& minor, const char* shortInfo, const char* longInfo,
    const unsigned long& variety, const unsigned long& internal)
{
	BFile file;
	if (!open_app_file(file))
		return false;
	BAppFileInfo info(&file);
	if (info.InitCheck() != B_OK)
		return false;
	version_info version;
	memset(&version, 0, sizeof(version));
	version.major = uint32(major);
	version.middle = uint32(middle);
	version.minor = uint32(minor);
	version.variety = uint32(variety);
	version.internal = uint32(internal);
	copy_text(version.short_info, sizeof(version.short_info), shortInfo);
	copy_text(version.long_info, sizeof(version.long_info), longInfo);

	// Written at every start, so an unchanged version must not rewrite the
	// program file each time.
	version_info stored;
	// The wanted texts are already cut to fit at this point, so an overlong text equals the cut
	// form stored by an earlier start and causes no new write.
	if (info.GetVersionInfo(&stored, B_APP_VERSION_KIND) == B_OK && same_version(stored, version))
		return true;
	return info.SetVersionInfo(&version, B_APP_VERSION_KIND) == B_OK;
}

int32
LibGetAppSupportedTypes(LibStringList& types)
{
	BFile file;
	if (!open_app_file(file))
		return 0;
	BAppFileInfo info(&file);
	BMessage message;
	if (info.InitCheck() != B_OK || info.GetSupportedTypes(&message) != B_OK)
		return 0;
	// The result is the size of the whole list, so entries the caller already had in it are
	// counted too.
	types.Append(message, kTypesField);
	return types.Size();
}

bool
LibSetAppSupportedTypes(LibStringList& types)
{
	BFile file;
	if (!open_app_file(file))
		return false;
	BAppFileInfo info(&file);
	if (info.InitCheck() != B_OK)
		return false;
	BMessage message;
	if (types.GetFrom(message, kTypesField) != B_OK)
		return false;

	BMessage stored;
	// When the stored types cannot be read there is nothing to compare with, and the new ones are
	// simply written.
	if (info.GetSupportedTypes(&stored) == B_OK) {
		std::vector<std::string> current;
		const char* text = NULL;
		for (int32 i = 0; stored.FindString(kTypesField, i, &text) == B_OK; i++)
			current.push_back(text);
		std::vector<std::string> wanted;
		// The vector's size doubles as the index of the next string, so it needs no counter of its
		// own.
		for (const char* type = NULL;
		     message.FindString(kTypesField, int32(wanted.size()), &type) == B_OK;)
			wanted.push_back(type);
		// Order and number count as well as content, so the same types in another order are
		// written again.
		if (current == wanted)
			return true;
	}
	return info.SetSupportedTypes(&message) == B_OK;
}

bool
LibGetAppSignature(const entry_ref& ref, char* signature)
{
	if (signature == NULL)
		return false;
	// Emptied before the checks, so each later failure leaves an empty text; the failure branch
	// below empties it again because GetSignature may have touched the buffer.
	signature[0] = '\0';
	BPath path(&ref);
	char type[B_MIME_TYPE_LENGTH];
	if (path.InitCheck() != B_OK || BNodeInfo::GetTypeForPath(path.Path(), type) != B_OK
	    || strcmp(type, B_APP_MIME_TYPE) != 0)
		return false;
	BFile file(path.Path(), B_READ_ONLY);
	BAppFileInfo info(&file);
	if (file.InitCheck() != B_OK || info.InitCheck() != B_OK
	    || info.GetSignature(signature) != B_OK) {
		signature[0] = '\0';
		return false;
	}
	return true;
}
