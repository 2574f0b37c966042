/*
 * Builds the box of installer options and copies its settings to and from a configuration message.
 * The controls themselves hold the state: the getters and GetConfiguration read them directly, so
 * there is no second copy to keep in step. User changes go out as the command constants given to
 * the controls. The constructor has to fill the folder menu before a configuration is loaded,
 * because SetConfiguration checks a stored folder against it.
 */
#include "InstallOptionsPane.h"

#include <CheckBox.h>
#include <Message.h>

#include "ConfigValues.h"
#include "FolderNameEntry.h"
#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "LibMenuButton.h"
#include "WindowCommands.h"

InstallOptionsPane::InstallOptionsPane(BRect frame)
	:
	BBox(frame, "Options", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER)
{
	SetLabel("Options");
	fLog = new BCheckBox(BRect(10, 20, 210, 35), "opt_log", "Log Installation",
		new BMessage(kOptLog));
	AddChild(fLog);
	fCreateStartUp = new BCheckBox(BRect(10, 40, 350, 55), "opt_create_startup",
		"Create/Verify StartUp Folder Regardless of Installation",
		new BMessage(kOptCreateStartUp));
	AddChild(fCreateStartUp);
	fSaveReplaced = new BCheckBox(BRect(10, 60, 210, 75), "opt_save_replacements",
		"Save Any Replaced Files/Folders", new BMessage(kOptSaveReplaced));
	AddChild(fSaveReplaced);

	// Labels, colons and fields line up as in the About pane: the labels
	// start at 8 and have room for the bold "Created Folder", the fields
	// start at 120 (the entry 2 pixels inside its border).
	fDefaultFolder = new LibMenuButton(BPoint(8, 80), "opt_default_folder", "Default Folder",
		112, 180, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true);
	AddChild(fDefaultFolder);
	// Kept above the separator because it is added by hand, apart from the standard folders; both
	// kinds carry the same command.
	fDefaultFolder->AddItem(kCurrentFolder, new BMessage(kOptDefaultFolder));
	fDefaultFolder->AddSeparatorItem();
	fDefaultFolder->AddStdFolders(false, kOptDefaultFolder);
	fDefaultFolder->SetText("User");

	// Taken from the button's actual bottom edge, so the entry moves down with a taller button: a
	// bottom of 100 puts it at 105.
	float top = fDefaultFolder->Frame().bottom + 5;
	fCreatedFolder = new FolderNameEntry(BPoint(120, top), 170, "opt_install_folder_name");
	AddChild(new LibEditFrame(fCreatedFolder, "opt_install_folder_frame", "Created Folder", 110,
		B_FANCY_BORDER));
	// A folder name is no longer than a file name.
	fCreatedFolder->SetMaxChars(kCreatedFolderLimit, 'W');
	fCreatedFolder->SetEditCommand(kOptCreatedFolder);
}

void
InstallOptionsPane::GetConfiguration(BMessage& config)
{
	config.AddBool("opt_log", fLog->Value() == B_CONTROL_ON);
	config.AddBool("opt_create_startup", fCreateStartUp->Value() == B_CONTROL_ON);
	config.AddBool("opt_save_replaced", fSaveReplaced->Value() == B_CONTROL_ON);
	// The pointer belongs to a temporary string that lives until the end of this statement;
	// AddString copies the text before then.
	config.AddString("opt_default_folder", (const char*)DefaultFolder());
	config.AddString("opt_created_folder", fCreatedFolder->Text());
}

void
InstallOptionsPane::SetConfiguration(BMessage& config)
{
	fLog->SetValue(ConfigValues::Bool(config, "opt_log") ? B_CONTROL_ON : B_CONTROL_OFF);
	fCreateStartUp->SetValue(
		ConfigValues::Bool(config, "opt_create_startup") ? B_CONTROL_ON : B_CONTROL_OFF);
	fSaveReplaced->SetValue(
		ConfigValues::Bool(config, "opt_save_replaced") ? B_CONTROL_ON : B_CONTROL_OFF);
	LibString folder = ConfigValues::String(config, "opt_default_folder");
	// A project may name a folder this menu does not list. The button then keeps its present text,
	// which is "User" on a pane that has just been built.
	if (folder.Length() > 0 && fDefaultFolder->InMenu(folder))
		fDefaultFolder->SetText((const char*)folder);
	fCreatedFolder->SetText(
		ConfigValues::String(config, "opt_created_folder", "", kCreatedFolderLimit));
}

bool
InstallOptionsPane::Log() const
{
	return fLog->Value() == B_CONTROL_ON;
}

void
InstallOptionsPane::SetLog(bool on)
{
	fLog->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
}

bool
InstallOptionsPane::CreateStartUp() const
{
	return fCreateStartUp->Value() == B_CONTROL_ON;
}

void
InstallOptionsPane::SetSaveReplaced(bool on)
{
	fSaveReplaced->SetValue(on ? B_CONTROL_ON : B_CONTROL_OFF);
}

LibString
InstallOptionsPane::DefaultFolder() const
{
	return LibString(fDefaultFolder->Text());
}

LibString
InstallOptionsPane::CreatedFolder() const
{
	return LibString(fCreatedFolder->Text());
}
