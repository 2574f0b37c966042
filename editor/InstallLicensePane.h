#pragma once

// The License pane: the licence agreement with its tags, a preview that
// fills the tags from the About pane, and "Save As Default", which keeps
// the text for new projects. While previewing, the text is read-only and
// the editable text (tags and all) is held aside; that is what a save stores.

#include <Box.h>

#include "LibString.h"

class BButton;
class BCheckBox;
class BMessage;
class LicenseTextView;

class InstallLicensePane : public BBox {
public:
	static constexpr const char* kSaveError = "The default license could not be saved to '%s'.";

	InstallLicensePane(BRect frame);

	void GetConfiguration(BMessage& config);
	/// Leaves the preview first, then takes "license".
	void SetConfiguration(BMessage& config);

	void PreviewLicense(const char* application, const char* version, const char* releaseDate,
		const char* company, const char* supportEmail);
	/// Writes the text as the default licence; false (after an error alert) when it cannot.
	bool SaveLicense();

	/// Back to editing with the held text, whatever the check box says.
	void EndPreview();
	bool IsPreviewing() const { return fPreviewing; }
	/// The editable text (the held one while previewing).
	LibString Text() const;
	void SetText(const char* text);

	LicenseTextView* TextView() const { return fText; }

private:
	void _ShowEditing();

	LicenseTextView* fText;
	BCheckBox* fPreview;
	BButton* fSaveDefault;
	LibString fSavedText;
	bool fPreviewing;
};
