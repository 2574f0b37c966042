#pragma once

// The application: one project window per open project, started on the
// document framework. It writes its own version information, opens the
// project documents it is given, fills the windows' sound lists two seconds
// after the start and plays the welcome sounds.

#include "DocApp.h"

class BSimpleGameSound;
class InstallDevWin;

class InstallDevApp : public DocApp {
public:
	static constexpr const char* kSignature = "application/x-vnd.Quendel.Vnbd";
	static constexpr const char* kName = "Varnook";
	static constexpr const char* kAboutText = "15 June 2000";
	static constexpr bigtime_t kPulseRate = 2000000;

	/// ownVersion false leaves the program file's version information alone
	/// (for programs that are not Varnook, such as tests).
	explicit InstallDevApp(bool ownVersion = true);
	~InstallDevApp() override;

	DocWindow* NewWindow(bool show) override;
	/// A project document that lost its type: a file that starts with a
	/// flattened message holding a project.
	bool IsDocumentContent(const entry_ref& ref) override;
	void Pulse() override;
	/// Plays the sound of that name from the common sounds folder.
	void PlayAudio(const char* file);
	void MessageReceived(BMessage* message) override;

	InstallDevWin* LastWindow() const { return fWindow; }
	bool SoundsScanned() const { return fSoundsScanned; }

private:
	InstallDevWin* fWindow;
	bool fSoundsScanned;
	BSimpleGameSound* fPlaying;
};
