/*
 * Keeps an application's signature, versions, supported types and flags as resources of its
 * program file. The getters load a block and check its form before anything reaches the caller;
 * the setters build a block and pass it to _Store, or to _Remove when given null. Those two write
 * the file at once unless changes are being held. SetTo must have succeeded first: its result
 * stays in fStatus, and resource access through the getters and setters is refused while that is
 * an error.
 */
#include "AppFileInfo.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include <Message.h>

#include "StorageDefs.h"

namespace {

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void
PutLE32(char* p, uint32 value)
{
	for (int i = 0; i < 4; i++)
		p[i] = char(uint8(value >> (8 * i)));
}

uint32
GetLE32(const char* p)
{
	uint32 value = 0;
	// The cast to uint8 keeps a char above 0x7f from being sign-extended into the higher bytes.
	for (int i = 0; i < 4; i++)
		value |= uint32(uint8(p[i])) << (8 * i);
	return value;
}

// Copies a stored text field, always terminated.
void
CopyText(char* target, const char* source, size_t size)
{
	// Reads all size bytes of source, so the caller must have checked the block's length before,
	// as GetVersionInfo does.
	memcpy(target, source, size);
	target[size - 1] = '\0';
}

} // namespace

BAppFileInfo::BAppFileInfo()
	: fStatus(B_NO_INIT)
{
}

BAppFileInfo::BAppFileInfo(BFile* file)
	: fStatus(B_NO_INIT)
{
	SetTo(file);
}

BAppFileInfo::~BAppFileInfo() { }

status_t
BAppFileInfo::SetTo(BFile* file)
{
	fStatus = fResources.SetTo(file, false);
	return fStatus;
}

status_t
BAppFileInfo::InitCheck() const
{
	return fStatus;
}

bool
BAppFileInfo::IsValidMimeType(const char* text)
{
	if (text == nullptr)
		return false;
	size_t length = strlen(text);
	// A length of B_MIME_TYPE_LENGTH is already too long, because the NUL needs a place in a
	// buffer of that size.
	if (length == 0 || length >= B_MIME_TYPE_LENGTH)
		return false;
	// Exactly one slash with text on both sides: "text/plain" passes, while "text", "/plain",
	// "text/" and "a/b/c" do not.
	const char* slash = strchr(text, '/');
	if (slash == nullptr || slash == text || slash[1] == '\0' || strchr(slash + 1, '/') != nullptr)
		return false;
	for (const char* p = text; *p != '\0'; p++) {
		unsigned char c = static_cast<unsigned char>(*p);
		// Refuses control characters, spaces, bytes outside ASCII and the listed punctuation. The
		// unsigned char matters here: as a signed char, a high byte would compare as negative.
		if (c <= ' ' || c >= 0x7f || strchr("()<>@,;:\\\"[]?=", c) != nullptr)
			return false;
	}
	return true;
}

// The common end of the setters. While fHold is set the change stays in fResources until vn_Commit
// syncs it; otherwise each call syncs on its own.
status_t
BAppFileInfo::_Store(type_code type, int32 id, const void* data, size_t length, const char* name)
{
	if (fStatus != B_OK)
		return fStatus;
	status_t status = fResources.AddResource(type, id, data, length, name);
	if (status == B_OK && !fHold)
		status = fResources.Sync();
	return status;
}

status_t
BAppFileInfo::_Remove(type_code type, int32 id)
{
	if (fStatus != B_OK)
		return fStatus;
	// Removing what is not there succeeds and leaves the file untouched.
	if (!fResources.HasResource(type, id))
		return B_OK;
	status_t status = fResources.RemoveResource(type, id);
	if (status == B_OK && !fHold)
		status = fResources.Sync();
	return status;
}

status_t
BAppFileInfo::GetSignature(char* signature) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	size_t length = 0;
	const char* data
		= static_cast<const char*>(fResources.LoadResource(kSignatureType, kSignatureID, &length));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	// The block holds the string and its NUL; anything else is not ours.
	if (length == 0 || length > B_MIME_TYPE_LENGTH || data[length - 1] != '\0'
		|| !IsValidMimeType(data))
		return B_BAD_DATA;
	// The length counts the NUL and is at most B_MIME_TYPE_LENGTH, so the copy fits a buffer of
	// that size and arrives terminated.
	memcpy(signature, data, length);
	return B_OK;
}

status_t
BAppFileInfo::SetSignature(const char* signature)
{
	if (signature == nullptr)
		return _Remove(kSignatureType, kSignatureID);
	if (!IsValidMimeType(signature))
		return B_BAD_VALUE;
	// The NUL is stored too; GetSignature refuses a block that does not end in one.
	return _Store(kSignatureType, kSignatureID, signature, strlen(signature) + 1, kSignatureName);
}

