/*
 * Draws a bitmap where a menu item would show its label. The bitmap is read once, at construction,
 * by going from the running application's entry to its file and from there to the file's icon.
 * Sizing and drawing both test fIcon, so a failed read falls back to the plain item in both. The
 * item owns the bitmap.
 */
#include "IconMenu.h"

#include <cmath>

#include <AppFileInfo.h>
#include <Application.h>
#include <Bitmap.h>
#include <File.h>
#include <Menu.h>
#include <Roster.h>

namespace {

/// The running program's 16 x 16 icon, or NULL.
BBitmap*
ReadProgramIcon()
{
	if (be_app == nullptr)
		return nullptr;
	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return nullptr;
	BFile file(&info.ref, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return nullptr;
	BAppFileInfo appInfo(&file);
	if (appInfo.InitCheck() != B_OK)
		return nullptr;
	// BRect edges are inclusive, so right and bottom are 15 for 16 pixels.
	BBitmap* icon = new BBitmap(BRect(0, 0, float(B_MINI_ICON) - 1, float(B_MINI_ICON) - 1), B_CMAP8);
	if (appInfo.GetIcon(icon, B_MINI_ICON) != B_OK) {
		delete icon;
		return nullptr;
	}
	return icon;
}

} // namespace

IconMenu::IconMenu(BMenu* menu) :
    BMenuItem(menu),
    fIcon(ReadProgramIcon())
{
}

IconMenu::~IconMenu()
{
	delete fIcon;
}

void
IconMenu::GetContentSize(float* width, float* height)
{
	if (fIcon == nullptr) {
		BMenuItem::GetContentSize(width, height);
		return;
	}
	if (width != nullptr)
		*width = kContentSize;
	if (height != nullptr)
		*height = kContentSize;
}

void
IconMenu::DrawContent()
{
	BMenu* menu = Menu();
	if (fIcon == nullptr || menu == nullptr) {
		BMenuItem::DrawContent();
		return;
	}
	BRect frame = Frame();
	font_height fh;
	menu->GetFontHeight(&fh);
	float fontHeight = fh.ascent + fh.descent;
	// The font height cancels out, leaving the icon centred: a frame height of 18 puts it (18 -
	// 16) / 2 = 1 below frame.top.
	float top = frame.top + (frame.Height() - fontHeight) / 2 + (fontHeight - float(B_MINI_ICON)) / 2;
	drawing_mode mode = menu->DrawingMode();
	// B_OP_OVER skips the icon's transparent pixels; the menu's own mode is put back afterwards
	// because its other items draw in the same view.
	menu->SetDrawingMode(B_OP_OVER);
	menu->DrawBitmap(fIcon, BPoint(frame.left + kIconInset, std::floor(top + 0.5f)));
	menu->SetDrawingMode(mode);
}
