/*
 * Shows a label beside a button that opens a menu. The button is a menu bar whose single item
 * holds the menu, so opening, dragging and choosing use the bar's session code. Clicks and keys
 * all lead through vn_OpenMenu() to the bar's vn_Open(), which toggles the menu. The bar reads the
 * field's enabled and marker state, while the field places the bar from fDivider, so a change to
 * the divider or size must be followed by _LayoutBar().
 */
#include "MenuField.h"

#include <algorithm>
#include <cmath>

#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

namespace {

// The field's button: one item (the menu) drawn across the whole bar as a
// raised box with the item's label and a pop-up marker.
class FieldMenuBar : public BMenuBar {
public:
	// Passing false for resizeToFit keeps the base class from setting the height, which
	// _LayoutBar() decides.
	FieldMenuBar(BRect frame, BMenuField* field) :
	    BMenuBar(frame, "_mc_mb_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false),
	    fField(field)
	{
	}

	void
	Draw(BRect) override
	{
		BRect bounds = Bounds();
		rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
		SetHighColor(panel);
		FillRect(bounds);
		BMenuItem* item = ItemAt(0);
		bool enabled = IsEnabled() && item != nullptr && item->IsEnabled();
		bool open = item != nullptr && item->Submenu() != nullptr && item->Submenu()->vn_IsOpen();

		// The box, with a shadow one pixel outside along the right and bottom.
		BRect box(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1);
		SetHighColor(open ? tint_color(panel, B_DARKEN_2_TINT) : ui_color(B_MENU_BACKGROUND_COLOR));
		FillRect(box.InsetByCopy(1, 1));
		SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
		StrokeRect(box);
		SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
		// Both shadow lines start one pixel in, leaving the bottom left and top right corners in
		// the panel colour.
		StrokeLine(BPoint(box.left + 1, bounds.bottom), bounds.RightBottom());
		StrokeLine(BPoint(bounds.right, box.top + 1), bounds.RightBottom());
		vn_gui::ControlLook::DrawEdge(this, box.InsetByCopy(1, 1), ui_color(B_SHINE_COLOR),
		    tint_color(panel, B_DARKEN_1_TINT));

		// The right limit for the label. With bounds from 0 to 100 the box ends at 99 and the
		// limit is 95; the marker spans 87 to 95 and moves the limit to 83, which leaves 83 - 6 =
		// 77 for the text.
		float right = box.right - 4;
		if (fField->vn_ShowsPopUpMarker()) {
			float middle = std::floor((box.top + box.bottom) / 2);
			SetHighColor(enabled ? ui_color(B_MENU_ITEM_TEXT_COLOR)
			                     : tint_color(panel, B_DISABLED_LABEL_TINT));
			FillTriangle(BPoint(right - 8, middle - 2), BPoint(right, middle - 2),
			    BPoint(right - 4, middle + 2));
			right -= 12;
		}
		if (item != nullptr) {
			// Truncation changes the string in place, so it works on a copy and the item keeps its
			// full label.
			std::string label = item->Label();
			BFont font;
			GetFont(&font);
			font.TruncateString(&label, B_TRUNCATE_END, right - (box.left + 6));
			SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
			vn_gui::ControlLook::DrawLabel(this, label.c_str(),
			    BPoint(box.left + 6, vn_gui::ControlLook::CenteredBaseline(this, box)), enabled);
		}
	}

	void
	MouseDown(BPoint) override
	{
		// Anywhere on the box opens the menu.
		if (!fField->IsEnabled())
			return;
		fField->vn_OpenMenu();
		// The click may have closed the menu instead of opening it; the pointer is followed only
		// when a session of this bar is running.
		if (vn_SessionRoot() == this)
			SetMouseEventMask(B_POINTER_EVENTS);
	}

	void
	MouseUp(BPoint where) override
	{
		if (vn_SessionRoot() != this || Bounds().Contains(where))
			return;
		if (!vn_TrackPointer(ConvertToScreen(where), true))
			vn_CloseSession();
	}

	void
	MouseMoved(BPoint where, uint32, const BMessage*) override
	{
		// There is no other title to switch to, so only a drag outside the button matters.
		if (vn_SessionRoot() != this || Bounds().Contains(where))
			return;
		BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
		if (current != nullptr && current->GetInt32("buttons", 0) != 0)
			vn_TrackPointer(ConvertToScreen(where), false);
	}

	BPoint
	vn_SubmenuLocation(BMenuItem*) override
	{
		return ConvertToScreen(BPoint(Bounds().left, Bounds().bottom));
	}

	// Takes no arguments, so it overrides nothing; it hides the inherited vn_Open() that places a
	// menu on the screen.
	void
	vn_Open()
	{
		BMenuItem* item = ItemAt(0);
		if (item == nullptr || item->Submenu() == nullptr)
			return;
		if (item->Submenu()->vn_IsOpen()) {
			vn_CloseSession();
			return;
		}
		vn_CloseSession();
		BMenu* menu = item->Submenu();
		// A rectangle from 0 to 99 has width 99 but covers 100 pixels, hence the 1. The width is
		// set before opening, so the menu shows at least as wide as the button.
		menu->vn_SetMinWidth(Bounds().Width() + 1);
		vn_OpenTitle(item);
		// The choice shown opens highlighted, so the keys start from it.
		if (menu->vn_IsOpen())
			menu->vn_SelectItem(menu->FindMarked());
		// Draw() shades the box darker while the menu is open, so both opening and ending a
		// session need a redraw.
		Invalidate();
	}

	void
	vn_SessionEnded() override
	{
		BMenuBar::vn_SessionEnded();
		Invalidate();
	}

private:
	BMenuField* fField;
};

} // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
    uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags)
{
	_Init(label, menu, false);
}

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
    bool fixedSize, uint32 resizingMode, uint32 flags) :
    BView(frame, name, resizingMode, flags)
{
	_Init(label, menu, fixedSize);
}