status_t
BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
	if (info == nullptr || (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND))
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	int32 id = kind == B_APP_VERSION_KIND ? kAppVersionID : kSystemVersionID;
	size_t length = 0;
	const char* data = static_cast<const char*>(fResources.LoadResource(kVersionType, id, &length));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	// The exact size makes the fixed offsets below valid: short_info starts at 20, long_info at
	// 84, and the block ends at 340.
	if (length != kStoredVersionSize)
		return B_BAD_DATA;
	info->major = GetLE32(data);
	info->middle = GetLE32(data + 4);
	info->minor = GetLE32(data + 8);
	info->variety = GetLE32(data + 12);
	info->internal = GetLE32(data + 16);
	CopyText(info->short_info, data + 20, sizeof(info->short_info));
	CopyText(info->long_info, data + 20 + sizeof(info->short_info), sizeof(info->long_info));
	return B_OK;
}

status_t
BAppFileInfo::SetVersionInfo(const version_info* info, version_kind kind)
{
	if (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND)
		return B_BAD_VALUE;
	int32 id = kind == B_APP_VERSION_KIND ? kAppVersionID : kSystemVersionID;
	if (info == nullptr)
		return _Remove(kVersionType, id);
	char data[kStoredVersionSize];
	// The zeros supply both the terminators and the padding. A short_info of "abc" fills bytes 20
	// to 22, and bytes 23 to 83 stay zero.
	memset(data, 0, sizeof(data));
	PutLE32(data, info->major);
	PutLE32(data + 4, info->middle);
	PutLE32(data + 8, info->minor);
	PutLE32(data + 12, info->variety);
	PutLE32(data + 16, info->internal);
	// The texts are cut at their size minus one, so they stay terminated.
	memcpy(data + 20, info->short_info, strnlen(info->short_info, sizeof(info->short_info) - 1));
	memcpy(data + 20 + sizeof(info->short_info), info->long_info,
		strnlen(info->long_info, sizeof(info->long_info) - 1));
	return _Store(kVersionType, id, data, sizeof(data),
		kind == B_APP_VERSION_KIND ? kAppVersionName : kSystemVersionName);
}

status_t
BAppFileInfo::GetSupportedTypes(BMessage* types) const
{
	if (types == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	size_t length = 0;
	const char* data = static_cast<const char*>(
		fResources.LoadResource(kSupportedTypesType, kSupportedTypesID, &length));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	// Unflattened into a local message first, so a damaged block leaves the caller's message as it
	// was.
	BMessage stored;
	status_t status = stored.Unflatten(data, ssize_t(length));
	if (status != B_OK)
		return status;
	*types = stored;
	return B_OK;
}

status_t
BAppFileInfo::SetSupportedTypes(const BMessage* types)
{
	return SetSupportedTypes(types, false);
}

status_t
BAppFileInfo::SetSupportedTypes(const BMessage* types, bool syncAll)
{
	// There is no system-wide type database to update, so syncAll changes nothing.
	(void)syncAll;
	if (types == nullptr)
		return _Remove(kSupportedTypesType, kSupportedTypesID);
	// Only the "types" strings are kept, each checked to be a MIME type.
	BMessage stored;
	// One malformed type refuses the whole call before anything is stored. A message without
	// "types" strings stores an empty list, which is not the same as null, which removes the
	// resource.
	const char* type = nullptr;
	for (int32 i = 0; types->FindString("types", i, &type) == B_OK; i++) {
		if (!IsValidMimeType(type))
			return B_BAD_VALUE;
		status_t status = stored.AddString("types", type);
		if (status != B_OK)
			return status;
	}
	std::string flattened;
	status_t status = stored.Flatten(&flattened);
	if (status != B_OK)
		return status;
	return _Store(kSupportedTypesType, kSupportedTypesID, flattened.data(), flattened.size(),
		kSupportedTypesName);
}

bool
BAppFileInfo::IsSupportedType(const char* type) const
{
	if (type == nullptr)
		return false;
	// The list is loaded and unflattened on each call; a missing or damaged list counts as not
	// supporting the type.
	BMessage types;
	if (GetSupportedTypes(&types) != B_OK)
		return false;
	const char* supported = nullptr;
	for (int32 i = 0; types.FindString("types", i, &supported) == B_OK; i++) {
		if (strcasecmp(supported, type) == 0)
			return true;
	}
	return false;
}

status_t
BAppFileInfo::GetAppFlags(uint32* flags) const
{
	if (flags == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	size_t length = 0;
	const char* data
		= static_cast<const char*>(fResources.LoadResource(kAppFlagsType, kAppFlagsID, &length));
	if (data == nullptr)
		return B_ENTRY_NOT_FOUND;
	if (length != 4)
		return B_BAD_DATA;
	*flags = GetLE32(data);
	return B_OK;
}

status_t
BAppFileInfo::SetAppFlags(uint32 flags)
{
	// Flags of 0 are stored like any other value, so GetAppFlags then succeeds with 0 instead of
	// reporting B_ENTRY_NOT_FOUND.
	char data[4];
	PutLE32(data, flags);
	return _Store(kAppFlagsType, kAppFlagsID, data, sizeof(data), kAppFlagsName);
}
