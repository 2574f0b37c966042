#pragma once

// LibAboutView: the content of the about window. One centred line each:
// the program's name (36 point), its version, its release date, the maker
// "Quendel" (bold, 36 point, dark green), the maker's web address (a link),
// the rights notice and the support address (a mail link).

#include <View.h>

#include "LibString.h"

class BStringView;
class WebLinkStringView;

class LibAboutView : public BView {
public:
	// The maker's facts shown in every about box.
	static constexpr const char* kCompany = "Quendel";
	static constexpr const char* kCompanyUrl = "https://www.quendel.example/varnook";
	static constexpr const char* kSupportEmail = "support@quendel.example";
	static constexpr const char* kRightsHolder = "Quendel";
	static const int32 kFirstYear = 2026;
	static const rgb_color kCompanyColor;

	LibAboutView(BRect frame, const char* appName, const char* releaseDate);
	virtual ~LibAboutView();

	void SetAppName(const char* name);
	/// "Version: <version>".
	void SetVersion(const char* version);
	/// "Released: <date>".
	void SetReleaseDate(const char* date);

	/// The width of the widest of the name, version, date and maker lines.
	float WidestString() const;
	/// The width of the widest line of all.
	float WidestLine() const;
	/// The height the lines take.
	float LinesHeight() const;

	/// "Copyright © <first year>[-<this year>] <holder>. All rights reserved."
	static LibString RightsNotice();

private:
	BStringView* _AddLine(const char* name, const char* text, const BFont& font, float& top);
	static float _Width(const BStringView* view);

	BStringView* fAppName;
	BStringView* fVersion;
	BStringView* fReleaseDate;
	BStringView* fCompany;
	WebLinkStringView* fUrl;
	BStringView* fRights;
	WebLinkStringView* fEmail;
	float fBottom;
};
