/*
 * Takes one project window from its checks to a finished or removed installer file.
 * CreateInstaller runs the checks, fills the build thread's settings and starts it; the thread's
 * messages then come back through ThreadChange, which moves the progress window on or ends the
 * build. The output path is stored before the start, because failure, stopping and destruction all
 * use it to clear up. Batch settings and the builder path are static and so apply to the commands
 * of every window.
 */
#include "CreateInstallerCommand.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstring>
#include <string>

#include <Alert.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <StorageDefs.h>

#include "CreateStatusWin.h"
#include "GroupContextList.h"
#include "InstallAboutPane.h"
#include "InstallDevWin.h"
#include "InstallListItem.h"
#include "InstallListView.h"
#include "LibAlert.h"
#include "LibAppResource.h"
#include "LibEditEntry.h"
#include "LibFileUtils.h"
#include "LibPathUtils.h"
#include "LibZip.h"

namespace {

const char* kReplaceCancel = "Cancel";
const char* kReplaceReplace = "Replace";
const char* kStopContinue = "Continue";
const char* kStopStop = "Stop";
// Steps besides the files: the runtime and the uninstaller, and the sound.
const int kFixedSteps = 2;
// 2147483648 is the first size a signed 32-bit number cannot hold; 2147483647 still passes.
const uint64 kLargestRecordedSize = uint64(1) << 31;

std::string sBuilderPath;
// Only the pointer is kept, so the caller's batch must outlive its use here.
const CreateInstallerCommand::Batch* sBatch = NULL;

// The size the installer records for an entry (its data and attributes, a
// folder's whole content), without the 32-bit limit of that record.
uint64
entry_size64(const std::string& path)
{
	struct stat st;
	// lstat measures a symbolic link itself and not its target, so a link back to a parent folder
	// cannot make the recursion endless. An entry that cannot be examined counts as 0.
	if (lstat(path.c_str(), &st) != 0)
		return 0;
	uint64 size = uint64(st.st_size);
	// Asked first for the length and then for the names, which arrive one after another, each
	// ended by a zero byte. If the second call fails, listLength is negative and the loop does not
	// run.
	ssize_t listLength = llistxattr(path.c_str(), NULL, 0);
	if (listLength > 0) {
		std::string names(size_t(listLength), '\0');
		listLength = llistxattr(path.c_str(), names.data(), names.size());
		for (size_t at = 0; listLength > 0 && at < size_t(listLength);) {
			const char* name = names.c_str() + at;
			ssize_t length = lgetxattr(path.c_str(), name, NULL, 0);
			if (length > 0)
				size += uint64(length);
			at += strlen(name) + 1;
		}
	}
	if (!S_ISDIR(st.st_mode))
		return size;
	DIR* folder = opendir(path.c_str());
	if (folder == NULL)
		return size;
	while (struct dirent* entry = readdir(folder)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
			continue;
		// Each entry adds its own size, attributes and content; a folder that cannot be opened
		// adds only the first two.
		size += entry_size64(path + "/" + entry->d_name);
	}
	closedir(folder);
	return size;
}

bool
entry_exists(const char* path)
{
	struct stat st;
	// lstat also finds a link whose target is gone, which still occupies the name.
	return lstat(path, &st) == 0;
}

} // namespace

CreateInstallerCommand::CreateInstallerCommand(InstallDevWin* window) :
    fWindow(window),
    fStatus(NULL),
    fStopped(false),
    fEnded(false)
{
}

CreateInstallerCommand::~CreateInstallerCommand()
{
	// A build still running stops before the object goes; one that has
	// already reported its end keeps what it made.
	if (fThread.Building()) {
		// fEnded is set only when ThreadChange handles the final report. A build whose report is
		// still waiting therefore counts as unfinished, and its output is removed.
		bool ended = fEnded;
		fThread.CancelAndWait();
		if (!ended)
			_RemoveOutput();
	}
	Quit();
}

void
CreateInstallerCommand::SetBatch(const Batch* batch)
{
	sBatch = batch;
}

void
CreateInstallerCommand::SetBuilderPath(const char* path)
{
	sBuilderPath = path != NULL ? path : "";
}

bool
CreateInstallerCommand::PayloadMayChange()
{
	if (!CreateInstallThread::BuildRunning())
		return true;
	LibWarning("%s", kPayloadBusy);
	return false;
}

