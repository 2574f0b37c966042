/*
 * Paints either one owned bitmap or five lines of text, depending on fShowPicture and on a bitmap
 * being there. The text setters work out each line's size and start position through _SetText, and
 * Draw only replays them. A picture comes from a drop through ProcessImage or from an archive
 * through SetImage, and the bitmap it replaces is deleted. Dropping or removing a picture is
 * reported to the window through _Changed, while ClearImage and SetImage only redraw.
 */
#include "InstallImage.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Font.h>
#include <Message.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <TranslationUtils.h>
#include <Window.h>

#include "LibAlert.h"
#include "LibPathUtils.h"
#include "WindowCommands.h"

namespace {

const float kAppNameSize = 18;
const float kDetailSize = 14;
const float kSmallestSize = 7;
// Room kept free at both ends of a preview line.
const float kTextMargin = 4;
// An archive that claims more than this many pixels is not a picture of ours.
const double kMaxArchivedPixels = 4096.0 * 4096.0;

} // namespace

InstallImage::InstallImage(BPoint where, bool removalAllowed)
	:
	BBox(BRect(where.x, where.y, where.x + kWidth - 1, where.y + kHeight - 1), "InstallImage",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, B_FANCY_BORDER),
	fRemovalAllowed(removalAllowed),
	fPicture(nullptr),
	fShowPicture(true),
	fAppNamePos(0),
	fVersionPos(0),
	fDatePos(0),
	fCompanyPos(0),
	fEmailPos(0),
	fAppNameSize(kAppNameSize),
	fVersionSize(kDetailSize),
	fDateSize(kDetailSize),
	fCompanySize(kDetailSize),
	fEmailSize(kDetailSize)
{
	// Turned by 90 degrees, text climbs from its start point, so in DrawString x picks the column
	// and y is the bottom end of the line.
	BFont font(be_bold_font);
	font.SetRotation(90);
	SetFont(&font);
}

InstallImage::~InstallImage()
{
	delete fPicture;
}

void
InstallImage::_SetText(
	LibString& text, float& position, float& size, const char* value, float wanted)
{
	text = value != nullptr ? value : "";
	size = wanted;
	SetFontSize(size);
	// The frame is 199 high, which makes room 191. An 18 point name measuring 382 gets floor(18 *
	// 191 / 382) = 9 points. Below 7 points a text is not shrunk any further.
	float room = Frame().Height() - 2 * kTextMargin;
	float width = StringWidth(text);
	if (width > room && width > 0) {
		size = std::max(kSmallestSize, std::floor(wanted * room / width));
		SetFontSize(size);
	}
	// Comes last because GetStringLocation measures with the view's current font size, which has
	// to be the final one.
	position = GetStringLocation(text);
}

void
InstallImage::SetAppName(const char* text)
{
	_SetText(fAppName, fAppNamePos, fAppNameSize, text, kAppNameSize);
}

void
InstallImage::SetVersion(const char* text)
{
	_SetText(fVersion, fVersionPos, fVersionSize, text, kDetailSize);
}

void
InstallImage::SetDate(const char* text)
{
	_SetText(fDate, fDatePos, fDateSize, text, kDetailSize);
}

void
InstallImage::SetCompany(const char* text)
{
	_SetText(fCompany, fCompanyPos, fCompanySize, text, kDetailSize);
}

void
InstallImage::SetEmail(const char* text)
{
	_SetText(fEmail, fEmailPos, fEmailSize, text, kDetailSize);
}

float
InstallImage::GetStringLocation(const char* text)
{
	// y grows downwards, so the start lies below the middle: w = 100 in h = 199 gives 149.5, and
	// the text ends at 49.5 with equal gaps on both sides.
	float w = StringWidth(text);
	float h = Frame().Height();
	return w + (h - w) * 0.5f;
}

void
InstallImage::_Changed()
{
	if (Window() != nullptr)
		Window()->PostMessage(kImageChanged);
	Invalidate();
}