void
BMenuField::_Init(const char* label, BMenu* menu, bool fixedSize)
{
	fLabel = label != nullptr ? label : "";
	fMenu = menu;
	fAlignment = B_ALIGN_LEFT;
	fEnabled = true;
	fFixedSize = fixedSize;
	fMarker = true;
	// The label and the choice shown are in the view's own plain font, as a
	// text control's are; only the open menu uses the menu font.
	fDivider = fLabel.empty() ? 0 : std::ceil(StringWidth(fLabel.c_str())) + 8;
	// The width of 10 is a placeholder until _LayoutBar() runs at the end.
	fBar = new FieldMenuBar(BRect(0, 0, 10, BMenuBar::vn_BarHeight() + 2), this);
	BFont font;
	GetFont(&font);
	fBar->SetFont(&font);
	if (menu != nullptr) {
		fBar->AddItem(menu);
		// Without label-from-marked the button keeps the label its item was given when the menu
		// was added.
		if (BMenuItem* marked = menu->FindMarked()) {
			if (menu->IsLabelFromMarked())
				fBar->ItemAt(0)->SetLabel(marked->Label());
		}
	}
	AddChild(fBar);
	_LayoutBar();
}

BMenuField::~BMenuField() { }

void
BMenuField::_LayoutBar()
{
	BRect bounds = Bounds();
	// The bar stays at its natural height in a taller field, but shrinks with a lower one. With
	// right edge 200 and divider 80 it is 120 wide, and never less than 10.
	float height = std::min(bounds.Height(), BMenuBar::vn_BarHeight() + 3);
	fBar->MoveTo(fDivider, 0);
	fBar->ResizeTo(std::max(bounds.right - fDivider, 10.0f), height);
}

void
BMenuField::AttachedToWindow()
{
	vn_gui::ControlLook::AdoptParentColors(this);
	_LayoutBar();
}

void
BMenuField::AllAttached()
{
}

