/*
 * Edits the license text and can show it with the product's values put in for its tags. While
 * fPreviewing is set, the view holds the expanded text and fSavedText the original; otherwise the
 * original is in the view. Text() hides that difference, so the project and the default file both
 * get the text with its tags. Code that replaces the text ends the preview first.
 */
#include "InstallLicensePane.h"

#include <Button.h>
#include <CheckBox.h>
#include <DataIO.h>
#include <Font.h>
#include <Message.h>
#include <ScrollView.h>
#include <Window.h>

#include "ConfigValues.h"
#include "GColor.h"
#include "LibAlert.h"
#include "LicenseTextView.h"
#include "PreferenceFiles.h"
#include "TagString.h"
#include "WindowCommands.h"

InstallLicensePane::InstallLicensePane(BRect frame)
	:
	BBox(frame, "License", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER),
	fPreviewing(false)
{
	SetLabel("License");
	BRect bounds = Bounds();
	BRect textFrame(10, 20, bounds.right - 247, bounds.bottom - 20);
	// The text rectangle is in the view's own coordinates: the frame moved to 0, 0 and then inset
	// by 2 on each side.
	BRect textRect = textFrame.OffsetToCopy(0, 0).InsetByCopy(2, 2);
	fText = new LicenseTextView(textFrame, textRect);
	fText->SetEditCommand(kLicenseEdited);
	BScrollView* scroll = new BScrollView("license_scroll_view", fText, B_FOLLOW_ALL_SIDES, 0,
		false, true, B_FANCY_BORDER);
	AddChild(scroll);

	BRect scrollFrame = scroll->Frame();
	float left = scrollFrame.right + 20;
	fPreview = new BCheckBox(BRect(left, 17, left + 100, 37), "license_text_rect", "Preview",
		new BMessage(kLicensePreview));
	AddChild(fPreview);
	fSaveDefault = new BButton(BRect(left, 40, left + 110, 60), "license_save", "Save As Default",
		new BMessage(kLicenseSaveDefault));
	AddChild(fSaveDefault);
}

void
InstallLicensePane::GetConfiguration(BMessage& config)
{
	config.AddString("license", (const char*)Text());
}

void
InstallLicensePane::SetConfiguration(BMessage& config)
{
	// Has to come first: ending the preview later would put fSavedText back over the loaded text.
	EndPreview();
	fText->SetText(ConfigValues::String(config, "license"));
}

LibString
InstallLicensePane::Text() const
{
	if (fPreviewing)
		return fSavedText;
	return LibString(fText->Text());
}

void
InstallLicensePane::SetText(const char* text)
{
	EndPreview();
	fText->SetText(text != nullptr ? text : "");
}

void
InstallLicensePane::PreviewLicense(const char* application, const char* version,
	const char* releaseDate, const char* company, const char* supportEmail)
{
	BWindow* window = Window();
	// The result is kept so that Unlock is called only for a lock that was taken; a pane without a
	// window works unlocked.
	bool locked = window != nullptr && window->Lock();
	bool wanted = fPreview->Value() == B_CONTROL_ON;
	// An empty text starts no preview, though the box stays checked. A further call with the box
	// still on leaves a running preview as it is.
	if (wanted && !fPreviewing && fText->TextLength() > 0) {
		fSavedText = fText->Text();
		BMessage values;
		values.AddString("APPLICATION", application);
		values.AddString("VERSION", version);
		values.AddString("RELEASE_DATE", releaseDate);
		values.AddString("COMPANY", company);
		values.AddString("SUPPORT_EMAIL", supportEmail);
		TagString tags(fSavedText);
		tags.Parse(values);
		BFont font;
		rgb_color color;
		// Read before SetText so that the preview keeps the font of the first character; the color
		// is replaced by grey.
		fText->GetFontAndColor(0, &font, &color);
		fText->SetText((const char*)tags);
		fText->MakeEditable(false);
		fText->MakeSelectable(false);
		fText->SetFontAndColor(0, fText->TextLength(), &font, B_FONT_ALL, &dark_grey_color);
		fSaveDefault->SetEnabled(false);
		fPreviewing = true;
	} else if (!wanted && fPreviewing) {
		_ShowEditing();
	}
	if (locked)
		window->Unlock();
}

void
InstallLicensePane::_ShowEditing()
{
	BFont font;
	rgb_color color;
	fText->GetFontAndColor(0, &font, &color);
	fText->SetText((const char*)fSavedText);
	fText->MakeEditable(true);
	fText->MakeSelectable(true);
	fText->SetFontAndColor(0, fText->TextLength(), &font, B_FONT_ALL, &black_color);
	fSaveDefault->SetEnabled(true);
	// From here Text() reads the view again, so the saved copy can go.
	fPreviewing = false;
	fSavedText = "";
}

void
InstallLicensePane::EndPreview()
{
	if (fPreviewing)
		_ShowEditing();
	// Done even when no preview runs, since the box can be checked over an empty text.
	fPreview->SetValue(B_CONTROL_OFF);
}

bool
InstallLicensePane::SaveLicense()
{
	BMessage license;
	license.AddString("license", (const char*)Text());
	LibString path;
	// The path is asked for so that the error can name the file.
	if (!PreferenceFiles::Write(PreferenceFiles::kLicenseFile, license, &path)) {
		LibError(kSaveError, (const char*)path);
		return false;
	}
	return true;
}
