#pragma once

// CreateInstallerCommand: "Create Installer" of one project window. It checks
// that the project can become an installer (zip on PATH, the runtime and the
// uninstaller in the program, a saved and unchanged project with an
// application name that makes a file name, valid groups, files present),
// names the installer after the product next to the document, asks before
// replacing an existing file (which goes to the Trash), and runs the
// assembly thread with the progress window. When the build ends it hides
// the progress window and opens the document's folder, or, after a failure,
// says which step failed for which file (the incomplete file is removed).
//
// Owned by the project window and used in its thread, under its lock.

#include <functional>
#include <string>

#include <Path.h>
#include <SupportDefs.h>

#include "CreateInstallThread.h"

class BMessage;
class CreateStatusWin;
class InstallDevWin;

class CreateInstallerCommand {
public:
	static constexpr const char* kZipMissing
	    = "The utility 'zip' could not be found on your system. You can obtain it from BeWare, "
	      "and/or place in a folder defined by PATH.";
	static constexpr const char* kRuntimeMissing
	    = "The application could not find Ostrel application. Install the application or "
	      "obtain a version of Varnook that does.";
	static constexpr const char* kUninstallerMissing
	    = "The application could not find Delvane application. Install the application or "
	      "obtain a version of Varnook that does.";
	static constexpr const char* kNotSaved
	    = "No configration exists. Please create one prior to generating the installer.";
	static constexpr const char* kUnsaved
	    = "Please save the current configuration prior to generating the installer.";
	static constexpr const char* kReplacePrompt
	    = "The file '%s' already exists. Do you wish to replace it?";
	static constexpr const char* kBuildRunning
	    = "An installer is being created. Please wait until it is finished before creating "
	      "another one.";
	static constexpr const char* kBadName
	    = "The installer cannot be named after the application name '%s'. The installer is "
	      "created in the project's folder, so the name must not contain '/' and must not be "
	      "'.' or '..'.";
	static constexpr const char* kWouldReplaceProject
	    = "The installer '%s' would replace the project document itself. Please change the "
	      "application name or save the project under another name.";
	static constexpr const char* kTrashFailed
	    = "The file '%s' could not be moved to the Trash, so no installer was created.";
	static constexpr const char* kBuildFailed
	    = "The installer '%s' could not be created. The step \"%s\" failed for '%s': %s The "
	      "incomplete file was removed.";
	static constexpr const char* kStopPrompt
	    = "An installer is being created for this project. Do you want to stop creating it?";
	static constexpr const char* kPayloadBusy
	    = "The installer runtime and the uninstaller cannot be replaced while an installer is "
	      "being created. Please try again when it is finished.";
	static constexpr const char* kTooLarge
	    = "The installer cannot be created: '%s' is 2 GiB or larger, and the installer records "
	      "the size of each file or folder below 2 GiB only.";
	static constexpr const char* kInstallerSuffix = " Installer";

	static constexpr const char* kExistsInBatch
	    = "The file '%s' already exists; give --replace to replace it.";
	static constexpr const char* kNoNameInBatch
	    = "The project has no application name, so the installer cannot be named.";

	/// A build without windows (varnook-build): the texts go to standard
	/// error (LibAlertsToStream), the installer goes to `output` when it is
	/// not empty, an existing file is replaced only when `replace` is set,
	/// no folder is opened, and `done` learns how the command ended (0 when
	/// the installer was made).
	struct Batch {
		std::string output;
		bool replace = false;
		std::function<void(int status)> done;
	};
	/// Runs every command as the batch says (NULL: with windows, as usual).
	static void SetBatch(const Batch* batch);

	explicit CreateInstallerCommand(InstallDevWin* window);
	~CreateInstallerCommand();

	/// Checks the project and starts the build (or says why not).
	void CreateInstaller();
	/// Handles the thread's 'LThC' reports.
	void ThreadChange(BMessage* message);
	/// Before the window closes: while its build runs, asks whether to stop
	/// it; stopping waits for the thread and removes the partial output.
	/// False when the window stays open.
	bool QuitRequested();
	/// Quits the progress window (the project window goes).
	void Quit();
	/// Whether a drop may replace the program's payload now; says why not.
	static bool PayloadMayChange();

	bool
	Building() const
	{
		return fThread.Building();
	}
	CreateInstallThread&
	Thread()
	{
		return fThread;
	}
	CreateStatusWin*
	StatusWindow() const
	{
		return fStatus;
	}

	/// The program whose payload is checked and used (NULL: the running
	/// program's own file).
	static void SetBuilderPath(const char* path);

private:
	bool _Check(BPath& output);
	void _HideStatus();
	void _RemoveOutput();

	InstallDevWin* fWindow;
	CreateInstallThread fThread;
	CreateStatusWin* fStatus;
	BPath fOutput;
	std::string fOutputName;
	bool fStopped;
	/// The build has reported its end (its thread may still be finishing).
	bool fEnded;
};
