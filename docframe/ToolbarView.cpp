#include "ToolbarView.h"

#include <memory>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Picture.h>
#include <PictureButton.h>
#include <Window.h>

#include "GColor.h"

namespace {

/// A picture that draws a 24 x 24 8-bit colour-mapped bitmap made from bits.
BPicture*
PictureFromBits(const void* bits)
{
	if (bits == nullptr)
		return nullptr;
	auto bitmap = std::make_shared<BBitmap>(
	    BRect(0, 0, ToolbarView::kButtonSize - 1, ToolbarView::kButtonSize - 1), B_CMAP8);
	bitmap->SetBits(bits, int32(ToolbarView::kButtonSize * ToolbarView::kButtonSize), 0, B_CMAP8);
	BPicture* picture = new BPicture();
	picture->vn_Append([bitmap](BView* view) {
		drawing_mode mode = view->DrawingMode();
		view->SetDrawingMode(B_OP_OVER);
		view->DrawBitmap(bitmap.get(), BPoint(0, 0));
		view->SetDrawingMode(mode);
	});
	return picture;
}

} // namespace

ToolbarView::ToolbarView(BRect frame) :
    BView(frame, kViewName, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

ToolbarView::~ToolbarView() { }

void
ToolbarView::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(lib_nearest_system_color(light_grey_color));
	StrokeLine(bounds.LeftTop(), bounds.RightTop());
	StrokeLine(bounds.LeftTop(), bounds.LeftBottom());
	SetHighColor(lib_nearest_system_color(dark_grey_color));
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
}

BControl*
ToolbarView::AddButton(const char* label, const void* offBits, const void* onBits,
    const unsigned long& command, bool gap, const void* disabledBits)
{
	float left = kFirstButton;
	if (CountChildren() > 0)
		left = ChildAt(CountChildren() - 1)->Frame().left + kButtonPitch + (gap ? kGap : 0);
	BRect frame(left, kFirstButton, left + kButtonSize - 1, kFirstButton + kButtonSize - 1);
	BPictureButton* button = new BPictureButton(frame, label, PictureFromBits(offBits),
	    PictureFromBits(onBits), new BMessage(uint32(command)));
	if (disabledBits != nullptr) {
		button->SetDisabledOff(PictureFromBits(disabledBits));
		button->SetDisabledOn(PictureFromBits(disabledBits));
	}
	AddChild(button);
	return button;
}

void
ToolbarView::SetTip(const char*, const unsigned long&, const char*)
{
}

void
ToolbarView::Enable(const unsigned long& command)
{
	_SetEnabled(command, true);
}

void
ToolbarView::Disable(const unsigned long& command)
{
	_SetEnabled(command, false);
}

BControl*
ToolbarView::ButtonFor(const unsigned long& command) const
{
	for (int32 i = 0; i < CountChildren(); i++) {
		BControl* control = dynamic_cast<BControl*>(ChildAt(i));
		if (control != nullptr && control->Message() != nullptr
		    && control->Message()->what == uint32(command))
			return control;
	}
	return nullptr;
}

void
ToolbarView::_SetEnabled(const unsigned long& command, bool enabled)
{
	if (BControl* button = ButtonFor(command))
		button->SetEnabled(enabled);
}
