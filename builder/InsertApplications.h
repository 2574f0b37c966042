#pragma once

// Payload insertion: the installer runtime or the uninstaller, dropped on a
// project window, is stored as a zip archive among the builder's own
// resources (the running program's file), and the uninstaller's size beside it.

#include <Entry.h>
#include <SupportDefs.h>

#include "LibString.h"

class InsertApplications {
public:
	static constexpr const char* kRuntimeSignature = "application/x-vnd.Quendel.Ostrk";
	static constexpr const char* kUninstallerSignature = "application/x-vnd.Quendel.Dlvnk";
	static constexpr int32 kRuntimeID = 2000;
	static constexpr int32 kUninstallerID = 2001;
	static constexpr int32 kUninstallerSizeID = 2003;
	static constexpr const char* kUninstallerSizeName = "VNK:deinstaller_size";
	static constexpr const char* kHelpName = "qd:help";
	static constexpr int kPayloadLevel = 9;

	/// Stores the dropped program ref in the running builder's resources.
	/// False for a file that is not a program with one of the two
	/// signatures (report left empty), and when it cannot be stored (report
	/// says why, for the user); true with the report to show otherwise.
	static bool Add(const entry_ref& ref, LibString& report);
	/// The same with builderPath as the builder's file (NULL: the running program).
	static bool Add(const entry_ref& ref, LibString& report, const char* builderPath);

private:
	static void _Explain(
	    const status_t& status, const char* what, const char* builder, LibString& report);
};
