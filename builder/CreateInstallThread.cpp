/*
 * Builds one installer file on a worker thread by unpacking the program's own runtime resource and
 * adding the uninstaller, the configuration and a zip archive for each listed file. Start() claims
 * a process-wide slot and launches Action(), which runs _Build() and deletes a partial output on
 * failure or cancellation. _Build() starts the ArchivePool early, so compression overlaps the
 * preparation, and _StoreFiles() then takes the archives in list order. Cancelling only sets a
 * flag, which both the build and the pool's workers check between steps. Failure texts are shared
 * with other threads under fFailureLock.
 */
#include "CreateInstallThread.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <FindDirectory.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "LibAppResource.h"
#include "LibFileUtils.h"
#include "LibSound.h"
#include "LibZip.h"
#include "PathText.h"
#include "TagString.h"

namespace {

const char* kLicenseField = "license";
const char* kAudioFileField = "audio_file";
const char* kAudioDataField = "audio_data";
const char* kNoSound = "None";
const char* kSoundName = "AudioFile";
const char* kCompressionField = "opt_compression";
const char* kInstructionsField = "install_instructions";
const char* kFileField = "install_file";
const char* kFileNameField = "file_name";
const char* kConfigurationStep = "Configuration";
const char* kItemField = "item";
const size_t kUninstallerSizeLength = 4;
// Archives are copied into the installer in pieces of this size: few calls,
// and memory stays flat whatever the archive's size.
const size_t kArchivePieceSize = 256 * 1024;
// How long Start() waits for the previous thread of this object to finish
// its end report.
const bigtime_t kRestartWait = 2000000;

// One build at a time in the whole process.
std::atomic<bool> sBuildRunning(false);

// Frees the process-wide build slot when Action() ends, however it ends.
struct BuildSlot {
	// Action() declares its slot first, so this runs after _RemoveOutput(): no other build can
	// start while a partial installer is still being deleted.
	~BuildSlot() { sBuildRunning.store(false); }
};

// The cores this process may run on (a CPU set given by taskset or a
// container counts, not every core of the machine).
int
UsableCores()
{
	cpu_set_t set;
	// The call fails when the kernel's CPU mask is larger than cpu_set_t. The fallback may itself
	// report 0 for "unknown", hence the minimum of 1.
	if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
		return CPU_COUNT(&set);
	return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

// The files' archives, made by up to `jobs` zip processes at once in file
// order, each into its own temporary archive in a private folder; the
// thread that writes the installer takes them in list order with Wait().
class CreateInstallThread::ArchivePool {
public:
	// kWaiting is the only state that is not final. A row leaves it once, under fLock, and
	// kSkipped means that a stop was seen before its zip began.
	enum State { kWaiting, kDone, kFailed, kSkipped };

	struct Row {
		std::string path;
		std::string leaf;
		std::string archive;
		State state = kWaiting;
	};

	// An empty list needs neither folder nor threads. Otherwise an empty fFolder is the sign of
	// failure that Ready() looks for, and no worker is started.
	ArchivePool(std::vector<Row> rows, const int& level, size_t jobs,
	    const std::function<bool()>& stopping) :
	    fRows(std::move(rows)),
	    fLevel(level),
	    fStopping(stopping)
	{
		if (fRows.empty())
			return;
		BPath folder;
		// mkdir() also fails when the name already exists, so the folder is sure to be new, and
		// mode 0700 keeps other users out of it.
		if (find_directory(B_COMMON_TEMP_DIRECTORY, &folder, true) != B_OK
		    || !LibUniqueName(folder, "installer") || mkdir(folder.Path(), 0700) != 0)
			return;
		fFolder = folder.Path();
		// Archives are named by position, 0.zip, 1.zip and so on, so two files with the same leaf
		// name do not collide. All names are set before the first worker starts, because workers
		// read them without the lock.
		for (size_t i = 0; i < fRows.size(); i++)
			fRows[i].archive = fFolder + "/" + std::to_string(i) + ".zip";
		// More workers than rows would be idle: 8 jobs for 3 files give 3 threads, and 0 jobs
		// still give one.
		jobs = std::max<size_t>(1, std::min(jobs, fRows.size()));
		for (size_t i = 0; i < jobs; i++)
			fWorkers.emplace_back([this] { _Work(); });
	}

	~ArchivePool()
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fStop = true;
		}
		// A zip that runs is let finish: no step is broken off in the middle.
		for (std::thread& worker : fWorkers)
			worker.join();
		// Only after the joins is no zip writing here any more, so the folder can go together with
		// archives that were never taken.
		if (!fFolder.empty())
			LibUnlink(fFolder.c_str());
	}

