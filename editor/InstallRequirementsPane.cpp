/*
 * Builds four tabs of install conditions and copies them to and from a configuration message. The
 * disk space and memory check boxes switch the fields beside them through RequiredDiskSpace and
 * RequiredPhysicalRam, which must run after either box changes. The library list shows what this
 * machine has, and its selection is the project's choice; names without a row go to
 * fMissingLibraries, so saving does not lose them. AddLibrary therefore has to fill the list
 * before SetConfiguration matches names against it. The pane owns the rows of both lists.
 */
#include "InstallRequirementsPane.h"

#include <cmath>
#include <cstring>

#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <StringView.h>
#include <TabView.h>
#include <Window.h>

#include "ConfigValues.h"
#include "DiskSpaceFrame.h"
#include "FileListItem.h"
#include "LibAlert.h"
#include "LibEditFrame.h"
#include "LibEditFrameUnits.h"
#include "LibEditInt.h"
#include "LibEditNumUnits.h"
#include "LibMenuField.h"
#include "WindowCommands.h"

namespace {

// Field names inside the nested library and application messages. Saving and loading share these
// constants, so the spelling is part of the stored format: a changed string would leave values in
// existing projects unread.
const char* const kLibraryName = "req_shared_library_name";
const char* const kLibraryAbort = "req_shared_librry_req";
const char* const kAppName = "req_app_name";
const char* const kAppAbort = "req_app_req";

BCheckBox*
check_box(BView* parent, BRect frame, const char* name, const char* label, uint32 command)
{
	BCheckBox* box = new BCheckBox(frame, name, label, new BMessage(command));
	parent->AddChild(box);
	return box;
}

} // namespace

