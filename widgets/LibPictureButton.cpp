/*
 * Builds the button's pictures from raw B_CMAP8 pixels and tracks whether a tip is outstanding.
 * Pointer events pass through _Announces, which decides whether a tip may be shown, and _PostTip,
 * which sends the message to be_app and records the outcome in fAnnounced. That flag lets a later
 * exit, press or detach withdraw the tip even when the conditions for announcing no longer hold.
 */
#include "LibPictureButton.h"

#include <Application.h>
#include <Message.h>
#include <Picture.h>
#include <Window.h>

#include "LibBitmap.h"

namespace {

// BRect includes both edges, hence the minus one: x 10 and width 16 give left 10 and right 25,
// which is 16 pixels.
BRect
ButtonFrame(BPoint where, int width, int height)
{
	return BRect(where.x, where.y, where.x + width - 1, where.y + height - 1);
}

// Returns NULL for missing bits or a size below 1; otherwise the caller must delete the picture.
BPicture*
PictureOf(const void* bits, int width, int height)
{
	if (bits == nullptr || width <= 0 || height <= 0)
		return nullptr;
	return LibBitmapToPicture(BRect(0, 0, width - 1, height - 1), bits, B_CMAP8);
}

} // namespace

LibPictureButton::LibPictureButton(BPoint where, const signed char& width,
    const signed char& height, const char* name, const void* offBits, const void* onBits,
    const uint32& command, const void* disabledBits, uint32 behavior, uint32 resizingMode)
    : BPictureButton(ButtonFrame(where, width, height), name, nullptr, nullptr,
          new BMessage(command), behavior, resizingMode, B_WILL_DRAW | B_NAVIGABLE)
    , fFocus(false)
    , fAnnounced(false)
    , fTipCommand(0)
{
	SetLabel(name);
	// The button keeps its own copies of the pictures.
	BPicture* off = PictureOf(offBits, width, height);
	BPicture* on = PictureOf(onBits, width, height);
	SetEnabledOff(off);
	SetEnabledOn(on);
	delete off;
	delete on;
	if (disabledBits != nullptr) {
		BPicture* disabled = PictureOf(disabledBits, width, height);
		SetDisabledOff(disabled);
		delete disabled;
	}
}

LibPictureButton::~LibPictureButton() { }

void
LibPictureButton::AddTip(const uint32& command, const char* text)
{
	fTipCommand = command;
	fTipText = text != nullptr ? text : "";
}

// Needs a text, a nonzero command and an active window, so a button without AddTip stays silent.
bool
LibPictureButton::_Announces() const
{
	return fTipText.Length() > 0 && fTipCommand != 0 && Window() != nullptr
	    && Window()->IsActive() && be_app != nullptr;
}

// A hide message carries only "show"; text and position are added just for showing.
void
LibPictureButton::_PostTip(bool show)
{
	if (be_app == nullptr)
		return;
	fAnnounced = show;
	BMessage tip(fTipCommand);
	tip.AddBool("show", show);
	if (show) {
		tip.AddString("tip", fTipText);
		BRect bounds = Bounds();
		// Five pixels right of the button and one below its top, in screen coordinates because the
		// receiver knows nothing of this view.
		tip.AddPoint("loc", ConvertToScreen(BPoint(bounds.right + 5, bounds.top + 1)));
	}
	be_app->PostMessage(&tip);
}

void
LibPictureButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (transit == B_ENTERED_VIEW && _Announces())
		_PostTip(true);
	else if (transit == B_EXITED_VIEW && (fAnnounced || _Announces()))
		_PostTip(false);
	BPictureButton::MouseMoved(where, transit, dragMessage);
}

void
LibPictureButton::MouseDown(BPoint where)
{
	// A tip announced while the window was active is withdrawn even if the
	// window has lost the activation since.
	if (fAnnounced || _Announces())
		_PostTip(false);
	BPictureButton::MouseDown(where);
}

void
LibPictureButton::MakeFocus(bool focused)
{
	fFocus = focused;
	BPictureButton::MakeFocus(focused);
}

void
LibPictureButton::DetachedFromWindow()
{
	// Must run before the view is gone, since no exit event would follow to withdraw the tip.
	if (fAnnounced)
		_PostTip(false);
	BPictureButton::DetachedFromWindow();
}
