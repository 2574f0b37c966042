/*
 * Makes the project windows, recognises project files by their content, tells windows when to scan
 * for sounds and plays one sound at a time. The scan waits for the first pulse that finds a
 * window; Pulse then posts kScanSounds to the open windows and turns itself off, and NewWindow
 * posts it to those made later. A window asks for a sound by posting kPlayAudio, which
 * MessageReceived passes to PlayAudio.
 */
#include "InstallDevApp.h"

#include <cstring>

#include <File.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>
#include <SimpleGameSound.h>

#include "InstallDevWin.h"
#include "LibAppInfo.h"
#include "ProjectDocument.h"
#include "WindowCommands.h"

InstallDevApp::InstallDevApp(bool ownVersion)
	:
	DocApp(kSignature, kName, kAboutText),
	fWindow(nullptr),
	fSoundsScanned(false),
	fPlaying(nullptr)
{
	if (ownVersion)
		LibSetAppVersion(1, 2, 1, "Creates Installer",
			"Varnook describes an installer and builds it as one program", 5, 0);
	TypeFilter().AddType("application/x-vnd.Be-directory");
	TypeFilter().AddType("text/x-vnprj");
	SetPulseRate(kPulseRate);
}

InstallDevApp::~InstallDevApp()
{
	delete fPlaying;
}

DocWindow*
InstallDevApp::NewWindow(bool show)
{
	InstallDevWin* window = new InstallDevWin(NextWindowIndex());
	fWindow = window;
	AddWindow(window);
	// Started hidden and centred; shown when asked.
	window->Run();
	window->SetPosition(LibWindow::SP_CENTER);
	if (show)
		window->Show();
	// Windows made after the first pulse fill their sounds at once.
	if (fSoundsScanned)
		window->PostMessage(InstallDevWin::kScanSounds);
	return window;
}

bool
InstallDevApp::IsDocumentContent(const entry_ref& ref)
{
	BPath path(&ref);
	if (path.InitCheck() != B_OK)
		return false;
	// The magic of a flattened message first: other files are passed over
	// without reading more than its four bytes.
	char magic[4];
	{
		// The inner block closes this file before ProjectDocument::Read gets the path. A file
		// shorter than four bytes fails the size test.
		BFile file(path.Path(), B_READ_ONLY);
		if (file.InitCheck() != B_OK || file.Read(magic, sizeof(magic)) != ssize_t(sizeof(magic))
		    || memcmp(magic, "VNMg", sizeof(magic)) != 0)
			return false;
	}
	BMessage config;
	return ProjectDocument::Read(path.Path(), config) == B_OK;
}

void
InstallDevApp::Pulse()
{
	// With no window open yet the pulse stays on and tries again after another kPulseRate, two
	// seconds.
	if (fSoundsScanned || CountWindows() == 0)
		return;
	// Every project window gets its sound list, not only the first.
	for (int32 i = 0; i < CountWindows(); i++) {
		DocWindow* window = WindowAtPosition(i);
		if (window != nullptr)
			window->PostMessage(InstallDevWin::kScanSounds);
	}
	fSoundsScanned = true;
	SetPulseRate(0);
}

void
InstallDevApp::PlayAudio(const char* file)
{
	// Deleting the old sound ends it, so a null or empty name just stops the playing. The pointer
	// is cleared because the returns below would otherwise leave it for a second delete.
	delete fPlaying;
	fPlaying = nullptr;
	if (file == nullptr || file[0] == '\0')
		return;
	BPath path;
	if (find_directory(B_COMMON_SOUNDS_DIRECTORY, &path) != B_OK)
		return;
	path.Append(file);
	entry_ref ref;
	if (get_ref_for_path(path.Path(), &ref) != B_OK)
		return;
	// Kept in a member because StartPlaying returns while the sound still plays.
	fPlaying = new BSimpleGameSound(&ref);
	if (fPlaying->InitCheck() == B_OK)
		fPlaying->StartPlaying();
}

void
InstallDevApp::MessageReceived(BMessage* message)
{
	if (message->what == kPlayAudio) {
		const char* file = nullptr;
		if (message->FindString("file", &file) == B_OK)
			PlayAudio(file);
		return;
	}
	DocApp::MessageReceived(message);
}