	/// Whether the private folder could be made.
	bool
	Ready() const
	{
		return fRows.empty() || !fFolder.empty();
	}

	size_t
	Count() const
	{
		return fRows.size();
	}

	// The reference stays good for the pool's lifetime, as fRows is never resized. Path, leaf and
	// archive are fixed once the workers run, but state changes under fLock and has to be read
	// through Wait().
	const Row&
	RowAt(size_t index) const
	{
		return fRows[index];
	}

	/// Waits until row index's archive is made (or failed, or skipped).
	State
	Wait(size_t index)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// The condition is tested before sleeping, so a row that finished earlier returns at once.
		// All rows share one condition variable, which is why each wake-up tests this row again.
		fChanged.wait(guard, [&] { return fRows[index].state != kWaiting; });
		return fRows[index].state;
	}

private:
	void
	_Work()
	{
		for (;;) {
			size_t index;
			{
				std::lock_guard<std::mutex> guard(fLock);
				if (fNext >= fRows.size())
					return;
				index = fNext++;
				// After a stop the workers still walk through the remaining rows and mark them.
				// Leaving the loop instead would let Wait() block forever on a row nobody takes.
				if (fStop || fStopping()) {
					fRows[index].state = kSkipped;
					fChanged.notify_all();
					continue;
				}
			}
			// zip runs with the file's parent as its own working folder, so
			// several run at once without touching the process's.
			const Row& row = fRows[index];
			// The lock is not held while zip runs, otherwise the archives would be made one at a
			// time. A row without a path or leaf fails here without starting zip.
			bool made = !row.leaf.empty() && !row.path.empty()
			    && LibZip(row.archive.c_str(), BPath(row.path.c_str()), fLevel);
			std::lock_guard<std::mutex> guard(fLock);
			fRows[index].state = made ? kDone : kFailed;
			fChanged.notify_all();
		}
	}

	std::vector<Row> fRows;
	int fLevel;
	// Held as a copy, since the function passed in is a temporary. Workers call it from their own
	// threads while holding fLock, so it must not call back into the pool.
	std::function<bool()> fStopping;
	std::string fFolder;
	std::mutex fLock;
	std::condition_variable fChanged;
	size_t fNext = 0;
	bool fStop = false;
	std::vector<std::thread> fWorkers;
};

CreateInstallThread::CreateInstallThread() :
    fJobs(0),
    fCancel(false),
    fOutputStarted(false)
{
}

CreateInstallThread::~CreateInstallThread()
{
	// Action() reads the members: it must have ended before they go.
	CancelAndWait();
}

// Fills the tags of the stored license text and puts the result back in its place, so a later call
// starts from the text already filled in. A null argument counts as an empty value, and a missing
// license becomes an empty one.
void
CreateInstallThread::UpdateLicense(const char* application, const char* version,
    const char* releaseDate, const char* company, const char* supportEmail)
{
	const char* text = NULL;
	if (fConfiguration.FindString(kLicenseField, &text) != B_OK || text == NULL)
		text = "";
	TagString license = LibString(text);
	BMessage values;
	values.AddString("APPLICATION", application != NULL ? application : "");
	values.AddString("VERSION", version != NULL ? version : "");
	values.AddString("RELEASE_DATE", releaseDate != NULL ? releaseDate : "");
	values.AddString("COMPANY", company != NULL ? company : "");
	values.AddString("SUPPORT_EMAIL", supportEmail != NULL ? supportEmail : "");
	license.Parse(values);
	if (fConfiguration.HasString(kLicenseField))
		fConfiguration.ReplaceString(kLicenseField, (const char*)license);
	else
		fConfiguration.AddString(kLicenseField, (const char*)license);
}

