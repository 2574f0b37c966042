#pragma once

// The About pane's 150 x 200 picture box: it shows the picture dropped on
// it or, when there is none or the user toggles it with a click, a preview
// of the product information written upwards. A tertiary click offers
// "Remove". It tells the window about every change of its picture with
// 'eiia'.

#include <Box.h>
#include <Entry.h>

#include "LibString.h"

class BBitmap;
class BMessage;

class InstallImage : public BBox {
public:
	static constexpr float kWidth = 150;
	static constexpr float kHeight = 200;
	static constexpr const char* kUnsupportedError = "Image file not current supported";
	static constexpr const char* kSizeWarning
		= "Image is not the correct size of %dx%d. You may use this image, but it will appear "
		  "in the installer as shown here.";

	InstallImage(BPoint where, bool removalAllowed);
	~InstallImage() override;

	void SetAppName(const char* text);
	void SetVersion(const char* text);
	void SetDate(const char* text);
	void SetCompany(const char* text);
	void SetEmail(const char* text);
	/// The baseline start that centres the upward text vertically.
	float GetStringLocation(const char* text);

	/// Loads a dropped picture; a file that is no picture keeps the old one.
	void ProcessImage(entry_ref& ref);
	void ClearImage();
	/// Archives the picture with its bits into msg (nothing without one).
	void GetImage(BMessage& msg);
	/// Replaces the picture by the one archived in msg (none when empty or bad).
	void SetImage(BMessage& msg);

	bool HasImage() const { return fPicture != nullptr; }
	bool ShowsPicture() const { return fShowPicture; }

	void Draw(BRect update) override;
	void MouseDown(BPoint where) override;
	void MessageReceived(BMessage* message) override;

private:
	void _SetText(LibString& text, float& position, float& size, const char* value, float wanted);
	void _Changed();
	void _DrawText(const LibString& text, float x, float y, float size);

	bool fRemovalAllowed;
	BBitmap* fPicture;
	bool fShowPicture;
	LibString fAppName;
	LibString fVersion;
	LibString fDate;
	LibString fCompany;
	LibString fEmail;
	float fAppNamePos;
	float fVersionPos;
	float fDatePos;
	float fCompanyPos;
	float fEmailPos;
	// A text longer than the box is drawn smaller, so that it fits.
	float fAppNameSize;
	float fVersionSize;
	float fDateSize;
	float fCompanySize;
	float fEmailSize;
};
