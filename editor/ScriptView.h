#pragma once

// One script section of the User Scripts pane: a check box that turns the
// section on, its tag (the section runs from "#BEGIN_" plus the tag to
// "#END_" plus the tag), its contents and the footer that shows the
// closing marker.

#include <View.h>

#include "LibString.h"

class BCheckBox;
class BStringView;
class LibEditEntry;
class LibTextView;

class ScriptView : public BView {
public:
	static constexpr int32 kTagLimit = 30;
	static constexpr const char* kTagRequired = "%s tag is required.";

	ScriptView(BRect frame, const char* name, const uint32& selectCommand,
		const uint32& editCommand);

	/// Enables the tag and contents exactly when the section is on.
	void Selected();
	/// True when the section is off or has a tag; otherwise says so.
	bool Verify();
	void UpdateFooter();

	/// A tag the tag field would take as typed, made from text: letters in
	/// upper case; a run of spaces and symbols the field refuses becomes one
	/// "_" (none at either end); at most the field's 30 bytes, cut at a
	/// whole character.
	static LibString MakeTag(const char* text);

	bool IsOn() const;
	void SetOn(bool on);
	LibString Tag() const;
	void SetTag(const char* tag);
	LibString Contents() const;
	void SetContents(const char* contents);
	LibString Footer() const;

private:
	LibString fName;
	BCheckBox* fUse;
	LibEditEntry* fTag;
	LibTextView* fContents;
	BStringView* fFooter;
};