void
CreateInstallerCommand::CreateInstaller()
{
	// One build at a time in the whole program.
	if (CreateInstallThread::BuildRunning()) {
		LibWarning("%s", kBuildRunning);
		return;
	}
	BPath output;
	if (!_Check(output)) {
		// A batch caller learns of a failed check only through done, as no thread was started to
		// report an end.
		if (sBatch != NULL && sBatch->done)
			sBatch->done(1);
		return;
	}

	InstallAboutPane* about = fWindow->AboutPane();
	// Ten file items give 12 steps, or 13 when a sound is chosen.
	int steps = fWindow->InstallList()->CountFileItems() + kFixedSteps;
	if (strcmp(about->Sound(), InstallAboutPane::kNoSound) != 0)
		steps++;
	// Created once and afterwards only hidden, so later builds reuse the same window with a new
	// range.
	if (fStatus == NULL && sBatch == NULL) {
		fStatus = new CreateStatusWin();
		fStatus->Run();
		fStatus->SetPosition(LibWindow::SP_CENTER);
	}
	if (fStatus != NULL) {
		fStatus->SetRange(steps);
		fStatus->Pop();
	}

	BMessage& configuration = fThread.Configuration();
	// The thread object serves one build after another, so fields of the previous configuration
	// must go first.
	configuration.MakeEmpty();
	fWindow->GetConfiguration(configuration);
	fThread.UpdateLicense(about->AppName(), about->Version(), about->ReleaseDate(),
	    about->Company(), about->SupportEmail());
	fThread.SetOutputPath(output.Path());
	fThread.SetBuilderPath(sBuilderPath.empty() ? NULL : sBuilderPath.c_str());
	// Set before the start, so that the first report already finds the path and cleared flags of
	// this build.
	fOutput = output;
	fStopped = false;
	fEnded = false;
	if (fThread.Start(new BMessenger(fWindow)) != B_OK) {
		_HideStatus();
		LibWarning("%s", kBuildRunning);
		if (sBatch != NULL && sBatch->done)
			sBatch->done(1);
	}
}

// Returns true with output set to the path to build. Moving an existing file to the Trash is the
// last step that can fail, so a project refused by an earlier check leaves the old installer in
// place.
bool
CreateInstallerCommand::_Check(BPath& output)
{
	LibAppResource builder = sBuilderPath.empty()
	    ? LibAppResource(B_READ_ONLY)
	    : LibAppResource(sBuilderPath.c_str(), B_READ_ONLY);

	BPath zip;
	if (!LibFindEnvFile("PATH", "zip", zip)) {
		LibError("%s", kZipMissing);
		return false;
	}
	if (!builder.HasResource(LibAppResource::kArchiveType, CreateInstallThread::kRuntimeID)) {
		LibWarning("%s", kRuntimeMissing);
		return false;
	}
	if (!builder.HasResource(LibAppResource::kArchiveType, CreateInstallThread::kUninstallerID)) {
		LibWarning("%s", kUninstallerMissing);
		return false;
	}
	if (!fWindow->HasDocument()) {
		LibError("%s", kNotSaved);
		return false;
	}

	InstallAboutPane* about = fWindow->AboutPane();
	std::string name = about->AppName();
	if (name.empty() && sBatch != NULL) {
		LibError("%s", kNoNameInBatch);
		return false;
	}
	// With windows no message is shown; the user is taken to the empty name field instead.
	if (name.empty()) {
		fWindow->ChangeTopic("About");
		about->AppNameEntry()->MakeFocus(true);
		return false;
	}
	// The installer is always made in the document's folder.
	if (name.find('/') != std::string::npos || name == "." || name == "..") {
		LibError(kBadName, name.c_str());
		return false;
	}
	// The name field holds far fewer characters than a file name may have.
	std::string leaf = name + kInstallerSuffix;

	if (fWindow->IsDirty()) {
		LibError("%s", kUnsaved);
		return false;
	}

	const char* groupError = NULL;
	InstallListView* list = fWindow->InstallList();
	if (fWindow->Groups().CheckBeforeBuild(
	        [list](const char* group) { return list->CountInGroup(group); }, &groupError)
	    != kGroupsReady) {
		LibError("%s", groupError);
		fWindow->ShowTypesWindow();
		return false;
	}

	if (!fWindow->VerifyFiles())
		return false;
	// The configuration records sizes as signed 32-bit numbers; a larger one
	// would arrive wrapped.
	for (int32 i = 0; i < list->CountFileItems(); i++) {
		InstallListItem* row = list->FileItemAt(i);
		if (row != NULL && entry_size64(row->PathText()) >= kLargestRecordedSize) {
			LibError(kTooLarge, row->PathText());
			return false;
		}
	}

	BPath document;
	BEntry parent;
	if (sBatch != NULL && !sBatch->output.empty()) {
		if (output.SetTo(sBatch->output.c_str()) != B_OK)
			return false;
		// The messages below then name the file the batch asked for and not the one derived from
		// the application name.
		leaf = output.Leaf();
	} else if (fWindow->Document().GetPath(&document) != B_OK || document.GetParent(&output) != B_OK
	    || output.Append(leaf.c_str()) != B_OK)
		return false;
	// Must come before the replacing below, which would otherwise move the project document itself
	// to the Trash.
	if (fWindow->IsSame(output)) {
		LibError(kWouldReplaceProject, leaf.c_str());
		return false;
	}
	if (entry_exists(output.Path()) && sBatch != NULL) {
		if (!sBatch->replace) {
			LibError(kExistsInBatch, output.Path());
			return false;
		}
		if (!LibTrash(output, false)) {
			LibError(kTrashFailed, leaf.c_str());
			return false;
		}
	} else if (entry_exists(output.Path())) {
		// The prompt's "%s" is counted although the name takes its place, so the text and its
		// ending zero always fit.
		std::string text(strlen(kReplacePrompt) + leaf.size() + 1, '\0');
		snprintf(text.data(), text.size(), kReplacePrompt, leaf.c_str());
		BAlert* alert = new BAlert("", text.c_str(), kReplaceCancel, kReplaceReplace, NULL,
		    B_WIDTH_AS_USUAL, B_INFO_ALERT);
		// Go waits for the answer and returns the button's index, 0 for Cancel and 1 for Replace.
		// The alert deletes itself.
		if (alert->Go() != 1)
			return false;
		if (!LibTrash(output, false)) {
			LibError(kTrashFailed, leaf.c_str());
			return false;
		}
	}
	// Kept for the failure message, which is shown long after this check.
	fOutputName = leaf;
	return true;
}

