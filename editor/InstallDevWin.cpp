/*
 * Runs one project window: it builds the seven topic panes, turns menu and control messages into
 * calls on them, and moves the project between the panes and one BMessage. GetConfiguration
 * gathers that message for saving; LoadDoc reads one, goes back to the snapshot in fDefaults and
 * applies the project over it. The custom folders live in the install list and are shared with the
 * destinations window and the preferences file, while fGroups is shared with the groups window.
 * Edits still open in the groups window must be taken in by _TakeGroupEdits before the project is
 * gathered or its dirty state is tested.
 */
#include "InstallDevWin.h"

#include <cstdio>
#include <cstring>

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <ListView.h>
#include <Message.h>
#include <NodeMonitor.h>
#include <OS.h>
#include <Path.h>
#include <StringItem.h>
#include <TabView.h>
#include <View.h>

#include "ConfigValues.h"
#include "CreateInstallerCommand.h"
#include "DependentApp.h"
#include "DocApp.h"
#include "DestinationListWin.h"
#include "InsertApplications.h"
#include "LibAppInfo.h"
#include "InstallAboutPane.h"
#include "InstallCompletionPane.h"
#include "InstallDevApp.h"
#include "InstallInstallationPane.h"
#include "InstallListView.h"
#include "InstallLicensePane.h"
#include "InstallOptionsPane.h"
#include "InstallRequirementsPane.h"
#include "FolderNameEntry.h"
#include "InstallScriptPane.h"
#include "ScriptView.h"
#include "LibAlert.h"
#include "LibEditEntry.h"
#include "LibEditNumUnits.h"
#include "LibFilePanel.h"
#include "LibStdDirs.h"
#include "MainMenuBar.h"
#include "PreferenceFiles.h"
#include "ProjectDocument.h"
#include "SharedLibraries.h"
#include "TypesWindow.h"
#include "WindowCommands.h"

namespace {

const BRect kWindowFrame(0, 0, 580, 285);
const int32 kCompressionLevel = 6;
const char* const kProgramType = "application/x-vnd.Be-elfexecutable";
const char* const kFolderType = "application/x-vnd.Be-directory";

// The machine's memory in megabytes, as far as the memory field holds it.
int32
machine_memory_megabytes()
{
	system_info info;
	if (get_system_info(&info) != B_OK)
		return 0;
	// Widened to 64 bits before multiplying, since 1048576 pages of 4096 bytes are already 4 GB,
	// too much for 32 bits. The division rounds down: 65536 such pages give 256.
	int64 megabytes = int64(info.max_pages) * int64(B_PAGE_SIZE) / (1024 * 1024);
	if (megabytes < 0)
		megabytes = 0;
	if (megabytes > InstallRequirementsPane::kMaxRam)
		megabytes = InstallRequirementsPane::kMaxRam;
	return int32(megabytes);
}

// A folder name a project may bring along: the rules of the destination requests.
bool
acceptable_folder_name(const char* name)
{
	// The null and empty tests come first because strcmp and strchr need a real string. Names read
	// from a project and from the preferences both pass through here.
	return name != nullptr && name[0] != '\0' && strcmp(name, CustomFolders::kUserSelectedName) != 0
		&& !LibStdDirNameExists(name) && strchr(name, ';') == nullptr;
}

} // namespace

InstallDevWin::InstallDevWin(const long& index)
	:
	DocWindow(kWindowFrame, "Varnook", index, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE),
	fTopics(nullptr),
	fAbout(nullptr),
	fLicense(nullptr),
	fInstallation(nullptr),
	fTypesWindow(nullptr),
	fDestinations(nullptr),
	fOptions(nullptr),
	fRequirements(nullptr),
	fScripts(nullptr),
	fCompletion(nullptr),
	fCurrentTopic("About"),
	fAppPanel(nullptr),
	fSoundsScanned(false),
	fReportPending(false),
	fCreateInstaller(new CreateInstallerCommand(this)),
	fLibrariesListed(false)
{
	Lock();
	SetTitle("Varnook");
	SetName("InstallDevWin");
	_BuildMenus();
	_BuildViews();
	_SetNewProjectDefaults();
	// Needs the panes, and comes before the snapshot is taken, so the stored company, support
	// address and licence text are already in place when fDefaults is filled.
	ReadPreferences();
	_SetShowBeOSFolders(false);
	// What a new window shows is what every document starts from.
	fDefaults.MakeEmpty();
	GetConfiguration(fDefaults);
	// A new window starts without unsaved changes, whatever the set-up calls above did to the
	// flag.
	Dirty(false);
	Unlock();
}

InstallDevWin::~InstallDevWin()
{
	// This body runs before the base class destroys the views, so fTopics can still be used below.
	// Quit clears fAppPanel after deleting it, which makes the second delete harmless.
	delete fCreateInstaller;
	delete fAppPanel;
	// The topic list does not own the rows the window made.
	while (fTopics->CountItems() > 0)
		delete fTopics->RemoveItem(fTopics->CountItems() - 1);
}

