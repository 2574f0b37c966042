/*
 * Edits the product details, picture and welcome sound of an installer, and moves them to and from
 * a configuration message. The texts live in the entry fields, and UpdateImageView() copies them
 * into the picture, so it has to run after they change. The sound has two sources: until
 * ScanSoundFolder() has filled the menu, the name remembered from the configuration counts, and
 * afterwards the menu's label does. Sound() hides that difference from its callers.
 */
#include "InstallAboutPane.h"

#include <cmath>

#include <Message.h>
#include <StringView.h>
#include <Window.h>

#include "ConfigValues.h"
#include "InstallImage.h"
#include "LibEditEntry.h"
#include "LibEditFrame.h"
#include "LibMenuButton.h"
#include "LibPictureButton.h"
#include "LibStringList.h"
#include "LibSound.h"
#include "WindowCommands.h"

namespace {

const float kEntryLeft = 120;
const float kFrameLabelWidth = 110;
const int32 kAppNameLimit = 32;
const int32 kVersionLimit = 15;
const int32 kDateLimit = 30;
const int32 kCompanyLimit = 50;
const int32 kEmailLimit = 40;
const float kButtonSize = 24;

enum speaker_state { kRaised, kPressed, kDisabled };

// A loudspeaker with two sound waves on a raised (or pressed) 24 x 24
// button face, in the system colour map.
void
draw_speaker(uint8* bits, speaker_state state)
{
	const int n = 24;
	uint8 face = state == kPressed ? 0x16 : 0x1B;
	// Light and dark trade places when pressed, which makes the raised edge look sunken.
	uint8 light = state == kPressed ? 0x0E : 0x1F;
	uint8 dark = state == kPressed ? 0x1F : 0x0E;
	uint8 ink = state == kDisabled ? 0x14 : 0x04;
	uint8 cone = state == kDisabled ? 0x17 : 0x0A;
	for (int y = 0; y < n; y++) {
		for (int x = 0; x < n; x++) {
			// Later tests paint over earlier ones, so their order matters: in the top right and
			// bottom left corners, the dark edge wins over the light one.
			uint8 c = face;
			if (x == 0 || y == 0)
				c = light;
			if (x == n - 1 || y == n - 1)
				c = dark;
			// The magnet: a small block on the left.
			if (x >= 4 && x <= 7 && y >= 9 && y <= 14)
				c = (x == 4 || x == 7 || y == 9 || y == 14) ? ink : cone;
			// The cone widens to the right.
			int spread = x - 7;
			// Each column is one pixel taller at both ends than the one before: x = 8 covers rows
			// 8 to 15 and x = 12 covers rows 4 to 19. The first and last rows and the column x =
			// 12 form the outline.
			if (x >= 8 && x <= 12 && y >= 9 - spread && y <= 14 + spread)
				c = (y == 9 - spread || y == 14 + spread || x == 12) ? ink : cone;
			// Two arcs of sound.
			double dx = x - 11.5, dy = y - 11.5;
			double r = std::sqrt(dx * dx + dy * dy);
			// A pixel belongs to a wave if its distance from the centre (11.5, 11.5) lies in one
			// of two bands one pixel wide. The limit of 0.8 on dy / r cuts the circles to arcs of
			// about 53 degrees above and below the horizontal.
			if (x >= 14 && x <= 21 && ((r >= 4.6 && r <= 5.6) || (r >= 7.6 && r <= 8.6))
				&& std::fabs(dy) < r * 0.8)
				c = ink;
			bits[y * n + x] = c;
		}
	}
}

const uint8*
speaker_bits(speaker_state state)
{
	// Static, so the pointers handed to the button stay valid. The three pictures are drawn once,
	// at the first call, and shared by all panes.
	static uint8 images[3][24 * 24];
	static bool made = false;
	if (!made) {
		draw_speaker(images[kRaised], kRaised);
		draw_speaker(images[kPressed], kPressed);
		draw_speaker(images[kDisabled], kDisabled);
		made = true;
	}
	return images[state];
}

} // namespace

