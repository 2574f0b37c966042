#pragma once

// The User Scripts pane: three sections (boot script, user environment,
// profile) on tabs, each a ScriptView, and the check run before a save.

#include <Box.h>

#include "LibString.h"

class BMessage;
class BTabView;
class ScriptView;

class InstallScriptPane : public BBox {
public:
	static constexpr const char* kHeaderFormat
		= "#\n# This section was placed by %s.\n# If you are having trouble with these "
		  "commands,\n# please contact %s.\n# Any alterations done in this section may be "
		  "lost\n# during the next installation of this product.\n#";

	InstallScriptPane(BRect frame);

	void AttachedToWindow() override;

	void BootScriptSelected();
	void UserEnvSelected();
	void ProfileSelected();
	/// The footer of the section of that tag command (2100, 2101, other: profile).
	void UpdateScriptFooter(const uint32& editCommand);
	bool Verify();

	void GetConfiguration(BMessage& config);
	void SetConfiguration(BMessage& config);

	/// Gives every section the tag, and every section that is off the header
	/// text, unless its text is its own (neither empty nor a generated header).
	void SetDefaults(const char* tag, const char* header);

	ScriptView* BootScript() const { return fBoot; }
	ScriptView* SetupEnv() const { return fEnv; }
	ScriptView* Profile() const { return fProfile; }
	BTabView* Tabs() const { return fTabs; }

	/// Whether text is empty or a header this program generated.
	static bool IsGeneratedText(const char* text);

private:
	void _Selected(ScriptView* view);

	BTabView* fTabs;
	ScriptView* fBoot;
	ScriptView* fEnv;
	ScriptView* fProfile;
};
