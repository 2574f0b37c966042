/*
 * Recognises a dropped program by its file type and signature and stores it zipped in the
 * builder's resources. The builder file is opened and zip is looked up before anything is written,
 * so a failure there leaves the stored resources as they were. An installer is done once its
 * archive is in; a deinstaller also needs its size written and synced. Once a program is
 * recognised, a failure puts a text for the user in report.
 */
#include "InsertApplications.h"

#include <cstring>

#include <Mime.h>
#include <NodeInfo.h>
#include <Path.h>
#include <StorageDefs.h>

#include "LibAppInfo.h"
#include "LibAppResource.h"
#include "LibPathUtils.h"
#include "LibZip.h"

namespace {

const char* kRuntimeAdded = "Installer added. ";
const char* kNoHelp = "NO HELP ADDED";
const char* kUninstallerAdded = "Deinstaller added";

const char* kZipMissing = "The utility 'zip' could not be found on your system. You can obtain it "
                          "from BeWare, and/or place in a folder defined by PATH.";

} // namespace

bool
InsertApplications::Add(const entry_ref& ref, LibString& report)
{
	return Add(ref, report, NULL);
}

bool
InsertApplications::Add(const entry_ref& ref, LibString& report, const char* builderPath)
{
	// Cleared before the checks, so that false with an empty report means the file was not
	// recognised, and false with a text means storing it failed.
	report = "";
	BPath path(&ref);
	char type[B_MIME_TYPE_LENGTH];
	if (path.InitCheck() != B_OK || BNodeInfo::GetTypeForPath(path.Path(), type) != B_OK
	    || strcmp(type, B_APP_MIME_TYPE) != 0)
		return false;
	char signature[B_MIME_TYPE_LENGTH];
	if (!LibGetAppSignature(ref, signature))
		return false;

	bool runtime = strcmp(signature, kRuntimeSignature) == 0;
	bool uninstaller = strcmp(signature, kUninstallerSignature) == 0;
	if (!runtime && !uninstaller)
		return false;

	const char* what = runtime ? "installer" : "deinstaller";
	LibAppResource builder = builderPath != NULL ? LibAppResource(builderPath, B_READ_WRITE)
	                                             : LibAppResource(B_READ_WRITE);
	BPath builderFile;
	const char* builderName = builderPath;
	// This name only goes into messages; builder has already bound itself to its file above.
	if (builderName == NULL && LibAppResource::GetAppPath(builderFile))
		builderName = builderFile.Path();
	if (builderName == NULL)
		builderName = "the application";
	if (builder.InitCheck() != B_OK) {
		_Explain(builder.InitCheck(), what, builderName, report);
		return false;
	}

	BPath zip;
	if (!LibFindEnvFile("PATH", "zip", zip)) {
		report = kZipMissing;
		return false;
	}

	if (!builder.AddEntry(
	        path.Path(), runtime ? kRuntimeID : kUninstallerID, path.Leaf(), kPayloadLevel)) {
		_Explain(builder.LastError(), what, builderName, report);
		return false;
	}

	if (runtime) {
		LibAppResource dropped(path.Path(), B_READ_ONLY);
		report = kRuntimeAdded;
		// The help is looked for in the dropped file, not in the archive just stored. Missing help
		// only lengthens the text; the result stays true.
		if (!dropped.HasResource(LibAppResource::kArchiveType, kHelpName))
			report += kNoHelp;
		return true;
	}

	// The size as the platform stores a 'ULNG': four bytes, little-endian.
	uint32 size = uint32(LibEntrySize(path.Path(), true));
	// The shifts fix the byte order whatever the machine uses: a size of 74565 (0x12345) is stored
	// as 45 23 01 00 in hexadecimal.
	uint8 bytes[4] = { uint8(size), uint8(size >> 8), uint8(size >> 16), uint8(size >> 24) };
	// The old size goes first so that this id is free for the new one. The result is ignored
	// because there may be nothing to remove.
	builder.RemoveResource(LibAppResource::kLongType, kUninstallerSizeID);
	status_t status = builder.AddResource(
	    LibAppResource::kLongType, kUninstallerSizeID, bytes, sizeof(bytes), kUninstallerSizeName);
	if (status == B_OK)
		status = builder.Sync();
	if (status != B_OK) {
		_Explain(status, what, builderName, report);
		return false;
	}
	report = kUninstallerAdded;
	return true;
}

void
InsertApplications::_Explain(
    const status_t& status, const char* what, const char* builder, LibString& report)
{
	const char* reason;
	switch (status) {
		case B_PERMISSION_DENIED:
			reason = "The folder that holds it cannot be written.";
			break;
		case B_READ_ONLY_DEVICE:
			reason = "It is on a volume that cannot be written.";
			break;
		case B_DEVICE_FULL:
			reason = "The disk is full.";
			break;
		// AddEntry gives this general code when the archive cannot be made, which is why it gets
		// the text about zip here.
		case B_ERROR:
			reason = "The program could not be compressed with 'zip'.";
			break;
		default:
			reason = strerror_be(status);
			break;
	}
	report.Formatted("The %s could not be added to %s. %s", what, builder, reason);
}
