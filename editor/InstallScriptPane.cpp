/*
 * Shows three editable script sections, one per tab, and copies their switch, tag and contents to
 * and from a configuration message. The ScriptView objects hold that state; the pane routes each
 * command to the right one and takes the window's lock around the refresh. SetDefaults gives the
 * sections a new tag and header, and uses IsGeneratedText to tell a replaceable header from text
 * the user has written.
 */
#include "InstallScriptPane.h"

#include <cstring>

#include <InterfaceDefs.h>
#include <Message.h>
#include <TabView.h>
#include <Window.h>

#include "ConfigValues.h"
#include "ScriptView.h"
#include "WindowCommands.h"

InstallScriptPane::InstallScriptPane(BRect frame)
	:
	BBox(frame, "User Scripts", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER)
{
	SetLabel("User Scripts");
	BRect tabs = Bounds().InsetByCopy(5, 5);
	tabs.top += 10;
	fTabs = new BTabView(tabs, "script_tabs");
	fTabs->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BRect content = fTabs->Bounds().InsetByCopy(3, 3);
	content.bottom -= fTabs->TabHeight();
	content.OffsetTo(0, 0);

	// One row per tab. The last field points at the member that receives the new view, so the loop
	// can set fBoot, fEnv and fProfile, which must happen before the Selected calls below.
	struct Section {
		const char* label;
		const char* name;
		uint32 select;
		uint32 edit;
		ScriptView** view;
	};
	const Section sections[] = {
		{ "Bootscript", "UserBootscript", kBootScriptSelected, kBootScriptTag, &fBoot },
		{ "SetupEnv", "UserSetupEnvironment", kSetupEnvSelected, kSetupEnvTag, &fEnv },
		{ "Profile", ".profile", kProfileSelected, kProfileTag, &fProfile },
	};
	for (const Section& section : sections) {
		*section.view = new ScriptView(content, section.name, section.select, section.edit);
		BTab* tab = new BTab();
		fTabs->AddTab(*section.view, tab);
		tab->SetLabel(section.label);
	}
	AddChild(fTabs);
	fBoot->Selected();
	fEnv->Selected();
	fProfile->Selected();
}

void
InstallScriptPane::AttachedToWindow()
{
	BBox::AttachedToWindow();
	fTabs->Select(0);
}

// Refreshes one section under the window's lock. Before the pane is attached there is no window,
// and the call goes ahead without a lock.
void
InstallScriptPane::_Selected(ScriptView* view)
{
	BWindow* window = Window();
	bool locked = window != nullptr && window->Lock();
	view->Selected();
	if (locked)
		window->Unlock();
}

void
InstallScriptPane::BootScriptSelected()
{
	_Selected(fBoot);
}

void
InstallScriptPane::UserEnvSelected()
{
	_Selected(fEnv);
}

void
InstallScriptPane::ProfileSelected()
{
	_Selected(fProfile);
}

// Picks the section by its edit command; a command other than the boot script's or the
// environment's falls through to the profile.
void
InstallScriptPane::UpdateScriptFooter(const uint32& editCommand)
{
	BWindow* window = Window();
	bool locked = window != nullptr && window->Lock();
	ScriptView* view = editCommand == kBootScriptTag ? fBoot
		: editCommand == kSetupEnvTag                ? fEnv
													 : fProfile;
	view->UpdateFooter();
	if (locked)
		window->Unlock();
}

// Stops at the first section that fails, so later ones are not checked in that call.
bool
InstallScriptPane::Verify()
{
	return fBoot->Verify() && fEnv->Verify() && fProfile->Verify();
}

void
InstallScriptPane::GetConfiguration(BMessage& config)
{
	config.AddBool("edit_bootscript", fBoot->IsOn());
	config.AddString("edit_bootscript_tag", (const char*)fBoot->Tag());
	config.AddString("edit_bootscript_contents", (const char*)fBoot->Contents());
	config.AddBool("edit_setup_env", fEnv->IsOn());
	config.AddString("edit_setup_env_tag", (const char*)fEnv->Tag());
	config.AddString("edit_setup_env_contents", (const char*)fEnv->Contents());
	config.AddBool("edit_profile", fProfile->IsOn());
	config.AddString("edit_profile_tag", (const char*)fProfile->Tag());
	config.AddString("edit_profile_contents", (const char*)fProfile->Contents());
}

void
InstallScriptPane::SetConfiguration(BMessage& config)
{
	fBoot->SetOn(ConfigValues::Bool(config, "edit_bootscript"));
	fBoot->SetTag(ConfigValues::String(config, "edit_bootscript_tag"));
	fBoot->SetContents(ConfigValues::String(config, "edit_bootscript_contents"));
	// Comes after the switch, tag and contents are set, so the section is refreshed from the
	// loaded values.
	BootScriptSelected();
	fEnv->SetOn(ConfigValues::Bool(config, "edit_setup_env"));
	fEnv->SetTag(ConfigValues::String(config, "edit_setup_env_tag"));
	fEnv->SetContents(ConfigValues::String(config, "edit_setup_env_contents"));
	UserEnvSelected();
	if (ConfigValues::Has(config, "edit_profile", B_BOOL_TYPE)) {
		fProfile->SetOn(ConfigValues::Bool(config, "edit_profile"));
		fProfile->SetTag(ConfigValues::String(config, "edit_profile_tag"));
		fProfile->SetContents(ConfigValues::String(config, "edit_profile_contents"));
	} else {
		// Projects from before the profile section: it takes the environment's tag.
		fProfile->SetTag(ConfigValues::String(config, "edit_setup_env_tag"));
	}
	ProfileSelected();
}

// Tells whether text is empty or just a header, by its fixed beginning, ending and middle; the
// names between them may be anything. A command typed after the closing "#" breaks the ending, so
// the text counts as the user's own. The header given to SetDefaults has to keep this wording, or
// a later call will not recognise it and will leave it in place.
bool
InstallScriptPane::IsGeneratedText(const char* text)
{
	if (text == nullptr || text[0] == '\0')
		return true;
	// The header's fixed lines, with the two names in between.
	const char* first = "#\n# This section was placed by ";
	const char* last = "\n# Any alterations done in this section may be lost\n# during the next "
					   "installation of this product.\n#";
	size_t length = strlen(text);
	size_t lastLength = strlen(last);
	// The length test comes before the subtraction, since a text shorter than the ending would
	// make the pointer start before the text.
	return strncmp(text, first, strlen(first)) == 0 && length >= lastLength
		&& strcmp(text + length - lastLength, last) == 0
		&& strstr(text, ".\n# If you are having trouble with these commands,\n# please contact ")
			!= nullptr;
}

void
InstallScriptPane::SetDefaults(const char* tag, const char* header)
{
	ScriptView* views[] = { fBoot, fEnv, fProfile };
	for (ScriptView* view : views) {
		view->SetTag(tag);
		// Each section takes the new tag, but the header replaces contents only where the section
		// is off and holds no text of the user's.
		if (!view->IsOn() && IsGeneratedText(view->Contents()))
			view->SetContents(header);
	}
	UpdateScriptFooter(kBootScriptTag);
	UpdateScriptFooter(kSetupEnvTag);
	UpdateScriptFooter(kProfileTag);
}