void
BMenuField::Draw(BRect)
{
	if (fLabel.empty() || fDivider <= 0)
		return;
	// The bottom matches that of the button's box without its shadow, so both texts are centred
	// over the same height.
	BRect labelRect(0, 0, fDivider - 4, fBar->Frame().bottom - 1);
	float width = StringWidth(fLabel.c_str());
	// With divider 80 the label area ends at 76. A label 50 wide starts at 26 when right aligned
	// and at 13 when centred. A label too wide for the area starts at 0, so its beginning stays
	// visible.
	float x = 0;
	if (fAlignment == B_ALIGN_RIGHT)
		x = labelRect.right - width;
	else if (fAlignment == B_ALIGN_CENTER)
		x = std::floor((labelRect.right - width) / 2);
	vn_gui::ControlLook::DrawLabel(this, fLabel.c_str(),
	    BPoint(std::max(x, 0.0f), vn_gui::ControlLook::CenteredBaseline(this, labelRect)),
	    fEnabled);
	if (vn_ShowsFocus()) {
		vn_gui::ControlLook::DrawFocusLine(
		    this, std::max(x, 0.0f), std::max(x, 0.0f) + width, labelRect.bottom);
	}
}

void
BMenuField::MouseDown(BPoint where)
{
	if (fEnabled && fBar->Frame().Contains(where))
		vn_OpenMenu();
}

void
BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && fEnabled
	    && (bytes[0] == B_SPACE || bytes[0] == B_ENTER || bytes[0] == B_DOWN_ARROW)) {
		vn_OpenMenu();
		return;
	}
	// Other keys, and every key while the field is disabled, get the default handling.
	BView::KeyDown(bytes, numBytes);
}

void
BMenuField::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate();
}

void
BMenuField::FrameResized(float, float)
{
	// The bar's resizing mode follows only the width, so the height limit and least width are
	// applied again here.
	_LayoutBar();
}

void
BMenuField::GetPreferredSize(float* width, float* height)
{
	float barWidth = 0;
	if (fMenu != nullptr) {
		// Measures this menu's own items, not those in submenus, in the button's font. Of the 30
		// added below, Draw() uses 6 before the label and 17 after it with the marker shown.
		for (int32 i = 0; i < fMenu->CountItems(); i++)
			barWidth = std::max(barWidth, fBar->StringWidth(fMenu->ItemAt(i)->Label()));
	}
	if (width != nullptr)
		*width = fDivider + barWidth + 30;
	if (height != nullptr)
		*height = BMenuBar::vn_BarHeight() + 3;
}

BMenu*
BMenuField::Menu() const
{
	return fMenu;
}

BMenuBar*
BMenuField::MenuBar() const
{
	return fBar;
}

BMenuItem*
BMenuField::MenuItem() const
{
	return fBar->ItemAt(0);
}

void
BMenuField::SetLabel(const char* label)
{
	// The divider stays as it was. A field made without a label has divider 0 and draws none until
	// SetDivider() makes room.
	fLabel = label != nullptr ? label : "";
	Invalidate();
}

const char*
BMenuField::Label() const
{
	return fLabel.c_str();
}

void
BMenuField::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	// The bar keeps its own enabled state, and label and button are separate views, so both are
	// updated and redrawn.
	fBar->SetEnabled(enabled);
	Invalidate();
	fBar->Invalidate();
}

bool
BMenuField::IsEnabled() const
{
	return fEnabled;
}

void
BMenuField::SetAlignment(alignment label)
{
	fAlignment = label;
	Invalidate();
}

alignment
BMenuField::Alignment() const
{
	return fAlignment;
}

void
BMenuField::SetDivider(float divider)
{
	// Kept whole and not negative: 72.6 becomes 72, and -5 becomes 0.
	fDivider = std::max(0.0f, std::floor(divider));
	_LayoutBar();
	Invalidate();
}

float
BMenuField::Divider() const
{
	return fDivider;
}

void
BMenuField::ShowPopUpMarker()
{
	fMarker = true;
	fBar->Invalidate();
}

void
BMenuField::HidePopUpMarker()
{
	fMarker = false;
	fBar->Invalidate();
}

void
BMenuField::vn_OpenMenu()
{
	if (!fEnabled)
		return;
	// The cast holds because _Init() is the only place that sets fBar, and it creates a
	// FieldMenuBar.
	static_cast<FieldMenuBar*>(fBar)->vn_Open();
}