void
InstallDevWin::_BuildMenus()
{
	SetFileMenu(0, false);
	MainMenuBar* bar = MenuBar();
	bar->AddMenu("Options");
	bar->AddMenuItem("Install Groups...", kShowGroups, 'G');
	bar->AddMenuItem("Destinations...", kListDestinations);
	bar->AddMenuItem("Show BeOS Destinations", kShowBeOSFolders);
	// The window opens on the About topic; TopicSelected enables this item only while the
	// Installation pane is shown.
	bar->Disable(kShowBeOSFolders);
}

bool
InstallDevWin::AdditionalFileItems()
{
	MenuBar()->AddSeparator();
	MenuBar()->AddMenuItem("Create Installer", kCreateInstaller);
	return true;
}

void
InstallDevWin::_BuildViews()
{
	BRect bounds = Bounds();
	bounds.top = ContentTop();
	BView* view = new BView(bounds, "view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);
	float height = view->Bounds().Height();

	BBox* itemFrame = new BBox(BRect(10, 15, 100, height - 10), "item_frame");
	view->AddChild(itemFrame);
	fTopics = new BListView(itemFrame->Bounds().InsetByCopy(2, 2), "items",
		B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
	// The row text is also the key to the pane: _Pane looks for a view whose name equals it, so a
	// topic and its pane's view name must change together.
	for (const char* topic : kTopics)
		fTopics->AddItem(new BStringItem(topic));
	itemFrame->AddChild(fTopics);

	BRect pane(110, 10, 570, height - 10);
	fAbout = new InstallAboutPane(pane);
	fLicense = new InstallLicensePane(pane);
	// The Installation pane with the install file list (which owns the custom folders).
	fInstallation = new InstallInstallationPane(pane);
	fOptions = new InstallOptionsPane(pane);
	fRequirements = new InstallRequirementsPane(pane);
	fScripts = new InstallScriptPane(pane);
	fCompletion = new InstallCompletionPane(pane);
	BView* panes[] = { fAbout, fLicense, fInstallation, fOptions, fRequirements, fScripts,
		fCompletion };
	// Hide and Show calls are counted by the view, so each pane must get one Show for one Hide.
	// TopicSelected keeps that balance from here on.
	for (BView* each : panes) {
		view->AddChild(each);
		if (each != fAbout)
			each->Hide();
	}
	// Selected before the selection message is set, so this first choice sends no kTopicSelected.
	fTopics->Select(0);
	fTopics->SetSelectionMessage(new BMessage(kTopicSelected));
	fTopics->SetTarget(this);
}

void
InstallDevWin::_SetNewProjectDefaults()
{
	fOptions->SetLog(true);
	fOptions->SetSaveReplaced(true);
	fCompletion->SetDisplayFolder(true);
	fRequirements->SetRamAmount(machine_memory_megabytes());
	// This call and the next also answer kDiskSpaceNeeded and kRamNeeded. A control set from code
	// sends no message, so set-up and _ApplyConfiguration have to make the calls themselves.
	fRequirements->RequiredDiskSpace();
	fRequirements->RequiredPhysicalRam();
	// The machine's libraries are listed when the list is first needed (the
	// Requirements pane shown, a project read): scanning the library folders
	// takes longer than showing the window.
	fScripts->UpdateScriptFooter(kBootScriptTag);
	fScripts->UpdateScriptFooter(kSetupEnvTag);
	fScripts->UpdateScriptFooter(kProfileTag);
	fGroups.SetDefault();
}

CustomFolders&
InstallDevWin::Folders()
{
	return InstallList()->Folders();
}

InstallListView*
InstallDevWin::InstallList() const
{
	return fInstallation->InstallList();
}

// #pragma mark - The install file list

void
InstallDevWin::_WriteInstallList(BMessage& instructions, BMessage& customFolders)
{
	InstallList()->Write(instructions, customFolders);
}

void
InstallDevWin::_ReadInstallList(BMessage& instructions)
{
	InstallList()->Read(instructions);
}

int32
InstallDevWin::_CountInstallFiles()
{
	return InstallList()->CountFileItems();
}

bool
InstallDevWin::_VerifyInstallFiles(bool& changed)
{
	changed = false;
	return InstallList()->VerifyFiles(&changed);
}

void
InstallDevWin::_SetShowBeOSFolders(bool show)
{
	MenuBar()->SetMarked(kShowBeOSFolders, show);
	InstallList()->SetShowBeOSFolders(show);
}

bool
InstallDevWin::CommitPendingEdit()
{
	// A save, close or build never goes without what is being typed there.
	_TakeGroupEdits();
	return DocWindow::CommitPendingEdit();
}

void
InstallDevWin::_TakeGroupEdits()
{
	if (fTypesWindow == nullptr)
		return;
	// CommitEdits takes what is still being typed, so it goes before SaveFiles. Only its result
	// marks the project dirty here; a plain save with nothing typed leaves the flag as it was.
	bool changed = fTypesWindow->CommitEdits();
	fTypesWindow->SaveFiles(InstallList());
	if (changed)
		Dirty(true);
}

// #pragma mark - Configuration

void
InstallDevWin::GetConfiguration(BMessage& config)
{
	// Starts empty, so a project that has no document yet records an empty folder name.
	char leaf[B_FILE_NAME_LENGTH] = "";
	if (HasDocument())
		Document().GetName(leaf);
	config.AddString("install_folder_name", leaf);
	// Must come before the groups and the install list are written below, or the message would
	// miss the open edits.
	_TakeGroupEdits();

	BMessage groups;
	fGroups.Write(groups);
	config.AddMessage("groups", &groups);

	fAbout->GetConfiguration(config);
	fLicense->GetConfiguration(config);

	BMessage instructions;
	BMessage customFolders;
	_WriteInstallList(instructions, customFolders);
	// The instructions are moved into the message, so nothing may read them after this line. The
	// folders stay behind in customFolders, which the start-up step below may still extend.
	config.vn_AddMessage("install_instructions", std::move(instructions));

	// With the start-up option on, the StartUp folder's record has to travel with the project even
	// when the install list did not write it. If customFolders holds two other folders, the loop
	// ends at index 2 with carried still false, and the record is added as the third. If it is
	// already there, it is not added twice.
	if (fOptions->CreateStartUp()) {
		bool carried = false;
		BMessage folder;
		for (int32 i = 0; customFolders.FindMessage("custom_folder", i, &folder) == B_OK; i++) {
			const char* name = nullptr;
			if (folder.FindString("custom_folder_name", &name) == B_OK
				&& strcmp(name, CustomFolders::kStartUpName) == 0) {
				carried = true;
				break;
			}
		}
		CustomFolder* startUp = Folders().Find(CustomFolders::kStartUpName);
		if (!carried && startUp != nullptr) {
			BMessage record;
			startUp->Write(record);
			customFolders.AddMessage("custom_folder", &record);
		}
	}
	// The outer message and the records in it have the same field name; CheckForNewCustomFolders
	// unpacks the same two levels.
	config.AddMessage("custom_folder", &customFolders);

	fOptions->GetConfiguration(config);
	config.AddBool("opt_show_beos_folders", MenuBar()->IsMarked(kShowBeOSFolders));
	config.AddInt32("opt_compression", kCompressionLevel);

	fRequirements->GetConfiguration(config);
	fScripts->GetConfiguration(config);
	fCompletion->GetConfiguration(config);
}

bool
InstallDevWin::SaveDoc()
{
	BMessage config;
	GetConfiguration(config);
	return WriteDocument(config, ProjectDocument::kMimeType, ProjectDocument::kAppSignature);
}

status_t
InstallDevWin::LoadDoc()
{
	BPath path;
	if (Document().GetPath(&path) != B_OK)
		return B_NO_INIT;
	// The file is read in full before anything in the window changes, so a failed read leaves the
	// present project as it was.
	BMessage config;
	status_t status = ProjectDocument::Read(path.Path(), config);
	if (status != B_OK)
		return status;

	// What the groups window was editing belongs to the project going away.
	if (fTypesWindow != nullptr)
		fTypesWindow->DiscardEdits();
	// The snapshot goes in first and the project over it, so a pane that skips absent fields shows
	// a default and not the value of the project before.
	_ResetToDefaults();
	_ApplyConfiguration(config);
	// Cleared after the panes are filled but before ReportLoad: VerifyFiles there may change the
	// list, and the dirty mark it then sets has to stay.
	Dirty(false);
	// Emptied first, because CheckForNewCustomFolders fills it only when it adds a folder and
	// ReportLoad shows whatever it finds.
	fAddedFoldersReport = "";
	CheckForNewCustomFolders(config);
	UpdateGroups();
	// Missing files are reported by the install list. A window that is not
	// on screen yet (a document opened into a new window) would stand blank
	// behind the alerts: they come once it has shown and drawn.
	if (IsHidden()) {
		// The flag lets several loads into a hidden window share one message. If ReportLoad has
		// run in the meantime, the flag is down and MessageReceived ignores the late message.
		if (!fReportPending)
			PostMessage(kReportLoad);
		fReportPending = true;
	} else
		ReportLoad();
	return B_OK;
}

void
InstallDevWin::ReportLoad()
{
	fReportPending = false;
	// Draws what is waiting before the alerts of VerifyFiles can cover the window.
	UpdateIfNeeded();
	VerifyFiles();
	if (fAddedFoldersReport.Length() > 0) {
		LibInfoNoWait("%s%s", kNewFoldersInfo, (const char*)fAddedFoldersReport);
		fAddedFoldersReport = "";
	}
}

void
InstallDevWin::_ResetToDefaults()
{
	fGroups.SetDefault();
	fLicense->EndPreview();
	_ApplyConfiguration(fDefaults);
}

void
InstallDevWin::_ApplyConfiguration(BMessage& config)
{
	// A project without a groups message gets the default groups; one that has the message is read
	// as it is.
	if (ConfigValues::Has(config, "groups", B_MESSAGE_TYPE)) {
		BMessage groups = ConfigValues::Message(config, "groups");
		fGroups.Read(groups);
	} else
		fGroups.AddDefaultGroups();

	fAbout->SetConfiguration(config);
	fLicense->SetConfiguration(config);

	BMessage instructions = ConfigValues::Message(config, "install_instructions");
	_ReadInstallList(instructions);

	fOptions->SetConfiguration(config);
	_SetShowBeOSFolders(ConfigValues::Bool(config, "opt_show_beos_folders"));

	// The project's libraries are selected in the list of the machine's.
	BuildSharedLibraryList();
	fRequirements->SetConfiguration(config);
	fScripts->SetConfiguration(config);
	fCompletion->SetConfiguration(config);

	fRequirements->RequiredDiskSpace();
	fRequirements->RequiredPhysicalRam();
	fScripts->UpdateScriptFooter(kBootScriptTag);
	fScripts->UpdateScriptFooter(kSetupEnvTag);
	fScripts->UpdateScriptFooter(kProfileTag);
	fAbout->UpdateImageView();
}

void
InstallDevWin::CheckForNewCustomFolders(BMessage& config)
{
	BMessage folders = ConfigValues::Message(config, "custom_folder");
	LibString added;
	BMessage record;
	for (int32 i = 0; folders.FindMessage("custom_folder", i, &record) == B_OK; i++) {
		CustomFolder folder;
		folder.Read(record);
		const char* name = folder.Name();
		// Refused and already known names are skipped without a word, so a project cannot replace
		// a folder definition the user has under the same name.
		if (!acceptable_folder_name(name) || Folders().IsCustom(name))
			continue;
		Folders().Add(folder);
		// fRemovedFolders holds the names this window took away. A folder that comes back has to
		// leave it, or WritePreferences would go on treating the name as removed.
		fRemovedFolders.Remove(name);
		added += name;
		added += "\n";
	}
	// Without a new folder neither the preferences file nor the destination lists are touched.
	if (added.Length() > 0) {
		fAddedFoldersReport = added;
		WritePreferences();
		UpdateDestinations();
	}
}

// #pragma mark - Saving

bool
InstallDevWin::AboutToSave()
{
	if (!Lock())
		return false;
	// Taken first, so the group count tested at the end includes what was being typed.
	_TakeGroupEdits();
	bool ok = true;
	LibString name = fAbout->AppName();
	name.StripLeadingSpaces();
	name.StripTrailingSpaces();
	LibString created = fOptions->CreatedFolder();
	created.StripLeadingSpaces();
	created.StripTrailingSpaces();
	// The checks form one chain, so one save attempt reports the first problem only. The failing
	// branches for the panes bring up their topic before the error, so the user sees the field
	// meant. A name of blanks alone is stripped to length 0 and counts as missing.
	if (name.Length() == 0) {
		ChangeTopic("About");
		fAbout->AppNameEntry()->MakeFocus(true);
		LibError("%s", kAppNameMissing);
		ok = false;
	} else if (_CountInstallFiles() == 0) {
		ChangeTopic("Installation");
		LibError("%s", kNoFilesError);
		ok = false;
	} else if (created.Length() == 0) {
		ChangeTopic("Options");
		fOptions->CreatedFolderEntry()->MakeFocus(true);
		LibError("%s", kCreatedFolderMissing);
		ok = false;
	} else if (!FolderNameEntry::IsFolderName(created)) {
		ChangeTopic("Options");
		fOptions->CreatedFolderEntry()->MakeFocus(true);
		LibError(FolderNameEntry::kNotAFolderName, (const char*)created);
		// Hands the format text itself to LibError with the refused name as its argument, unlike
		// the fixed texts above.
		ok = false;
	} else if (fRequirements->DiskSpaceNeeded() && fRequirements->DiskSpaceAmount() <= 0) {
		ChangeTopic("Requirements");
		fRequirements->Tabs()->Select(0);
		fRequirements->DiskSpaceEntry()->MakeFocus(true);
		LibError("%s", kDiskSpaceZero);
		ok = false;
	} else if (!fScripts->Verify()) {
		ChangeTopic("User Scripts");
		ok = false;
	} else if (fGroups.Size() == 0) {
		LibError("%s", kNoGroupsError);
		ShowTypesWindow();
		ok = false;
	}
	Unlock();
	return ok;
}

void
InstallDevWin::SaveFileName(LibString& name)
{
	name = fAbout->AppName();
	// App name "Paint" with version "1.2" gives "Paint-1.2"; with an empty version it gives
	// "PaintFolder".
	if (strlen(fAbout->Version()) == 0)
		name += "Folder";
	else {
		name += "-";
		name += fAbout->Version();
	}
}

void
InstallDevWin::OpenMenuSelected()
{
	// Open edits can make the project dirty, so they are taken before the test. Cancelling, or a
	// save that fails, keeps the present project; an answer that declines saving goes on to the
	// open panel.
	_TakeGroupEdits();
	if (IsDirty()) {
		SaveAnswer answer = AskToSave(kOpenPrompt);
		if (answer == kCancelSave)
			return;
		if (answer == kSave && !Save())
			return;
	}
	DocWindow::OpenMenuSelected();
}

// #pragma mark - Topics

BView*
InstallDevWin::_Pane(const char* topic) const
{
	BView* panes[] = { fAbout, fLicense, fInstallation, fOptions, fRequirements, fScripts,
		fCompletion };
	for (BView* pane : panes) {
		if (pane != nullptr && strcmp(pane->Name(), topic) == 0)
			return pane;
	}
	return nullptr;
}

void
InstallDevWin::TopicSelected()
{
	int32 selected = fTopics->CurrentSelection();
	BStringItem* item
		= selected >= 0 ? dynamic_cast<BStringItem*>(fTopics->ItemAt(selected)) : nullptr;
	if (item == nullptr) {
		// A click beside the topics keeps the current one.
		for (int32 i = 0; i < fTopics->CountItems(); i++) {
			BStringItem* each = dynamic_cast<BStringItem*>(fTopics->ItemAt(i));
			if (each != nullptr && fCurrentTopic == each->Text()) {
				// SetSelectionMessage frees the message it replaces, so a copy is made first. The
				// list has no message while the row is selected again, which keeps this repair
				// from sending another kTopicSelected.
				BMessage* message = fTopics->SelectionMessage() != nullptr
					? new BMessage(*fTopics->SelectionMessage())
					: nullptr;
				fTopics->SetSelectionMessage(nullptr);
				fTopics->Select(i);
				fTopics->SetSelectionMessage(message);
				break;
			}
		}
		return;
	}
	// ChangeTopic calls this method directly and the list's own message arrives afterwards; that
	// second call ends here. Going on would hide and show the same pane for nothing.
	if (fCurrentTopic == item->Text())
		return;
	BView* old = _Pane(fCurrentTopic);
	BView* pane = _Pane(item->Text());
	// An unknown topic leaves the old pane showing, since nothing has been hidden yet.
	if (pane == nullptr)
		return;
	// Fills the library list before the pane appears. The first visit pays for the scan, later
	// ones return at once.
	if (pane == fRequirements)
		BuildSharedLibraryList();
	if (old != nullptr)
		old->Hide();
	pane->Show();
	fCurrentTopic = item->Text();
	if (fCurrentTopic == "Installation")
		MenuBar()->Enable(kShowBeOSFolders);
	else
		MenuBar()->Disable(kShowBeOSFolders);
}

void
InstallDevWin::ChangeTopic(const char* name)
{
	for (int32 i = 0; i < fTopics->CountItems(); i++) {
		BStringItem* item = dynamic_cast<BStringItem*>(fTopics->ItemAt(i));
		if (item != nullptr && strcmp(item->Text(), name) == 0) {
			fTopics->Select(i);
			// The selection message arrives later; the pane shows at once.
			TopicSelected();
			return;
		}
	}
}

// #pragma mark - Files, groups and destinations

bool
InstallDevWin::VerifyFiles()
{
	// A looper's lock can be taken again by the thread that holds it, so LoadDoc's path may call
	// this as well as another thread.
	if (!Lock())
		return false;
	bool changed = false;
	bool result = _VerifyInstallFiles(changed);
	if (changed)
		Dirty(true);
	Unlock();
	return result;
}

void
InstallDevWin::ShowTypesWindow()
{
	if (fTypesWindow == nullptr) {
		// The groups window works on this window's own fGroups through the pointer, so it must not
		// outlive the project window; Quit closes it first. It is made once and only brought up
		// again after that.
		fTypesWindow = new TypesWindow(this, &fGroups);
		fTypesWindow->SetPosition(LibWindow::SP_CENTER);
		// Comes after fTypesWindow is set, because UpdateGroups does nothing while it is null.
		UpdateGroups();
		fTypesWindow->Lock();
		fTypesWindow->SetFilesToGroup(0);
		fTypesWindow->Unlock();
	}
	fTypesWindow->Pop();
}

void
InstallDevWin::UpdateGroups()
{
	if (fTypesWindow != nullptr)
		fTypesWindow->SetFiles(InstallList());
}

void
InstallDevWin::SaveInstallGroups()
{
	if (fTypesWindow != nullptr)
		fTypesWindow->SaveFiles(InstallList());
	Dirty(true);
}

void
InstallDevWin::ListDestinations()
{
	if (fDestinations == nullptr) {
		fDestinations = new DestinationListWin(this, &Folders());
		fDestinations->AddPaths(&Folders(), true);
		fDestinations->SetPosition(LibWindow::SP_CENTER);
	}
	fDestinations->Pop();
}

void
InstallDevWin::DestinationsClose()
{
	// Quit needs the window locked and destroys it, so the pointer is dropped right after.
	if (fDestinations != nullptr && fDestinations->Lock())
		fDestinations->Quit();
	fDestinations = nullptr;
	// RemoveCustomDestination leaves the install rows alone; they are checked here, once the user
	// is done with the list of destinations.
	InstallList()->VerifyDestinationsExist();
}

void
InstallDevWin::UpdateDestinations()
{
	if (fDestinations != nullptr)
		fDestinations->AddPaths(&Folders(), true);
	// An open destination menu is built anew with the folders.
	InstallList()->SetShowBeOSFolders(MenuBar()->IsMarked(kShowBeOSFolders));
}

void
InstallDevWin::AddCustomDestination(BMessage* request)
{
	const char* original = nullptr;
	bool add = true;
	request->FindBool("add", &add);
	request->FindString("orig_name", &original);
	// The install list tells the user about refused names and renames the rows.
	CustomFolders::RequestResult result = InstallList()->ApplyDestinationRequest(*request);
	// A refused request ends here, with the menus and the preferences file unchanged.
	if (result != CustomFolders::kListChanged)
		return;
	// A renamed folder leaves the preferences under its old name.
	const char* name = "";
	request->FindString("name", &name);
	if (!add && original != nullptr && strcmp(name, original) != 0)
		fRemovedFolders.Add(original);
	// Renaming "Tools" to "Utils" puts "Tools" among the removed names and takes "Utils" out of
	// them. WritePreferences then drops the stored "Tools", which the merge would otherwise bring
	// back.
	fRemovedFolders.Remove(name);
	UpdateDestinations();
	WritePreferences();
}

void
InstallDevWin::RemoveCustomDestination(BMessage* request)
{
	const char* found = nullptr;
	if (request->FindString("name", &found) != B_OK)
		return;
	LibString name(found);
	// Recorded as removed only when RemoveFolder reports success. Without the record, the merge in
	// WritePreferences would find the folder in the file and keep it.
	if (Folders().RemoveFolder(name))
		fRemovedFolders.Add(name);
	UpdateDestinations();
	WritePreferences();
}

// #pragma mark - Requirements

void
InstallDevWin::BuildSharedLibraryList()
{
	// Once: the list holds every library found on the machine.
	if (fLibrariesListed)
		return;
	fLibrariesListed = true;
	std::vector<std::string> libraries = SharedLibraries::Find();
	if (!Lock())
		return;
	for (const std::string& path : libraries)
		fRequirements->AddLibrary(path.c_str());
	Unlock();
}

void
InstallDevWin::AddDependentApp()
{
	if (!Lock())
		return;
	if (fAppPanel == nullptr) {
		fAppPanel = new LibFilePanel(B_OPEN_PANEL, this, kDependentAppChosen, B_FILE_NODE, false);
		fAppPanel->SetPanelDirectory(B_BEOS_APPS_DIRECTORY);
		fAppPanel->Filter().AddType(kProgramType);
		// Folders pass the filter too, so the user can still walk to a program in another folder.
		fAppPanel->Filter().AddType(kFolderType);
	}
	fAppPanel->Show();
	Unlock();
}

void
InstallDevWin::AddSelectedDependentApp(BMessage* message)
{
	if (!Lock())
		return;
	entry_ref ref;
	if (message != nullptr && message->FindRef("refs", &ref) == B_OK) {
		LibString entry;
		LibString name;
		LibString signature;
		switch (DependentApp::MakeEntry(ref, entry, name, signature)) {
			case DependentApp::kNameHasParenthesis:
				// Both refusals return before the panel is deleted, so the same panel is there for
				// another try. A program that was added, or a file that could not be used, falls
				// through to the delete below.
				LibError(DependentApp::kNameError, (const char*)name);
				Unlock();
				return;
			case DependentApp::kSignatureHasParenthesis:
				LibError(DependentApp::kSignatureError, (const char*)name,
					(const char*)signature);
				Unlock();
				return;
			case DependentApp::kEntryMade:
				if (fRequirements->AddDependentApp(entry))
					Dirty(true);
				break;
			case DependentApp::kNoFile:
				break;
		}
	}
	delete fAppPanel;
	fAppPanel = nullptr;
	Unlock();
}

// #pragma mark - About

void
InstallDevWin::AboutInformationChanged()
{
	if (!Lock())
		return;
	// Company "Foo" and program "Bar" give "Foo_Bar", which MakeTag turns into the tag for the
	// scripts. The tag and header are handed over together, so a change to any one of the three
	// texts refreshes both.
	LibString tag = fAbout->Company();
	tag += "_";
	tag += fAbout->AppName();
	LibString header;
	header.Formatted(InstallScriptPane::kHeaderFormat, fAbout->AppName(), fAbout->SupportEmail());
	fScripts->SetDefaults(ScriptView::MakeTag(tag), header);
	Unlock();
}

void
InstallDevWin::ScanSoundFolder()
{
	if (!Lock())
		return;
	fAbout->ScanSoundFolder();
	// The application posts kScanSounds from both Pulse and NewWindow; this flag makes
	// MessageReceived act on the first only, so the menu is not refilled by a second one.
	fSoundsScanned = true;
	Unlock();
}

void
InstallDevWin::PlayAudio()
{
	LibString sound = fAbout->Sound();
	if (sound == InstallAboutPane::kNoSound)
		return;
	// kPlayAudio has two uses: from the pane to the window without a file, and from here to the
	// application with one. The application holds the single playing sound, so a request from one
	// window replaces the sound of another.
	BMessage play(kPlayAudio);
	play.AddString("file", (const char*)sound);
	be_app->PostMessage(&play);
}

// #pragma mark - Preferences

void
InstallDevWin::ReadPreferences()
{
	BMessage settings;
	if (PreferenceFiles::Read(PreferenceFiles::kSettingsFile, settings)) {
		// Read into a list of its own first, so that each stored name can be tested before it
		// joins the window's folders.
		CustomFolders own;
		own.ReadPref(settings, true);
		// First and Next keep their place inside the list, as Next takes no argument. The loop
		// body must not start another walk over the same list.
		for (CustomFolder* folder = own.First(); folder != nullptr; folder = own.Next()) {
			if (acceptable_folder_name(folder->Name()) && !Folders().IsCustom(folder->Name()))
				Folders().Add(*folder);
		}
		const char* text = nullptr;
		if (settings.FindString("company", &text) == B_OK)
			fAbout->SetCompany(text);
		if (settings.FindString("support_email", &text) == B_OK)
			fAbout->SetSupportEmail(text);
	}
	BMessage license;
	if (PreferenceFiles::Read(PreferenceFiles::kLicenseFile, license)) {
		const char* text = nullptr;
		if (license.FindString("license", &text) == B_OK)
			fLicense->SetText(text);
	}
}

void
InstallDevWin::WritePreferences()
{
	// Another window may have added folders since: keep them (merged by name),
	// except those this window removed.
	CustomFolders merged;
	for (CustomFolder* folder = Folders().First(); folder != nullptr; folder = Folders().Next()) {
		if (!folder->CommonDef())
			merged.Add(*folder);
	}
	BMessage old;
	if (PreferenceFiles::Read(PreferenceFiles::kSettingsFile, old)) {
		CustomFolders stored;
		stored.ReadPref(old, true);
		// If this window has A and D and removed B, and the file holds A, B and C, then A is
		// already merged, B is in fRemovedFolders and C is added, which gives A, D and C. The last
		// test keeps out folders that this window has but left out above as common ones.
		for (CustomFolder* folder = stored.First(); folder != nullptr; folder = stored.Next()) {
			if (!merged.IsCustom(folder->Name()) && !fRemovedFolders.InList(folder->Name())
				&& !Folders().IsCustom(folder->Name()))
				merged.Add(*folder);
		}
	}
	// Built from nothing and not from the old settings, so a new setting has to be added here as
	// well as in ReadPreferences, or the next write drops it.
	BMessage settings;
	merged.WritePref(settings, true);
	settings.AddString("company", fAbout->Company());
	settings.AddString("support_email", fAbout->SupportEmail());
	if (!PreferenceFiles::Write(PreferenceFiles::kSettingsFile, settings))
		fprintf(stderr, "%s failed\n", "WritePreferences");
}

// #pragma mark - Building and payloads

void
InstallDevWin::CreateInstaller()
{
	fCreateInstaller->CreateInstaller();
}

void
InstallDevWin::ThreadChange(BMessage* message)
{
	fCreateInstaller->ThreadChange(message);
}

void
InstallDevWin::ProcessDroppedFile(const entry_ref& ref)
{
	// The payload is not replaced while an installer is made from it.
	char signature[B_MIME_TYPE_LENGTH];
	if (LibGetAppSignature(ref, signature)
		&& (strcmp(signature, InsertApplications::kRuntimeSignature) == 0
			|| strcmp(signature, InsertApplications::kUninstallerSignature) == 0)
		&& !CreateInstallerCommand::PayloadMayChange())
		return;
	// The text is separate from the result: a failed Add that leaves it empty is passed over
	// without an alert.
	LibString report;
	if (InsertApplications::Add(ref, report))
		LibInfoNoWait("%s", (const char*)report);
	else if (report.Length() > 0)
		LibError("%s", (const char*)report);
}

// #pragma mark - Messages

void
InstallDevWin::MessageReceived(BMessage* message)
{
	// Tested before the codes, so a dropped message is never taken for a command with the same
	// code. Only the first file of a drop is used.
	if (message->WasDropped()) {
		entry_ref ref;
		if (message->FindRef("refs", &ref) == B_OK)
			ProcessDroppedFile(ref);
		return;
	}
	switch (message->what) {
		case kTopicSelected:
			TopicSelected();
			break;
		case kListDestinations:
			ListDestinations();
			break;
		case kShowGroups:
			ShowTypesWindow();
			break;
		case kSaveGroups:
			SaveInstallGroups();
			break;
		case kGroupsChanged:
		case kGroupsReordered:
			// The order matters: what the groups window holds goes to the install list first, and
			// only then is the window filled again from that list. The other way round, the refill
			// would come before the choices were stored.
			SaveInstallGroups();
			UpdateGroups();
			break;
		case kCreateInstaller:
			CreateInstaller();
			break;
		case kPlayAudio:
			PlayAudio();
			break;
		case kScanSounds:
			if (!fSoundsScanned)
				ScanSoundFolder();
			break;
		case kReportLoad:
			if (fReportPending)
				ReportLoad();
			break;

		case kInstallItemSelected:
			fInstallation->ItemSelected();
			break;
		case kInstallAddFiles:
			fInstallation->AddFile();
			break;
		case kInstallFilesAdded:
			fInstallation->AddedFiles(message);
			UpdateGroups();
			Dirty(true);
			break;
		case kInstallRemoveFile:
			if (fInstallation->RemoveFile())
				Dirty(true);
			break;

		case kBootScriptTag:
		case kSetupEnvTag:
		case kProfileTag:
			// The message code doubles as the script's tag, so one call serves all three scripts.
			fScripts->UpdateScriptFooter(message->what);
			Dirty(true);
			break;
		case kBootScriptSelected:
			fScripts->BootScriptSelected();
			Dirty(true);
			break;
		case kSetupEnvSelected:
			fScripts->UserEnvSelected();
			Dirty(true);
			break;
		case kProfileSelected:
			fScripts->ProfileSelected();
			Dirty(true);
			break;

		case kAppNameChanged:
		case kCompanyChanged:
		case kSupportEmailChanged:
			AboutInformationChanged();
			fAbout->UpdateImageView();
			Dirty(true);
			break;
		case kImageRefresh:
		case kAboutTextChanged:
			fAbout->UpdateImageView();
			Dirty(true);
			break;

		case kLicensePreview:
			fLicense->PreviewLicense(fAbout->AppName(), fAbout->Version(), fAbout->ReleaseDate(),
				fAbout->Company(), fAbout->SupportEmail());
			break;
		case kLicenseSaveDefault:
			fLicense->SaveLicense();
			break;

		case kShowBeOSFolders:
			MenuBar()->ToggleMarked(kShowBeOSFolders);
			// Passes the new mark on to the install list. Loading uses the same method, so the
			// menu mark and the list change together.
			_SetShowBeOSFolders(MenuBar()->IsMarked(kShowBeOSFolders));
			Dirty(true);
			break;

		case kDiskSpaceNeeded:
			fRequirements->RequiredDiskSpace();
			Dirty(true);
			break;
		case kRamNeeded:
			fRequirements->RequiredPhysicalRam();
			Dirty(true);
			break;
		case kLibrariesAll:
			fRequirements->SelectAllLibraries(true);
			Dirty(true);
			break;
		case kLibrariesNone:
			Dirty(true);
			fRequirements->SelectAllLibraries(false);
			break;
		case kAddDependentApp:
			AddDependentApp();
			break;
		case kRemoveDependentApp:
			fRequirements->RemoveDependentApp();
			Dirty(true);
			break;
		case kDependentAppChosen:
			AddSelectedDependentApp(message);
			break;

		case kSoundChosen:
			fAbout->SoundChosen();
			Dirty(true);
			break;
		// The controls behind these codes are read when the project is gathered, so nothing is
		// done here beyond the dirty mark. A new control of that kind needs its code in this list,
		// or its change would not count as unsaved.
		case kDirtyOnly:
		case kInstallDirty:
		case kOptLog:
		case kOptDefaultFolder:
		case kOptCreateStartUp:
		case kOptSaveReplaced:
		case kOptCreatedFolder:
		case kDiskSpaceStrength:
		case kRamStrength:
		case kDiskSpaceAmount:
		case kRemovableVolume:
		case kSharedVolume:
		case kBootVolumeOnly:
		case kLibrariesAbort:
		case kLibrarySelection:
		case kAppsAbort:
		case kCompleteRestart:
		case kCompleteShowFolder:
		case kImageChanged:
		case kLicenseEdited:
			Dirty(true);
			break;

		case 'LThC':
			ThreadChange(message);
			break;
		case DocWindow::kQuitAsked:
			// Quitting the program while this window builds asks first.
			if (!fCreateInstaller->QuitRequested()) {
				// The refusal goes to the application in place of the base class's handling. The
				// index names this window, and the round is copied from the question, so the
				// answer can be matched to it; it is 0 when the question had none.
				BMessage reply(DocApp::kQuitRefused);
				reply.AddInt32("index", int32(Index()));
				reply.AddInt32("round", message->GetInt32("round", 0));
				be_app->PostMessage(&reply);
				break;
			}
			DocWindow::MessageReceived(message);
			break;
		case CustomFolders::kAddRequest:
			AddCustomDestination(message);
			break;
		case CustomFolders::kRemoveRequest:
			RemoveCustomDestination(message);
			break;
		case 'dltc':
			DestinationsClose();
			break;

		case B_NODE_MONITOR: {
			int32 opcode = 0;
			message->FindInt32("opcode", &opcode);
			if (opcode == B_ENTRY_CREATED) {
				const char* name = "";
				message->FindString("name", &name);
				fprintf(stderr, "created %s\n", name);
			} else if (opcode == B_ENTRY_REMOVED)
				fprintf(stderr, "removed\n");
			else if (opcode == B_ENTRY_MOVED)
				Dirty(true);
			break;
		}

		default:
			DocWindow::MessageReceived(message);
			break;
	}
}

bool
InstallDevWin::QuitRequested()
{
	// A running build is stopped (when the user agrees) before anything else.
	if (!fCreateInstaller->QuitRequested())
		return false;
	// Taken before the base class decides about closing, so edits open in the groups window count
	// as unsaved changes.
	_TakeGroupEdits();
	return DocWindow::QuitRequested();
}

void
InstallDevWin::Quit()
{
	// The window's own panels go with it.
	delete fAppPanel;
	// Cleared because the destructor deletes the same member.
	fAppPanel = nullptr;
	// The groups and destinations windows belong to this project.
	if (fTypesWindow != nullptr && fTypesWindow->Lock())
		fTypesWindow->Quit();
	// The window may be gone now, and _TakeGroupEdits and UpdateGroups rely on null to mean that
	// there is none.
	fTypesWindow = nullptr;
	if (fDestinations != nullptr && fDestinations->Lock())
		fDestinations->Quit();
	fDestinations = nullptr;
	fCreateInstaller->Quit();
	// Comes last, because quitting can destroy this object; no member may be used after it.
	DocWindow::Quit();
}