// Tells the target which step or file is being worked on. Without a target the report is dropped
// and the build goes on.
void
CreateInstallThread::UpdateUser(const char* item)
{
	BMessenger* target = Target();
	if (target == NULL)
		return;
	BMessage message(kThreadChange);
	message.AddString(kItemField, item != NULL ? item : "");
	target->SendMessage(&message);
}

void
CreateInstallThread::SetOutputPath(const char* path)
{
	fOutputPath.SetTo(path);
}

void
CreateInstallThread::SetBuilderPath(const char* path)
{
	fBuilderPath = path != NULL ? path : "";
}

// Zero or a negative number leaves the choice to _Build(), which then uses UsableCores().
void
CreateInstallThread::SetJobs(const int32& jobs)
{
	fJobs = std::max<int32>(jobs, 0);
}

// Hands target on to the thread, but deletes it when another build holds the slot, so the caller
// must not use it after B_BUSY.
status_t
CreateInstallThread::Start(BMessenger* target)
{
	bool expected = false;
	// Test and claim are one atomic step, so of two simultaneous callers only one gets the slot.
	if (!sBuildRunning.compare_exchange_strong(expected, true)) {
		delete target;
		return B_BUSY;
	}
	// The previous build of this object has freed the slot; its thread may
	// still be delivering the end report.
	for (bigtime_t waited = 0; IsRunning() && waited < kRestartWait; waited += 1000)
		snooze(1000);
	// Cleared only once the slot is ours: a refused Start() must not wipe out the cancel request
	// of a build that is still running.
	fCancel.store(false);
	{
		std::lock_guard<std::mutex> lock(fFailureLock);
		fFailedStep.clear();
		fFailedFile.clear();
		fFailureReason.clear();
	}
	status_t status = Go(kThreadName, target, B_NORMAL_PRIORITY, false);
	// BuildSlot gives the slot back only when Action() runs, so a thread that could not be started
	// has to release it here.
	if (status != B_OK)
		sBuildRunning.store(false);
	return status;
}

bool
CreateInstallThread::BuildRunning()
{
	return sBuildRunning.load();
}

// Concerns this object's thread, unlike BuildRunning(). It can still be true after the slot is
// free, while the end report is being delivered.
bool
CreateInstallThread::Building() const
{
	return IsRunning();
}

void
CreateInstallThread::Cancel()
{
	fCancel.store(true);
}

void
CreateInstallThread::CancelAndWait()
{
	if (!IsRunning())
		return;
	fCancel.store(true);
	// Action() ends at its next step and removes what it made.
	Stop();
}

const char*
CreateInstallThread::FailedStep() const
{
	std::lock_guard<std::mutex> lock(fFailureLock);
	return fFailedStep.c_str();
}

const char*
CreateInstallThread::FailedFile() const
{
	std::lock_guard<std::mutex> lock(fFailureLock);
	return fFailedFile.c_str();
}

const char*
CreateInstallThread::FailureReason() const
{
	std::lock_guard<std::mutex> lock(fFailureLock);
	return fFailureReason.c_str();
}

bool
CreateInstallThread::_Stopping() const
{
	return fCancel.load() || StopRequested();
}

// Returns B_ERROR so that callers can record and leave in one statement. Step and reason must not
// be null. Cancellation does not pass through here, so it leaves the failure texts empty.
int32
CreateInstallThread::_Fail(const char* step, const char* file, const char* reason)
{
	{
		std::lock_guard<std::mutex> lock(fFailureLock);
		fFailedStep = step;
		fFailedFile = file != NULL ? file : "";
		fFailureReason = reason;
	}
	fprintf(
	    stderr, "create installer: %s failed (%s): %s\n", step, file != NULL ? file : "", reason);
	return B_ERROR;
}

void
CreateInstallThread::_RemoveOutput()
{
	// Until unpacking has begun, a file at the output path is not this build's work, and an early
	// failure must leave it alone.
	if (!fOutputStarted || fOutputPath.Path() == NULL)
		return;
	struct stat st;
	// lstat() does not follow links, so a symbolic link with a missing target is still found and
	// removed.
	if (lstat(fOutputPath.Path(), &st) == 0)
		LibUnlink(fOutputPath.Path());
	fOutputStarted = false;
}

