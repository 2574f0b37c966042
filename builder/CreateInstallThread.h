#pragma once

// CreateInstallThread: builds an installer file in a thread of its own.
//
// The installer is the runtime program unpacked from the builder's resource
// 'RAWT' 2000, carrying the uninstaller archive ('RAWT' 2001, copied), the
// flattened configuration ('CSTR' 2002 "VNK:configuration") and one zip
// archive per file to install ('RAWT' 2100 + i, named with the file's leaf
// name). Before each step the thread sends 'LThC' with "item" (the step) to
// its target; at the end LibThread sends 'LThC' with "status".
//
// The archives are made side by side, one zip process per file up to the
// number of cores, each into a temporary archive of its own, and stored in
// list order, so the file is byte for byte the one a build that compresses
// one file after another makes.
//
// Action() returns 0 only when every step worked. Otherwise it stops, removes
// the incomplete output file and returns B_ERROR (FailedStep, FailedFile and
// FailureReason tell what failed) or B_CANCELED after Cancel().
//
// Only one build runs in the process at a time: Start() refuses while any
// build runs (BuildRunning()).

#include <atomic>
#include <mutex>
#include <string>

#include <Message.h>
#include <Path.h>
#include <SupportDefs.h>

#include "LibThread.h"

class BMessenger;

class CreateInstallThread : public LibThread {
public:
	static constexpr const char* kThreadName = "create_install_thread";
	static constexpr int32 kRuntimeID = 2000;
	static constexpr int32 kUninstallerID = 2001;
	static constexpr int32 kConfigurationID = 2002;
	static constexpr int32 kUninstallerSizeID = 2003;
	static constexpr int32 kFirstFileID = 2100;
	static constexpr const char* kConfigurationName = "VNK:configuration";
	static constexpr const char* kUninstallerSizeField = "VNK:deinstaller_size";
	static constexpr const char* kSoundStep = "Sound";
	static constexpr const char* kRuntimeStep = "Installer";
	static constexpr const char* kUninstallerStep = "Deinstaller";
	static constexpr int kDefaultLevel = 6;

	CreateInstallThread();
	int32 Action() override;
	virtual ~CreateInstallThread();

	/// Replaces the configuration's "license" by its text with the tags filled in.
	void UpdateLicense(const char* application, const char* version, const char* releaseDate,
	    const char* company, const char* supportEmail);
	/// Sends 'LThC' with "item" to the target, without waiting for a reply.
	void UpdateUser(const char* item);

	/// The configuration to store: emptied and refilled by the owner before
	/// each start, never touched while the thread runs.
	BMessage&
	Configuration()
	{
		return fConfiguration;
	}
	/// The installer file to create.
	void SetOutputPath(const char* path);
	const BPath&
	OutputPath() const
	{
		return fOutputPath;
	}

	/// Starts the build (Go with the thread name, priority B_NORMAL_PRIORITY,
	/// not waiting). B_BUSY, and target deleted, while a build runs anywhere
	/// in the process.
	status_t Start(BMessenger* target);
	/// Whether a build runs anywhere in the process.
	static bool BuildRunning();
	/// Whether this object's build runs.
	bool Building() const;
	/// Asks the build to stop before its next step; returns at once.
	void Cancel();
	/// Cancels, waits until the thread has ended (no end report is sent) and
	/// makes sure no incomplete output is left.
	void CancelAndWait();

	/// The step that failed in the last build ("Sound", "Installer",
	/// "Deinstaller", "Configuration" or a file's leaf name); empty after a
	/// success.
	const char* FailedStep() const;
	/// The file that step was about.
	const char* FailedFile() const;
	/// Why it failed, as a sentence for the user.
	const char* FailureReason() const;

	/// The builder whose payload resources are used (NULL: the running
	/// program's own file).
	void SetBuilderPath(const char* path);
	/// How many files are compressed at once (0: the number of cores).
	void SetJobs(const int32& jobs);

private:
	class ArchivePool;

	int32 _Build();
	int32 _StoreFiles(class LibAppResource& output, ArchivePool& pool);
	bool _Stopping() const;
	int32 _Fail(const char* step, const char* file, const char* reason);
	void _RemoveOutput();

	BPath fOutputPath;
	BMessage fConfiguration;
	std::string fBuilderPath;
	int32 fJobs;
	std::atomic<bool> fCancel;
	bool fOutputStarted;

	mutable std::mutex fFailureLock;
	std::string fFailedStep;
	std::string fFailedFile;
	std::string fFailureReason;
};