InstallAboutPane::InstallAboutPane(BRect frame)
	:
	BBox(frame, "About", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS,
		B_FANCY_BORDER),
	fRememberedSound(kNoSound),
	fScanned(false)
{
	SetLabel("About");
	fAppName = _AddEntry(20, 150, "appname", "appname_frame", "Application", kAppNameLimit,
		kAppNameChanged);
	fVersion = _AddEntry(45, 50, "version", "version_frame", "Version", kVersionLimit,
		kAboutTextChanged);
	fReleaseDate = _AddEntry(70, 120, "release_date", "release_date_frame", "Release Date",
		kDateLimit, kAboutTextChanged);
	fCompany = _AddEntry(95, 170, "company", "company_frame", "Company", kCompanyLimit,
		kCompanyChanged);
	fSupportEmail = _AddEntry(120, 170, "support_email", "support_email_frame", "E-mail Support",
		kEmailLimit, kSupportEmailChanged);

	// The layout to the right and below follows the frame around the entry, which is larger than
	// the entry. The entry's own rectangle serves only if it has no parent.
	BView* emailFrame = fSupportEmail->Parent();
	BRect emailRect = emailFrame != nullptr ? emailFrame->Frame() : fSupportEmail->Frame();

	fImage = new InstallImage(BPoint(emailRect.right + 5, 15), true);
	AddChild(fImage);
	BRect image = fImage->Frame();
	BFont small(be_plain_font);
	small.SetSize(10);
	BStringView* hint = new BStringView(
		BRect(image.left + 10, image.bottom + 1, image.left + 10 + 130, image.bottom + 14),
		"image_instructions", "Drag 150x200 pixel image");
	hint->SetFont(&small);
	AddChild(hint);
	BStringView* hint2 = new BStringView(
		BRect(image.left + 10, image.bottom + 14, image.left + 10 + 130, image.bottom + 27),
		"image_instructions2", "file to above area to add");
	hint2->SetFont(&small);
	AddChild(hint2);

	fSound = new LibMenuButton(BPoint(8, emailRect.bottom + 5), "audio_welcome", "Audio Welcome",
		112, 145, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true);
	AddChild(fSound);
	// The only choice until ScanSoundFolder() runs, so the menu is usable but does not yet show a
	// remembered sound.
	fSound->AddItem(kNoSound, new BMessage(kSoundChosen));
	fSound->SetText(kNoSound);

	BRect sound = fSound->Frame();
	fPlay = new LibPictureButton(BPoint(sound.right + 4, sound.top), kButtonSize, kButtonSize,
		"play_sound", speaker_bits(kRaised), speaker_bits(kPressed), kPlayAudio,
		speaker_bits(kDisabled), B_ONE_STATE_BUTTON, B_FOLLOW_LEFT | B_FOLLOW_TOP);
	fPlay->AddTip(kShowTip, "Play sound");
	AddChild(fPlay);
}

InstallAboutPane::~InstallAboutPane()
{
}

// Wraps an entry in a labelled frame and adds the frame to the pane, but returns the entry, since
// the other methods need only its text. The command is what the entry reports an edit with, which
// lets several fields share one.
LibEditEntry*
InstallAboutPane::_AddEntry(float top, float width, const char* name, const char* frameName,
	const char* label, int32 limit, uint32 command)
{
	LibEditEntry* entry
		= new LibEditEntry(BPoint(kEntryLeft, top), width, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, 2);
	LibEditFrame* frame = new LibEditFrame(entry, frameName, label, kFrameLabelWidth,
		B_FANCY_BORDER);
	AddChild(frame);
	entry->SetMaxChars(limit, 'W');
	entry->DisallowChar(';');
	entry->SetEditCommand(command);
	return entry;
}

void
InstallAboutPane::GetConfiguration(BMessage& config)
{
	// Adds to the message without clearing it, so the caller must pass one that does not hold
	// these names yet.
	config.AddString("app_name", fAppName->Text());
	config.AddString("version", fVersion->Text());
	config.AddString("release_date", fReleaseDate->Text());
	config.AddString("company", fCompany->Text());
	config.AddString("support_email", fSupportEmail->Text());
	BMessage image;
	fImage->GetImage(image);
	config.AddMessage("about_image", &image);
	// Taken from Sound(), so a project saved before the sounds were scanned keeps the sound it was
	// loaded with.
	config.AddString("audio_file", (const char*)Sound());
}

