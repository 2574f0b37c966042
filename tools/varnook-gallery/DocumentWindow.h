#pragma once

// DocumentWindow: the gallery's look at the document framework's menu bar:
// the application-icon menu, a File menu built as document windows build
// it, an Edit menu with a radio group, and the toolbar under the bar, whose
// buttons share their commands with menu items. Typing in the text marks
// the document changed, which enables "Save" in the menu and the toolbar.
// Every command is reported as a line ("document <label>").

#include <cstdio>
#include <string>
#include <vector>

#include "LibWindow.h"

class BTextView;
class MainMenuBar;

class DocumentWindow : public LibWindow {
public:
	static constexpr const char* kTitle = "Gallery Document";
	// Commands (the document framework's codes where it has them).
	static const uint32 kNew = 'NEWD';
	static const uint32 kOpen = 'OPEN';
	static const uint32 kClose = 'CLSD';
	static const uint32 kSave = 'SAVE';
	static const uint32 kSaveAs = 'SAVA';
	static const uint32 kAbout = 'SABT';
	static const uint32 kHelp = 'Help';
	static const uint32 kSystem = 'SSYS';
	static const uint32 kTextChanged = 'gdtx';
	static const uint32 kZoom = 'gdzm';

	explicit DocumentWindow(FILE* output = stdout);
	~DocumentWindow() override;

	void MessageReceived(BMessage* message) override;

	MainMenuBar*
	MenuBar() const
	{
		return fBar;
	}
	std::vector<std::string> Log() const { return fLog; }

private:
	void _Report(const std::string& line);
	void _SetDirty(bool dirty);

	FILE* fOutput;
	std::vector<std::string> fLog;
	MainMenuBar* fBar;
	BTextView* fText;
	bool fDirty;
};
