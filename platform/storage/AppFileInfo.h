#pragma once

// BAppFileInfo: what a program file says about the application: its
// signature, version information, supported types and flags. They are kept
// as resources of the executable (written at build time by varnook-res), in
// blocks of our own:
//
//   signature        'MIMS' 1  "app:signature"        the MIME string and its NUL
//   app version      'APPV' 1  "app:version"          version_info, stored form below
//   system version   'APPV' 2  "app:system_version"   version_info, stored form below
//   supported types  'MSGG' 1  "app:supported_types"  flattened BMessage, "types" strings
//   flags            'APPF' 1  "app:flags"            uint32, little-endian
//
// Stored version_info, 340 bytes: major, middle, minor, variety, internal as
// uint32 little-endian, then short_info (64 bytes) and long_info (256 bytes),
// each NUL-terminated and padded with NULs.
//
// Every Set call writes the change to the file at once (Sync of the
// resources), so it works on the running program's own file too.

#include "Resources.h"
#include "TrackerIcon.h"
#include "SupportDefs.h"

class BBitmap;
class BFile;
class BMessage;

/// The type is fixed, so that any number passed in is a value (refused when unknown).
enum version_kind : uint32 {
	B_APP_VERSION_KIND = 0,
	B_SYSTEM_VERSION_KIND = 1,
};

// Varieties of a version.
enum {
	B_APPV_DEVELOPMENT = 0,
	B_APPV_ALPHA = 1,
	B_APPV_BETA = 2,
	B_APPV_GAMMA = 3,
	B_APPV_GOLDEN_MASTER = 4,
	B_APPV_FINAL = 5,
};

struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

class BAppFileInfo {
public:
	// Where the application's facts are kept.
	static constexpr type_code kSignatureType = 'MIMS';
	static constexpr int32 kSignatureID = 1;
	static constexpr const char* kSignatureName = "app:signature";
	static constexpr type_code kVersionType = 'APPV';
	static constexpr int32 kAppVersionID = 1;
	static constexpr const char* kAppVersionName = "app:version";
	static constexpr int32 kSystemVersionID = 2;
	static constexpr const char* kSystemVersionName = "app:system_version";
	static constexpr type_code kSupportedTypesType = 'MSGG';
	static constexpr int32 kSupportedTypesID = 1;
	static constexpr const char* kSupportedTypesName = "app:supported_types";
	static constexpr type_code kAppFlagsType = 'APPF';
	static constexpr int32 kAppFlagsID = 1;
	static constexpr const char* kAppFlagsName = "app:flags";
	static constexpr size_t kStoredVersionSize = 5 * 4 + 64 + 256;

	BAppFileInfo();
	BAppFileInfo(BFile* file);
	virtual ~BAppFileInfo();

	/// Binds to an open program file (its resources must be readable).
	status_t SetTo(BFile* file);
	status_t InitCheck() const;

	/// Copies the signature into a buffer of B_MIME_TYPE_LENGTH bytes.
	status_t GetSignature(char* signature) const;
	/// Sets the signature ("super/sub"); NULL removes it.
	status_t SetSignature(const char* signature);

	status_t GetVersionInfo(version_info* info, version_kind kind) const;
	status_t SetVersionInfo(const version_info* info, version_kind kind);

	/// Replaces the message's fields by the supported types ("types" strings).
	status_t GetSupportedTypes(BMessage* types) const;
	/// Stores the "types" strings of the message; NULL removes them.
	status_t SetSupportedTypes(const BMessage* types);
	status_t SetSupportedTypes(const BMessage* types, bool syncAll);
	/// True when the type is one of the supported types (compared without case).
	bool IsSupportedType(const char* type) const;

	/// The launch flags (B_SINGLE_LAUNCH, ... of the roster).
	status_t GetAppFlags(uint32* flags) const;
	status_t SetAppFlags(uint32 flags);

	/// The program's own icon of that size (8-bit palette pixels kept as the
	/// resource 'ICON' or 'MICN' 101); B_NAME_NOT_FOUND when it has none,
	/// B_BAD_VALUE when icon is not a bitmap of that size. Part of the GUI
	/// library.
	status_t GetIcon(BBitmap* icon, icon_size which = B_LARGE_ICON) const;
	/// Stores icon (a bitmap of that size, any colour space) as the program's
	/// icon of that size; NULL removes it. Part of the GUI library.
	status_t SetIcon(const BBitmap* icon, icon_size which = B_LARGE_ICON);

	/// Platform extension: true when text has the form of a MIME type ("super/sub").
	static bool IsValidMimeType(const char* text);

	/// Platform extension: from now on the Set calls change the file only on
	/// vn_Commit, all at once with whatever else was changed through
	/// vn_Resources (a failure drops them all; see BResources).
	void vn_HoldChanges() { fHold = true; }
	status_t vn_Commit() { return fStatus != B_OK ? fStatus : fResources.Sync(); }
	BResources* vn_Resources() { return &fResources; }

private:
	BAppFileInfo(const BAppFileInfo&) = delete;
	BAppFileInfo& operator=(const BAppFileInfo&) = delete;

	status_t _Store(type_code type, int32 id, const void* data, size_t length, const char* name);
	status_t _Remove(type_code type, int32 id);

	mutable BResources fResources;
	status_t fStatus;
	bool fHold = false;
};