int32
CreateInstallThread::Action()
{
	BuildSlot slot;
	fOutputStarted = false;
	int32 result = _Build();
	// A cancel that arrives after the last check in _StoreFiles() still counts: the finished
	// installer is removed and B_CANCELED reported.
	if (result == B_OK && _Stopping())
		result = B_CANCELED;
	if (result != B_OK)
		_RemoveOutput();
	return result;
}

int32
CreateInstallThread::_Build()
{
	const char* output = fOutputPath.Path();
	if (output == NULL)
		return _Fail(kRuntimeStep, "", "No installer file was named.");

	LibAppResource builder = fBuilderPath.empty()
	    ? LibAppResource(B_READ_ONLY)
	    : LibAppResource(fBuilderPath.c_str(), B_READ_ONLY);
	BPath builderFile;
	if (!fBuilderPath.empty())
		builderFile.SetTo(fBuilderPath.c_str());
	else
		LibAppResource::GetAppPath(builderFile);
	const char* builderName = builderFile.Path() != NULL ? builderFile.Path() : "";
	if (builder.InitCheck() != B_OK)
		return _Fail(kRuntimeStep, builderName, "The program's own resources cannot be read.");

	// The files are compressed from the start, while the rest is prepared.
	int32 level = kDefaultLevel;
	int32 configured = 0;
	if (fConfiguration.FindInt32(kCompressionField, &configured) == B_OK)
		level = configured;
	std::vector<ArchivePool::Row> rows;
	BMessage instructions;
	fConfiguration.FindMessage(kInstructionsField, &instructions);
	BMessage file;
	for (int32 i = 0; instructions.FindMessage(kFileField, i, &file) == B_OK; i++) {
		// An entry without a file name still gets a row, which later fails in the pool. Dropping
		// it would silently leave a file out and shift the resource IDs of those after it.
		ArchivePool::Row row;
		const char* path = NULL;
		if (file.FindString(kFileNameField, &path) == B_OK && path != NULL)
			row.path = path;
		row.leaf = vn_path::LeafOf(row.path);
		rows.push_back(row);
	}
	size_t jobs = fJobs > 0 ? size_t(fJobs) : size_t(UsableCores());
	// Every return below destroys the pool, which waits for the zips in progress and removes the
	// temporary folder, so even a failed or cancelled build may take a moment to end.
	ArchivePool pool(std::move(rows), level, jobs, [this] { return _Stopping(); });
	if (!pool.Ready())
		return _Fail(pool.RowAt(0).leaf.c_str(), pool.RowAt(0).path.c_str(),
		    "No temporary folder could be made for the archives.");

	// The welcome sound travels inside the configuration.
	const char* sound = NULL;
	if (fConfiguration.FindString(kAudioFileField, &sound) == B_OK && sound != NULL
	    && strcmp(sound, kNoSound) != 0) {
		if (_Stopping())
			return B_CANCELED;
		UpdateUser(kSoundStep);
		BPath sounds;
		std::string soundPath = sound;
		if (find_directory(B_COMMON_SOUNDS_DIRECTORY, &sounds) == B_OK)
			soundPath = std::string(sounds.Path()) + "/" + sound;
		// Only a plain file name is accepted, because it is appended to the sounds folder.
		if (sound[0] == '\0' || strchr(sound, '/') != NULL)
			return _Fail(kSoundStep, soundPath.c_str(), "The welcome sound has no valid name.");
		LibSound audio(soundPath.c_str(), kSoundName);
		BMessage archive;
		if (!audio.IsProceeding() || audio.Archive(archive) != B_OK)
			return _Fail(kSoundStep, soundPath.c_str(), "The welcome sound could not be loaded.");
		// The configuration outlives the build, so the sound of an earlier run must go before the
		// new one is added under the same name.
		fConfiguration.RemoveName(kAudioDataField);
		fConfiguration.AddMessage(kAudioDataField, &archive);
	}

	if (_Stopping())
		return B_CANCELED;
	UpdateUser(kRuntimeStep);
	if (!builder.HasResource(LibAppResource::kArchiveType, kRuntimeID))
		return _Fail(kRuntimeStep, builderName, "The program carries no installer runtime.");
	// Set before unpacking, because a failed extraction may leave part of a file that
	// _RemoveOutput() has to delete.
	fOutputStarted = true;
	if (!builder.ExtractEntry(kRuntimeID, output, true))
		return _Fail(kRuntimeStep, output, "The installer runtime could not be unpacked there.");

	LibAppResource installer(output, B_READ_WRITE);
	if (installer.InitCheck() != B_OK)
		return _Fail(kRuntimeStep, output, "The new installer file cannot be opened.");

	if (_Stopping())
		return B_CANCELED;
	if (!builder.HasResource(LibAppResource::kArchiveType, kUninstallerID))
		return _Fail(kUninstallerStep, builderName, "The program carries no uninstaller.");
	if (!builder.CopyResource(kUninstallerID, LibAppResource::kArchiveType, installer)) {
		return _Fail(
		    kUninstallerStep, output, "The uninstaller could not be written into the installer.");
	}

	UpdateUser(kUninstallerStep);
	const char* sizeName = NULL;
	size_t sizeLength = 0;
	// A size left by an earlier build must not travel on. When the resource is missing or too
	// short, the field stays absent and the build continues.
	fConfiguration.RemoveName(kUninstallerSizeField);
	// Only a full four-byte size is taken; the platform stores it little-endian.
	if (builder.GetResourceInfo(
	        LibAppResource::kLongType, kUninstallerSizeID, &sizeName, &sizeLength)
	    && sizeLength >= kUninstallerSizeLength) {
		uint8 bytes[kUninstallerSizeLength];
		if (builder.ReadResource(
		        LibAppResource::kLongType, kUninstallerSizeID, bytes, 0, sizeof(bytes))
		    == B_OK) {
			// Assembled byte by byte, so the host's byte order does not matter: 00 10 02 00 gives
			// 0x1000 + 0x20000 = 135168.
			uint32 size = uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
			    | uint32(bytes[3]) << 24;
			fConfiguration.AddInt32(kUninstallerSizeField, int32(size));
		}
	}

	if (_Stopping())
		return B_CANCELED;
	// Flattening has to wait until here, since the sound and the uninstaller size were added above
	// and later changes would not reach the installer.
	ssize_t flatSize = fConfiguration.FlattenedSize();
	std::vector<char> flat(flatSize > 0 ? size_t(flatSize) : 0);
	if (flatSize <= 0 || fConfiguration.Flatten(flat.data(), flatSize) != B_OK)
		return _Fail(kConfigurationStep, output, "The configuration could not be prepared.");
	installer.RemoveResource(LibAppResource::kStringType, kConfigurationID);
	if (installer.AddResource(LibAppResource::kStringType, kConfigurationID, flat.data(),
	        flat.size(), kConfigurationName)
	        != B_OK
	    || installer.Sync() != B_OK)
		return _Fail(kConfigurationStep, output,
		    "The configuration could not be written into the installer.");

	return _StoreFiles(installer, pool);
}

// Archives may finish in any order but are stored in list order, and the ID follows from the
// position: the third file gets kFirstFileID + 2.
int32
CreateInstallThread::_StoreFiles(LibAppResource& installer, ArchivePool& pool)
{
	for (size_t i = 0; i < pool.Count(); i++) {
		if (_Stopping())
			return B_CANCELED;
		const ArchivePool::Row& row = pool.RowAt(i);
		UpdateUser(row.leaf.c_str());
		ArchivePool::State state = pool.Wait(i);
		if (state == ArchivePool::kSkipped)
			return B_CANCELED;
		if (state == ArchivePool::kFailed)
			return _Fail(
			    row.leaf.c_str(), row.path.c_str(), "The file could not be compressed with 'zip'.");
		bool stored = installer.AddArchive(
		    row.archive.c_str(), kFirstFileID + int32(i), row.leaf.c_str(), kArchivePieceSize);
		// Deleted whether or not storing worked, so the temporary folder does not keep archives
		// that have already been copied.
		unlink(row.archive.c_str());
		if (!stored)
			return _Fail(row.leaf.c_str(), row.path.c_str(),
			    "Its archive could not be written into the installer.");
	}
	return B_OK;
}