void
InstallAboutPane::SetConfiguration(BMessage& config)
{
	fImage->ClearImage();
	// Stored texts are cut to the limit that also applies to typing, and a missing one empties the
	// field instead of keeping the previous project's text.
	fAppName->SetText(ConfigValues::String(config, "app_name", "", kAppNameLimit));
	fVersion->SetText(ConfigValues::String(config, "version", "", kVersionLimit));
	fReleaseDate->SetText(ConfigValues::String(config, "release_date", "", kDateLimit));
	fCompany->SetText(ConfigValues::String(config, "company", "", kCompanyLimit));
	fSupportEmail->SetText(ConfigValues::String(config, "support_email", "", kEmailLimit));
	BMessage image = ConfigValues::Message(config, "about_image");
	fImage->SetImage(image);
	// Remembered even when the menu lacks it. Before a scan the label is left alone and
	// ScanSoundFolder() selects the name later. After a scan, a name not in the menu is shown as
	// kNoSound.
	fRememberedSound = ConfigValues::String(config, "audio_file", kNoSound, B_FILE_NAME_LENGTH);
	if (fSound->InMenu(fRememberedSound))
		fSound->SetText((const char*)fRememberedSound);
	else if (fScanned)
		fSound->SetText(kNoSound);
	UpdateImageView();
}

void
InstallAboutPane::ScanSoundFolder()
{
	// The menu is built anew, so files that have gone disappear and a second scan adds no
	// duplicates.
	fSound->Clear();
	fSound->AddItem(kNoSound, new BMessage(kSoundChosen));
	fSound->AddSeparatorItem();
	LibStringList names;
	lib_media_sound_files(names);
	for (LibString* name = names.First(); name != nullptr; name = names.Next())
		fSound->AddItem((const char*)*name, new BMessage(kSoundChosen));
	// If the remembered file is absent the label falls back to kNoSound, but the remembered name
	// is kept, so a later scan that finds the file selects it again.
	if (fRememberedSound.Length() > 0 && fSound->InMenu(fRememberedSound))
		fSound->SetText((const char*)fRememberedSound);
	else
		fSound->SetText(kNoSound);
	// Set last: from here on Sound() trusts the label, which has to be right by then.
	fScanned = true;
}

void
InstallAboutPane::SoundChosen()
{
	// After a scan this is the label just chosen. Remembering it lets the next scan select it
	// again once the menu has been cleared.
	fRememberedSound = Sound();
}

void
InstallAboutPane::UpdateImageView()
{
	BWindow* window = Window();
	// The pane may not be in a window yet, and then the picture is updated without a lock. The
	// result is kept so that Unlock() is called only for a lock that was obtained.
	bool locked = window != nullptr && window->Lock();
	fImage->SetAppName(fAppName->Text());
	fImage->SetVersion(fVersion->Text());
	fImage->SetDate(fReleaseDate->Text());
	fImage->SetCompany(fCompany->Text());
	fImage->SetEmail(fSupportEmail->Text());
	fImage->Invalidate();
	if (locked)
		window->Unlock();
}

const char*
InstallAboutPane::AppName() const
{
	return fAppName->Text();
}

const char*
InstallAboutPane::Version() const
{
	return fVersion->Text();
}

const char*
InstallAboutPane::ReleaseDate() const
{
	return fReleaseDate->Text();
}

const char*
InstallAboutPane::Company() const
{
	return fCompany->Text();
}

const char*
InstallAboutPane::SupportEmail() const
{
	return fSupportEmail->Text();
}

void
InstallAboutPane::SetCompany(const char* company)
{
	LibString text(company);
	// Text set by the program is cut to the same limit as text read from a configuration, here 50
	// bytes.
	ConfigValues::CutToBytes(text, kCompanyLimit);
	fCompany->SetText(text);
}

void
InstallAboutPane::SetSupportEmail(const char* email)
{
	LibString text(email);
	ConfigValues::CutToBytes(text, kEmailLimit);
	fSupportEmail->SetText(text);
}

LibString
InstallAboutPane::Sound() const
{
	// Before the scan the label cannot show a remembered file that is not in the menu, so the
	// label would give the wrong answer.
	if (!fScanned)
		return fRememberedSound;
	LibString label = fSound->Text();
	// An empty label counts as no sound, so after a scan callers get either a file name or
	// kNoSound.
	if (label.Length() == 0)
		label = kNoSound;
	return label;
}
