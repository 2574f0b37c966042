#pragma once

// The project window: a topic list on the left and the pane of the chosen
// topic on the right (About, License, Installation, Options, Requirements,
// User Scripts, Completion). It owns the project's install groups, routes
// the panes' change commands (WindowCommands.h), decides when the project is
// dirty, checks it before saving, and saves and loads it as one
// configuration message. Runs on its own looper; every command is handled
// under its lock.

#include <Entry.h>
#include <Message.h>

#include "CustomFolders.h"
#include "DocWindow.h"
#include "GroupContextList.h"
#include "LibString.h"
#include "LibStringList.h"

class BListView;
class BMessage;
class CreateInstallerCommand;
class BView;
class DestinationListWin;
class InstallAboutPane;
class InstallInstallationPane;
class InstallListView;
class TypesWindow;
class InstallCompletionPane;
class InstallLicensePane;
class InstallOptionsPane;
class InstallRequirementsPane;
class InstallScriptPane;
class LibFilePanel;

class InstallDevWin : public DocWindow {
public:
	static constexpr const char* kTopics[] = { "About", "License", "Installation", "Options",
		"Requirements", "User Scripts", "Completion" };
	static constexpr int32 kTopicCount = 7;

	// What the window tells the user.
	static constexpr const char* kGroupsOpenError
		= "Please finish making the changes in the install groups window before saving.";
	static constexpr const char* kAppNameMissing = "Application Name missing";
	static constexpr const char* kNoFilesError
		= "The installation folder selected is empty.  Please add at least one file or folder.";
	static constexpr const char* kCreatedFolderMissing = "Created Folder name is required.";
	static constexpr const char* kDiskSpaceZero = "Volume needs more than zero bytes set.";
	static constexpr const char* kNoGroupsError
		= "At least one group needs to be defined. Please add a group prior to saving.";
	static constexpr const char* kOpenPrompt
		= "Do you want to save changes to '%s' before opening a new file?";
	static constexpr const char* kNewFoldersInfo
		= "The following custom destinations were added, since they did not already exist:\n";

	/// The sound list is filled (posted by the application's first pulse).
	static constexpr uint32 kScanSounds = 'scsn';
	/// What loading a document found (missing files, new destinations) is
	/// told once the window shows (posted by a load into a hidden window).
	static constexpr uint32 kReportLoad = 'rpld';

	InstallDevWin(const long& index);
	~InstallDevWin() override;

	// Document hooks.
	bool AboutToSave() override;
	bool SaveDoc() override;
	status_t LoadDoc() override;
	bool AdditionalFileItems() override;
	void SaveFileName(LibString& name) override;
	void OpenMenuSelected() override;
	/// Before every command of the menus: takes the groups window's pending edits.
	bool CommitPendingEdit() override;

	/// Appends every top-level field of the project to config.
	void GetConfiguration(BMessage& config);
	/// Merges the document's custom folders into the window's.
	void CheckForNewCustomFolders(BMessage& config);
	/// Asks about missing files and tells about added destinations: at
	/// once when the window is on screen, otherwise after it has drawn.
	void ReportLoad();

	void TopicSelected();
	void ChangeTopic(const char* name);
	const char* CurrentTopic() const { return fCurrentTopic; }

	bool VerifyFiles();
	void ShowTypesWindow();
	void UpdateGroups();
	void SaveInstallGroups();
	void ListDestinations();
	void DestinationsClose();
	void AddCustomDestination(BMessage* request);
	void RemoveCustomDestination(BMessage* request);
	void UpdateDestinations();

	void BuildSharedLibraryList();
	void AddDependentApp();
	void AddSelectedDependentApp(BMessage* message);

	void AboutInformationChanged();
	void ReadPreferences();
	void WritePreferences();
	void CreateInstaller();
	void ThreadChange(BMessage* message);
	void PlayAudio();
	void ScanSoundFolder();
	void ProcessDroppedFile(const entry_ref& ref);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void Quit() override;

	GroupContextList& Groups() { return fGroups; }
	CustomFolders& Folders();
	InstallAboutPane* AboutPane() const { return fAbout; }
	InstallLicensePane* LicensePane() const { return fLicense; }
	InstallOptionsPane* OptionsPane() const { return fOptions; }
	InstallRequirementsPane* RequirementsPane() const { return fRequirements; }
	InstallScriptPane* ScriptPane() const { return fScripts; }
	InstallCompletionPane* CompletionPane() const { return fCompletion; }
	InstallInstallationPane* InstallationPane() const { return fInstallation; }
	InstallListView* InstallList() const;
	TypesWindow* GroupsWindow() const { return fTypesWindow; }
	CreateInstallerCommand* InstallerCommand() const { return fCreateInstaller; }
	DestinationListWin* DestinationsWindow() const { return fDestinations; }
	BListView* TopicList() const { return fTopics; }
	bool SoundsScanned() const { return fSoundsScanned; }

private:
	void _BuildMenus();
	void _BuildViews();
	void _SetNewProjectDefaults();
	/// Every pane back to what a new window shows.
	void _ResetToDefaults();
	void _ApplyConfiguration(BMessage& config);
	BView* _Pane(const char* topic) const;

	// The install file list lives in the Installation pane; these are the
	// window's only ways into it.
	void _WriteInstallList(BMessage& instructions, BMessage& customFolders);
	void _ReadInstallList(BMessage& instructions);
	int32 _CountInstallFiles();
	bool _VerifyInstallFiles(bool& changed);
	void _SetShowBeOSFolders(bool show);
	/// Takes what the groups window is editing; marks the project changed when it was.
	void _TakeGroupEdits();

	BListView* fTopics;
	InstallAboutPane* fAbout;
	InstallLicensePane* fLicense;
	InstallInstallationPane* fInstallation;
	TypesWindow* fTypesWindow;
	DestinationListWin* fDestinations;
	InstallOptionsPane* fOptions;
	InstallRequirementsPane* fRequirements;
	InstallScriptPane* fScripts;
	InstallCompletionPane* fCompletion;

	GroupContextList fGroups;
	LibString fCurrentTopic;
	/// Own folders this window removed or renamed, so that writing the
	/// preferences does not bring them back from the file.
	LibStringList fRemovedFolders;
	LibFilePanel* fAppPanel;
	BMessage fDefaults;
	bool fSoundsScanned;
	/// A load into the hidden window left its report for when it shows.
	bool fReportPending;
	/// The destinations a load added, told with that report.
	LibString fAddedFoldersReport;
	CreateInstallerCommand* fCreateInstaller;
	/// Whether the machine's shared libraries are in the Requirements pane's list.
	bool fLibrariesListed;
};
