/*
 * Builds a column of centred text lines and reports how much room they take. The constructor adds
 * the lines from top to bottom, handing one running top coordinate through place_line, so their
 * order in the code is their order on screen. The setters later replace a line's text without
 * moving or resizing any line. Widths are therefore measured afresh on each call, while the height
 * is fixed once construction ends.
 */
#include "LibAboutView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <Font.h>
#include <InterfaceDefs.h>
#include <StringView.h>

#include "LibAppVersion.h"
#include "WebLinkStringView.h"

const rgb_color LibAboutView::kCompanyColor = { 0, 99, 0, 255 };

namespace {

const float kTopMargin = 6;
const float kLineGap = 1;
const float kSmallSize = 12;
const float kLargeSize = 36;

// Gives a line the height its text needs (a line cut to the font's bare
// ascent and descent loses the top of its letters) and moves top below it.
void
place_line(BStringView* view, float& top)
{
	float height = 0;
	view->GetPreferredSize(nullptr, &height);
	view->MoveTo(view->Frame().left, top);
	view->ResizeTo(view->Frame().Width(), std::ceil(height));
	// A view's frame counts both edge pixels, hence the extra 1 besides the gap. A preferred
	// height of 14.2 is rounded up to 15, and the next line starts 17 below this one.
	top += std::ceil(height) + 1 + kLineGap;
}

} // namespace

LibAboutView::LibAboutView(BRect frame, const char* appName, const char* releaseDate) :
    BView(frame, "about_view", B_FOLLOW_ALL, B_WILL_DRAW),
    fBottom(0)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BFont large(be_plain_font);
	large.SetSize(kLargeSize);
	BFont small(be_plain_font);
	small.SetSize(kSmallSize);
	BFont bold(be_bold_font);
	bold.SetSize(kLargeSize);

	float top = kTopMargin;
	fAppName = _AddLine("app_name", appName, large, top);
	fVersion = _AddLine("version", "", small, top);
	fReleaseDate = _AddLine("rel_date", "", small, top);
	fCompany = _AddLine("company", kCompany, bold, top);
	fCompany->SetHighColor(kCompanyColor);

	float width = Bounds().Width();
	fUrl = new WebLinkStringView(BRect(0, top, width, top + kSmallSize), "url", kCompanyUrl,
	    kCompanyUrl, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	fUrl->SetFont(&small);
	fUrl->SetAlignment(B_ALIGN_CENTER);
	AddChild(fUrl);
	// Has to follow SetFont, because the preferred height depends on the font; the height given to
	// the constructor is only provisional.
	place_line(fUrl, top);
	fRights = _AddLine("rights", RightsNotice(), small, top);
	LibString mail;
	mail.Formatted("mailto:%s", kSupportEmail);
	fEmail = new WebLinkStringView(BRect(0, top, width, top + kSmallSize), "email", kSupportEmail,
	    mail, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	fEmail->SetFont(&small);
	fEmail->SetAlignment(B_ALIGN_CENTER);
	AddChild(fEmail);
	place_line(fEmail, top);
	fBottom = top;

	// The version line was placed with empty text and is filled here. If the version cannot be
	// read, it shows only the "Version: " prefix.
	SetVersion(LibGetAppVersion(NULL));
	SetReleaseDate(releaseDate);
}

LibAboutView::~LibAboutView() { }

BStringView*
LibAboutView::_AddLine(const char* name, const char* text, const BFont& font, float& top)
{
	BStringView* view = new BStringView(BRect(0, top, Bounds().Width(), top + font.Size()), name,
	    text != nullptr ? text : "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	view->SetFont(&font);
	view->SetAlignment(B_ALIGN_CENTER);
	AddChild(view);
	place_line(view, top);
	return view;
}

void
LibAboutView::SetAppName(const char* name)
{
	fAppName->SetText(name != nullptr ? name : "");
}

void
LibAboutView::SetVersion(const char* version)
{
	LibString text;
	text.Formatted("Version: %s", version != nullptr ? version : "");
	fVersion->SetText(text);
}

void
LibAboutView::SetReleaseDate(const char* date)
{
	LibString text;
	text.Formatted("%s: %s", "Released", date != nullptr ? date : "");
	fReleaseDate->SetText(text);
}

float
LibAboutView::_Width(const BStringView* view)
{
	BFont font;
	view->GetFont(&font);
	// Measured with the view's own font, so the 36 point lines and the 12 point lines each count
	// at their real size.
	return font.StringWidth(view->Text());
}

float
LibAboutView::WidestString() const
{
	return std::max({ _Width(fAppName), _Width(fVersion), _Width(fReleaseDate), _Width(fCompany) });
}

float
LibAboutView::WidestLine() const
{
	return std::max({ WidestString(), _Width(fUrl), _Width(fRights), _Width(fEmail) });
}

float
LibAboutView::LinesHeight() const
{
	// Includes the margin above the first line and the gap after the last.
	return fBottom;
}

LibString
LibAboutView::RightsNotice()
{
	time_t now = time(nullptr);
	struct tm local;
	localtime_r(&now, &local);
	int year = local.tm_year + 1900;
	LibString text;
	// The range appears only after the first year: 2028 gives "2026-2028", while 2026, or a clock
	// set earlier, gives 2026 alone.
	if (year > kFirstYear)
		text.Formatted("Copyright \xC2\xA9 %d-%d %s. All rights reserved.", int(kFirstYear), year,
		    kRightsHolder);
	else
		text.Formatted("Copyright \xC2\xA9 %d %s. All rights reserved.", int(kFirstYear),
		    kRightsHolder);
	return text;
}
