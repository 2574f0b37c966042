// varnook-build: builds the installer of a saved project without showing a
// window, for scripts and continuous integration. It loads the document into
// a project window that is never shown and runs that window's own Create
// Installer command, so the checks (with their texts, on standard error) and
// the installer are exactly what the window gives. Exit status 0 only when
// the installer was made.
//
//   varnook-build <project document> [--output <file>] [--replace]

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Application.h>
#include <Entry.h>
#include <Message.h>
#include <OS.h>

#include "CreateInstallThread.h"
#include "CreateInstallerCommand.h"
#include "InstallDevWin.h"
#include "InstallListView.h"
#include "LibAlert.h"
#include "ProjectDocument.h"
#include "WindowCommands.h"

namespace {

int sStatus = 1;

void
PrintUsage(FILE* to)
{
	fprintf(to, "Usage: varnook-build <project document> [--output <file>] [--replace]\n"
	            "Builds the installer of a saved project, as Create Installer does: next to\n"
	            "the document, named after the product, or at --output. An existing file is\n"
	            "replaced (moved to the Trash) only with --replace.\n");
}

std::string
Absolute(const std::string& path)
{
	if (!path.empty() && path[0] == '/')
		return path;
	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) == nullptr)
		return path;
	return std::string(cwd) + "/" + path;
}

// The folder this program lies in: Varnook's own program, which carries the
// runtime and the uninstaller, lies beside it.
std::string
OwnFolder()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return ".";
	std::string self(path, size_t(length));
	return self.substr(0, self.rfind('/'));
}

// The files of the project that are gone. The window would ask whether to
// keep or remove them; without a window the build is refused with the list.
bool
FilesPresent(const BMessage& config)
{
	BMessage instructions, entry;
	if (config.FindMessage("install_instructions", &instructions) != B_OK)
		return true;
	std::string missing;
	const char* name = nullptr;
	for (int32 i = 0; instructions.FindMessage("install_file", i, &entry) == B_OK; i++) {
		struct stat st;
		if (entry.FindString("file_name", &name) == B_OK && lstat(name, &st) != 0)
			missing += std::string(name) + "\n";
	}
	if (missing.empty())
		return true;
	fprintf(stderr, "%s%s", InstallListView::kMissingFilesText, missing.c_str());
	return false;
}

class BuildApp : public BApplication {
public:
	BuildApp(const std::string& document, const CreateInstallerCommand::Batch& batch) :
	    BApplication("application/x-vnd.Quendel.Vnbd-build"),
	    fDocument(document),
	    fBatch(batch)
	{
	}

	void
	ReadyToRun() override
	{
		fBatch.done = [](int status) {
			sStatus = status;
			be_app->PostMessage(B_QUIT_REQUESTED);
		};
		CreateInstallerCommand::SetBatch(&fBatch);
		entry_ref ref;
		if (get_ref_for_path(fDocument.c_str(), &ref) != B_OK) {
			fprintf(stderr, "'%s' could not be opened.\n", fDocument.c_str());
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
		// The window runs its loop but is never shown.
		fWindow = new InstallDevWin(0);
		fWindow->Hide();
		fWindow->Show();
		if (fWindow->Load(ref) != B_OK) {
			PostMessage(B_QUIT_REQUESTED);
			return;
		}
		fWindow->PostMessage(kCreateInstaller);
	}

	bool
	QuitRequested() override
	{
		// The build's thread finishes after its last report; the window goes
		// once it has. The project was only read: no question is asked.
		while (CreateInstallThread::BuildRunning())
			snooze(10000);
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		fWindow = nullptr;
		return true;
	}

private:
	std::string fDocument;
	CreateInstallerCommand::Batch fBatch;
	InstallDevWin* fWindow = nullptr;
};

} // namespace

int
main(int argc, char** argv)
{
	std::string document;
	CreateInstallerCommand::Batch batch;
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (arg == "--help" || arg == "-h") {
			PrintUsage(stdout);
			return 0;
		} else if (arg == "--output" && i + 1 < argc) {
			batch.output = Absolute(argv[++i]);
		} else if (arg == "--replace") {
			batch.replace = true;
		} else if (document.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
			document = Absolute(arg);
		} else {
			PrintUsage(stderr);
			return 2;
		}
	}
	if (document.empty()) {
		PrintUsage(stderr);
		return 2;
	}

	// No window is ever shown: the display is not needed.
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	LibAlertsToStream(stderr);
	BMessage config;
	if (ProjectDocument::Read(document.c_str(), config) != B_OK) {
		fprintf(stderr, "'%s' could not be opened.\n", document.c_str());
		return 1;
	}
	if (!FilesPresent(config))
		return 1;
	std::string builder = OwnFolder() + "/varnook";
	CreateInstallerCommand::SetBuilderPath(builder.c_str());

	BuildApp* app = new BuildApp(document, batch);
	app->Run();
	delete app;
	return sStatus;
}
