#pragma once

// BApplication: the program's first looper. Run() dispatches every looper
// of the program on the calling thread (through the installed EventLoop
// variant) until Quit(); at its start it delivers the launch arguments
// (B_ARGV_RECEIVED, and documents named by them as B_REFS_RECEIVED) and then
// B_READY_TO_RUN. It sends itself B_PULSE at the pulse rate.
//
// There is one application per program: `be_app`, reachable from any thread
// through `be_app_messenger`.

#include <string>

#include "Looper.h"
#include "Messenger.h"

class BResources;
struct app_info;

class BApplication : public BLooper {
public:
	/// The signature is a MIME type "application/...".
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	/// B_OK, or B_BAD_VALUE for a bad signature or a second application.
	status_t InitCheck() const;
	const char* Signature() const;
	/// Fills info for the running program: signature, executable (its real
	/// path), the application's thread, team and launch flags.
	status_t GetAppInfo(app_info* info) const;

	/// Dispatches until Quit(); returns the thread that ran it.
	thread_id Run() override;
	/// Makes Run() return (the application object stays; main deletes it).
	void Quit() override;
	/// Asks every window-like looper (vn_QuitsWithApplication) to quit; true
	/// when all agreed and have quit.
	bool QuitRequested() override;

	virtual void ReadyToRun();
	/// Default: turns the arguments that name existing files (paths or file:
	/// URIs) into a B_REFS_RECEIVED message with "refs" for RefsReceived.
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void RefsReceived(BMessage* message);
	virtual void AboutRequested();
	virtual void Pulse();
	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	/// Microseconds between B_PULSE messages; 0 stops them.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;
	/// True until ReadyToRun() has been called.
	bool IsLaunching() const;

	/// The resources of the program's own executable (storage kit).
	static BResources* AppResources();

	/// The thread that made the application (and will run it).
	thread_id vn_AppThread() const { return fThread; }

private:
	void _Init(const char* signature, status_t* error);
	void _StartPulse();
	void _StopPulse();

	std::string fSignature;
	status_t fInitStatus;
	thread_id fThread;
	bigtime_t fPulseRate;
	int32 fPulseTimer;
	std::atomic<bool> fPulsePending;
	bool fLaunching;
	bool fQuitting;
	bool fRunning;
};

/// The program's application, or NULL.
extern BApplication* be_app;
/// A messenger to be_app (invalid while there is none).
extern BMessenger be_app_messenger;

/// Sets the arguments Run() delivers instead of the process's own command
/// line (for tests and embedders); call before Run().
void vn_set_launch_arguments(int argc, const char* const* argv);