InstallRequirementsPane::InstallRequirementsPane(BRect frame)
	:
	BBox(frame, "Requirements", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER)
{
	SetLabel("Requirements");
	BRect tabs = Bounds().InsetByCopy(5, 5);
	tabs.top += 10;
	fTabs = new BTabView(tabs, "req_tabs");
	fTabs->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

	// Volume.
	BView* volume = _AddTab("Volume");
	// The box has no label of its own, since the strength menu and the amount beside it complete
	// the line.
	fDiskNeeded = check_box(volume, BRect(10, 5, 25, 20), "req_disk_space", nullptr,
		kDiskSpaceNeeded);
	fDiskStrength = new LibMenuField(BRect(30, 3, 120, 23), "req_disk_space_modifier", 0, true);
	fDiskStrength->Add(kSuggested, new BMessage(kDiskSpaceStrength), -1);
	fDiskStrength->Add(kRequired, new BMessage(kDiskSpaceStrength), -1);
	volume->AddChild(fDiskStrength);
	fDiskAmount = new LibEditNumUnits(BPoint(fDiskStrength->Frame().right + 3, 7),
		"req_disk_space_needed", 12, 1, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	// The second argument is the number of bytes in one unit, each step being 1024 times the last:
	// 1024 * 1024 = 1048576 for MB, and 1024 times that is 1073741824 for GB.
	fDiskAmount->AddUnits('byte', 1.0f, "Bytes");
	fDiskAmount->AddUnits('kb  ', 1024.0f, "KB");
	fDiskAmount->AddUnits('mb  ', 1048576.0f, "MB");
	fDiskAmount->AddUnits('gb  ', 1073741824.0f, "GB");
	// Indexes follow the order of the AddUnits calls, so 1 is KB; a unit inserted before it would
	// change the default.
	fDiskAmount->SetCurrentUnitsIndex(1);
	// The upper bound is 2^32 - 1, the largest unsigned 32-bit number.
	fDiskAmount->SetMinMax(0.1, 4294967295.0);
	fDiskAmount->SetEditCommand(kDiskSpaceAmount);
	// The entry is handed to its frame, and the frame alone is added to the tab.
	fDiskFrame = new DiskSpaceFrame(fDiskAmount, "req_disk_space_frame", 55);
	volume->AddChild(fDiskFrame);
	fBootOnly = check_box(volume, BRect(10, 30, 210, 45), "req_boot_volume_only",
		"Boot Volume Only", kBootVolumeOnly);
	BBox* box = new BBox(BRect(5, 55, 205, 115), "vol_box");
	box->SetLabel("Allow Install on Volume that is");
	volume->AddChild(box);
	// These two sit inside the labelled box, so their coordinates count from its corner and not
	// from the tab's.
	fRemovable = check_box(box, BRect(5, 15, 85, 30), "req_vol_removable", "Removable",
		kRemovableVolume);
	fShared = check_box(box, BRect(5, 35, 85, 50), "req_vol_shared", "Shared", kSharedVolume);

	// Resources.
	BView* resources = _AddTab("Resources");
	fRamNeeded = check_box(resources, BRect(10, 5, 25, 20), "req_phys_ram", nullptr, kRamNeeded);
	fRamStrength = new LibMenuField(BRect(30, 3, 120, 23), "req_phys_ram_enforcement", 0, true);
	fRamStrength->Add(kSuggested, new BMessage(kRamStrength), -1);
	fRamStrength->Add(kRequired, new BMessage(kRamStrength), -1);
	resources->AddChild(fRamStrength);
	// The label (90 wide) stands 8 pixels clear of the menu field.
	fRamAmount = new LibEditInt(BPoint(fRamStrength->Frame().right + 100, 7), "req_phys_ram_amt", 3,
		B_FOLLOW_LEFT | B_FOLLOW_TOP);
	fRamAmount->SetMinMax(0, kMaxRam);
	fRamAmount->SetEditCommand(kAboutTextChanged);
	LibEditFrame* ramFrame
		= new LibEditFrame(fRamAmount, "ram_frame", "Physical RAM", 90, B_FANCY_BORDER);
	resources->AddChild(ramFrame);
	// The units text is placed from the finished frame, 5 pixels to its right and 40 wide, so it
	// follows when the frame's position changes.
	BRect ram = ramFrame->Frame();
	resources->AddChild(new BStringView(BRect(ram.right + 5, ram.top, ram.right + 45, ram.top + 20),
		"ram_units", "MB"));

	// Libraries.
	BView* libraries = _AddTab("Libraries");
	libraries->AddChild(
		new BStringView(BRect(10, 2, 110, 17), "shared_heading", "Shared Libraries"));
	// The scroll view puts its bar to the right of the list, so the list gives up that width to
	// keep the whole within the planned 335 pixels.
	fLibraries = new BListView(BRect(10, 20, 335 - B_V_SCROLL_BAR_WIDTH, 168), "shared_lib_list",
		B_MULTIPLE_SELECTION_LIST);
	fLibraries->SetSelectionMessage(new BMessage(kLibrarySelection));
	BScrollView* libScroll = new BScrollView("shared_lib_scroll", fLibraries,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
	libraries->AddChild(libScroll);
	fLibrariesAbort = check_box(libraries, BRect(10, 173, 360, 188), "shared_abort_not_present",
		"Abort Install if Selected Shared Libraries are not Present", kLibrariesAbort);
	// Measured from the scroll view, whose borders and bar make it wider than the list.
	float right = libScroll->Frame().right + 4;
	libraries->AddChild(new BButton(BRect(right, 20, right + 50, 40), "shared_all_btn", "All",
		new BMessage(kLibrariesAll)));
	libraries->AddChild(new BButton(BRect(right, 50, right + 50, 70), "shared_none_btn", "None",
		new BMessage(kLibrariesNone)));

	// Applications.
	BView* apps = _AddTab("Applications");
	apps->AddChild(
		new BStringView(BRect(10, 2, 160, 17), "depapp_heading", "Dependent Applications"));
	fApps = new BListView(BRect(10, 20, 355 - B_V_SCROLL_BAR_WIDTH, 168), "dep_app_list",
		B_SINGLE_SELECTION_LIST);
	BScrollView* appScroll = new BScrollView("dep_app_scroll_view", fApps,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
	apps->AddChild(appScroll);
	fAppsAbort = check_box(apps, BRect(10, 173, 360, 188), "dep_app_abort_not_present",
		"Abort Install if Dependent Applications are not Present", kAppsAbort);
	right = appScroll->Frame().right + 4;
	apps->AddChild(new BButton(BRect(right, 20, right + 60, 40), "dep_app_add_btn", "Add...",
		new BMessage(kAddDependentApp)));
	apps->AddChild(new BButton(BRect(right, 50, right + 60, 70), "dep_app_rem_btn", "Remove",
		new BMessage(kRemoveDependentApp)));

	AddChild(fTabs);
	// Both check boxes start off, so these calls disable the fields that depend on them. The pane
	// has no window yet, and the calls therefore skip locking.
	RequiredDiskSpace();
	RequiredPhysicalRam();
}

// Makes a tab with an empty view that fills it and returns the view for the caller to populate.
// Tab indexes follow the order of calls, and SetConfiguration relies on "Libraries" being index 2.
BView*
InstallRequirementsPane::_AddTab(const char* label)
{
	BRect content = fTabs->Bounds().InsetByCopy(3, 3);
	content.bottom -= fTabs->TabHeight();
	// Only the size of the rectangle is wanted; the view's position starts at the origin.
	content.OffsetTo(0, 0);
	BView* view = new BView(content, label, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BTab* tab = new BTab();
	fTabs->AddTab(view, tab);
	// A BTab keeps its label as the name of its view, so the label is set after AddTab has given
	// it that view.
	tab->SetLabel(label);
	return view;
}

void
InstallRequirementsPane::AttachedToWindow()
{
	BBox::AttachedToWindow();
	fTabs->Select(0);
}

// Makes the amount and strength follow the disk space check box. It can run before the pane is
// attached, when Window() is NULL, and from code that already holds the window's lock, because
// that lock nests; the unlock is done only for a lock taken here.
void
InstallRequirementsPane::RequiredDiskSpace()
{
	BWindow* window = Window();
	bool locked = window != nullptr && window->Lock();
	bool on = fDiskNeeded->Value() == B_CONTROL_ON;
	fDiskAmount->SetEditable(on);
	fDiskStrength->SetEnabled(on);
	// The frame is redrawn as well, because the entry it surrounds has just changed state.
	fDiskFrame->Invalidate();
	if (locked)
		window->Unlock();
}

void
InstallRequirementsPane::RequiredPhysicalRam()
{
	BWindow* window = Window();
	bool locked = window != nullptr && window->Lock();
	bool on = fRamNeeded->Value() == B_CONTROL_ON;
	fRamAmount->SetEditable(on);
	fRamStrength->SetEnabled(on);
	if (locked)
		window->Unlock();
}

// Removes and deletes the selected application row. CurrentSelection gives -1 when nothing is
// selected, and the list then stays as it is.
void
InstallRequirementsPane::RemoveDependentApp()
{
	BWindow* window = Window();
	bool locked = window != nullptr && window->Lock();
	int32 selected = fApps->CurrentSelection();
	if (selected >= 0)
		delete fApps->RemoveItem(selected);
	if (locked)
		window->Unlock();
}

// Runs before the base class destroys the child views, so both lists still exist here. Each row
// leaves its list before it is deleted, which keeps the list from holding a dangling pointer.
InstallRequirementsPane::~InstallRequirementsPane()
{
	// The lists do not own the rows the pane made.
	for (BListView* list : { fLibraries, fApps }) {
		while (list->CountItems() > 0)
			delete list->RemoveItem(list->CountItems() - 1);
	}
}

void
InstallRequirementsPane::AddLibrary(const char* path)
{
	fLibraries->AddItem(new FileListItem(path, false, true));
}

void
InstallRequirementsPane::SelectAllLibraries(bool select)
{
	if (select) {
		// In an empty list the last index would be -1, so the range is selected only when there
		// are rows. The false replaces the old selection instead of extending it.
		if (fLibraries->CountItems() > 0)
			fLibraries->Select(0, fLibraries->CountItems() - 1, false);
	} else
		fLibraries->DeselectAll();
}

// Compares the full text, with case, so "Foo" and "foo" are two entries. The entry must not be
// NULL, because strcmp reads it.
bool
InstallRequirementsPane::AddDependentApp(const char* entry)
{
	for (int32 i = 0; i < fApps->CountItems(); i++) {
		BStringItem* item = dynamic_cast<BStringItem*>(fApps->ItemAt(i));
		if (item != nullptr && strcmp(item->Text(), entry) == 0)
			return false;
	}
	fApps->AddItem(new BStringItem(entry));
	return true;
}

bool
InstallRequirementsPane::DiskSpaceNeeded() const
{
	return fDiskNeeded->Value() == B_CONTROL_ON;
}

double
InstallRequirementsPane::DiskSpaceAmount() const
{
	return fDiskAmount->Value();
}

// Clamps to 0..kMaxRam, so loaded values obey the same range as the entry: -5 becomes 0 and 1500
// becomes 999.
void
InstallRequirementsPane::SetRamAmount(int32 megabytes)
{
	if (megabytes < 0)
		megabytes = 0;
	if (megabytes > kMaxRam)
		megabytes = kMaxRam;
	fRamAmount->SetValue(megabytes);
}

int32
InstallRequirementsPane::RamAmount() const
{
	return fRamAmount->Value();
}

// Writes amounts and strengths even when their check box is off, so a switched-off requirement
// keeps its settings through a save and load.
void
InstallRequirementsPane::GetConfiguration(BMessage& config)
{
	config.AddBool("req_disk_space_needed", fDiskNeeded->Value() == B_CONTROL_ON);
	// The strength is stored as a bool: "Required" gives true and other text gives false.
	// SetConfiguration turns it back into one of the two menu texts.
	config.AddBool("req_disk_space_required", strcmp(fDiskStrength->Text(), kRequired) == 0);
	BMessage amount;
	fDiskAmount->Write(amount);
	config.AddMessage("req_disk_space_amount", &amount);
	config.AddBool("req_boot_vol_only", fBootOnly->Value() == B_CONTROL_ON);
	config.AddBool("req_removable_vol_ok", fRemovable->Value() == B_CONTROL_ON);
	config.AddBool("req_shared_vol_ok", fShared->Value() == B_CONTROL_ON);
	config.AddBool("req_ram_needed", fRamNeeded->Value() == B_CONTROL_ON);
	config.AddBool("req_ram_required", strcmp(fRamStrength->Text(), kRequired) == 0);
	config.AddInt32("req_ram_amount", fRamAmount->Value());

	BMessage libraries;
	for (int32 i = 0; i < fLibraries->CountItems(); i++) {
		FileListItem* item = dynamic_cast<FileListItem*>(fLibraries->ItemAt(i));
		// The leaf is stored, not the full path, so a project can be matched on a machine that
		// keeps the library in another folder.
		if (item != nullptr && item->IsSelected())
			libraries.AddString(kLibraryName, item->Leaf());
	}
	// Libraries this machine lacks stay in the project.
	LibStringList& missing = const_cast<LibStringList&>(fMissingLibraries);
	for (LibString* name = missing.First(); name != nullptr; name = missing.Next())
		libraries.AddString(kLibraryName, (const char*)*name);
	libraries.AddBool(kLibraryAbort, fLibrariesAbort->Value() == B_CONTROL_ON);
	config.AddMessage("req_shared_library", &libraries);

	BMessage apps;
	for (int32 i = 0; i < fApps->CountItems(); i++) {
		BStringItem* item = dynamic_cast<BStringItem*>(fApps->ItemAt(i));
		if (item != nullptr)
			apps.AddString(kAppName, item->Text());
	}
	apps.AddBool(kAppAbort, fAppsAbort->Value() == B_CONTROL_ON);
	config.AddMessage("req_apps", &apps);
}

// Loads the pane from a configuration, replacing the library selection, the list of missing names
// and the application rows of the previous project.
void
InstallRequirementsPane::SetConfiguration(BMessage& config)
{
	fDiskNeeded->SetValue(
		ConfigValues::Bool(config, "req_disk_space_needed") ? B_CONTROL_ON : B_CONTROL_OFF);
	fDiskStrength->SetText(
		ConfigValues::Bool(config, "req_disk_space_required") ? kRequired : kSuggested);
	BMessage amount = ConfigValues::Message(config, "req_disk_space_amount");
	fDiskAmount->Read(amount);
	fBootOnly->SetValue(
		ConfigValues::Bool(config, "req_boot_vol_only") ? B_CONTROL_ON : B_CONTROL_OFF);
	fRemovable->SetValue(
		ConfigValues::Bool(config, "req_removable_vol_ok") ? B_CONTROL_ON : B_CONTROL_OFF);
	fShared->SetValue(
		ConfigValues::Bool(config, "req_shared_vol_ok") ? B_CONTROL_ON : B_CONTROL_OFF);
	// Setting a check box from code sends no command, so the dependent fields are brought into
	// line by hand.
	RequiredDiskSpace();

	fRamNeeded->SetValue(
		ConfigValues::Bool(config, "req_ram_needed") ? B_CONTROL_ON : B_CONTROL_OFF);
	fRamStrength->SetText(ConfigValues::Bool(config, "req_ram_required") ? kRequired : kSuggested);
	SetRamAmount(ConfigValues::Int32(config, "req_ram_amount", 0));
	RequiredPhysicalRam();

	// Selecting rows while loading must not mark the project dirty.
	int32 tab = fTabs->Selection();
	// Index 2 is the Libraries tab, in front while its rows are selected; the tab that was showing
	// comes back after the loop.
	fTabs->Select(2);
	// SetSelectionMessage deletes the message it replaces, so a copy is made first to be put back
	// at the end.
	BMessage* selection = fLibraries->SelectionMessage() != nullptr
		? new BMessage(*fLibraries->SelectionMessage())
		: new BMessage(kLibrarySelection);
	fLibraries->SetSelectionMessage(nullptr);
	fLibraries->DeselectAll();
	// Without this, names missing from the previous project would be saved into this one.
	fMissingLibraries.Clear();
	BMessage libraries = ConfigValues::Message(config, "req_shared_library");
	const char* name = nullptr;
	for (int32 i = 0; libraries.FindString(kLibraryName, i, &name) == B_OK; i++) {
		// An empty name names no library.
		if (name[0] == '\0')
			continue;
		bool found = false;
		for (int32 row = 0; row < fLibraries->CountItems(); row++) {
			FileListItem* item = dynamic_cast<FileListItem*>(fLibraries->ItemAt(row));
			if (item != nullptr && strcmp(item->Leaf(), name) == 0) {
				// The true extends the selection; with false, each match would drop the one before
				// it and only the last library would stay selected.
				fLibraries->Select(row, true);
				found = true;
				break;
			}
		}
		// A missing name that the message repeats is kept once and warned about once.
		if (!found && !fMissingLibraries.InList(name)) {
			fMissingLibraries.Add(name);
			LibWarning(kLibraryMissing, name);
		}
	}
	if (tab >= 0)
		fTabs->Select(tab);
	// The list takes ownership of the copy. This must come after the last selection change above,
	// or loading would send the command.
	fLibraries->SetSelectionMessage(selection);
	fLibrariesAbort->SetValue(
		ConfigValues::Bool(libraries, kLibraryAbort) ? B_CONTROL_ON : B_CONTROL_OFF);

	while (fApps->CountItems() > 0)
		delete fApps->RemoveItem(fApps->CountItems() - 1);
	BMessage apps = ConfigValues::Message(config, "req_apps");
	// Going through AddDependentApp drops repeated names: stored entries A, B, A give two rows.
	for (int32 i = 0; apps.FindString(kAppName, i, &name) == B_OK; i++)
		AddDependentApp(name);
	fAppsAbort->SetValue(ConfigValues::Bool(apps, kAppAbort) ? B_CONTROL_ON : B_CONTROL_OFF);
}