void
CreateInstallerCommand::ThreadChange(BMessage* message)
{
	int32 status = 0;
	// A message with "status" ends the build; one with only "item" reports progress.
	if (message->FindInt32("status", &status) == B_OK) {
		fEnded = true;
		// Every end of the build hides the progress window.
		_HideStatus();
		if (status == B_OK) {
			BPath folder;
			if (sBatch != NULL) {
				if (sBatch->done)
					sBatch->done(0);
			} else if (fOutput.GetParent(&folder) == B_OK) {
				LibOpenEntry(folder.Path());
			}
			return;
		}
		// Comes before the message, whose text says that the incomplete file was removed.
		_RemoveOutput();
		// A stop the user asked for is no failure to report, even if the thread ended with another
		// error after fStopped was set.
		if (!(status == B_CANCELED || fStopped))
			LibError(kBuildFailed, fOutputName.c_str(), fThread.FailedStep(), fThread.FailedFile(),
			    fThread.FailureReason());
		if (sBatch != NULL && sBatch->done)
			sBatch->done(1);
		return;
	}
	const char* item = NULL;
	if (message->FindString("item", &item) == B_OK && fStatus != NULL)
		fStatus->Update(item);
}

bool
CreateInstallerCommand::QuitRequested()
{
	if (!fThread.Building())
		return true;
	BAlert* alert = new BAlert(
	    "", kStopPrompt, kStopContinue, kStopStop, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	if (alert->Go() != 1)
		return false;
	// The thread ends between two steps; nothing is cut off in the middle.
	fStopped = true;
	// The wait must come before the removal, or the running thread could still be writing the
	// file.
	fThread.CancelAndWait();
	_RemoveOutput();
	_HideStatus();
	return true;
}

void
CreateInstallerCommand::Quit()
{
	// A window must be locked to quit, and quitting deletes it. Clearing the pointer lets the
	// destructor call this again after the project window already has.
	if (fStatus != NULL && fStatus->Lock())
		fStatus->Quit();
	fStatus = NULL;
}

void
CreateInstallerCommand::_HideStatus()
{
	// The lock is released here because the window lives on for the next build.
	if (fStatus != NULL && fStatus->Lock()) {
		fStatus->Hide();
		fStatus->Unlock();
	}
}

// Before a first build fOutput has no path and nothing happens. The document is compared again, so
// a project file that has come to have the output's path is not deleted.
void
CreateInstallerCommand::_RemoveOutput()
{
	// The thread removes what it made; this makes sure nothing half-made stays.
	if (fOutput.Path() != NULL && entry_exists(fOutput.Path()) && !fWindow->IsSame(fOutput))
		LibUnlink(fOutput.Path());
}
