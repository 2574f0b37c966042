#pragma once

// The About pane: the product's name, version, release date, company and
// support address, its 150 x 200 picture and its welcome sound. Every edit
// goes to the project window as a command (WindowCommands.h).

#include <Box.h>

#include "LibString.h"

class BMessage;
class InstallImage;
class LibEditEntry;
class LibMenuButton;
class LibPictureButton;

class InstallAboutPane : public BBox {
public:
	static constexpr const char* kNoSound = "None";

	InstallAboutPane(BRect frame);
	~InstallAboutPane() override;

	void GetConfiguration(BMessage& config);
	void SetConfiguration(BMessage& config);

	/// Refills the sound menu from the sounds folder and marks the remembered sound.
	void ScanSoundFolder();
	/// Gives the picture's preview the five texts.
	void UpdateImageView();

	const char* AppName() const;
	const char* Version() const;
	const char* ReleaseDate() const;
	const char* Company() const;
	const char* SupportEmail() const;
	void SetCompany(const char* company);
	void SetSupportEmail(const char* email);
	/// The chosen sound ("None" when none); until the sound list is filled,
	/// the one the project named.
	LibString Sound() const;
	/// The user marked a sound in the menu.
	void SoundChosen();

	LibEditEntry* AppNameEntry() const { return fAppName; }
	InstallImage* Image() const { return fImage; }

private:
	LibEditEntry* _AddEntry(float top, float width, const char* name, const char* frameName,
		const char* label, int32 limit, uint32 command);

	LibEditEntry* fAppName;
	LibEditEntry* fVersion;
	LibEditEntry* fReleaseDate;
	LibEditEntry* fCompany;
	LibEditEntry* fSupportEmail;
	InstallImage* fImage;
	LibMenuButton* fSound;
	LibPictureButton* fPlay;
	LibString fRememberedSound;
	bool fScanned;
};