void
InstallImage::ProcessImage(entry_ref& ref)
{
	LibString path;
	BBitmap* loaded = nullptr;
	if (LibGetFullPath(ref, path))
		loaded = BTranslationUtils::GetBitmap((const char*)path);
	if (loaded == nullptr || loaded->InitCheck() != B_OK) {
		// The old picture stays: a failed drop changes nothing.
		delete loaded;
		LibError("%s", kUnsupportedError);
		Invalidate();
		return;
	}
	delete fPicture;
	fPicture = loaded;
	BRect bounds = fPicture->Bounds();
	// BRect sides are inclusive, so a picture 150 pixels wide has a width of 149. Another size
	// only warns; the picture is kept.
	if (std::ceil(bounds.Width()) != kWidth - 1 || std::ceil(bounds.Height()) != kHeight - 1)
		LibWarning(kSizeWarning, int(kWidth), int(kHeight));
	fShowPicture = true;
	_Changed();
}

void
InstallImage::ClearImage()
{
	delete fPicture;
	fPicture = nullptr;
	Invalidate();
}

void
InstallImage::GetImage(BMessage& msg)
{
	if (fPicture != nullptr)
		fPicture->Archive(&msg, true);
}

void
InstallImage::SetImage(BMessage& msg)
{
	delete fPicture;
	fPicture = nullptr;
	if (!msg.IsEmpty()) {
		BRect frame;
		// A damaged archive may claim a picture far too big to allocate.
		bool plausible = msg.FindRect("_frame", &frame) == B_OK && frame.IsValid()
			&& double(frame.Width() + 1) * double(frame.Height() + 1) <= kMaxArchivedPixels;
		if (plausible) {
			// A bitmap that fails its checks is deleted, which leaves the box without a picture.
			BBitmap* restored = new BBitmap(&msg);
			if (restored->InitCheck() == B_OK && restored->IsValid())
				fPicture = restored;
			else
				delete restored;
		}
	}
	Invalidate();
}

void
InstallImage::Draw(BRect update)
{
	if (fShowPicture && fPicture != nullptr) {
		DrawBitmap(fPicture, BPoint(0, 0));
	} else {
		SetHighColor(0, 0, 255);
		_DrawText(fAppName, 20, fAppNamePos, fAppNameSize);
		SetHighColor(0, 0, 0);
		_DrawText(fVersion, 50, fVersionPos, fVersionSize);
		_DrawText(fDate, 70, fDatePos, fDateSize);
		_DrawText(fCompany, 90, fCompanyPos, fCompanySize);
		_DrawText(fEmail, 110, fEmailPos, fEmailSize);
	}
	// The base class draws last so that its border lies over the picture, which starts in the very
	// corner.
	BBox::Draw(update);
}

void
InstallImage::_DrawText(const LibString& text, float x, float y, float size)
{
	if (text.Length() == 0)
		return;
	// The view has a single font size, left over from the text last set or drawn, so each line
	// sets its own again.
	SetFontSize(size);
	DrawString(text, BPoint(x, y));
}

void
InstallImage::MouseDown(BPoint where)
{
	uint32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", (int32*)&buttons);
	// The menu needs the tertiary button alone. Other clicks, and tertiary ones where removal is
	// not allowed, switch between picture and preview; dismissing the menu changes neither.
	if (fRemovalAllowed && buttons == B_TERTIARY_MOUSE_BUTTON) {
		BPopUpMenu menu("img_menu", false, false);
		menu.AddItem(new BMenuItem("Remove", nullptr));
		BMenuItem* chosen = menu.Go(ConvertToScreen(where));
		if (chosen != nullptr && fPicture != nullptr) {
			delete fPicture;
			fPicture = nullptr;
			fShowPicture = false;
			_Changed();
			return;
		}
	} else
		fShowPicture = !fShowPicture;
	Invalidate();
}

void
InstallImage::MessageReceived(BMessage* message)
{
	if (message->WasDropped()) {
		entry_ref ref;
		if (message->FindRef("refs", 0, &ref) == B_OK)
			ProcessImage(ref);
	}
	BBox::MessageReceived(message);
}
